/*
 * Shows the addresses of one person as table rows and lets the user edit, add, remove and mark
 * them. FillGridAdressen builds the model ViewAdr and the vector FZeilen side by side, and the row
 * number is the link between a cell and its address. An edited cell goes from the delegate to a
 * method of the grid, which changes the address first and the cell's text after it. Adding,
 * removing and marking go through TWohnsitzRegeln on the person's whole list, and the grid is then
 * filled anew. SetPerson has to come before FillGridAdressen, which does nothing without a person.
 */
#include "editing/AdressenGrid.h"

#include "base/StringList.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "controls/EntfTaste.h"
#include "controls/SortedComboBox.h"
#include "controls/ZellenBreite.h"
#include "editing/OrteEditForm.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Person.h"
#include "model/WohnsitzRegeln.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>

namespace {

// The in-place editors of the three columns; each writes through the grid, so the rules run.
class TAdressenDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's QObject parent and deletes it, so the reference FGrid does
    // not outlive the grid.
    explicit TAdressenDelegate(TAdressenGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

    // Both boxes are filled from lists the grid keeps from its last loading, so opening an editor
    // does not read them again.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        switch (index.column()) {
        case TAdressenGrid::colAdrOrt: {
            // Typed: a postcode or name selects its place; the list completes the caption as it is typed.
            auto* box = new TSortedComboBox(parent);
            box->setObjectName(QStringLiteral("edOrt"));
            box->setEditable(true);
            // Return in the box must not add the typed text as a new entry; OrtEingegeben decides
            // later whether it names a place.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->SetSorted(true);
            for (const auto& [caption, id] : FGrid.OrtItems())
                box->AddItem(caption, id);
            box->SetAutoCompletion(true);
            return box;
        }
        case TAdressenGrid::colAdrOEPNV: {
            auto* box = new TSortedComboBox(parent);
            box->setObjectName(QStringLiteral("edOPNV"));
            box->setEditable(true);
            box->SetSorted(true);
            for (const QString& wert : FGrid.OPNVWerte())
                box->AddItem(wert);
            return ZellenBreiteBegrenzen(box, TAdresse::staticMetaObject, QStringLiteral("OPNV"));
        }
        default:
            return ZellenBreiteBegrenzen(QStyledItemDelegate::createEditor(parent, option, index),
                                         TAdresse::staticMetaObject, QStringLiteral("Strasse"));
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // An address may hold a value the list does not have. The index is then -1, which
            // empties the box, so the text is put in afterwards; the other way round it would be
            // lost.
            const int at = box->findText(text);
            box->setCurrentIndex(at);
            if (box->isEditable())
                box->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Nothing is written to the model from here. The grid's methods get the row and the text, and
    // they set the cell themselves once the address has taken the value.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // A failure inside a write is ignored: the cell shows the address again at the next filling.
        try {
            switch (index.column()) {
            case TAdressenGrid::colAdrStrasse:
                // Leaving the editor without typing must not count as a change of the address.
                if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->isModified())
                    FGrid.StrasseGeaendert(index.row(), edit->text());
                break;
            case TAdressenGrid::colAdrOrt:
                // The text is passed on even if unchanged; OrtGewaehlt recognises the address's
                // own place and leaves it alone.
                if (auto* box = qobject_cast<QComboBox*>(editor))
                    FGrid.OrtEingegeben(index.row(), box->currentText());
                break;
            case TAdressenGrid::colAdrOEPNV:
                // A box has no modified flag to ask, so the text is compared with what the cell
                // shows.
                if (auto* box = qobject_cast<QComboBox*>(editor);
                    box && box->currentText() != index.data(Qt::DisplayRole).toString())
                    FGrid.OPNVGeaendert(index.row(), box->currentText());
                break;
            default:
                break;
            }
        } catch (...) {
        }
    }

private:
    TAdressenGrid& FGrid;
};

// The order matters: an address for which both questions are true gets the picture of the
// Zweitwohnsitz. One with neither gets the neutral picture.
int WohnsitzBild(const TAdresse& adresse) {
    if (adresse.Zweitwohnsitz())
        return TResDataModule::cImgZweitwohnsitz;
    if (adresse.Hauptwohnsitz())
        return TResDataModule::cImgHauptwohnsitz;
    return TResDataModule::cImgPersonOhneGeschlecht;
}

QAction* AdressenAktion(QWidget* owner, const char* name, const QString& caption, const QKeySequence& keys = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", 3);
    action->setShortcut(keys);
    // The shortcut works while the grid or one of its children, such as a cell editor, has the
    // focus, so the same keys stay free elsewhere in the window. It needs the addAction below: Qt
    // ignores the shortcut of an action that belongs to no widget.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

} // namespace

TAdressenGrid::TAdressenGrid(TArt art, QWidget* parent) : QTableView(parent), FArt(art) {
    setObjectName(QStringLiteral("GridAdr"));
    ViewAdr = new QStandardItemModel(0, 4, this);
    ViewAdr->setObjectName(QStringLiteral("ViewAdr"));
    ViewAdr->setHorizontalHeaderLabels(
        {QStringLiteral("       Straße"), QStringLiteral("Ort"), QStringLiteral("ÖPNV"), QStringLiteral("Ptr")});
    // The calls on header and columns below address sections by number, so the model with its four
    // columns has to be set before them.
    setModel(ViewAdr);
    setItemDelegate(new TAdressenDelegate(*this));
    setShowGrid(false);
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(colAdrStrasse, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(colAdrOrt, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(colAdrOEPNV, QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(40);
    // The fourth column carries the address's OID as text and is not meant for the user.
    setColumnHidden(colAdrPtr, true);
    // The person grid hides this column too; FillGridAdressen accordingly reads the values for it
    // in the pupil grid alone.
    setColumnHidden(colAdrOEPNV, FArt != agSchueler);
    // The person grid's Tab cycles through its cells; the pupil grid is left with Tab.
    setTabKeyNavigation(FArt == agPerson);

    AdresseHinzufuegenAction = AdressenAktion(this, "AdresseHinzufuegenAction", QStringLiteral("Hinzufügen..."),
                                              QKeySequence(Qt::CTRL | Qt::Key_N));
    AdresseHauptwohnsitzAction =
        AdressenAktion(this, "AdresseHauptwohnsitzAction", QStringLiteral("ist Hauptwohnsitz"));
    AdresseZweitwohnsitzAction =
        AdressenAktion(this, "AdresseZweitwohnsitzAction", QStringLiteral("ist Zweitwohnsitz"));
    AdresseEntfernenAction = AdressenAktion(this, "AdresseEntfernenAction", QStringLiteral("Entfernen"));
    OrtBearbeitenAction = AdressenAktion(this, "OrtBearbeitenAction", QStringLiteral("Orte bearbeiten..."),
                                         QKeySequence(Qt::CTRL | Qt::Key_O));
    // Qt flips the check mark itself when such an action is triggered. The slots do not look at
    // the mark, and AktualisierePopup sets it from the addresses again before the menu is shown.
    AdresseHauptwohnsitzAction->setCheckable(true);
    AdresseZweitwohnsitzAction->setCheckable(true);
    connect(AdresseHinzufuegenAction, &QAction::triggered, this, &TAdressenGrid::Hinzufuegen);
    connect(AdresseHauptwohnsitzAction, &QAction::triggered, this, &TAdressenGrid::HauptwohnsitzUmschalten);
    connect(AdresseZweitwohnsitzAction, &QAction::triggered, this, &TAdressenGrid::ZweitwohnsitzUmschalten);
    connect(AdresseEntfernenAction, &QAction::triggered, this, &TAdressenGrid::Entfernen);
    connect(OrtBearbeitenAction, &QAction::triggered, this, &TAdressenGrid::OrteBearbeiten);

    pmAdressen = new QMenu(this);
    pmAdressen->setObjectName(QStringLiteral("pmAdressen"));
    pmAdressen->addAction(AdresseHinzufuegenAction);
    pmAdressen->addAction(AdresseHauptwohnsitzAction);
    pmAdressen->addAction(AdresseZweitwohnsitzAction);
    pmAdressen->addSeparator();
    pmAdressen->addAction(AdresseEntfernenAction);
    pmAdressen->addSeparator();
    pmAdressen->addAction(OrtBearbeitenAction);
    // The function passed along is the same update that contextMenuEvent runs before it opens the
    // menu.
    EntfTasteFuerListe(*this, *AdresseEntfernenAction, [this] { AktualisierePopup(); });

    // The dialog and the reading of the OPNV values are held as functions. Their callers test for
    // an empty one: OrteBearbeiten then does nothing, and FillGridAdressen uses an empty list.
    OrteDialog = [](TOrteListe* orte) { return TOrteEditForm::Auswaehlen(orte, QStringLiteral("Orte bearbeiten"), 0); };
    OPNVWerteLesen = [] {
        TStringList liste;
        GetOPNVWerte(liste);
        QStringList werte;
        for (int i = 0; i < liste.Count(); ++i)
            werte << liste[i];
        return werte;
    };
}

TAdressenGrid::~TAdressenGrid() = default;

QList<QAction*> TAdressenGrid::alAdressen() const {
    return {AdresseHinzufuegenAction, AdresseHauptwohnsitzAction, AdresseZweitwohnsitzAction, AdresseEntfernenAction,
            OrtBearbeitenAction};
}

// A list set in FOrte goes before the application's own. The result can be null, and OrteLaden,
// OrtGewaehlt and OrtZurEingabe check for that.
TOrteListe* TAdressenGrid::Orte() const {
    return FOrte ? FOrte : AppData().Orte();
}

TOptions& TAdressenGrid::Optionen() const {
    return FOptionen ? *FOptionen : Options();
}

IUserInteraction& TAdressenGrid::User() {
    // If no other object was set, the message box is made at first need. FEigenerUser owns it,
    // while FUser merely points to whichever object is in use.
    if (!FUser) {
        FEigenerUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FEigenerUser.get();
    }
    return *FUser;
}

// A new person does not fill the grid: the rows stay as they are until FillGridAdressen is called.
// Null empties model and vector together, since FillGridAdressen returns at once without a person
// and would leave the old rows standing.
void TAdressenGrid::SetPerson(TPerson* person) {
    FPerson = person;
    if (!person) {
        ViewAdr->removeRows(0, ViewAdr->rowCount());
        FZeilen.clear();
    }
}

int TAdressenGrid::Zeilen() const {
    return ViewAdr->rowCount();
}

// Gives null for a row outside the vector. That includes -1, the row of an invalid current index,
// so FokussierteAdresse needs no check of its own, but its callers do.
TAdresse* TAdressenGrid::ZeilenAdresse(int row) const {
    return row >= 0 && row < int(FZeilen.size()) ? FZeilen[row].data() : nullptr;
}

TAdresse* TAdressenGrid::FokussierteAdresse() const {
    return ZeilenAdresse(currentIndex().row());
}

// Keeps caption and id of the places that are not deleted, in the catalogue's order. The editor's
// box and OrtZurEingabe both work on this copy, so a place added to the catalogue is not offered
// before the next call.
void TAdressenGrid::OrteLaden() {
    FOrtItems.clear();
    if (TOrteListe* orte = Orte())
        for (TOrt* ort : *orte)
            if (!ort->Deleted())
                FOrtItems.emplace_back(ort->Caption(), ort->OID().AsInteger());
}

// Sets an item in each of the four columns. The methods that later change a cell rely on this, as
// they use item() without a check for null. The model owns the items and deletes those it
// replaces.
void TAdressenGrid::ZeileSetzen(int row, TAdresse& adresse) {
    auto* strasse = new QStandardItem(adresse.Strasse());
    strasse->setIcon(TResDataModule::Common(WohnsitzBild(adresse)));
    ViewAdr->setItem(row, colAdrStrasse, strasse);
    const TOrt* ort = adresse.Ort();
    ViewAdr->setItem(row, colAdrOrt, new QStandardItem(ort ? ort->Caption() : QString()));
    ViewAdr->setItem(row, colAdrOEPNV, new QStandardItem(adresse.OPNV()));
    auto* ptr = new QStandardItem(adresse.OID().AsString());
    ptr->setEditable(false);
    ViewAdr->setItem(row, colAdrPtr, ptr);
}

void TAdressenGrid::FillGridAdressen() {
    if (!FPerson)
        return;
    // Model and vector are emptied together, or a row number would lead to the wrong address.
    ViewAdr->removeRows(0, ViewAdr->rowCount());
    FZeilen.clear();
    OrteLaden();
    if (FArt == agSchueler)
        fstrlOPNV = OPNVWerteLesen ? OPNVWerteLesen() : QStringList();
    TAdressenListe& adressen = *FPerson->Adressen();
    ReadIfIncomplete(adressen);
    // Deleted addresses get no row, so a row number is no index into the person's list: of three
    // addresses with the second deleted, the third stands in row 1 and in FZeilen[1].
    for (TAdresse* adresse : adressen) {
        if (adresse->Deleted())
            continue;
        const int row = ViewAdr->rowCount();
        ViewAdr->insertRow(row);
        ZeileSetzen(row, *adresse);
        FZeilen.emplace_back(adresse);
    }
    // After a refill the first row is current, whichever was before. Hinzufuegen therefore sets
    // its own row afterwards.
    if (ViewAdr->rowCount() > 0)
        setCurrentIndex(ViewAdr->index(0, colAdrStrasse));
    if (FArt == agSchueler) {
        resizeColumnToContents(colAdrOEPNV);
        // The column fits its content but is at least 100 pixels wide: a content of 60 gives 100,
        // one of 140 stays 140.
        setColumnWidth(colAdrOEPNV, qMax(100, columnWidth(colAdrOEPNV)));
    }
}

void TAdressenGrid::Hinzufuegen() {
    if (!FPerson)
        return;
    TWohnsitzRegeln::Hinzufuegen(*FPerson->Adressen(), Optionen().LetzterWohnort(), Orte());
    FillGridAdressen();
    // The last row is taken to be the new address, so this depends on the rule appending it to the
    // list.
    const QModelIndex letzte = ViewAdr->index(ViewAdr->rowCount() - 1, colAdrStrasse);
    setCurrentIndex(letzte);
    setFocus();
    edit(letzte);
}

void TAdressenGrid::Entfernen() {
    TAdresse* adresse = FokussierteAdresse();
    if (!FPerson || !adresse)
        return;
    // The rule gets the whole list and not just this address, so other rows may have changed as
    // well; they are all built again.
    TWohnsitzRegeln::Entfernen(*FPerson->Adressen(), *adresse);
    FillGridAdressen();
}

// With Tab navigation on, Qt's table wraps from the last cell to the first and would never let the
// focus go. So the edge is found here first: with three rows and the columns Straße and Ort
// visible, Tab leaves the grid from Ort in row 2, Shift+Tab from Straße in row 0. An empty grid
// has no current cell and is left at once.
bool TAdressenGrid::focusNextPrevChild(bool next) {
    if (tabKeyNavigation() && model()) {
        int erste = -1;
        int letzte = -1;
        // Hidden columns are passed over, as the cursor cannot stand in them; counting them would
        // put the edge where it is never reached.
        for (int spalte = 0; spalte < model()->columnCount(); ++spalte)
            if (!isColumnHidden(spalte)) {
                if (erste < 0)
                    erste = spalte;
                letzte = spalte;
            }
        const QModelIndex aktuell = currentIndex();
        const bool amRand =
            !aktuell.isValid() || (next ? aktuell.row() == model()->rowCount() - 1 && aktuell.column() == letzte
                                        : aktuell.row() == 0 && aktuell.column() == erste);
        if (!amRand)
            return QTableView::focusNextPrevChild(next);
    }
    return QWidget::focusNextPrevChild(next);
}

void TAdressenGrid::HauptwohnsitzUmschalten() {
    TAdresse* adresse = FokussierteAdresse();
    if (!FPerson || !adresse)
        return;
    TWohnsitzRegeln::HauptwohnsitzUmschalten(*FPerson->Adressen(), *adresse);
    FillGridAdressen();
}

void TAdressenGrid::ZweitwohnsitzUmschalten() {
    TAdresse* adresse = FokussierteAdresse();
    if (!FPerson || !adresse)
        return;
    TWohnsitzRegeln::ZweitwohnsitzUmschalten(*FPerson->Adressen(), *adresse);
    FillGridAdressen();
}

void TAdressenGrid::OrteBearbeiten() {
    if (!OrteDialog)
        return;
    TOrt* ort = OrteDialog(Orte());
    // Only the pupil grid offers the places changed in the dialog at once.
    if (FArt == agSchueler)
        OrteLaden();
    // Without a chosen place or a current row the dialog has merely edited the catalogue, and no
    // address changes.
    TAdresse* adresse = FokussierteAdresse();
    if (!ort || !adresse)
        return;
    adresse->SetOrt(ort);
    ViewAdr->item(currentIndex().row(), colAdrOrt)->setText(ort->Caption());
}

void TAdressenGrid::AktualisierePopup() {
    const TAdresse* adresse = FokussierteAdresse();
    // The address may be null here, when no row is current; the rules are asked all the same.
    // Without a person the default state applies.
    const TWohnsitzRegeln::TPopupZustand zustand =
        FPerson ? TWohnsitzRegeln::PopupZustand(*FPerson->Adressen(), adresse) : TWohnsitzRegeln::TPopupZustand();
    AdresseHauptwohnsitzAction->setEnabled(zustand.HauptwohnsitzEnabled);
    AdresseHauptwohnsitzAction->setChecked(zustand.HauptwohnsitzChecked);
    AdresseZweitwohnsitzAction->setEnabled(zustand.ZweitwohnsitzEnabled);
    AdresseZweitwohnsitzAction->setChecked(zustand.ZweitwohnsitzChecked);
    AdresseEntfernenAction->setEnabled(zustand.EntfernenEnabled);
    // Rights come second, and just for actions the rules left enabled. Otherwise a right could
    // switch on again what does not fit the current address.
    for (QAction* action : {AdresseHauptwohnsitzAction, AdresseZweitwohnsitzAction, AdresseEntfernenAction})
        if (action->isEnabled())
            SetzeRecht(*action);
}

// Covers all five actions, whereas AktualisierePopup treats the three whose state depends on the
// current address.
void TAdressenGrid::CheckRechte() {
    SetzeRecht(alAdressen());
}

void TAdressenGrid::StrasseGeaendert(int row, const QString& text) {
    if (TAdresse* adresse = ZeilenAdresse(row)) {
        // The address comes first: if it throws, the cell keeps its former text, and setModelData
        // catches the exception.
        adresse->SetStrasse(text);
        ViewAdr->item(row, colAdrStrasse)->setText(text);
    }
}

void TAdressenGrid::OrtGewaehlt(int row, qint64 ortId) {
    TAdresse* adresse = ZeilenAdresse(row);
    TOrteListe* orte = Orte();
    // An id that is no longer in the catalogue gives null and ends below without a change.
    TOrt* ort = orte ? orte->Find(TOID(ortId)) : nullptr;
    // Tab through the cell leaves the box on the address's own place: that is no choice.
    if (!adresse || !ort || adresse->OrtId() == ort->OID())
        return;
    TWohnsitzRegeln::OrtGewaehlt(*adresse, *ort, Optionen());
    ViewAdr->item(row, colAdrOrt)->setText(ort->Caption());
}

// Three passes from strict to loose: the whole caption, then postcode or name, then the beginning
// of a caption. With the captions "Neustadt" and "Neustadt am See", the input "Neustadt" is
// settled in the first pass, while "Neust" gets to the third and takes the first in sorted order,
// "Neustadt" again. The result 0 means no place. The text must not be empty, since any caption
// begins with an empty text; OrtEingegeben sees to that.
qint64 TAdressenGrid::OrtZurEingabe(const QString& text) const {
    // FOrtItems follow the catalogue's order; the choice offers them sorted by caption.
    std::vector<std::pair<QString, qint64>> sortiert = FOrtItems;
    // Stable, so places with equal captions keep the catalogue's order and the first of them is
    // found.
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    for (const auto& [caption, id] : sortiert)
        if (AnsiCompareText(caption, text) == 0)
            return id;
    TOrteListe* orte = Orte();
    // The items hold just caption and id, so postcode and name are looked up in the catalogue.
    // Where several places share a postcode, the first by caption is taken.
    if (orte)
        for (const auto& [caption, id] : sortiert)
            if (const TOrt* ort = orte->Find(TOID(id));
                ort && (ort->PLZ().trimmed() == text || AnsiCompareText(ort->Name().trimmed(), text) == 0))
                return id;
    for (const auto& [caption, id] : sortiert)
        if (caption.startsWith(text, Qt::CaseInsensitive))
            return id;
    return 0;
}

void TAdressenGrid::OrtEingegeben(int row, const QString& text) {
    const QString eingabe = text.trimmed();
    TAdresse* adresse = ZeilenAdresse(row);
    // An emptied box is no order to remove the place: address and cell stay as they were.
    if (!adresse || eingabe.isEmpty())
        return;
    if (const qint64 id = OrtZurEingabe(eingabe)) {
        OrtGewaehlt(row, id);
        return;
    }
    const TOrt* ort = adresse->Ort();
    // The cell is set from the address, so the rejected input does not stay visible.
    ViewAdr->item(row, colAdrOrt)->setText(ort ? ort->Caption() : QString());
    // Street and input go in with a single arg call, so a "%2" inside the street is not taken for
    // a placeholder.
    const QString meldung =
        QStringLiteral("Adresse \"%1\", Feld \"Ort\": Der Ort \"%2\" ist nicht im Ortskatalog. Die Adresse behält "
                       "ihren Ort; neue Orte nehmen Sie mit \"Orte bearbeiten...\" (Strg+O) in den Ortskatalog auf.")
            .arg(adresse->Strasse(), eingabe);
    // Told once the cell's editor has gone: a message box inside its commit would end the edit a second time.
    QTimer::singleShot(0, this, [this, meldung] { User().Error(QString(), meldung); });
}

void TAdressenGrid::OPNVGeaendert(int row, const QString& text) {
    if (TAdresse* adresse = ZeilenAdresse(row)) {
        adresse->SetOPNV(text);
        ViewAdr->item(row, colAdrOEPNV)->setText(text);
    }
}

void TAdressenGrid::contextMenuEvent(QContextMenuEvent* event) {
    // Needed before the menu opens, as the current row may have changed since the states were last
    // set.
    AktualisierePopup();
    pmAdressen->exec(event->globalPos());
}

void TAdressenGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // The pupil grid is entered again at its first column.
    if (FArt == agSchueler && !isPersistentEditorOpen(currentIndex()) && state() != EditingState &&
        currentIndex().isValid())
        setCurrentIndex(ViewAdr->index(currentIndex().row(), colAdrStrasse));
}

void TAdressenGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (ViewAdr->rowCount() > 0)
        return;
    // Drawn after the table's own painting, which would otherwise cover the text, and on the
    // viewport, where a scroll area shows its content.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("<Keine Daten zur Anzeige>"));
}
