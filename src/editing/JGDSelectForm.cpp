/*
 * Shows a modal list of pupils and collects the selected ones for the caller. The constructor
 * builds the tree and its callbacks, showEvent binds the given list and sorts it, and Angeboten
 * decides through OnAnzeigen which records get a row. OkClick puts pointers to the selected
 * records into FSelectedJGDs, which the caller reads after mrOk; the given list must therefore
 * outlive the use of the result. Whether that list is a TJGDSListeForKlassensprecher changes the
 * columns, the width and the filter.
 */
#include "editing/JGDSelectForm.h"

#include "base/TextCase.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "model/JGDListe.h"
#include "model/JGDSListeForKlassensprecher.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The static cast is unchecked: the tree passed in must be a TObjectAwareVirtualStringTree. The
// result is null when the node's object is not a TJGD, so callers test it.
TJGD* JGDSelectVon(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    return qobject_cast<TJGD*>(static_cast<TObjectAwareVirtualStringTree&>(tree).GetNodeObject(node));
}

int JGDSelectIdVergleich(const TJGD& a, const TJGD& b) {
    const qint64 ia = a.OID().AsInteger();
    const qint64 ib = b.OID().AsInteger();
    // Compared instead of subtracted, because a 64-bit difference may not fit the int result: ids
    // 1 and 4294967297 differ by 4294967296, which cut to 32 bits would be 0 and look equal.
    return ia < ib ? -1 : ia > ib ? 1 : 0;
}

// The picker's tree with the type-to-search over the names.
class TJGDSelectBaum : public TObjectAwareVirtualStringTreeDynFilter {
public:
    TJGDSelectBaum(TJGDSelectForm& form, QWidget* parent) : TObjectAwareVirtualStringTreeDynFilter(parent), FForm(form) {}
    // Replaces Qt's own keyboard search, so that typed characters are matched by the rules in
    // Suchen.
    void keyboardSearch(const QString& search) override { FForm.Suchen(search); }

private:
    TJGDSelectForm& FForm;
};

} // namespace

TJGDSelectForm::TJGDSelectForm(QWidget* AOwner, int cJahrgangsstufe, int cKlassenverbandart, TJGDListe* AJGDListe)
    : TModalDialog(AOwner), FJahrgangsstufe(cJahrgangsstufe), FKlassenverbandart(cKlassenverbandart),
      FJGDListe(AJGDListe) {
    if (IstKlassensprecherListe())
        FSelectedJGDs = std::make_unique<TJGDSListeForKlassensprecher>();
    else
        FSelectedJGDs = std::make_unique<TJGDListe>();
    // The result list merely points to records of the given list; if it owned them, clearing it or
    // closing the form would free them.
    FSelectedJGDs->SetOwnsObjects(false);
    Build();
    // Column 0 has no title or text; OnCompareNodes still knows it as an order by class name.
    vstSchueler->setColumnHidden(0, true);
    if (IstKlassensprecherListe()) {
        vstSchueler->setColumnHidden(2, true);
        resize(280, 420);
    } else {
        resize(353, 420);
    }
}

TJGDSelectForm::~TJGDSelectForm() {
    // Unbind while the form is still whole: tree and controller are child objects, destroyed after
    // the form's own members, and the tree's callbacks refer to the form.
    FController->SetDataObject(nullptr);
}

bool TJGDSelectForm::IstKlassensprecherListe() const {
    return qobject_cast<TJGDSListeForKlassensprecher*>(FJGDListe) != nullptr;
}

void TJGDSelectForm::Build() {
    setObjectName(QStringLiteral("JGDSelectForm"));
    setWindowTitle(QStringLiteral("Schüler auswählen"));
    FController = new TObjectAwarenessController(this);
    auto* layout = new QVBoxLayout(this);
    vstSchueler = new TJGDSelectBaum(*this, this);
    vstSchueler->setObjectName(QStringLiteral("vstSchueler"));
    vstSchueler->SetColumns({QString(), QStringLiteral("Name"), QStringLiteral("Gruppe")});
    vstSchueler->header()->setVisible(true);
    vstSchueler->header()->setSectionsClickable(true);
    vstSchueler->header()->resizeSection(1, 190);
    vstSchueler->header()->setStretchLastSection(true);
    vstSchueler->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstSchueler->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstSchueler->AutoEmptyDelete = false;
    vstSchueler->SetAllowNewItemOnEnter(false);
    vstSchueler->SetController(FController);
    vstSchueler->OnAnzeigen = [this](TObjectAwareVirtualStringTreeDynFilter&, TVirtualNode*, TtiObject* element, int,
                                     bool& show) {
        auto* jgd = qobject_cast<TJGD*>(element);
        show = jgd && Angeboten(*jgd);
    };
    vstSchueler->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        const TJGD* jgd = JGDSelectVon(tree, node);
        if (!jgd)
            return;
        // An exception from the model must not escape into the painting of the tree; the cell
        // stays blank instead.
        try {
            if (column == 1)
                text = jgd->GetShortCaption();
            else if (column == 2)
                text = jgd->GetGruppenbezeichnung();
        } catch (const std::exception&) {
            text.clear();
        }
    };
    vstSchueler->OnCompareNodes = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int column,
                                     int& result) {
        const TJGD* ja = JGDSelectVon(tree, a);
        const TJGD* jb = JGDSelectVon(tree, b);
        result = 0;
        if (!ja || !jb)
            return;
        // Column 0 orders by class, name and id, column 1 by name and id, column 2 by group and
        // id. The id comes last so that two pupils of the same name keep a definite order.
        if (column == 0)
            result = AnsiCompareText(QString::fromLatin1(ja->metaObject()->className()),
                                     QString::fromLatin1(jb->metaObject()->className()));
        if (result == 0 && column <= 1)
            result = AnsiCompareText(ja->GetShortCaption(), jb->GetShortCaption());
        if (result == 0 && column == 2)
            result = AnsiCompareText(ja->GetGruppenbezeichnung(), jb->GetGruppenbezeichnung());
        if (result == 0)
            result = JGDSelectIdVergleich(*ja, *jb);
    };
    vstSchueler->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) { SortiereNach(column); };
    connect(vstSchueler, &QAbstractItemView::doubleClicked, this, &TJGDSelectForm::OkClick);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    layout->addWidget(vstSchueler, 1);
    layout->addLayout(ButtonRow({btnOk, btnAbbrechen}));
    SetDefaultButton(btnOk);
    SetCancelButton(btnAbbrechen);
    SetInitialFocus(vstSchueler);
    connect(btnOk, &QPushButton::clicked, this, &TJGDSelectForm::OkClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TJGDSelectForm::reject);
}

bool TJGDSelectForm::Angeboten(const TJGD& jgd) const {
    if (jgd.Status() != jgdsNormal || jgd.Sichtbar || jgd.Dirty() || jgd.Deleted())
        return false;
    // The function that excludes a pupil depends on the list: someone with a group function but no
    // branch function is refused for class speakers, yet can be offered for a branch function.
    if (IstKlassensprecherListe() ? jgd.HatGruppenfunktion() : jgd.HatSchulgliederungsfunktion())
        return false;
    return FKlassenverbandart != kvaSEK2 || jgd.JGDStufe() == FJahrgangsstufe;
}

void TJGDSelectForm::SortiereNach(int column) {
    // Must run before FSortSpalte changes. After opening, the tree is sorted by column 1
    // ascending: a click on column 1 gives descending, the next one ascending again, and a click
    // on column 2 starts ascending.
    FAbsteigend = column == FSortSpalte ? !FAbsteigend : false;
    FSortSpalte = column;
    vstSchueler->SortTree(column, FAbsteigend ? sdDescending : sdAscending);
}

void TJGDSelectForm::Suchen(const QString& text) {
    // Keys typed within Qt's input interval extend the search text: "M" followed quickly by "e"
    // looks for "Me", while after a longer pause "e" starts a new search. The timer is invalid
    // before the first key.
    if (!FSucheZeit.isValid() || FSucheZeit.elapsed() > QApplication::keyboardInputInterval())
        FSuche.clear();
    FSucheZeit.start();
    FSuche += text;
    // Each key searches again from the top over the visible rows. Without a match, focus and
    // selection stay where they were.
    for (TVirtualNode* node = vstSchueler->GetFirstVisible(); node; node = vstSchueler->GetNextVisible(node)) {
        const TJGD* jgd = JGDSelectVon(*vstSchueler, node);
        if (jgd && AnsiSameText(jgd->GetShortCaption().left(FSuche.size()), FSuche)) {
            vstSchueler->ClearSelection();
            vstSchueler->SetFocusedNode(node);
            vstSchueler->SetSelected(node, true);
            return;
        }
    }
}

void TJGDSelectForm::OkClick() {
    // Empty the list first, so that a repeated call does not keep an earlier choice.
    FSelectedJGDs->Clear();
    FSelectedJGDs->SetOwnsObjects(false);
    // Walking the rows instead of the selection gives the result in displayed order. Hidden rows
    // are skipped even if they are still selected.
    for (int row = 0; row < vstSchueler->model()->rowCount(); ++row) {
        const QModelIndex index = vstSchueler->model()->index(row, 1);
        if (vstSchueler->isRowHidden(row, QModelIndex()) || !vstSchueler->selectionModel()->isRowSelected(row))
            continue;
        if (TJGD* jgd = JGDSelectVon(*vstSchueler, vstSchueler->Model().NodeOf(index)))
            if (FSelectedJGDs->IndexOf(jgd) < 0)
                static_cast<TtiObjectList&>(*FSelectedJGDs).Add(static_cast<TtiObject*>(jgd));
    }
    // Also reached with nothing selected; the caller then gets mrOk and an empty list.
    done(mrOk);
}

void TJGDSelectForm::showEvent(QShowEvent* event) {
    FController->SetDataObject(FJGDListe);
    // The title number is 0 without a list and otherwise the list's count, so 30 records give
    // "Schüler auswählen (30)". A positive grade narrows it to that grade, except for the class
    // speaker list.
    int anzahl = FJGDListe ? FJGDListe->Count() : 0;
    if (FJGDListe && !IstKlassensprecherListe() && FJahrgangsstufe > 0)
        anzahl = FJGDListe->GetCountOfJahrgangsstufe(FJahrgangsstufe);
    setWindowTitle(QStringLiteral("%1 (%2)").arg(QStringLiteral("Schüler auswählen")).arg(anzahl));
    // Reset together with the sorting, so that the next header click toggles from the order really
    // shown, also when the form is shown again.
    FSortSpalte = 1;
    FAbsteigend = false;
    vstSchueler->SortTree(1, sdAscending);
    TModalDialog::showEvent(event);
}
