/*
 * Lets the user pick persons from a sortable, searchable tree. Both constructors call Build for
 * the controls, settle which list is shown and hand it to the tree through Binden, which also
 * makes the first sort by name. Sortiere fills FSchluessel with a key per node, the tree's compare
 * callback reads these keys during the sort, and DoppelteAusblenden uses them once more to hide
 * repeated persons. Typed letters arrive in Suchen. Enter, a double click and the Ok button end in
 * OkClick, which copies the selection into FSelectedPersons and closes the dialog with mrOk.
 */
#include "editing/PersonSelectForm.h"

#include "base/NamensOrdnung.h"
#include "base/TextCase.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "model/GruppenVerantwortlichenListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/PersonenInGruppeListe.h"
#include "model/Schueler.h"
#include "model/SchuelerListe.h"
#include "model/VerantwortlichenListe.h"
#include "model/Verantwortlicher.h"
#include "opf/OPFManager.h"
#include "opf/VisitorManager.h"
#include "shell/ResDataModule.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cassert>
#include <vector>

namespace {

// The values are positions in the icon list that Build passes to SetImages, so both must keep the
// same order: cPersonBildFrau is 3 and finds the fourth icon there, cImgSchuelerin.
enum { cPersonBildSchueler, cPersonBildLehrer, cPersonBildVerantwortlicher, cPersonBildFrau, cPersonBildMann };

// The static cast is unchecked and relies on the tree being vstPersonen, which Build creates as a
// TPersonenBaum. The result is null when the node's object is not a person, so callers test it.
TPerson* PersonVon(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    return qobject_cast<TPerson*>(static_cast<TObjectAwareVirtualStringTree&>(tree).GetNodeObject(node));
}

// The tree with the picker's incremental search over surname and first name.
class TPersonenBaum : public TObjectAwareVirtualStringTree {
public:
    TPersonenBaum(TPersonSelectForm& form, QWidget* parent) : TObjectAwareVirtualStringTree(parent), FForm(form) {}
    void keyboardSearch(const QString& search) override { FForm.Suchen(search); }

protected:
    // The list opens no editors: Enter takes the persons found or selected, as "Ok" does, instead of trying an edit.
    void keyPressEvent(QKeyEvent* event) override {
        // Enter on the keypad carries KeypadModifier, so that bit is masked out. With Ctrl, Shift
        // or Alt held, the key goes to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & ~Qt::KeypadModifier)) {
            // An accepted key event does not travel on to the parent widget, so one Enter is
            // handled once.
            event->accept();
            FForm.OkClick();
            return;
        }
        TObjectAwareVirtualStringTree::keyPressEvent(event);
    }

private:
    TPersonSelectForm& FForm;
};

} // namespace

TPersonSelectForm::TPersonSelectForm(QWidget* owner, const TOID* AEbeneOID, TPersonenArt APersonenArt)
    : TModalDialog(owner) {
    // Build has to come first: the lines below already use vstPersonen, and Binden needs the
    // controller.
    Build();
    vstPersonen->setColumnHidden(0, true);
    switch (APersonenArt) {
    case paLehrer:
        FOwnList = std::make_unique<TLehrerListe>();
        break;
    case paSchueler:
        FOwnList = std::make_unique<TSchuelerListe>();
        break;
    // Both kinds read into the same list class; the branch is added further down through
    // SetSchulgliederungID.
    case paVerantwortlicher:
    case paVerantwortlicheEinerSchulgliederung:
        FOwnList = std::make_unique<TVerantwortlichenListe>();
        break;
    case paAlleInGruppe:
        assert(AEbeneOID && "paAlleInGruppe needs a group");
        // Where assert is compiled out, a missing group leads to a default TOID instead of a null
        // dereference.
        FOwnList = std::make_unique<TPersonenInGruppeListe>(AEbeneOID ? *AEbeneOID : TOID());
        break;
    case paVerantwortlicheEinerGruppe:
        FOwnList = std::make_unique<TGruppenVerantwortlichenListe>(AEbeneOID ? *AEbeneOID : TOID());
        break;
    // paAlle, paAlleInSchuljahr and paAlleInSchulgliederung end up here with the general person
    // list.
    default:
        FOwnList = std::make_unique<TPersonenListe>();
        break;
    }
    // These lists can mix teachers, pupils and guardians, so the icon column that tells them apart
    // is shown again.
    if (APersonenArt == paAlle || APersonenArt == paAlleInGruppe || APersonenArt == paAlleInSchuljahr ||
        APersonenArt == paAlleInSchulgliederung)
        vstPersonen->setColumnHidden(0, false);
    // Set before Execute, so that the list already carries the branch when the visitor gets it.
    if ((APersonenArt == paVerantwortlicheEinerSchulgliederung || APersonenArt == paAlleInSchulgliederung) && AEbeneOID)
        FOwnList->SetSchulgliederungID(int(AEbeneOID->AsInteger()));
    // An exception from here leaves the constructor, so the destructor body does not run; FOwnList
    // is freed by the unwinding all the same.
    TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("SelectTask_ReadPK"), *FOwnList);
    FPersonenListe = FOwnList.get();
    Binden();
}

// FOwnList stays empty, so the list is merely referenced and has to stay alive as long as the
// picker shows it.
TPersonSelectForm::TPersonSelectForm(QWidget* owner, TPersonenListe* APersonenListe) : TModalDialog(owner) {
    Build();
    vstPersonen->setColumnHidden(0, true);
    FPersonenListe = APersonenListe;
    Binden();
}

TPersonSelectForm::~TPersonSelectForm() {
    // FOwnList is destroyed right after this body, while the controller, a QObject child, lives on
    // until the base destructor. Detaching it here keeps it from pointing at a freed list.
    FController->SetDataObject(nullptr);
}

void TPersonSelectForm::Build() {
    setObjectName(QStringLiteral("PersonSelectForm"));
    setWindowTitle(QStringLiteral("Person auswählen"));
    resize(320, 420);
    FSelectedPersons = std::make_unique<TPersonenListe>();
    // The persons belong to the shown list, so clearing or freeing this list must not delete them.
    FSelectedPersons->SetOwnsObjects(false);
    FController = new TObjectAwarenessController(this);
    auto* layout = new QVBoxLayout(this);
    vstPersonen = new TPersonenBaum(*this, this);
    vstPersonen->setObjectName(QStringLiteral("vstPersonen"));
    vstPersonen->SetColumns({QString(), QStringLiteral("Name")});
    vstPersonen->header()->setVisible(true);
    vstPersonen->header()->resizeSection(0, 26);
    vstPersonen->header()->resizeSection(1, 240);
    vstPersonen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstPersonen->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QList<QIcon>& common = TResDataModule::ilCommon();
    vstPersonen->SetImages({common.value(TResDataModule::cImgSchueler), common.value(TResDataModule::cImgLehrer),
                            common.value(TResDataModule::cImgPersonOhneGeschlecht),
                            common.value(TResDataModule::cImgSchuelerin), common.value(TResDataModule::cImgSchueler)});
    vstPersonen->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        const TPerson* person = PersonVon(tree, node);
        text = person && column == 1 ? person->Nachname() + QStringLiteral(", ") + person->Rufname() : QString();
    };
    vstPersonen->OnGetImageIndex = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, int& image) {
        const TPerson* person = PersonVon(tree, node);
        if (!person)
            return;
        // The casts are tried in this order, and a person who is neither teacher nor guardian gets
        // the pupil icon.
        if (column == 0)
            image = qobject_cast<const TLehrer*>(person)             ? cPersonBildLehrer
                    : qobject_cast<const TVerantwortlicher*>(person) ? cPersonBildVerantwortlicher
                                                                     : cPersonBildSchueler;
        else if (column == 1)
            image = person->Geschlecht() == gWeiblich ? cPersonBildFrau : cPersonBildMann;
    };
    // While Sortiere runs, both node positions lie inside FSchluessel and the prepared keys
    // decide. At other times the vector is empty, so the persons are looked up and their keys
    // built afresh. A node without a person compares as equal.
    vstPersonen->OnCompareNodes = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int column,
                                         int& result) {
        if (size_t(a->Index) < FSchluessel.size() && size_t(b->Index) < FSchluessel.size()) {
            const TSortSchluessel& ka = FSchluessel[size_t(a->Index)];
            const TSortSchluessel& kb = FSchluessel[size_t(b->Index)];
            result = ka.Person && kb.Person ? Vergleiche(ka, kb, column) : 0;
            return;
        }
        const TPerson* pa = PersonVon(tree, a);
        const TPerson* pb = PersonVon(tree, b);
        result = pa && pb ? Vergleiche(*pa, *pb, column) : 0;
    };
    vstPersonen->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        if (column == 0 || column == 1)
            SortiereNach(column);
    };
    connect(vstPersonen, &QAbstractItemView::doubleClicked, this, &TPersonSelectForm::OkClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAbbrechen);
    layout->addWidget(vstPersonen, 1);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TPersonSelectForm::OkClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TPersonSelectForm::reject);
}

// Expects FPersonenListe to be set. FSortColumn and FAbsteigend are set to match the sort made
// here, so a first click on the name header turns the order round, while a click on the kind
// header starts ascending.
void TPersonSelectForm::Binden() {
    FController->SetDataObject(FPersonenListe);
    vstPersonen->SetController(FController);
    FSortColumn = 1;
    FAbsteigend = false;
    Sortiere(1, false);
}

bool TPersonSelectForm::KindColumnShown() const {
    return !vstPersonen->isColumnHidden(0);
}

int TPersonSelectForm::ArtRang(const TPerson& person) {
    if (qobject_cast<const TLehrer*>(&person))
        return 0;
    if (qobject_cast<const TSchueler*>(&person))
        return 1;
    if (qobject_cast<const TVerantwortlicher*>(&person))
        return 2;
    return 3;
}

// The key keeps a plain pointer to the person and must not outlive it; Sortiere therefore drops
// its keys when it ends.
TPersonSelectForm::TSortSchluessel TPersonSelectForm::Schluessel(const TPerson& person) {
    return {&person, ArtRang(person), NamensSchluessel(person.Nachname()), NamensSchluessel(person.Rufname())};
}

// The kind column compares ranks first and falls back to the names: teacher 0 against guardian 2
// gives -2, so the teacher comes first, and two teachers are ordered by surname, then first name.
int TPersonSelectForm::Vergleiche(const TSortSchluessel& a, const TSortSchluessel& b, int column) {
    if (column == 0)
        if (const int rang = a.Rang - b.Rang)
            return rang;
    if (const int nachname = NamensVergleich(a.Nachname, b.Nachname))
        return nachname;
    return NamensVergleich(a.Rufname, b.Rufname);
}

int TPersonSelectForm::Vergleiche(const TPerson& a, const TPerson& b, int column) {
    return Vergleiche(Schluessel(a), Schluessel(b), column);
}

void TPersonSelectForm::SortiereNach(int column) {
    // From the starting state (column 1, ascending), clicks on 1, 1 and 0 give descending,
    // ascending, and ascending by kind.
    FAbsteigend = column == FSortColumn ? !FAbsteigend : false;
    FSortColumn = column;
    Sortiere(column, FAbsteigend);
}

void TPersonSelectForm::Sortiere(int column, bool absteigend) {
    // The slots go by node->Index, not by row, because the rows change during the sort. A node
    // without a person keeps an empty key, which the comparison and DoppelteAusblenden both
    // recognise by its null Person.
    FSchluessel.assign(size_t(vstPersonen->RootNodeCount()), TSortSchluessel());
    for (int i = 0; i < vstPersonen->RootNodeCount(); ++i) {
        TVirtualNode* node = vstPersonen->GetNodeAt(i);
        if (const TPerson* person = PersonVon(*vstPersonen, node); person && size_t(node->Index) < FSchluessel.size())
            FSchluessel[size_t(node->Index)] = Schluessel(*person);
    }
    // The keys go with the sort, also when it fails.
    struct TAufraeumen {
        std::vector<TSortSchluessel>& Schluessel;
        ~TAufraeumen() { Schluessel.clear(); }
    } aufraeumen{FSchluessel};
    // The compare callback reads FSchluessel during this call, and DoppelteAusblenden, which
    // compares neighbouring rows and so needs the name order, reads it after. The keys must
    // therefore stay until the method ends.
    vstPersonen->SortTree(column, absteigend ? sdDescending : sdAscending);
    if (column == 1)
        DoppelteAusblenden();
}

// A person read twice (a pupil of the group and a guardian) shows once: after the name order, a row with the same
// name and identifier as the row before it is hidden, every other row shown. Runs inside Sortiere, on its keys.
void TPersonSelectForm::DoppelteAusblenden() {
    // Brings the nodes into display order: zeilen[3] is the node in row 3. A row nobody claims
    // stays null and is skipped below.
    std::vector<TVirtualNode*> zeilen(size_t(vstPersonen->RootNodeCount()), nullptr);
    for (int i = 0; i < vstPersonen->RootNodeCount(); ++i) {
        TVirtualNode* node = vstPersonen->GetNodeAt(i);
        if (node->Row >= 0 && node->Row < int(zeilen.size()))
            zeilen[size_t(node->Row)] = node;
    }
    const TSortSchluessel* vorige = nullptr;
    for (TVirtualNode* node : zeilen) {
        if (!node || size_t(node->Index) >= FSchluessel.size() || !FSchluessel[size_t(node->Index)].Person)
            continue;
        // The same name alone hides nobody: two pupils of one name with different identifiers both
        // stay in view.
        const TSortSchluessel& person = FSchluessel[size_t(node->Index)];
        const bool doppelt =
            vorige && vorige->Person->OID() == person.Person->OID() && Vergleiche(*vorige, person, 1) == 0;
        vstPersonen->SetVisible(node, !doppelt && !person.Person->Deleted());
        // Moves on over a hidden row as well, so with three equal rows the second and the third
        // are both hidden.
        vorige = &person;
    }
}

// Surname and first name are joined without a separator, so "MeierA" finds Anna Meier. Only the
// shorter length counts: "MeierAnnaX" has 10 characters, the name 9, so 9 are compared and it
// still matches. An empty text compares nothing with nothing.
bool TPersonSelectForm::SucheTrifft(const QString& suche, const TPerson& person) {
    const QString name = person.Nachname() + person.Rufname();
    const int laenge = int(qMin(suche.size(), name.size()));
    return AnsiSameText(suche.left(laenge), name.left(laenge));
}

void TPersonSelectForm::Suchen(const QString& text) {
    // Letters typed in quick succession build up one search text; a pause longer than Qt's
    // keyboard interval, or the very first key, starts a new one.
    if (!FSucheZeit.isValid() || FSucheZeit.elapsed() > QApplication::keyboardInputInterval())
        FSuche.clear();
    // Restarted with each key, so the interval is measured from the last letter and not from the
    // first.
    FSucheZeit.start();
    FSuche += text;
    // The search begins at the top each time, so a longer text can stay on the person already
    // found. Hidden rows are passed over, and without a match the selection stays as it was.
    for (TVirtualNode* node = vstPersonen->GetFirstVisible(); node; node = vstPersonen->GetNextVisible(node)) {
        const TPerson* person = PersonVon(*vstPersonen, node);
        if (person && SucheTrifft(FSuche, *person)) {
            vstPersonen->ClearSelection();
            vstPersonen->SetFocusedNode(node);
            vstPersonen->SetSelected(node, true);
            return;
        }
    }
}

void TPersonSelectForm::OkClick() {
    FSelectedPersons->Clear();
    FSelectedPersons->SetOwnsObjects(false);
    // The ranges are walked in the selection model's order, not the tree's. Column 0 stands for
    // the whole row and works while hidden too, since hiding concerns the view and not the model.
    // IndexOf keeps a person from being taken twice.
    for (const QItemSelectionRange& range : vstPersonen->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (TPerson* person =
                    PersonVon(*vstPersonen, vstPersonen->Model().NodeOf(vstPersonen->model()->index(row, 0))))
                if (FSelectedPersons->IndexOf(person) < 0)
                    static_cast<TtiObjectList&>(*FSelectedPersons).Add(static_cast<TtiObject*>(person));
    // An empty selection closes with mrOk as well, so a caller has to be ready for an empty
    // SelectedPersons.
    done(mrOk);
}

void TPersonSelectForm::showEvent(QShowEvent* event) {
    // The number is the length of the list, not of the rows in view: a person read twice counts
    // twice although one row is hidden.
    setWindowTitle(QStringLiteral("%1 (%2)")
                       .arg(QStringLiteral("Person auswählen"))
                       .arg(FPersonenListe ? FPersonenListe->Count() : 0));
    TModalDialog::showEvent(event);
}
