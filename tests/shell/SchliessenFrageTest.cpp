// The question before the program ends: the backup warning for a user with right 5 whose last backup is 15 or
// more whole days ago or who never backed up, the plain question otherwise.
#include "shell/MainForm.h"
#include "shell/SchliessenFrage.h"

#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Right 5 decides first: without it even a user who never backed up gets the plain question.
TEST(SchliessenFrageTest, BackupWarningByRightAndDaysSinceTheLastBackup) {
    const QString plain = QStringLiteral("Soll das Programm wirklich beendet werden?");
    const QString rest = QStringLiteral("Es wird dringend empfohlen, vor dem Verlassen des Programms eine "
                                        "Datensicherung durchzuführen.\r\nSoll das Programm dennoch ohne "
                                        "Datensicherung beendet werden?");
    // The fraction 0.75 is exact in binary, so taking off 15.0 leaves exactly 15 days and the row
    // on the limit can't slip to 14 by rounding.
    const TDateTime jetzt = TDateTime::EncodeDate(2026, 12, 15) + 0.75; // 18:00
    struct Case {
        const char* name;
        bool recht5;
        // Fractions show that elapsed time counts, not calendar dates: 14.9 days before 15
        // December 18:00 is 30 November 20:24, 15 dates back but only 14 whole days, so no
        // warning. Likewise 100.2 is reported as 100.
        double tage; // < 0: never backed up
        QString text;
        bool warnung;
    };
    const Case cases[] = {
        {"right 5, never", true, -1, QStringLiteral("Es wurde noch keine Datensicherung durchgeführt.\r\n") + rest,
         true},
        {"right 5, 14 days", true, 14.9, plain, false},
        {"right 5, 15 days", true, 15.0, QStringLiteral("Die letzte Datensicherung erfolgte vor 15 Tagen.\r\n") + rest,
         true},
        {"right 5, 100 days", true, 100.2,
         QStringLiteral("Die letzte Datensicherung erfolgte vor 100 Tagen.\r\n") + rest, true},
        {"no right 5, never", false, -1, plain, false},
        {"no right 5, 14 days", false, 14, plain, false},
        {"no right 5, 15 days", false, 15, plain, false},
        {"no right 5, 100 days", false, 100, plain, false},
    };
    for (const Case& c : cases) {
        // A default TDateTime stands for "never backed up".
        const TDateTime backup = c.tage < 0 ? TDateTime() : jetzt - c.tage;
        const TSchliessenFrage frage = TSchliessenFrage::Fuer(c.recht5, backup, jetzt);
        EXPECT_EQ(frage.Text, c.text) << c.name;
        EXPECT_EQ(frage.BackupWarnung, c.warnung) << c.name;
        EXPECT_EQ(frage.Kind, c.warnung ? TUserMessageKind::Warning : TUserMessageKind::Confirmation) << c.name;
        // With the warning the preselected answer is No, so a quick Enter keeps the program open.
        EXPECT_EQ(frage.DefaultButton, c.warnung ? TUserAnswer::No : TUserAnswer::Yes) << c.name;
    }
}

// The filter's name is ignored while the filter is off, even if one is passed.
TEST(SchliessenFrageTest, CaptionNamesTheActiveFilter) {
    EXPECT_EQ(TMainForm::MainCaption(false, QStringLiteral("Neue")), QStringLiteral("Verko"));
    EXPECT_EQ(TMainForm::MainCaption(true, QStringLiteral("Neue")), QStringLiteral("Verko [Filter: \"Neue\"]"));
}

} // namespace
} // namespace verko::test
