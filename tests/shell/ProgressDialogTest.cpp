/*
 * Checks two progress windows, one driven by mode and position, the other by the begin, work and
 * end events of a transfer. In the first, the mode picks the caption and the wording, and each new
 * position rewrites the text and moves the bar. In the second, the size given at the beginning is
 * the base for the percentage until the end event resets the display. The tests read the child
 * widgets by object name, so renaming a widget breaks them.
 */
#include "shell/ProgressDialog.h"
#include "DialogTestSupport.h"
#include "shell/Fortschrittanz.h"
#include "shell/ModalDialog.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

namespace {

using verko::test::Child;

// Two kinds of wording are covered: counts that name the maximum, as in "7 von 120", and
// percentages. The percentage rows all use a maximum of 100, so position and percentage are the
// same number there.
TEST(ProgressDialog, ModeSetsCaptionAndPositionText) {
    struct Case {
        TProgressMode mode;
        int position;
        int max;
        const char* caption;
        const char* text;
    } cases[] = {
        {pmExport, 7, 120, "Daten werden exportiert...", "7 von 120 Datensätzen geschrieben"},
        {pmImport, 120, 120, "Daten werden importiert...", "120 von 120 Datensätzen gelesen"},
        {pmZip, 40, 100, "Daten werden gepackt...", "40% gepackt"},
        {pmUnzip, 5, 100, "Daten werden entpackt...", "5% entpackt"},
        {pmExportFoto, 3, 10, "Fotos werden exportiert...", "3 von 10 Fotos exporiert"},
        {pmMySQLDump, 99, 100, "Sicherung wird erstellt...", "99% erstellt"},
        {pmMySQLRestore, 0, 100, "Sicherung wird eingelesen...", "0% eingelesen"},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, so no caption or text is left over from the mode before.
        TProgressDialog dialog;
        dialog.SetModus(c.mode);
        dialog.SetMin(0);
        dialog.SetMax(c.max);
        dialog.SetPosition(c.position);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(Child<QLabel>(&dialog, "lblProzent")->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(Child<QProgressBar>(&dialog, "ProgressBar")->value(), c.position) << c.text;
        EXPECT_EQ(dialog.Position(), c.position) << c.text;
    }
}

// pmNix has no wording of its own: switching to it keeps whatever the last mode wrote.
TEST(ProgressDialog, NixModeLeavesCaptionAndText) {
    TProgressDialog dialog;
    EXPECT_EQ(dialog.Modus(), pmNix);
    EXPECT_EQ(dialog.windowTitle(), "Daten werden exportiert...");
    dialog.SetModus(pmZip);
    dialog.SetMax(100);
    dialog.SetPosition(10);
    dialog.SetModus(pmNix);
    // The position is still stored, so Position() gives 20 while the label keeps the "10%" written
    // under pmZip.
    dialog.SetPosition(20);
    EXPECT_EQ(dialog.windowTitle(), "Daten werden gepackt...");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblProzent")->text(), "10% gepackt");
    EXPECT_EQ(dialog.Position(), 20);
}

TEST(ProgressDialog, CanAbortShowsTheButtonAndSetsTheHeight) {
    TProgressDialog dialog;
    // Qt reports a child as visible only while its window is shown, so without this the button
    // checks would say nothing about SetCanAbort.
    dialog.show();
    auto* button = Child<QPushButton>(&dialog, "btnAbbrechen");
    EXPECT_EQ(button->text(), "Abbrechen");
    dialog.SetCanAbort(false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(dialog.height(), 93);
    dialog.SetCanAbort(true);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(dialog.height(), 119);

    int requests = 0;
    QObject::connect(&dialog, &TProgressDialog::AbortRequested, [&requests] { ++requests; });
    EXPECT_FALSE(dialog.Aborted());
    button->click();
    EXPECT_TRUE(dialog.Aborted());
    // The click sets the result and the flag and sends the signal once, but does not close the
    // dialog.
    EXPECT_EQ(dialog.result(), mrAbort);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(dialog.isVisible()); // the run that owns it decides when it goes
}

TEST(Fortschrittanz, WorkEventsDriveLabelsAndBar) {
    TFortschrittanz form;
    auto* bar = Child<QProgressBar>(&form, "pbFortschritt");
    EXPECT_TRUE(Child<QLabel>(&form, "Label3")->font().bold());

    form.WorkBegin(1234);
    EXPECT_EQ(form.Label3()->text(), "0");
    EXPECT_EQ(form.Label4()->text(), "");
    // The size is shown in thousands with two decimals, padded to five characters: 1234 / 1000
    // gives " 1,23". The 2500000 further down needs seven characters and is not cut.
    EXPECT_EQ(form.Label5()->text(), " 1,23");
    EXPECT_EQ(bar->maximum(), 1234);
    EXPECT_EQ(form.ProgressMax(), 1234);
    EXPECT_EQ(form.Step(), 1000);

    // 617 of 1234 is exactly half, hence "50" in Label4.
    form.Work(617);
    EXPECT_EQ(bar->value(), 617);
    EXPECT_EQ(form.Label3()->text(), "617");
    EXPECT_EQ(form.Label4()->text(), "50");
    EXPECT_EQ(form.Step(), 617);

    form.WorkBegin(2500000);
    EXPECT_EQ(form.Label5()->text(), "2500,00");

    // The end empties the labels and sets the maximum to 1, not 0.
    form.WorkEnd();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(form.Label3()->text(), "");
    EXPECT_EQ(form.Label4()->text(), "");
    EXPECT_EQ(form.ProgressMax(), 1);
    EXPECT_EQ(form.Step(), 1);
}

// With size 0 there is nothing to divide by, so the percentage has to be set to 0 without the
// division.
TEST(Fortschrittanz, TransferOfSizeZeroReportsZeroPercent) {
    TFortschrittanz form;
    form.WorkBegin(0);
    form.Work(0);
    EXPECT_EQ(form.Label4()->text(), "0");
    EXPECT_EQ(form.Label5()->text(), " 0,00");
}

} // namespace
