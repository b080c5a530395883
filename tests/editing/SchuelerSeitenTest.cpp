// The pupil frame's school data, attributes, school career and photo on the test server: the pupil Anna with a
// year record in group 4a of school year 2014/15 and two earlier records at other schools, and the pupil Ben
// without year record.
#include "EditingDbTest.h"
#include "StillerMainView.h"
#include "Lesefolge.h"

#include "base/TextEncryption.h"
#include "controls/CurrEdit.h"
#include "controls/DateEdit.h"
#include "controls/IntEdit.h"
#include "editing/SchuelerFrame.h"
#include "editing/WebcamKopplung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AttributTyp.h"
#include "model/AttributWerteListe.h"
#include "model/Bild.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDropEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <functional>

namespace verko::test {
namespace {

// The user closes the compression dialog without taking a picture.
class TKeineKomprimierung : public IBildKomprimierung {
public:
    bool Komprimieren(const QByteArray&, QByteArray&) override {
        ++Angeboten;
        return false;
    }
    int Angeboten = 0;
};

// The shared webcam dialog as the frames see it, recording the couplings.
class TWebcamProtokoll : public IWebcamKopplung {
public:
    int WebcamListeCount() const override { return Kameras; }
    bool DialogVorhanden() const override { return Vorhanden; }
    void Zeigen() override {
        Vorhanden = true;
        ++Gezeigt;
    }
    void Koppeln(QObject* empfaenger, std::function<void(const QString&)> foto, const QString& caption) override {
        Empfaenger = empfaenger;
        Foto = std::move(foto);
        Caption = caption;
    }
    void Loesen(QObject* empfaenger) override {
        if (Empfaenger == empfaenger) {
            Empfaenger = nullptr;
            Foto = {};
        }
    }
    int Kameras = 1;
    bool Vorhanden = false;
    int Gezeigt = 0;
    QObject* Empfaenger = nullptr;
    std::function<void(const QString&)> Foto;
    QString Caption;
};

class SchuelerSeitenTest : public EditingDbTest {
protected:
    SchuelerSeitenTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (12, 'Grundschule', 'GS', 12), "
             "(15, 'Gymnasium', 'GY', 15)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2014/15', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 12, 600)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, SchulgliederungId, Jahrgangsstufe) VALUES (621, '4a', 611, 4)");
        Exec("INSERT INTO herkunft (Id, Kennzahl, Bezeichnung, Deleted) VALUES (11, '1', 'Grundschule', 0), "
             "(12, '9', 'Ausland', 1)");
        Exec("INSERT INTO nachbarschulen (Id, Schulformname, VonNach) VALUES (21, 'GS Nord', 'von'), "
             "(22, 'GY Mitte', 'Nach'), (23, 'RS Süd', 'nach'), (24, 'keine', ''), (25, 'HS West', 'Von'), "
             "(26, 'Keine Angabe', 'nach')");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Vornamen, Geschlecht, Geburtsdatum, AkadTitel) VALUES "
             "(1001, 'Meyer', 'Anna', 'Anna', 'w', '2005-02-03', 'Dr.'), "
             "(1002, 'Brandt', 'Ben', 'Ben', 'm', '2006-03-04', NULL)");
        Exec("INSERT INTO schueler (Id, HerkunftId, Empfehlung, TrendEmpfehlung, ElternWunsch, Abgangsdatum, "
             "Aufnahmedatum, ErstEinschulJahr) VALUES (1001, 12, 4, 2, 22, '1979-07-01', '2011-08-01', 2011), "
             "(1002, 11, 0, 0, NULL, NULL, NULL, 0)");
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Schulname, Schulgliederungbezeichnung, "
             "Gruppenbezeichnung, Jahrgangsstufe, EndDatum) VALUES "
             "(4998, 1001, NULL, 9, 'GS Nord', '2012/13', '2b', 2, '2013-07-15'), "
             "(4999, 1001, NULL, 0, 'GS Nord', '2013/14', 'OhneGruppe', 3, '2014-07-15'), "
             "(5001, 1001, 621, 0, NULL, NULL, NULL, NULL, NULL)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kategorie, Ausgewaehlt) VALUES (41, 'Mathematik', 0, 1), "
             "(42, 'Englisch', 1, 1)");
        Exec("INSERT INTO belegung (Id, JahrgangsdatenId, Von, Bis, Art, FremdsprachenTyp, BewertungsArt1, "
             "BewertungsWert1, BewertungsArt2, BewertungsWert2, FachId) VALUES "
             "(7001, 5001, 1, 2, 0, 0, 1, 2, 2, 0, 41), (7002, 5001, 2, 2, 1, 1, 0, 0, 0, 0, 42)");
        Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ) VALUES (31, 'Bus', 1), (32, 'Mittagessen#', 1), "
             "(33, 'Schwimmer', 1), (34, 'Notiz#', 0), (35, 'Geschwister', 2), (36, 'Fahrgeld', 3)");
        Exec("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (41, '-1', 31, 1001), "
             "(42, 'abc', 35, 1001), (43, '1,5', 36, 1001), (44, 'Allergie', 34, 1001)");
        frame.SetMainView(&mainView);
        frame.SetBildKomprimierung(&komprimierung);
        TSchuelerFrame::SetWebcamKopplung(&webcam);
        frame.resize(900, 700);
    }
    ~SchuelerSeitenTest() override {
        FRechte.Granted = false;
        frame.SetContent(nullptr);
        TSchuelerFrame::SetWebcamKopplung(nullptr);
        Options().SetBenutzerName(QString());
        Options().SetBenutzerPassword(QString());
        Options().SetBenutzerID(-1);
    }

    // Photos are loaded only for a program user with the write right.
    void Anmelden() {
        Exec("INSERT INTO rolle (Id, Bezeichnung) VALUES (8, 'Nur Schreiben')");
        Exec("INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (8, 3)");
        Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, LastLogin, RolleID) VALUES "
                            "(102, 0, 'Bernd', '%1', NULL, 8)")
                 .arg(EncryptString(QStringLiteral("geheim"))));
        Options().SetBenutzerName(QStringLiteral("Bernd"));
        Options().SetBenutzerPassword(QStringLiteral("geheim"));
        ASSERT_GT(AppData().ConnectBenutzer(), 0);
    }

    TAktiveJahrgangsdaten* AnnasJahr() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(611))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        TGruppe* gruppe = gruppen->Find(TOID(621));
        if (gruppe->Jahrgangsdaten()->ObjectState() == posEmpty)
            gruppe->Jahrgangsdaten()->Read();
        TAktiveJahrgangsdaten* jgd = gruppe->Jahrgangsdaten()->Find(TOID(5001));
        if (TSchueler* s = jgd->GetSchueler(); s->ObjectState() == posEmpty || s->ObjectState() == posPK)
            s->Read();
        return jgd;
    }
    TSchueler* Lesen(qint64 id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = TOID(id);
        schueler->Read();
        gelesen.push_back(std::move(schueler));
        return gelesen.back().get();
    }
    template <class T> T* Child(const QString& name) {
        T* child = frame.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    static QStringList Texte(const QComboBox& box) {
        QStringList texte;
        for (int i = 0; i < box.count(); ++i)
            texte << box.itemText(i);
        return texte;
    }
    static QStringList Zeile(const QStandardItemModel& model, int row, int spalten) {
        QStringList zeile;
        for (int c = 0; c < spalten; ++c)
            zeile << model.item(row, c)->text();
        return zeile;
    }
    QString Bilddatei(const QString& name, int breite = 30, int hoehe = 40) {
        const QString pfad = dir.filePath(name);
        QImage bild(breite, hoehe, QImage::Format_RGB32);
        bild.fill(Qt::darkCyan);
        EXPECT_TRUE(bild.save(pfad, "JPG"));
        return pfad;
    }
    void Ablegen(const QStringList& dateien) {
        QList<QUrl> urls;
        for (const QString& datei : dateien)
            urls << QUrl::fromLocalFile(datei);
        QMimeData daten;
        daten.setUrls(urls);
        // As the desktop drops: the box must take the drag before the drop reaches it.
        QWidget* box = Child<QWidget>(QStringLiteral("pnlFoto"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        if (!enter.isAccepted())
            return;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<TSchueler>> gelesen;
    ScriptedUserInteraction user;
    TStillerMainView mainView;
    TKeineKomprimierung komprimierung;
    TWebcamProtokoll webcam;
    TSchuelerFrame frame{&user};
};

TEST_F(SchuelerSeitenTest, SchoolDataShowsTheChoiceListsAndWritesChangesBack) {
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    // Origins: key number and designation in the order of the key texts, deleted ones listed too; the school's
    // "1" and "9" stand between the schema's own two-digit keys, after "09" and before "90".
    QStringList herkuenfte = Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ' - ', Bezeichnung) ORDER BY Kennzahl "
                                    "SEPARATOR '|') FROM herkunft WHERE Id >= 99000")
                                 .split(u'|');
    ASSERT_EQ(herkuenfte.size(), 23);
    herkuenfte.insert(8, QStringLiteral("1 - Grundschule"));
    herkuenfte.insert(23, QStringLiteral("9 - Ausland"));
    EXPECT_EQ(Texte(*Child<QComboBox>("cbHerkunft")), herkuenfte);
    EXPECT_EQ(Child<QComboBox>("cbHerkunft")->currentText(), QStringLiteral("9 - Ausland"));
    // The parents' lists: "keine", then the schools pupils go to, "nach" in any case; the previous school only
    // exactly "von".
    const QStringList eltern{QString(), QStringLiteral("keine"), QStringLiteral("GY Mitte"),
                             QStringLiteral("Keine Angabe"), QStringLiteral("RS Süd")};
    EXPECT_EQ(Texte(*Child<QComboBox>("cbElternWunsch")), eltern);
    EXPECT_EQ(Texte(*Child<QComboBox>("cbElternEntscheidung")), eltern);
    EXPECT_EQ(Child<QComboBox>("cbElternWunsch")->currentText(), QStringLiteral("GY Mitte"));
    EXPECT_EQ(Texte(*Child<QComboBox>("cbVorherigeSchule")), QStringList{QStringLiteral("GS Nord")});
    // IGS is not offered, so a stored IGS shows no item.
    QComboBox* empfehlung = Child<QComboBox>("cbEmpfehlung");
    EXPECT_EQ(Texte(*empfehlung), (QStringList{QString(), QStringLiteral("Keine"), QStringLiteral("Hauptschule"),
                                               QStringLiteral("Realschule"), QStringLiteral("Gymnasium")}));
    EXPECT_EQ(empfehlung->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>("cbTrendempfehlung")->currentText(), QStringLiteral("Realschule"));
    // A leaving date on or before 1 January 1980 is shown empty.
    EXPECT_EQ(Child<TDateEdit>("edAbgangsdatum")->text(), QString());
    EXPECT_EQ(Child<TDateEdit>("edAufnahmeDatum")->text(), QStringLiteral("01.08.2011"));
    EXPECT_FALSE(frame.IstGeaendert());

    // Choosing the empty item stores "Keine".
    empfehlung->setCurrentIndex(0);
    Q_EMIT empfehlung->activated(0);
    EXPECT_EQ(anna->Empfehlung(), int(empfKeine));
    QComboBox* wunsch = Child<QComboBox>("cbElternWunsch");
    wunsch->setCurrentIndex(4);
    Q_EMIT wunsch->activated(4);
    EXPECT_EQ(anna->ElternWunschID(), TOID(23));
    // The first school year renews the year of schooling (2014/15 is the fourth year from 2011).
    TCustomIntEdit* erst = Child<TCustomIntEdit>("edErsteinschuljahr");
    erst->selectAll();
    QTest::keyClicks(erst, QStringLiteral("2012"));
    QTest::keyClick(erst, Qt::Key_Return);
    EXPECT_EQ(anna->ErstEinschulJahr(), 2012);
    EXPECT_EQ(Child<QLabel>("lblSchulbesuchsjahr")->text(), QString::number(anna->Schulbesuchsjahr()));
    QTest::keyClicks(Child<QLineEdit>("edBerufswunsch"), QStringLiteral("Tischlerin"));
    EXPECT_EQ(anna->Berufswunsch(), QStringLiteral("Tischlerin"));
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT CONCAT(Empfehlung, ' ', ElternWunsch, ' ', ErstEinschulJahr, ' ', Berufswunsch) "
                     "FROM schueler WHERE Id = 1001"),
              QStringLiteral("0 23 2012 Tischlerin"));
    frame.SetContent(anna);
    EXPECT_EQ(Child<QComboBox>("cbEmpfehlung")->currentText(), QStringLiteral("Keine"));
}

TEST_F(SchuelerSeitenTest, TheRecommendationShowsOnlyForYearRecordsBefore2015) {
    frame.SetContent(Lesen(1002));
    EXPECT_FALSE(frame.GSEmpfehlungSichtbar());
    EXPECT_TRUE(Child<QGroupBox>("gbGSEmpfehlung")->isHidden());
    // The profile group stands in the school data beside the career wish.
    auto* profil = Child<QGroupBox>("cxGroupBoxProfil");
    EXPECT_TRUE(Child<QWidget>("panSchuldaten")->isAncestorOf(profil));
    frame.SetContent(AnnasJahr());
    EXPECT_TRUE(frame.GSEmpfehlungSichtbar());
    EXPECT_FALSE(Child<QGroupBox>("gbGSEmpfehlung")->isHidden());
    EXPECT_FALSE(Child<QWidget>("panSubGSEmpfehlung")->isHidden());
    // The conversation dates are never visible.
    EXPECT_TRUE(Child<QWidget>("panSubGSGespraech")->isHidden());
    EXPECT_FALSE(Child<QWidget>("panSchuldaten")->isAncestorOf(profil));
    frame.SetContent(nullptr);
    EXPECT_FALSE(frame.GSEmpfehlungSichtbar());
}

TEST_F(SchuelerSeitenTest, TheHomeLanguageHintShowsOncePerEntryWithoutLanguages) {
    frame.SetContent(Lesen(1002));
    QComboBox* sprache = Child<QComboBox>("cbVerkehrssprache");
    const QString hinweis = QStringLiteral("Bitte wählen sie im Menü \"Bearbeiten\" -> \"Sprachen bearbeiten ...\" "
                                           "die Sprachen aus, die an ihrer Schule als Verkehrssprachen benötigt "
                                           "werden.");
    struct Fall {
        Qt::FocusReason reason;
        int hinweise;
    };
    // Tab and mouse are entries; the focus that comes back when the box closes is none.
    const Fall faelle[] = {{Qt::TabFocusReason, 1}, {Qt::ActiveWindowFocusReason, 1}, {Qt::MouseFocusReason, 2},
                           {Qt::PopupFocusReason, 2}};
    for (const Fall& f : faelle) {
        QFocusEvent fokus(QEvent::FocusIn, f.reason);
        QCoreApplication::sendEvent(sprache, &fokus);
        QCoreApplication::processEvents();
        EXPECT_EQ(user.Texts(TUserCallKind::Inform), QStringList(f.hinweise, hinweis)) << f.reason;
    }
}

TEST_F(SchuelerSeitenTest, AttributesGetOneControlEachLaidOutAndWrittenBackAsText) {
    TSchueler* anna = Lesen(1001);
    frame.show();
    frame.SetContent(anna);
    frame.findChild<QTabWidget*>("pcSchueler")->setCurrentIndex(2);
    QApplication::processEvents();
    TAttributWerteListe* werte = anna->Attribute();
    ASSERT_EQ(werte->Count(), 6);
    const auto wertVon = [&](qint64 typ) -> TAttributWert* {
        for (int i = 0; i < werte->Count(); ++i)
            if (werte->Items(i)->TypId() == TOID(typ))
                return werte->Items(i);
        return nullptr;
    };
    auto* bus = Child<QCheckBox>("Attrib31");
    auto* mittag = Child<QCheckBox>("Attrib32");
    auto* schwimmer = Child<QCheckBox>("Attrib33");
    auto* notiz = Child<QLineEdit>("Attrib34");
    auto* geschwister = Child<TCustomIntEdit>("Attrib35");
    auto* fahrgeld = Child<TCustomCurrEdit>("Attrib36");
    ASSERT_TRUE(bus && mittag && schwimmer && notiz && geschwister && fahrgeld);
    // Captions without "#"; a text attribute's label keeps it.
    EXPECT_EQ(mittag->text(), QStringLiteral("Mittagessen"));
    EXPECT_EQ(Child<QLabel>("AttribLabel34")->text(), QStringLiteral("Notiz#"));
    EXPECT_EQ(Child<QLabel>("AttribLabel36")->text(), QStringLiteral("Fahrgeld"));
    // Tag: the position in the pupil's list; help context: the position of "#".
    EXPECT_EQ(werte->Items(bus->property("Tag").toInt()), wertVon(31));
    EXPECT_EQ(mittag->property("HelpContext").toInt(), 12);
    EXPECT_EQ(bus->property("HelpContext").toInt(), 0);
    // Values: -1 ticked, an unreadable number 0, a decimal comma read.
    EXPECT_TRUE(bus->isChecked());
    EXPECT_FALSE(schwimmer->isChecked());
    EXPECT_EQ(geschwister->Value(), 0);
    EXPECT_EQ(fahrgeld->Value().ToDouble(), 1.5);
    EXPECT_EQ(notiz->text(), QStringLiteral("Allergie"));
    EXPECT_EQ(notiz->maxLength(), 64);
    // Layout: the boxes in one line until the "#" of Mittagessen; the fields below the boxes.
    EXPECT_EQ(bus->pos(), QPoint(10, 10));
    EXPECT_EQ(mittag->y(), 10);
    EXPECT_EQ(schwimmer->pos(), QPoint(10, 10 + bus->height() + 18));
    EXPECT_GT(fahrgeld->y(), schwimmer->y());
    EXPECT_FALSE(frame.IstGeaendert());

    // Write-back: yes/no as "True"/"False", text on every key, decimals with a comma.
    bus->click();
    EXPECT_EQ(wertVon(31)->Wert(), QStringLiteral("False"));
    bus->click();
    EXPECT_EQ(wertVon(31)->Wert(), QStringLiteral("True"));
    notiz->setFocus();
    notiz->end(false);
    QTest::keyClicks(notiz, QStringLiteral("!"));
    EXPECT_EQ(wertVon(34)->Wert(), QStringLiteral("Allergie!"));
    fahrgeld->selectAll();
    QTest::keyClicks(fahrgeld, QStringLiteral("2,25"));
    QTest::keyClick(fahrgeld, Qt::Key_Return);
    EXPECT_EQ(wertVon(36)->Wert(), QStringLiteral("2,25"));
    // Leaving the unreadable number unchanged writes its 0.
    QTest::keyClick(geschwister, Qt::Key_Return);
    EXPECT_EQ(wertVon(35)->Wert(), QStringLiteral("0"));
    EXPECT_TRUE(frame.IstGeaendert());
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Wert ORDER BY TypId) FROM attributwert WHERE SchuelerId = 1001"),
              QStringLiteral("True,Allergie!,0,2,25"));
}

TEST_F(SchuelerSeitenTest, RebuildingTheAttributesDropsControlsOfAttributesTheNextPupilLacks) {
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    ASSERT_NE(frame.findChild<QCheckBox*>("Attrib31"), nullptr);
    // The school removes "Bus"; Ben is read afterwards and has no value for it.
    Exec("UPDATE attributtyp SET Deleted = 1 WHERE Id = 31");
    TSchueler* ben = Lesen(1002);
    frame.SetContent(ben);
    EXPECT_EQ(frame.findChild<QCheckBox*>("Attrib31"), nullptr);
    TAttributWerteListe* werte = ben->Attribute();
    ASSERT_EQ(werte->Count(), 5);
    // Every control that stays points at Ben's value of its own attribute.
    for (const char* name : {"Attrib32", "Attrib33", "Attrib34", "Attrib35", "Attrib36"}) {
        QWidget* control = Child<QWidget>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        const int tag = control->property("Tag").toInt();
        ASSERT_GE(tag, 0);
        ASSERT_LT(tag, werte->Count());
        EXPECT_EQ(QStringLiteral("Attrib") + werte->Items(tag)->TypId().AsString(), control->objectName());
    }
    Child<QCheckBox>("Attrib33")->click();
    // A control of the frame's past that is still handed over writes nothing.
    QCheckBox fremd;
    fremd.setObjectName("Attrib31");
    fremd.setProperty("Tag", 0);
    fremd.setChecked(true);
    frame.AttributEditExit(&fremd);
    for (int i = 0; i < werte->Count(); ++i)
        EXPECT_EQ(werte->Items(i)->Dirty(), werte->Items(i)->TypId() == TOID(33)) << i;
}

TEST_F(SchuelerSeitenTest, TheCareerShowsTheYearRecordsAndTheFocusedRecordsEnrolments) {
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    auto* jahre = frame.findChild<QTableView*>("GridJahrgang");
    auto* jahrModel = qobject_cast<QStandardItemModel*>(jahre->model());
    ASSERT_EQ(jahrModel->rowCount(), 3);
    EXPECT_EQ(jahrModel->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Sonderpäd. Unterst."));
    // A transfer names its day; a normal year nothing; the other school's rows pale.
    EXPECT_EQ(Zeile(*jahrModel, 0, 9),
              (QStringList{"GS Nord", "2012/13", "2b", "", "", "", "", "2", "Überweisung am 15.07.2013"}));
    EXPECT_EQ(jahrModel->item(0, 0)->foreground().color(), QColor(191, 205, 219));
    EXPECT_EQ(Zeile(*jahrModel, 2, 9).mid(1, 4), (QStringList{"2014/15", "4a", "GS", ""}));
    EXPECT_EQ(jahrModel->item(2, 8)->text(), QString());
    EXPECT_NE(jahrModel->item(2, 0)->foreground().color(), QColor(191, 205, 219));
    // The row of the pseudo class without group is filtered out; the newest row has the focus.
    EXPECT_FALSE(jahre->isRowHidden(0));
    EXPECT_TRUE(jahre->isRowHidden(1));
    EXPECT_EQ(jahre->currentIndex().row(), 2);

    // The enrolments come with the page, sorted by subject.
    auto* belegungen = frame.findChild<QTableView*>("GridBelegung");
    auto* belegModel = qobject_cast<QStandardItemModel*>(belegungen->model());
    EXPECT_EQ(belegModel->rowCount(), 0);
    frame.findChild<QTabWidget*>("pcSchueler")->setCurrentIndex(3);
    ASSERT_EQ(belegModel->rowCount(), 2);
    EXPECT_EQ(Zeile(*belegModel, 0, 8),
              (QStringList{"Englisch", "", "2", "2", "Wahlpflicht", "", "--", "erste Fremdsprache"}));
    EXPECT_EQ(Zeile(*belegModel, 1, 8), (QStringList{"Mathematik", "", "1", "2", "Pflicht", "2", "befreit", ""}));
    // Grey where a half-year or the type does not apply.
    const QColor silber(192, 192, 192);
    EXPECT_EQ(belegModel->item(0, 5)->background().color(), silber);
    EXPECT_NE(belegModel->item(0, 6)->background().color(), silber);
    EXPECT_NE(belegModel->item(0, 7)->background().color(), silber);
    EXPECT_EQ(belegModel->item(1, 7)->background().color(), silber);
    // Another record: its (no) enrolments.
    jahre->setCurrentIndex(jahrModel->index(0, 0));
    EXPECT_EQ(belegModel->rowCount(), 0);
    // Without a pupil no row is left pointing at a record.
    frame.SetContent(nullptr);
    EXPECT_EQ(jahrModel->rowCount(), 0);
}

TEST_F(SchuelerSeitenTest, PhotosComeFromFilesAndDropsAndGoToExportNames) {
    Anmelden();
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    auto* keinFoto = Child<QLabel>("lblKeinFoto");
    EXPECT_EQ(keinFoto->text(), QStringLiteral("Foto wählen\n(300*400 Pixel)"));
    EXPECT_FALSE(keinFoto->isHidden());
    frame.FotoAktionenAktualisieren();
    EXPECT_FALSE(Child<QAction>("FotoLoeschenAction")->isEnabled());
    EXPECT_FALSE(Child<QAction>("FotoExportierenAction")->isEnabled());

    // Drops: none does nothing, three are refused with their number, one is loaded.
    struct Fall {
        const char* name;
        QStringList dateien;
        const char* meldung;
        bool foto;
    };
    const QString jpg = Bilddatei(QStringLiteral("anna.jpg"));
    QFile kaputt(dir.filePath(QStringLiteral("kaputt.jpg")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Bild");
    kaputt.close();
    const Fall faelle[] = {
        {"no file", {}, nullptr, false},
        {"three files", {jpg, jpg, jpg}, "Es kann nur ein Bild eingefügt werden!\r\nSie haben 3 Dateien gewählt!", false},
        {"one file", {jpg}, nullptr, true},
        // A broken file is refused, and the photo the pupil has stays.
        {"broken file", {kaputt.fileName()}, "Dateityp wird nicht unterstützt!", true},
        {"other kind", {dir.filePath(QStringLiteral("anna.png"))}, "Dateityp wird nicht unterstützt!", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::size_t vorher = user.Calls().size();
        Ablegen(f.dateien);
        QStringList meldungen;
        for (std::size_t i = vorher; i < user.Calls().size(); ++i)
            meldungen << user.Calls()[i].text;
        EXPECT_EQ(meldungen, f.meldung ? QStringList{QString::fromUtf8(f.meldung)} : QStringList());
        EXPECT_EQ(anna->Bild()->HasData(), f.foto);
        EXPECT_EQ(keinFoto->isHidden(), f.foto);
    }
    EXPECT_EQ(anna->Bild()->BildTyp(), btJPG);
    EXPECT_TRUE(frame.IstGeaendert());
    frame.FotoAktionenAktualisieren();
    EXPECT_TRUE(Child<QAction>("FotoExportierenAction")->isEnabled());

    // The export offers the pupil's name and adds the photo's extension once.
    QString vorschlag;
    frame.FotoExportDateiWaehlen = [&](const QString& name) {
        vorschlag = name;
        return dir.filePath(name + QStringLiteral(".jpg"));
    };
    Child<QAction>("FotoExportierenAction")->trigger();
    EXPECT_EQ(vorschlag, QStringLiteral("Dr.-Meyer-Anna-03-02-05-w"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Dr.-Meyer-Anna-03-02-05-w.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Dr.-Meyer-Anna-03-02-05-w.jpg.jpg"))));

    // Saved, then removed.
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild WHERE Id = 1001 AND Data IS NOT NULL"), QStringLiteral("1"));
    Child<QAction>("FotoLoeschenAction")->trigger();
    EXPECT_FALSE(anna->Bild()->HasData());
    EXPECT_FALSE(keinFoto->isHidden());
    // A reset shows the stored photo again.
    frame.Zuruecksetzen();
    EXPECT_TRUE(anna->Bild()->HasData());
    EXPECT_TRUE(keinFoto->isHidden());
    // Files dropped without a pupil are ignored.
    frame.SetContent(nullptr);
    Ablegen({jpg, jpg});
    EXPECT_TRUE(user.Texts(TUserCallKind::Inform).filter(QStringLiteral("2 Dateien")).isEmpty());
}

// A double click on the photo box opens the picker. A PNG is taken and stored as a JPEG; a file Qt cannot read is
// refused naming the formats a photo may have, and the pupil stays as he was, unchanged.
TEST_F(SchuelerSeitenTest, ADoubleClickPicksAPhotoPngIsStoredAsJpegAndARefusedFileChangesNothing) {
    Anmelden();
    TSchueler* ben = Lesen(1002);
    frame.SetContent(ben);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    Child<QTabWidget>(QStringLiteral("pcSchueler"))->setCurrentIndex(0);
    auto* keinFoto = Child<QLabel>(QStringLiteral("lblKeinFoto"));
    const QString png = dir.filePath(QStringLiteral("ben.png"));
    QImage bild(30, 40, QImage::Format_ARGB32);
    bild.fill(Qt::darkCyan);
    ASSERT_TRUE(bild.save(png, "PNG"));
    const QString text = dir.filePath(QStringLiteral("ben.tif"));
    {
        QFile datei(text);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("kein Bild");
    }
    QString gewaehlt;
    int geoeffnet = 0;
    frame.FotoDateiWaehlen = [&] {
        ++geoeffnet;
        return gewaehlt;
    };

    gewaehlt = text;
    QTest::mouseDClick(keinFoto, Qt::LeftButton, Qt::NoModifier, keinFoto->rect().center());
    EXPECT_EQ(geoeffnet, 1) << "the double click opens the picker";
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1) << user.Transcript().toStdString();
    const QString meldung = user.Texts(TUserCallKind::Error)[0];
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("Unbekanntes Grafikformat.\r\nDie Datei \"") + text))
        << meldung.toStdString();
    for (const char* format : {"*.jpg", "*.jpeg", "*.bmp", "*.png"})
        EXPECT_TRUE(meldung.contains(QLatin1String(format))) << format;
    EXPECT_FALSE(ben->Bild()->HasData());
    EXPECT_FALSE(ben->Bild()->Dirty());
    EXPECT_FALSE(frame.IstGeaendert()) << "a refused file changes nothing";
    EXPECT_FALSE(keinFoto->isHidden());

    gewaehlt = png;
    QTest::mouseDClick(keinFoto, Qt::LeftButton, Qt::NoModifier, keinFoto->rect().center());
    EXPECT_EQ(geoeffnet, 2);
    EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), 1) << user.Transcript().toStdString();
    ASSERT_TRUE(ben->Bild()->HasData());
    EXPECT_EQ(ben->Bild()->BildTyp(), btJPG);
    EXPECT_TRUE(ben->Bild()->Data().startsWith("\xFF\xD8")) << "stored as JPEG";
    EXPECT_EQ(ben->Bild()->Image().size(), QSize(30, 40));
    EXPECT_TRUE(keinFoto->isHidden());
    EXPECT_TRUE(frame.IstGeaendert());

    // With the photo shown, a double click on it opens the picker as well; a refused file keeps the photo.
    const QByteArray vorher = ben->Bild()->Data();
    gewaehlt = text;
    auto* foto = Child<QLabel>(QStringLiteral("imgFoto"));
    QTest::mouseDClick(foto, Qt::LeftButton, Qt::NoModifier, foto->rect().center());
    EXPECT_EQ(geoeffnet, 3);
    EXPECT_EQ(ben->Bild()->Data(), vorher);
    ASSERT_TRUE(frame.Speichern());
    EXPECT_EQ(Scalar("SELECT HEX(LEFT(Data, 2)) FROM bild WHERE Id = 1002"), QStringLiteral("FFD8"));
}

TEST_F(SchuelerSeitenTest, TheWebcamDialogFollowsThePupilAndLetsGoOfTheFrame) {
    Anmelden();
    TSchueler* anna = Lesen(1001);
    frame.SetContent(anna);
    QAction* webcamBefehl = Child<QAction>("actFotoWebcam");
    // Without a camera the command is greyed.
    webcam.Kameras = 0;
    frame.FotoAktionenAktualisieren();
    EXPECT_TRUE(webcamBefehl->isVisible());
    EXPECT_FALSE(webcamBefehl->isEnabled());
    webcam.Kameras = 1;
    frame.FotoAktionenAktualisieren();
    EXPECT_TRUE(webcamBefehl->isEnabled());
    // No dialog yet: nothing is coupled; the command creates and couples it.
    EXPECT_EQ(webcam.Empfaenger, nullptr);
    webcamBefehl->trigger();
    EXPECT_EQ(webcam.Gezeigt, 1);
    EXPECT_EQ(webcam.Empfaenger, &frame);
    EXPECT_EQ(webcam.Caption, QStringLiteral("Webcam [%1]").arg(anna->Caption()));
    // Renaming the pupil renames the dialog at once.
    QLineEdit* nachname = Child<QLineEdit>("edNachname");
    nachname->selectAll();
    QTest::keyClicks(nachname, QStringLiteral("Meier"));
    EXPECT_EQ(webcam.Caption, QStringLiteral("Webcam [%1]").arg(anna->Caption()));
    EXPECT_TRUE(webcam.Caption.contains(QStringLiteral("Meier")));
    // A photo taken reaches the pupil.
    ASSERT_TRUE(webcam.Foto);
    webcam.Foto(Bilddatei(QStringLiteral("webcamFotoFreigestellt.jpg"), 240, 320));
    EXPECT_TRUE(anna->Bild()->HasData());
    // An empty frame clears the photo event and the caption names nobody.
    user.Answer(TUserAnswer::No);
    frame.SetContent(nullptr);
    EXPECT_FALSE(webcam.Foto);
    EXPECT_EQ(webcam.Caption, QStringLiteral("Webcam"));
    frame.SetContent(Lesen(1002));
    EXPECT_TRUE(webcam.Caption.contains(QStringLiteral("Brandt")));
    // A frame that goes away detaches itself.
    {
        TSchuelerFrame zweiter(&user);
        zweiter.SetContent(Lesen(1002));
        EXPECT_EQ(webcam.Empfaenger, &zweiter);
        zweiter.SetContent(nullptr);
    }
    EXPECT_EQ(webcam.Empfaenger, nullptr);
    EXPECT_FALSE(webcam.Foto);
}

// At the program's default window size every page of both modes shows all its controls, Tab follows the reading
// order (page 1 with the sub-frame of its mode, pages 4 and 5 in year-record mode), and a walk that types nothing
// leaves the pupil and the year record unchanged.
TEST_F(SchuelerSeitenTest, TabFollowsTheReadingOrderOnEveryPageAndChangesNothing) {
    // With a language the home-language field gives no hint on entry; a number attribute holds a number (an
    // unreadable one is replaced by 0 when its field is left).
    Exec("INSERT INTO sprache (Id, Bezeichnung, Kennzahl) VALUES (51, 'Türkisch', 'TR')");
    Exec("UPDATE attributwert SET Wert = '2' WHERE Id = 42");
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = Child<QTabWidget>(QStringLiteral("pcSchueler"));
    ASSERT_TRUE(seiten);
    struct TModus {
        const char* name;
        std::function<TtiObject*()> inhalt;
        int seiten;
    } modi[] = {{"schueler-jahrgang", [this]() -> TtiObject* { return AnnasJahr(); }, 6},
                {"schueler-ohne-gruppe", [this]() -> TtiObject* { return Lesen(1002); }, 4}};
    for (const TModus& m : modi) {
        SCOPED_TRACE(m.name);
        frame.SetContent(m.inhalt());
        int sichtbar = 0;
        for (int i = 0; i < seiten->count(); ++i)
            sichtbar += seiten->isTabVisible(i) ? 1 : 0;
        EXPECT_EQ(sichtbar, m.seiten);
        const QStringList fehler =
            LesefolgeFehler(frame, *seiten, QString::fromLatin1(m.name), [&] { return frame.IstGeaendert(); });
        EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
        EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
        EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
        frame.SetContent(nullptr);
    }
}

} // namespace
} // namespace verko::test
