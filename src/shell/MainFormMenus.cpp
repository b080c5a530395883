// The main window's menus, popups and view toolbar: every entry placed by object name in the catalogue's order.
// A name that no action (or submenu) of the window carries yet is skipped, so that the commands of later areas
// appear at their places as soon as their actions exist. "-" is a separator; "-name" a separator that the rights
// pass finds by that name.
#include "shell/MainForm.h"

#include "shell/ResDataModule.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <initializer_list>

namespace {

// The entries of a menu, in order.
using TEintraege = std::initializer_list<const char*>;

void Fuellen(QObject& fenster, QWidget& ziel, TEintraege eintraege) {
    for (const char* eintrag : eintraege) {
        const QString name = QString::fromLatin1(eintrag);
        if (name.startsWith(u'-')) {
            auto* trenner = new QAction(&ziel);
            trenner->setSeparator(true);
            trenner->setObjectName(name.mid(1));
            ziel.addAction(trenner);
            continue;
        }
        if (QAction* action = FindeMenuEintrag(fenster, name))
            ziel.addAction(action);
    }
}

QMenu* Untermenue(QMenu& menu, const char* name, const QString& caption, const char* actionName, int helpContext) {
    QMenu* sub = menu.addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(actionName));
    sub->setProperty("HelpContext", helpContext);
    sub->menuAction()->setProperty("HelpContext", helpContext);
    return sub;
}

} // namespace

QMenu* TMainForm::NewPopup(const QString& name, int helpContext) {
    auto* popup = new QMenu(this);
    popup->setObjectName(name);
    popup->setProperty("HelpContext", helpContext);
    FPopupKontext->Beobachten(popup);
    connect(popup, &QMenu::aboutToShow, this, &TMainForm::AktualisiereBefehle);
    return popup;
}

QAction* TMainForm::NewEintrag(QMenu* popup, const QString& name, const QString& caption, int helpContext) {
    auto* entry = new QAction(caption, popup);
    entry->setObjectName(name);
    entry->setProperty("HelpContext", helpContext);
    return entry;
}

void TMainForm::BefehlVerbinden(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        TPopupKontext::TLauf lauf(*FPopupKontext);
        handler();
    });
}

void TMainForm::AktualisiereBefehle() {
    AktualisiereSpeichernBefehle();
    AktualisiereFilterBefehle();
    for (const auto& handler : FUpdateHandler)
        handler();
    // The report menu shows once the report module has put its commands there.
    if (mnuBericht) {
        bool sichtbar = false;
        for (const QAction* action : mnuBericht->actions())
            sichtbar = sichtbar || (!action->isSeparator() && action->isVisible());
        mnuBericht->menuAction()->setVisible(sichtbar);
    }
}

void TMainForm::BuildPopups() {
    pmSchuljahrListe = NewPopup(QStringLiteral("pmSchuljahrListe"));
    pmSchuljahr = NewPopup(QStringLiteral("pmSchuljahr"));
    pmSchulgliederung = NewPopup(QStringLiteral("pmSchulgliederung"), 64);
    pmGruppe = NewPopup(QStringLiteral("pmGruppe"), 76);
    pmJahrgangsdaten = NewPopup(QStringLiteral("pmJahrgangsdaten"));
    pmSchuelerOhneGruppeListe = NewPopup(QStringLiteral("pmSchuelerOhneGruppeListe"));
    pmSchueler = NewPopup(QStringLiteral("pmSchueler"), 86);
    pmLehrerListe = NewPopup(QStringLiteral("pmLehrerListe"));
    pmLehrer = NewPopup(QStringLiteral("pmLehrer"));
}

void TMainForm::BuildMenus() {
    QMenuBar* leiste = menuBar();
    const auto hauptmenue = [this, leiste](const char* name, const QString& caption, const char* actionName,
                                           int helpContext) {
        QMenu* menu = leiste->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        if (actionName)
            menu->menuAction()->setObjectName(QLatin1String(actionName));
        menu->setProperty("HelpContext", helpContext);
        menu->menuAction()->setProperty("HelpContext", helpContext);
        return menu;
    };

    mnuDatei = hauptmenue("mnuDatei", QStringLiteral("&Datei"), nullptr, 38);
    Fuellen(*this, *mnuDatei,
            {"actBenutzerAnmelden", "actBenutzerAbmelden", "-sepExport", "actAlleExportieren",
             "actSchuelerDatenImport", "actSchuelerDatenImportCSV", "-sepHolvanImport", "actHolvanImport",
             "-sepDatensicherung"});
    if (auto* trenner = mnuDatei->findChild<QAction*>(QStringLiteral("sepHolvanImport")))
        trenner->setVisible(false);
    QMenu* sicherung =
        Untermenue(*mnuDatei, "mnuDatensicherung", QStringLiteral("Dat&ensicherung"), "actDatensicherungMenu", 38);
    Fuellen(*this, *sicherung, {"actDatensicherungDevart", "actDatensicherung", "actDatenwiederherstellung"});
    Fuellen(*this, *mnuDatei, {"-", "actProgrammBeenden"});

    mnuBearbeiten = hauptmenue("mnuBearbeiten", QStringLiteral("&Bearbeiten"), "actBearbeitenMenu", 14);
    Fuellen(*this, *mnuBearbeiten, {"actPersonSuchen", "acFotosZuordnen"});
    mnuDatenschutz = Untermenue(*mnuBearbeiten, "mnuDatenschutz", QStringLiteral("&Datenschutz"), "actDatenschutz", 0);
    mnuDatenschutz->menuAction()->setProperty("Tag", 0);
    Fuellen(*this, *mnuDatenschutz, {"acSchuljahrLoeschen", "actFotosLoeschen"});
    mnuLernmittelausleihe =
        Untermenue(*mnuBearbeiten, "mnuLernmittelausleihe", QStringLiteral("&Lernmittelausleihe"), "actLernmittelSub", 0);
    mnuLernmittelausleihe->menuAction()->setProperty("Tag", 3);
    Fuellen(*this, *mnuLernmittelausleihe, {"actButPruefen", "actLernmittel"});
    // The Edit-menu module's catalogue commands follow (SetBearbeitenModul).

    mnuAnsicht = hauptmenue("mnuAnsicht", QStringLiteral("&Ansicht"), "actAnsichtMenu", 93);
    Fuellen(*this, *mnuAnsicht,
            {"AktualisierenAction", "-", "actAllesAnzeigen", "actLaufendesSchuljahrAnzeigen",
             "actSchulgliederungAnzeigen", "actSchuljahrAnzeigen", "actAbgaengerAusblenden", "actKuerzelImBaum"});
    QMenu* sortierung = Untermenue(*mnuAnsicht, "mnuSortierung", QStringLiteral("S&ortierung"), "actSortierungMenu", 93);
    sortierung->addActions(FSortGroup->actions());
    Fuellen(*this, *mnuAnsicht,
            {"actMarker", "-", "acFilterAktiv", "acFilterInaktiv", "acFilterSelect", "-", "acZeichentabelle",
             "acToolbarShow"});

    mnuBericht = hauptmenue("mnuBericht", QStringLiteral("B&ericht"), "actBerichtMenu", 98);
    // "&Berichte" is the report module's submenu, rebuilt each time the menu opens; its commands follow.
    Fuellen(*this, *mnuBericht,
            {"mnuBerichte", "acDebugAlleBerichte", "-", "actBerichtAnzeigen", "actBerichtErstellen",
             "actVorschauDateiOeffnen"});

    mnuStatistik = hauptmenue("mnuStatistik", QStringLiteral("&Statistik"), "actStatistikMenu", 120);

    mnuExtras = hauptmenue("mnuExtras", QStringLiteral("E&xtras"), "actExtrasMenu", 6);
    Fuellen(*this, *mnuExtras,
            {"actAutoSave", "actMouseONOFF", "-", "actOptionen", "actBenutzerverwaltung", "-",
             "actSchuldatenAbgleich", "actVerkoTool", "-", "actVerknuefpung", "actAnmelden", "actKHXInstaller"});

    mnuHilfe = hauptmenue("mnuHilfe", QStringLiteral("&Hilfe"), "actHilfeMenu", 124);
    Fuellen(*this, *mnuHilfe,
            {"actInhalt", "actHilfePDF", "HelpContextAction1", "-", "actBerichtsbeschreibungenCHM",
             "actBerichtsbeschreibungen", "actVersionshinweiseBerichte", "actHilfeFastReport",
             "actHilfeFastReportDev", "-", "actVerkoForum", "actSorvoWWW", "-", "actWebBerichtUpdate",
             "actWebUpdateMitLog", "actWebUpdate", "-", "actUeberVerko"});

    // The popups of the tree, one per node class; "...Berichte" are the report submenus of the report menus.
    Fuellen(*this, *pmSchuljahrListe, {"miNeuesSchuljahr"});
    Fuellen(*this, *pmSchuljahr,
            {"miNeueSchulgliederung", "miLaufendesSchuljahr", "miSchuljahrEntfernen", "miSchuljahrBerichte",
             "actKurseZuweisen", "-", "actHolvanExport", "actHolvanLehrmittelExport"});
    Fuellen(*this, *pmSchulgliederung,
            {"miNeueGruppe", "miSchulgliederungBerichte", "miSchulgliederungEntfernen", "AusgewaelteSchlerexportieren",
             "actSchulgliederungKopieren", "actKurseZuweisen", "actLernmittel", "-", "actTirasolExport",
             "actKlassenverbandartenReset", "actSEK2Klassenverband", "-", "actHolvanExport",
             "actHolvanLehrmittelExport"});
    Fuellen(*this, *pmGruppe,
            {"miGruppeBerichte", "miGruppeEntfernen", "-", "actKurseZuweisen", "actLernmittel",
             "miFachvorgabenZuweisen", "miFachvorgabenKopieren", "miFachvorgabenEinfuegen", "-",
             "miGruppenwechselZuruecknehmenGruppenweise", "actGruppenwechsel"});
    Fuellen(*this, *pmJahrgangsdaten,
            {"miJahrgangsdatenBerichte", "miJahrgangsdatenEntfernen", "miExportSchuelerAusJahrgang",
             "miGruppenwechselZuruecknehmen", "actGruppenwechsel", "actKurseZuweisen", "-",
             "miJahrgangsdatenZwischenablage"});
    Fuellen(*this, *pmSchuelerOhneGruppeListe,
            {"actNeuerSchueler", "actAufnahme", "miSchuelerOhneGruppeBerichte", "acAusgewaehlteSchuelerLoeschen"});
    Fuellen(*this, *pmSchueler,
            {"acSchuelerEntfernen", "miSchuelerExportieren", "actAufnahme", "miSchuelerBerichte", "-",
             "miSchuelerZwischenablage"});
    Fuellen(*this, *pmLehrerListe, {"miLehrerListeBerichte", "miNeuerLehrer"});
    Fuellen(*this, *pmLehrer, {"miLehrerBerichte", "miLehrerEntfernen"});

    // Every menu re-evaluates the commands' rules before it shows. A submenu none of whose commands exists yet
    // stays out of sight.
    for (QMenu* menu : leiste->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::AktualisiereBefehle);
        if (menu->parent() != leiste && menu->actions().isEmpty())
            menu->menuAction()->setVisible(false);
    }

    BuildToolbar();
}

void TMainForm::BuildToolbar() {
    atbAnsicht = addToolBar(QStringLiteral("Ansicht"));
    atbAnsicht->setObjectName("atbAnsicht");
    atbAnsicht->setProperty("HelpContext", 95);
    atbAnsicht->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Fuellen(*this, *atbAnsicht,
            {"actAllesAnzeigen", "actLaufendesSchuljahrAnzeigen", "actSchulgliederungAnzeigen", "-",
             "actAbgaengerAusblenden", "actKuerzelImBaum", "-", "actPersonSuchen", "-", "acSortAlphabetisch",
             "acSortMJ", "acSortJM", "-", "acZeichentabelle", "-", "acFilterAnAus", "acFilterSelect", "-", "actMarker",
             "actAutoSave"});
    connect(acToolbarShow, &QAction::toggled, atbAnsicht, &QWidget::setVisible);
    connect(atbAnsicht, &QToolBar::visibilityChanged, acToolbarShow, &QAction::setChecked);
}
