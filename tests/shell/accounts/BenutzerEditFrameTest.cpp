// The program-user accounts editor on the test server: the rows and role choices by the logged-in user's role and
// rights, cells that refuse values with their texts and keep the editor open, the password agreement, deleting,
// sorting by role, saving with the own account's new login, and a new user who then logs in.
#include "shell/accounts/ProgrammBenutzerDbTest.h"
#include "support/ScriptedUserInteraction.h"

#include "controls/BenutzerTabellenModell.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "shell/BenutzerEditForm.h"
#include "shell/BenutzerEditFrame.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace verko::test {
namespace {

// Fixture that logs a user in, puts the editor frame on the application's user list and finds
// cells by user name. Fixed row numbers would not do, because the rows shown depend on the
// logged-in user and on the sorting. The frame's messages and questions go to FUi, where the tests
// read them back.
class BenutzerEditFrameTest : public ProgrammBenutzerDbTest {
protected:
    // The frame on the application's user list, shown, for the user logged in as `name`.
    std::unique_ptr<TBenutzerEditFrame> Frame(const QString& name) {
        // The order matters: log in, read the list, then hand it to the frame, since the rows and
        // role choices are those of the logged-in user. The frame works on the application's own
        // list and not on one of the test, so edits can be checked through AppData().
        Login(name);
        AppData().LeseBenutzerliste();
        auto frame = std::make_unique<TBenutzerEditFrame>(nullptr, &FUi);
        frame->resize(560, 380);
        frame->show();
        frame->SetBenutzerListe(AppData().Benutzerliste());
        return frame;
    }
    // Reads through the grid's own model, so the names come in the order and selection the user
    // sees, not in that of the underlying list.
    static QStringList Spalte(const TBenutzerEditFrame& frame, int spalte) {
        QStringList result;
        QAbstractItemModel* model = frame.Grid()->model();
        for (int zeile = 0; zeile < model->rowCount(); ++zeile)
            result << model->index(zeile, spalte).data().toString();
        return result;
    }
    // Gives -1 when no shown row has the name, which is how the tests prove that a user has gone.
    // The first match counts if a name appears twice.
    static int Zeile(const TBenutzerEditFrame& frame, const QString& name) {
        return int(Spalte(frame, TBenutzerTabellenModell::spName).indexOf(name));
    }
    // The index is good only until rows move or a name changes, so tests fetch it anew for each
    // step. The name has to be one that is currently shown.
    static QModelIndex Zelle(const TBenutzerEditFrame& frame, const QString& name, int spalte) {
        return frame.Grid()->model()->index(Zeile(frame, name), spalte);
    }
    // Opens the cell's editor and returns it.
    static QWidget* Bearbeiten(TBenutzerEditFrame& frame, const QModelIndex& index) {
        // Editors closed before are gone first.
        QCoreApplication::processEvents();
        // Closed editors are removed with deleteLater(), and processEvents() alone does not
        // deliver such deletions while no event loop is running. Without this line findChild below
        // could return the old editor, because editors are looked up by the same object name for
        // whichever cell is open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.Grid()->setCurrentIndex(index);
        frame.Grid()->edit(index);
        QCoreApplication::processEvents();
        // Null when the cell opened no editor. Callers cast the result to the widget they expect
        // and assert on it, which also catches an editor of the wrong kind.
        return frame.Grid()->findChild<QWidget*>(QStringLiteral("edtZelle"));
    }
    // Types the text into the cell and presses Enter.
    static void Eingeben(TBenutzerEditFrame& frame, const QModelIndex& index, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Bearbeiten(frame, index));
        // ASSERT_TRUE leaves only this helper; the calling test goes on with its next line, with
        // the failure recorded.
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Qt's item delegates handle Enter through a queued call, so the commit, and any refusal
        // message, has happened only after the events have run.
        QCoreApplication::processEvents();
    }

    // Handed to the frames by address. As a fixture member it outlives the frames, which are
    // locals of the test bodies.
    ScriptedUserInteraction FUi;
};

// One frame per user, checked for three things: which accounts are listed, which roles the combo
// box offers, and that the own row alone stands out. A user is offered roles from the own rank
// downwards, and the rows follow a similar limit.
TEST_F(BenutzerEditFrameTest, RowsAndRoleChoicesFollowRoleAndRights) {
    struct Case {
        const char* name;
        const char* extraRecht; // SQL granting a right beyond the defaults, or null
        QStringList zeilen, wahl;
    };
    const QString admin = QStringLiteral("Administrator"), sub = QStringLiteral("Sub-Administrator"),
                  haupt = QStringLiteral("Hauptbenutzer"), benutzer = QStringLiteral("Benutzer"),
                  leser = QStringLiteral("Leser");
    // Anna sees all seven accounts and five roles. Sofia loses the administrators and also Sven,
    // but keeps her own row. Bert and Lea have no access by default and get right 2 through SQL;
    // they then see the same three rows and choices as Hanna, so the right opens the editor to
    // them at the level of a Hauptbenutzer.
    const Case cases[] = {
        {"Anna",
         nullptr,
         {"Admin", "Anna", "Bert", "Hanna", "Lea", "Sofia", "Sven"},
         {admin, sub, haupt, benutzer, leser}},
        {"Sofia", nullptr, {"Bert", "Hanna", "Lea", "Sofia"}, {sub, haupt, benutzer, leser}},
        {"Hanna", nullptr, {"Bert", "Hanna", "Lea"}, {haupt, benutzer, leser}},
        {"Bert",
         "INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (3, 2)",
         {"Bert", "Hanna", "Lea"},
         {haupt, benutzer, leser}},
        {"Lea",
         "INSERT INTO rollerecht (IdRolle, IdRecht) VALUES (4, 2)",
         {"Bert", "Hanna", "Lea"},
         {haupt, benutzer, leser}},
    };
    // Granted rights pile up over the loop, as nothing takes them back between cases. That does no
    // harm here, because Bert's grant goes to role 3 and Lea's to role 4, and both come after the
    // users tested with their defaults.
    for (const Case& c : cases) {
        if (c.extraRecht)
            Exec(QString::fromLatin1(c.extraRecht));
        const QString name = QString::fromLatin1(c.name);
        const auto frame = Frame(name);
        EXPECT_EQ(Spalte(*frame, TBenutzerTabellenModell::spName), c.zeilen) << c.name;
        // The role choices exist only while the cell is being edited, so the combo box has to be
        // opened on the user's own row to read them.
        auto* combo =
            qobject_cast<QComboBox*>(Bearbeiten(*frame, Zelle(*frame, name, TBenutzerTabellenModell::spRolle)));
        ASSERT_TRUE(combo) << c.name;
        QStringList wahl;
        for (int i = 0; i < combo->count(); ++i)
            wahl << combo->itemText(i);
        EXPECT_EQ(wahl, c.wahl) << c.name;
        // The own row is bold, the others are not.
        EXPECT_TRUE(Zelle(*frame, name, 0).data(Qt::FontRole).value<QFont>().bold()) << c.name;
        // Lea's row is the sample for "not bold". When Lea herself is logged in, the second
        // operand is false, so her own bold row does not fail the check.
        EXPECT_FALSE(Zelle(*frame, QStringLiteral("Lea"), 0).data(Qt::FontRole).value<QFont>().bold() &&
                     name != QLatin1String("Lea"));
        // Drops the open combo box without committing a choice, so no role is changed by looking.
        // The check for an empty call list after the loop relies on that.
        frame->Grid()->closePersistentEditor(frame->Grid()->currentIndex());
    }
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

// Runs refused inputs through the cells of one user, then an accepted one, and finally drops the
// change. The state of the list is checked at each stage: clean after the refusals, changed after
// the new name, clean again after the answer No.
TEST_F(BenutzerEditFrameTest, CellsRefuseValuesWithTheirTextsAndKeepTheEditorOpen) {
    const auto frame = Frame(QStringLiteral("Anna"));
    struct Case {
        int spalte;
        QString text, fehler;
    };
    // Three blanks count as an empty name. "admin" shows that the prefix check ignores case, and
    // "Administrator2" that a longer name is caught too. "abc" goes into the repeat column, so the
    // length rule holds there as well: 3 characters against a minimum of 4. "aaaaa" is long enough
    // but made of one character, and the arrow is a character that cannot be stored, which the
    // message has to name.
    const Case cases[] = {
        {TBenutzerTabellenModell::spName, QString(), QStringLiteral("Der Name darf nicht leer sein.")},
        {TBenutzerTabellenModell::spName, QStringLiteral("   "), QStringLiteral("Der Name darf nicht leer sein.")},
        {TBenutzerTabellenModell::spName, QStringLiteral("admin"),
         QStringLiteral("Der Name darf nicht mit Admin beginnen.")},
        {TBenutzerTabellenModell::spName, QStringLiteral("Administrator2"),
         QStringLiteral("Der Name darf nicht mit Admin beginnen.")},
        {TBenutzerTabellenModell::spPasswort, QString(), QStringLiteral("Feld \"Passwort\" darf nicht leer sein.")},
        {TBenutzerTabellenModell::spPasswortWdh, QStringLiteral("abc"),
         QStringLiteral("Das Passwort muss mindestens 4 Zeichen lang sein.")},
        {TBenutzerTabellenModell::spPasswort, QStringLiteral("aaaaa"),
         QStringLiteral("Das Passwort darf keine Folge gleicher Zeichen sein.")},
        {TBenutzerTabellenModell::spPasswort, QStringLiteral("geheim\u2192"),
         UnstorablePasswordMessage(QStringLiteral("\u2192"))},
    };
    for (const Case& c : cases) {
        const QModelIndex index = Zelle(*frame, QStringLiteral("Bert"), c.spalte);
        Eingeben(*frame, index, c.text);
        // Has to be an ASSERT, since back() on an empty list is undefined.
        ASSERT_FALSE(FUi.Calls().empty()) << c.text.toStdString();
        EXPECT_EQ(FUi.Calls().back().kind, TUserCallKind::Error);
        EXPECT_EQ(FUi.Calls().back().text, c.fehler) << c.text.toStdString();
        QWidget* editor = frame->Grid()->findChild<QWidget*>(QStringLiteral("edtZelle"));
        ASSERT_TRUE(editor && editor->isVisible()) << "the editor stays open: " << c.text.toStdString();
        // Escape throws the refused text away and closes the editor, so the next case starts from
        // the stored value.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // Nothing refused reached the user.
    const tBenutzer* bert = AppData().Benutzerliste()->FindByName(QStringLiteral("Bert"));
    EXPECT_EQ(bert->Passwort(), QStringLiteral("geheim12"));
    // A refused value must not even mark the list as changed, otherwise the user would be asked to
    // save nothing.
    EXPECT_FALSE(AppData().Benutzerliste()->Dirty());

    // An accepted name goes into the user; passwords never show as text.
    const size_t meldungen = FUi.Calls().size();
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Bert"), 0), QStringLiteral("Bertram"));
    // The same count as before the entry: an accepted name raises no message.
    EXPECT_EQ(FUi.Calls().size(), meldungen);
    // bert still points to the same object, which was renamed in place. From here on the row has
    // to be looked up as "Bertram".
    EXPECT_EQ(bert->Name(), QStringLiteral("Bertram"));
    EXPECT_EQ(Zelle(*frame, QStringLiteral("Bertram"), TBenutzerTabellenModell::spPasswort).data().toString(),
              QStringLiteral("********"));
    auto* passwort = qobject_cast<QLineEdit*>(
        Bearbeiten(*frame, Zelle(*frame, QStringLiteral("Bertram"), TBenutzerTabellenModell::spPasswort)));
    ASSERT_TRUE(passwort);
    // The mask in the cell is display text only; the editor needs its own echo mode, or the
    // password would become readable as soon as it is typed.
    EXPECT_EQ(passwort->echoMode(), QLineEdit::Password);
    QTest::keyClick(passwort, Qt::Key_Escape);

    // The built-in account keeps name and role; its password can change.
    const QModelIndex admin = Zelle(*frame, QStringLiteral("Admin"), 0);
    // The refusal comes from the item flags, so for these two cells no editor opens at all and no
    // message is needed.
    EXPECT_FALSE(admin.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Zelle(*frame, QStringLiteral("Admin"), TBenutzerTabellenModell::spRolle).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Zelle(*frame, QStringLiteral("Admin"), TBenutzerTabellenModell::spPasswort).flags() &
                Qt::ItemIsEditable);
    // The frame goes with the change unsaved: its question, answered No.
    FUi.Answer(TUserAnswer::No);
    // Passing null detaches the frame from the list. With unsaved changes that raises the question
    // within this very call, so the answer had to be set beforehand.
    frame->SetBenutzerListe(nullptr);
    EXPECT_EQ(FUi.Calls().back().text,
              QStringLiteral("Es wurden Daten geändert. Wollen Sie die Änderungen speichern?"));
    // No goes further than not saving: the rename is undone in the shared list, so "Bertram" is
    // "Bert" again and the list is clean.
    EXPECT_TRUE(AppData().Benutzerliste()->FindByName(QStringLiteral("Bert"))) << "No resets";
    EXPECT_FALSE(AppData().Benutzerliste()->Dirty());
}

// A new password counts only when both password columns agree. Until then the frame warns on
// leaving the cell, holds the row and refuses to save; the rising number of recorded calls, 1, 2
// and 3, shows that each of these attempts is told separately.
TEST_F(BenutzerEditFrameTest, DifferingPasswordsHoldTheRowAndBlockSaving) {
    const auto frame = Frame(QStringLiteral("Anna"));
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Bert"), TBenutzerTabellenModell::spPasswort),
             QStringLiteral("neu12345"));
    // Only the first column has been filled, so the pair differs and saving is blocked before any
    // message has to appear.
    EXPECT_FALSE(frame->SpeichernErlaubt());
    // Within the row to the name: told, and the focus moves on.
    frame->Grid()->setCurrentIndex(Zelle(*frame, QStringLiteral("Bert"), 0));
    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_EQ(FUi.Calls()[0].caption, QStringLiteral("Neues Passwort"));
    EXPECT_EQ(FUi.Calls()[0].text, QStringLiteral("Die eingegebenen Passwörter für den Benutzer \"Bert\" stimmen "
                                                  "nicht überein. \r\nBitte korrigieren Sie Ihre Passworteingaben."));
    // Column 0 is reached in spite of the message: moving inside the row must stay possible, as
    // the user needs it to get to the other password cell.
    EXPECT_EQ(frame->Grid()->currentIndex().column(), 0);
    // To another row: told, and the focus comes back.
    frame->Grid()->setCurrentIndex(Zelle(*frame, QStringLiteral("Lea"), 0));
    ASSERT_EQ(FUi.Calls().size(), 2u);
    EXPECT_EQ(FUi.Calls()[1].text,
              QStringLiteral("Die eingegebenen Passwörter für den Benutzer \"Bert\" stimmen "
                             "nicht überein. \r\nGeben Sie Ihr Passwort in beide Textfelder ein."));
    // The current cell was set to Lea's row, yet the grid stands on Bert's again. The row is
    // looked up by name, so the check does not depend on the sorting.
    EXPECT_EQ(frame->Grid()->currentIndex().row(), Zeile(*frame, QStringLiteral("Bert")));
    // Speichern() checks the passwords itself and does not rely on a disabled button; it reports
    // the problem and returns false.
    EXPECT_FALSE(frame->Speichern());
    EXPECT_EQ(FUi.Calls().size(), 3u);
    // The table holds the encrypted form. Comparing it with a fresh EncryptString works because
    // the same text gives the same result. The old password is still there, so the refused save
    // wrote nothing to it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 104")),
              EncryptString(QStringLiteral("geheim12")));

    // The same text in the second column settles the difference, and the save that was refused
    // above now goes through.
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Bert"), TBenutzerTabellenModell::spPasswortWdh),
             QStringLiteral("neu12345"));
    EXPECT_TRUE(frame->SpeichernErlaubt());
    EXPECT_TRUE(frame->Speichern()) << FUi.Transcript().toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 104")),
              EncryptString(QStringLiteral("neu12345")));
    // The flag is set by a change to the own account only, as the test on the own account shows.
    // Anna is logged in and Bert was changed, so the program may go on.
    EXPECT_FALSE(AppData().VerkoBeendenOhneNachfragen()) << "another user's account changed";
}

// A missing password normally blocks saving, as the test for a new user shows. Here the account
// without one is hidden from Sofia, who could neither see nor mend it, so it must not stop her
// from saving another user.
TEST_F(BenutzerEditFrameTest, SubAdministratorSavesDespiteTheHiddenAdminWithoutPassword) {
    // Has to run before Frame(), which reads the user list from the database.
    Exec(QStringLiteral("UPDATE benutzer SET Passwort = '' WHERE Id = 1"));
    const auto frame = Frame(QStringLiteral("Sofia"));
    auto* combo = qobject_cast<QComboBox*>(
        Bearbeiten(*frame, Zelle(*frame, QStringLiteral("Bert"), TBenutzerTabellenModell::spRolle)));
    ASSERT_TRUE(combo);
    combo->setCurrentText(QStringLiteral("Leser"));
    // Enter commits the choice from the combo box to the list, the same way as for a line edit.
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Zelle(*frame, QStringLiteral("Bert"), TBenutzerTabellenModell::spRolle).data().toString(),
              QStringLiteral("Leser"));
    EXPECT_TRUE(frame->Speichern()) << FUi.Transcript().toStdString();
    // The role is stored by its id: "Leser" is 4.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RolleID FROM benutzer WHERE Id = 104")), QStringLiteral("4"));
    // The save must also leave the hidden account as it was, and not write a substitute password
    // into it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 1")), QString());
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
}

// Four ways a deletion can go: the action is disabled for account 1, it answers with a message for
// the own account, a row never saved leaves the list at once, and a stored user is only marked
// until the save.
TEST_F(BenutzerEditFrameTest, DeletingKeepsAdminAndTheOwnAccountAndForgetsANewRow) {
    const auto frame = Frame(QStringLiteral("Anna"));
    QAction* loeschen = frame->findChild<QAction*>(QStringLiteral("actEintragLoeschen"));
    ASSERT_TRUE(loeschen);
    frame->Grid()->setCurrentIndex(Zelle(*frame, QStringLiteral("Admin"), 0));
    EXPECT_FALSE(loeschen->isEnabled()) << "account 1";
    frame->Grid()->setCurrentIndex(Zelle(*frame, QStringLiteral("Anna"), 0));
    // A disabled action ignores trigger(), so the message also proves that the action is enabled
    // here, unlike for account 1.
    loeschen->trigger();
    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_EQ(FUi.Calls()[0].text, QStringLiteral("Der Benutzer kann sich nicht selbst löschen!"));

    // A new row deleted before the save leaves no trace.
    const int vorher = AppData().Benutzerliste()->Count();
    // The new user joins the shared list immediately, before a name is typed or anything is saved,
    // which is why the count already rises by one.
    frame->NeuerEintrag();
    QCoreApplication::processEvents();
    EXPECT_EQ(AppData().Benutzerliste()->Count(), vorher + 1);
    // The new row's name may be in editing. Escape closes that editor first, and the row itself
    // stays in the list.
    if (QWidget* editor = frame->Grid()->findChild<QWidget*>(QStringLiteral("edtZelle")))
        QTest::keyClick(editor, Qt::Key_Escape);
    // A new row is appended at the end and starts with the role "Benutzer".
    EXPECT_EQ(Spalte(*frame, TBenutzerTabellenModell::spRolle).last(), QStringLiteral("Benutzer"));
    // The row has no name yet to look it up by, so it is taken as the last one.
    frame->Grid()->setCurrentIndex(frame->Grid()->model()->index(frame->Grid()->model()->rowCount() - 1, 0));
    loeschen->trigger();
    // Back to the old count without a save: there is no database row to mark, so the user is
    // simply removed from the list.
    EXPECT_EQ(AppData().Benutzerliste()->Count(), vorher);

    // A stored user is marked and goes with the save.
    frame->Grid()->setCurrentIndex(Zelle(*frame, QStringLiteral("Lea"), 0));
    loeschen->trigger();
    // The row disappears from the view at once, while the database learns of it only through the
    // save below.
    EXPECT_EQ(Zeile(*frame, QStringLiteral("Lea")), -1);
    EXPECT_TRUE(frame->Speichern()) << FUi.Transcript().toStdString();
    // Saving does not remove the record from the table; it sets Deleted to 1, and the row with Id
    // 105 can still be read.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM benutzer WHERE Id = 105")), QStringLiteral("1"));
}

TEST_F(BenutzerEditFrameTest, SortingByRoleFollowsTheWeights) {
    const auto frame = Frame(QStringLiteral("Anna"));
    frame->Grid()->sortByColumn(TBenutzerTabellenModell::spRolle, Qt::AscendingOrder);
    // Sorted by rank, not by text: in alphabetical order "Benutzer" would come second and
    // "Sub-Administrator" last.
    EXPECT_EQ(Spalte(*frame, TBenutzerTabellenModell::spRolle),
              (QStringList{"Administrator", "Administrator", "Sub-Administrator", "Sub-Administrator", "Hauptbenutzer",
                           "Benutzer", "Leser"}));
    // Asking for the password column must not push the administrators from the top; the first row
    // stands for the whole order here.
    frame->Grid()->sortByColumn(TBenutzerTabellenModell::spPasswort, Qt::AscendingOrder);
    EXPECT_EQ(Spalte(*frame, TBenutzerTabellenModell::spRolle).first(), QStringLiteral("Administrator"));
}

// After the own password has changed, the save logs the user in again with the new one, so that
// the running program does not go on with outdated login data. The flag then tells the program to
// end without asking.
TEST_F(BenutzerEditFrameTest, ChangedOwnAccountLogsInAgainAndEndsTheProgram) {
    const auto frame = Frame(QStringLiteral("Sofia"));
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Sofia"), TBenutzerTabellenModell::spPasswort),
             QStringLiteral("sofia2027"));
    // Both columns need the same text, or the save would be refused for differing passwords.
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Sofia"), TBenutzerTabellenModell::spPasswortWdh),
             QStringLiteral("sofia2027"));
    EXPECT_TRUE(frame->Speichern()) << FUi.Transcript().toStdString();
    EXPECT_TRUE(AppData().VerkoBeendenOhneNachfragen());
    // The options carry the new password, and the user id is still 102: the same account, logged
    // in anew.
    EXPECT_EQ(Options().BenutzerPassword(), QStringLiteral("sofia2027"));
    EXPECT_EQ(AppData().BenutzerOID().AsInteger(), 102);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Passwort FROM benutzer WHERE Id = 102")),
              EncryptString(QStringLiteral("sofia2027")));
}

// Follows a new user from the empty row to the first login. The save is tried once without a
// password and once with it, and the login at the end proves that what was stored can be used.
TEST_F(BenutzerEditFrameTest, NewUserIsSavedOnlyWithPasswordAndThenLogsIn) {
    const auto frame = Frame(QStringLiteral("Anna"));
    frame->NeuerEintrag();
    QCoreApplication::processEvents();
    // NeuerEintrag() opens the name editor by itself, so it is only looked up here. Calling
    // Bearbeiten() would open it a second time and prove nothing.
    auto* name = qobject_cast<QLineEdit*>(frame->Grid()->findChild<QWidget*>(QStringLiteral("edtZelle")));
    ASSERT_TRUE(name) << "the new row's name is in editing";
    name->setText(QStringLiteral("Nora"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->Speichern());
    ASSERT_FALSE(FUi.Calls().empty());
    EXPECT_EQ(FUi.Calls().back().text, QStringLiteral("Benutzer: Es wurde kein Passwort definiert."));
    // The refused save must not leave a half-finished account behind, so the table is asked
    // directly and not the list.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM benutzer WHERE Name = 'Nora'")), QStringLiteral("0"));

    Eingeben(*frame, Zelle(*frame, QStringLiteral("Nora"), TBenutzerTabellenModell::spPasswort),
             QStringLiteral("nora2026"));
    Eingeben(*frame, Zelle(*frame, QStringLiteral("Nora"), TBenutzerTabellenModell::spPasswortWdh),
             QStringLiteral("nora2026"));
    EXPECT_TRUE(frame->Speichern()) << FUi.Transcript().toStdString();
    // Role 3 was never chosen in the test; it is the one a new row starts with.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RolleID FROM benutzer WHERE Name = 'Nora'")), QStringLiteral("3"));
    // Detached before another user logs in. The list is clean after the save, so no question comes
    // up and no answer is needed.
    frame->SetBenutzerListe(nullptr);
    Login(QStringLiteral("Nora"), QStringLiteral("nora2026"));
    EXPECT_TRUE(AppData().HatRecht(3));
}

// Covers access to the dialog and the state of its save button. Without right 2, Anzeigen() gives
// one message and comes back; a permitted user gets a button that follows whether anything has
// changed.
TEST_F(BenutzerEditFrameTest, DialogNeedsRight2AndShowsItsButtons) {
    Login(QStringLiteral("Lea"));
    AppData().LeseBenutzerliste();
    TBenutzerEditForm::Anzeigen(AppData().Benutzerliste(), QStringLiteral("Benutzer bearbeiten"), -1, 32, &FUi);
    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_EQ(FUi.Calls()[0].text, QStringLiteral("Sie haben keine Berechtigung Benutzerdaten zu ändern!"));

    // The list is read again after the change of user, in the same order as in Frame().
    Login(QStringLiteral("Anna"));
    AppData().LeseBenutzerliste();
    // Built directly and not through Anzeigen(), so the test holds the form and can reach its
    // frame and buttons.
    TBenutzerEditForm form(nullptr, &FUi);
    form.Frame().SetBenutzerListe(AppData().Benutzerliste());
    form.show();
    QCoreApplication::processEvents();
    // A picture to look at when VERKO_SCREENSHOT_DIR names a folder.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + QStringLiteral("/BenutzerEditForm.png"));
    auto* speichern = form.findChild<QPushButton*>(QStringLiteral("btnSpeichern"));
    ASSERT_TRUE(speichern);
    EXPECT_FALSE(speichern->isEnabled());
    Eingeben(form.Frame(), Zelle(form.Frame(), QStringLiteral("Bert"), 0), QStringLiteral("Berta"));
    // The commit of the cell alone enables the button; nothing has been saved yet.
    EXPECT_TRUE(speichern->isEnabled());
    // F5 resets.
    QTest::keyClick(&form, Qt::Key_F5);
    // The typed name is gone from the grid after F5, and with it the reason to save, so the button
    // is disabled again.
    EXPECT_EQ(Zeile(form.Frame(), QStringLiteral("Berta")), -1);
    EXPECT_FALSE(speichern->isEnabled());
    // After the reset the list is clean, so letting go of it raises no question.
    form.Frame().SetBenutzerListe(nullptr);
}

} // namespace
} // namespace verko::test
