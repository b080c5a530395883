/*
 * Supplies the navigation tree with its nodes. The constructor registers the mappings, and the
 * tree calls their handlers to learn which mapping fits a position, which object stands there, how
 * many children it has and whether it may be selected or left. ErmittleAnsicht derives the view
 * from the stored options and so decides which mapping takes the root. Selecting a node settles
 * the old detail frame, opens the next one through the host and rebuilds the quick report menu.
 * CloseNavTree and OpenNavTree carry the tree's state across a refill.
 */
#include "controls/NavigationTreeContent.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/VirtualObjectTree.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerListeSichtbar.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Options.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"

#include <QtCore/QVariant>

namespace {

// The two texts ending in Weg go with ResetAnsicht, which lifts the restriction. The two ending in
// Fehlt go with GespeicherteWurzel, which reports the missing object and leaves the options as
// they are.
const QString cAnsichtGliederungWeg = QStringLiteral(
    "Die als Ansicht festgelegte Schulgliederung konnte nicht gefunden werden.\r\nDie Einschränkung der Ansicht wird "
    "deshalb aufgehoben.");
const QString cAnsichtGliederungFehlt = QStringLiteral(
    "Die als Ansicht festgelegte Schulgliederung konnte nicht gefunden werden.\r\nBitte aktualisieren Sie Ihre Daten.");
const QString cAnsichtJahrWeg = QStringLiteral(
    "Die als Ansicht festgelegten Schulgliederungen konnten nicht gefunden werden.\r\nDie Einschränkung der Ansicht "
    "wird deshalb aufgehoben.");
const QString cAnsichtJahrFehlt = QStringLiteral(
    "Die als Ansicht festgelegten Schulgliederungen konnten nicht gefunden werden.\r\nBitte aktualisieren Sie Ihre "
    "Daten.");
const QString cKeinLaufendesJahr =
    QStringLiteral("Es ist derzeit kein Laufendes Schuljahr definiert, die Ansicht enthält so keine Daten.");
const QString cLehrerUndMitarbeiter = QStringLiteral("Lehrer & Mitarbeiter");

// The wait display while a handler runs, taken down also when the handler raises.
class TWarteanzeige {
public:
    explicit TWarteanzeige(INavigationTreeHost& host) : FHost(host) { FHost.SetzeWarteanzeige(true); }
    ~TWarteanzeige() { FHost.SetzeWarteanzeige(false); }

private:
    INavigationTreeHost& FHost;
};

// The read mode PersonEditable off while the branch's data are read for the tree, as it was afterwards, also on
// failure.
class TPersonNichtEditierbar : TLesemodus {
public:
    TPersonNichtEditierbar() : TLesemodus(ELesemodus::PersonEditable, false) {}
};

// The handlers recognise the root by its missing parent node, not by a missing parent object.
bool IsRoot(const TObjectTreeNode* parent) {
    return parent == nullptr;
}

void SetHidden(TObjectTreeInitStates& states, bool hidden) {
    if (hidden)
        states |= ivsHidden;
}

// The options hold OIDs as text. Blank, non-numeric or overflowing text gives a default TOID, so
// the searches below need no error path for a damaged option.
TOID OidOf(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? TOID(value) : TOID();
}

// A missing object gives a default TOID, which lets the handlers fill the report ids without null
// tests of their own.
TOID OidOf(const TtiObject* object) {
    return object ? object->OID() : TOID();
}

// A model object behind a published object property (the pupil of a year record), read by name, so that the tree
// needs nothing of that class but what it publishes.
template <class T> T* PublishedObject(const TtiObject* object, const char* name) {
    if (!object)
        return nullptr;
    const QVariant value = object->property(name);
    // A property name the object does not know gives an invalid QVariant.
    if (!value.isValid())
        return nullptr;
    // qobject_cast passes null through, so an unset reference and an object of another class both
    // come out as null.
    return qobject_cast<T*>(value.value<QObject*>());
}

// The pupil a year-record node shows: the group's record hands it out directly (the tree captions and pictures
// thousands of them), any other record through its published property.
const TSchueler* SchuelerVon(const TtiObject* jgd) {
    if (const auto* aktiv = qobject_cast<const TAktiveJahrgangsdaten*>(jgd))
        return aktiv->GetSchueler();
    return PublishedObject<TSchueler>(jgd, "Schueler");
}

// A year's branches as the tree shows them: without their courses, which the record's own reads take when needed.
void BranchesForTheTree(TSchuljahr& jahr) {
    TSchulgliederungsListe& gliederungen = *jahr.Schulgliederungen();
    // Only an untouched list is read. The handlers can therefore call this as often as they like,
    // and a list that was already read, with or without courses, stays as it is.
    if (gliederungen.ObjectState() == posEmpty)
        gliederungen.Read(false);
}

// Looks up the year whose OID the options hold, filling the list of years first if need be. Null
// means that no usable OID is stored or that the list has no such year. Errors of the reading pass
// through, so callers wrap the search in a try block.
TSchuljahr* GespeichertesSchuljahr() {
    TSchuljahrListe* jahre = AppData().SchuljahrListe();
    ReadIfEmpty(*jahre);
    const TOID oid = OidOf(Options().Schuljahr());
    return oid.IsNull() ? nullptr : jahre->Find(oid);
}

// Needs both options: the branch is searched only within the stored year, so a branch OID whose
// year is missing gives null without any search for the branch.
TSchulgliederung* GespeicherteSchulgliederung() {
    TSchuljahr* jahr = GespeichertesSchuljahr();
    if (!jahr)
        return nullptr;
    BranchesForTheTree(*jahr);
    const TOID oid = OidOf(Options().Schulgliederung());
    return oid.IsNull() ? nullptr : jahr->Schulgliederungen()->Find(oid);
}

} // namespace

// Fetches the object for the root of a restricted view through one of the two search functions
// above. A search without a result shows `fehlt` and gives null, on which the calling InitNode
// hides the node; a root that was found starts expanded.
template <class T>
T* TNavigationTreeContent::GespeicherteWurzel(T* (*finde)(), const QString& fehlt, TObjectTreeInitStates& states) {
    try {
        T* wurzel = finde();
        if (!wurzel)
            FHost.UserInteraction().Error(Options().AppName(), fehlt);
        else
            states |= ivsExpanded;
        return wurzel;
    } catch (const std::exception&) {
        // Errors of the search are ignored: the root stays empty.
        return nullptr;
    }
}

// Registers the mappings and binds their callbacks to this object, which therefore has to stay
// alive as long as the tree may call them. The order of the add calls is a contract: Mapping()
// uses a TNavMapping value directly as an index into this list, so a mapping that is added,
// removed or moved here needs the same change in the enum.
TNavigationTreeContent::TNavigationTreeContent(TVirtualObjectTree& tree, INavigationTreeHost& host)
    : FTree(tree), FHost(host) {
    using namespace std::placeholders;
    TTreeObjectMappings& mappings = FTree.ObjectMappings();
    // Mappings left in the list would shift the indexes that Mapping() relies on.
    mappings.Clear();
    const auto add = [&](const char* className) {
        TTreeObjectMapping* mapping = mappings.Add();
        mapping->ObjectClassName = QString::fromLatin1(className);
        return mapping;
    };
    const auto shortCaption = std::bind(&TNavigationTreeContent::ShortCaptionMappingGetCaption, this, _1, _2, _3, _4);
    const auto personCaption = std::bind(&TNavigationTreeContent::PersonMappingGetCaption, this, _1, _2, _3, _4);

    TTreeObjectMapping* m = add("TSchule");
    m->ImageIndex = 7;
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchuleMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchuleMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::SchuleMappingInitChildren, this, _1, _2, _3);
    m->OnGetCaption = shortCaption;
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchuleMappingSelectNode, this, _1, _2, _3);

    m = add("TSchuelerListe");
    m->Caption = QStringLiteral("Schüler (ohne Gruppenzuordnung)");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchuelerListeMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchuelerListeMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::SchuelerListeMappingInitChildren, this, _1, _2, _3);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchuelerListeMappingSelectNode, this, _1, _2, _3);
    m->OnLeaveNode = std::bind(&TNavigationTreeContent::SchuelerListeMappingLeaveNode, this, _1, _2, _3);

    // Pupil nodes never get the has-children state, so they need no child count.
    m = add("TSchueler");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchuelerMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchuelerMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnGetCaption = personCaption;
    m->OnGetImageIndex = std::bind(&TNavigationTreeContent::SchuelerMappingGetImageIndex, this, _1, _2, _3, _4, _5, _6);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchuelerMappingSelectNode, this, _1, _2, _3);
    m->OnLeaveNode = std::bind(&TNavigationTreeContent::SchuelerMappingLeaveNode, this, _1, _2, _3);

    m = add("TLehrerListe");
    m->Caption = QStringLiteral("Lehrer");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::LehrerListeMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::LehrerListeMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::LehrerListeMappingInitChildren, this, _1, _2, _3);
    m->OnGetCaption = std::bind(&TNavigationTreeContent::LehrerListeMappingGetCaption, this, _1, _2, _3, _4);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::LehrerListeMappingSelectNode, this, _1, _2, _3);

    m = add("TGruppe");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::GruppeMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::GruppeMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::GruppeMappingInitChildren, this, _1, _2, _3);
    m->OnGetCaption = std::bind(&TNavigationTreeContent::GruppeMappingGetCaption, this, _1, _2, _3, _4);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::GruppeMappingSelectNode, this, _1, _2, _3);

    m = add("TLehrer");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::LehrerMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::LehrerMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnGetCaption = personCaption;
    m->OnGetImageIndex = std::bind(&TNavigationTreeContent::LehrerMappingGetImageIndex, this, _1, _2, _3, _4, _5, _6);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::LehrerMappingSelectNode, this, _1, _2, _3);
    m->OnLeaveNode = std::bind(&TNavigationTreeContent::LehrerMappingLeaveNode, this, _1, _2, _3);

    m = add("TSchuljahrListe");
    m->Caption = QStringLiteral("Schuljahre");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchuljahrListeMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchuljahrListeMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::SchuljahrListeMappingInitChildren, this, _1, _2, _3);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchuljahrListeMappingSelectNode, this, _1, _2, _3);

    m = add("TSchulgliederung");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchulgliederungMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchulgliederungMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::SchulgliederungMappingInitChildren, this, _1, _2, _3);
    m->OnGetCaption = shortCaption;
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchulgliederungMappingSelectNode, this, _1, _2, _3);

    // The class name stays empty because JahrgangsdatenMappingAcceptNode picks the objects by a
    // cast instead. Records of classes derived from TJahrgangsdaten are thereby accepted as well.
    m = add("");
    m->OnAcceptNode = std::bind(&TNavigationTreeContent::JahrgangsdatenMappingAcceptNode, this, _1, _2, _3, _4);
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::JahrgangsdatenMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::JahrgangsdatenMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnGetCaption = [](TObjectTreeNode*, TtiObject* AObject, int, QString& Text) {
        // A record without a reachable pupil gets an empty caption instead of failing.
        const TSchueler* schueler = SchuelerVon(AObject);
        Text = schueler ? schueler->ShortCaption() : QString();
    };
    m->OnGetImageIndex =
        std::bind(&TNavigationTreeContent::JahrgangsdatenMappingGetImageIndex, this, _1, _2, _3, _4, _5, _6);
    m->OnSelectNode = std::bind(&TNavigationTreeContent::JahrgangsdatenMappingSelectNode, this, _1, _2, _3);
    m->OnLeaveNode = std::bind(&TNavigationTreeContent::JahrgangsdatenMappingLeaveNode, this, _1, _2, _3);

    m = add("TSchuljahr");
    m->OnAcceptParent = std::bind(&TNavigationTreeContent::SchuljahrMappingAcceptParent, this, _1, _2, _3, _4);
    m->OnInitNode = std::bind(&TNavigationTreeContent::SchuljahrMappingInitNode, this, _1, _2, _3, _4, _5);
    m->OnInitChildren = std::bind(&TNavigationTreeContent::SchuljahrMappingInitChildren, this, _1, _2, _3);
    m->OnGetCaption = shortCaption;
    m->OnSelectNode = std::bind(&TNavigationTreeContent::SchuljahrMappingSelectNode, this, _1, _2, _3);

    // A handler that raises (a stored value the model refuses) must not leave the tree unusable: the error is
    // shown once here, the node stays where it was, and the next click selects again.
    for (TTreeObjectMapping* mapping : mappings)
        for (TOTSelectNode* handler : {&mapping->OnSelectNode, &mapping->OnLeaveNode})
            if (*handler)
                *handler = [this, inner = *handler](TObjectTreeNode* node, TtiObject* object, bool& allowed) {
                    // `inner` is a copy taken before the assignment replaced the handler. Calling
                    // the mapping's own member here would enter this wrapper again without end.
                    try {
                        inner(node, object, allowed);
                    } catch (const std::exception& e) {
                        // Set back explicitly, because the handler may already have set it to true
                        // before it raised. SelectOhneBerichte, for example, does so before it
                        // calls ShowDetailView.
                        allowed = false;
                        FHost.UserInteraction().Error(QString(), ExceptionText(e));
                    }
                };
}

TTreeObjectMapping* TNavigationTreeContent::Mapping(TNavMapping mapping) const {
    return FTree.ObjectMappings().Items(int(mapping));
}

void TNavigationTreeContent::SetPopupMenu(TNavMapping mapping, QMenu* menu) {
    Mapping(mapping)->PopupMenu = menu;
}

// Gives the view as a number: 0 is the school with all years, 1 the stored year as root, 2 the
// stored branch as root, 3 the school with the current year alone. A stored year outranks
// NurLaufendesSchuljahr, and a stored branch without a year is ignored. With a year and an empty
// branch the result is 1, with both filled it is 2, and with only the branch filled it is 0 or 3.
int TNavigationTreeContent::ErmittleAnsicht() {
    const TOptions& options = Options();
    if (!options.Schuljahr().isEmpty())
        return options.Schulgliederung().isEmpty() ? 1 : 2;
    return options.NurLaufendesSchuljahr() ? 3 : 0;
}

// Asks for a single root, whose kind follows from the AcceptParent handlers, and then restores the
// state that CloseNavTree kept. Without a kept state the tree stays as the InitNode handlers set
// it up.
void TNavigationTreeContent::OpenNavTree() {
    FTree.SetRootNodeCount(1);
    if (FGemerkt.Leer())
        return;
    // After the filling, which waits while a mapping event runs.
    const TBaumZustand zustand = FGemerkt;
    // The kept state leaves the member before the deferred call. The lambda works on its own copy,
    // so a CloseNavTree that comes in between can fill FGemerkt anew, and one kept state is
    // restored only once.
    FGemerkt = TBaumZustand();
    FTree.Model().RunOutsideEvents([this, zustand] { zustand.Herstellen(FTree); });
}

void TNavigationTreeContent::CloseNavTree() {
    // An empty tree (closed twice, as a command's bracket around a refresh does) keeps what was kept.
    if (FTree.RootNodeCount() > 0)
        FGemerkt = TBaumZustand::Von(FTree);
    // The state has to be taken before this line, since dropping the root removes the nodes it is
    // read from.
    FTree.SetRootNodeCount(0);
}

// Child index of the school years below the school. The teachers take index 1 when the host grants
// right 3, so the years stand at 2 with that right and move up to 1 without it.
// SchuleMappingInitChildren and LehrerListeMappingAcceptParent use the same test and must change
// together with this one.
int TNavigationTreeContent::SchuljahrPosition() const {
    return FHost.HatRecht(3) ? 2 : 1;
}

// The question about unsaved changes comes first, and its refusal ends the expression, so a frame
// that still holds changes is not asked to close.
bool TNavigationTreeContent::SettleAndClose(bool freeFrame) {
    return FHost.CheckDetailViewModified() && FHost.CloseDetailView(freeFrame);
}

// The common selection path for the school, the list of years and a single year, which offer no
// quick reports. The outcome goes back in `allowed`; after a refusal no new frame is shown and the
// menu stays emptied.
void TNavigationTreeContent::SelectOhneBerichte(TObjectTreeNode* node, TtiObject* object, TDetailFrameKind kind,
                                                bool freeFrame, bool& allowed) {
    TWarteanzeige warte(FHost);
    // Emptied first, even when the frame then refuses to let go.
    FHost.ClearBerichtePopup();
    allowed = SettleAndClose(freeFrame);
    if (!allowed)
        return;
    FHost.ShowDetailView(object, kind, node);
    TQuickBerichte leer;
    leer.Leeren = true;
    FHost.BuildQuickBerichteMenu(leer);
}

// Lifts a view restriction whose year or branch is gone. Both options are cleared and written
// before the refill, so ErmittleAnsicht then gives 0 or 3 and the school becomes the root. With
// the options still set, the refill would look for the same missing object and end up here again.
void TNavigationTreeContent::ResetAnsicht(const QString& info) {
    FHost.UserInteraction().Inform(Options().AppName(), info);
    Options().SetSchuljahr(QString());
    Options().SetSchulgliederung(QString());
    Options().Write();
    // Asked for while the tree creates its root: both steps run once that has returned.
    CloseNavTree();
    OpenNavTree();
}

void TNavigationTreeContent::ShortCaptionMappingGetCaption(TObjectTreeNode*, TtiObject* AObject, int, QString& Text) {
    if (const auto* object = qobject_cast<const TBaseObject*>(AObject))
        Text = object->ShortCaption();
}

// Serves the pupils of the list without group as well as the teachers. A teacher gets the Kuerzel
// added in brackets: the caption A with the Kuerzel kb becomes "A, [kb]".
void TNavigationTreeContent::PersonMappingGetCaption(TObjectTreeNode*, TtiObject* AObject, int, QString& Text) {
    const auto* person = qobject_cast<const TBaseObject*>(AObject);
    if (!person)
        return;
    // Both places are filled by one arg call, so a percent sign followed by a digit within a name
    // is not taken for a place holder.
    if (const auto* lehrer = qobject_cast<const TLehrer*>(AObject))
        Text = QStringLiteral("%1, [%2]").arg(lehrer->ShortCaption(), lehrer->Kuerzel());
    else
        Text = person->ShortCaption();
}

// Also used for the pupils behind year records, so both kinds of pupil node show the same
// pictures. A value outside the three cases gives -1.
int TNavigationTreeContent::SchuelerImage(int geschlecht) {
    switch (geschlecht) {
    case gUnbestimmt:
        return 17;
    case gMaennlich:
        return 11;
    case gWeiblich:
        return 10;
    default:
        return -1;
    }
}

int TNavigationTreeContent::LehrerImage(int geschlecht) {
    switch (geschlecht) {
    case gUnbestimmt:
        return 17;
    case gMaennlich:
        return 18;
    case gWeiblich:
        return 9;
    default:
        return -1;
    }
}

// Sorts the status numbers of a year record into four state pictures: 1 to 3 give 13, 4 gives 16,
// 5 to 7 give 14, and 8, 9, 11 and 12 give 15. Everything else gives -1, which includes 0 and the
// 10 that lies between the last group's numbers.
int TNavigationTreeContent::StatusStateImage(int status) {
    if (status >= 1 && status <= 3)
        return 13;
    if (status == 4)
        return 16;
    if (status >= 5 && status <= 7)
        return 14;
    if (status == 8 || status == 9 || status == 11 || status == 12)
        return 15;
    return -1;
}

// -- school ----------------------------------------------------------------------------------------------------

void TNavigationTreeContent::SchuleMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode*, TtiObject*,
                                                       bool& Accepted) {
    const int ansicht = ErmittleAnsicht();
    // The school is the root in views 0 and 3. In views 1 and 2 the stored year or branch takes
    // that place, and this mapping has to refuse it.
    Accepted = IsRoot(AParent) && (ansicht == 0 || ansicht == 3);
}

void TNavigationTreeContent::SchuleMappingInitNode(TObjectTreeNode*, TObjectTreeNode*, TtiObject*, TtiObject*& AObject,
                                                   TObjectTreeInitStates& InitStates) {
    AObject = AppData().Schule();
    InitStates |= ivsExpanded | ivsHasChildren;
}

void TNavigationTreeContent::SchuleMappingInitChildren(TObjectTreeNode*, TtiObject*, int& ChildCount) {
    // With right 3 the children are the pupils without group at 0, the teachers at 1 and the years
    // at 2. Without it the teachers drop out and the years follow at 1. The AcceptParent handlers
    // of the children test these same indexes, so a change of the count alone would leave a place
    // that no mapping takes.
    ChildCount = FHost.HatRecht(3) ? 3 : 2;
}

void TNavigationTreeContent::SchuleMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    SelectOhneBerichte(ANode, AObject, dfkSchule, true, Allowed);
}

// -- pupils without group ----------------------------------------------------------------------------------------

void TNavigationTreeContent::SchuelerListeMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode* ANode,
                                                              TtiObject* AParentObject, bool& Accepted) {
    // Index 0 holds for both layouts below the school, as the right for the teachers shifts only
    // what comes after it.
    Accepted = qobject_cast<TSchule*>(AParentObject) && ANode->Index() == 0;
}

void TNavigationTreeContent::SchuelerListeMappingInitNode(TObjectTreeNode*, TObjectTreeNode*, TtiObject*,
                                                          TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    // The list may be null. The node then gets no has-children state, which matters because the
    // handler for the child count uses the object without a null test.
    AObject = FSchuelerOhneGruppe;
    if (AObject)
        InitStates |= ivsHasChildren;
}

void TNavigationTreeContent::SchuelerListeMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    auto* liste = static_cast<TSchuelerListe*>(AObject);
    // The keys are enough for the number of nodes; the remaining data of a pupil are read when its
    // node is selected.
    liste->ReadPK();
    ChildCount = liste->Count();
}

void TNavigationTreeContent::SchuelerListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = FHost.CheckDetailViewModified();
    if (!Allowed)
        return;
    // The menu is rebuilt between the check for changes and the closing of the frame, so it
    // already belongs to this node when the host decides about the closing.
    TQuickBerichte berichte;
    berichte.Einschluss = QStringLiteral("Adressen-Kontakt");
    berichte.Objekt = AObject;
    FHost.BuildQuickBerichteMenu(berichte);
    Allowed = FHost.CloseDetailView(false);
    if (Allowed)
        FHost.ShowDetailView(AObject, dfkSchuelerOhneGruppe, ANode);
}

void TNavigationTreeContent::SchuelerListeMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    Allowed = true;
    // The list may have gained or lost pupils while its frame was open, so the number of nodes is
    // brought into line on leaving. A node whose children were not set up yet is left alone,
    // because SchuelerListeMappingInitChildren will count them afresh.
    const int anzahl = static_cast<TSchuelerListe*>(AObject)->Count();
    if (ANode->ChildrenInitialized() && ANode->ChildCount() != anzahl)
        FTree.Model().SetChildCount(ANode, anzahl);
}

void TNavigationTreeContent::SchuelerMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode*, TtiObject* AParentObject,
                                                         bool& Accepted) {
    Accepted = qobject_cast<TSchuelerListe*>(AParentObject) != nullptr;
}

void TNavigationTreeContent::SchuelerMappingInitNode(TObjectTreeNode*, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                                     TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    // The node's index is the position in the list. A deleted pupil is therefore hidden and not
    // skipped: with three pupils of whom the second is deleted, there are three nodes, node 1 is
    // hidden and node 2 still shows Items(2). The count from InitChildren keeps the index within
    // the list.
    TSchueler* schueler = static_cast<TSchuelerListe*>(AParentObject)->Items(ANode->Index());
    AObject = schueler;
    SetHidden(InitStates, schueler->Deleted());
}

void TNavigationTreeContent::SchuelerMappingGetImageIndex(TObjectTreeNode*, TtiObject* AObject,
                                                          TObjectTreeImageKind Kind, int, bool&, int& Index) {
    // For the state and overlay pictures Index keeps the value it came with.
    if (const auto* schueler = qobject_cast<const TSchueler*>(AObject);
        schueler && (Kind == ikNormal || Kind == ikSelected))
        Index = SchuelerImage(schueler->Geschlecht());
}

void TNavigationTreeContent::SchuelerMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = SettleAndClose(false);
    if (!Allowed)
        return;
    auto* schueler = static_cast<TSchueler*>(AObject);
    // Reading starts once the old frame has closed, so a refused change of node costs none, and it
    // ends before ShowDetailView hands the pupil to the new frame.
    ReadIfIncomplete(*schueler);
    TSchuelerJahrgangsdatenListe* jahre = schueler->Jahrgangsdaten();
    // A list that holds keys only is not empty but still lacks its data, hence the second test.
    // This stands before the call of Last() below, which supplies the record id for the reports.
    if (jahre->IsEmpty() || jahre->ObjectState() == posPK)
        jahre->Read();
    FHost.ShowDetailView(AObject, dfkSchueler, ANode);
    TQuickBerichte berichte;
    berichte.StartOrdner = QStringLiteral("Texte");
    berichte.Ausschluss = QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten");
    berichte.Einschluss = QStringLiteral("Schulbesuch");
    berichte.Objekt = AObject;
    berichte.JahrgangsdatenId = OidOf(schueler->Last());
    FHost.BuildQuickBerichteMenu(berichte);
}

void TNavigationTreeContent::SchuelerMappingLeaveNode(TObjectTreeNode*, TtiObject* AObject, bool& Allowed) {
    Allowed = FHost.CheckDetailViewModified() && FHost.LeaveDetailView();
    // The pupil is cut back to its key only after the host has agreed. Doing it earlier would
    // strip the data from an object whose frame stays open after a refusal. Selecting the node
    // again completes the pupil through ReadIfIncomplete.
    if (Allowed)
        NurKennungBehalten(*AObject);
}

// -- teachers ------------------------------------------------------------------------------------------------------

void TNavigationTreeContent::LehrerListeMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode* ANode,
                                                            TtiObject* AParentObject, bool& Accepted) {
    // The right belongs to the test because index 1 is the place of the school years when it is
    // missing. Without it two mappings would accept the same node.
    Accepted = qobject_cast<TSchule*>(AParentObject) && ANode->Index() == 1 && FHost.HatRecht(3);
}

void TNavigationTreeContent::LehrerListeMappingInitNode(TObjectTreeNode*, TObjectTreeNode*, TtiObject*,
                                                        TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    AObject = AppData().LehrerListe();
    InitStates |= FHost.HatRecht(3) ? ivsHasChildren : ivsDisabled;
}

void TNavigationTreeContent::LehrerListeMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    auto* liste = static_cast<TLehrerListe*>(AObject);
    liste->ReadPK();
    // Keys alone give the count. It includes teachers who will be hidden, since
    // LehrerMappingInitNode finds its teacher by the node's index.
    ChildCount = FHost.HatRecht(3) ? liste->Count() : 0;
}

void TNavigationTreeContent::LehrerListeMappingGetCaption(TObjectTreeNode*, TtiObject*, int, QString& Text) {
    // Takes the place of the fixed caption set in the constructor. The text follows ShowLehrer(),
    // not the HatRecht(3) test that decides about the node's place and children.
    Text =
        FHost.ShowLehrer() ? cLehrerUndMitarbeiter : QStringLiteral("<Kein Zugriff auf %1>").arg(cLehrerUndMitarbeiter);
}

namespace {

// Shared by the node of the list and the nodes of the single teachers. In both cases the reports
// work on the list of visible teachers and not on the selected object. Without a current year
// SchuljahrId is a default TOID.
TQuickBerichte LehrerBerichte() {
    TQuickBerichte berichte;
    berichte.StartOrdner = QStringLiteral("Lehrerlisten");
    berichte.Ausschluss = QStringLiteral("Gremien;Kreuztabellen;Schülerlisten;Texte");
    berichte.Einschluss = QStringLiteral("Kollegium");
    berichte.Objekt = AppData().LehrerListeSichtbar();
    berichte.SchuljahrId = OidOf(AppData().AktuellesSchuljahr());
    return berichte;
}

} // namespace

void TNavigationTreeContent::LehrerListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = FHost.CheckDetailViewModified();
    if (!Allowed)
        return;
    FHost.BuildQuickBerichteMenu(LehrerBerichte());
    Allowed = FHost.CloseDetailView(false);
    if (Allowed)
        FHost.ShowDetailView(AObject, dfkLehrerListe, ANode);
}

void TNavigationTreeContent::LehrerMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode*, TtiObject* AParentObject,
                                                       bool& Accepted) {
    Accepted = qobject_cast<TLehrerListe*>(AParentObject) && FHost.HatRecht(3);
}

void TNavigationTreeContent::LehrerMappingInitNode(TObjectTreeNode*, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                                   TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    TLehrer* lehrer = static_cast<TLehrerListe*>(AParentObject)->Items(ANode->Index());
    AObject = lehrer;
    // Hidden and not left out, as with the pupils: the index has to stay equal to the position in
    // the list. Whether leavers are shown is decided by the application's setting, which is handed
    // to Sichtbar.
    SetHidden(InitStates, !lehrer->Sichtbar(AppData().AbgaengerAusblenden()));
}

void TNavigationTreeContent::LehrerMappingGetImageIndex(TObjectTreeNode*, TtiObject* AObject, TObjectTreeImageKind Kind,
                                                        int, bool& Ghosted, int& Index) {
    const auto* lehrer = qobject_cast<const TLehrer*>(AObject);
    if (!lehrer)
        return;
    const bool abgegangen = lehrer->IstAbgegangen();
    // Leave and a secondment elsewhere count alike as absence: either one is enough.
    const bool abwesend = lehrer->ZZBeurlaubt() || !lehrer->AbgeordnetAn().isEmpty();
    switch (Kind) {
    case ikNormal:
    case ikSelected:
        Index = LehrerImage(lehrer->Geschlecht());
        Ghosted = abgegangen || abwesend;
        break;
    case ikState:
        // Having left outranks being absent. A teacher for whom both hold gets 16, one who is
        // merely absent 13, anyone else -1; the picture itself is ghosted in the first two cases.
        Index = abgegangen ? 16 : abwesend ? 13 : -1;
        break;
    case ikOverlay:
        break;
    }
}

void TNavigationTreeContent::LehrerMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = FHost.CheckDetailViewModified();
    if (!Allowed)
        return;
    FHost.BuildQuickBerichteMenu(LehrerBerichte());
    Allowed = FHost.CloseDetailView(false);
    if (!Allowed)
        return;
    // Placed after the closing, so a refusal saves the reading, and before ShowDetailView, so the
    // frame gets a complete teacher.
    ReadIfIncomplete(*AObject);
    FHost.ShowDetailView(AObject, dfkLehrer, ANode);
}

void TNavigationTreeContent::LehrerMappingLeaveNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    Allowed = FHost.CheckDetailViewModified() && FHost.LeaveDetailView();
    if (!Allowed)
        return;
    auto* lehrer = static_cast<TLehrer*>(AObject);
    NurKennungBehalten(*lehrer);
    // An edit in the frame may have changed whether the teacher is to be shown, for instance by
    // marking him as having left. InitNode tested this when the node was made, so it is tested
    // again here. The parent node is then set up anew and the list of visible teachers, on which
    // the reports work, is brought up to date.
    if (!lehrer->Sichtbar(AppData().AbgaengerAusblenden()) && ANode->Parent()) {
        FTree.Model().SetVisible(ANode, false);
        FTree.Model().ReinitNode(ANode->Parent(), true);
        AppData().AktualisiereLehrerListeSichtbar();
    }
}

// -- groups ----------------------------------------------------------------------------------------------------------

void TNavigationTreeContent::GruppeMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode* ANode,
                                                       TtiObject* AParentObject, bool& Accepted) {
    const auto* gliederung = qobject_cast<TSchulgliederung*>(AParentObject);
    // The bound keeps the access by index in GruppeMappingInitNode within the list. The groups
    // must therefore have been read before, which SchulgliederungMappingInitChildren does when it
    // counts them.
    Accepted = gliederung && ANode->Index() < gliederung->Gruppen()->Count();
}

void TNavigationTreeContent::GruppeMappingInitNode(TObjectTreeNode*, TObjectTreeNode* ANode, TtiObject* AParentObject,
                                                   TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    TWarteanzeige warte(FHost);
    TGruppe* gruppe = static_cast<TSchulgliederung*>(AParentObject)->Gruppen()->Items(ANode->Index());
    AObject = gruppe;
    InitStates |= ivsHasChildren;
    // Deleted groups keep their node, so the indexes of the groups behind them do not move.
    SetHidden(InitStates, gruppe->Deleted());
}

void TNavigationTreeContent::GruppeMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    TAktiveJahrgangsdatenListe* liste = static_cast<TGruppe*>(AObject)->Jahrgangsdaten();
    // Only the keys of the year records are read here, enough for one node per record. A record is
    // completed when its node is selected.
    liste->ReadPK();
    ChildCount = liste->Count();
}

// With BaumMitKuerzel set, the teachers' Kuerzel follow the name: group 5a with ab and cd becomes
// "5a - ab, cd", and with ab alone "5a - ab". Without a first teacher the plain name stays, even
// if there is a second one.
void TNavigationTreeContent::GruppeMappingGetCaption(TObjectTreeNode*, TtiObject* AObject, int, QString& Text) {
    const auto* gruppe = static_cast<const TGruppe*>(AObject);
    Text = gruppe->ShortCaption();
    if (!Options().BaumMitKuerzel())
        return;
    const TLehrer* lehrer1 = gruppe->GetLehrer1();
    if (!lehrer1)
        return;
    if (const TLehrer* lehrer2 = gruppe->GetLehrer2())
        Text = QStringLiteral("%1 - %2, %3").arg(Text, lehrer1->Kuerzel(), lehrer2->Kuerzel());
    else
        Text = QStringLiteral("%1 - %2").arg(Text, lehrer1->Kuerzel());
}

void TNavigationTreeContent::GruppeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = FHost.CheckDetailViewModified();
    if (!Allowed)
        return;
    auto* gruppe = static_cast<TGruppe*>(AObject);
    // The branch may be missing. The year and branch ids then become default TOIDs, and the year
    // is not asked of a null pointer.
    TSchulgliederung* gliederung = gruppe->GetSchulgliederung();
    TQuickBerichte berichte;
    berichte.StartOrdner = QStringLiteral("Schülerlisten");
    berichte.Ausschluss =
        QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten;Belegungen;Texte;Kreuztabellen;Daten-Export");
    berichte.Einschluss = QStringLiteral("Karos");
    berichte.Objekt = gruppe;
    berichte.SchuljahrId = OidOf(gliederung ? gliederung->GetSchuljahr() : nullptr);
    berichte.SchulgliederungId = OidOf(gliederung);
    berichte.GruppeId = gruppe->OID();
    // The menu is built before the frame is asked to close, as for the other lists of persons, so
    // it changes even when the closing is then refused.
    FHost.BuildQuickBerichteMenu(berichte);
    Allowed = FHost.CloseDetailView(false);
    if (Allowed)
        FHost.ShowDetailView(AObject, dfkGruppe, ANode);
}

// -- school years ------------------------------------------------------------------------------------------------

void TNavigationTreeContent::SchuljahrListeMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode* ANode,
                                                               TtiObject* AParentObject, bool& Accepted) {
    // The list of all years appears in view 0 alone. In view 3 the same index goes to
    // SchuljahrMappingAcceptParent, which puts the current year directly below the school.
    Accepted = qobject_cast<TSchule*>(AParentObject) && ANode->Index() == SchuljahrPosition() && ErmittleAnsicht() == 0;
}

void TNavigationTreeContent::SchuljahrListeMappingInitNode(TObjectTreeNode*, TObjectTreeNode*, TtiObject*,
                                                           TtiObject*& AObject, TObjectTreeInitStates& InitStates) {
    AObject = AppData().SchuljahrListe();
    InitStates |= ivsExpanded | ivsHasChildren;
}

void TNavigationTreeContent::SchuljahrListeMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    auto* liste = static_cast<TSchuljahrListe*>(AObject);
    if (liste->IsEmpty())
        ReadIfEmpty(*liste);
    // Deleted years are counted too, because SchuljahrMappingInitNode takes the year by index and
    // hides it there.
    ChildCount = liste->Count();
}

void TNavigationTreeContent::SchuljahrListeMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject,
                                                             bool& Allowed) {
    SelectOhneBerichte(ANode, AObject, dfkKeiner, true, Allowed);
}

// A year can stand in three places: below the list of years in view 0, at the root in view 1 and
// directly below the school in view 3. View 2 has a branch as its root and refuses years
// altogether.
void TNavigationTreeContent::SchuljahrMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode* ANode,
                                                          TtiObject* AParentObject, bool& Accepted) {
    Accepted = false;
    switch (ErmittleAnsicht()) {
    case 0:
        Accepted = qobject_cast<TSchuljahrListe*>(AParentObject) != nullptr;
        break;
    case 1:
        if (!IsRoot(AParent))
            break;
        try {
            // Null says that the search worked and the year is gone, which justifies clearing the
            // options. An exception tells nothing about the year, so the stored view is kept for
            // the next attempt. InitNode repeats the search, since this handler can only pass on a
            // yes or no.
            Accepted = GespeichertesSchuljahr() != nullptr;
            if (!Accepted)
                ResetAnsicht(cAnsichtJahrWeg);
        } catch (const std::exception&) {
            // A failing search leaves the view as it is; the root stays empty.
        }
        break;
    case 3:
        Accepted = qobject_cast<TSchule*>(AParentObject) && ANode->Index() == SchuljahrPosition();
        break;
    default:
        break;
    }
}

void TNavigationTreeContent::SchuljahrMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode,
                                                      TtiObject* AParentObject, TtiObject*& AObject,
                                                      TObjectTreeInitStates& InitStates) {
    // The three sources match the three places that AcceptParent allows: the list by index, the
    // current year below the school, and the stored year at the root. In any other case the year
    // stays null.
    TSchuljahr* jahr = nullptr;
    if (auto* liste = qobject_cast<TSchuljahrListe*>(AParentObject)) {
        jahr = liste->Items(ANode->Index());
    } else if (qobject_cast<TSchule*>(AParentObject)) {
        jahr = AppData().AktuellesSchuljahr();
        // The school still counts this child, so the place exists even without a current year. The
        // user is told why, and the node is hidden below.
        if (!jahr)
            FHost.UserInteraction().Error(Options().AppName(), cKeinLaufendesJahr);
    } else if (IsRoot(AParent)) {
        jahr = GespeicherteWurzel(GespeichertesSchuljahr, cAnsichtJahrFehlt, InitStates);
    }
    AObject = jahr;
    InitStates |= ivsHasChildren;
    // The null test comes first and keeps Deleted() from being called on a missing year.
    SetHidden(InitStates, !jahr || jahr->Deleted());
}

void TNavigationTreeContent::SchuljahrMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    auto* jahr = static_cast<TSchuljahr*>(AObject);
    // The list has to be filled before it is counted, and SchulgliederungMappingInitNode later
    // takes the branches from it by index.
    BranchesForTheTree(*jahr);
    ChildCount = jahr->Schulgliederungen()->Count();
}

void TNavigationTreeContent::SchuljahrMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject, bool& Allowed) {
    SelectOhneBerichte(ANode, AObject, dfkSchuljahr, false, Allowed);
}

// -- branches ----------------------------------------------------------------------------------------------------

void TNavigationTreeContent::SchulgliederungMappingAcceptParent(TObjectTreeNode* AParent, TObjectTreeNode*,
                                                                TtiObject* AParentObject, bool& Accepted) {
    // Below a year a branch is accepted in every view. At the root it needs view 2, and the search
    // for the stored branch, which may read data, starts only when the cheaper tests have passed.
    Accepted = qobject_cast<TSchuljahr*>(AParentObject) != nullptr;
    if (Accepted || !IsRoot(AParent) || ErmittleAnsicht() != 2)
        return;
    try {
        Accepted = GespeicherteSchulgliederung() != nullptr;
        if (!Accepted)
            ResetAnsicht(cAnsichtGliederungWeg);
    } catch (const std::exception&) {
        // The refill happens after an error as well.
        CloseNavTree();
        OpenNavTree();
    }
}

void TNavigationTreeContent::SchulgliederungMappingInitNode(TObjectTreeNode* AParent, TObjectTreeNode* ANode,
                                                            TtiObject* AParentObject, TtiObject*& AObject,
                                                            TObjectTreeInitStates& InitStates) {
    // Below a year the index picks the branch; at the root the stored branch is searched again,
    // and a failure there leaves null. Such a node is hidden together with the deleted branches.
    TSchulgliederung* gliederung = nullptr;
    if (auto* jahr = qobject_cast<TSchuljahr*>(AParentObject)) {
        gliederung = jahr->Schulgliederungen()->Items(ANode->Index());
    } else if (IsRoot(AParent)) {
        gliederung = GespeicherteWurzel(GespeicherteSchulgliederung, cAnsichtGliederungFehlt, InitStates);
    }
    AObject = gliederung;
    InitStates |= ivsHasChildren;
    SetHidden(InitStates, !gliederung || gliederung->Deleted());
}

void TNavigationTreeContent::SchulgliederungMappingInitChildren(TObjectTreeNode*, TtiObject* AObject, int& ChildCount) {
    TGruppenListe* gruppen = static_cast<TSchulgliederung*>(AObject)->Gruppen();
    {
        // The inner block limits the read mode to the reading of the groups. It is back to its
        // former setting before they are counted.
        TPersonNichtEditierbar nurSchluessel;
        ReadIfEmpty(*gruppen);
    }
    ChildCount = gruppen->Count();
}

void TNavigationTreeContent::SchulgliederungMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject,
                                                              bool& Allowed) {
    TWarteanzeige warte(FHost);
    // Lives until the handler returns, so it covers the building of the frame and also the reading
    // of the branch after it.
    TPersonNichtEditierbar nurSchluessel;
    Allowed = FHost.CheckDetailViewModified() && FHost.CheckDetailViewModified();
    if (!Allowed)
        return;
    TQuickBerichte berichte;
    // No StartOrdner is given for a branch, unlike for a group or a pupil, so that field keeps its
    // default.
    berichte.Einschluss = QStringLiteral("Fach-Karos");
    berichte.Objekt = AObject;
    berichte.SchulgliederungId = AObject->OID();
    FHost.BuildQuickBerichteMenu(berichte);
    Allowed = FHost.CloseDetailView(false);
    if (!Allowed)
        return;
    FHost.ShowDetailView(AObject, dfkSchulgliederung, ANode);
    ReadIfEmpty(*AObject);
}

// -- pupils' year records ------------------------------------------------------------------------------------------

void TNavigationTreeContent::JahrgangsdatenMappingAcceptNode(TObjectTreeNode*, TtiObject* AObject,
                                                             TtiObject* AParentObject, bool& Accepted) {
    // Both sides are tested: the object must be a year record and its parent a group. A record
    // that stands below anything else is not taken by this mapping.
    Accepted = qobject_cast<TJahrgangsdaten*>(AObject) && qobject_cast<TGruppe*>(AParentObject);
}

void TNavigationTreeContent::JahrgangsdatenMappingAcceptParent(TObjectTreeNode*, TObjectTreeNode*,
                                                               TtiObject* AParentObject, bool& Accepted) {
    Accepted = qobject_cast<TGruppe*>(AParentObject) != nullptr;
}

void TNavigationTreeContent::JahrgangsdatenMappingInitNode(TObjectTreeNode*, TObjectTreeNode* ANode,
                                                           TtiObject* AParentObject, TtiObject*& AObject,
                                                           TObjectTreeInitStates& InitStates) {
    auto* gruppe = static_cast<TGruppe*>(AParentObject);
    // The index counts all records of the group, deleted and absent ones included, in line with
    // the count from GruppeMappingInitChildren.
    TAktiveJahrgangsdaten* jgd = gruppe->Jahrgangsdaten()->Items(ANode->Index());
    AObject = jgd;
    // Hides pupils whose status is no longer normal if the application is set to do so, except in
    // a group that has left as a whole. In a group of 20 with two leavers those two disappear;
    // once SindAlleAbgegangen holds, all 20 are shown, as the group would otherwise look empty.
    const bool abwesend =
        jgd->Status() != jgdsNormal && AppData().AbgaengerAusblenden() && !gruppe->SindAlleAbgegangen();
    SetHidden(InitStates, jgd->Deleted() || abwesend);
}

void TNavigationTreeContent::JahrgangsdatenMappingGetImageIndex(TObjectTreeNode*, TtiObject* AObject,
                                                                TObjectTreeImageKind Kind, int, bool& Ghosted,
                                                                int& Index) {
    const auto* jgd = qobject_cast<const TJahrgangsdaten*>(AObject);
    const TSchueler* schueler = SchuelerVon(AObject);
    // Both are needed: the picture depends on the pupil, the ghosting and the state picture on the
    // record.
    if (!jgd || !schueler)
        return;
    switch (Kind) {
    case ikNormal:
    case ikSelected:
        Index = SchuelerImage(schueler->Geschlecht());
        // Has a visible effect where absent pupils keep their node, that is, with the hiding
        // switched off or in a group that has left as a whole.
        Ghosted = jgd->Status() != jgdsNormal;
        break;
    case ikState:
        Index = StatusStateImage(jgd->Status());
        break;
    case ikOverlay:
        break;
    }
}

void TNavigationTreeContent::JahrgangsdatenMappingSelectNode(TObjectTreeNode* ANode, TtiObject* AObject,
                                                             bool& Allowed) {
    TWarteanzeige warte(FHost);
    Allowed = SettleAndClose(false);
    if (!Allowed)
        return;
    // The record comes before its pupil, because the pupil is reached through a property of the
    // record. Both are complete before the frame is shown.
    ReadIfIncomplete(*AObject);
    // The record's pupil, read in full when only its key is there.
    if (TBaseObject* schueler = PublishedObject<TBaseObject>(AObject, "Schueler"))
        ReadIfIncomplete(*schueler);
    // The frame kind is the one used for pupils without group, but the object handed over is the
    // year record and not the pupil.
    FHost.ShowDetailView(AObject, dfkSchueler, ANode);
    // The group is taken from the parent node and not from the record. Should the parent hold no
    // group, the ids of group, branch and year all become default TOIDs, while the record's own id
    // is still set.
    auto* gruppe = qobject_cast<TGruppe*>(FTree.GetParentDataObject(ANode));
    TSchulgliederung* gliederung = gruppe ? gruppe->GetSchulgliederung() : nullptr;
    TQuickBerichte berichte;
    berichte.StartOrdner = QStringLiteral("Texte");
    berichte.Ausschluss = QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten");
    berichte.Einschluss = QStringLiteral("Schulbesuch");
    berichte.Objekt = AObject;
    berichte.SchuljahrId = OidOf(gliederung ? gliederung->GetSchuljahr() : nullptr);
    berichte.SchulgliederungId = OidOf(gliederung);
    berichte.GruppeId = OidOf(gruppe);
    berichte.JahrgangsdatenId = AObject->OID();
    FHost.BuildQuickBerichteMenu(berichte);
}

void TNavigationTreeContent::JahrgangsdatenMappingLeaveNode(TObjectTreeNode*, TtiObject* AObject, bool& Allowed) {
    Allowed = FHost.CheckDetailViewModified() && FHost.LeaveDetailView();
    // A record in the state posCreate is new and has no stored data to be read back, so cutting it
    // to its key would lose what was entered. Its pupil is left whole as well.
    if (!Allowed || AObject->ObjectState() == posCreate)
        return;
    // Keys only again, so that the next selection reads fresh data and memory stays bounded.
    if (TtiObject* schueler = PublishedObject<TtiObject>(AObject, "Schueler"))
        NurKennungBehalten(*schueler);
    // The record comes last, since the way to the pupil leads through it.
    NurKennungBehalten(*AObject);
}
