// The small dialogs of the shell as the office uses them: buttons pressed with the mouse where they are drawn,
// Enter, Escape and Tab on the control that has the focus, values typed key by key; each answer checked against
// what the dialog promises (the modal result, the clipboard, the abort request, the password taken).
#include "DialogTestSupport.h"
#include "shell/AboutBox.h"
#include "shell/BackupErfolgtForm.h"
#include "shell/CompressImageForm.h"
#include "shell/FormDoppelteDatensaetze.h"
#include "shell/FormErsterAdministrator.h"
#include "shell/Fortschrittanz.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/MessageDlgExplorer.h"
#include "shell/ProgressDialog.h"
#include "shell/ZusatzFrageForm.h"
#include "shell/ZusatzWarnungForm.h"

#include "base/StringList.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QClipboard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSlider>

namespace verko::test {
namespace {

// The control with the focus inside the dialog (the dialog itself before any has it).
QWidget* Fokus(QWidget* dialog) {
    // QWidget::focusWidget() answers from the dialog's own record of its focused child, so the
    // lookup does not need the dialog to be the active window.
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// Keys pressed one after the other on whatever has the focus at that moment.
void Tasten(QWidget* dialog, std::initializer_list<Qt::Key> tasten) {
    // Fokus() is asked again for each key: with {Key_Tab, Key_Return} the Tab goes to the control
    // focused at the start and the Return to the one the Tab moved to.
    for (Qt::Key taste : tasten)
        QTest::keyClick(Fokus(dialog), taste);
}

// How the user ends a dialog: a button pressed with the mouse, or keys.
struct TBedienung {
    // Printed with a failed expectation, to tell which row of the table broke.
    const char* name;
    const char* knopf; // object name of the button clicked; nullptr: the keys
    // The list refers to its keys and does not own them. Written in place in a local table, the
    // keys live as long as that table; a copy of an entry that outlives the table would refer to
    // dead keys, so pass entries on by reference.
    std::initializer_list<Qt::Key> tasten;
    // The modal result the call must return, as one of the mr... values. The test of Inform(),
    // which returns nothing, fills in 0 and does not compare it.
    int ergebnis;
};

// A button name wins over the keys: when knopf is set, tasten is not looked at. An object name
// that the dialog does not have is reported by Child() as a failed expectation.
void Bedienen(QDialog* dialog, const TBedienung& b) {
    if (b.knopf)
        ClickButton(Child<QPushButton>(dialog, b.knopf));
    else
        Tasten(dialog, b.tasten);
}

// The rows fix the starting focus as well as the answers: a bare Enter must cancel, and one Tab
// must be needed to reach Ok. A change of the tab order or of the default button therefore breaks
// this test even when both buttons still work.
TEST(ZusatzDialogeMitMausUndTastatur, DieWarnungGibtNurFuerOkEinJa) {
    const TBedienung bedienungen[] = {
        {"Ok mit der Maus", "btnOk", {}, mrOk},
        {"Abbrechen mit der Maus", "btnCancel", {}, mrCancel},
        {"Enter", nullptr, {Qt::Key_Return}, mrCancel},
        {"Enter des Ziffernblocks", nullptr, {Qt::Key_Enter}, mrCancel},
        {"Escape", nullptr, {Qt::Key_Escape}, mrCancel},
        {"Tab auf Ok, Enter", nullptr, {Qt::Key_Tab, Qt::Key_Return}, mrOk},
        {"Tab auf Ok, Leertaste", nullptr, {Qt::Key_Tab, Qt::Key_Space}, mrOk},
        {"Tab auf Ok, Escape", nullptr, {Qt::Key_Tab, Qt::Key_Escape}, mrCancel},
    };
    // Taken by reference because the first row is recognised by its address; with a copy, &b would
    // not match an element of the table.
    for (const TBedienung& b : bedienungen) {
        // Most rows expect mrCancel, which a call that showed no dialog might return too. The flag
        // proves that the action ran inside a dialog.
        bool gesehen = false;
        // Queued before the call below, since that call blocks in the dialog's event loop until
        // the action has ended the dialog. The action runs while this pass of the loop is still
        // waiting there, so capturing its locals by reference works.
        OnModal([&](QDialog* d) {
            gesehen = true;
            // One picture for the whole table, taken before the button is pressed because the
            // dialog is gone afterwards.
            if (&b == &bedienungen[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("ZusatzWarnungForm")));
            }
            Bedienen(d, b);
        });
        EXPECT_EQ(TZusatzWarnungForm::ZeigeZusatzWarnung(QStringLiteral("Schuljahr löschen"),
                                                         QStringLiteral("Das Schuljahr 23/24 wird gelöscht.")),
                  b.ergebnis)
            << b.name;
        EXPECT_TRUE(gesehen) << b.name;
    }
}

// The row with Tab expects the same mrOk as the plain Enter, so moving the focus on must not lead
// to a control that answers something else.
TEST(ZusatzDialogeMitMausUndTastatur, DieInfoSchliesstMitOkUndEnter) {
    const TBedienung bedienungen[] = {
        {"Ok mit der Maus", "btnOk", {}, mrOk},
        {"Enter", nullptr, {Qt::Key_Return}, mrOk},
        {"Tab, Enter", nullptr, {Qt::Key_Tab, Qt::Key_Return}, mrOk},
    };
    for (const TBedienung& b : bedienungen) {
        OnModal([&](QDialog* d) {
            // Checked before Bedienen(), whose keys may move the focus or close the dialog.
            EXPECT_EQ(Fokus(d), Child<QPushButton>(d, "btnOk")) << b.name;
            Bedienen(d, b);
        });
        EXPECT_EQ(TZusatzWarnungForm::ZeigeZusatzInfo(QStringLiteral("Hinweis"), QStringLiteral("Neu anmelden."),
                                                      QStringLiteral("Bitte melden Sie sich neu an.")),
                  b.ergebnis)
            << b.name;
    }
}

// Together the key rows describe a ring of three stops, Abbrechen, Ja, Nein, starting on
// Abbrechen: Enter at once gives mrCancel, one Tab mrYes, two Tabs mrNo, and one step back from
// the start also lands on Nein. Another focusable control between them would shift these answers.
TEST(ZusatzDialogeMitMausUndTastatur, DieFrageGibtDenGewaehltenKnopf) {
    const TBedienung bedienungen[] = {
        {"Ja mit der Maus", "btnJa", {}, mrYes},
        {"Nein mit der Maus", "btnNein", {}, mrNo},
        {"Abbrechen mit der Maus", "btnCancel", {}, mrCancel},
        {"Enter", nullptr, {Qt::Key_Return}, mrCancel},
        {"Escape", nullptr, {Qt::Key_Escape}, mrCancel},
        {"Tab auf Ja, Enter", nullptr, {Qt::Key_Tab, Qt::Key_Return}, mrYes},
        {"zweimal Tab auf Nein, Enter", nullptr, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, mrNo},
        {"Shift+Tab zurück auf Nein, Leertaste", nullptr, {Qt::Key_Backtab, Qt::Key_Space}, mrNo},
    };
    for (const TBedienung& b : bedienungen) {
        OnModal([&](QDialog* d) {
            if (&b == &bedienungen[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("ZusatzFrageForm")));
            }
            Bedienen(d, b);
        });
        EXPECT_EQ(TZusatzFrageForm::ZeigeZusatzFrage(QStringLiteral("Noten"),
                                                     QStringLiteral("Sollen die Noten übernommen werden?")),
                  b.ergebnis)
            << b.name;
    }
}

// The progress window runs modeless beside its run: "Abbrechen" by mouse or Escape asks the run to stop and leaves
// the window to it; without the button Escape does nothing.
TEST(FortschrittMitMausUndTastatur, AbbrechenPerKlickUndEscapeMeldetDenAbbruch) {
    struct Case {
        const char* name;
        bool perMaus;
    } cases[] = {{"mit der Maus", true}, {"mit Escape", false}};
    for (const Case& c : cases) {
        // No OnModal() here: the window is shown without exec(), so the test keeps control and can
        // press keys and read the state directly.
        TProgressDialog dialog;
        dialog.SetModus(pmExport);
        dialog.SetMax(10);
        // Position 4 of a maximum of 10 in the export mode is what the label text checked at the
        // end of the pass is made of.
        dialog.SetPosition(4);
        // A counter and not a flag, so that an abort reported twice for one click or key fails as
        // well.
        int anfragen = 0;
        QObject::connect(&dialog, &TProgressDialog::AbortRequested, [&anfragen] { ++anfragen; });
        ShowActive(dialog);
        if (c.perMaus) {
            EXPECT_TRUE(Screenshot(dialog, QStringLiteral("ProgressDialog")));
            ClickButton(Child<QPushButton>(&dialog, "btnAbbrechen"));
        } else {
            QTest::keyClick(Fokus(&dialog), Qt::Key_Escape);
        }
        // The request must arrive both ways: as the state that a run can poll and as the signal
        // that a listener receives.
        EXPECT_TRUE(dialog.Aborted()) << c.name;
        EXPECT_EQ(anfragen, 1) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name << ": the run closes the window";
        // The abort must not disturb the display: position, maximum and mode still give the same
        // sentence after the click or key.
        EXPECT_EQ(Child<QLabel>(&dialog, "lblProzent")->text(), QStringLiteral("4 von 10 Datensätzen geschrieben"));
    }

    TProgressDialog ohneAbbruch;
    // Set before the window is shown, so that it never appears with an abort on offer.
    ohneAbbruch.SetCanAbort(false);
    int anfragen = 0;
    QObject::connect(&ohneAbbruch, &TProgressDialog::AbortRequested, [&anfragen] { ++anfragen; });
    ShowActive(ohneAbbruch);
    // Return and Space are tried besides Escape because they would press a button that had kept
    // the focus or the default role.
    Tasten(&ohneAbbruch, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space});
    EXPECT_FALSE(ohneAbbruch.Aborted());
    EXPECT_EQ(anfragen, 0);
    EXPECT_TRUE(ohneAbbruch.isVisible());
}

// The download progress and the restore's wait window offer no cancel: a key leaves them where they are.
TEST(FortschrittMitMausUndTastatur, OhneAbbruchSchliesstEscapeNichts) {
    TFortschrittanz download;
    download.setWindowTitle(QStringLiteral("Update"));
    download.WorkBegin(5000);
    // 2500 of 5000 is half, which the label shows as a bare 50 without a percent sign. It is read
    // after the keys, so they must not have changed the display either.
    download.Work(2500);
    ShowActive(download);
    EXPECT_TRUE(Screenshot(download, QStringLiteral("Fortschrittanz")));
    Tasten(&download, {Qt::Key_Escape, Qt::Key_Return});
    EXPECT_TRUE(download.isVisible());
    EXPECT_EQ(download.Label4()->text(), QStringLiteral("50"));

    TBackupErfolgtForm warten;
    warten.SetText(QStringLiteral("Die Datenbank wird wiederhergestellt. Bitte warten..."));
    ShowActive(warten);
    EXPECT_TRUE(Screenshot(warten, QStringLiteral("BackupErfolgtForm")));
    auto* text = Child<QLabel>(&warten, "lblText");
    // A label narrower than its size hint would clip the text, so this fails when the window does
    // not grow with the sentence it is given.
    EXPECT_GE(text->width(), text->sizeHint().width()) << "the text is cut";
    Tasten(&warten, {Qt::Key_Escape, Qt::Key_Return});
    EXPECT_TRUE(warten.isVisible()) << "the wait window goes when the restore ends, not by a key";
}

// All three buttons of the explorer message close it; the clipboard button leaves the path there.
TEST(MeldungMitPfadMitMausUndTastatur, KnoepfeUndTastenGebenOk) {
    // The path has a space in its file name; the clipboard is compared with this very string, so
    // quoting, escaping or cutting at the space would show.
    const QString datei = QStringLiteral("/srv/export/Schueler 5a.xml");
    struct Case {
        const char* name;
        const char* knopf;
        std::initializer_list<Qt::Key> tasten;
        bool zwischenablage;
    } cases[] = {
        {"OK mit der Maus", "btnOK", {}, false},
        {"Pfad mit der Maus", "btnZwischenablage", {}, true},
        {"Enter", nullptr, {Qt::Key_Return}, false},
        {"Escape", nullptr, {Qt::Key_Escape}, false},
        {"Tab auf den Pfad, Enter", nullptr, {Qt::Key_Tab, Qt::Key_Return}, true},
    };
    for (const Case& c : cases) {
        // Two rows put the path on the clipboard. Without the clearing, the Enter row after the
        // second one would still find the path there and fail its expectation of an empty text.
        QGuiApplication::clipboard()->clear();
        OnModal([&](QDialog* d) {
            if (&c == &cases[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("MessageDlgExplorer")));
            }
            if (c.knopf)
                ClickButton(Child<QPushButton>(d, c.knopf));
            else
                Tasten(d, c.tasten);
        });
        // mrOk is the answer in each row and cannot tell the buttons apart; the clipboard check
        // after it shows which one was really pressed.
        EXPECT_EQ(MeldeExportErfolgreich(nullptr, QStringLiteral("Export"), datei, 0), mrOk) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.zwischenablage ? datei : QString()) << c.name;
    }
}

// Compares the full text including the mnemonic sign, so the Yes button is found as "&Ja" and not
// as "Ja". The first match wins; with none, the test is marked as failed and the caller gets
// nullptr.
QAbstractButton* KnopfMitText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The message boxes behind IUserInteraction: the default button answers Enter, a clicked button its own answer,
// Escape the cancel button, or No where there is none, or OK where there is neither (as the Windows world's
// message dialogs do).
TEST(MeldungsfensterMitMausUndTastatur, EnterEscapeUndMausGebenDieRichtigeAntwort) {
    const TUserButtons jaNeinAbbrechen = TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::Cancel;
    // Without Cancel but with two refusals on offer: Escape must pick No, which concerns one
    // question, and not NoToAll.
    const TUserButtons jaNeinAlle = TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::NoToAll | TUserAnswer::YesToAll;
    struct Case {
        const char* name;
        TUserButtons knoepfe;
        TUserAnswer vorgabe;
        const char* maus; // the button's text; nullptr: the keys
        std::initializer_list<Qt::Key> tasten;
        TUserAnswer antwort;
    } cases[] = {
        {"Enter nimmt die Vorgabe Nein", jaNeinAbbrechen, TUserAnswer::No, nullptr, {Qt::Key_Return}, TUserAnswer::No},
        {"Enter nimmt die Vorgabe Ja", jaNeinAbbrechen, TUserAnswer::Yes, nullptr, {Qt::Key_Enter}, TUserAnswer::Yes},
        {"Escape bricht ab", jaNeinAbbrechen, TUserAnswer::Yes, nullptr, {Qt::Key_Escape}, TUserAnswer::Cancel},
        {"Ja mit der Maus", jaNeinAbbrechen, TUserAnswer::No, "&Ja", {}, TUserAnswer::Yes},
        {"Abbrechen mit der Maus", jaNeinAbbrechen, TUserAnswer::Yes, "Abbrechen", {}, TUserAnswer::Cancel},
        {"Escape ohne Abbrechen sagt Nein",
         TUserAnswer::Yes | TUserAnswer::No,
         TUserAnswer::Yes,
         nullptr,
         {Qt::Key_Escape},
         TUserAnswer::No},
        {"Escape mit Nein für alle sagt Nein",
         jaNeinAlle,
         TUserAnswer::Yes,
         nullptr,
         {Qt::Key_Escape},
         TUserAnswer::No},
        {"Nein für alle mit der Maus", jaNeinAlle, TUserAnswer::Yes, "N&ein für alle", {}, TUserAnswer::NoToAll},
        {"Escape mit OK und Abbrechen",
         TUserAnswer::Ok | TUserAnswer::Cancel,
         TUserAnswer::Ok,
         nullptr,
         {Qt::Key_Escape},
         TUserAnswer::Cancel},
        {"Enter mit OK und Abbrechen",
         TUserAnswer::Ok | TUserAnswer::Cancel,
         TUserAnswer::Ok,
         nullptr,
         {Qt::Key_Return},
         TUserAnswer::Ok},
    };
    TMessageBoxUserInteraction ui;
    for (const Case& c : cases) {
        // Where the expected answer equals the default, an Ask() that returned the default without
        // showing a box would look right; this flag rules that out.
        bool gesehen = false;
        OnModal([&](QDialog* d) {
            gesehen = true;
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr) << c.name;
            if (c.maus) {
                // Decoded as UTF-8 because one of the texts contains an umlaut, which fromLatin1()
                // would turn into two wrong characters, and the button would not be found.
                QAbstractButton* knopf = KnopfMitText(box, QString::fromUtf8(c.maus));
                ClickButton(knopf);
            } else {
                Tasten(d, c.tasten);
            }
            // A key that answers nothing would leave the box open: end it so that the case fails, not the next.
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(ui.Ask(QStringLiteral("Schüler löschen"), QStringLiteral("Soll der Schüler gelöscht werden?"),
                         c.knoepfe, c.vorgabe, TUserMessageKind::Confirmation),
                  c.antwort)
            << c.name;
        EXPECT_TRUE(gesehen) << c.name;
    }
}

// Inform() returns no answer to compare, so the test looks at whether the key or click itself
// closed the box.
TEST(MeldungsfensterMitMausUndTastatur, EineMeldungSchliesstMitEnterEscapeUndOk) {
    TMessageBoxUserInteraction ui;
    // Here knopf holds the text on the button, looked up with KnopfMitText(), and not an object
    // name; these rows must not be handed to Bedienen().
    const TBedienung bedienungen[] = {
        {"Enter", nullptr, {Qt::Key_Return}, 0},
        {"Escape", nullptr, {Qt::Key_Escape}, 0},
        {"OK mit der Maus", "OK", {}, 0},
    };
    for (const TBedienung& b : bedienungen) {
        bool zu = false;
        OnModal([&](QDialog* d) {
            if (b.knopf)
                ClickButton(KnopfMitText(qobject_cast<QMessageBox*>(d), QString::fromLatin1(b.knopf)));
            else
                Tasten(d, b.tasten);
            // Recorded before the rejection below. A box that ignored the key is still closed, so
            // that Inform() returns, but zu stays false and the row fails. It also stays false
            // when no box came at all.
            zu = !d->isVisible();
            if (!zu)
                d->reject();
        });
        ui.Inform(QStringLiteral("Export"), QStringLiteral("Fertig."));
        EXPECT_TRUE(zu) << b.name;
    }
}

// The choice and the text question: the arrow key and Enter pick an entry, a name typed replaces the proposal and
// Enter takes it, Escape keeps what was there.
TEST(MeldungsfensterMitMausUndTastatur, AuswahlUndTextfrageMitTasten) {
    TMessageBoxUserInteraction ui;
    // Starting at index 0, two steps down reach index 2. That entry has the same text as index 0,
    // so an implementation that looked the chosen text up in the list would return 0 instead of 2.
    OnModal([](QDialog* d) {
        QTest::keyClick(Fokus(d), Qt::Key_Down);
        QTest::keyClick(Fokus(d), Qt::Key_Down);
        QTest::keyClick(Fokus(d), Qt::Key_Return);
    });
    EXPECT_EQ(ui.PickItem(QStringLiteral("Gruppe"), QStringLiteral("Wählen Sie:"), {"5a", "6b", "5a"}, 0), 2)
        << "the second of two equal texts";
    // The selection is moved to index 1 before Escape, which shows that the answer is -1 for a
    // cancelled choice and neither the current row nor the initial one.
    OnModal([](QDialog* d) {
        QTest::keyClick(Fokus(d), Qt::Key_Down);
        QTest::keyClick(Fokus(d), Qt::Key_Escape);
    });
    EXPECT_EQ(ui.PickItem(QStringLiteral("Gruppe"), QStringLiteral("Wählen Sie:"), {"5a", "6b"}, 0), -1);

    QString wert = QStringLiteral("5a");
    OnModal([](QDialog* d) {
        // Ctrl+A selects the proposal, so the typed text replaces it whether or not the field
        // opens with its text selected; otherwise the result could become a mix of both.
        QTest::keyClick(Fokus(d), Qt::Key_A, Qt::ControlModifier);
        TypeKeys(Fokus(d), QStringLiteral("7b"));
        QTest::keyClick(Fokus(d), Qt::Key_Escape);
    });
    EXPECT_FALSE(ui.AskText(QStringLiteral("Gruppe"), QStringLiteral("Name:"), wert));
    // A cancelled question must leave the caller's string alone although the field already held
    // other text. The next question then starts from 5a again.
    EXPECT_EQ(wert, QStringLiteral("5a"));
    OnModal([](QDialog* d) {
        QTest::keyClick(Fokus(d), Qt::Key_A, Qt::ControlModifier);
        // A name with an umlaut and a space, so that typed characters outside ASCII are covered
        // too.
        TypeKeys(Fokus(d), QStringLiteral("Übergang 7b"));
        QTest::keyClick(Fokus(d), Qt::Key_Return);
    });
    EXPECT_TRUE(ui.AskText(QStringLiteral("Gruppe"), QStringLiteral("Name:"), wert));
    EXPECT_EQ(wert, QStringLiteral("Übergang 7b"));
}

TEST(InfoUeberMitMausUndTastatur, OkPerMausUndEnter) {
    TAboutBoxInfo info;
    info.Version = QStringLiteral("Version 2.11.0.1");
    info.BenutzerName = QStringLiteral("Anna Sekretariat");
    info.ProgramDate = QDate(2015, 3, 9);
    // Space presses a button only when it has the focus, while Enter can also reach a default
    // button. The last row therefore demands that OKButton is focused as soon as the box opens.
    const TBedienung bedienungen[] = {
        {"OK mit der Maus", "OKButton", {}, mrOk},
        {"Enter", nullptr, {Qt::Key_Return}, mrOk},
        {"Leertaste", nullptr, {Qt::Key_Space}, mrOk},
    };
    for (const TBedienung& b : bedienungen) {
        OnModal([&](QDialog* d) {
            if (&b == &bedienungen[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("AboutBox")));
            }
            Bedienen(d, b);
        });
        EXPECT_EQ(TAboutBox::Execute(nullptr, info), b.ergebnis) << b.name;
    }
}

TEST(DoppelteDatensaetzeMitMausUndTastatur, ZeilenWaehlbarUndOkSchliesst) {
    TStringList personen;
    personen.Add(QStringLiteral("Arndt, Anna"));
    personen.Add(QStringLiteral("Berg, Ben"));
    // This list has nothing to decline, so Escape too is expected to answer mrOk.
    const TBedienung bedienungen[] = {
        {"OK mit der Maus", "btnOK", {}, mrOk},
        {"Enter", nullptr, {Qt::Key_Return}, mrOk},
        {"Escape", nullptr, {Qt::Key_Escape}, mrOk},
    };
    for (const TBedienung& b : bedienungen) {
        // A new dialog for each row: the count of 3 below holds only while the group has been
        // added once.
        TFormDoppelteDatensaetze dialog;
        dialog.Add(QStringLiteral("Personen mit mehreren Hauptwohnsitzen"), personen);
        OnModal([&](QDialog* d) {
            QListWidget* liste = Child<QListWidget>(d, "lbDatensaetze");
            // One heading and two persons make three rows. Row 0 is the heading, so Berg, the
            // second person, stands at index 2, indented with a dash.
            ASSERT_EQ(liste->count(), 3);
            // A row clicked in the list is only looked at; the keys still answer the dialog.
            ClickCell(*liste, liste->model()->index(2, 0));
            EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("  - Berg, Ben"));
            if (&b == &bedienungen[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("FormDoppelteDatensaetze")));
            }
            Bedienen(d, b);
        });
        EXPECT_EQ(dialog.exec(), b.ergebnis) << b.name;
    }
}

// The first administrator's password typed twice: Enter takes it when both agree, Escape gives none.
TEST(ErsterAdministratorMitMausUndTastatur, DasGetipptePasswortWirdGenommen) {
    struct Case {
        const char* name;
        const char* erstes;
        const char* zweites;
        bool perMaus;
        bool genommen;
    } cases[] = {
        {"Enter nach beiden Feldern", "Sommer2024!", "Sommer2024!", false, true},
        {"Ok mit der Maus", "Sommer2024!", "Sommer2024!", true, true},
    };
    for (const Case& c : cases) {
        OnModal([&](QDialog* d) {
            // The typing below goes to whatever has the focus. Checking the field first makes a
            // wrong start or tab order show up here and not as a puzzling password mismatch.
            EXPECT_EQ(Fokus(d), Child<QLineEdit>(d, "edtPassword")) << c.name;
            TypeKeys(Fokus(d), QString::fromLatin1(c.erstes));
            QTest::keyClick(Fokus(d), Qt::Key_Tab);
            EXPECT_EQ(Fokus(d), Child<QLineEdit>(d, "edtPassConfirm")) << c.name;
            TypeKeys(Fokus(d), QString::fromLatin1(c.zweites));
            if (&c == &cases[0]) {
                EXPECT_TRUE(Screenshot(*d, QStringLiteral("FormErsterAdministrator")));
            }
            if (c.perMaus)
                ClickButton(Child<QPushButton>(d, "btnOk"));
            else
                QTest::keyClick(Fokus(d), Qt::Key_Return);
            // A refused entry would keep the dialog open and PasswortErfragen() waiting; rejecting
            // it lets the call return and the row fail.
            if (d->isVisible()) {
                ADD_FAILURE() << c.name << ": the dialog stayed open";
                d->reject();
            }
        });
        // A value that differs from what is typed, so that the comparison after the call proves
        // the password was written to the caller's string.
        QString passwort = QStringLiteral("vorher");
        EXPECT_EQ(TFormErsterAdministrator::PasswortErfragen(nullptr, QStringLiteral("Admin"), passwort), c.genommen)
            << c.name;
        EXPECT_EQ(passwort, QString::fromLatin1(c.erstes)) << c.name;
    }

    // Two different entries: the warning over the dialog, then Escape leaves with no password.
    OnModal([](QDialog* d) {
        TypeKeys(Fokus(d), QStringLiteral("Sommer2024!"));
        QTest::keyClick(Fokus(d), Qt::Key_Tab);
        TypeKeys(Fokus(d), QStringLiteral("Winter2024!"));
        // Queued before Return is pressed, because that key press opens the warning and does not
        // come back until the warning is closed. By the time this inner action runs, the warning
        // is the active modal widget and not the password dialog beneath it.
        OnModal([](QDialog* warnung) {
            auto* box = qobject_cast<QMessageBox*>(warnung);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Die eingegebenen Passwörter stimmen nicht überein. Geben Sie Ihr "
                                                  "Passwort in beide Textfelder ein."));
            QTest::keyClick(Fokus(warnung), Qt::Key_Return);
        });
        QTest::keyClick(Fokus(d), Qt::Key_Return);
        // Reached after the warning has been closed by the inner action, so this looks at the
        // password dialog itself.
        EXPECT_TRUE(d->isVisible()) << "the dialog stays for a new entry";
        QTest::keyClick(Fokus(d), Qt::Key_Escape);
    });
    QString passwort = QStringLiteral("vorher");
    EXPECT_FALSE(TFormErsterAdministrator::PasswortErfragen(nullptr, QStringLiteral("Admin"), passwort));
    // No password taken means the string is not touched, not even emptied.
    EXPECT_EQ(passwort, QStringLiteral("vorher"));
}

// JPEG compresses random pixels badly, which makes the file large at high quality. The fixed seed
// gives the same picture in each run, so the size limits checked below do not depend on chance.
QImage Rauschen() {
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// The quality moved with the keys on the track bar, the automatic box ticked off with the mouse and the picture
// compressed by its button; OK is pressed with the mouse only once the picture is small enough.
TEST(BildKomprimierenMitMausUndTastatur, QualitaetPerTastenKnopfPerMaus) {
    TCompressImageForm form;
    form.SetBitmap(Rauschen());
    ShowActive(form);
    EXPECT_TRUE(Screenshot(form, QStringLiteral("CompressImageForm")));
    auto* regler = Child<QSlider>(&form, "TrackBar1");
    auto* ok = Child<QPushButton>(&form, "btnOK");
    auto* knopf = Child<QPushButton>(&form, "btnKomprimieren");

    QTest::mouseClick(regler, Qt::LeftButton, Qt::NoModifier, QPoint(regler->width() - 2, regler->height() / 2));
    // Whether a click gives a slider the focus depends on the style, so it is set by hand. The
    // position the click led to is not checked, since End moves the slider to its maximum anyway.
    regler->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(regler, Qt::Key_End);
    EXPECT_EQ(regler->value(), 100);
    EXPECT_EQ(Child<QLabel>(&form, "pnlQualitaet")->text(), QStringLiteral("Qualität: 100%"));
    EXPECT_FALSE(ok->isEnabled()) << "noise at quality 100 is above the limit";

    ClickButton(Child<QCheckBox>(&form, "cbAutomatisch"));
    EXPECT_TRUE(knopf->isEnabled());
    // The size at quality 100, read after the automatic box is off; it is the reference that must
    // survive the next move of the slider.
    const qint64 gross = form.NewFileSize();
    regler->setFocus(Qt::TabFocusReason);
    QTest::keyClick(regler, Qt::Key_Home);
    // Home goes to the lowest value, which is 1 and not 0.
    EXPECT_EQ(regler->value(), 1);
    EXPECT_EQ(form.NewFileSize(), gross) << "without automatic compression only the button compresses";
    // Only now does quality 1 take effect: the size drops below the limit, and that is what
    // enables OK.
    ClickButton(knopf);
    EXPECT_LT(form.NewFileSize(), TCompressImageForm::MaxFileSize);
    EXPECT_TRUE(ok->isEnabled());
    ClickButton(ok);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), mrOk);
    // The size shown to the user and the bytes handed out must belong to the same compression run.
    EXPECT_EQ(form.JPEGImage().size(), form.NewFileSize());

    TCompressImageForm abbrechen;
    abbrechen.SetBitmap(Rauschen());
    ShowActive(abbrechen);
    // Shown without exec(), the form has no return value; the answer to Escape is read from
    // result().
    QTest::keyClick(Fokus(&abbrechen), Qt::Key_Escape);
    EXPECT_EQ(abbrechen.result(), mrCancel);
}

} // namespace
} // namespace verko::test
