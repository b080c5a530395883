// VerkoCSVKonverter: turns a CSV pupil list into an exchange file or a ZIP container for another school. Its kind
// is the main program's (the kind comes from the file name), so it reads the same configuration and database.
// Start order: the start steps all three programs share (private log and options files, a killed run's leftovers
// wiped), the main window, the backup data module, the pictures, the event loop; the window connects the database
// before it shows and opens the command line's CSV file a second after it is first activated.
#include "base/Exception.h"
#include "csvkonverter/BeendenBeiSignal.h"
#include "csvkonverter/KonverterApplication.h"
#include "csvkonverter/KonverterForm.h"
#include "csvkonverter/KonverterStart.h"
#include "exchange/ui/CSVSchuelerSelectForm.h"
#include "model/Options.h"
#include "persistence/AdminConnectionFactory.h"
#include "persistence/BackupDatenModul.h"
#include "persistence/PersistenceLayerDevartMySQL.h"
#include "shell/BackupDialogs.h"
#include "shell/DeutscheOberflaeche.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ProgrammStart.h"
#include "shell/ResDataModule.h"

int main(int argc, char** argv) {
    TKonverterApplication app(argc, argv);
    DeutscheOberflaecheEinrichten(app);
    QApplication::setApplicationName(QStringLiteral("CSV-Konverter"));
    TMessageBoxUserInteraction::SetApplicationTitle(QStringLiteral("CSV-Konverter"));
    int result = 1;
    try {
        // Ended by a signal, the program still returns from here: the window's working files go with it.
        TBeendenBeiSignal signale;
        ProgrammStart(false);
        TtiPersistenceLayerDevartMySQL::Register();
        TMessageBoxUserInteraction ui;
        TBackupDialogs backupDialoge;
        TBackupDatenModul backup(Options(), ui, TAdminConnectionFactory::Default(), backupDialoge);
        TResDataModule::ilCommon(); // the pictures before the first window paints
        TCSVKonverterForm fenster(nullptr, &backup);
        fenster.SetFilename(CSVDateiAusArgumenten(QApplication::arguments()));
        // "Beenden" and the close box end the program.
        QObject::connect(&fenster, &QDialog::finished, &app, &QCoreApplication::quit);
        fenster.show();
        result = QApplication::exec();
        TCSVSchuelerSelectForm::DoRelease();
    } catch (const std::exception& e) {
        TMessageBoxUserInteraction().Error(QString(), ExceptionText(e));
    }
    TtiPersistenceLayerDevartMySQL::Unregister();
    return result;
}
