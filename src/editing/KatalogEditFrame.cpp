/*
 * Edits a list in place and can always go back to a copy taken when the list was bound. SetContent
 * checks the class and hands over to SetListe, which settles the old list, clones the new one and
 * binds it to the tree through the controller. Changes go straight into FListe; Speichern brings
 * the copy up to date, and Zuruecksetzen writes the copy back. Code that replaces or removes
 * entries detaches the controller first and rebinds through Neuaufbau, which also restores the
 * sort order. InhaltGeaendert tells the dialog to refresh its commands.
 */
#include "editing/KatalogEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "model/RechteProvider.h"
#include "opf/ObjectErrors.h"
#include "opf/ObjectList.h"
#include "shell/DetailFrame.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"
#include "shell/SpeicherAblauf.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

TKatalogEditFrame::TKatalogEditFrame(IUserInteraction* user, QWidget* parent)
    : TKatalogEditFrame(new TObjectAwareVirtualStringTree, user, parent) {}

TKatalogEditFrame::TKatalogEditFrame(TObjectAwareVirtualStringTree* tree, IUserInteraction* user, QWidget* parent)
    : QWidget(parent), FTree(tree), FController(new TObjectAwarenessController(this)), FPopupMenu(new QMenu(this)),
      FUser(user) {
    FTree->setParent(this);
    FController->setObjectName(QStringLiteral("ObjectAwarenessController"));
    ZusatzWarnung = [](const QString& caption, const QString& text) {
        return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
    };
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    miNeuerEintrag = FPopupMenu->addAction(QStringLiteral("Neuer Eintrag"));
    miNeuerEintrag->setObjectName(QStringLiteral("miNeuerEintrag"));
    miNeuerEintrag->setProperty("Tag", 3);
    miNeuerEintrag->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miNeuerEintrag->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with this context works from the widgets that hold the action. Adding it to the
    // frame makes Ctrl+N work while the focus is anywhere inside the frame, not just in the popup.
    addAction(miNeuerEintrag);
    miEintragLoeschen = FPopupMenu->addAction(QStringLiteral("Eintrag löschen"));
    miEintragLoeschen->setObjectName(QStringLiteral("miEintragLoeschen"));
    miEintragLoeschen->setProperty("Tag", 3);
    connect(miNeuerEintrag, &QAction::triggered, this, [this] { NeuenEintragAnlegen(); });
    connect(miEintragLoeschen, &QAction::triggered, this, [this] { EintragLoeschenAusfuehren(); });

    // The tree shows the list itself (no field name); it is disabled until a list is bound.
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->SetController(FController);
    FTree->setEnabled(false);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { NeuenEintragAnlegen(); };
    FTree->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) { HeaderClick(column); };
    FTree->OnCompareNodes = [this](TObjectAwareVirtualIdTree&, TVirtualNode* a, TVirtualNode* b, int column,
                                   int& result) { result = CompareNodes(a, b, column); };
    FTree->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        // FSortColumn is -1 while no column is chosen, and then nothing is tinted.
        if (FSortColumn >= 0 && paint.Column == FSortColumn && paint.Option)
            paint.Option->backgroundBrush = TResDataModule::FromBGR(SortierFarbeBGR);
    };
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        AktualisierePopup();
        FPopupMenu->popup(FTree->viewport()->mapToGlobal(at));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTree);
}

TKatalogEditFrame::~TKatalogEditFrame() {
    // The dialog settles the list before it goes. A frame freed without that leaves no unsaved change in the
    // application's list, which a later save would write: the list takes back its copy, nobody is asked.
    FController->SetDataObject(nullptr);
    // No exception may leave a destructor, so a failing Assign is swallowed. An unchanged list is
    // not touched.
    try {
        if (FListe && FKopie && FListe->Dirty())
            FListe->Assign(*FKopie);
    } catch (...) {
    }
}

IUserInteraction& TKatalogEditFrame::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

bool TKatalogEditFrame::HatSchreibrecht() {
    const IRechteProvider* rechte = RechteProvider();
    return rechte && rechte->HatRecht(3);
}

int TKatalogEditFrame::VergleicheText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool TKatalogEditFrame::IstGeaendert() {
    return FListe && FListe->Dirty();
}

bool TKatalogEditFrame::IstNeu() {
    return FListe && FListe->ObjectState() == posCreate;
}

TtiObject* TKatalogEditFrame::GetContent() {
    return FListe;
}

void TKatalogEditFrame::SetContent(TtiObject* value) {
    // Null passes the check and unbinds the current list. The static_cast below relies on this
    // test.
    if (value && !value->metaObject()->inherits(&ListenKlasse()))
        throw EInvalidCast();
    SetListe(static_cast<TtiObjectList*>(value));
}

// Settles the old list before taking the new one. With the right to write, the user is asked;
// without it, changes are reset without a question. If Speichern throws, FListe and FKopie still
// belong to the old list.
void TKatalogEditFrame::SetListe(TtiObjectList* value) {
    FController->SetDataObject(nullptr);
    if (FListe && IstGeaendert()) {
        if (HatSchreibrecht()) {
            const TUserAnswer answer = User().Ask(QString(), ModifiedQuestion(), TUserAnswer::Yes | TUserAnswer::No,
                                                  TUserAnswer::Yes, TUserMessageKind::Confirmation);
            // A save that reports failure ends like the answer No: the list goes back to its copy,
            // so no half-settled change stays in the application's data.
            if (answer != TUserAnswer::Yes || !Speichern())
                Zuruecksetzen();
        } else {
            Zuruecksetzen();
        }
        // Zuruecksetzen has bound the old list again through Neuaufbau, so it must be detached
        // once more before FListe moves on.
        FController->SetDataObject(nullptr);
    }
    FKopie.reset();
    FListe = value;
    // Called before the tree is filled, so that a member can set up its columns for the new list
    // first.
    ListeGesetzt(FListe);
    if (FListe) {
        // Clone gives a unique_ptr to the base class; release hands the object over to FKopie,
        // which owns it from here on.
        FKopie.reset(static_cast<TtiObjectList*>(FListe->Clone().release()));
        Neuaufbau();
    }
    FTree->setEnabled(FListe != nullptr);
    Q_EMIT InhaltGeaendert();
}

bool TKatalogEditFrame::Speichern() {
    if (!FListe)
        return false;
    // The steps are supplied as callbacks that go through the virtual methods, so a member changes
    // one step by overriding it and leaves the order to TSpeicherAblauf.
    TSpeicherAblauf ablauf;
    ablauf.Pruefen = [this] { return Pruefen(); };
    ablauf.Schreiben = [this] { return Speicherung().Ausfuehren(); };
    ablauf.KopieErneuern = [this](const TSpeicherErgebnis& ergebnis) { KopieUebernehmen(ergebnis); };
    ablauf.Nachbereiten = [this] {
        // The member's follow-up work comes before the signal, so listeners see its outcome.
        NachDemSpeichern();
        Q_EMIT InhaltGeaendert();
    };
    return ablauf.Ausfuehren(*this, FMainView, User());
}

std::optional<QString> TKatalogEditFrame::Pruefen() {
    TtiObjectErrors errors;
    if (FListe->IsValid(errors))
        return std::nullopt;
    return Fehlertext(errors);
}

TKatalogSpeicherung TKatalogEditFrame::Speicherung() {
    TKatalogSpeicherung speicherung;
    speicherung.Liste(*FListe, QStringLiteral("Katalog"));
    return speicherung;
}

void TKatalogEditFrame::KopieUebernehmen(const TSpeicherErgebnis& /*ergebnis*/) {
    KopieErneuern();
}

QString TKatalogEditFrame::Fehlertext(const TtiObjectErrors& errors) const {
    return errors.Text();
}

void TKatalogEditFrame::Zuruecksetzen() {
    if (!FListe)
        return;
    FController->SetDataObject(nullptr);
    // The list object itself stays and only its content is overwritten, so pointers to the list
    // elsewhere remain valid. SetListe makes a copy for each list it binds, which is why testing
    // FListe is enough.
    FListe->Assign(*FKopie);
    Neuaufbau();
    Q_EMIT InhaltGeaendert();
}

void TKatalogEditFrame::Neuaufbau() {
    FController->SetDataObject(nullptr);
    // Detaching and binding the same list makes the tree show it afresh. New entries, resets and
    // list switches all pass through here, so the chosen sorting is applied again at this point.
    FController->SetDataObject(FListe);
    if (FListe && FSortColumn >= 0)
        FTree->SortTree(FSortColumn, FAbsteigend ? sdDescending : sdAscending);
}

TVirtualNode* TKatalogEditFrame::NodeOf(const TtiObject* eintrag) {
    // A linear search over the root rows; a null entry ends the loop at once and gives nullptr.
    for (int row = 0; eintrag && row < FTree->RootNodeCount(); ++row) {
        TVirtualNode* node = FTree->GetNodeAt(row);
        if (FTree->GetNodeObject(node) == eintrag)
            return node;
    }
    return nullptr;
}

TtiObject* TKatalogEditFrame::EintragOf(TVirtualNode* node) {
    return node ? FTree->GetNodeObject(node) : nullptr;
}

TtiObject* TKatalogEditFrame::AusgewaehlterEintrag() {
    TVirtualNode* node = FTree->GetFirstSelected();
    if (!node)
        node = FTree->FocusedNode();
    return EintragOf(node);
}

QWidget& TKatalogEditFrame::Ansicht() const {
    return *FTree;
}

void TKatalogEditFrame::KopieErneuern() {
    if (FListe && FKopie)
        FKopie->Assign(*FListe);
}

void TKatalogEditFrame::EditEnde() {
    if (FTree->IsEditing())
        FTree->EndEditNode();
}

void TKatalogEditFrame::CheckRechte() {
    SetzeRecht(*FPopupMenu);
}

void TKatalogEditFrame::AktualisierePopup() {
    // The rights rule runs after the enabled states are set, so it is applied to the fresh state
    // of each item.
    miNeuerEintrag->setEnabled(FListe != nullptr);
    miEintragLoeschen->setEnabled(EintragOf(FTree->FocusedNode()) != nullptr);
    SetzeRecht(*miNeuerEintrag);
    SetzeRecht(*miEintragLoeschen);
}

void TKatalogEditFrame::NeuenEintragAnlegen() {
    // Also the empty list's Enter: not where the dialog allows no new entries or the rights hid the command.
    if (!FListe || !miNeuerEintrag->isVisible())
        return;
    std::unique_ptr<TtiObject> neu = NeuerListeneintrag();
    // The list takes ownership; the raw pointer is kept to find the entry's node after the
    // rebuild.
    TtiObject* eintrag = FListe->Add(std::move(neu));
    // The running edit has to end before Neuaufbau rebinds the tree under it.
    if (FTree->IsEditing()) {
        FTree->SetDisableIsEmptyDeleteOnNextExit(true);
        FTree->EndEditNode();
    }
    Neuaufbau();
    Q_EMIT InhaltGeaendert();
    // The node is looked up only after the rebuild, since nodes from before it may be gone. If
    // none shows the entry, it stays in the list but no editor opens.
    if (TVirtualNode* node = NodeOf(eintrag)) {
        FTree->setFocus();
        FTree->SetFocusedNode(node);
        FTree->SetSelected(node, true);
        FTree->EditNode(node, NeuerEintragSpalte());
    }
}

void TKatalogEditFrame::EintragLoeschenAusfuehren() {
    if (TtiObject* eintrag = AusgewaehlterEintrag()) {
        LoescheAusgewaehltenEintrag(*eintrag);
        Q_EMIT InhaltGeaendert();
    }
}

void TKatalogEditFrame::LoescheEintrag(TtiObject& eintrag) {
    // An entry in state posCreate has nothing stored to delete, so it is removed outright. The
    // tree is detached first so that it is not bound while the list shrinks, and the entry is not
    // used after Remove.
    if (eintrag.ObjectState() == posCreate) {
        FController->SetDataObject(nullptr);
        FListe->Remove(&eintrag);
        Neuaufbau();
        return;
    }
    eintrag.SetDeleted(true);
    if (TVirtualNode* node = NodeOf(&eintrag))
        FTree->SetVisible(node, false);
}

void TKatalogEditFrame::LoescheNachZuruecksetzen(TtiObject& eintrag) {
    // The identifier is taken before the reset, because Assign may replace the entries and leave
    // the reference stale. If the restored list has no such identifier, only the reset remains.
    const TOID id = eintrag.OID();
    Zuruecksetzen();
    if (TtiObject* wieder = FListe->Find(id))
        wieder->SetDeleted(true);
    Neuaufbau();
}

// A first click on column 2 sorts ascending, a second descending, a third ascending again; a click
// on column 4 then starts ascending. A column outside the range clears the choice and its tint but
// leaves the rows as they stand.
void TKatalogEditFrame::HeaderClick(int column) {
    if (column < 0 || column >= FTree->ColumnCount()) {
        FSortColumn = -1;
    } else if (FSortColumn != column) {
        FSortColumn = column;
        FAbsteigend = false;
    } else {
        FAbsteigend = !FAbsteigend;
    }
    if (FSortColumn >= 0)
        FTree->SortTree(FSortColumn, FAbsteigend ? sdDescending : sdAscending);
    FTree->viewport()->update();
}

int TKatalogEditFrame::CompareNodes(TVirtualNode* a, TVirtualNode* b, int column) {
    TtiObject* ea = EintragOf(a);
    TtiObject* eb = EintragOf(b);
    if (!ea || !eb)
        return 0;
    const bool leerA = IstLeer(*ea);
    const bool leerB = IstLeer(*eb);
    if (leerA || leerB) {
        // Empty entries come first whichever the direction: the tree turns the result round when descending.
        int result = 0;
        // Two empty entries go by identifier, the higher first when ascending: 5 against 9 gives
        // 1, so 9 leads. This result is not negated below, so descending puts 5 first.
        if (leerA && leerB)
            result = eb->OID().AsInteger() > ea->OID().AsInteger()   ? 1
                     : eb->OID().AsInteger() < ea->OID().AsInteger() ? -1
                                                                     : 0;
        else
            result = leerA ? -1 : 1;
        // With only a empty, the result is -1 ascending. Descending it becomes 1, which the tree
        // turns back to -1, so a still comes first.
        return FAbsteigend && !(leerA && leerB) ? -result : result;
    }
    return Vergleiche(*ea, *eb, column);
}
