/*
 * Checks the message boxes and input dialogs behind the user interaction: button texts, icons,
 * titles, results and the window they belong to. Each call blocks until its dialog is closed, so a
 * test first hands OnModal() a callback that examines the dialog and closes it, and then makes the
 * call. The result is compared after that.
 */
#include "shell/MessageBoxUserInteraction.h"
#include "DialogTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace {

using verko::test::OnModal;
using verko::test::PressKey;

// Compares the text with its "&" mnemonic, so a changed shortcut letter is noticed too. A button
// that is not found is recorded as a failure and gives nullptr.
QPushButton* ButtonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Sorted, because the order of the buttons in a message box depends on the platform's style.
QStringList Texts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts.append(b->text());
    texts.sort();
    return texts;
}

TEST(MessageBoxUserInteraction, AskShowsGermanButtonsAndReturnsTheOneChosen) {
    struct Case {
        const char* name;
        const char* press; // nullptr: Escape
        TUserAnswer answer;
    } cases[] = {
        {"Ja", "&Ja", TUserAnswer::Yes},
        {"Nein für alle", "N&ein für alle", TUserAnswer::NoToAll},
        {"Escape cancels", nullptr, TUserAnswer::Cancel},
    };
    TMessageBoxUserInteraction ui;
    for (const Case& c : cases) {
        OnModal([&c](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Schüler löschen") << c.name;
            EXPECT_EQ(box->text(), "Soll der Schüler gelöscht werden?\nEr hat Noten.") << c.name;
            EXPECT_EQ(box->icon(), QMessageBox::Warning) << c.name;
            EXPECT_EQ(Texts(box), QStringList({"&Ja", "&Nein", "Abbrechen", "N&ein für alle"})) << c.name;
            EXPECT_EQ(box->defaultButton(), ButtonWithText(box, "&Nein")) << c.name;
            if (c.press)
                ButtonWithText(box, QString::fromUtf8(c.press))->click();
            else
                PressKey(box, Qt::Key_Escape);
        });
        // The "\r\n" of the text must arrive in the box as a single "\n", which the callback above
        // compares.
        EXPECT_EQ(ui.Ask("Schüler löschen", "Soll der Schüler gelöscht werden?\r\nEr hat Noten.",
                         TUserAnswer::Yes | TUserAnswer::No | TUserAnswer::NoToAll | TUserAnswer::Cancel,
                         TUserAnswer::No, TUserMessageKind::Warning),
                  c.answer)
            << c.name;
    }
}

TEST(MessageBoxUserInteraction, MessagesWithTheProgramTitleForAnEmptyCaption) {
    // The title is static and so holds for every object of the class, including those made later.
    TMessageBoxUserInteraction::SetApplicationTitle("Verko");
    struct Case {
        const char* name;
        std::function<void(IUserInteraction&)> call;
        QMessageBox::Icon icon;
    } cases[] = {
        {"inform", [](IUserInteraction& ui) { ui.Inform("", "Fertig."); }, QMessageBox::Information},
        {"warn", [](IUserInteraction& ui) { ui.Warn("", "Fertig."); }, QMessageBox::Warning},
        {"error", [](IUserInteraction& ui) { ui.Error("", "Fertig."); }, QMessageBox::Critical},
    };
    TMessageBoxUserInteraction ui;
    for (const Case& c : cases) {
        // The checks in the callback run only if a box appears. Without this flag a call that
        // shows nothing would pass.
        bool shown = false;
        OnModal([&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            shown = true;
            EXPECT_EQ(box->windowTitle(), "Verko") << c.name;
            EXPECT_EQ(box->icon(), c.icon) << c.name;
            EXPECT_EQ(Texts(box), QStringList({"OK"})) << c.name;
            ButtonWithText(box, "OK")->click();
        });
        c.call(ui);
        EXPECT_TRUE(shown) << c.name;
    }
}

// A message of a dialog that is not shown yet (its own checks before it opens) goes over the shown window the
// dialog belongs to, not into a corner of the screen; the lone "\r" of a text breaks its line.
TEST(MessageBoxUserInteraction, AMessageOfADialogNotShownYetOpensOverItsShownWindow) {
    QWidget hauptfenster;
    hauptfenster.resize(600, 400);
    hauptfenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hauptfenster));
    QDialog dialog(&hauptfenster);
    // Given the dialog that is not shown, while the box must end up with the main window as its
    // parent.
    TMessageBoxUserInteraction ui(&dialog);
    bool gezeigt = false;
    OnModal([&](QDialog* d) {
        gezeigt = true;
        EXPECT_EQ(d->parentWidget(), &hauptfenster);
        EXPECT_EQ(qobject_cast<QMessageBox*>(d)->text(), QStringLiteral("Erste Zeile\nzweite Zeile"));
        d->accept();
    });
    ui.Inform(QString(), QStringLiteral("Erste Zeile\rzweite Zeile"));
    EXPECT_TRUE(gezeigt);
}

TEST(MessageBoxUserInteraction, PickItemGivesTheIndexChosen) {
    TMessageBoxUserInteraction ui;
    OnModal([](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), 0); // the preselected item
        combo->setCurrentIndex(2);           // the second of two equal texts
        d->accept();
    });
    // The texts at 0 and 2 are equal, so looking the chosen text up in the list would give 0
    // instead of 2.
    EXPECT_EQ(ui.PickItem("Gruppe", "Wählen Sie:", {"5a", "6b", "5a"}, 0), 2);

    OnModal([](QDialog* d) { d->reject(); });
    // Cancelling gives -1 and not the preselected index 1.
    EXPECT_EQ(ui.PickItem("Gruppe", "Wählen Sie:", {"5a", "6b"}, 1), -1);
}

TEST(MessageBoxUserInteraction, AskTextKeepsTheValueOnCancel) {
    TMessageBoxUserInteraction ui;
    QString value = "5a";
    OnModal([](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "5a");
        // Changed before the cancel, so the test would notice if the text reached the caller's
        // variable anyway.
        edit->setText("7b");
        d->reject();
    });
    EXPECT_FALSE(ui.AskText("Gruppe", "Name:", value));
    EXPECT_EQ(value, "5a");

    OnModal([](QDialog* d) {
        d->findChild<QLineEdit*>()->setText("7b");
        d->accept();
    });
    EXPECT_TRUE(ui.AskText("Gruppe", "Name:", value));
    EXPECT_EQ(value, "7b");
}

} // namespace

namespace {

// Two modal dialogs are nested: the outer callback runs inside login.exec() and prepares the inner
// one before Warn() opens the box. The user interaction is built on the window, yet the box must
// belong to the login dialog and stay on top as well, or it would be covered by it while blocking
// input.
TEST(MessageBoxUserInteraction, AMessageRaisedOverAnAlwaysOnTopDialogShowsAboveIt) {
    QWidget window;
    QDialog login(&window, Qt::Dialog | Qt::WindowStaysOnTopHint);
    TMessageBoxUserInteraction ui(&window);
    QWidget* owner = nullptr;
    bool onTop = false;
    OnModal([&](QDialog*) {
        // While the login dialog runs, the window's messages belong to it.
        OnModal([&](QDialog* box) {
            owner = box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->reject();
        });
        ui.Warn("Datensicherheit", "Kein Passwort.");
        // Reached only after the box is closed; it ends login.exec() below.
        login.reject();
    });
    login.exec();
    EXPECT_EQ(owner, &login);
    EXPECT_TRUE(onTop);
}

} // namespace
