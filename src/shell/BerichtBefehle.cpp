/*
 * Fills the report menus at the moment they open: a tree popup or the menu "Bericht" signals
 * aboutToShow, identifiers and rights are gathered, BerichteMenu.h makes a tree of entries from
 * them and the report folders, and the report module makes commands of the entries. Without a
 * module from SetBerichtModul no report entries are built, so that call has to come first. The
 * quick reports go another way: they are handed in through BuildQuickBerichteMenu, and the
 * "Ausgabe" action is then judged by the menu's content, the right 3 and the state of the shown
 * frame.
 */
#include "shell/BerichtBefehle.h"

#include "base/UserInteraction.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "shell/BerichtMenuModul.h"
#include "shell/BerichteMenu.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

namespace {

// Captions carry '&' as the mnemonic mark, as in "B&ericht", so it is dropped before they are
// compared.
QString OhneUnd(QString text) {
    return text.remove(u'&');
}

// A missing object becomes an empty TOID, so a chain of parents that breaks off can be passed on
// without a test at each link.
TOID OidVon(const TtiObject* objekt) {
    return objekt ? objekt->OID() : TOID();
}

// 0 stands for no school year; the tree builders write a year text only for values above 0.
int StartJahr(const TSchuljahr* schuljahr) {
    return schuljahr ? schuljahr->GetSchuljahr4() : 0;
}

// Folder names separated by semicolons without blanks: the walk compares whole names between
// semicolons, with regard to case.
const QString kSchuelerAusschluss = QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten");
const QString kLehrerAusschluss = QStringLiteral("Gremien;Kreuztabellen;Schülerlisten;Texte");

} // namespace

TBerichtBefehle::TBerichtBefehle(TMainForm& form, const std::vector<std::pair<QMenu*, const char*>>& popups)
    : QObject(&form), FForm(form) {
    mnuBerichte = new QMenu(QStringLiteral("&Berichte"), &FForm);
    mnuBerichte->setObjectName(QStringLiteral("mnuBerichte"));
    mnuBerichte->menuAction()->setObjectName(QStringLiteral("actBerichteMenu"));
    for (const auto& [popup, name] : popups) {
        auto* sub = new QMenu(QStringLiteral("Berichte"), popup);
        sub->setObjectName(QLatin1String(name));
        sub->menuAction()->setObjectName(QLatin1String(name));
        // Refilled at each opening, because the entries depend on the node the popup was opened
        // for. The init capture is needed as C++17 does not let a lambda capture a structured
        // binding directly.
        connect(popup, &QMenu::aboutToShow, this, [this, popup = popup, sub] { BerichtePopupBauen(popup, sub); });
    }
    pmQuickBerichte = new QMenu(&FForm);
    pmQuickBerichte->setObjectName(QStringLiteral("pmQuickBerichte"));
    actBerichteQuick = FForm.NewAction(QStringLiteral("actBerichteQuick"), QStringLiteral("Ausgabe"), 3);
    actBerichteQuick->setMenu(pmQuickBerichte);
    actBerichteQuick->setEnabled(false);
    FForm.AddUpdateHandler([this] { AktualisiereBerichteQuick(); });
}

// The button takes its text and enabled state from the shared action, so AktualisiereBerichteQuick
// governs it too.
QToolButton* TBerichtBefehle::BuildBerichteButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("btBerichte"));
    button->setDefaultAction(actBerichteQuick);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The quick reports are offered while they exist and the shown frame holds no unsaved changes, to a writer.
void TBerichtBefehle::AktualisiereBerichteQuick() {
    if (!actBerichteQuick)
        return;
    // The update handlers run from the window's construction on, before its detail area exists.
    const TDetailViewHost* host = FForm.DetailViewHostOderNull();
    // Checked from left to right: a window without its detail area, or with an empty one, ends as
    // false before the host is asked about changes.
    const bool frame = host && host->DetailView() && !host->ZuruecksetzenMoeglich();
    // An empty quick menu disables the action as well, so code that fills or clears
    // pmQuickBerichte has to call this method afterwards.
    actBerichteQuick->setEnabled(frame && FForm.HatRecht(3) && pmQuickBerichte && !pmQuickBerichte->actions().isEmpty());
}

void TBerichtBefehle::SetBerichtModul(IBerichtMenuModul* modul, QMenu* mnuBericht) {
    // The previous commands must leave the menu before the list that knows them is cleared;
    // removeAction takes them out without deleting them.
    for (QAction* action : FBerichtModulAktionen)
        if (mnuBericht)
            mnuBericht->removeAction(action);
    FBerichtModulAktionen.clear();
    FBerichtModul = modul;
    if (!modul || !mnuBericht)
        return;
    FBerichtModulAktionen = modul->BerichtMenuActions();
    mnuBericht->addActions(FBerichtModulAktionen);
    // UniqueConnection keeps a second call with the same menu from building the reports twice per
    // opening. It works with a member function pointer, not with a lambda.
    connect(mnuBericht, &QMenu::aboutToShow, this, &TBerichtBefehle::BuildBerichteMainMenu, Qt::UniqueConnection);
    FForm.AktualisiereBefehle();
}

// Read afresh for each build, so changed paths or rights show at the next one. The help lookup
// goes in as a function, which keeps the tree builder independent of the application data.
TBerichteUmfeld TBerichtBefehle::BerichteUmfeld() const {
    TBerichteUmfeld umfeld;
    umfeld.ReportPath = Options().ReportPath();
    umfeld.CustomReportPath = Options().CustomReportPath();
    umfeld.R3 = FForm.HatRecht(3);
    umfeld.R4 = FForm.HatRecht(4);
    umfeld.HilfeId = [](const QString& caption) { return AppData().FindBerichtsHilfeID(caption); };
    return umfeld;
}

void TBerichtBefehle::BuildBerichteMainMenu() {
    if (!FBerichtModul)
        return;
    // Found by caption, as the menu bar shows it.
    QMenu* ziel = nullptr;
    // The search ends at the first menu called "Bericht"; if either caption is changed, ziel stays
    // null and the reports are not rebuilt.
    for (QAction* oben : FForm.menuBar()->actions())
        if (oben->menu() && OhneUnd(oben->text()) == QLatin1String("Bericht")) {
            for (QAction* eintrag : oben->menu()->actions())
                if (eintrag->menu() && OhneUnd(eintrag->text()) == QLatin1String("Berichte")) {
                    ziel = eintrag->menu();
                    break;
                }
            break;
        }
    if (!ziel)
        return;
    // Both lists hold plain pointers to commands owned by the menu, which the rebuild below
    // deletes, so they are emptied first.
    FBerichteActionList.clear();
    FDEBUGBerichteActionList.clear();
    TSchuljahr* aktuell = nullptr;
    try {
        aktuell = AppData().AktuellesSchuljahr();
    } catch (const std::exception&) {
        aktuell = nullptr; // no years to read: the transport entry stays disabled
    }
    const TBerichtEintraege baum = BerichteHauptmenue(BerichteUmfeld(), StartJahr(aktuell), OidVon(aktuell));
    FBerichteActionList = BerichteInMenu(*ziel, baum, *FBerichtModul);
    for (QAction* befehl : FBerichteActionList) {
        // A command without this property yields an empty string and stays out of the map; if a
        // name occurs twice, the later command replaces the earlier one.
        const QString datei = befehl->property("Filename").toString();
        if (!datei.isEmpty())
            FDEBUGBerichteActionList.insert(datei, befehl);
    }
}

void TBerichtBefehle::BuildBerichteMenuItem(QMenu* lMenuItem, const QString& StartVerz, const TSchuljahr* cSchuljahr,
                                      const TOID& AJahrgangsdatenId, const TOID& AGruppeId,
                                      const TOID& ASchulgliederungId, const TOID& ASchuljahrId,
                                      const QString& ExcludeVerz) {
    if (!lMenuItem || !FBerichtModul)
        return;
    // The submenu's object name decides which fixed entries follow the reports: the school year
    // menu also gets the transport export, the Jahrgangsdaten menu gets none, and other names
    // count as bumFrame.
    TBerichteUntermenue ort = bumFrame;
    const QString name = lMenuItem->objectName();
    if (name == QLatin1String("miSchuljahrBerichte"))
        ort = bumSchuljahr;
    else if (name == QLatin1String("miJahrgangsdatenBerichte"))
        ort = bumJahrgangsdaten;
    // The order runs from the school year down, the reverse of this method's parameters. All four
    // have the same type, so the compiler would not notice a swap.
    const TBerichtIds ids{ASchuljahrId, ASchulgliederungId, AGruppeId, AJahrgangsdatenId};
    BerichteInMenu(*lMenuItem,
                   BerichteUntermenue(BerichteUmfeld(), ort, StartVerz, StartJahr(cSchuljahr), ids, ExcludeVerz),
                   *FBerichtModul);
}

// Climbs from the clicked node to its parents to collect identifiers; a level that is missing or
// does not apply is passed as an empty TOID. A node of a type not listed leaves the submenu as it
// was last built.
void TBerichtBefehle::BerichtePopupBauen(QMenu* popup, QMenu* sub) {
    TtiObject* objekt = FForm.Tree().GetPopupObject(popup);
    if (!objekt)
        return;
    const TOID keine;
    if (auto* jahr = qobject_cast<TSchuljahr*>(objekt)) {
        BuildBerichteMenuItem(sub, QString(), jahr, keine, keine, keine, jahr->OID(), QString());
    } else if (auto* gliederung = qobject_cast<TSchulgliederung*>(objekt)) {
        TSchuljahr* j = gliederung->GetSchuljahr();
        BuildBerichteMenuItem(sub, QString(), j, keine, keine, gliederung->OID(), OidVon(j), QString());
    } else if (auto* gruppe = qobject_cast<TGruppe*>(objekt)) {
        TSchulgliederung* g = gruppe->GetSchulgliederung();
        TSchuljahr* j = g ? g->GetSchuljahr() : nullptr;
        BuildBerichteMenuItem(sub, QString(), j, keine, gruppe->OID(), OidVon(g), OidVon(j), QString());
    } else if (auto* jgd = qobject_cast<TJahrgangsdaten*>(objekt)) {
        TSchulgliederung* g = jgd->GetSchulgliederung();
        TSchuljahr* j = g ? g->GetSchuljahr() : nullptr;
        // Reports from "Texte" stand directly in the submenu, and the folder itself is not listed
        // again below them.
        BuildBerichteMenuItem(sub, QStringLiteral("Texte"), j, jgd->OID(), OidVon(jgd->GetGruppe()), OidVon(g),
                              OidVon(j), kSchuelerAusschluss);
    } else if (auto* schueler = qobject_cast<TSchueler*>(objekt)) {
        const TOID null = OidVon(AppData().NullGruppe());
        // The identifier of NullGruppe fills group, Schulgliederung and school year alike; only
        // the value from Last() belongs to this node.
        BuildBerichteMenuItem(sub, QStringLiteral("Texte"), nullptr, OidVon(schueler->Last()), null, null, null,
                              kSchuelerAusschluss);
    } else if (qobject_cast<TSchuelerOhneZuordnungListe*>(objekt)) {
        const TOID null = OidVon(AppData().NullGruppe());
        BuildBerichteMenuItem(sub, QString(), nullptr, keine, null, null, null, kSchuelerAusschluss);
    } else if (qobject_cast<TLehrerListe*>(objekt) || qobject_cast<TLehrer*>(objekt)) {
        TSchuljahr* j = nullptr;
        try {
            j = AppData().AktuellesSchuljahr();
        } catch (const std::exception&) {
            j = nullptr;
        }
        // A year object with a null identifier counts as no year, so the start year becomes 0 too.
        if (j && j->OID().IsNull())
            j = nullptr;
        BuildBerichteMenuItem(sub, QStringLiteral("Lehrerlisten"), j, keine, keine, keine, OidVon(j),
                              kLehrerAusschluss);
    }
}

void TBerichtBefehle::BuildQuickBerichteMenu(const TQuickBerichte& berichte) {
    if (!pmQuickBerichte)
        return;
    if (berichte.Leeren || !FBerichtModul) {
        pmQuickBerichte->clear();
    } else {
        // For these two types the quick reports depend on right 3, for other objects on right 4.
        const bool lehrer = qobject_cast<const TLehrerListe*>(berichte.Objekt) ||
                            qobject_cast<const TLehrer*>(berichte.Objekt);
        const TBerichtIds ids{berichte.SchuljahrId, berichte.SchulgliederungId, berichte.GruppeId,
                              berichte.JahrgangsdatenId};
        BerichteInMenu(*pmQuickBerichte,
                       QuickBerichte(BerichteUmfeld(), berichte.StartOrdner, ids, lehrer, berichte.Einschluss,
                                     berichte.Ausschluss),
                       *FBerichtModul);
    }
    AktualisiereBerichteQuick();
}

void TBerichtBefehle::ClearBerichtePopup() {
    if (pmQuickBerichte)
        pmQuickBerichte->clear();
    AktualisiereBerichteQuick();
}

void TBerichtBefehle::BuTUebersichtDrucken() {
    const QString datei =
        QDir(QDir(Options().ReportPath()).filePath(QStringLiteral("Schülerlisten"))).filePath(QStringLiteral("BuTUebersicht.fr3"));
    // A missing module gives the same message, even if the file exists.
    if (!QFileInfo::exists(datei) || !FBerichtModul) {
        FForm.User().Inform(QString(), QStringLiteral("Der Bericht \"BuTUebersicht.fr3\" wurde nicht gefunden!"));
        return;
    }
    TBerichtEintrag eintrag;
    eintrag.Datei = datei;
    if (TSchuljahr* aktuell = AppData().AktuellesSchuljahr())
        eintrag.SchuljahrId = aktuell->OID();
    // The command gets no owner, so the unique_ptr deletes it on return, after trigger has run the
    // directly connected slots.
    std::unique_ptr<QAction> befehl(FBerichtModul->CreateAction(nullptr, eintrag));
    befehl->trigger();
}
