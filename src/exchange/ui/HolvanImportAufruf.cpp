/*
 * Runs the import command from the first check to the final clean-up. The command asks for the
 * open changes to be settled, checks the school's data, closes the views, flushes the data and
 * then starts the importer. The importer does not know the windows: it reaches the start dialog,
 * the progress window and the main window through the interface implemented here.
 */
#include "exchange/ui/HolvanImportAufruf.h"

#include "exchange/HolvanImporter.h"
#include "exchange/ui/HolvanImportProgressForm.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/Schule.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "opf/ObjectErrors.h"

#include <QtWidgets/QWidget>

namespace {

class THolvanImportFenster : public IHolvanImportOberflaeche {
public:
    THolvanImportFenster(QWidget* hauptfenster, IUserInteraction& ui, THolvanImportForm::TZusatzWarnung warnung,
                         std::function<void()> aktualisieren)
        : FHauptfenster(hauptfenster), FUI(ui), FWarnung(std::move(warnung)),
          FAktualisieren(std::move(aktualisieren)) {}

    // The folder and options passed in preset the dialog. The four arguments are overwritten only
    // after it was accepted, so a cancelled dialog leaves the caller's values as they were.
    bool StartDialog(QString& verzeichnis, THolvanImportOptions& optionen, TDataCodePage& codePage,
                     QStringList& dateien) override {
        THolvanImportForm dialog(FHauptfenster, FWarnung);
        dialog.SetImportDir(verzeichnis);
        dialog.SetImportOptions(optionen);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        verzeichnis = dialog.ImportDir();
        optionen = dialog.ImportOptions();
        codePage = dialog.CodePage();
        dateien = dialog.ImportFiles();
        return true;
    }
    // The caller owns the returned window and ends it by releasing the pointer. It is shown
    // without blocking, so the import can go on behind it.
    std::unique_ptr<IHolvanImportFortschritt> OeffneFortschritt() override {
        auto fenster = std::make_unique<THolvanImportProgressForm>(FHauptfenster, FUI);
        fenster->show();
        return fenster;
    }
    void HauptfensterAktiv(bool aktiv) override {
        if (FHauptfenster)
            FHauptfenster->setEnabled(aktiv);
    }
    void Aktualisieren() override {
        // The command passes an empty function here, and calling an empty std::function throws.
        if (FAktualisieren)
            FAktualisieren();
    }

private:
    QWidget* FHauptfenster;
    IUserInteraction& FUI;
    THolvanImportForm::TZusatzWarnung FWarnung;
    std::function<void()> FAktualisieren;
};

} // namespace

QString HolvanImportVoraussetzungen() {
    TApplicationData& app = AppData();
    TtiObjectErrors fehler;
    const bool schuleGueltig = app.Schule()->IsValid(fehler);
    bool vorgaben = false;
    // Entries marked as deleted do not count: a list holding only deleted school forms is treated
    // like an empty one.
    for (const TSchulformVorgaben* vorgabe : *app.Schule()->SchulformVorgaben())
        vorgaben = vorgaben || !vorgabe->Deleted();
    if (schuleGueltig && vorgaben)
        return QString();
    if (schuleGueltig)
        return QStringLiteral("Um Schüler importieren zu können, müssen die zu importierenden Schulformen ausgewählt "
                              "werden.");
    if (vorgaben)
        return QStringLiteral("Um Schüler importieren zu können, müssen erst die Mindestangaben zur Schule getätigt "
                              "werden.");
    return QStringLiteral("Um Schüler importieren zu können,  müssen erst die Mindestangaben zur Schule getätigt und "
                          "die zu importierenden Schulformen ausgewählt werden.");
}

void HolvanImportAusfuehren(QWidget* hauptfenster, IUserInteraction& ui,
                            THolvanImportForm::TZusatzWarnung zusatzWarnung, std::function<void()> aktualisieren) {
    // The importer keeps working with a pointer to this object, so it is declared first and
    // thereby destroyed last.
    THolvanImportFenster fenster(hauptfenster, ui, std::move(zusatzWarnung), std::move(aktualisieren));
    THolvanImporter importer(ui, &fenster);
    importer.Importieren();
}

void HolvanImportBefehl(IHolvanImportHauptfenster& hauptfenster, THolvanImportForm::TZusatzWarnung zusatzWarnung) {
    if (!hauptfenster.CheckDetailViewModified())
        return;
    IUserInteraction& ui = hauptfenster.UI();
    // Checked before anything is closed, so that a refusal leaves the detail frame and the tree
    // standing.
    if (const QString hinweis = HolvanImportVoraussetzungen(); !hinweis.isEmpty()) {
        ui.Inform(QString(), hinweis);
        return;
    }
    hauptfenster.DetailUndBaumSchliessen();
    // From here on the main window has lost its views, so the refresh sits in a destructor: it
    // runs on a normal end and also when the flush, the import or the clean-up throws.
    struct Wieder {
        IHolvanImportHauptfenster& H;
        ~Wieder() { H.Aktualisieren(); }
    } wieder{hauptfenster};
    AppData().Flush(false);
    // No refresh function is passed, because the guard above refreshes once, after the clean-up
    // below has removed its records.
    HolvanImportAusfuehren(hauptfenster.Fenster(), ui, std::move(zusatzWarnung), {});
    DeleteJahrgangsdatenOhneGruppeUndStatus0(-1, ui);
}
