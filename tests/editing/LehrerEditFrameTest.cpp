// The school-person and teacher frames on the test server: the staff photo's export name, photos chosen, dropped
// and refused, the catalogue lists, the short-name rule with its hand-over, the deployment, the subject-hours
// order, the remark limit, the save chain with the subject-conference memberships read back, the rights, the
// webcam command without a camera, and the frame the main window shows for teacher nodes.
#include "EditingDbTest.h"
#include "Lesefolge.h"

#include "base/TextEncryption.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "editing/EditingFrames.h"
#include "editing/FormWebcam.h"
#include "editing/LehrerEditFrame.h"
#include "editing/WebcamQuelle.h"
#include "model/ApplicationData.h"
#include "model/AdressenListe.h"
#include "model/Bild.h"
#include "model/KontakteListe.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/Konfession.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "shell/DetailFrameFactories.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// The expected values fit regeln / 8 + 1 in integer division: 7 rules give 0 + 1 = 1 column, 8
// give 1 + 1 = 2, and 16 give 2 + 1 = 3. With no rule at all there is still one column.
TEST(LehrerEditFrame, TheDeploymentGroupHasAColumnForEveryEightRules) {
    struct TFall {
        int regeln;
        int spalten;
    } faelle[] = {{0, 1}, {1, 1}, {7, 1}, {8, 2}, {15, 2}, {16, 3}};
    for (const TFall& f : faelle)
        EXPECT_EQ(TLehrerEditFrame::EinsatzInSpalten(f.regeln), f.spalten) << f.regeln;
}

// A whole number gets no decimals, a fraction gets the German comma, and zero leaves the cell
// blank instead of showing "0".
TEST(LehrerEditFrame, HoursShowEmptyForZeroAndInTheGermanFormat) {
    EXPECT_EQ(TLehrerEditFrame::StundenText(0), QString());
    EXPECT_EQ(TLehrerEditFrame::StundenText(4), QStringLiteral("4"));
    EXPECT_EQ(TLehrerEditFrame::StundenText(2.5), QStringLiteral("2,5"));
}

// A source without any camera.
class TKeineWebcam : public TWebcamQuelle {
public:
    // The empty device list is what keeps the webcam command greyed in the tests, whatever
    // hardware the machine has.
    QStringList Geraete() override { return {}; }
    void Starten(int) override {}
    void Pausieren() override {}
    void Fortsetzen() override {}
    void Stoppen() override {}
    QImage LetztesBild() const override { return {}; }
};

// Seeds one school year with its catalogues and two teachers, one of them deleted, and replaces
// the webcam source. The frame is built only on first use, so a test can still add rows or
// withdraw rights before it exists.
class LehrerEditFrameTest : public EditingDbTest {
protected:
    LehrerEditFrameTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14), "
             "(15, 'Gymnasium', 'GY', 15)");
        // Only school form 14 gets a rule, so the frame offers the RS check box and none for GY,
        // although form 15 exists as well. A test that needs both adds a second rule itself.
        Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (20, 14)");
        // Mathematics has a subject conference and art has none, which lets the save tests tell
        // which hours rows bring a membership.
        Exec("INSERT INTO fach (Id, Bezeichnung, Ausgewaehlt, Fachkonferenz) VALUES (41, 'Mathematik', 1, 1), "
             "(42, 'Kunst', 1, 0)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        // Form 14 has branch 611 in the current school year, so mathematics hours in form 14 lead
        // to the membership 41/611.
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600), (612, 15, 600)");
        // Karl Kern is deleted but his teacher row still holds the short name KE; the hand-over
        // tests depend on that.
        Exec("INSERT INTO person (Id, Nachname, Rufname, Deleted) VALUES (701, 'Meyer', 'Anna', 0), "
             "(702, 'Kern', 'Karl', 1)");
        Exec("INSERT INTO lehrer (Id, Kuerzel, Lehrkraft) VALUES (701, 'ME', 1), (702, 'KE', 1)");
        Exec("INSERT INTO konfession (Id, Bezeichnung) VALUES (51, 'ohne'), (52, 'evangelisch'), "
             "(53, 'alt'), (54, 'katholisch')");
        // Deleting the third of four entries leaves a gap inside the catalogue, so a list that
        // ignores the flag shows four entries instead of three.
        Exec("UPDATE konfession SET Deleted = 1 WHERE Id = 53");
        // Hannover appears with two postcodes, while the birthplace list must show the name once.
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (61, 'Hannover', '30159'), (62, 'Hannover', '30163'), "
             "(63, 'Celle', '29221')");
        // Fabrik() gives access to a factory shared beyond this fixture, so the former one is kept
        // for the destructor. The device list is reset after each swap so that devices found
        // through the other source do not carry over.
        FFabrikVorher = TWebcamQuelle::Fabrik();
        TWebcamQuelle::Fabrik() = [] { return std::unique_ptr<TWebcamQuelle>(std::make_unique<TKeineWebcam>()); };
        TFormWebcam::WebcamListeReset();
    }
    ~LehrerEditFrameTest() override {
        // The frame goes first, while the webcam source and the login it worked with are still in
        // place.
        FFrame.reset();
        TWebcamQuelle::Fabrik() = FFabrikVorher;
        TFormWebcam::WebcamListeReset();
        // Takes back what Anmelden() set, so that the next test does not start with this user's
        // login.
        Options().SetBenutzerName(QString());
        Options().SetBenutzerPassword(QString());
        Options().SetBenutzerID(-1);
    }

    // The same frame is returned on each call. Rows and rights that the frame should see from the
    // start must therefore be set before the first call, which Kind() makes as well.
    TLehrerEditFrame& Frame() {
        if (!FFrame) {
            FFrame = std::make_unique<TLehrerEditFrame>(&user);
            FFrame->show();
        }
        return *FFrame;
    }
    // A user whose role holds every right, so that the application data lets photos change.
    void Anmelden() {
        // The table holds the password encrypted while the options hold it in plain text; the
        // login succeeds only if both stand for the same word.
        Exec(QStringLiteral("INSERT INTO benutzer (Id, Deleted, Name, Passwort, RolleID) VALUES (110, 0, 'Bernd', "
                            "'%1', 1)")
                 .arg(EncryptString(QStringLiteral("geheim"))));
        Options().SetBenutzerName(QStringLiteral("Bernd"));
        Options().SetBenutzerPassword(QStringLiteral("geheim"));
        // A failed ASSERT leaves only this helper, which is why it returns void; the calling test
        // runs on.
        ASSERT_GT(AppData().ConnectBenutzer(), 0);
    }
    // CreateNew gives the teacher its id at once, so a test can query by it even before a save.
    // Most callers release the pointer into the frame, which then holds the teacher until it is
    // saved or left.
    std::unique_ptr<TLehrer> Neu(const QString& nachname) {
        auto lehrer = TtiObject::CreateNew<TLehrer>(AppData().LehrerListe());
        lehrer->SetNachname(nachname);
        lehrer->SetRufname(QStringLiteral("Nina"));
        lehrer->SetGeschlecht(gWeiblich);
        return lehrer;
    }
    // The teacher 701 as the list holds it after a read.
    std::unique_ptr<TLehrer> Meyer() {
        // Built by hand instead of read, and owned by the test: the frame gets a plain pointer.
        // The id and names match the seeded row 701, so a save or a reset reaches that row.
        auto lehrer = std::make_unique<TLehrer>();
        lehrer->OID().SetAsInteger(701);
        lehrer->SetNachname(QStringLiteral("Meyer"));
        lehrer->SetRufname(QStringLiteral("Anna"));
        lehrer->SetKuerzel(QStringLiteral("ME"));
        lehrer->SetGeschlecht(gWeiblich);
        // The child lists are declared clean so that they count as already read and empty. A test
        // that wants the stored deployment sets that list back to posEmpty, which makes the frame
        // read it.
        for (TtiObject* liste : std::vector<TtiObject*>{lehrer->Adressen(), lehrer->Kontakte(), lehrer->FachStunden(),
                                                       lehrer->EinsatzInListe()})
            liste->SetObjectState(posClean);
        // Set after all the setters, so that the teacher counts as unchanged whatever they did to
        // the state.
        lehrer->SetObjectState(posClean);
        return lehrer;
    }
    // A missing child is reported here, but the null pointer is still returned. Tests that go on
    // to use the control check it again with ASSERT_TRUE.
    template <class T> T* Kind(const char* name) {
        T* kind = Frame().findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(kind) << name;
        return kind;
    }
    // The QFile closes when the function returns, so the bytes are on disk before the caller uses
    // the path. The folder disappears together with the fixture.
    QString Datei(const QString& name, const QByteArray& bytes) const {
        const QString pfad = FOrdner.filePath(name);
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(bytes);
        return pfad;
    }
    static QByteArray Jpeg(QColor farbe) {
        // 30 by 40 has the same 3:4 shape as the 300*400 pixels named in the empty photo box.
        QImage bild(30, 40, QImage::Format_RGB32);
        bild.fill(farbe);
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        bild.save(&puffer, "JPEG");
        return bytes;
    }
    // Plays a drag from outside by sending the enter and drop events straight to the photo panel.
    // An empty list gives MIME data without files, which the panel has to refuse on entering.
    void Ablegen(const QStringList& dateien) {
        QList<QUrl> urls;
        for (const QString& datei : dateien)
            urls << QUrl::fromLocalFile(datei);
        QMimeData mime;
        mime.setUrls(urls);
        QWidget* panel = Kind<QWidget>("pnlFoto");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        // The photo boxes of pupils and staff take a drag that holds files, and only such.
        EXPECT_EQ(enter.isAccepted(), !dateien.isEmpty()) << "the panel takes files";
        // Sent even if the enter event was refused, so that the drop handling itself has to cope
        // with an empty list.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &drop);
    }

    ScriptedUserInteraction user;
    QTemporaryDir FOrdner;
    // Declared after user, whose address it holds: members are destroyed in reverse order, so the
    // frame can never outlive it.
    std::unique_ptr<TLehrerEditFrame> FFrame;
    std::function<std::unique_ptr<TWebcamQuelle>()> FFabrikVorher;
};

// The name is built from title, suffix, surname, first name, two-digit date and a letter for the
// sex, joined by dashes, with empty parts left out. The dash for an underscore and the underscore
// for a slash need their order: "Kern/Ali" must end as "Kern_Ali", and replacing the slash first
// would turn it into "Kern-Ali".
TEST_F(LehrerEditFrameTest, TheStaffPhotoExportName) {
    struct TFall {
        const char* name;
        const char* akad;
        const char* zusatz;
        const char* nachname;
        const char* rufname;
        QDate geburt;
        TGeschlecht geschlecht;
        const char* erwartet;
    } faelle[] = {
        {"the plain case", "", "", "Muster", "Eva", {2005, 5, 2}, gWeiblich, "Muster-Eva-05-05-02-w"},
        {"title and suffix lead", "Dr.", "von", "Berg", "Max", {1970, 12, 24}, gMaennlich,
         "Dr.-von-Berg-Max-70-12-24-m"},
        {"an underscore becomes a dash", "", "", "Meier_Schulz", "Ute", {1980, 1, 9}, gUnbestimmt,
         "Meier-Schulz-Ute-80-01-09-u"},
        {"a blank stays, its quotes go", "", "", "van Dyk", "Eva", {2005, 5, 2}, gWeiblich, "van Dyk-Eva-05-05-02-w"},
        {"a slash is no file-name character", "", "", "Kern/Ali", "Al", {2001, 3, 4}, gMaennlich,
         "Kern_Ali-Al-01-03-04-m"},
        {"no birth date is the zero date", "", "", "Ohne", "Datum", QDate(), gWeiblich, "Ohne-Datum-99-12-30-w"},
    };
    for (const TFall& f : faelle) {
        TLehrer person;
        person.SetAkadTitel(QString::fromUtf8(f.akad));
        person.SetNamenszusatz(QString::fromUtf8(f.zusatz));
        person.SetNachname(QString::fromUtf8(f.nachname));
        person.SetRufname(QString::fromUtf8(f.rufname));
        // An invalid QDate ends up as the zero of TDateTime, 30 December 1899, hence "99-12-30" in
        // the last case.
        person.SetGeburtsdatum(TDateTime::FromDate(f.geburt));
        person.SetGeschlecht(f.geschlecht);
        EXPECT_EQ(TSchulePersonEditFrame::FotoExportName(person), QString::fromUtf8(f.erwartet)) << f.name;
    }
}

TEST_F(LehrerEditFrameTest, TheShortNameRule) {
    // The frame frees a new teacher that is not saved.
    Frame().SetContent(Neu(QStringLiteral("Kern")).release());
    struct TFall {
        const char* name;
        const char* text;
        const char* erwartet;
    } faelle[] = {
        {"a free name stays", "XY", "XY"},
        {"blanks around are dropped", "  XY ", "XY"},
        {"a taken name is numbered", "ME", "ME1"},
        {"the comparison ignores case", "me", "me1"},
    };
    // ME belongs to the stored teacher 701, so a 1 is appended. The typed spelling is kept: "me"
    // collides with "ME" but becomes "me1".
    for (const TFall& f : faelle)
        EXPECT_EQ(Frame().KuerzelErmitteln(QString::fromUtf8(f.text)), QString::fromUtf8(f.erwartet)) << f.name;
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer WHERE Id = 702"), QStringLiteral("KE")) << "no hand-over yet";

    // Empty: the surname's first two characters, which only the deleted teacher holds: he hands them over.
    EXPECT_EQ(Frame().KuerzelErmitteln(QString()), QStringLiteral("Ke"));
    // The lookup itself writes the hand-over to the database, without waiting for a save. The
    // deleted teacher's new name is formed from the wanted text, so "KE" becomes "Ke1" and not
    // "KE1".
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer WHERE Id = 702"), QStringLiteral("Ke1"));
    // The answer has to be queued before the call that asks: leaving a new teacher unsaved brings
    // up the question whether to save.
    user.Answer(TUserAnswer::No);
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, WithoutTheWriteRightADeletedTeacherKeepsHisShortName) {
    // Withdrawn before Frame() is first called, so the frame never sees the right as granted.
    FRechte.Granted = false;
    Frame().SetContent(Neu(QStringLiteral("Kern")).release());
    // Without the right, the deleted teacher's name counts as taken like any other and the new
    // teacher gets the number.
    EXPECT_EQ(Frame().KuerzelErmitteln(QStringLiteral("KE")), QStringLiteral("KE1"));
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer WHERE Id = 702"), QStringLiteral("KE"));
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, AShortNameThatIsTakenIsChangedWithAMessage) {
    auto meyer = Meyer();
    TLehrer* neu = Neu(QStringLiteral("Neu")).release();
    Frame().SetContent(neu);
    auto* kuerzel = Kind<TObjectAwareLabeledEdit>("oaleKuerzel");
    kuerzel->setText(QStringLiteral("ME"));
    // Setting the text from code is not typing, so control and teacher both get the name by hand,
    // and the check that normally follows an edit is called directly.
    neu->SetKuerzel(QStringLiteral("ME"));
    Frame().KuerzelGeaendert();
    ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].kind, TUserCallKind::Warn);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("Kürzel"));
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Lehrer: Das Kürzel \"ME\" ist schon vergeben.\r\nDas Kürzel wird zu \"ME1\" geändert."));
    // The numbered name has to reach both sides; if only the control had it, the teacher would be
    // saved with the taken name.
    EXPECT_EQ(neu->Kuerzel(), QStringLiteral("ME1"));
    EXPECT_EQ(kuerzel->text(), QStringLiteral("ME1"));

    // A teacher's own short name is his; blanks around a free one go without a word.
    user.Answer(TUserAnswer::No);
    // Meyer is the teacher who holds ME in the database, so the check must leave his own row out.
    // Otherwise he would be renamed to ME1 on his own page.
    Frame().SetContent(meyer.get());
    kuerzel->setText(QStringLiteral("ME"));
    Frame().KuerzelGeaendert();
    kuerzel->setText(QStringLiteral(" QQ "));
    Frame().KuerzelGeaendert();
    // Only the control was set this time, so the trimmed "QQ" can have reached the teacher only
    // through KuerzelGeaendert().
    EXPECT_EQ(meyer->Kuerzel(), QStringLiteral("QQ"));
    // The transcript runs on through the test: the one warning is still the one from the first
    // half.
    EXPECT_EQ(user.Texts(TUserCallKind::Warn).size(), 1);
    user.Answer(TUserAnswer::No);
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, SavingANewTeacherStoresDeploymentAndConferenceMemberships) {
    auto eigen = Neu(QStringLiteral("Neu"));
    TLehrer* lehrer = eigen.release(); // the frame holds a new teacher until it is saved into the list
    lehrer->SetKuerzel(QStringLiteral("NN"));
    Frame().SetContent(lehrer);
    // The deployment boxes are named after the school form's Kuerzel, here RS for form 14.
    auto* rs = Kind<QCheckBox>("EinsatzIn_RS");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isChecked()) << "a school with a single school form deploys a new teacher there";
    EXPECT_TRUE(Frame().EinsatzInGeaendert());
    EXPECT_FALSE(Frame().findChild<QCheckBox*>(QStringLiteral("EinsatzIn_GY"))) << "a form without rule is not offered";

    TSchule* schule = AppData().Schule();
    // Both subjects get the same hours in the same school form, so the conference flag of the
    // subject is the only difference between the two rows.
    for (qint64 fachId : {41, 42}) {
        auto zeile = TtiObject::CreateNew<TFachStunden>();
        zeile->SetFach(schule->Faecher()->Find(TOID(fachId)));
        // The hours row points to rule 20 and not to a branch. The save has to go from the rule to
        // form 14, and from there to branch 611 of the current year.
        zeile->SetSchulformVorgabe(schule->SchulformVorgaben()->Find(TOID(20)));
        zeile->SetStunden(4);
        lehrer->FachStunden()->Add(std::move(zeile));
    }
    ASSERT_TRUE(Frame().Speichern()) << user.Transcript().toStdString();
    const QString id = lehrer->OID().AsString();
    EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer WHERE Id = " + id), QStringLiteral("NN"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(SchulformID) FROM einsatzin WHERE ID = " + id), QStringLiteral("14"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(FachId, '/', SchulgliederungId)) FROM fachkonferenzteilnahme "
                     "WHERE PersonId = " + id),
              QStringLiteral("41/611"))
        << "Mathematics has a conference in the branch of that school form; art has none";
    // After the first save the list owns the teacher, so the later SetContent(nullptr) neither
    // frees it nor asks a question.
    EXPECT_EQ(AppData().LehrerListe()->IndexOf(lehrer) >= 0, true) << "the list owns the saved teacher";

    // Changes only the teacher, so the second save has something to write but no new hours row;
    // the membership must not be entered twice.
    lehrer->SetFunktion(QStringLiteral("Fachleitung"));
    ASSERT_TRUE(Frame().Speichern());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM fachkonferenzteilnahme WHERE PersonId = " + id), QStringLiteral("1"))
        << "only new rows add memberships";
    Frame().SetContent(nullptr);
}

// A save of a new teacher writes the teacher, then the conference membership its new mathematics hours bring, then
// its deployment. A refused step ends the save with a message that says what is stored and what is not, leaves the
// frame changed, and the next save, once the server takes the rows again, writes what was left.
TEST_F(LehrerEditFrameTest, ARefusedStepOfTheSaveIsKeptForTheNextSave) {
    // The cases follow the order of the steps, and the two counts say which rows exist after the
    // refused save. With einsatzin refused, for example, teacher and membership are already
    // stored: 1 and 1.
    const struct {
        const char* tabelle;
        const char* schritt;
        int lehrerZeilen;
        int konferenzZeilen;
    } faelle[] = {
        {"lehrer", "Lehrkraft", 0, 0},
        {"fachkonferenzteilnahme", "Fachkonferenzteilnahmen", 1, 0},
        {"einsatzin", "Einsatz in Schulformen", 1, 1},
    };
    TSchule* schule = AppData().Schule();
    // Teachers from earlier rounds stay in the database, so each round needs its own surname and
    // short name, N1 to N3; a repeated one would be taken.
    int nummer = 0;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tabelle);
        // The trigger makes the server refuse each insert into this one table with a known text,
        // so the failure takes the path of a real database error while the other tables still
        // accept rows.
        Exec(QStringLiteral("CREATE TRIGGER gesperrt BEFORE INSERT ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                            "SET MESSAGE_TEXT = 'Tabelle gesperrt'")
                 .arg(QLatin1String(fall.tabelle)));
        TLehrer* lehrer = Neu(QStringLiteral("Neu%1").arg(++nummer)).release();
        lehrer->SetKuerzel(QStringLiteral("N%1").arg(nummer));
        Frame().SetContent(lehrer);
        // The single school form is ticked for a new teacher. Without that the last step would
        // have nothing to write and its case could not fail.
        ASSERT_TRUE(Frame().EinsatzInGeaendert());
        auto zeile = TtiObject::CreateNew<TFachStunden>();
        zeile->SetFach(schule->Faecher()->Find(TOID(41)));
        zeile->SetSchulformVorgabe(schule->SchulformVorgaben()->Find(TOID(20)));
        zeile->SetStunden(4);
        lehrer->FachStunden()->Add(std::move(zeile));
        // Read before the save, because the counts below need the id even when the teacher row was
        // never written.
        const QString id = lehrer->OID().AsString();
        const auto zaehle = [&](const char* tabelle, const char* spalte) {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                              .arg(QLatin1String(tabelle), QLatin1String(spalte), id))
                .toInt();
        };

        // Messages pile up over the rounds, so only those after this point belong to the current
        // save.
        const qsizetype vorher = user.Texts(TUserCallKind::Error).size();
        // Starts with the opposite of the expected result, so an exception that skips the
        // assignment cannot pass as the right answer. The retry below does the same with false.
        bool gespeichert = true;
        EXPECT_NO_THROW(gespeichert = Frame().Speichern()) << "the frame reports the failure itself";
        EXPECT_FALSE(gespeichert);
        const QStringList fehler = user.Texts(TUserCallKind::Error).mid(vorher);
        EXPECT_EQ(fehler.size(), 1) << user.Transcript().toStdString();
        // value(0) gives an empty string if there was no message, so the checks below fail without
        // reading past the end of the list.
        const QString meldung = fehler.value(0);
        EXPECT_TRUE(meldung.startsWith(QLatin1String(fall.schritt))) << meldung.toStdString();
        for (const char* teil : {"konnte nicht gespeichert werden", "Tabelle gesperrt"})
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(teil))) << meldung.toStdString();
        // The message must name the teacher as stored exactly when the row is there: in the second
        // and third case, but not in the first.
        EXPECT_EQ(meldung.contains(QStringLiteral("Gespeichert ist: Lehrkraft")), fall.lehrerZeilen == 1)
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("Es wird beim nächsten Speichern nachgeholt")));
        EXPECT_TRUE(Frame().IstGeaendert()) << "what is left to write keeps the frame changed";
        EXPECT_EQ(zaehle("lehrer", "Id"), fall.lehrerZeilen);
        EXPECT_EQ(zaehle("fachkonferenzteilnahme", "PersonId"), fall.konferenzZeilen);
        // Zero in each case: deployment is the last step, so it was either not reached or is the
        // one refused.
        EXPECT_EQ(zaehle("einsatzin", "ID"), 0);

        // Dropped before the retry so that the table takes rows again, and because the next round
        // creates a trigger of the same name.
        Exec(QStringLiteral("DROP TRIGGER gesperrt"));
        gespeichert = false;
        EXPECT_NO_THROW(gespeichert = Frame().Speichern());
        EXPECT_TRUE(gespeichert) << user.Transcript().toStdString();
        EXPECT_EQ(user.Texts(TUserCallKind::Error).size(), vorher + 1) << "the retry shows no error";
        EXPECT_FALSE(Frame().IstGeaendert());
        EXPECT_EQ(Scalar("SELECT Kuerzel FROM lehrer WHERE Id = " + id), QStringLiteral("N%1").arg(nummer));
        // Also guards against doubled rows: a retry that repeated a finished step would show
        // "41/611,41/611" or fail on the server.
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(FachId, '/', SchulgliederungId)) FROM fachkonferenzteilnahme "
                         "WHERE PersonId = " + id),
                  QStringLiteral("41/611"));
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(SchulformID) FROM einsatzin WHERE ID = " + id), QStringLiteral("14"));
        Frame().SetContent(nullptr);
    }
}

// A save the validation refuses writes nothing and marks nothing: the deployment ticked stays in the frame, and a
// discard leaves the teacher as stored, with nothing left for a later save or question.
TEST_F(LehrerEditFrameTest, ARefusedValidationLeavesNothingToWriteAfterADiscard) {
    auto meyer = Meyer();
    // Lets the frame read the deployment from the server. Nothing is stored for 701, so the RS box
    // starts unticked; the ticking of a single form applies to new teachers only.
    meyer->EinsatzInListe()->SetObjectState(posEmpty);
    TLehrerEditFrame& frame = Frame();
    frame.SetContent(meyer.get());
    // The test works with real clicks and keys, which need an active window to reach the right
    // control.
    ShowActive(frame);
    auto* rs = Kind<QCheckBox>("EinsatzIn_RS");
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->isChecked());
    ClickButton(rs);
    ASSERT_TRUE(rs->isChecked());
    ClickAndType(Kind<TObjectAwareLabeledEdit>("oaeNachname"), QString());
    // Delete empties the field and Tab leaves it. The check on the teacher below makes sure the
    // empty name has arrived, since otherwise the save would not be refused.
    KeyIntoFocus(Qt::Key_Delete);
    KeyIntoFocus(Qt::Key_Tab);
    ASSERT_TRUE(meyer->Nachname().isEmpty());

    EXPECT_FALSE(frame.Speichern());
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1) << user.Transcript().toStdString();
    EXPECT_TRUE(user.Texts(TUserCallKind::Error)[0].contains(QStringLiteral("Nachname")));
    // The surname and the ticked deployment are both missing from the database, so the validation
    // ran before the first writing step.
    EXPECT_EQ(Scalar("SELECT Nachname FROM person WHERE Id = 701"), QStringLiteral("Meyer"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM einsatzin WHERE ID = 701"), QStringLiteral("0"));

    frame.Zuruecksetzen();
    EXPECT_EQ(meyer->Nachname(), QStringLiteral("Meyer"));
    EXPECT_FALSE(rs->isChecked());
    EXPECT_FALSE(frame.IstGeaendert()) << "a refused save leaves no step marked";
    // Leaving the teacher asks nothing (no answer is scripted) and writes nothing.
    frame.SetContent(nullptr);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM einsatzin WHERE ID = 701"), QStringLiteral("0"));
    // The single call is the validation message. A question on leaving the teacher would make it
    // two.
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
}

// The host may hand the frame its content again (a node selected anew): a new teacher stays the frame's and
// shown; only leaving it unsaved frees it.
TEST_F(LehrerEditFrameTest, TheSameNewTeacherHandedAgainStaysShown) {
    // QPointer turns null when the object is deleted, so the test can see whether the frame has
    // freed the teacher without touching freed memory.
    QPointer<TLehrer> neu = Neu(QStringLiteral("Neumann")).release();
    TLehrerEditFrame& frame = Frame();
    frame.SetContent(neu.data());
    // Handing over the same teacher asks the question too, and "No" must not free the object that
    // is about to be shown again. The count of two questions at the end covers this one and the
    // real leaving.
    user.Answer(TUserAnswer::No);
    frame.SetContent(neu.data());
    ASSERT_FALSE(neu.isNull()) << user.Transcript().toStdString();
    EXPECT_EQ(frame.Lehrer(), neu.data());
    EXPECT_TRUE(frame.IstNeu());
    EXPECT_EQ(Kind<TObjectAwareLabeledEdit>("oaeNachname")->text(), QStringLiteral("Neumann"));
    user.Answer(TUserAnswer::No);
    frame.SetContent(nullptr);
    EXPECT_TRUE(neu.isNull()) << "a new teacher left unsaved goes with the frame's next content";
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), 2);
}

TEST_F(LehrerEditFrameTest, TwoSchoolFormsTickNothingAndAClickMarksTheTeacher) {
    // Added before the first Frame() call, so the frame is built with two school forms and offers
    // both boxes.
    Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (21, 15)");
    auto meyer = Meyer();
    Exec("INSERT INTO einsatzin (ID, SchulformID) VALUES (701, 15)");
    meyer->EinsatzInListe()->SetObjectState(posEmpty);
    Frame().SetContent(Neu(QStringLiteral("Neu")).release());
    auto* rs = Kind<QCheckBox>("EinsatzIn_RS");
    auto* gy = Kind<QCheckBox>("EinsatzIn_GY");
    ASSERT_TRUE(rs && gy);
    // With two forms on offer the frame cannot know where a new teacher will work, so it leaves
    // the choice open.
    EXPECT_FALSE(rs->isChecked());
    EXPECT_FALSE(gy->isChecked());
    // This answer is for the new teacher, whom the next SetContent replaces unsaved.
    user.Answer(TUserAnswer::No);
    Frame().SetContent(meyer.get());
    EXPECT_FALSE(rs->isChecked());
    EXPECT_TRUE(gy->isChecked()) << "the stored deployment";
    // Filling the boxes from the stored rows must not count as an edit, or merely viewing a
    // teacher would lead to a question on leaving.
    EXPECT_FALSE(meyer->Dirty());
    rs->click();
    EXPECT_TRUE(meyer->Dirty());
    EXPECT_TRUE(Frame().EinsatzInGeaendert());
    Frame().Zuruecksetzen();
    EXPECT_FALSE(rs->isChecked()) << "discarding reads the stored deployment again";
    EXPECT_TRUE(gy->isChecked());
    Frame().SetContent(nullptr);
}

// Each side is rounded before the comparison, which keeps "equal" consistent across rows. Rounding
// the difference instead would make 1 equal 1.4 (0.4) and 1.4 equal 1.6 (0.2), yet 1 differ from
// 1.6 (0.6), and a sort cannot work with that.
TEST_F(LehrerEditFrameTest, TheHoursOrderIsAStrictWeakOrder) {
    TSchule* schule = AppData().Schule();
    auto zeile = [&](qint64 id, qint64 fachId, double stunden) {
        auto z = std::make_unique<TFachStunden>();
        z->OID().SetAsInteger(id);
        // A subject id of 0 leaves the subject unset, which makes the row one of the empty ones.
        // Of two empty rows the one with the higher id counts as newer.
        if (fachId)
            z->SetFach(schule->Faecher()->Find(TOID(fachId)));
        z->SetStunden(stunden);
        return z;
    };
    auto leer1 = zeile(1, 0, 0);
    auto leer2 = zeile(2, 0, 0);
    auto mathe1 = zeile(3, 41, 1.0);
    auto mathe14 = zeile(4, 41, 1.4);
    auto mathe16 = zeile(5, 41, 1.6);
    auto kunst25 = zeile(6, 42, 2.5);
    struct TFall {
        const char* name;
        const TFachStunden* a;
        const TFachStunden* b;
        // Column 0 compares the subjects and column 2 the hours.
        int spalte;
        bool absteigend;
        int erwartet;
    } faelle[] = {
        {"an empty row first", leer1.get(), mathe1.get(), 0, false, -1},
        {"an empty row first also descending (the tree swaps the rows)", mathe1.get(), leer1.get(), 0, true, -1},
        {"two empty rows: the newer first", leer2.get(), leer1.get(), 0, false, -1},
        {"subjects by designation", kunst25.get(), mathe1.get(), 0, false, -1},
        {"1 and 1.4 hours are both 1", mathe1.get(), mathe14.get(), 2, false, 0},
        {"1.4 rounds to 1, 1.6 to 2", mathe14.get(), mathe16.get(), 2, false, -1},
        {"2.5 rounds to 2 (half to even), not 3", kunst25.get(), mathe16.get(), 2, false, 0},
    };
    for (const TFall& f : faelle) {
        const int r = TLehrerEditFrame::FachStundenVergleich(*f.a, *f.b, f.spalte, f.absteigend);
        // Only the sign of the result matters to a sort, so it is reduced to -1, 0 or 1 before
        // comparing; a result of -5, for instance, counts as -1.
        EXPECT_EQ((r > 0) - (r < 0), f.erwartet) << f.name;
    }
}

TEST_F(LehrerEditFrameTest, TheRemarkIsCutAt255AndTheLabelCounts) {
    auto meyer = Meyer();
    Frame().SetContent(meyer.get());
    auto* memo = Kind<TObjectAwareMemo>("oamemoBemerkung");
    // The text is set from code, past any check on single key presses, so the limit must also hold
    // for text that arrives in one piece. The label counts what is left after the cut.
    memo->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(memo->toPlainText().size(), 255);
    EXPECT_EQ(memo->EditLabel()->text(), QStringLiteral("Bemerkung (255/255)"));
    memo->setPlainText(QStringLiteral("kurz"));
    EXPECT_EQ(memo->EditLabel()->text(), QStringLiteral("Bemerkung (4/255)"));

    meyer->SetGeburtsdatum(TDateTime::EncodeDate(1980, 3, 4));
    // The date is set on the teacher directly, so the key press has a value to remove; without it
    // the check for an empty date would pass by itself.
    auto* datum = Kind<TObjectAwareLabeledDateTimePicker>("oadpGeburtsdatum");
    QTest::keyClick(datum, Qt::Key_Delete);
    EXPECT_TRUE(meyer->Geburtsdatum().IsEmpty()) << "Delete clears the birth date";
    user.Answer(TUserAnswer::No);
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, TheCatalogueListsOfThePage) {
    auto meyer = Meyer();
    meyer->SetGeburtsort(QStringLiteral("Lüneburg"));
    // Declared clean again after the birthplace was set, so that leaving the page at the end
    // raises no question about a change the test made itself.
    meyer->SetObjectState(posClean);
    Frame().SetContent(meyer.get());
    auto* orte = Kind<TObjectAwareLabeledComboBox>("oacbGeburtsort");
    QStringList texte;
    for (int i = 0; i < orte->count(); ++i)
        texte << orte->itemText(i);
    // Lüneburg is not among the seeded places. It is listed because the teacher has it, and it
    // takes its place in the alphabetical order.
    EXPECT_EQ(texte, (QStringList{QStringLiteral("Celle"), QStringLiteral("Hannover"), QStringLiteral("Lüneburg")}))
        << "each place once, and the birthplace typed by hand";
    EXPECT_EQ(orte->currentText(), QStringLiteral("Lüneburg"));

    auto* konfession = Kind<TObjectAwareLabeledComboBox>("oacbKonfession");
    // The expected list is taken from the application data, so the test follows the catalogue's
    // own order. The count of three afterwards makes sure the comparison is not between two wrong
    // lists.
    QStringList katalog;
    for (int i = 0; i < AppData().Konfessionen()->Count(); ++i)
        if (!AppData().Konfessionen()->Items(i)->Deleted())
            katalog << AppData().Konfessionen()->Items(i)->Bezeichnung();
    QStringList liste;
    for (int i = 0; i < konfession->count(); ++i)
        liste << konfession->itemText(i);
    EXPECT_EQ(liste, katalog) << "catalogue order, without the deleted one";
    EXPECT_EQ(liste.size(), 3);
    EXPECT_EQ(konfession->itemData(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    auto* land = Kind<TObjectAwareLabeledComboBox>("oacbStaatsangehoerigkeit");
    ASSERT_GE(land->count(), 3);
    // The blank entry lets the user take a nationality back; the teaching qualification list below
    // starts with one for the same purpose.
    EXPECT_EQ(land->itemText(0), QString()) << "no nationality first";
    EXPECT_EQ(Kind<TObjectAwareLabeledComboBox>("oalcbLehramt")->itemText(0), QString());
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, PhotosFromFilesAndDrops) {
    // The application data lets photos change only for a logged-in user with the right, so the
    // login comes before the frame gets its teacher.
    Anmelden();
    auto meyer = Meyer();
    Frame().SetContent(meyer.get());
    const QString rot = Datei(QStringLiteral("rot.jpg"), Jpeg(Qt::red));
    const QString blau = Datei(QStringLiteral("blau.jpg"), Jpeg(Qt::blue));
    // The extension is right and the content is not, so a check of the file name alone would
    // accept it.
    const QString kaputt = Datei(QStringLiteral("kaputt.jpg"), "kein Bild");
    auto* loeschen = Kind<QAction>("FotoLoeschenAction");

    Ablegen({});
    EXPECT_FALSE(meyer->Bild()->HasData()) << "a drop without files does nothing";
    Ablegen({rot});
    ASSERT_TRUE(meyer->Bild()->HasData());
    const QByteArray rotBytes = meyer->Bild()->Data();
    // Brings the photo commands up to date now, so the check does not depend on when the frame
    // would do it by itself.
    Frame().FotoWaehlenActionUpdate();
    EXPECT_TRUE(loeschen->isEnabled());

    Ablegen({blau, rot, kaputt});
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Es kann nur ein Bild eingefügt werden!\r\nSie haben 3 Dateien gewählt!")});
    EXPECT_EQ(meyer->Bild()->Data(), rotBytes) << "several files leave the photo as it was";

    Ablegen({kaputt});
    // This is the second notice of the test, hence index 1; the first came from the drop of three
    // files.
    EXPECT_EQ(user.Texts(TUserCallKind::Inform).value(1), QStringLiteral("Dateityp wird nicht unterstützt!"));
    EXPECT_EQ(meyer->Bild()->Data(), rotBytes) << "a file that cannot be read keeps the photo the teacher had";

    // Stands in for the file dialog: the frame calls this function and takes the returned path as
    // the user's choice.
    Frame().FotoDateiOeffnen = [&] { return blau; };
    Frame().FotoWaehlen();
    EXPECT_NE(meyer->Bild()->Data(), rotBytes);

    QString vorgeschlagen;
    const QString ziel = FOrdner.filePath(QStringLiteral("export"));
    Frame().FotoDateiSpeichern = [&](const QString& vorschlag) {
        vorgeschlagen = vorschlag;
        return ziel + QStringLiteral(".jpg");
    };
    Frame().FotoExportieren();
    // The proposed name has no extension, and Meyer() sets no birth date, so the zero date appears
    // in it.
    EXPECT_EQ(vorgeschlagen, QStringLiteral("Meyer-Anna-99-12-30-w"));
    EXPECT_TRUE(QFile::exists(ziel + QStringLiteral(".jpg")));
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral(".jpg.jpg"))) << "the typed extension is not doubled";

    Frame().FotoLoeschen();
    EXPECT_FALSE(meyer->Bild()->HasData());
    // The test asks for no update between the deletion and this check.
    EXPECT_FALSE(loeschen->isEnabled());
    user.Answer(TUserAnswer::No);
    Frame().SetContent(nullptr);
}

// The teacher's photo dialog offers every format a photo is loaded from, PNG among them, and a PNG typed into it
// is taken as a JPEG (it offered JPG and BMP only, as the pupil's dialog did).
TEST_F(LehrerEditFrameTest, ThePhotoDialogOffersPngAndTakesItAsJpeg) {
    Anmelden();
    auto meyer = Meyer();
    Frame().SetContent(meyer.get());
    const QString png = FOrdner.filePath(QStringLiteral("meyer.png"));
    QImage bild(30, 40, QImage::Format_ARGB32);
    bild.fill(Qt::darkCyan);
    ASSERT_TRUE(bild.save(png, "PNG"));
    QStringList filter;
    bool offenGeblieben = false;
    // FotoWaehlen() does not return while its modal dialog is open. The timer is started
    // beforehand and fires inside the dialog's own event loop, where it can operate the dialog.
    QTimer wache;
    wache.setInterval(10);
    QObject::connect(&wache, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog may not be up yet; the next tick, 10 ms later, tries again.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else, because qWaitFor below runs the event loop and would
        // otherwise let the timer enter this function a second time.
        wache.stop();
        filter = dialog->nameFilters();
        auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the name field the dialog cannot be operated, so it is closed; left open, it
        // would block the test for good.
        if (!feld) {
            dialog->reject();
            return;
        }
        // The file chosen as the dialog's own list chooses it (typing a path into the offscreen dialog's field
        // makes it browse instead), then Return as the office presses it.
        // The dialog writes a chosen file into its name field only while the field has no focus, which it has
        // as soon as the dialog is the active window.
        feld->clearFocus();
        dialog->selectFile(png);
        feld->setFocus();
        // Return only once the dialog takes it: its Open button waits for the file to be known.
        auto* knoepfe = dialog->findChild<QDialogButtonBox*>();
        QPushButton* oeffnen = knoepfe ? knoepfe->button(QDialogButtonBox::Open) : nullptr;
        EXPECT_TRUE(oeffnen && QTest::qWaitFor([oeffnen] { return oeffnen->isEnabled(); }));
        QTest::keyClick(feld, Qt::Key_Return);
        // If Return did not close the dialog, it is rejected here so that FotoWaehlen() can
        // return, and the flag reports it after the call.
        if (dialog->isVisible()) {
            offenGeblieben = true;
            dialog->reject();
        }
    });
    wache.start();
    Frame().FotoWaehlen();
    // Still empty if the timer never met the dialog or the dialog had no filters; the checks after
    // it would mean nothing then.
    ASSERT_FALSE(filter.isEmpty());
    EXPECT_TRUE(filter.first().contains(QStringLiteral("*.png"))) << filter.join('|').toStdString();
    EXPECT_FALSE(offenGeblieben);
    ASSERT_TRUE(meyer->Bild()->HasData());
    EXPECT_EQ(meyer->Bild()->BildTyp(), btJPG);
    // JPEG data begins with these two bytes, so this proves that the picture was converted and not
    // just labelled btJPG.
    EXPECT_TRUE(meyer->Bild()->Data().startsWith("\xFF\xD8")) << "stored as JPEG";
}

TEST_F(LehrerEditFrameTest, WithoutTheWriteRightThePhotoAndHoursCommandsAreHidden) {
    FRechte.Granted = false;
    auto meyer = Meyer();
    // The teacher has a photo, so deleting and exporting would be possible; what hides them is the
    // missing right and not an empty box.
    meyer->Bild()->SetBild(Jpeg(Qt::red), btJPG);
    meyer->SetObjectState(posClean);
    Frame().SetContent(meyer.get());
    for (const char* name : {"FotoWaehlenAction", "FotoLoeschenAction", "FotoExportierenAction",
                             "actFachStundenHinzufuegen", "actFachStundenEntfernen"}) {
        auto* action = Kind<QAction>(name);
        ASSERT_TRUE(action);
        EXPECT_FALSE(action->isEnabled()) << name;
        EXPECT_FALSE(action->isVisible()) << name;
    }
    // The webcam command follows a different rule: it stays visible without the write right and is
    // only greyed.
    auto* webcam = Kind<QAction>("actFotoWebcam");
    EXPECT_TRUE(webcam->isVisible()) << "the webcam command is always visible";
    EXPECT_FALSE(webcam->isEnabled()) << "no webcam is connected";
    Frame().SetContent(nullptr);
}

TEST_F(LehrerEditFrameTest, TeacherNodesShowTheTeacherFrame) {
    // The factory lookup finds the teacher frame only after this registration.
    RegisterEditingFrames();
    const TDetailFrameFactory* factory = DetailFrameFactory(dfkLehrer);
    ASSERT_TRUE(factory);
    EXPECT_STREQ(factory->Klasse->className(), "TLehrerEditFrame");
    // Erzeugen hands over a plain pointer; the unique_ptr takes ownership, since the widget gets
    // no parent here.
    std::unique_ptr<QWidget> frame(factory->Erzeugen(user));
    // The host reaches the frame through interfaces beside QWidget, so the created widget must
    // offer them at run time; a dynamic_cast gives null if it does not.
    auto* view = dynamic_cast<IDetailView*>(frame.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetHelpContext(), 56);
    EXPECT_TRUE(dynamic_cast<IDetailModifiedHandling*>(frame.get())) << "the frame asks its own question";
}

// At the program's default window size every page shows all its controls and Tab follows the reading order.
TEST_F(LehrerEditFrameTest, TabFollowsTheReadingOrderOnEveryPage) {
    auto lehrer = Meyer();
    TLehrerEditFrame& frame = Frame();
    frame.SetContent(lehrer.get());
    frame.resize(1280, 800);
    frame.show();
    // Visibility and focus are dependable only once the window is really on screen, and the walk
    // with Tab needs both.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = frame.findChild<QTabWidget*>(QStringLiteral("pcPerson"));
    ASSERT_TRUE(seiten);
    // Returns one text per deviation, so a single run reports the faults of several pages. The
    // function passed in tells the walk whether Tab has changed the teacher.
    const QStringList fehler =
        LesefolgeFehler(frame, *seiten, QStringLiteral("lehrer"), [&] { return frame.IstGeaendert(); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
    frame.Zuruecksetzen();
    frame.SetContent(nullptr);
}

// The staff photo box as the office uses it: a double click on it opens the file choice and loads the chosen photo;
// the right mouse button opens its menu, whose webcam entry is greyed without a camera and whose "Foto löschen"
// removes the photo.
TEST_F(LehrerEditFrameTest, ThePhotoBoxAnswersDoubleClickAndRightClick) {
    Anmelden();
    auto meyer = Meyer();
    TLehrerEditFrame& frame = Frame();
    frame.resize(1280, 800);
    ShowActive(frame);
    frame.SetContent(meyer.get());
    const QString blau = Datei(QStringLiteral("blau.jpg"), Jpeg(Qt::blue));
    // Counts how often the frame asks for a file, so a double click that opened the choice twice
    // would show.
    int gefragt = 0;
    frame.FotoDateiOeffnen = [&] {
        ++gefragt;
        return blau;
    };
    auto* panel = Kind<QWidget>("pnlFoto");
    auto* hinweis = Kind<QLabel>("lblKeinFoto");
    ASSERT_TRUE(panel && hinweis);
    ASSERT_TRUE(panel->isVisible());
    // Carriage returns are taken out, so the check is on the wording and the break, whichever line
    // ending the label uses.
    EXPECT_EQ(hinweis->text().remove(u'\r'), QStringLiteral("Foto wählen\n(300*400 Pixel)")) << "two lines";
    Screenshot(frame, QStringLiteral("lehrer-ohne-foto"));
    auto* bild = panel->findChild<QLabel*>(QStringLiteral("imgFoto"));
    ASSERT_TRUE(bild);
    // The click goes to the picture label inside the panel, where the mouse really lands, and must
    // work there as well.
    QTest::mouseDClick(bild, Qt::LeftButton, Qt::NoModifier, bild->rect().center());
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(meyer->Bild()->HasData());
    EXPECT_TRUE(frame.IstGeaendert());
    Screenshot(frame, QStringLiteral("lehrer-mit-foto"));

    const QPoint mitte = bild->rect().center();
    QTest::mouseClick(bild, Qt::RightButton, Qt::NoModifier, mitte);
    // A click from QTest brings only the mouse events. The context-menu event that the platform
    // would add is sent by hand, with the position in the label and on the screen.
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, mitte, bild->mapToGlobal(mitte));
    QApplication::sendEvent(bild, &rechts);
    // The menu is found open after sendEvent has returned, so the frame must show it without
    // waiting for a choice; a blocking menu would stop the test at the line before.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "the right mouse button opens the photo's menu";
    // Hidden entries are skipped and disabled ones marked "(grau)", so one comparison covers
    // order, wording, visibility and state.
    QStringList eintraege;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            eintraege << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (grau)"));
    EXPECT_EQ(eintraege, QStringList({QStringLiteral("Foto auswählen..."), QStringLiteral("Foto löschen"),
                                      QStringLiteral("Foto exportieren..."),
                                      QStringLiteral("Foto von Webcam... (grau)")}));
    // Picks the entry in the open menu, so the deletion runs the way a user triggers it and not
    // through a direct call of FotoLoeschen().
    ClickMenuEntry(QStringLiteral("Foto löschen"));
    EXPECT_FALSE(meyer->Bild()->HasData());
    user.Answer(TUserAnswer::No);
    frame.SetContent(nullptr);
}

} // namespace
} // namespace verko::test
