// The summary frames of the list nodes against the test server: the teachers list's four panels (all and not
// active, teachers and other staff, by sex) from the database's counts, the pupils-without-group frame's panel,
// and the contract of both (nothing to change or save, another list class refused).
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "shell/DetailFrame.h"
#include "shell/LehrerListeFrame.h"
#include "shell/ModalDialog.h"
#include "shell/SchuelerOhneGruppeFrame.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"
#include "support/TestDatabase.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// A missing label is reported with its name and read as empty text, so the test goes on to the
// other labels instead of using a null pointer.
QString Text(QWidget& frame, const char* name) {
    auto* label = frame.findChild<QLabel*>(QLatin1String(name));
    EXPECT_TRUE(label) << name;
    return label ? label->text() : QString();
}

class ListenFrameTest : public ::testing::Test {
protected:
    // The frames and lists are given no connection, so the process-wide options must point at this
    // test's database before the teachers frame counts.
    void SetUp() override {
        const TestServer& server = db.Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(db.Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);
    }
    TestDatabase db;
};

TEST_F(ListenFrameTest, TheTeachersListShowsAllAndNotActiveBySexFromTheDatabase) {
    // Teachers: five active and two inactive women (on leave, seconded), four active men; a gone and a deleted
    // teacher are not counted. Other staff: one active woman, one man on leave.
    db.Exec(QStringLiteral(
        "INSERT INTO person (Id, Geschlecht, Deleted) VALUES (1, 'w', 0), (2, 'w', 0), (3, 'w', 0), (4, 'w', 0), "
        "(5, 'w', 0), (6, 'w', 0), (7, 'w', 0), (8, 'm', 0), (9, 'm', 0), (10, 'm', 0), (11, 'm', 0), "
        "(12, 'm', 0), (13, 'w', 1), (20, 'w', 0), (21, 'm', 0)"));
    // Lehrkraft 1 makes a teacher, 0 other staff. Teacher 2 has an empty AbgeordnetAn instead of
    // NULL and still has to count as active; 6 is on leave, 7 is seconded, and 12 has an Abgang
    // date and drops out of the counts.
    db.Exec(QStringLiteral(
        "INSERT INTO lehrer (Id, Lehrkraft, ZZBeurlaubt, AbgeordnetAn, Abgang) VALUES (1, 1, 0, NULL, NULL), "
        "(2, 1, 0, '', NULL), (3, 1, 0, NULL, NULL), (4, 1, 0, NULL, NULL), (5, 1, 0, NULL, NULL), "
        "(6, 1, 1, NULL, NULL), (7, 1, 0, 'Celle', NULL), (8, 1, 0, NULL, NULL), (9, 1, 0, NULL, NULL), "
        "(10, 1, 0, NULL, NULL), (11, 1, 0, NULL, NULL), (12, 1, 0, NULL, '2020-07-31'), (13, 1, 0, NULL, NULL), "
        "(20, 0, 0, NULL, NULL), (21, 0, 1, NULL, NULL)"));
    ScriptedUserInteraction user;
    TLehrerListeFrame frame(user);
    TLehrerListe liste;
    frame.SetContent(&liste);
    EXPECT_EQ(frame.GetContent(), &liste);
    // One panel: the object names of its three labels and the text expected in each.
    struct Case {
        const char *gesamt, *weiblich, *maennlich;
        const char *erwartetGesamt, *erwartetWeiblich, *erwartetMaennlich;
    };
    // Women 1 to 7 and men 8 to 11 give 7 + 4 = 11 teachers. The "NA" rows are a part of these
    // totals: teachers 6 and 7 give 2, both women, and of the two other staff only 21 is not
    // active.
    const Case cases[] = {
        {"lblAnzahlLehrer", "lblAnzahlLehrerWeiblich", "lblAnzahlLehrerMaennlich", "11", "7", "4"},
        {"lblAnzahlLehrerNA", "lblAnzahlLehrerWeiblichNA", "lblAnzahlLehrerMaennlichNA", "2", "2", "0"},
        {"lblAnzahlMitarbeiter", "lblAnzahlMitarbeiterWeiblich", "lblAnzahlMitarbeiterMaennlich", "2", "1", "1"},
        {"lblAnzahlMitarbeiterNA", "lblAnzahlMitarbeiterWeiblichNA", "lblAnzahlMitarbeiterMaennlichNA", "1", "0", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(frame, c.gesamt), QLatin1String(c.erwartetGesamt)) << c.gesamt;
        EXPECT_EQ(Text(frame, c.weiblich), QLatin1String(c.erwartetWeiblich)) << c.weiblich;
        EXPECT_EQ(Text(frame, c.maennlich), QLatin1String(c.erwartetMaennlich)) << c.maennlich;
    }
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

TEST_F(ListenFrameTest, BothFramesHaveNothingToChangeAndRefuseAnotherList) {
    ScriptedUserInteraction user;
    TLehrerListeFrame lehrer(user);
    int gezaehlt = 0;
    // The frame gets its numbers from this function: the sexes through the reference arguments,
    // the total as result. Fixed numbers replace a query, and gezaehlt shows how often the frame
    // calls it. It is captured by reference and so declared before the frame.
    TSchuelerOhneGruppeFrame schueler([&gezaehlt](int& weiblich, int& maennlich) {
        ++gezaehlt;
        weiblich = 3;
        maennlich = 4;
        return 7;
    });
    TLehrerListe lehrerListe;
    TSchuelerOhneZuordnungListe schuelerListe;

    // isVisibleTo() tells whether the panel would show with its frame; isVisible() would be false
    // here in any case, as the frame itself is never shown.
    EXPECT_FALSE(schueler.findChild<QWidget*>("pnlAnzahl")->isVisibleTo(&schueler)) << "no list, no panel";
    schueler.SetContent(&schuelerListe);
    EXPECT_TRUE(schueler.findChild<QWidget*>("pnlAnzahl")->isVisibleTo(&schueler));
    EXPECT_EQ(gezaehlt, 1);
    EXPECT_EQ(Text(schueler, "lblAnzahlSchueler"), QStringLiteral("7"));
    EXPECT_EQ(Text(schueler, "lblAnzahlWeiblich"), QStringLiteral("3"));
    EXPECT_EQ(Text(schueler, "lblAnzahlMaennlich"), QStringLiteral("4"));

    // The class has to be checked before the frame changes, because the content set above must
    // still be there after the throw.
    EXPECT_THROW(schueler.SetContent(&lehrerListe), EInvalidCast);
    EXPECT_EQ(schueler.GetContent(), &schuelerListe) << "a refused list changes nothing";
    EXPECT_THROW(lehrer.SetContent(&schuelerListe), EInvalidCast);

    // The list needs its type spelled out, since the two addresses have different types and only
    // share the base TListenFrame.
    for (TListenFrame* frame : std::initializer_list<TListenFrame*>{&lehrer, &schueler}) {
        EXPECT_FALSE(frame->IstGeaendert());
        EXPECT_FALSE(frame->IstNeu());
        // Speichern() reports success with nothing to save, and both messages answer mrYes, so
        // code that asks before leaving the frame can go on.
        EXPECT_TRUE(frame->Speichern());
        EXPECT_EQ(frame->ShowMessageModified(true), mrYes);
        EXPECT_EQ(frame->ShowMessageNewModified(), mrYes);
        EXPECT_EQ(frame->GetModifiedHandling(), mhNothing);
        EXPECT_EQ(frame->GetHelpContext(), 0);
    }
    // Null is accepted, unlike a wrong class, and hides the panel again.
    schueler.SetContent(nullptr);
    EXPECT_FALSE(schueler.findChild<QWidget*>("pnlAnzahl")->isVisibleTo(&schueler));
}

// Shown at their size as the main window shows them: every number and caption whole, and the user's clicks, Tab and
// typing on a frame with nothing to edit change nothing and ask nothing.
TEST_F(ListenFrameTest, ShownFramesTakeClicksAndKeysWithoutChange) {
    db.Exec(QStringLiteral("INSERT INTO person (Id, Geschlecht, Deleted) VALUES (1, 'w', 0), (2, 'm', 0)"));
    db.Exec(QStringLiteral("INSERT INTO lehrer (Id, Lehrkraft, ZZBeurlaubt) VALUES (1, 1, 0), (2, 0, 1)"));
    ScriptedUserInteraction user;
    TLehrerListeFrame lehrer(user);
    int gezaehlt = 0;
    // 12 + 1234 = 1246: four digits make the width check below harder than single figures would.
    TSchuelerOhneGruppeFrame schueler([&gezaehlt](int& weiblich, int& maennlich) {
        ++gezaehlt;
        weiblich = 12;
        maennlich = 1234;
        return 1246;
    });
    TLehrerListe lehrerListe;
    TSchuelerOhneZuordnungListe schuelerListe;
    lehrer.SetContent(&lehrerListe);
    schueler.SetContent(&schuelerListe);
    const std::pair<TListenFrame*, const char*> frames[] = {{&lehrer, "LehrerListeFrame"},
                                                            {&schueler, "SchuelerOhneGruppeFrame"}};
    for (const auto& [frame, name] : frames) {
        frame->resize(640, 480);
        ShowActive(*frame);
        EXPECT_TRUE(Screenshot(*frame, QString::fromLatin1(name)));
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // sizeHint() is the width the text needs; a label narrower than that cuts it off.
            EXPECT_GE(label->width(), label->sizeHint().width())
                << name << ": " << label->objectName().toStdString() << " is cut";
            QTest::mouseClick(label, Qt::LeftButton);
        }
        QTest::mouseClick(frame, Qt::LeftButton);
        // With no focused widget the keys go to the frame. The target is chosen once, so the keys
        // after Tab still reach the same widget.
        QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        for (const Qt::Key taste : {Qt::Key_Tab, Qt::Key_A, Qt::Key_Delete, Qt::Key_Return})
            QTest::keyClick(ziel, taste);
        QTest::keyClick(ziel, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(frame->IstGeaendert()) << name;
        frame->hide();
    }
    EXPECT_EQ(Text(schueler, "lblAnzahlSchueler"), QStringLiteral("1246"));
    EXPECT_EQ(Text(schueler, "lblAnzahlMaennlich"), QStringLiteral("1234"));
    EXPECT_EQ(gezaehlt, 1) << "nothing the user did counted again";
    EXPECT_EQ(Text(lehrer, "lblAnzahlLehrer"), QStringLiteral("1"));
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
