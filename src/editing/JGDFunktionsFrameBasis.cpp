/*
 * Shows a list of year records in a filtered tree and lets pupils be added or taken out through a
 * popup menu. The tree's callbacks turn nodes into records and leave display, cell text, editing
 * and order to virtual methods of the concrete frame. That frame sets FContent and FListe and then
 * calls Binden, which hands the list to the controller and applies the sorting again. Adding and
 * removing change the records and end in Binden too, so that the filter judges the rows anew;
 * Leeren undoes the binding.
 */
#include "editing/JGDFunktionsFrameBasis.h"

#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/JGDSchulgliederungsfunktionsFrame.h"
#include "editing/JGDSelectForm.h"
#include "model/JGDListe.h"
#include "model/RechteProvider.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

TJGDFunktionsFrameBasis::TJGDFunktionsFrameBasis(QWidget* parent) : QWidget(parent) {
    ObjectAwarenessController1 = new TObjectAwarenessController(this);
    ObjectAwarenessController1->setObjectName(QStringLiteral("ObjectAwarenessController1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstSchuelervertreter = new TObjectAwareVirtualStringTreeDynFilter(this);
    vstSchuelervertreter->setObjectName(QStringLiteral("vstSchuelervertreter"));
    vstSchuelervertreter->header()->setVisible(true);
    vstSchuelervertreter->header()->setSectionsClickable(true);
    vstSchuelervertreter->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Year records are never empty rows to be dropped, nor does Enter make one.
    vstSchuelervertreter->AutoEmptyDelete = false;
    vstSchuelervertreter->SetAllowNewItemOnEnter(false);
    vstSchuelervertreter->DynFilter = true;
    vstSchuelervertreter->SetController(ObjectAwarenessController1);
    layout->addWidget(vstSchuelervertreter);

    // An element that is no TJGD is hidden; for the others the concrete frame's Anzeigen decides.
    vstSchuelervertreter->OnAnzeigen = [this](TObjectAwareVirtualStringTreeDynFilter&, TVirtualNode*,
                                              TtiObject* element, int, bool& show) {
        auto* jgd = qobject_cast<TJGD*>(element);
        show = jgd && Anzeigen(*jgd);
    };
    vstSchuelervertreter->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                             QString& text) { text = ZellenText(node, column); };
    vstSchuelervertreter->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                             bool& allowed) {
        // Three conditions must hold together: right 3, a year record behind the node and a column
        // the frame declares editable.
        allowed = RechtErlaubt(RechteProvider(), 3) && JGDVon(node) && Editierbar(column);
    };
    vstSchuelervertreter->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                                  std::shared_ptr<IVTEditLink>& link) {
        if (TJGD* jgd = JGDVon(node); jgd && Editierbar(column))
            CreateEditor(*jgd, column, link);
    };
    vstSchuelervertreter->OnCompareNodes = [this](TObjectAwareVirtualIdTree&, TVirtualNode* a, TVirtualNode* b,
                                                  int column, int& result) {
        const TJGD* ja = JGDVon(a);
        const TJGD* jb = JGDVon(b);
        // A node without a record compares as equal, so Vergleiche can rely on two real records.
        result = ja && jb ? Vergleiche(*ja, *jb, column) : 0;
    };
    vstSchuelervertreter->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        // A click on a column that does not sort is passed on as -1 instead of being dropped.
        FSortierung.Klick(*vstSchuelervertreter, Sortierbar(column) ? column : -1);
    };
    vstSchuelervertreter->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        // The test for a non-negative column keeps a paint call for column -1 from matching a
        // Spalte of -1.
        if (paint.Option && paint.Column >= 0 && paint.Column == FSortierung.Spalte)
            paint.Option->backgroundBrush = TResDataModule::FromBGR(16250871);
    };

    pmSchueler = new QMenu(this);
    pmSchueler->setObjectName(QStringLiteral("pmSchueler"));
    acJGDHinzufuegen = pmSchueler->addAction(QStringLiteral("Schüler hinzufügen..."));
    acJGDHinzufuegen->setObjectName(QStringLiteral("acJGDHinzufuegen"));
    // The same number that OnEditing checks as a right, so menu commands and cell editing depend
    // on one right.
    acJGDHinzufuegen->setProperty("Tag", 3);
    acJGDEntfernen = pmSchueler->addAction(QStringLiteral("Schüler entfernen"));
    acJGDEntfernen->setObjectName(QStringLiteral("acJGDEntfernen"));
    acJGDEntfernen->setProperty("Tag", 3);
    aclSchueler = {acJGDHinzufuegen, acJGDEntfernen};
    connect(acJGDHinzufuegen, &QAction::triggered, this, &TJGDFunktionsFrameBasis::JGDHinzufuegen);
    connect(acJGDEntfernen, &QAction::triggered, this, &TJGDFunktionsFrameBasis::JGDEntfernen);
    // With this policy Qt emits the signal instead of opening a menu itself, which gives
    // PopupVorbereiten the chance to set the actions for the focused row first. For item views the
    // reported position is in viewport coordinates, hence the mapping through viewport().
    vstSchuelervertreter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstSchuelervertreter, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupVorbereiten();
        pmSchueler->popup(vstSchuelervertreter->viewport()->mapToGlobal(at));
    });
}

TJGDFunktionsFrameBasis::~TJGDFunktionsFrameBasis() {
    // The list belongs to the model and outlives the frame, so the controller lets go of it here;
    // the controller itself is a child and is deleted later by the QWidget destructor.
    ObjectAwarenessController1->SetDataObject(nullptr);
}

bool TJGDFunktionsFrameBasis::IstGeaendert() const {
    return FListe && FListe->Dirty();
}

void TJGDFunktionsFrameBasis::CheckRechte() {
    SetzeRecht(aclSchueler);
}

void TJGDFunktionsFrameBasis::SetzeSpalten(const QStringList& captions) {
    vstSchuelervertreter->SetColumns(captions);
    // Each column as wide as its texts; the last one takes what is left.
    vstSchuelervertreter->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vstSchuelervertreter->header()->setStretchLastSection(true);
}

TJGD* TJGDFunktionsFrameBasis::JGDVon(TVirtualNode* node) const {
    // The cast yields nullptr for a missing object as well as for one of another class, so callers
    // need just one test.
    return qobject_cast<TJGD*>(vstSchuelervertreter->GetNodeObject(node));
}

QList<TJGD*> TJGDFunktionsFrameBasis::Zeilen() {
    QList<TJGD*> zeilen;
    for (TVirtualNode* node = vstSchuelervertreter->GetFirstVisible(); node;
         node = vstSchuelervertreter->GetNextVisible(node))
        if (TJGD* jgd = JGDVon(node))
            zeilen << jgd;
    return zeilen;
}

// Runs while the tree asks for cell texts, so standard exceptions from Text end here and leave the
// cell empty. FFunktionsFehlerGemeldet limits the message to one, however many cells fail, until
// Binden resets it.
QString TJGDFunktionsFrameBasis::ZellenText(TVirtualNode* node, int column) {
    const TJGD* jgd = JGDVon(node);
    if (!jgd)
        return QString();
    try {
        return Text(*jgd, column);
    } catch (const ESchuelerFunktionsException&) {
        // Shown once per binding through the event loop; the cell stays empty.
        if (!FFunktionsFehlerGemeldet) {
            FFunktionsFehlerGemeldet = true;
            vstSchuelervertreter->ReportLater(std::current_exception());
        }
    } catch (const std::exception&) {
    }
    return QString();
}

void TJGDFunktionsFrameBasis::Leeren() {
    // Unbound before FListe is dropped, so the tree does not go on showing a list the frame has
    // forgotten.
    ObjectAwarenessController1->SetDataObject(nullptr);
    FContent = nullptr;
    FListe = nullptr;
    fbAlleAbgegangen = false;
    vstSchuelervertreter->DynFilter = true;
}

void TJGDFunktionsFrameBasis::Binden() {
    // Computed before the list is bound, because Anzeigen may read the flag while the rows are
    // built. Without a list BerechneAlleAbgegangen is not called and the flag is false.
    fbAlleAbgegangen = FListe && BerechneAlleAbgegangen();
    FFunktionsFehlerGemeldet = false;
    ObjectAwarenessController1->SetDataObject(FListe);
    if (FListe)
        FSortierung.Anwenden(*vstSchuelervertreter);
}

void TJGDFunktionsFrameBasis::JGDHinzufuegen() {
    if (!FContent)
        return;
    VorHinzufuegen();
    // Tested after VorHinzufuegen, which gets its chance to prepare the list first.
    if (!FListe)
        return;
    QList<TJGD*> gewaehlt;
    {
        // The inner block destroys the picker before any record is changed; the chosen records are
        // copied to gewaehlt while it still exists.
        TJGDSelectForm picker(window(), PickerJahrgangsstufe(), PickerKlassenverbandart(), FListe);
        if (picker.exec() == mrOk)
            for (int i = 0; i < picker.SelectedJGDs()->Count(); ++i)
                gewaehlt << picker.SelectedJGDs()->Items(i);
    }
    // Cancelling and confirming without a choice end alike: no record is touched and the rows are
    // not rebuilt.
    if (gewaehlt.isEmpty())
        return;
    Hinzugefuegt(gewaehlt);
    Binden();
}

void TJGDFunktionsFrameBasis::JGDEntfernen() {
    TJGD* jgd = JGDVon(vstSchuelervertreter->FocusedNode());
    // Removing works on the filtered view only, the same condition under which PopupVorbereiten
    // enables the command.
    if (!jgd || !vstSchuelervertreter->DynFilter || !EntfernenErlaubt(jgd))
        return;
    FunktionenLoeschen(*jgd);
    // Clearing the functions alone would not be enough: a record still marked Sichtbar can pass
    // the display rule without one. With both gone, Binden drops the row.
    jgd->Sichtbar = false;
    Binden();
}

void TJGDFunktionsFrameBasis::PopupVorbereiten() {
    const bool filter = vstSchuelervertreter->DynFilter;
    TJGD* jgd = JGDVon(vstSchuelervertreter->FocusedNode());
    acJGDHinzufuegen->setEnabled(filter);
    acJGDEntfernen->setEnabled(filter && jgd && EntfernenErlaubt(jgd));
    for (QAction* action : aclSchueler)
        action->setVisible(true);
    // Comes last, so that the rights rule has the final word over the enabling and visibility set
    // above.
    CheckRechte();
}
