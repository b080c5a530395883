/*
 * Shows course enrolments in an editable grid and settles pending changes before another list is
 * shown. SetContent stores school type and year, passes the list to SetBelegungenListe and sizes
 * the columns; the controller then feeds the tree, whose callbacks from TreeEinrichten draw,
 * compare and edit cells through BelegungOf, Text and ZelleBearbeitbar. Editors write into the
 * enrolment objects themselves, so the list's Dirty state tells whether there is something to
 * save. Zuruecksetzen restores the cloned copy, which Gespeichert renews after a save. List
 * pointer, copy and controller must change together, with the controller detached first.
 */
#include "editing/BelegungenEditFrame.h"

#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/CxHelper.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/BewertungZugriff.h"
#include "model/AktiveBelegung.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Jahrgangsdaten.h"
#include "model/KurseListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/RechteProvider.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "opf/ObjectErrors.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// Without a rights provider the answer is no, so cells stay locked. The number 3 is the one the
// frame and its actions also carry as "Tag".
bool BelegungSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    return rights && rights->HatRecht(3);
}

// The number in each pair is the code that Art() holds, and the same table serves the cell text
// and the combo editor. Changing a number would relabel existing enrolments: code 3 reads "AG" in
// both places.
const TIndexComboItems& BelegungsArtItems() {
    static const TIndexComboItems items = {{QStringLiteral("Pflicht"), 0},     {QStringLiteral("Wahlpflicht"), 1},
                                           {QStringLiteral("Wahlfrei"), 2},    {QStringLiteral("AG"), 3},
                                           {QStringLiteral("Schwerpunkt"), 4}, {QStringLiteral("Förderunterricht"), 5}};
    return items;
}

// The codes are the values of FremdsprachenTyp(). Text looks them up for foreign languages only,
// so code 0 shows "Nicht zutreffend" for a language, while another subject has a blank cell.
const TIndexComboItems& FremdsprachenTypItems() {
    static const TIndexComboItems items = {
        {QStringLiteral("Nicht zutreffend"), 0},    {QStringLiteral("erste Fremdsprache"), 1},
        {QStringLiteral("zweite Fremdsprache"), 2}, {QStringLiteral("dritte Fremdsprache"), 3},
        {QStringLiteral("Herk. spr. Unt."), 4},     {QStringLiteral("Sonstige"), 5}};
    return items;
}

// A linear search in which the first match wins. A code that is not in the table gives an empty
// string, so the cell stays blank instead of failing.
QString ItemText(const TIndexComboItems& items, int wert) {
    for (const auto& [text, code] : items)
        if (code == wert)
            return text;
    return QString();
}

// The parent owns the action, so the frame never deletes it. The object name comes from a plain
// Latin-1 literal, whereas the caption may hold umlauts.
QAction* MenuAktion(QObject* parent, const char* name, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", 3);
    return action;
}

} // namespace

// The order matters: the controller exists before the tree that is bound to it, the tree before
// the shortcuts tied to it, and the menu is filled before CheckRechte applies the rights to it.
// Tree, menu and actions are children of the frame and go with it. `user` may be null; User() then
// supplies a message box.
TBelegungenEditFrame::TBelegungenEditFrame(IUserInteraction* user, QWidget* parent)
    : QWidget(parent), FController(new TObjectAwarenessController(this)), FUser(user) {
    setObjectName("BelegungenEditFrame1");
    setProperty("HelpContext", 84);
    setProperty("Tag", 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstBelegungen = new TObjectAwareVirtualStringTree(this);
    vstBelegungen->setObjectName("vstBelegungen");
    vstBelegungen->SetController(FController);
    layout->addWidget(vstBelegungen);

    pmBelegungen = new QMenu(this);
    pmBelegungen->setObjectName("pmBelegungen");
    miBelegungAdd = MenuAktion(this, "miBelegungAdd", QStringLiteral("Neue Belegung"));
    miBelegungAdd->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    miBelegungDelete = MenuAktion(this, "miBelegungDelete", QStringLiteral("Belegung löschen"));
    miKeineBewertung = MenuAktion(this, "miKeineBewertung", QStringLiteral("keine Bewertung"));
    miKeineBewertung->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    miBefreit = MenuAktion(this, "miBefreit", QStringLiteral("befreit"));
    miBefreit->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    pmBelegungen->addAction(miBelegungAdd);
    pmBelegungen->addAction(miBelegungDelete);
    pmBelegungen->addSeparator();
    pmBelegungen->addAction(miKeineBewertung);
    pmBelegungen->addAction(miBefreit);
    // The shortcuts act in this grid only: the pupil frame's other grids offer Ctrl+N and Ctrl+B too.
    for (QAction* action : {miBelegungAdd, miBelegungDelete, miKeineBewertung, miBefreit})
        TcxHelper::GridKurzbefehl(*action, *vstBelegungen);
    connect(miBelegungAdd, &QAction::triggered, this, &TBelegungenEditFrame::NeueBelegung);
    connect(miBelegungDelete, &QAction::triggered, this, &TBelegungenEditFrame::BelegungLoeschen);
    connect(miKeineBewertung, &QAction::triggered, this, &TBelegungenEditFrame::KeineBewertung);
    connect(miBefreit, &QAction::triggered, this, &TBelegungenEditFrame::Befreit);
    connect(pmBelegungen, &QMenu::aboutToShow, this, &TBelegungenEditFrame::MenueAktualisieren);
    vstBelegungen->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, so it is mapped from the
    // viewport; mapping from the tree itself would shift the popup by the header's height.
    connect(vstBelegungen, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (FEditable)
            pmBelegungen->exec(vstBelegungen->viewport()->mapToGlobal(pos));
    });
    TreeEinrichten();
    CheckRechte();
}

// Detaching comes first so that the controller does not hold a list that is then deleted. The
// frame frees the list only if it is still new and has no owner; any other list belongs to its
// year record. Unsaved changes raise no question here.
TBelegungenEditFrame::~TBelegungenEditFrame() {
    FController->SetDataObject(nullptr);
    if (FBelegungenListe && FBelegungenListe->ObjectState() == posCreate && !FBelegungenListe->Owner())
        delete FBelegungenListe;
}

// Creates the message box implementation on first need and keeps it in FOwnUser, so FUser stays a
// non-owning pointer in both cases and later calls return the same object.
IUserInteraction& TBelegungenEditFrame::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

void TBelegungenEditFrame::CheckRechte() {
    SetzeRecht(*pmBelegungen);
}

// The flag locks the cells through OnEditing, and the policy takes away the popup. With
// NoContextMenu Qt leaves the right click to the parent widget.
void TBelegungenEditFrame::SetEditable(bool value) {
    FEditable = value;
    vstBelegungen->setContextMenuPolicy(value ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

// Gives null when the node's object is missing or is not an enrolment, so callers have to test the
// result before using it.
TBelegung* TBelegungenEditFrame::BelegungOf(TVirtualNode* node) const {
    return qobject_cast<TBelegung*>(vstBelegungen->GetNodeObject(node));
}

void TBelegungenEditFrame::NotenBereich(int kennzahl, int& von, int& bis) {
    von = IstSEK2Schulform(kennzahl) ? 0 : 1;
    bis = IstSEK2Schulform(kennzahl) ? 15 : 6;
}

// `halbjahr` counts from 0, while Von() and Bis() count from 1: index 0 is the first half-year.
// The value is read only for a real mark, since the other two kinds have a fixed text.
QString TBelegungenEditFrame::NotenText(const TBelegung& belegung, int halbjahr) {
    const TBewertung& bewertung = belegung.Bewertung(halbjahr);
    switch (bewertung.Art()) {
    case baKeine:
        return QStringLiteral("--");
    case baBefreit:
        return QStringLiteral("befreit");
    default:
        return QString::number(bewertung.Wert());
    }
}

// An enrolment with Von 2 and Bis 2 has its first mark locked (2 <= 1 fails) and its second open
// (2 >= 2 holds). The default branch opens subject, course, from, to, kind and level, because the
// columns lying between them have their own cases; a column outside the enum is refused.
bool TBelegungenEditFrame::ZelleBearbeitbar(const TBelegung* belegung, int spalte, bool editable, bool schreibrecht) {
    if (!editable || !schreibrecht || !belegung)
        return false;
    switch (spalte) {
    case colLehrer:
        return false;
    case colHJ1:
        return belegung->Von() <= 1;
    case colHJ2:
        return belegung->Bis() >= 2;
    case colTyp:
        return belegung->GetFachKategorie() == fkFremdsprache;
    default:
        return spalte >= colFach && spalte <= colNiveau;
    }
}

// The one source of cell text for display, for sorting by text and for the column widths. A blank
// mark cell means that the enrolment does not cover that half-year, whereas "--" means that it
// does but has no mark.
QString TBelegungenEditFrame::Text(const TBelegung& b, int spalte) const {
    switch (spalte) {
    case colFach:
        return b.GetFachbezeichnung();
    case colKurs:
        return b.GetKursCaption();
    case colLehrer:
        return b.GetLehrerCaption();
    case colVon:
        return QString::number(b.Von());
    case colBis:
        return QString::number(b.Bis());
    case colArt:
        return ItemText(BelegungsArtItems(), b.Art());
    case colHJ1:
        return b.Von() <= 1 ? NotenText(b, 0) : QString();
    case colHJ2:
        return b.Bis() >= 2 ? NotenText(b, 1) : QString();
    case colTyp:
        return b.GetFachKategorie() == fkFremdsprache ? ItemText(FremdsprachenTypItems(), b.FremdsprachenTyp())
                                                      : QString();
    case colNiveau:
        return b.NiveauBezeichnungKurz();
    default:
        return QString();
    }
}

// Returns the ascending order; for a descending sort the tree turns the sign round. Results that
// must not flip with the direction are therefore negated here beforehand, which makes FAbsteigend
// part of the comparison. Nodes without an enrolment count as equal.
int TBelegungenEditFrame::Vergleich(TVirtualNode* na, TVirtualNode* nb, int spalte) const {
    TBelegung* a = BelegungOf(na);
    TBelegung* b = BelegungOf(nb);
    if (!a || !b)
        return 0;
    // Puts the higher OID first: with 7 for a and 5 for b the result is -1, so a comes before b.
    // It decides between two empty rows and serves as the fallback when the check for emptiness
    // throws.
    const auto nachId = [&] { return a->OID() == b->OID() ? 0 : (a->OID() > b->OID() ? -1 : 1); };
    // A new, empty row stays on top in both directions.
    try {
        TtiObjectErrors fehler;
        const bool leerA = a->IsEmpty() && a->IsValid(fehler);
        const bool leerB = b->IsEmpty() && b->IsValid(fehler);
        if (leerA || leerB) {
            if (leerA && leerB)
                return FAbsteigend ? -nachId() : nachId();
            // If only a is empty, `oben` is -1 and an ascending sort puts it first. Descending
            // returns 1, which the tree reverses to -1, so the row is on top again.
            const int oben = leerA ? -1 : 1;
            return FAbsteigend ? -oben : oben;
        }
    } catch (const std::exception&) {
        return FAbsteigend ? -nachId() : nachId();
    }
    switch (spalte) {
    case colFach:
    case colKurs:
    case colLehrer:
    case colArt:
        return Text(*a, spalte).compare(Text(*b, spalte), Qt::CaseInsensitive);
    case colVon:
        return a->Von() - b->Von();
    case colBis:
        return a->Bis() - b->Bis();
    case colNiveau: {
        // Many enrolments can share a level, so equal levels are ordered by subject name; the
        // other text columns leave ties as they are.
        const int niveau = a->NiveauBezeichnungKurz().compare(b->NiveauBezeichnungKurz(), Qt::CaseInsensitive);
        return niveau != 0 ? niveau : a->GetFachbezeichnung().compare(b->GetFachbezeichnung(), Qt::CaseInsensitive);
    }
    default:
        return 0;
    }
}

// The order of these captions must match the enum TSpalte, because the callbacks receive the bare
// column index and compare it with the enum values. The callbacks capture `this`, so they may run
// only while the frame lives.
void TBelegungenEditFrame::TreeEinrichten() {
    vstBelegungen->SetColumns({QStringLiteral("Fach"), QStringLiteral("Kurs"), QStringLiteral("Lehrer"),
                               QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Art"),
                               QStringLiteral("1. HJ"), QStringLiteral("2. HJ"), QStringLiteral("Typ"),
                               QStringLiteral("Niveau")});
    vstBelegungen->header()->setVisible(true);
    vstBelegungen->header()->setSectionsClickable(true);
    vstBelegungen->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    vstBelegungen->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { NeueBelegung(); };
    vstBelegungen->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        if (TBelegung* b = BelegungOf(node))
            text = Text(*b, column);
    };
    // Greys cells that the enrolment's own data rules out. Passing true for both flags leaves
    // rights and the Editable state out of the colour, so a read-only grid looks the same as an
    // editable one. The teacher cell is always grey, marks and type only where they do not apply.
    vstBelegungen->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        TBelegung* b = BelegungOf(paint.Node);
        if (b && paint.Column != colFach && paint.Column != colKurs && paint.Column != colVon &&
            paint.Column != colBis && paint.Column != colArt && paint.Column != colNiveau &&
            !ZelleBearbeitbar(b, paint.Column, true, true))
            paint.Option->backgroundBrush = QColor(192, 192, 192);
    };
    vstBelegungen->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        allowed = ZelleBearbeitbar(BelegungOf(node), column, FEditable, BelegungSchreibrecht());
    };
    vstBelegungen->OnCompareNodes = [this](TObjectAwareVirtualIdTree&, TVirtualNode* a, TVirtualNode* b, int column,
                                           int& result) { result = Vergleich(a, b, column); };
    // Marks and type cannot be sorted. A click on them also forgets the last column, so the next
    // click on any sortable column starts ascending: subject, subject gives ascending then
    // descending, but subject, "1. HJ", subject gives ascending twice.
    vstBelegungen->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        if (column >= colHJ1 && column <= colTyp) {
            FSortSpalte = -1;
            return;
        }
        // Must be set before SortTree, because Vergleich reads FAbsteigend while the tree is
        // sorting.
        FAbsteigend = column == FSortSpalte ? !FAbsteigend : false;
        FSortSpalte = column;
        vstBelegungen->SortTree(column, FAbsteigend ? sdDescending : sdAscending);
    };
    vstBelegungen->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                           std::shared_ptr<IVTEditLink>& link) {
        TBelegung* b = BelegungOf(node);
        if (!b)
            return;
        switch (column) {
        case colFach: {
            // The subjects chosen for the school, in a list that does not own them, for the time of the edit.
            FFaecher = std::make_unique<TFaecherListe>();
            // Without this, the reset in OnEdited or the next subject edit would delete subjects
            // that belong to the school.
            FFaecher->SetOwnsObjects(false);
            if (TSchule* schule = AppData().Schule(); schule && schule->Faecher())
                for (int i = 0; i < schule->Faecher()->Count(); ++i)
                    if (TFach* fach = schule->Faecher()->Items(i); fach->Ausgewaehlt() && !fach->Deleted())
                        // By pointer: the list does not own them (the typed Add would free the school's subject).
                        static_cast<TtiObjectList*>(FFaecher.get())->Add(static_cast<TtiObject*>(fach));
            link = std::make_shared<TQueryComboListEditLink>(FFaecher.get(), QStringLiteral("Bezeichnung"), b,
                                                             QStringLiteral("Fach"), false);
            break;
        }
        case colKurs: {
            TJahrgangsdaten* jgd = b->GetJahrgangsdaten();
            TSchulgliederung* gliederung = nullptr;
            // The lookup may throw or find nothing. In both cases `link` is left untouched, so
            // this handler supplies no editor for the course instead of letting the exception
            // escape into the tree.
            try {
                gliederung = jgd ? jgd->GetSchulgliederung() : nullptr;
            } catch (const std::exception&) {
                gliederung = nullptr;
            }
            if (gliederung)
                link = std::make_shared<TQueryComboEditLink>(gliederung->Kurse(), QStringLiteral("Caption"), b,
                                                             QStringLiteral("Kurs"), true);
            break;
        }
        case colVon:
            link = std::make_shared<TStringEditLink>(b, QStringLiteral("Von"));
            break;
        case colBis:
            link = std::make_shared<TStringEditLink>(b, QStringLiteral("Bis"));
            break;
        case colArt:
            link = std::make_shared<TIndexComboEditLink>(BelegungsArtItems(), b, QStringLiteral("Art"), true);
            break;
        case colHJ1:
        case colHJ2: {
            const int halbjahr = column == colHJ1 ? 0 : 1;
            TBewertung& bewertung = b->Bewertung(halbjahr);
            // The previous kind is remembered before the mark is turned into a number, and is
            // handed to the link along with the range. A "--" cell in an upper-secondary type thus
            // opens as value 0 with baKeine as the former kind; in other types it opens as 1.
            // These start values equal the lower bounds from NotenBereich and must stay within its
            // range.
            const TBewertungsArt vorher = bewertung.Art();
            if (vorher != baWert) {
                bewertung.SetArt(baWert);
                bewertung.SetWert(IstSEK2Schulform(fKennzahl) ? 0 : 1);
            }
            int von = 1, bis = 6;
            NotenBereich(fKennzahl, von, bis);
            auto zugriff = std::make_shared<TBewertungZugriff>(*b, halbjahr);
            link = std::make_shared<TNoteEditLink>(zugriff.get(), QStringLiteral("Wert"), von, bis,
                                                   QStringLiteral("Art"), vorher, FInEditing);
            // The link edits through the accessor, which the frame keeps until the next list is shown.
            FBewertungZugriffe.push_back(std::move(zugriff));
            break;
        }
        case colTyp:
            link = std::make_shared<TIndexComboEditLink>(FremdsprachenTypItems(), b, QStringLiteral("FremdsprachenTyp"),
                                                         false);
            break;
        case colNiveau: {
            TStringList bezeichner;
            TBelegung::GetNiveauBezeichner(bezeichner);
            TIndexComboItems items;
            // The position in the list serves as the code written to "Niveau", so the order that
            // GetNiveauBezeichner delivers must agree with the stored values.
            for (int i = 0; i < bezeichner.Count(); ++i)
                items.emplace_back(bezeichner[i], i);
            link = std::make_shared<TIndexComboEditLink>(items, b, QStringLiteral("Niveau"), true);
            break;
        }
        default:
            break;
        }
    };
    // The subject list is released only now because the combo link works on a raw pointer to it
    // during the edit. The whole row is repainted, since one edit can affect other cells: a new
    // Von of 2 blanks and greys the first mark.
    vstBelegungen->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int) {
        FFaecher.reset();
        vstBelegungen->RepaintNode(node);
    };
}

// Accepts null to clear the grid. Type and year are stored for later use by the mark editors and
// by NeueBelegung. Widths come last because they are measured from the rows, which ReadIfEmpty may
// only just have loaded.
void TBelegungenEditFrame::SetContent(TBelegungenListe* value, int kennzahl, int jahr) {
    fKennzahl = kennzahl;
    fJahr = jahr;
    SetBelegungenListe(value);
    if (value) {
        ReadIfEmpty(*value);
        CalcColumnWidth();
    }
}

// Settles the old list before the pointer moves. With the write right the user is asked; "No", or
// "Yes" with a list that fails validation, restores the copy. Without the right, changes are
// dropped without a question.
void TBelegungenEditFrame::SetBelegungenListe(TBelegungenListe* value) {
    FController->SetDataObject(nullptr);
    if (IstGeaendert()) {
        if (BelegungSchreibrecht()) {
            const bool ja = User().Ask(QString(),
                                       QStringLiteral("Es wurden Belegungsdaten geändert. Wollen Sie die Änderungen "
                                                      "speichern?"),
                                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                                       TUserMessageKind::Confirmation) == TUserAnswer::Yes;
            if (!ja || !Speichern())
                Zuruecksetzen();
        } else {
            Zuruecksetzen();
        }
        // Zuruecksetzen attaches the old list to the controller again, so it has to be detached a
        // second time before that list may be deleted below.
        FController->SetDataObject(nullptr);
    }
    FBelegungenListeKopie.reset();
    FBewertungZugriffe.clear();
    // Frees a new list that no record took over. The comparison with `value` keeps the list alive
    // when the same one is set again, as it is cloned and attached just below.
    if (FBelegungenListe && FBelegungenListe != value && FBelegungenListe->ObjectState() == posCreate &&
        !FBelegungenListe->Owner())
        delete FBelegungenListe;
    FBelegungenListe = value;
    if (value)
        FBelegungenListeKopie = value->Clone();
    FController->SetDataObject(value);
}

bool TBelegungenEditFrame::IstGeaendert() const {
    return FBelegungenListe && FBelegungenListe->Dirty();
}

bool TBelegungenEditFrame::IstNeu() const {
    return FBelegungenListe && FBelegungenListe->ObjectState() == posCreate;
}

// Sizes the columns from subject to second mark; type and level keep their width. Each is at least
// 50 pixels, and the teacher column gets exactly that. Deleted rows do not count, and an empty
// list leaves the widths unchanged.
void TBelegungenEditFrame::CalcColumnWidth() {
    if (!FBelegungenListe || FBelegungenListe->Count() == 0)
        return;
    const QFontMetrics metrik(vstBelegungen->header()->font());
    const int rand = 2 * vstBelegungen->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vstBelegungen) + 9;
    for (int spalte = colFach; spalte <= colHJ2; ++spalte) {
        int breite = 50;
        if (spalte != colLehrer) {
            for (int i = 0; i < FBelegungenListe->Count(); ++i) {
                const TBelegung* b = FBelegungenListe->Items(i);
                if (b->Deleted())
                    continue;
                // The "--" text is measured as three dashes, which gives such a cell a little more
                // room than its text needs.
                QString text = Text(*b, spalte);
                if ((spalte == colHJ1 || spalte == colHJ2) && text == QStringLiteral("--"))
                    text = QStringLiteral("---");
                breite = std::max(breite, metrik.horizontalAdvance(text) + rand);
            }
        }
        vstBelegungen->header()->resizeSection(spalte, breite);
    }
}

// Adds an enrolment with the level scheme of the current school type and year, then opens its
// subject cell. Does nothing while no list is shown.
void TBelegungenEditFrame::NeueBelegung() {
    if (!FBelegungenListe)
        return;
    auto neu = TtiObject::CreateNew<TAktiveBelegung>();
    neu->ConvertNiveau(NeueKursNiveaus(fKennzahl, fJahr));
    // The raw pointer is taken before the move, since `neu` is empty afterwards. It identifies the
    // new row in the search below.
    TAktiveBelegung* belegung = neu.get();
    FBelegungenListe->Add(std::move(neu));
    // An edit still open is ended before the rows are refreshed. The flag has to be set first,
    // because it concerns the next exit from editing, which EndEditNode brings about.
    if (vstBelegungen->IsEditing()) {
        vstBelegungen->SetDisableIsEmptyDeleteOnNextExit(true);
        vstBelegungen->EndEditNode();
    }
    FController->SetData();
    // The row is searched by object, not assumed to be the last one, because its position depends
    // on the tree's order.
    for (int row = 0; row < vstBelegungen->RootNodeCount(); ++row) {
        TVirtualNode* node = vstBelegungen->GetNodeAt(row);
        if (vstBelegungen->GetNodeObject(node) == belegung) {
            vstBelegungen->SetFocusedNode(node);
            vstBelegungen->SetFocusedColumn(colFach);
            vstBelegungen->EditNode(node, colFach);
            break;
        }
    }
}

// Only marks the enrolment and hides its row; the object stays in the list, which is why
// CalcColumnWidth has to skip deleted entries. The first selected row takes precedence over the
// focused one.
void TBelegungenEditFrame::BelegungLoeschen() {
    TVirtualNode* node = vstBelegungen->GetFirstSelected();
    if (!node)
        node = vstBelegungen->FocusedNode();
    if (TBelegung* b = BelegungOf(node)) {
        b->SetDeleted(true);
        vstBelegungen->SetVisible(node, false);
    }
}

// Tests the half-year itself, because a shortcut can reach it without the popup and its checks.
// Focus on a column other than the two marks changes nothing. With Von 2, a command on the first
// mark is ignored.
void TBelegungenEditFrame::BewertungSetzen(TBewertungsArt art) {
    TVirtualNode* node = vstBelegungen->FocusedNode();
    TBelegung* b = BelegungOf(node);
    if (!b)
        return;
    const int spalte = vstBelegungen->FocusedColumn();
    if (spalte == colHJ1 && b->Von() <= 1)
        b->Bewertung(0).SetArt(art);
    else if (spalte == colHJ2 && b->Bis() >= 2)
        b->Bewertung(1).SetArt(art);
    vstBelegungen->RepaintNode(node);
}

void TBelegungenEditFrame::KeineBewertung() {
    BewertungSetzen(baKeine);
}

void TBelegungenEditFrame::Befreit() {
    BewertungSetzen(baBefreit);
}

// Runs each time the popup is about to open. The order builds a chain: the delete action gets its
// state and then its rights, the "keine Bewertung" action needs that result plus an applicable
// mark cell, and "befreit" copies the outcome. Reordering would use states from the previous
// opening.
void TBelegungenEditFrame::MenueAktualisieren() {
    TVirtualNode* node = vstBelegungen->FocusedNode();
    TBelegung* b = BelegungOf(node);
    miBelegungDelete->setEnabled(b != nullptr);
    SetzeRecht(*miBelegungDelete);
    const int spalte = vstBelegungen->FocusedColumn();
    const bool noteZelle = b && ((spalte == colHJ1 && b->Von() <= 1) || (spalte == colHJ2 && b->Bis() >= 2));
    miKeineBewertung->setEnabled(miBelegungDelete->isEnabled() && noteZelle);
    SetzeRecht(*miKeineBewertung);
    miBefreit->setEnabled(miKeineBewertung->isEnabled());
    miBefreit->setVisible(miKeineBewertung->isVisible());
}

// Returns false without a list or when validation fails, after showing the errors;
// SetBelegungenListe then discards. The copy is renewed only after Save returns, so an exception
// from Save leaves the former state available for a discard.
bool TBelegungenEditFrame::Speichern() {
    if (!FBelegungenListe)
        return false;
    TtiObjectErrors errors;
    if (!FBelegungenListe->IsValid(errors)) {
        User().Error(QString(), errors.Text());
        return false;
    }
    FBelegungenListe->Save();
    Gespeichert();
    return true;
}

// Requires a shown list, because the copy exists only together with one.
void TBelegungenEditFrame::Gespeichert() {
    FBelegungenListeKopie->Assign(*FBelegungenListe);
}

// The controller is detached during Assign so that the grid does not show rows while they are
// being replaced, and attached again afterwards to build it from the restored data. The list
// object stays the same, so pointers to it remain valid.
void TBelegungenEditFrame::Zuruecksetzen() {
    if (!FBelegungenListe)
        return;
    FController->SetDataObject(nullptr);
    FBelegungenListe->Assign(*FBelegungenListeKopie);
    FController->SetDataObject(FBelegungenListe);
}

// Releases the copy and the mark accessors but never deletes the list, not even a new one without
// an owner. With the pointer cleared, IstGeaendert is false and the next SetBelegungenListe asks
// nothing.
void TBelegungenEditFrame::Vergessen() {
    FController->SetDataObject(nullptr);
    FBelegungenListeKopie.reset();
    FBewertungZugriffe.clear();
    FBelegungenListe = nullptr;
}
