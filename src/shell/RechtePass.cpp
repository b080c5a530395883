#include "shell/RechtePass.h"

#include "controls/TreeObjectMapping.h"
#include "model/ApplicationData.h"
#include "model/RechteProvider.h"
#include "model/SchuljahrListe.h"
#include "network/ProxyEinstellungen.h"
#include "shell/BearbeitenMenuModul.h"
#include "shell/BerichtMenuModul.h"
#include "shell/StatistikMenuModul.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

void Verstecken(QObject* owner, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (auto* action = owner->findChild<QAction*>(QLatin1String(name)))
            action->setVisible(false);
}

// After the rights pass: a submenu left without a visible entry (its own submenus judged first) is hidden, so a
// reader finds no empty "Dat&ensicherung". True when the menu keeps a visible entry.
bool LeereUntermenuesVerstecken(QMenu& menu) {
    bool sichtbar = false;
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu(); sub && sub != &menu) {
            if (!LeereUntermenuesVerstecken(*sub))
                action->setVisible(false);
        }
        sichtbar = sichtbar || (!action->isSeparator() && action->isVisible());
    }
    return sichtbar;
}

void Freigeben(QObject* owner, std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names)
        if (auto* action = owner->findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(enabled);
}

} // namespace

bool TRechtePass::Anwenden(const TZiele& ziele, const IRechteProvider* rechte, int benutzerId) {
    const auto recht = [rechte](int nummer) { return rechte && rechte->HatRecht(nummer); };
    const bool platzhalter = benutzerId == cPlatzhalterBenutzer;
    // The placeholder user gets nothing but ending, logging in and the about box, whatever his role holds; the
    // steps below that enable by right ask for these rights only.
    const bool r1 = recht(1) && !platzhalter;
    const bool r3 = recht(3) && !platzhalter;
    const bool r7 = recht(7) && !platzhalter;
    const bool rSicherung = (recht(5) || recht(6)) && !platzhalter;

    for (QAction* action : *ziele.Aktionen) {
        // The sort commands' Tag is their sort code; they stay for everyone.
        if (ziele.Sortierung && ziele.Sortierung->actions().contains(action))
            continue;
        const int tag = action->property("Tag").toInt();
        action->setEnabled((tag == 0 || r1 || recht(tag)) && !platzhalter);
        if (!action->isEnabled())
            action->setVisible(false);
    }
    if (ziele.Sortierung)
        for (QAction* sort : ziele.Sortierung->actions()) {
            sort->setVisible(true);
            sort->setEnabled(true);
        }
    if (TTreeObjectMapping* lehrer = ziele.LehrerKnoten) {
        lehrer->Caption =
            r3 ? QStringLiteral("Lehrer & Mitarbeiter") : QStringLiteral("Lehrer & Mitarbeiter (Zugriff verweigert)");
        lehrer->PopupMenu = r3 ? ziele.LehrerPopup : nullptr;
    }
    if (platzhalter)
        for (const char* name : {"actProgrammBeenden", "actBenutzerAnmelden", "actUeberVerko"})
            if (auto* action = ziele.Fenster->findChild<QAction*>(QLatin1String(name))) {
                action->setVisible(true);
                action->setEnabled(true);
            }

    // Commands and popup entries enabled by right (those that exist in this window).
    Freigeben(ziele.Fenster,
              {"actLernmittel", "acFotosZuordnen", "miNeueGruppe", "miSchulgliederungEntfernen", "actTirasolExport",
               "miNeuerLehrer", "miNeueSchulgliederung", "miLaufendesSchuljahr", "miSchuljahrEntfernen",
               "miJahrgangsdatenEntfernen", "miGruppenwechselZuruecknehmen",
               "miGruppenwechselZuruecknehmenGruppenweise", "miSchuelerEntfernen", "miLehrerEntfernen",
               "miGruppeEntfernen", "miFachvorgabenZuweisen", "miFachvorgabenKopieren", "miFachvorgabenEinfuegen"},
              r3);
    Freigeben(ziele.Fenster, {"AusgewaelteSchlerexportieren", "miExportSchuelerAusJahrgang", "miSchuelerExportieren"}, r7);
    if (auto* loeschen = ziele.Fenster->findChild<QAction*>(QStringLiteral("acSchuljahrLoeschen")))
        loeschen->setEnabled(recht(12) && !platzhalter && AppData().SchuljahrListe() &&
                             AppData().SchuljahrListe()->GetAeltesteSchuljahr());
    if (!r3) {
        Verstecken(ziele.Fenster, {"actLernmittel",
                          "actLernmittelSub",
                          "acFotosZuordnen",
                          "AusgewaelteSchlerexportieren",
                          "miNeueGruppe",
                          "miSchulgliederungEntfernen",
                          "actTirasolExport",
                          "miNeuerLehrer",
                          "miNeueSchulgliederung",
                          "miLaufendesSchuljahr",
                          "miSchuljahrEntfernen",
                          "miJahrgangsdatenEntfernen",
                          "miGruppenwechselZuruecknehmen",
                          "miGruppenwechselZuruecknehmenGruppenweise",
                          "miSchuelerEntfernen",
                          "miSchuelerExportieren",
                          "miLehrerEntfernen",
                          "miGruppeEntfernen",
                          "miFachvorgabenZuweisen",
                          "miFachvorgabenKopieren",
                          "miFachvorgabenEinfuegen"});
        // The main-menu entries by identity: "&Datenschutz", "Standorte bearbeiten...", "Lehrämter
        // bearbeiten..." and the Extras menu.
        Verstecken(ziele.Fenster, {"actDatenschutz"});
        if (ziele.Bearbeiten)
            for (QAction* action : ziele.Bearbeiten->Actions())
                if (action->objectName() == QLatin1String("actStandorteBearbeiten") ||
                    action->objectName() == QLatin1String("LehraemterBearbeitenAction"))
                    action->setVisible(false);
        if (ziele.ExtrasMenu)
            ziele.ExtrasMenu->menuAction()->setVisible(false);
    }
    if (ziele.Bearbeiten) {
        ziele.Bearbeiten->CheckRechte(rechte);
        if (platzhalter)
            for (QAction* action : ziele.Bearbeiten->Actions()) {
                action->setEnabled(false);
                action->setVisible(false);
            }
    }
    if (IBerichtMenuModul* berichtModul = ziele.Berichte) {
        berichtModul->CheckRechte(rechte);
        if (platzhalter)
            for (QAction* action : berichtModul->BerichtMenuActions()) {
                action->setEnabled(false);
                action->setVisible(false);
            }
    }
    // Shown again for every login; the rule of right 7 below may hide it.
    if (ziele.StatistikMenu)
        ziele.StatistikMenu->menuAction()->setVisible(true);
    if (ziele.Statistik) {
        ziele.Statistik->CheckRechte(rechte);
        if (platzhalter)
            for (QAction* action : ziele.Statistik->StatistikMenuActions())
                if (action) {
                    action->setEnabled(false);
                    action->setVisible(false);
                }
    }
    if (!r7)
        // The separator above "&Alle Schüler exportieren...", the CSV import and the statistics menu.
        Verstecken(ziele.Fenster, {"sepExport", "actSchuelerDatenImportCSV", "actStatistikMenu"});
    if (!rSicherung)
        // The separator above "Dat&ensicherung" and the import from the other program.
        Verstecken(ziele.Fenster, {"sepDatensicherung", "actHolvanImport"});
    UpdateAktionenFreigeben(*ziele.Fenster, rechte, ziele.ReportPath);
    for (QAction* action : ziele.Navigation)
        if (action)
            action->setEnabled(r3);
    if (ziele.AutoSave)
        ziele.AutoSave->setVisible(r3);
    if (auto* marker = ziele.Fenster->findChild<QAction*>(QStringLiteral("actMarker")))
        marker->setVisible(r3);
    for (const char* name : {"acSchuljahrLoeschen", "miExportSchuelerAusJahrgang"})
        if (auto* action = ziele.Fenster->findChild<QAction*>(QLatin1String(name)))
            action->setVisible(action->isEnabled());
    if (ziele.MenuBar)
        for (QAction* hauptmenue : ziele.MenuBar->actions())
            if (QMenu* menu = hauptmenue->menu())
                LeereUntermenuesVerstecken(*menu);
    return r3;
}

void TRechtePass::UpdateAktionenFreigeben(QObject& fenster, const IRechteProvider* rechte,
                                          const QString& reportPath) {
    const bool internetAus = [&fenster] {
        if (!fenster.findChild<QAction*>(QStringLiteral("actWebUpdate")) &&
            !fenster.findChild<QAction*>(QStringLiteral("actWebBerichtUpdate")))
            return false;
        try {
            // Read as the updater reads it: the role's row, else the global one. A read with default 0 would stay
            // in the role's store and hide the global proxy setting from the update searches.
            return InternetVerbindungDeaktiviert(AppData().ConfigRolle(), AppData().Config());
        } catch (...) {
            return false;
        }
    }();
    const std::pair<const char*, int> updates[] = {{"actWebUpdate", 9}, {"actWebBerichtUpdate", 10}};
    for (const auto& [name, nummer] : updates) {
        auto* action = fenster.findChild<QAction*>(QLatin1String(name));
        if (!action)
            continue;
        const bool enabled = RechtErlaubt(rechte, nummer) && !internetAus;
        action->setEnabled(enabled);
        // The legacy program search ("...ALT") stays hidden; "P&rogramm-Updates suchen" is its successor.
        action->setVisible(enabled && action->objectName() != QLatin1String("actWebUpdate"));
    }
    if (auto* beschreibungen = fenster.findChild<QAction*>(QStringLiteral("actBerichtsbeschreibungen")))
        beschreibungen->setEnabled(
            QFileInfo::exists(QDir(reportPath).filePath(QStringLiteral("Berichtsbeschreibungen.pdf"))));
}
