// The pupil frame in the program's window, driven by mouse and keyboard: Ole Christ (601) in 5b of the Hauptschule
// branch of 2015/16 has the enrolment Mathematik for the whole year (mark 2 in half-year 1), four attributes and
// a photo; he is class speaker and sits in the class conference. What the office types and clicks on the pages
// "Belegungen", "Gremienteilnahme", "Eigenschaften" and on the photo reaches the database with Ctrl+S; the
// information page takes nothing.
#include "HauptfensterTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/BelegungenEditFrame.h"
#include "editing/SchuelerFrame.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "support/WidgetTestScope.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>

namespace verko::test {
namespace {

class SchuelerJahrgangEingabenTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm', '2004-05-04')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher) VALUES "
                "(7001, 601, 212, 0, 1)");
        db.Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (802, 601, 212)");
        db.Exec("INSERT INTO fach (Id, Bezeichnung, Kategorie, Ausgewaehlt) VALUES (41, 'Mathematik', 0, 1), "
                "(42, 'Englisch', 1, 1), (43, 'Latein', 1, 0)");
        db.Exec("INSERT INTO belegung (Id, JahrgangsdatenId, FachId, Von, Bis, Art, BewertungsArt1, BewertungsWert1, "
                "BewertungsArt2, BewertungsWert2) VALUES (7101, 7001, 41, 1, 2, 0, 1, 2, 0, NULL)");
        db.Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ) VALUES (31, 'Bus', 1), (34, 'Notiz', 0), "
                "(35, 'Geschwister', 2), (36, 'Fahrgeld', 3)");
        db.Exec("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (41, 'False', 31, 601), "
                "(44, 'Allergie', 34, 601), (45, '1', 35, 601), (46, '0', 36, 601)");
        QImage bild(30, 40, QImage::Format_RGB32);
        bild.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer puffer(&jpeg);
        ASSERT_TRUE(puffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(bild.save(&puffer, "JPG"));
        db.Exec(
            QStringLiteral("INSERT INTO bild (Id, Data) VALUES (601, X'%1')").arg(QString::fromLatin1(jpeg.toHex())));
        Starten();
        frame = dynamic_cast<TSchuelerFrame*>(Waehlen(7001));
        ASSERT_TRUE(frame) << user.Transcript().toStdString();
    }

    template <class T> T* Kind(const char* name) {
        T* kind = frame->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(kind) << name;
        return kind;
    }
    void Seite(const char* caption) {
        HauptfensterTest::Seite(*Kind<QTabWidget>("pcSchueler"), QString::fromUtf8(caption));
    }
    // The cell of the enrolment in that column of the grid.
    static QModelIndex Zelle(TObjectAwareVirtualStringTree& grid, const TBelegung* belegung, int spalte) {
        for (TVirtualNode* node = grid.GetFirstVisible(); node; node = grid.GetNextVisible(node))
            if (grid.GetNodeObject(node) == belegung)
                return grid.Model().IndexOf(node, spalte);
        ADD_FAILURE() << "the enrolment has no row";
        return {};
    }
    // "subject:from-to:kind:type:mark1/value1:mark2/value2" of every enrolment of Ole's record, in key order.
    QString Belegungen() {
        return Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', IFNULL(FachId, '-'), CONCAT(Von, '-', Bis), Art, "
                      "FremdsprachenTyp, CONCAT(IFNULL(BewertungsArt1, '-'), '/', IFNULL(BewertungsWert1, '-')), "
                      "CONCAT(IFNULL(BewertungsArt2, '-'), '/', IFNULL(BewertungsWert2, '-'))) ORDER BY Id) "
                      "FROM belegung WHERE JahrgangsdatenId = 7001");
    }

    TSchuelerFrame* frame = nullptr;
};

// Marks by shortcut, a half-year typed into its cell, Esc that keeps the old value, and a new enrolment by Ctrl+N
// whose subject and language type are chosen with the arrow keys: Ctrl+S writes all of it (a half-year the
// enrolment no longer covers is stored without assessment).
TEST_F(SchuelerJahrgangEingabenTest, EnrolmentsEditedInTheGridAreSavedByCtrlS) {
    Seite("Belegungen &5");
    auto* grid = Kind<TObjectAwareVirtualStringTree>("vstBelegungen");
    auto* belegungen = Kind<TBelegungenEditFrame>("BelegungenEditFrame1");
    ASSERT_TRUE(grid && belegungen);
    TBelegungenListe* liste = belegungen->GetContent();
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->Count(), 1);
    TBelegung* mathe = liste->Items(0);
    Screenshot(*form, QStringLiteral("schueler-belegungen"));

    // Ctrl+K in the first half-year's mark: no assessment.
    ClickCell(*grid, Zelle(*grid, mathe, TBelegungenEditFrame::colHJ1));
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(mathe->Bewertung(0).Art(), baKeine);
    EXPECT_EQ(Zelle(*grid, mathe, TBelegungenEditFrame::colHJ1).data().toString(), QStringLiteral("--"));

    // "bis" typed: Enter opens the editor, Enter takes the value.
    ClickCell(*grid, Zelle(*grid, mathe, TBelegungenEditFrame::colBis));
    QTest::keyClick(grid, Qt::Key_Return);
    RetypeIntoFocus(QStringLiteral("1"));
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(mathe->Bis(), 1);
    EXPECT_TRUE(grid->hasFocus()) << "the grid has the focus again";
    // "von" typed and Esc: the old value stays.
    ClickCell(*grid, Zelle(*grid, mathe, TBelegungenEditFrame::colVon));
    QTest::keyClick(grid, Qt::Key_F2);
    RetypeIntoFocus(QStringLiteral("2"));
    KeyIntoFocus(Qt::Key_Escape);
    EXPECT_EQ(mathe->Von(), 1);

    // Ctrl+N: a new row whose subject editor is open; the subjects chosen for the school, sorted; Down, Enter.
    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(liste->Count(), 2);
    TBelegung* neu = liste->Items(1);
    auto* faecher = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(faecher) << "the subject editor has the focus";
    QStringList angeboten;
    for (int i = 0; i < faecher->count(); ++i)
        angeboten << faecher->itemText(i);
    EXPECT_EQ(angeboten, QStringList({QStringLiteral("Englisch"), QStringLiteral("Mathematik")}));
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Up);
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(neu->GetFachbezeichnung(), QStringLiteral("Englisch"));
    // A language: its type cell opens by a double click.
    DoubleClickCell(*grid, Zelle(*grid, neu, TBelegungenEditFrame::colTyp));
    ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget())) << "the type editor has the focus";
    KeyIntoFocus(Qt::Key_Down);
    KeyIntoFocus(Qt::Key_Return);
    EXPECT_EQ(Zelle(*grid, neu, TBelegungenEditFrame::colTyp).data().toString(), QStringLiteral("erste Fremdsprache"));
    // Ctrl+B in its second half-year's mark: exempt.
    ClickCell(*grid, Zelle(*grid, neu, TBelegungenEditFrame::colHJ2));
    QTest::keyClick(grid, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Zelle(*grid, neu, TBelegungenEditFrame::colHJ2).data().toString(), QStringLiteral("befreit"));

    EXPECT_TRUE(frame->IstGeaendert());
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    EXPECT_EQ(Belegungen(), QStringLiteral("41:1-1:0:0:0/-:-/-,42:1-2:0:1:0/-:2/-"));
    EXPECT_FALSE(frame->IstGeaendert());
}

// The memberships page is for information: clicks on its boxes and its list and the space bar change nothing,
// and Ctrl+S writes nothing.
TEST_F(SchuelerJahrgangEingabenTest, TheCommitteePageTakesNoClickAndNoKey) {
    Seite("Gremienteilnahme &6");
    auto* sprecher = Kind<QCheckBox>("elcbKlassensprecher");
    auto* konferenz = Kind<QCheckBox>("elcbKlassenkoferenz");
    auto* vorstand = Kind<QCheckBox>("elcbSchulvorstand");
    auto* faecher = Kind<QListWidget>("lvFachkonferenz");
    ASSERT_TRUE(sprecher && konferenz && vorstand && faecher);
    ASSERT_TRUE(sprecher->isChecked());
    ASSERT_TRUE(konferenz->isChecked());
    ASSERT_FALSE(vorstand->isChecked());
    ASSERT_EQ(faecher->count(), 2);
    Screenshot(*form, QStringLiteral("schueler-gremien"));
    const QString vorher =
        Scalar("SELECT CONCAT(UpdateCount, ':', Klassensprecher) FROM jahrgangsdaten WHERE Id = 7001");
    for (QCheckBox* box : {sprecher, konferenz, vorstand})
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_TRUE(sprecher->isChecked());
    EXPECT_TRUE(konferenz->isChecked());
    EXPECT_FALSE(vorstand->isChecked());
    // The marks of the subject list neither follow a click on them nor the space bar.
    const QModelIndex erstes = faecher->model()->index(0, 0);
    const QVariant stand = erstes.data(Qt::CheckStateRole);
    const QVariant mitglied = erstes.data(Qt::UserRole);
    ClickCheckBox(*faecher, erstes);
    QTest::keyClick(faecher, Qt::Key_Space);
    EXPECT_EQ(erstes.data(Qt::CheckStateRole), stand);
    EXPECT_EQ(erstes.data(Qt::UserRole), mitglied);
    // Tab walks past the boxes: they take no focus, so no key can reach them.
    faecher->setFocus();
    for (int i = 0; i < 6; ++i) {
        KeyIntoFocus(Qt::Key_Tab);
        for (QCheckBox* box : {sprecher, konferenz, vorstand})
            EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(frame->IstGeaendert());
    faecher->setFocus();
    Speichern();
    EXPECT_EQ(Scalar("SELECT CONCAT(UpdateCount, ':', Klassensprecher) FROM jahrgangsdaten WHERE Id = 7001"), vorher);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM klassenkonferenz"), QStringLiteral("1"));
}

// Each attribute control as the office uses it: a click on the box, text and numbers typed and left by Tab, and a
// decimal still in its field when Ctrl+S is pressed.
TEST_F(SchuelerJahrgangEingabenTest, AttributesTypedAndClickedAreSavedByCtrlS) {
    Seite("Eigenschaften &3");
    auto* bus = Kind<QCheckBox>("Attrib31");
    auto* notiz = Kind<QWidget>("Attrib34");
    auto* geschwister = Kind<QWidget>("Attrib35");
    auto* fahrgeld = Kind<QWidget>("Attrib36");
    ASSERT_TRUE(bus && notiz && geschwister && fahrgeld);
    Screenshot(*form, QStringLiteral("schueler-eigenschaften"));
    ClickButton(bus);
    EXPECT_TRUE(bus->isChecked());
    ClickAndType(notiz, QStringLiteral("Nussallergie"));
    KeyIntoFocus(Qt::Key_Tab);
    ClickAndType(geschwister, QStringLiteral("3"));
    KeyIntoFocus(Qt::Key_Tab);
    ClickAndType(fahrgeld, QStringLiteral("2,5"));
    EXPECT_TRUE(frame->IstGeaendert());
    Speichern();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error).isEmpty()) << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(TypId, '=', Wert) ORDER BY TypId) FROM attributwert "
                     "WHERE SchuelerId = 601"),
              QStringLiteral("31=True,34=Nussallergie,35=3,36=2,5"));
    EXPECT_FALSE(frame->IstGeaendert());
}

// The photo's context menu as the office opens it with the right mouse button: without a camera the webcam entry
// is shown greyed; "Foto löschen" removes the photo and Ctrl+S removes it from the database.
TEST_F(SchuelerJahrgangEingabenTest, ThePhotosMenuDeletesThePhotoAndGreysTheWebcamWithoutCamera) {
    Seite("Allgemein &1");
    auto* foto = Kind<QWidget>("pnlFoto");
    auto* keinFoto = Kind<QLabel>("lblKeinFoto");
    ASSERT_TRUE(foto && keinFoto);
    EXPECT_TRUE(keinFoto->isHidden()) << "the stored photo is shown";
    const QPoint mitte = foto->rect().center();
    QTest::mouseClick(foto, Qt::RightButton, Qt::NoModifier, mitte);
    // The menu runs modally: it is read and answered from the event loop it runs.
    QStringList eintraege;
    bool webcamAn = true;
    QTimer::singleShot(0, &TestScope(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu opened";
        for (QAction* a : menu->actions())
            if (a->isVisible())
                eintraege << a->text();
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("actFotoWebcam"))
                webcamAn = a->isEnabled();
        ClickMenuEntry(QStringLiteral("Foto löschen"));
    });
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, mitte, foto->mapToGlobal(mitte));
    QApplication::sendEvent(foto, &rechts);
    QCoreApplication::processEvents();
    EXPECT_EQ(eintraege, QStringList({QStringLiteral("Foto auswählen..."), QStringLiteral("Foto löschen"),
                                      QStringLiteral("Foto exportieren ..."), QStringLiteral("Foto von Webcam...")}));
    EXPECT_FALSE(webcamAn) << "no camera is attached";
    EXPECT_FALSE(keinFoto->isHidden()) << "the hint shows again";
    // The closed menu leaves the window as it found it; the office goes on in the surname.
    Aktivieren();
    Kind<QWidget>("edNachname")->setFocus();
    Speichern();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM bild WHERE Id = 601 AND Data IS NOT NULL"), QStringLiteral("0"));
}

} // namespace
} // namespace verko::test
