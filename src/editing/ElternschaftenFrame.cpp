/*
 * Shows the memberships of guardians in a parents' body as a filtered, sortable tree and changes
 * them in the cells or through a context menu. Build creates the tree, its callbacks and the menu
 * once; the callbacks ask the Spalte methods for column numbers, because the two layouts number
 * them differently. The rows come from the "Elternschaften" property of the controller's data
 * object, which ElternschaftenListe reads for adding members. The group editor and
 * TeilnehmerHinzufuegen share fGruppeAuswahlElternschaft, so each clears, filters and reads it
 * before use.
 */
#include "editing/ElternschaftenFrame.h"

#include "base/TextCase.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "controls/SortierSpalte.h"
#include "editing/PersonSelectForm.h"
#include "model/ApplicationData.h"
#include "model/GruppeAuswahlListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/PersonenListe.h"
#include "model/RechteProvider.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/Verantwortlicher.h"
#include "opf/PropertyAccess.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <vector>

namespace {

// The function names of a membership, each with its TZuordnungsListenFunktion.
TIndexComboItems ElternschaftFunktionen() {
    TIndexComboItems items;
    // Walks the enum by number, so its values from efTeilnehmer to efKeine must stay contiguous,
    // with efKeine last.
    for (int f = efTeilnehmer; f <= efKeine; ++f)
        items.emplace_back(ZuordnungsListenFunktionCaption(TZuordnungsListenFunktion(f)), f);
    return items;
}

// The header's hints, shown over the header section under the mouse.
class TElternschaftHeaderHints : public QObject {
public:
    // The header becomes the parent, so the filter is deleted together with the header it refers
    // to.
    TElternschaftHeaderHints(QHeaderView& header, QStringList hints)
        : QObject(&header), FHeader(header), FHints(hints) {}

protected:
    // Handles tooltip events only and lets the others through. Returning true keeps the header
    // from processing the tooltip itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = FHeader.logicalIndexAt(help->pos());
        // value() gives an empty string for an index outside the list, so a position beyond the
        // last section (-1) hides the tip just as a column without a hint does.
        const QString hint = FHints.value(section);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, &FHeader);
        return true;
    }

private:
    QHeaderView& FHeader;
    QStringList FHints;
};

} // namespace

// The menu has to exist before CheckRechte can apply the permissions to it, so Build runs first.
TElternschaftenFrame::TElternschaftenFrame(TElternschaftenLayout layout, QWidget* parent)
    : QWidget(parent), FLayout(layout), fGruppeAuswahlElternschaft(std::make_unique<tGruppeAuswahlListe>()) {
    setObjectName(QStringLiteral("ElternschaftenFrame"));
    Build();
    CheckRechte();
}

TElternschaftenFrame::~TElternschaftenFrame() {
    // The tree is a child widget and is deleted by the QWidget base, after this class's own
    // members are gone. Detaching it here keeps the controller from reaching callbacks that would
    // use those members.
    vstElternschaft->SetController(nullptr);
}

// The column numbers must match the order given to SetColumns in Build. At school level they are
// name 0, group 1, function 2, from 3, to 4 and external functions 5; in the other layout name 0,
// function 1, from 2 and to 3. A column that the layout lacks is -1.
int TElternschaftenFrame::SpalteGruppe() const {
    return FLayout == TElternschaftenLayout::Schulebene ? 1 : -1;
}
int TElternschaftenFrame::SpalteFunktion() const {
    return FLayout == TElternschaftenLayout::Schulebene ? 2 : 1;
}
int TElternschaftenFrame::SpalteVon() const {
    return SpalteFunktion() + 1;
}
int TElternschaftenFrame::SpalteBis() const {
    return SpalteFunktion() + 2;
}
int TElternschaftenFrame::SpalteWeitereFunktionen() const {
    return FLayout == TElternschaftenLayout::Schulebene ? 5 : -1;
}

void TElternschaftenFrame::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstElternschaft = new TObjectAwareVirtualStringTreeDynFilter(this);
    vstElternschaft->setObjectName(QStringLiteral("vstElternschaft"));
    vstElternschaft->setProperty("HelpContext", 59);
    // Names the property of the controller's data object that holds the list; ElternschaftenListe
    // uses the same name to get at it.
    vstElternschaft->SetFieldName(QStringLiteral("Elternschaften"));
    vstElternschaft->AutoEmptyDelete = false;
    // New members come from the person picker in TeilnehmerHinzufuegen, not from typing into an
    // empty row.
    vstElternschaft->SetAllowNewItemOnEnter(false);
    vstElternschaft->DynFilter = true;
    vstElternschaft->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstElternschaft->header()->setVisible(true);
    vstElternschaft->header()->setSectionsClickable(true);
    QStringList hints;
    if (FLayout == TElternschaftenLayout::Schulebene) {
        vstElternschaft->SetColumns({QStringLiteral("Name"), QStringLiteral("Gr-Bezeichnung"),
                                     QStringLiteral("Funktion"), QStringLiteral("Von"), QStringLiteral("Bis"),
                                     QStringLiteral("externe Funktionen")});
        // One hint for each column, in column order; the empty string leaves the group column
        // without one.
        hints = {QStringLiteral("Name"),
                 QString(),
                 QStringLiteral("Funktion in der Elternschaft"),
                 QStringLiteral("Von"),
                 QStringLiteral("Bis"),
                 QStringLiteral("externe Funktionen")};
        vstElternschaft->header()->resizeSection(0, 260);
        vstElternschaft->header()->resizeSection(1, 110);
        vstElternschaft->header()->resizeSection(2, 130);
        vstElternschaft->header()->resizeSection(3, 90);
        vstElternschaft->header()->resizeSection(4, 90);
    } else {
        vstElternschaft->SetColumns(
            {QStringLiteral("Name"), QStringLiteral("Funktion"), QStringLiteral("Von"), QStringLiteral("Bis")});
        hints = {QStringLiteral("Name"), QStringLiteral("Funktion in der Elternschaft"), QStringLiteral("Von"),
                 QStringLiteral("Bis")};
        vstElternschaft->header()->resizeSection(0, 300);
        vstElternschaft->header()->resizeSection(1, 140);
        vstElternschaft->header()->resizeSection(2, 90);
    }
    vstElternschaft->header()->setStretchLastSection(true);
    // The filter sits on the viewport because that is the widget which receives the mouse and
    // tooltip events of a header. Event positions are therefore viewport coordinates, as
    // logicalIndexAt expects.
    vstElternschaft->header()->viewport()->installEventFilter(
        new TElternschaftHeaderHints(*vstElternschaft->header(), hints));
    layout->addWidget(vstElternschaft);

    vstElternschaft->OnAnzeigen = [this](TObjectAwareVirtualStringTreeDynFilter&, TVirtualNode*, TtiObject* element,
                                         int, bool& show) {
        auto* elternschaft = qobject_cast<TElternschaft*>(element);
        // An element that is no TElternschaft is hidden.
        show = elternschaft && Anzeigen(*elternschaft);
    };
    vstElternschaft->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        if (TElternschaft* elternschaft = ElternschaftVon(node))
            text = ZellenText(*elternschaft, column);
    };
    vstElternschaft->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        if (!paint.Option)
            return;
        if (paint.Column >= 0 && paint.Column == FSortierung.Spalte)
            paint.Option->backgroundBrush = TResDataModule::FromBGR(16250871);
        TElternschaft* elternschaft = ElternschaftVon(paint.Node);
        // This is the exact opposite of the condition in Anzeigen, so the grey text concerns a row
        // that is still on screen although the filter would now leave it out.
        if (elternschaft && AppData().AbgaengerAusblenden() && !elternschaft->Aktiv())
            paint.Option->palette.setColor(QPalette::Text,
                                           paint.Option->palette.color(QPalette::Disabled, QPalette::Text));
    };
    vstElternschaft->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        // The name and the external functions are not edited in the cell: the guardian is set when
        // the member is added, and the councils are switched in the context menu.
        allowed = RechtErlaubt(RechteProvider(), 3) && ElternschaftVon(node) && Editierbar(column);
    };
    vstElternschaft->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                             std::shared_ptr<IVTEditLink>& link) {
        TElternschaft* elternschaft = ElternschaftVon(node);
        if (!elternschaft || !Editierbar(column))
            return;
        if (column == SpalteGruppe()) {
            // The choice is filled anew for each editor, since it depends on the guardian of this
            // row and on the school division. -1 stands for a criterion that is not given. The
            // criteria must be set before Read.
            fGruppeAuswahlElternschaft->Clear();
            fGruppeAuswahlElternschaft->fVerantwortlicher =
                elternschaft->Verantwortlicher() ? int(elternschaft->Verantwortlicher()->OID().AsInteger()) : -1;
            fGruppeAuswahlElternschaft->fSchueler = -1;
            fGruppeAuswahlElternschaft->fSchulgliederung =
                fSchulgliederung ? int(fSchulgliederung->OID().AsInteger()) : -1;
            fGruppeAuswahlElternschaft->Read();
            // The link gets a bare pointer to the choice, which is why the list is a member of the
            // frame and not a local of this callback.
            link = std::make_shared<TQueryComboListEditLink>(fGruppeAuswahlElternschaft.get(),
                                                             QStringLiteral("Bezeichnung"), elternschaft,
                                                             QStringLiteral("GruppeID"), false);
        } else if (column == SpalteFunktion()) {
            link = std::make_shared<TIndexComboEditLink>(ElternschaftFunktionen(), elternschaft,
                                                         QStringLiteral("Funktion"), false);
        } else if (column == SpalteVon()) {
            link = std::make_shared<TDateTimeComboEditLink>(elternschaft, QStringLiteral("Von"));
        } else if (column == SpalteBis()) {
            link = std::make_shared<TDateTimeComboEditLink>(elternschaft, QStringLiteral("Bis"));
        }
    };
    vstElternschaft->OnCompareNodes = [this](TObjectAwareVirtualIdTree&, TVirtualNode* a, TVirtualNode* b, int column,
                                             int& result) {
        TElternschaft* ea = ElternschaftVon(a);
        TElternschaft* eb = ElternschaftVon(b);
        // Zero stays the answer when either node has no membership behind it.
        result = 0;
        if (!ea || !eb)
            return;
        if (column == SpalteVon() || column == SpalteBis()) {
            // Dates are compared by value because their text would sort by day: "02.01.2020" comes
            // before "31.12.2019" as text, but as a date it is later and gives 1 here.
            const double da = (column == SpalteVon() ? ea->Von() : ea->Bis()).Value();
            const double db = (column == SpalteVon() ? eb->Von() : eb->Bis()).Value();
            result = da < db ? -1 : da > db ? 1 : 0;
        } else if (column == SpalteGruppe()) {
            // Uses the designation held by the membership instead of ZellenText, which may have to
            // read the group for each comparison. A membership of another class counts as an empty
            // text.
            auto* sa = qobject_cast<TSchulelternschaft*>(ea);
            auto* sb = qobject_cast<TSchulelternschaft*>(eb);
            result =
                AnsiCompareText(sa ? sa->GruppenBezeichnung() : QString(), sb ? sb->GruppenBezeichnung() : QString());
        } else {
            result = AnsiCompareText(ZellenText(*ea, column), ZellenText(*eb, column));
        }
    };
    vstElternschaft->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        FSortierung.Klick(*vstElternschaft, column);
    };

    pmElternschaften = new QMenu(this);
    pmElternschaften->setObjectName(QStringLiteral("pmElternschaften"));
    acTeilnehmerHinzufuegen = pmElternschaften->addAction(QStringLiteral("Teilnehmer hinzufügen..."));
    acTeilnehmerHinzufuegen->setObjectName(QStringLiteral("acTeilnehmerHinzufuegen"));
    // The same number that OnEditing passes to RechtErlaubt, so keep the two in step.
    acTeilnehmerHinzufuegen->setProperty("Tag", 3);
    acTeilnehmerHinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acTeilnehmerHinzufuegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with this context works only for widgets the action was added to. Adding it to
    // the tree makes Ctrl+N work while the focus is in the tree or in one of its children.
    vstElternschaft->addAction(acTeilnehmerHinzufuegen);
    acTeilnehmerEntfernen = pmElternschaften->addAction(QStringLiteral("Teilnehmer entfernen"));
    acTeilnehmerEntfernen->setObjectName(QStringLiteral("acTeilnehmerEntfernen"));
    acTeilnehmerEntfernen->setProperty("Tag", 3);
    acKreiselternrat = pmElternschaften->addAction(QStringLiteral("im Kreiselternrat"));
    acKreiselternrat->setObjectName(QStringLiteral("acKreiselternrat"));
    acStadtelternrat = pmElternschaften->addAction(QStringLiteral("im Stadtelternrat"));
    acStadtelternrat->setObjectName(QStringLiteral("acStadtelternrat"));
    acLandeselternrat = pmElternschaften->addAction(QStringLiteral("im Landeselternrat"));
    acLandeselternrat->setObjectName(QStringLiteral("acLandeselternrat"));
    for (QAction* rat : {acKreiselternrat, acStadtelternrat, acLandeselternrat}) {
        rat->setCheckable(true);
        rat->setVisible(FLayout == TElternschaftenLayout::Schulebene);
        // Connected to triggered, not toggled: PopupVorbereiten sets the check marks by
        // setChecked, which emits toggled but not triggered, so preparing the menu changes no
        // membership.
        connect(rat, &QAction::triggered, this, [this, rat] { WeitereFunktionen(rat); });
    }
    connect(acTeilnehmerHinzufuegen, &QAction::triggered, this, &TElternschaftenFrame::TeilnehmerHinzufuegen);
    connect(acTeilnehmerEntfernen, &QAction::triggered, this, &TElternschaftenFrame::TeilnehmerEntfernen);
    vstElternschaft->setContextMenuPolicy(Qt::CustomContextMenu);
    // The marks and the enabled state are brought up to date before the menu opens. For a scroll
    // area the requested position is in viewport coordinates, hence the mapping through the
    // viewport.
    connect(vstElternschaft, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupVorbereiten();
        pmElternschaften->popup(vstElternschaft->viewport()->mapToGlobal(at));
    });
    setFocusProxy(vstElternschaft);
}

void TElternschaftenFrame::SetController(TObjectAwarenessController* controller) {
    vstElternschaft->SetController(controller);
}

// Null when there is no controller, no data object, no field name, a property of another type or a
// failing property access; callers must check for it.
TElternschaftenListe* TElternschaftenFrame::ElternschaftenListe() const {
    TObjectAwarenessController* controller = vstElternschaft->GetController();
    if (!controller || !controller->DataObject() || vstElternschaft->FieldName().isEmpty())
        return nullptr;
    try {
        return qobject_cast<TElternschaftenListe*>(
            GetObjectProp(*controller->DataObject(), vstElternschaft->FieldName()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The order matters: SetData loads the rows again, and the chosen sorting is then applied to them.
void TElternschaftenFrame::Aktualisieren() {
    vstElternschaft->SetData();
    FSortierung.Anwenden(*vstElternschaft);
}

TElternschaft* TElternschaftenFrame::ElternschaftVon(TVirtualNode* node) const {
    return qobject_cast<TElternschaft*>(vstElternschaft->GetNodeObject(node));
}

bool TElternschaftenFrame::Anzeigen(const TElternschaft& elternschaft) const {
    // With the setting off every membership is shown, with it on only the active ones.
    return !AppData().AbgaengerAusblenden() || elternschaft.Aktiv();
}

bool TElternschaftenFrame::Editierbar(int column) const {
    // The test for a negative column is needed because SpalteGruppe() is -1 in the layout without
    // groups, and a call with column -1 would otherwise count as editable.
    return column >= 0 &&
           (column == SpalteGruppe() || column == SpalteFunktion() || column == SpalteVon() || column == SpalteBis());
}

// Serves both display and sorting. Reading a guardian or group can fail, and the exception is then
// turned into an empty cell so that it does not leave the tree's callbacks.
QString TElternschaftenFrame::ZellenText(TElternschaft& elternschaft, int column) const {
    try {
        if (column == SpalteName()) {
            TVerantwortlicher* verantwortlicher = elternschaft.Verantwortlicher();
            return verantwortlicher ? verantwortlicher->CaptionMitSchueler() : QString();
        }
        if (column == SpalteGruppe()) {
            auto* schulelternschaft = qobject_cast<TSchulelternschaft*>(&elternschaft);
            if (!schulelternschaft)
                return QString();
            TGruppe* gruppe = schulelternschaft->GruppeID();
            // The linked group comes first and is read in full if necessary; without a group that
            // has an identifier, the designation held by the membership is shown.
            if (gruppe && !gruppe->OID().IsNull()) {
                ReadIfIncomplete(*gruppe);
                return gruppe->Bezeichnung();
            }
            return schulelternschaft->GruppenBezeichnung();
        }
        if (column == SpalteFunktion())
            return ZuordnungsListenFunktionCaption(elternschaft.Funktion());
        if (column == SpalteVon())
            return elternschaft.Von().ToGermanDate();
        if (column == SpalteBis())
            return elternschaft.Bis().ToGermanDate();
        if (column == SpalteWeitereFunktionen())
            return elternschaft.WeitereFunktionen();
    } catch (const std::exception&) {
    }
    return QString();
}

void TElternschaftenFrame::CheckRechte() {
    SetzeRecht(*pmElternschaften);
}

void TElternschaftenFrame::PopupVorbereiten() {
    TElternschaft* elternschaft = ElternschaftVon(vstElternschaft->GetFirstSelected());
    // Starts out disabled, so the entry stays unavailable when nothing is selected or the member
    // is already deleted.
    acTeilnehmerEntfernen->setEnabled(false);
    if (elternschaft && !elternschaft->Deleted()) {
        // Enabled and shown first, then passed to SetzeRecht, so that the permission check has the
        // last word. In the reverse order these two calls would override it.
        acTeilnehmerEntfernen->setEnabled(true);
        acTeilnehmerEntfernen->setVisible(true);
        SetzeRecht(*acTeilnehmerEntfernen);
    }
    acKreiselternrat->setChecked(elternschaft && elternschaft->Kreiselternrat());
    acStadtelternrat->setChecked(elternschaft && elternschaft->Stadtelternrat());
    acLandeselternrat->setChecked(elternschaft && elternschaft->Landeselternrat());
}

// Flips the value held by the membership and does not read the action's check mark, which Qt has
// already toggled by now. Since PopupVorbereiten set the mark from the same value, both agree
// afterwards.
void TElternschaftenFrame::WeitereFunktionen(QAction* sender) {
    TElternschaft* elternschaft = ElternschaftVon(vstElternschaft->GetFirstSelected());
    if (!elternschaft)
        return;
    if (sender == acKreiselternrat)
        elternschaft->SetKreiselternrat(!elternschaft->Kreiselternrat());
    else if (sender == acStadtelternrat)
        elternschaft->SetStadtelternrat(!elternschaft->Stadtelternrat());
    else if (sender == acLandeselternrat)
        elternschaft->SetLandeselternrat(!elternschaft->Landeselternrat());
    // The council flags are changed outside a cell editor, so the rows are repainted by hand.
    vstElternschaft->viewport()->update();
}

void TElternschaftenFrame::TeilnehmerEntfernen() {
    TVirtualNode* node = vstElternschaft->GetFirstSelected();
    TElternschaft* elternschaft = ElternschaftVon(node);
    if (!elternschaft || elternschaft->Deleted())
        return;
    // The membership is only marked and stays in the list; its row is hidden here directly,
    // without rebuilding the tree.
    elternschaft->SetDeleted(true);
    vstElternschaft->SetVisible(node, false);
}

// Hands out the offices still free and records each in the caller's flags, so that successive
// calls do not give one twice. With both flags false, three calls return efVorsitzender, efStellV
// and efTeilnehmer.
int TElternschaftenFrame::NeueFunktion(bool& hatVorsitz, bool& hatStellvertreter) {
    if (!hatVorsitz) {
        hatVorsitz = true;
        return efVorsitzender;
    }
    if (!hatStellvertreter) {
        hatStellvertreter = true;
        return efStellV;
    }
    return efTeilnehmer;
}

// Works in three stages: let the user pick guardians and keep the identifiers of those who are not
// yet members, find out which offices are taken, then create one membership for each identifier.
// Cancelling the picker changes nothing.
void TElternschaftenFrame::TeilnehmerHinzufuegen() {
    TElternschaftenListe* liste = ElternschaftenListe();
    if (!liste)
        return;
    // The list's item class decides which persons the picker offers and which class of membership
    // is created below.
    const bool gruppenebene = liste->GetItemClass() == &TGruppenelternschaft::staticMetaObject;
    // A local copy, because the picker takes its address; it stays empty for a list without an
    // owner.
    const TOID ebene = liste->Owner() ? liste->Owner()->OID() : TOID();
    // The guardians chosen that are no members yet; the picker's list goes with the picker.
    std::vector<TOID> neue;
    {
        TPersonSelectForm picker(window(), &ebene,
                                 gruppenebene ? paVerantwortlicheEinerGruppe : paVerantwortlicheEinerSchulgliederung);
        if (picker.exec() != mrOk)
            return;
        TPersonenListe& gewaehlt = *picker.SelectedPersons();
        for (int i = 0; i < gewaehlt.Count(); ++i)
            if (TPerson* person = gewaehlt.Items(i); person && !liste->NimmtTeil(person))
                neue.push_back(person->OID());
    }
    bool hatVorsitz = false;
    bool hatStellvertreter = false;
    for (int i = 0; i < liste->Count(); ++i) {
        auto* elternschaft = qobject_cast<TElternschaft*>(liste->Items(i));
        // Memberships to be deleted or already deleted do not hold an office, so a removed chair's
        // function can go to the next new member.
        if (!elternschaft || elternschaft->ObjectState() == posDelete || elternschaft->ObjectState() == posDeleted)
            continue;
        hatVorsitz = hatVorsitz || elternschaft->Funktion() == efVorsitzender;
        hatStellvertreter = hatStellvertreter || elternschaft->Funktion() == efStellV;
    }
    struct TZeilenNeuAufbau {
        TElternschaftenFrame& Frame;
        // Also after a failure, for the members added before it; a failing rebuild must not end the program.
        ~TZeilenNeuAufbau() {
            try {
                Frame.Aktualisieren();
            } catch (...) {
            }
        }
    } neuAufbau{*this};
    for (const TOID& id : neue) {
        std::unique_ptr<TElternschaft> elternschaft;
        if (gruppenebene)
            elternschaft = TtiObject::CreateNew<TGruppenelternschaft>();
        else
            elternschaft = TtiObject::CreateNew<TSchulelternschaft>();
        // Offices are given in the order of the picks: if the list has a chair but no deputy, the
        // first new member becomes deputy and the others participants.
        elternschaft->SetFunktion(NeueFunktion(hatVorsitz, hatStellvertreter));
        elternschaft->SetVerantwortlicher(NachKennungGelesen<TVerantwortlicher>(id));
        // The shared choice still holds the result for the previous guardian or the last cell
        // editor, so it is emptied and filtered again in each round. The school division counts
        // only for a school-level list.
        fGruppeAuswahlElternschaft->Clear();
        fGruppeAuswahlElternschaft->fVerantwortlicher = int(id.AsInteger());
        fGruppeAuswahlElternschaft->fSchueler = -1;
        fGruppeAuswahlElternschaft->fSchulgliederung =
            !gruppenebene && fSchulgliederung ? int(fSchulgliederung->OID().AsInteger()) : -1;
        fGruppeAuswahlElternschaft->Read();
        // A school-level member starts with the first group found for the guardian; if none is
        // found, the group is left unset.
        if (auto* schulelternschaft = qobject_cast<TSchulelternschaft*>(elternschaft.get());
            schulelternschaft && fGruppeAuswahlElternschaft->Count() > 0)
            schulelternschaft->SetGruppeID(fGruppeAuswahlElternschaft->Items(0));
        // Ownership passes to the list here, so the function, guardian and group are set
        // beforehand.
        liste->Add(std::move(elternschaft));
    }
}
