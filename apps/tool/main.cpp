// VerkoTool: the maintenance program. Its kind comes from its file name ("VerkoTool"), so the options it reads
// are never written back. Start order: the title, the start steps all three programs share (private log and options
// files, a killed run's leftovers wiped), the main window with the database login, the progress window, the event
// loop, in which the program-user login runs. A failed or cancelled login ends the program; a local database server
// it started is stopped in any case.
#include "base/Exception.h"
#include "model/Options.h"
#include "model/VerkoIBAN.h"
#include "persistence/DBControl.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ProgrammStart.h"
#include "shell/ProgressDialog.h"
#include "tool/ToolApplication.h"
#include "tool/ToolMainForm.h"

int main(int argc, char** argv) {
    TToolApplication app(argc, argv);
    DeutscheOberflaecheEinrichten(app);
    QApplication::setApplicationName(QStringLiteral("Verko-Tool"));
    TMessageBoxUserInteraction::SetApplicationTitle(QStringLiteral("Verko-Tool"));
    // "/blz <file>" names the bank-code file, as for the main program.
    TVerkoIBAN::SetBLZFileSwitch(TVerkoIBAN::BLZFileSwitchFromArguments(QApplication::arguments().mid(1)));
    int result = 0;
    try {
        ProgrammStart(false);
        TToolMainForm mainForm(Options());
        if (mainForm.FormCreate()) {
            TProgressDialog progress(&mainForm);
            mainForm.SetProgressDialog(&progress);
            mainForm.show();
            result = QApplication::exec();
        }
    } catch (const std::exception& e) {
        TMessageBoxUserInteraction().Error(QString(), ExceptionText(e));
        result = 1;
    }
    TDBControl::FreeInstance();
    return result;
}
