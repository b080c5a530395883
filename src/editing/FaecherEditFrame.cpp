/*
 * Connects a subject list to an editable tree. Callbacks set in the constructor supply cell texts,
 * build the editor for a column and pass finished edits to Edited, which compares them with the
 * values Editing copied beforehand and runs what follows from a change. Steps that would drop
 * conference memberships share one question, and a No undoes or stops the change. Edits collect
 * warnings in zwWarnungen, which Speichern shows before it saves. The search works beside this:
 * its text and column decide which rows are visible and which part of a cell is painted red.
 */
#include "editing/FaecherEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/FachFachkonferenzteilnahmeRefListe.h"
#include "model/FaecherListe.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "opf/ObjectErrors.h"
#include "shell/MainView.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// These values are the positions of the captions given to SetColumns and the indexes into breiten.
// Editing also needs Kennzahl to Fachfolge to stay one unbroken range, and NeuerEintragSpalte in
// the header names the designation as a plain 2.
constexpr int colFachAuswahl = 0;
constexpr int colFachKennzahl = 1;
constexpr int colFachBezeichnung = 2;
constexpr int colFachKategorie = 3;
constexpr int colFachStatRel = 4;
constexpr int colFachKonferenz = 5;
constexpr int colFachfolge = 6;

QString JaNein(bool value) {
    return value ? QStringLiteral("ja") : QStringLiteral("nein");
}

} // namespace

// The position of a text is the integer value of the category: Text looks it up by that value and
// the combo editor offers the same index. Index 2 is "Ev. Religion", for example, so reordering
// the list would relabel existing subjects. A value outside the list shows as an empty text.
const QStringList& TFaecherEditFrame::KategorieTexte() {
    static const QStringList texte = {QStringLiteral("Sonstige"), QStringLiteral("Fremdsprachen"),
                                      QStringLiteral("Ev. Religion"), QStringLiteral("Kath. Religion"),
                                      QStringLiteral("Islam")};
    return texte;
}

// The tree is created here and passed on so that the base class and FDynTree hold the same object,
// the latter with its filter type.
TFaecherEditFrame::TFaecherEditFrame(IUserInteraction* user, QWidget* parent)
    : TFaecherEditFrame(new TObjectAwareVirtualStringTreeDynFilter, user, parent) {}

// FSuche is created as a child of FSuchPanel, so the panel must stay declared before the edit in
// the class; members are initialised in the order of declaration.
TFaecherEditFrame::TFaecherEditFrame(TObjectAwareVirtualStringTreeDynFilter* tree, IUserInteraction* user,
                                     QWidget* parent)
    : TKatalogEditFrame(tree, user, parent), FDynTree(tree), FSuchPanel(new QWidget(this)),
      FSuche(new QLineEdit(FSuchPanel)) {
    setObjectName(QStringLiteral("frmFaecher"));
    FTree->setObjectName(QStringLiteral("vstFaecher"));
    NeuerEintrag().setText(QStringLiteral("neues Fach"));
    EintragLoeschen().setText(QStringLiteral("Fach löschen"));
    FFilterfunktion = PopupMenu().addAction(QStringLiteral("Filterfunktion"));
    FFilterfunktion->setObjectName(QStringLiteral("miFilterfunktion"));
    FFilterfunktion->setCheckable(true);
    FFilterfunktion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FFilterfunktion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action is added to the frame as well as to the menu, so that Ctrl+F works while the
    // focus is anywhere inside the frame.
    addAction(FFilterfunktion);
    connect(FFilterfunktion, &QAction::toggled, this, &TFaecherEditFrame::SetFilterAktiv);

    // The search panel above the tree, hidden until the filter function is on.
    FSuchPanel->setObjectName(QStringLiteral("pnlSuche"));
    FSuche->setObjectName(QStringLiteral("edtSuche"));
    QFont fett = FSuche->font();
    fett.setBold(true);
    FSuche->setFont(fett);
    FSuche->setStyleSheet(QStringLiteral("color: red"));
    auto* suchLayout = new QVBoxLayout(FSuchPanel);
    suchLayout->setContentsMargins(0, 0, 0, 2);
    suchLayout->addWidget(FSuche);
    FSuchPanel->hide();
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, FSuchPanel);
    connect(FSuche, &QLineEdit::textChanged, this, [this] { UpdateFilter(); });

    FTree->SetColumns({QStringLiteral("Auswahl"), QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung"),
                       QStringLiteral("Kategorie"), QStringLiteral("Stat.Rel."), QStringLiteral("Fachkonf."),
                       QStringLiteral("Fachfolge")});
    FTree->Model().setHeaderData(colFachKonferenz, Qt::Horizontal, QStringLiteral("Fachkonferenz notwendig"),
                                 Qt::ToolTipRole);
    FTree->header()->setVisible(true);
    FTree->header()->setStretchLastSection(false);
    // A width of 0 marks the column that gets no fixed size: the designation, which is stretched
    // over the remaining space below.
    const int breiten[] = {55, 65, 0, 100, 60, 65, 65};
    for (int column = 0; column < 7; ++column)
        if (breiten[column] > 0)
            FTree->header()->resizeSection(column, breiten[column]);
    FTree->header()->setSectionResizeMode(colFachBezeichnung, QHeaderView::Stretch);
    FTree->OnEmptyEnter = nullptr;
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        if (auto* fach = qobject_cast<TFach*>(EintragOf(node)))
            text = Text(*fach, column);
    };
    FTree->OnGetCheckState = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                    std::optional<Qt::CheckState>& state) {
        if (auto* fach = qobject_cast<TFach*>(EintragOf(node)); fach && column == colFachAuswahl)
            state = fach->Ausgewaehlt() ? Qt::Checked : Qt::Unchecked;
    };
    FTree->OnChecked = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, Qt::CheckState state) {
        if (auto* fach = qobject_cast<TFach*>(EintragOf(node)); fach && column == colFachAuswahl)
            AuswahlSetzen(*fach, state == Qt::Checked);
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        Editing(node, column, allowed);
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        auto* fach = qobject_cast<TFach*>(EintragOf(node));
        if (!fach)
            return;
        switch (column) {
        case colFachKennzahl:
            link = std::make_shared<TStringEditLink>(fach, QStringLiteral("Kennzahl"));
            break;
        case colFachBezeichnung:
            link = std::make_shared<TStringEditLink>(fach, QStringLiteral("Bezeichnung"));
            break;
        case colFachKategorie: {
            TIndexComboItems items;
            for (int i = 0; i < KategorieTexte().size(); ++i)
                items.emplace_back(KategorieTexte().at(i), i);
            link = std::make_shared<TIndexComboEditLink>(items, fach, QStringLiteral("Kategorie"), true);
            break;
        }
        case colFachStatRel:
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), fach,
                                                        QStringLiteral("StatRel"), false);
            break;
        case colFachKonferenz:
            // The state is taken while the editor is being created, before it can write to the
            // subject. FachkonferenzGeaendert needs this earlier state when the user answers No,
            // and by then the edit may already have changed it.
            lObjectStateBeforeFKChanged = fach->ObjectState();
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), fach,
                                                        QStringLiteral("Fachkonferenz"), false);
            break;
        case colFachfolge:
            link = std::make_shared<TStringAsFachfolgeEditLink>(fach, QStringLiteral("Fachfolge"), fach->Fachfolge(),
                                                                Liste()->Count() + 1);
            break;
        default:
            break;
        }
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column) { Edited(node, column); };
    FTree->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        FSelSpalte = column;
        HeaderClick(column);
    };
    // The search column's match is drawn bold in red; the filter is the frame's, without regard to case.
    FDynTree->DynFilter = false;
    // The search looks at the text of the cell, not at the value behind it, so "ja" finds the
    // subjects whose flag is set in a Yes/No column. An empty search text shows every row.
    FDynTree->OnAnzeigen = [this](TObjectAwareVirtualStringTreeDynFilter& sender, TVirtualNode* node, TtiObject*,
                                  int column, bool& show) {
        const QString suche = FSuche->text();
        show = suche.isEmpty() || sender.GetText(node, column).contains(suche, Qt::CaseInsensitive);
    };
    FDynTree->OnDynPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        QPainter& canvas = *paint.Canvas;
        const QStyleOptionViewItem& option = *paint.Option;
        const QColor normal =
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        int left = paint.TextRect.left();
        // The runs are drawn side by side, each starting where the previous one ended. Each is
        // measured in its own font because the bold match is wider than normal text; one shared
        // width would make the following run overlap it.
        const std::vector<QString> runs = Markierung(option.text, FSuche->text());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].isEmpty())
                continue;
            QFont font = option.font;
            font.setBold(i == 1);
            canvas.setFont(font);
            canvas.setPen(i == 1 ? QColor(Qt::red) : normal);
            const int width = QFontMetrics(font).horizontalAdvance(runs[i]);
            canvas.drawText(QRect(left, paint.TextRect.top(), width + 1, paint.TextRect.height()),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, runs[i]);
            left += width;
        }
    };
    // A right click on a header chooses the search column.
    FTree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FTree->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int column = FTree->header()->logicalIndexAt(at);
        if (column < 0)
            return;
        // The column is remembered even while the filter is off, so that switching it on later
        // starts with the header clicked last, by either button.
        FSelSpalte = column;
        SetSuchSpalte(column);
    });
    HeaderClick(colFachKennzahl);
    CheckRechte();
}

QString TFaecherEditFrame::Text(const TFach& fach, int column) {
    switch (column) {
    case colFachKennzahl:
        return fach.Kennzahl();
    case colFachBezeichnung:
        return fach.Bezeichnung();
    case colFachKategorie:
        return KategorieTexte().value(int(fach.Kategorie()));
    case colFachStatRel:
        return JaNein(fach.StatRel());
    case colFachKonferenz:
        return JaNein(fach.Fachkonferenz());
    case colFachfolge:
        return QString::number(fach.Fachfolge());
    default:
        return QString();
    }
}

// Always returns three runs, since the painter treats index 1 as the match. "Mathematik" searched
// for "THE" gives "Ma", "the" and "matik", keeping the spelling of the text. With an empty search
// or no match, the whole text is in the first run and is painted normally.
std::vector<QString> TFaecherEditFrame::Markierung(const QString& text, const QString& suche) {
    const int at = suche.isEmpty() ? -1 : int(text.indexOf(suche, 0, Qt::CaseInsensitive));
    if (at < 0)
        return {text, QString(), QString()};
    return {text.left(at), text.mid(at, suche.size()), text.mid(at + suche.size())};
}

TFaecherListe* TFaecherEditFrame::FaecherListe() const {
    return qobject_cast<TFaecherListe*>(Liste());
}

void TFaecherEditFrame::SetFaecherListe(TFaecherListe* value) {
    SetContent(value);
}

// A new list starts with the search on the sorted column; a negative sort column leaves the search
// column as it was.
void TFaecherEditFrame::ListeGesetzt(TtiObjectList*) {
    if (SortColumn() >= 0)
        FDynTree->DynSuchColumn = SortColumn();
}

const QMetaObject& TFaecherEditFrame::ListenKlasse() const {
    return TFaecherListe::staticMetaObject;
}

// Needs a list to be set. The new subject goes to the end of the sequence: with 7 as the highest
// number so far it gets 8, so it takes no number already in use.
std::unique_ptr<TtiObject> TFaecherEditFrame::NeuerListeneintrag() {
    auto fach = TtiObject::CreateNew<TFach>();
    fach->SetFachfolge(FaecherListe()->MaxFachfolge() + 1);
    return fach;
}

bool TFaecherEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* fach = qobject_cast<const TFach*>(&eintrag);
    return fach && fach->IsEmpty();
}

// A negative result puts a before b. The casts are unchecked, so the list may hold nothing but
// TFach objects.
int TFaecherEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    const auto& fa = static_cast<const TFach&>(a);
    const auto& fb = static_cast<const TFach&>(b);
    switch (column) {
    case colFachAuswahl: {
        // Selected subjects first, equal ones by designation, ascending whatever the direction.
        const int auswahl = int(fb.Ausgewaehlt()) - int(fa.Ausgewaehlt());
        const int result = auswahl != 0 ? auswahl : VergleicheText(fa.Bezeichnung(), fb.Bezeichnung());
        // The negation makes up for the reversal of a descending sort. If a is selected and b is
        // not, auswahl is 0 - 1 = -1, and the selected subject stays in front in both directions.
        return Absteigend() ? -result : result;
    }
    case colFachKennzahl:
        return VergleicheText(fa.Kennzahl(), fb.Kennzahl());
    case colFachBezeichnung: {
        const int result = VergleicheText(fa.Bezeichnung(), fb.Bezeichnung());
        // Subjects of the same designation are ordered by Kennzahl, so that their order doesn't
        // depend on where they stood before.
        return result != 0 ? result : VergleicheText(fa.Kennzahl(), fb.Kennzahl());
    }
    case colFachKategorie:
        // Sorted by the visible text and not by the index: "Ev. Religion" (2) comes before
        // "Fremdsprachen" (1).
        return VergleicheText(Text(fa, column), Text(fb, column));
    case colFachStatRel:
        // Yes comes before No when ascending: with the flag set in a only, the result is 0 - 1 =
        // -1.
        return int(fb.StatRel()) - int(fa.StatRel());
    case colFachKonferenz:
        return int(fb.Fachkonferenz()) - int(fa.Fachkonferenz());
    case colFachfolge:
        // The operands are swapped, so ascending order begins with the largest number: a = 3
        // against b = 5 gives 2 and puts a behind b.
        return fb.Fachfolge() - fa.Fachfolge();
    default:
        return 0;
    }
}

void TFaecherEditFrame::Editing(TVirtualNode* node, int column, bool& allowed) {
    auto* fach = qobject_cast<TFach*>(EintragOf(node));
    // The selection column is left out because its check box is handled by OnChecked and needs no
    // editor.
    allowed = HatSchreibrecht() && fach && column >= colFachKennzahl && column <= colFachfolge;
    if (!allowed)
        return;
    // Edited can recognise a real change only by these copies, since the editors write to the
    // subject directly. There is one set of them, for the cell whose edit is just beginning.
    FStatRelKopie = fach->StatRel();
    FFachkonferenzKopie = fach->Fachkonferenz();
    fFachfolgeKopie = fach->Fachfolge();
}

void TFaecherEditFrame::Edited(TVirtualNode* node, int column) {
    auto* fach = qobject_cast<TFach*>(EintragOf(node));
    if (!fach)
        return;
    switch (column) {
    case colFachKennzahl:
        KennzahlBearbeitet(*fach);
        break;
    case colFachStatRel:
        // Opening and closing the editor without a change owes no warning. The flags add up over
        // all edits, so one save can owe both.
        if (fach->StatRel() != FStatRelKopie)
            zwWarnungen |= zwStatRel;
        break;
    case colFachKonferenz:
        if (fach->Fachkonferenz() != FFachkonferenzKopie)
            FachkonferenzGeaendert(*fach, FFachkonferenzKopie);
        break;
    case colFachfolge:
        TauscheFachfolge(*fach, fFachfolgeKopie);
        break;
    default:
        break;
    }
    Q_EMIT InhaltGeaendert();
}

// Normalises the number just typed, then looks for a deleted subject with the same number and
// offers to bring it back instead. The first one accepted ends the search; after a Cancel the loop
// goes on to the next deleted match, and with none accepted the edited subject keeps its number.
void TFaecherEditFrame::KennzahlBearbeitet(TFach& fach) {
    const QString gross = KennzahlNormiert(fach.Kennzahl());
    if (gross != fach.Kennzahl())
        fach.SetKennzahl(gross);
    TtiObjectList* liste = Liste();
    for (int i = 0; i < liste->Count(); ++i) {
        auto* geloescht = qobject_cast<TFach*>(liste->Items(i));
        if (!geloescht || geloescht == &fach || !geloescht->Deleted() ||
            KennzahlNormiert(geloescht->Kennzahl()) != gross)
            continue;
        const QString frage =
            QStringLiteral("Ein Fach mit der Kennzahl \"%1\" wurde bereits erstellt.\r\nSoll das Fach "
                           "reaktiviert werden?\r\nFach: \"%1\" \"%2\" \"%3")
                .arg(geloescht->Kennzahl(), geloescht->Bezeichnung(), Text(*geloescht, 3));
        if (User().Ask(QStringLiteral("Bestätigung"), frage, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                       TUserMessageKind::Confirmation) != TUserAnswer::Ok)
            continue;
        geloescht->Reaktivieren();
        // The controller lets go of its object before the edited subject may leave the list, so
        // that it doesn't stay bound to a removed one.
        Controller().SetDataObject(nullptr);
        // Two subjects must not end up with the same number. A new one gives way entirely; a
        // stored one gets back the number it has in the copy. After Remove, neither this method
        // nor Edited touches the subject again.
        if (fach.ObjectState() == posCreate)
            liste->Remove(&fach);
        else if (TtiObject* gespeichert = ListeKopie()->Find(fach.OID()))
            fach.SetKennzahl(static_cast<TFach*>(gespeichert)->Kennzahl());
        Neuaufbau();
        if (TVirtualNode* wieder = NodeOf(geloescht)) {
            FTree->SetFocusedNode(wieder);
            FTree->SetSelected(wieder, true);
        }
        return;
    }
}

QStringList TFaecherEditFrame::Mitgliedschaften(TFach& fach) {
    TFachFachkonferenzteilnahmeRefListe* refs = fach.FachkonferenzTeilnehmerRef();
    // A new subject has no stored memberships to read; for the others the list is filled here if
    // it is still empty.
    if (fach.ObjectState() != posCreate)
        ReadIfEmpty(*refs);
    QStringList zeilen;
    for (TFachFachkonferenzteilnahmeRef* ref : *refs)
        if (!ref->Deleted())
            zeilen << QStringLiteral("%1 (%2): %3, %4")
                          .arg(ref->Schuljahr(), ref->Schulgliederung(), ref->Nachname(), ref->Vornamen());
    return zeilen;
}

// Mitgliedschaften is called first because it also loads the references that are marked below.
// Without memberships nothing is asked and the caller may go on. No is the default answer, and
// after Yes the references are only marked as deleted, to go with the next save.
bool TFaecherEditFrame::MitgliedschaftenFragen(TFach& fach, const QString& titel, const QString& einleitung) {
    const QStringList zeilen = Mitgliedschaften(fach);
    if (zeilen.isEmpty())
        return true;
    const QString text = einleitung + QStringLiteral("\r\n\r\n") + zeilen.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\nWollen Sie fortfahren?");
    if (User().Ask(titel, text, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No, TUserMessageKind::Confirmation) !=
        TUserAnswer::Yes)
        return false;
    for (TFachFachkonferenzteilnahmeRef* ref : *fach.FachkonferenzTeilnehmerRef())
        ref->SetDeleted(true);
    return true;
}

void TFaecherEditFrame::FachkonferenzGeaendert(TFach& fach, bool vorher) {
    zwWarnungen |= zwFachkonferenz;
    // Only switching from Yes to No endangers memberships; switching on ends here with just the
    // warning noted.
    if (!vorher || fach.Fachkonferenz())
        return;
    const QString titel =
        QStringLiteral("abhängige Mitgliedschaften der Fachkonferenz: \"%1\"").arg(fach.Bezeichnung());
    if (MitgliedschaftenFragen(fach, titel,
                               QStringLiteral("Folgende Mitgliedschaften würden beim Speichern gelöscht werden:")))
        return;
    const auto zurueck = [&fach] { fach.SetFachkonferenz(true); };
    // A subject that was new or clean before the edit is restored together with that state; in the
    // other states it counts as changed anyway, and setting the flag again is enough.
    if (lObjectStateBeforeFKChanged == posCreate || lObjectStateBeforeFKChanged == posClean)
        AenderungZuruecknehmen(fach, lObjectStateBeforeFKChanged, zurueck);
    else
        zurueck();
    if (TVirtualNode* node = NodeOf(&fach))
        FTree->RepaintNode(node);
}

// The value is set first and taken back if the user answers No. The question depends on the stored
// copy: a subject ticked and unticked again since the last save was not selected there, so it is
// switched off without asking.
void TFaecherEditFrame::AuswahlSetzen(TFach& fach, bool value) {
    fach.SetAusgewaehlt(value);
    if (!value) {
        const auto* gespeichert = qobject_cast<TFach*>(ListeKopie() ? ListeKopie()->Find(fach.OID()) : nullptr);
        if (gespeichert && gespeichert->Ausgewaehlt() &&
            !MitgliedschaftenFragen(
                fach, fach.Bezeichnung(),
                QStringLiteral("Folgende Mitgliedschaften würden beim Speichern ebenfalls gelöscht werden:")))
            fach.SetAusgewaehlt(true);
    }
    if (TVirtualNode* node = NodeOf(&fach))
        FTree->RepaintNode(node);
    Q_EMIT InhaltGeaendert();
}

// Keeps the sequence numbers distinct by swapping. If a subject moves from 3 to 5, alt is 3, and
// the subject that had 5 so far gets 3. An unchanged number must return early, as there is nothing
// to swap.
void TFaecherEditFrame::TauscheFachfolge(TFach& fach, int alt) {
    if (fach.Fachfolge() == alt)
        return;
    for (TFach* anderes : *FaecherListe())
        if (anderes != &fach && anderes->Fachfolge() == fach.Fachfolge())
            anderes->SetFachfolge(alt);
    FTree->viewport()->update();
}

// Chooses between three ways: a new subject goes at once, a valid stored one after the question
// about its memberships, and an invalid one only after the list has been reset, which the user
// must confirm.
void TFaecherEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    auto& fach = static_cast<TFach&>(eintrag);
    TtiObjectErrors errors;
    if (fach.ObjectState() == posCreate) {
        LoescheEintrag(fach);
        return;
    }
    if (fach.IsValid(errors)) {
        const QString titel =
            QStringLiteral("abhängige Mitgliedschaften der Fachkonferenz: \"%1\"").arg(fach.Bezeichnung());
        if (!MitgliedschaftenFragen(
                fach, titel,
                QStringLiteral("Folgende Mitgliedschaften würden beim Speichern ebenfalls gelöscht werden:")))
            return;
        LoescheEintrag(fach);
        return;
    }
    const QString text =
        QStringLiteral("Das Fach \"%1\" mit der Kennzahl \"%2\" ist kein gültiges Fach, die Liste wird "
                       "aufgrund möglicher Referenzierung vor dem Löschen zurückgesetzt.")
            .arg(fach.Bezeichnung(), fach.Kennzahl());
    if (User().Ask(QString(), text, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                   TUserMessageKind::Confirmation) == TUserAnswer::Ok)
        LoescheNachZuruecksetzen(fach);
}

// With both flags the title becomes "Statistische Relevanz und Fachkonferenzen" and the texts are
// joined; with one flag its own text stands alone. Without flags both strings are empty, which
// Speichern takes as nothing to ask.
void TFaecherEditFrame::WarnungsText(TZusatzWarnungen warnungen, QString& titel, QString& text) {
    titel.clear();
    text.clear();
    const QString konferenzen = QStringLiteral("Sie beeinflussen mit diesen Änderungen die Liste der Fachkonferenzen!");
    if (warnungen & zwStatRel) {
        titel = QStringLiteral("Statistische Relevanz");
        text = QStringLiteral("Sie beeinflussen mit diesen Änderungen die Ausgabe einer zukünftigen Statistik");
        if (warnungen & zwFachkonferenz) {
            titel += QStringLiteral(" und Fachkonferenzen");
            text += QStringLiteral(" und\r\n") + konferenzen;
        } else {
            text += u'!';
        }
    } else if (warnungen & zwFachkonferenz) {
        titel = QStringLiteral("Fachkonferenzen");
        text = konferenzen;
    }
}

bool TFaecherEditFrame::Speichern() {
    // An open editor is closed first, because its value belongs to the save and finishing it can
    // still add a warning.
    EditEnde();
    if (!Liste())
        return false;
    QString titel, text;
    WarnungsText(zwWarnungen, titel, text);
    if (!titel.isEmpty() && !ZusatzWarnung(titel, text))
        return false;
    // A failed save reaches the caller; the copy keeps the stored state and no flush is owed for it.
    if (!TKatalogEditFrame::Speichern())
        return false;
    // Reached only after a successful save. Nothing sets the flag back, so one save is enough for
    // FlushingRequired during the whole life of the frame.
    bWasModified = true;
    return true;
}

void TFaecherEditFrame::Zuruecksetzen() {
    EditEnde();
    TKatalogEditFrame::Zuruecksetzen();
    // The remembered state belonged to an edit that has just been discarded.
    lObjectStateBeforeFKChanged = posClean;
}

void TFaecherEditFrame::AktualisierePopup() {
    NeuerEintrag().setEnabled(Liste() != nullptr);
    EintragLoeschen().setEnabled(AusgewaehlterEintrag() != nullptr);
    // The rights rule comes after the enabling above, so that it has the last word.
    SetzeRecht(NeuerEintrag());
    SetzeRecht(EintragLoeschen());
}

void TFaecherEditFrame::SetFilterAktiv(bool value) {
    // Calls from code and clicks on the menu item take the same path. If the tick differs, setting
    // it fires toggled, which calls this method again with the tick already matching; the work
    // below is therefore done once.
    if (FFilterfunktion->isChecked() != value) {
        FFilterfunktion->setChecked(value); // comes back here through toggled
        return;
    }
    FDynTree->DynFilter = value;
    FSuchPanel->setVisible(value);
    if (value) {
        SetSuchSpalte(FSelSpalte);
        UpdateFilter();
        FSuche->setFocus();
    } else {
        FSuche->clear();
        // Clearing an edit that is already empty sends no textChanged, so the rows are refreshed
        // explicitly.
        UpdateFilter();
        FTree->setFocus();
    }
}

bool TFaecherEditFrame::FilterAktiv() const {
    return FFilterfunktion->isChecked();
}

void TFaecherEditFrame::SetSuchSpalte(int column) {
    if (column < 0 || column >= FTree->ColumnCount())
        return;
    // A search text applies to one column only. Changing the column drops it, while choosing the
    // same one again keeps it.
    if (FDynTree->DynSuchColumn != column)
        FSuche->clear();
    FDynTree->DynSuchColumn = column;
    // The search edit lies over its column.
    FSuche->setFixedWidth(std::max(40, FTree->header()->sectionSize(column)));
    // The left margin moves the edit over its column, following the header's scroll position.
    // Unscrolled and with the initial widths, Kennzahl starts at 55, behind the selection column,
    // which gives a margin of 59.
    FSuchPanel->layout()->setContentsMargins(FTree->header()->sectionViewportPosition(column) + 4, 0, 0, 2);
    static_cast<QVBoxLayout*>(FSuchPanel->layout())->setAlignment(FSuche, Qt::AlignLeft);
    UpdateFilter();
}

int TFaecherEditFrame::SuchSpalte() const {
    return FDynTree->DynSuchColumn;
}

void TFaecherEditFrame::UpdateFilter() {
    FDynTree->SetDynSuchString(FSuche->text());
    // The rows again through the frame's filter handler.
    if (Liste()) {
        for (int row = 0; row < FTree->RootNodeCount(); ++row) {
            TVirtualNode* node = FTree->GetNodeAt(row);
            TtiObject* eintrag = EintragOf(node);
            // Deleted subjects remain in the list until the save, so they are excluded here;
            // otherwise emptying the search text would bring their rows back.
            const bool sichtbar = eintrag && !eintrag->Deleted() && FDynTree->DoAnzeigen(node, eintrag);
            FTree->SetVisible(node, sichtbar);
        }
    }
    FTree->viewport()->update();
}
