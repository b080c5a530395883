// The main window's menus, popups and view toolbar: every entry placed by object name in the catalogue's order.
// A name that no action (or submenu) of the window carries is a fault of the program: it is left out of the menu
// and recorded (UnbekannteMenuEintraege), which the catalogue's test asserts empty. "-" is a separator; "-name" a
// separator that the rights pass finds by that name.
#include "shell/MainForm.h"

#include "shell/ResDataModule.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include <initializer_list>

namespace {

// The entries of a menu, in order.
using TEintraege = std::initializer_list<const char*>;

// Appends the entries to a menu or toolbar in list order. An action is looked up, not made, so its
// command must exist before this runs. The same action can stand in several places, as
// actKurseZuweisen does in four popups, and then shares its text, enabled state and visibility
// among them.
void Fuellen(QObject& fenster, QWidget& ziel, QStringList& unbekannt, TEintraege eintraege) {
    for (const char* eintrag : eintraege) {
        const QString name = QString::fromLatin1(eintrag);
        if (name.startsWith(u'-')) {
            auto* trenner = new QAction(&ziel);
            trenner->setSeparator(true);
            // The dash is cut off: "-sepExport" becomes "sepExport" and a plain "-" gets an empty
            // name. The separator is a child of its menu, so it can be found there by that name.
            trenner->setObjectName(name.mid(1));
            ziel.addAction(trenner);
            continue;
        }
        if (QAction* action = FindeMenuEintrag(fenster, name)) {
            ziel.addAction(action);
        } else {
            // The gap is both logged and collected, and the loop goes on with the next entry.
            // Nothing removes duplicates: a name missing from a menu and from the toolbar is
            // recorded twice.
            qWarning("Menu entry without command: %s", eintrag);
            unbekannt << name;
        }
    }
}

// A toolbar picture: the freedesktop theme's icon of that name, else a small drawn sign, so that the bar shows
// pictures (its hints name the commands) even without an icon theme.
QIcon LeistenBild(const char* themeName, const QString& zeichen) {
    QIcon icon = QIcon::fromTheme(QLatin1String(themeName));
    // An icon can be non-null and still offer no sizes, which would leave an empty button, so both
    // are tested before the theme's picture is taken.
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
        return icon;
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 70, 120), 2));
    painter.setBrush(QColor(225, 235, 250));
    // The frame runs from 2 to 30 in a picture of 32, so the pen of width 2, which reaches one
    // pixel outwards, is not cut off at the edge.
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
    QFont font = painter.font();
    font.setBold(true);
    // Two characters have to fit side by side: "AZ" is drawn at 13 pixels, a single "A" at 18.
    font.setPixelSize(zeichen.size() > 1 ? 13 : 18);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, zeichen);
    return QIcon(bild);
}

// The submenu and the action that opens it are separate objects with separate names, so either can
// be looked up. The help context is set on both for the same reason. addMenu appends at the end,
// so the call has to come at the place where the submenu should stand.
QMenu* Untermenue(QMenu& menu, const char* name, const QString& caption, const char* actionName, int helpContext) {
    QMenu* sub = menu.addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    sub->menuAction()->setObjectName(QLatin1String(actionName));
    sub->setProperty("HelpContext", helpContext);
    sub->menuAction()->setProperty("HelpContext", helpContext);
    return sub;
}

} // namespace

// AktualisiereBefehle is connected here, when the popup is made. Qt calls slots in the order they
// were connected, so a handler added later by BuildPopupHandler runs after it and has the last
// word on the entries of its popup.
QMenu* TMainForm::NewPopup(const QString& name, int helpContext) {
    auto* popup = new QMenu(this);
    popup->setObjectName(name);
    popup->setProperty("HelpContext", helpContext);
    FPopupKontext->Beobachten(popup);
    connect(popup, &QMenu::aboutToShow, this, &TMainForm::AktualisiereBefehle);
    return popup;
}

// Only makes the entry; Fuellen places it in the popup later. The popup has to be the parent,
// because Freigeben searches for entries among the popup's children.
QAction* TMainForm::NewEintrag(QMenu* popup, const QString& name, const QString& caption, int helpContext) {
    auto* entry = new QAction(caption, popup);
    entry->setObjectName(name);
    entry->setProperty("HelpContext", helpContext);
    return entry;
}

void TMainForm::BefehlVerbinden(QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] {
        // The object lives exactly as long as the handler runs and is also destroyed when the
        // handler throws. Handlers ask FPopupKontext through KontextKnoten during that time, so a
        // command that needs its node should be connected through here and not directly.
        TPopupKontext::TLauf lauf(*FPopupKontext);
        handler();
    });
}

// Runs before any menu or popup shows. The window's own rules come first, then the registered
// handlers in the order of FUpdateHandler, and the report menu last, so that it sees the
// visibility the handlers have just set.
void TMainForm::AktualisiereBefehle() {
    AktualisiereSpeichernBefehle();
    AktualisiereFilterBefehle();
    for (const auto& handler : FUpdateHandler)
        handler();
    // The report menu shows once the report module has put its commands there.
    if (mnuBericht) {
        bool sichtbar = false;
        // Separators are left out because BuildMenus always puts one into this menu; counted, it
        // would keep an otherwise empty menu in sight. A hidden menu cannot be opened, so its
        // return depends on another menu opening or on a direct call.
        for (const QAction* action : mnuBericht->actions())
            sichtbar = sichtbar || (!action->isSeparator() && action->isVisible());
        mnuBericht->menuAction()->setVisible(sichtbar);
    }
}

// Has to run before BuildStrukturBefehle, BuildPopupHandler and BuildMenus, which use these
// pointers without testing them.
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

// Builds the menu bar from left to right and then fills the popups. Since entries are always
// appended, the order of the calls is the order on screen: a menu with a submenu in the middle is
// filled in two steps, with Untermenue between them. The commands and popups must exist
// beforehand.
void TMainForm::BuildMenus() {
    QMenuBar* leiste = menuBar();
    const auto hauptmenue = [this, leiste](const char* name, const QString& caption, const char* actionName,
                                           int helpContext) {
        QMenu* menu = leiste->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        // With nullptr, as for "&Datei", the menu's action keeps an empty object name and cannot
        // be looked up by one.
        if (actionName)
            menu->menuAction()->setObjectName(QLatin1String(actionName));
        menu->setProperty("HelpContext", helpContext);
        menu->menuAction()->setProperty("HelpContext", helpContext);
        return menu;
    };

    mnuDatei = hauptmenue("mnuDatei", QStringLiteral("&Datei"), nullptr, 38);
    Fuellen(*this, *mnuDatei, FUnbekannteMenuEintraege,
            {"actBenutzerAnmelden", "actBenutzerAbmelden", "-sepExport", "actAlleExportieren",
             "actSchuelerDatenImport", "actSchuelerDatenImportCSV", "-sepHolvanImport", "actHolvanImport",
             "-sepDatensicherung"});
    // Fuellen made this separator a child of mnuDatei. It is hidden together with the command it
    // introduces, actHolvanImport, which BuildDateiBefehle hides.
    if (auto* trenner = mnuDatei->findChild<QAction*>(QStringLiteral("sepHolvanImport")))
        trenner->setVisible(false);
    QMenu* sicherung =
        Untermenue(*mnuDatei, "mnuDatensicherung", QStringLiteral("Dat&ensicherung"), "actDatensicherungMenu", 38);
    Fuellen(*this, *sicherung, FUnbekannteMenuEintraege, {"actDatensicherungDevart", "actDatensicherung", "actDatenwiederherstellung"});
    Fuellen(*this, *mnuDatei, FUnbekannteMenuEintraege, {"-", "actProgrammBeenden"});

    mnuBearbeiten = hauptmenue("mnuBearbeiten", QStringLiteral("&Bearbeiten"), "actBearbeitenMenu", 14);
    Fuellen(*this, *mnuBearbeiten, FUnbekannteMenuEintraege, {"actPersonSuchen", "acFotosZuordnen"});
    mnuDatenschutz = Untermenue(*mnuBearbeiten, "mnuDatenschutz", QStringLiteral("&Datenschutz"), "actDatenschutz", 0);
    mnuDatenschutz->menuAction()->setProperty("Tag", 0);
    Fuellen(*this, *mnuDatenschutz, FUnbekannteMenuEintraege, {"acSchuljahrLoeschen", "actFotosLoeschen"});
    mnuLernmittelausleihe =
        Untermenue(*mnuBearbeiten, "mnuLernmittelausleihe", QStringLiteral("&Lernmittelausleihe"), "actLernmittelSub", 0);
    mnuLernmittelausleihe->menuAction()->setProperty("Tag", 3);
    Fuellen(*this, *mnuLernmittelausleihe, FUnbekannteMenuEintraege, {"actButPruefen", "actLernmittel"});
    // The Edit-menu module's catalogue commands follow (SetBearbeitenModul).

    mnuAnsicht = hauptmenue("mnuAnsicht", QStringLiteral("&Ansicht"), "actAnsichtMenu", 93);
    Fuellen(*this, *mnuAnsicht, FUnbekannteMenuEintraege,
            {"AktualisierenAction", "-", "actAllesAnzeigen", "actLaufendesSchuljahrAnzeigen",
             "actSchulgliederungAnzeigen", "actSchuljahrAnzeigen", "actAbgaengerAusblenden", "actKuerzelImBaum"});
    QMenu* sortierung = Untermenue(*mnuAnsicht, "mnuSortierung", QStringLiteral("S&ortierung"), "actSortierungMenu", 93);
    // Takes the actions the group holds at this moment; one that joins FSortGroup later does not
    // appear in the submenu by itself.
    sortierung->addActions(FSortGroup->actions());
    Fuellen(*this, *mnuAnsicht, FUnbekannteMenuEintraege,
            {"actMarker", "-", "acFilterAktiv", "acFilterInaktiv", "acFilterSelect", "-", "acZeichentabelle",
             "acToolbarShow"});

    mnuBericht = hauptmenue("mnuBericht", QStringLiteral("B&ericht"), "actBerichtMenu", 98);
    // "&Berichte" is the report module's submenu, rebuilt each time the menu opens; its commands follow.
    Fuellen(*this, *mnuBericht, FUnbekannteMenuEintraege,
            {"mnuBerichte", "acDebugAlleBerichte", "-"});
    // "Bericht anzeigen...", "Bericht erstellen..." and "Vorschau-Datei öffnen..." follow from the report module
    // (SetBerichtModul).

    mnuStatistik = hauptmenue("mnuStatistik", QStringLiteral("&Statistik"), "actStatistikMenu", 120);

    mnuExtras = hauptmenue("mnuExtras", QStringLiteral("E&xtras"), "actExtrasMenu", 6);
    Fuellen(*this, *mnuExtras, FUnbekannteMenuEintraege,
            {"actAutoSave", "actMouseONOFF", "-", "actOptionen", "actBenutzerverwaltung", "-",
             "actSchuldatenAbgleich", "actVerkoTool", "-", "actVerknuefpung", "actAnmelden", "actKHXInstaller"});

    mnuHilfe = hauptmenue("mnuHilfe", QStringLiteral("&Hilfe"), "actHilfeMenu", 124);
    Fuellen(*this, *mnuHilfe, FUnbekannteMenuEintraege,
            {"actInhalt", "actHilfePDF", "HelpContextAction1", "-", "actBerichtsbeschreibungenCHM",
             "actBerichtsbeschreibungen", "actVersionshinweiseBerichte", "actHilfeFastReport",
             "actHilfeFastReportDev", "-", "actVerkoForum", "actSorvoWWW", "-", "actWebBerichtUpdate",
             "actWebUpdateMitLog", "actWebUpdate", "-", "actUeberVerko"});

    // The popups of the tree, one per node class; "...Berichte" are the report submenus of the report menus.
    Fuellen(*this, *pmSchuljahrListe, FUnbekannteMenuEintraege, {"miNeuesSchuljahr"});
    // The "mi..." entries made by BuildStrukturBefehle belong to this popup alone, while
    // actKurseZuweisen is one action shared with the popups of branch, group and yearly data.
    Fuellen(*this, *pmSchuljahr, FUnbekannteMenuEintraege,
            {"miNeueSchulgliederung", "miLaufendesSchuljahr", "miSchuljahrEntfernen", "miSchuljahrBerichte",
             "actKurseZuweisen", "-", "actHolvanExport", "actHolvanLehrmittelExport"});
    Fuellen(*this, *pmSchulgliederung, FUnbekannteMenuEintraege,
            {"miNeueGruppe", "miSchulgliederungBerichte", "miSchulgliederungEntfernen", "AusgewaelteSchlerexportieren",
             "actSchulgliederungKopieren", "actKurseZuweisen", "actLernmittel", "-", "actTirasolExport",
             "actKlassenverbandartenReset", "actSEK2Klassenverband", "-", "actHolvanExport",
             "actHolvanLehrmittelExport"});
    Fuellen(*this, *pmGruppe, FUnbekannteMenuEintraege,
            {"miGruppeBerichte", "miGruppeEntfernen", "-", "actKurseZuweisen", "actLernmittel",
             "miFachvorgabenZuweisen", "miFachvorgabenKopieren", "miFachvorgabenEinfuegen", "-",
             "miGruppenwechselZuruecknehmenGruppenweise", "actGruppenwechsel"});
    Fuellen(*this, *pmJahrgangsdaten, FUnbekannteMenuEintraege,
            {"miJahrgangsdatenBerichte", "miJahrgangsdatenEntfernen", "miExportSchuelerAusJahrgang",
             "miGruppenwechselZuruecknehmen", "actGruppenwechsel", "actKurseZuweisen", "-",
             "miJahrgangsdatenZwischenablage"});
    Fuellen(*this, *pmSchuelerOhneGruppeListe, FUnbekannteMenuEintraege,
            {"actNeuerSchueler", "actAufnahme", "miSchuelerOhneGruppeBerichte", "acAusgewaehlteSchuelerLoeschen"});
    Fuellen(*this, *pmSchueler, FUnbekannteMenuEintraege,
            {"acSchuelerEntfernen", "miSchuelerExportieren", "actAufnahme", "miSchuelerBerichte", "-",
             "miSchuelerZwischenablage"});
    Fuellen(*this, *pmLehrerListe, FUnbekannteMenuEintraege, {"miLehrerListeBerichte", "miNeuerLehrer"});
    Fuellen(*this, *pmLehrer, FUnbekannteMenuEintraege, {"miLehrerBerichte", "miLehrerEntfernen"});

    // Every menu re-evaluates the commands' rules before it shows. A submenu none of whose commands exists yet
    // stays out of sight.
    for (QMenu* menu : leiste->findChildren<QMenu*>()) {
        // The search covers menus at any depth below the menu bar. The tree's popups are children
        // of the window and not of the bar; NewPopup has already connected them.
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::AktualisiereBefehle);
        // Only submenus are hidden, so an empty top-level menu such as mnuStatistik keeps its
        // place in the bar. The test is made once, with the entries present now.
        if (menu->parent() != leiste && menu->actions().isEmpty())
            menu->menuAction()->setVisible(false);
    }

    BuildToolbar();
}

void TMainForm::BuildToolbar() {
    atbAnsicht = addToolBar(QStringLiteral("Ansicht"));
    // QMainWindow::saveState and restoreState recognise a toolbar by its object name.
    atbAnsicht->setObjectName("atbAnsicht");
    atbAnsicht->setProperty("HelpContext", 95);
    atbAnsicht->setToolButtonStyle(Qt::ToolButtonIconOnly);
    atbAnsicht->setIconSize(QSize(20, 20));
    // Pictures for the commands that bring none of their own; the two sort and character-table pictures of the
    // image list stand for tree nodes here, so the bar draws its own.
    struct TBild {
        const char* action;
        const char* theme;
        const char* zeichen;
        // When set, the picture replaces one the action already has; otherwise it only fills a
        // gap.
        bool immer;
    };
    // acSortMJ and acSortJM are absent and keep the pictures from KatalogEigenschaften. That
    // method also gives acSortAlphabetisch a picture, index 34, so it has to run before this one
    // or it would overwrite the sign set here.
    const TBild bilder[] = {
        {"actAllesAnzeigen", "view-list", "A", false},
        {"actLaufendesSchuljahrAnzeigen", "x-office-calendar", "SJ", false},
        {"actSchulgliederungAnzeigen", "view-list-tree", "SG", false},
        {"actAbgaengerAusblenden", "user-available", "Ak", false},
        {"actKuerzelImBaum", "format-text-bold", "Kü", false},
        {"actPersonSuchen", "edit-find", "?", false},
        {"acSortAlphabetisch", "view-sort-ascending", "AZ", true},
        {"acZeichentabelle", "accessories-character-map", "Ω", true},
        {"acFilterAnAus", "view-filter", "F", false},
        {"acFilterSelect", "edit-select-all", "F…", false},
        {"actMarker", "emblem-important", "!", false},
        {"actAutoSave", "document-save", "S", false},
    };
    // A name without an action is passed over here, since Fuellen records it below. The icon is
    // set on the action itself, so the menus holding the same action show it too. The signs are
    // read as UTF-8 because "Ω" and "…" do not exist in Latin-1.
    for (const TBild& b : bilder)
        if (QAction* action = FindeMenuEintrag(*this, QLatin1String(b.action));
            action && (b.immer || action->icon().isNull() || action->icon().availableSizes().isEmpty()))
            action->setIcon(LeistenBild(b.theme, QString::fromUtf8(b.zeichen)));
    Fuellen(*this, *atbAnsicht, FUnbekannteMenuEintraege,
            {"actAllesAnzeigen", "actLaufendesSchuljahrAnzeigen", "actSchulgliederungAnzeigen", "-",
             "actAbgaengerAusblenden", "actKuerzelImBaum", "-", "actPersonSuchen", "-", "acSortAlphabetisch",
             "acSortMJ", "acSortJM", "-", "acZeichentabelle", "-", "acFilterAnAus", "acFilterSelect", "-", "actMarker",
             "actAutoSave"});
    // The two connections keep command and bar in step in both directions, also when the bar is
    // closed by other means. They do not chase each other, because setChecked with the state
    // already reached emits no toggled.
    connect(acToolbarShow, &QAction::toggled, atbAnsicht, &QWidget::setVisible);
    connect(atbAnsicht, &QToolBar::visibilityChanged, acToolbarShow, &QAction::setChecked);
}
