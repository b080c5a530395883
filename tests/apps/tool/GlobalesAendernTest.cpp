// The global changes of the tool on the test server, driven through their frames offscreen: the rows changed, the
// UpdateCount raised, the report after each statement, and a save of the main program that still holds the old
// row refused afterwards. The postal-code rule and the remarks' enabling rules as tables.
#include "controls/ControlTestSupport.h"
#include "persistence/CatalogueDbTest.h"
#include "shell/DialogTestSupport.h"
#include "support/AwkwardStoredData.h"
#include "support/CapturedLog.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include "model/AdressenListe.h"
#include "model/ModelExceptions.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/Person.h"
#include "model/Schueler.h"
#include "tool/BemerkungAendernFrame.h"
#include "tool/PLZAendernFrame.h"
#include "tool/StrasseAendernFrame.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace verko::test {
namespace {

// Two places, four pupils with their addresses and remarks, and the tool's data module connected to them.
class GlobalesAendernTest : public CatalogueDbTest {
protected:
    GlobalesAendernTest() : options(npVerkoTool) {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159'), (71, 'Celle', '29221')");
        Exec("INSERT INTO person (Id, UpdateCount, Nachname, Rufname) VALUES (101, 0, 'Abel', 'Anna'), "
             "(102, 4, 'Bode', 'Ben'), (103, 0, 'Cramer', 'Cem'), (104, 0, 'Dietz', 'Dora')");
        Exec("INSERT INTO schueler (Id, Bemerkungen) VALUES (101, 'Attest liegt vor'), (102, ''), "
             "(103, 'Allergie: Nüsse'), (104, 'Attest fehlt')");
        Exec("INSERT INTO adresse (Id, UpdateCount, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
             "(201, 0, 101, 'Hauptstr. 5', 70, 1), (202, 2, 102, 'hauptstr 7', 70, 1), "
             "(203, 0, 103, 'Hauptstr. 1', 71, 1), (204, 0, 104, 'Große Str. 3', 70, 1), "
             "(205, 0, 101, 'Mühlenweg 2', 70, 0)");
        const TestServer& server = Db().Server();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
        options.SetAutoLogon(true);
        daten.OnDBControl = [] {};
        EXPECT_TRUE(daten.ConnectToDatabase()) << user.Transcript().toStdString();
    }

    QString Strassen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Strasse, ':', UpdateCount) ORDER BY Id SEPARATOR '|') "
                      "FROM adresse");
    }
    QString Bemerkungen() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(s.Id, ':', s.Bemerkungen, ':', p.UpdateCount) ORDER BY s.Id "
                      "SEPARATOR '|') FROM schueler s JOIN person p ON p.Id = s.Id");
    }
    // The report of the last statement.
    QString Bericht() const { return user.Calls().empty() ? QString() : user.Calls().back().text; }

    static std::unique_ptr<TPerson> ReadPerson(int id) {
        auto person = std::make_unique<TPerson>();
        person->OID() = TOID(id);
        person->Read();
        return person;
    }

    static void WaehleOrt(QWidget& frame, const QString& text) {
        auto* ort = frame.findChild<QComboBox*>("lcbOrt");
        ASSERT_TRUE(ort);
        const int index = ort->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        ort->setCurrentIndex(index);
    }

    TOptions options;
    ScriptedUserInteraction user;
    TToolDatenModul daten{options, user};
};

TEST_F(GlobalesAendernTest, APostalCodeIsFiveDigits) {
    const struct {
        const char* plz;
        bool gueltig;
    } faelle[] = {{"30159", true}, {"01234", true}, {"1234", false}, {"123456", false}, {"1234a", false},
                  {"-1234", false}, {" 1234", false}, {"", false}, {"12 45", false}};
    for (const auto& fall : faelle)
        EXPECT_EQ(TPLZAendernFrame::IstGueltigePLZ(QString::fromLatin1(fall.plz)), fall.gueltig) << fall.plz;
    EXPECT_FALSE(TPLZAendernFrame::IstGueltigePLZ(QStringLiteral("٣٠١٥٩"))) << "digits of another script";
}

TEST_F(GlobalesAendernTest, ThePlaceGetsTheNewPostalCodeAndTheProgramsOldCopyIsRefused) {
    TOrt* altesOrt = AppData().FindOrt(TOID(70));
    ASSERT_TRUE(altesOrt);
    TActiveWindow window;
    auto* frame = new TPLZAendernFrame(daten, user, &window);
    frame->resize(window.size());
    frame->show();
    auto* plz = Child<QLineEdit>(frame, "ledPLZNeu");
    auto* aendern = Child<QPushButton>(frame, "btnAendern");
    auto* ort = Child<QComboBox>(frame, "lcbOrt");
    EXPECT_EQ(ort->count(), 2);
    EXPECT_EQ(ort->currentIndex(), -1);
    EXPECT_FALSE(plz->isEnabled());
    EXPECT_FALSE(aendern->isEnabled());
    EXPECT_EQ(plz->maxLength(), 5);

    WaehleOrt(*frame, "30159 Hannover");
    EXPECT_TRUE(plz->isEnabled());
    for (const char* text : {"3016", "3016x"}) {
        plz->setText(QString::fromLatin1(text));
        EXPECT_FALSE(aendern->isEnabled()) << text;
    }
    // Leaving the field with an invalid code: the error, and the focus back on the selected text.
    plz->setText(QStringLiteral("3016"));
    MoveFocus(*plz);
    MoveFocus(*ort);
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList{"Die eingegebene Postleitzahl ist nicht gültig"});
    EXPECT_TRUE(plz->hasFocus());
    EXPECT_EQ(plz->selectedText(), QStringLiteral("3016"));

    plz->setText(QStringLiteral("30161"));
    ASSERT_TRUE(aendern->isEnabled());
    // Enter in the new code's field changes it, as the default button would.
    PressKey(*plz, Qt::Key_Return);
    EXPECT_EQ(Bericht(), QStringLiteral("1 Datensatz wurde geändert."));
    EXPECT_EQ(Scalar("SELECT CONCAT(PLZ, ':', UpdateCount) FROM ort WHERE Id = 70"), "30161:1");
    EXPECT_EQ(Scalar("SELECT CONCAT(PLZ, ':', UpdateCount) FROM ort WHERE Id = 71"), "29221:0");
    EXPECT_TRUE(plz->text().isEmpty());
    EXPECT_EQ(ort->currentIndex(), -1);
    EXPECT_NE(ort->findText(QStringLiteral("30161 Hannover")), -1) << "the list was read again";
    EXPECT_TRUE(ort->hasFocus());

    // The main program still holds the place as it was read.
    altesOrt->SetLandkreis(QStringLiteral("Region Hannover"));
    EXPECT_THROW(altesOrt->Save(), EConcurrentDataModification);
    EXPECT_EQ(Scalar("SELECT CONCAT(PLZ, ':', COALESCE(Landkreis, '-')) FROM ort WHERE Id = 70"), "30161:-");
}

TEST(StrassenameTest, TheOldBeginningIsReplacedUpToAWordEndOnly) {
    const struct {
        const char* strasse;
        const char* alt;
        const char* neu;
        const char* danach; // "" stays as it is
    } faelle[] = {
        {"Hauptstr 1", "Hauptstr", "Hauptstraße", "Hauptstraße 1"},
        {"Hauptstr. 5", "Hauptstr", "Hauptstraße", "Hauptstraße 5"},
        {"Hauptstraße 9", "Hauptstr", "Hauptstraße", ""},
        {"Hauptstrasse 3", "Hauptstr", "Hauptstraße", ""},
        {"hauptstr", "Hauptstr", "Hauptstraße", "Hauptstraße"},
        {"Hauptstr. 5", "Hauptstr.", "Hauptstraße", "Hauptstraße 5"},
        {"Hauptstr 5", "Hauptstr", "Hauptstr.", "Hauptstr. 5"},
        {"Große Str. 3", "Große", "Kleine", "Kleine Str. 3"},
        {"Mühlenweg 2", "Mü", "Mue", ""},
        {"Am Markt-Platz 2", "Am Markt", "Marktplatz", "Marktplatz-Platz 2"},
        // Shortening: every street of the old beginning begins with the new text too.
        {"Hauptstraße 9", "Hauptstraße", "Hauptstr.", "Hauptstr. 9"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(TToolDatenModul::NeuerStrassenname(QString::fromUtf8(fall.strasse), QString::fromUtf8(fall.alt),
                                                     QString::fromUtf8(fall.neu)),
                  QString::fromUtf8(fall.danach))
            << fall.strasse << " / " << fall.alt;
}

TEST_F(GlobalesAendernTest, TheBeginningOfTheStreetNamesOfOnePlaceIsReplaced) {
    Exec("INSERT INTO adresse (Id, UpdateCount, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
         "(206, 0, 102, 'Hauptstr 1', 70, 0), (207, 0, 103, 'Hauptstraße 9', 70, 0), "
         "(208, 0, 104, 'Hauptstrasse 3', 70, 0)");
    std::unique_ptr<TPerson> anna = ReadPerson(101);
    ASSERT_EQ(anna->Adressen()->Count(), 2);
    TActiveWindow window;
    auto* frame = new TStrasseAendernFrame(daten, user, &window);
    frame->resize(window.size());
    frame->show();
    auto* alt = Child<QLineEdit>(frame, "ledStrasse");
    auto* neu = Child<QLineEdit>(frame, "ledStrasseNeu");
    auto* aendern = Child<QPushButton>(frame, "btnAendern");
    EXPECT_FALSE(alt->isEnabled());
    EXPECT_FALSE(neu->isEnabled());
    WaehleOrt(*frame, "30159 Hannover");
    EXPECT_TRUE(alt->isEnabled());
    EXPECT_TRUE(neu->isEnabled());
    alt->setFocus();
    QTest::keyClicks(alt, QStringLiteral("Hauptstr"));
    EXPECT_FALSE(aendern->isEnabled());
    neu->setFocus();
    QTest::keyClicks(neu, QStringLiteral("Hauptstraße"));
    ASSERT_TRUE(aendern->isEnabled());
    QTemporaryDir shots;
    EXPECT_TRUE(window.grab().save(shots.filePath(QStringLiteral("strasse.png"))));
    const QString vorher = Strassen();

    // The question names how many rows change; No writes nothing.
    user.Answer(TUserAnswer::No);
    QTest::mouseClick(aendern, Qt::LeftButton);
    EXPECT_EQ(user.Texts(TUserCallKind::Ask),
              QStringList{QStringLiteral("3 Straßennamen werden geändert.\r\nMöchten Sie fortfahren?")});
    EXPECT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
    EXPECT_EQ(Strassen(), vorher);

    // Yes: the database's comparison ignores the case; a street that already has the new name and one whose word
    // goes on stay; the other place is left alone.
    user.Answer(TUserAnswer::Yes);
    QTest::mouseClick(aendern, Qt::LeftButton);
    EXPECT_EQ(Bericht(), QStringLiteral("3 Datensätze wurden geändert."));
    EXPECT_EQ(Strassen(), "201:Hauptstraße 5:1|202:Hauptstraße 7:3|203:Hauptstr. 1:0|204:Große Str. 3:0|"
                          "205:Mühlenweg 2:0|206:Hauptstraße 1:1|207:Hauptstraße 9:0|208:Hauptstrasse 3:0");
    EXPECT_EQ(alt->text(), QStringLiteral("Hauptstr")) << "the fields keep their contents";

    // A second run finds nothing left to change and asks nothing.
    const int fragen = user.Texts(TUserCallKind::Ask).size();
    aendern->click();
    EXPECT_EQ(Bericht(), QStringLiteral("Keine entsprechenden Datensätze gefunden."));
    EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), fragen);

    const struct {
        const char* alt;
        const char* neu;
        const char* bericht;
        const char* strassen; // null: nothing changed
    } faelle[] = {
        {"Große", "Kleine", "1 Datensatz wurde geändert.",
         "201:Hauptstraße 5:1|202:Hauptstraße 7:3|203:Hauptstr. 1:0|204:Kleine Str. 3:1|205:Mühlenweg 2:0|"
         "206:Hauptstraße 1:1|207:Hauptstraße 9:0|208:Hauptstrasse 3:0"},
        // Inside a word: nothing.
        {"Mü", "Mue", "Keine entsprechenden Datensätze gefunden.", nullptr},
        // Wildcards are text: as patterns they would match and cut the names at the wrong place.
        {"H%", "X", "Keine entsprechenden Datensätze gefunden.", nullptr},
        {"_auptstraße", "X", "Keine entsprechenden Datensätze gefunden.", nullptr},
        {"Bahnhof", "Am Bahnhof", "Keine entsprechenden Datensätze gefunden.", nullptr},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.alt);
        const QString davor = Strassen();
        alt->setText(QString::fromUtf8(fall.alt));
        neu->setText(QString::fromUtf8(fall.neu));
        if (fall.strassen)
            user.Answer(TUserAnswer::Yes);
        aendern->click();
        EXPECT_EQ(Bericht(), QString::fromUtf8(fall.bericht));
        EXPECT_EQ(Strassen(), fall.strassen ? QString::fromUtf8(fall.strassen) : davor);
    }

    // A new text that makes a street longer than its column: the address and the field are named, nothing is
    // changed, nothing is asked.
    {
        const QString davor = Strassen();
        const int fragenDavor = user.Texts(TUserCallKind::Ask).size();
        alt->setText(QStringLiteral("Kleine"));
        neu->setText(QString(250, u'K'));
        aendern->click();
        EXPECT_EQ(user.Texts(TUserCallKind::Error),
                  (QStringList{QStringLiteral("Änderung fehlgeschlagen"),
                               QStringLiteral("Adresse 204: Der Text im Feld \"Strasse\" ist 257 Zeichen lang, erlaubt "
                                              "sind höchstens 255 Zeichen. Es wurde nichts geändert.")}));
        EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), fragenDavor);
        EXPECT_EQ(Strassen(), davor);
        neu->setText(QString(300, u'K'));
        EXPECT_EQ(neu->text().size(), 255) << "the edit holds no more than the column";
    }

    // The main program still holds Anna's addresses as they were read.
    anna->Adressen()->Items(0)->SetOPNV(QStringLiteral("Linie 5"));
    EXPECT_THROW(anna->Save(), EConcurrentDataModification);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM adresse WHERE OPNV = 'Linie 5'"), "0");
}

TEST_F(GlobalesAendernTest, TheRemarksButtonsFollowTheChoiceAndTheTexts) {
    TBemerkungAendernFrame frame(daten, user);
    auto* alle = Child<QRadioButton>(&frame, "rbAlle");
    auto* text = Child<QRadioButton>(&frame, "rbText");
    auto* suche = Child<QLineEdit>(&frame, "ledBemerkung");
    auto* neu = Child<QLineEdit>(&frame, "ledBemerkungNeu");
    auto* aendern = Child<QPushButton>(&frame, "btnAendern");
    auto* loeschen = Child<QPushButton>(&frame, "btnLoeschen");
    EXPECT_TRUE(alle->isChecked());
    EXPECT_EQ(suche->maxLength(), 256);
    EXPECT_EQ(neu->maxLength(), 256);
    const struct {
        const char* name;
        bool mitText;
        const char* suche;
        const char* neu;
        bool sucheAn, aendernAn, loeschenAn;
    } faelle[] = {
        {"all, nothing typed", false, "", "", false, false, true},
        {"all, a new remark", false, "", "neu", false, true, false},
        {"with text, none typed", true, "", "", true, false, false},
        {"with text, a text", true, "Attest", "", true, false, true},
        {"with text and a new remark", true, "Attest", "neu", true, true, false},
        {"back to all with a text left", false, "Attest", "", false, false, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        (fall.mitText ? text : alle)->setChecked(true);
        suche->setText(QString::fromUtf8(fall.suche));
        neu->setText(QString::fromUtf8(fall.neu));
        EXPECT_EQ(suche->isEnabled(), fall.sucheAn);
        EXPECT_EQ(aendern->isEnabled(), fall.aendernAn);
        EXPECT_EQ(loeschen->isEnabled(), fall.loeschenAn);
    }
    EXPECT_EQ(TBemerkungAendernFrame::Muster(true, QStringLiteral("x")), QStringLiteral("%"));
    EXPECT_EQ(TBemerkungAendernFrame::Muster(false, QStringLiteral("Attest")), QStringLiteral("%Attest%"));
}

TEST_F(GlobalesAendernTest, RemarksAreSetAndClearedAndTheProgramsOldCopyIsRefused) {
    auto schueler = std::make_unique<TSchueler>();
    schueler->OID() = TOID(103);
    schueler->Read();
    ASSERT_EQ(schueler->Bemerkungen(), QStringLiteral("Allergie: Nüsse"));

    TBemerkungAendernFrame frame(daten, user);
    auto* text = Child<QRadioButton>(&frame, "rbText");
    auto* suche = Child<QLineEdit>(&frame, "ledBemerkung");
    auto* neu = Child<QLineEdit>(&frame, "ledBemerkungNeu");
    frame.resize(520, 360);
    frame.show();
    QTemporaryDir shots;
    EXPECT_TRUE(frame.grab().save(shots.filePath(QStringLiteral("bemerkungen.png"))));

    // Clearing with a text asks first; No changes nothing.
    text->setChecked(true);
    suche->setText(QStringLiteral("Attest"));
    user.Answer(TUserAnswer::No);
    Click(&frame, "btnLoeschen");
    EXPECT_EQ(user.Calls().back().text, QStringLiteral("Wirklich die Bemerkungen von allen Schüler/innen löschen,\r\n"
                                                       "die den Text \"Attest\" enthalten?"));
    EXPECT_EQ(Bemerkungen(), "101:Attest liegt vor:0|102::4|103:Allergie: Nüsse:0|104:Attest fehlt:0");
    user.Answer(TUserAnswer::Yes);
    Click(&frame, "btnLoeschen");
    EXPECT_EQ(Bericht(), QStringLiteral("2 Datensätze wurden geändert."));
    EXPECT_EQ(Bemerkungen(), "101::1|102::4|103:Allergie: Nüsse:0|104::1");

    // A new remark for those with a text; no question before it.
    suche->setText(QStringLiteral("Allergie"));
    neu->setText(QStringLiteral("siehe Akte"));
    Click(&frame, "btnAendern");
    EXPECT_EQ(Bericht(), QStringLiteral("1 Datensatz wurde geändert."));
    EXPECT_EQ(Bemerkungen(), "101::1|102::4|103:siehe Akte:1|104::1");

    // The main program's copy of that pupil is refused now.
    schueler->SetBemerkungen(QStringLiteral("alte Sicht"));
    EXPECT_THROW(schueler->Save(), EConcurrentDataModification);

    // All remarks, the empty ones too; clearing all counts only those that are not empty.
    Child<QRadioButton>(&frame, "rbAlle")->setChecked(true);
    neu->setText(QStringLiteral("Elternbrief erhalten"));
    Click(&frame, "btnAendern");
    EXPECT_EQ(Bericht(), QStringLiteral("4 Datensätze wurden geändert."));
    EXPECT_EQ(Bemerkungen(), "101:Elternbrief erhalten:2|102:Elternbrief erhalten:5|103:Elternbrief erhalten:2|"
                             "104:Elternbrief erhalten:2");
    Exec("UPDATE schueler SET Bemerkungen = '' WHERE Id = 102");
    neu->clear();
    user.Answer(TUserAnswer::Yes);
    Click(&frame, "btnLoeschen");
    EXPECT_EQ(user.Calls()[user.Calls().size() - 2].text,
              QStringLiteral("Wirklich alle Bemerkungen von allen Schüler/innen löschen?"));
    EXPECT_EQ(Bericht(), QStringLiteral("3 Datensätze wurden geändert."));
    EXPECT_EQ(Bemerkungen(), "101::3|102::5|103::3|104::3");
    user.Answer(TUserAnswer::Yes);
    Click(&frame, "btnLoeschen");
    EXPECT_EQ(Bericht(), QStringLiteral("Keine entsprechenden Datensätze gefunden."));
    EXPECT_EQ(user.Calls().back().kind, TUserCallKind::Warn);
}

// A control character in the new text of a street or a remark, with the shared awkward classes stored: the record
// and the field are named, nothing is changed, nothing is asked. A remark's line break is text and is written.
TEST_F(GlobalesAendernTest, AControlCharacterInANewTextIsRefusedNamingRecordAndField) {
    auto& db = const_cast<TestDatabase&>(Db());
    awkward::Klasse(db);
    awkward::SeltsameKlasse(db);
    TActiveWindow window;
    auto* strasse = new TStrasseAendernFrame(daten, user, &window);
    auto* bemerkung = new TBemerkungAendernFrame(daten, user, &window);
    strasse->show(); // the place list is read when the frame is shown
    bemerkung->show();
    WaehleOrt(*strasse, "12345 Brelstad");
    const struct {
        const char* name;
        QWidget* frame;
        const char* feld; // the edit of the new text; the street frame's old beginning is "Weg"
        QString neu;
        QString fehler; // empty: the change is written
    } faelle[] = {
        {"a tab in the new street", strasse, "ledStrasseNeu", QStringLiteral("Ring\t"),
         QStringLiteral("Adresse 6001: Der Text im Feld \"Strasse\" enthält an Stelle 5 ein Steuerzeichen "
                        "(Tabulator), das nicht gespeichert werden kann. Es wurde nichts geändert.")},
        {"U+0001 in the new remark", bemerkung, "ledBemerkungNeu", QStringLiteral("Attest\x01"),
         QStringLiteral("Schüler(innen): Der Text im Feld \"Bemerkungen\" enthält an Stelle 7 ein Steuerzeichen "
                        "(U+0001), das nicht gespeichert werden kann. Es wurde nichts geändert.")},
        {"a NUL in the new remark", bemerkung, "ledBemerkungNeu",
         QStringLiteral("Att") + QChar(0) + QStringLiteral("est"),
         QStringLiteral("Schüler(innen): Der Text im Feld \"Bemerkungen\" enthält an Stelle 4 ein Steuerzeichen "
                        "(Nullzeichen), das nicht gespeichert werden kann. Es wurde nichts geändert.")},
        {"a line break in the new remark", bemerkung, "ledBemerkungNeu", QStringLiteral("Zeile 1\nZeile 2"), QString()},
    };
    Child<QLineEdit>(strasse, "ledStrasse")->setText(QStringLiteral("Weg"));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString strassen = Strassen();
        const QString bemerkungen = Bemerkungen();
        const int fehler = user.Texts(TUserCallKind::Error).size();
        const int fragen = user.Texts(TUserCallKind::Ask).size();
        // Pasted with Ctrl+V over the edit's text: a control character cannot be typed.
        fall.frame->raise();
        auto* edit = Child<QLineEdit>(fall.frame, fall.feld);
        ASSERT_TRUE(edit);
        QGuiApplication::clipboard()->setText(fall.neu);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(edit->text(), fall.neu) << "the edit holds the pasted text";
        ClickButton(Child<QPushButton>(fall.frame, "btnAendern"));
        if (fall.fehler.isEmpty()) {
            // The pattern "%" matches every remark that is not NULL: the four of this test's own pupils.
            EXPECT_EQ(Bericht(), QStringLiteral("4 Datensätze wurden geändert."));
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler WHERE Bemerkungen = CONCAT('Zeile 1', CHAR(10), "
                             "'Zeile 2')"),
                      "4");
            continue;
        }
        EXPECT_EQ(user.Texts(TUserCallKind::Error).mid(fehler),
                  (QStringList{QStringLiteral("Änderung fehlgeschlagen"), fall.fehler}));
        EXPECT_EQ(user.Texts(TUserCallKind::Ask).size(), fragen);
        EXPECT_EQ(Strassen(), strassen);
        EXPECT_EQ(Bemerkungen(), bemerkungen);
    }
}

TEST_F(GlobalesAendernTest, AFailedStatementIsReportedAndChangesNothing) {
    Exec("DROP TABLE ort");
    CapturedLog log;
    EXPECT_EQ(daten.PLZAendern(70, QStringLiteral("30161")), -1);
    const QStringList fehler = user.Texts(TUserCallKind::Error);
    ASSERT_EQ(fehler.size(), 2) << user.Transcript().toStdString();
    EXPECT_EQ(fehler[0], QStringLiteral("Änderung fehlgeschlagen"));
    // The user reads what was not done and why; the server's text, naming the table, goes to the log.
    EXPECT_EQ(fehler[1], QStringLiteral("Die Daten wurden nicht gespeichert: der Datenbankserver hat die Anweisung "
                                        "abgelehnt (Fehlernummer 1146)."));
    EXPECT_TRUE(log.Text().contains(QStringLiteral(".ort' doesn't exist"))) << log.Text().toStdString();
}

} // namespace
} // namespace verko::test
