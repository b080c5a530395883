/*
 * Lets the user pick a year level, check students in it and pass their OIDs to an export callback.
 * ShowModal sorts the groups of a Schulgliederung into one level object per year; choosing a level
 * reads its groups' records into the tree, where the popup menu can set the check marks by status.
 * List and tree items hold plain pointers to levels and records, so items must be cleared before
 * the objects behind them go. FormClose keeps that order when the dialog ends and on destruction.
 */
#include "exchange/ui/ExportForm.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Jahrgangsstufe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "shell/ListViewSpaltenAnpassen.h"
#include "shell/ResDataModule.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Both roles store a QObject pointer, which the readers turn back with qobject_cast; an item
// without a fitting object therefore yields null. The first is used on column 0 of the tree, the
// second on the level list.
constexpr int kJahrgangsdatenRolle = Qt::UserRole + 1;
constexpr int kStufenRolle = Qt::UserRole + 2;

// The entries compare their texts in the sorted column without regard to case.
class TExportEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // sortItems calls this for each comparison, with the sorted column taken from the tree; an
    // item outside a tree falls back to column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : 0;
        return AnsiCompareText(text(spalte), other.text(spalte)) < 0;
    }
};

// The name becomes the action's object name, by which pmSchuelerPopup finds it again, so it must
// be unique in the menu. The tag leads to a status through StatusZuTag. The initializer_list does
// not own its values; they stay valid because the table has static storage.
struct TStatusEintrag {
    const char* name;
    const char* caption;
    int tag;
    int bild;
    // The statuses that enable the entry.
    std::initializer_list<int> status;
};

// The popup's select-by-status entries, in menu order; a null name is a separator.
const TStatusEintrag kStatusEintraege[] = {
    {"miVersetzte", "Versetzte auswählen", 1, TResDataModule::cImgBeurlaubt, {jgdsVersetzung}},
    {"miUeberspringende", "Überspringende auswählen", 2, TResDataModule::cImgBeurlaubt, {jgdsUeberspringen}},
    {"miAufgerueckte", "Aufgerückte auswählen", 3, TResDataModule::cImgBeurlaubt, {jgdsAufruecken}},
    {nullptr, nullptr, 0, 0, {}},
    {"miNichtVersetzte", "Nicht-Versezte auswählen", 4, TResDataModule::cImgStatusWechsel, {jgdsNichtVersetzung}},
    {"miWiederholende", "Wiederholende auswählen", 5, TResDataModule::cImgStatusWechsel, {jgdsWiederholung}},
    {"miZurueckgetretene", "Zurückgetretene auswählen", 6, TResDataModule::cImgStatusWechsel, {jgdsZuruecktreten}},
    {nullptr, nullptr, 0, 0, {}},
    {"miUebergegangene", "Übergegangene auswählen", 7, TResDataModule::cImgStatusAbschluss,
     {jgdsUebergang, jgdsUeberganginnerhalbSchule}},
    {"miUeberwiesene", "Überwiesene auswählen", 8, TResDataModule::cImgStatusAbschluss,
     {jgdsUeberweisung, jgdsUeberweisungInnerhalbSchule}},
    {nullptr, nullptr, 0, 0, {}},
    {"miAbgegangene", "Abgegangene auswählen", 9, TResDataModule::cImgAbgegangen, {jgdsAbgang}},
};

// The fill is needed because a new QPixmap has undefined contents.
QIcon LeeresBild() {
    QPixmap leer(16, 16);
    leer.fill(Qt::transparent);
    return QIcon(leer);
}

} // namespace

// Builds the widgets and connections only; the data arrives with ShowModal.
TExportForm::TExportForm(TExportieren AExportieren, QWidget* owner)
    : TModalDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FExportieren(std::move(AExportieren)) {
    setObjectName("ExportForm");
    setWindowTitle(QStringLiteral("Schüler exportieren"));
    setProperty("HelpContext", 43);

    lbJahrgangsstufen = new QListWidget(this);
    lbJahrgangsstufen->setObjectName("lbJahrgangsstufen");
    lbJahrgangsstufen->setSortingEnabled(true);
    auto* lblJahrgangsstufen = new QLabel(QStringLiteral("  Jahrgangsstufe:"), this);
    lblJahrgangsstufen->setBuddy(lbJahrgangsstufen);
    lvSchueler = new QTreeWidget(this);
    lvSchueler->setObjectName("lvSchueler");
    lvSchueler->setRootIsDecorated(false);
    lvSchueler->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Gruppe"), QStringLiteral("Status"),
                                 QStringLiteral("NachSchule")});
    lvSchueler->header()->setSectionsClickable(true);
    lvSchueler->header()->setSortIndicatorShown(false);
    lvSchueler->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* lblSchueler = new QLabel(QStringLiteral("  Schüler:"), this);
    lblSchueler->setBuddy(lvSchueler);

    pmSchueler = new QMenu(this);
    pmSchueler->setObjectName("pmSchueler");
    // An image number below 0 means no icon, as for the two entries that select all or none.
    const auto eintrag = [this](const char* name, const QString& caption, int tag, int bild) {
        QAction* action = pmSchueler->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setProperty("Tag", tag);
        if (bild >= 0)
            action->setIcon(TResDataModule::Common(bild));
        return action;
    };
    connect(eintrag("miAlleAuswaehlen", QStringLiteral("Alle auswählen"), -1, -1), &QAction::triggered, this,
            [this] { miAuswahlClick(-1); });
    connect(eintrag("miKeineAuswaehlen", QStringLiteral("Keine auswählen"), -2, -1), &QAction::triggered, this,
            [this] { miAuswahlClick(-2); });
    pmSchueler->addSeparator();
    for (const TStatusEintrag& e : kStatusEintraege) {
        if (!e.name) {
            pmSchueler->addSeparator();
            continue;
        }
        QAction* action = eintrag(e.name, QString::fromUtf8(e.caption), e.tag, e.bild);
        // Entries start disabled, and pmSchuelerPopup sets their state anew each time the menu
        // opens.
        action->setEnabled(false);
        const int tag = e.tag;
        connect(action, &QAction::triggered, this, [this, tag] { miWechselClick(tag); });
    }

    // Exporting leaves the window open.
    auto* btnExportieren = new QPushButton(QStringLiteral("Exportieren"), this);
    btnExportieren->setObjectName("btnExportieren");
    QPushButton* btnSchliessen = AddResultButton(QStringLiteral("Schließen"), QStringLiteral("btnSchliessen"), mrOk);
    SetCancelButton(btnSchliessen);
    SetDefaultButton(btnExportieren);
    SetInitialFocus(lbJahrgangsstufen);

    auto* links = new QVBoxLayout;
    links->addWidget(lblJahrgangsstufen);
    links->addWidget(lbJahrgangsstufen);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lblSchueler);
    rechts->addWidget(lvSchueler);
    auto* listen = new QHBoxLayout;
    listen->addLayout(links, 1);
    listen->addLayout(rechts, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listen);
    layout->addLayout(ButtonRow({btnExportieren, btnSchliessen}));
    resize(720, 460);

    // The choice of the user, not the current row that the list takes with the focus.
    connect(lbJahrgangsstufen, &QListWidget::itemSelectionChanged, this, &TExportForm::lbJahrgangsstufenClick);
    connect(lvSchueler->header(), &QHeaderView::sectionClicked, this, &TExportForm::lvSchuelerColumnClick);
    // The position arrives in viewport coordinates, so the viewport has to map it; mapping through
    // the tree itself would shift the menu by the height of the header.
    connect(lvSchueler, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmSchueler->popup(lvSchueler->viewport()->mapToGlobal(pos)); });
    // aboutToShow fires before the menu appears, so the entries already match the listed students
    // when the user sees them.
    connect(pmSchueler, &QMenu::aboutToShow, this, &TExportForm::pmSchuelerPopup);
    connect(btnExportieren, &QPushButton::clicked, this, &TExportForm::ExportierenClick);
}

// The child widgets outlive this class's members, so without this call the levels would be
// destroyed while list items still point to them. After done has run, the second clearing finds
// nothing left.
TExportForm::~TExportForm() {
    FormClose();
}

// Pads to two digits, so that the text order of the sorted list is also the numeric one: 5 gives
// "05" and stands before "10". Fuellen also uses the text as the key for finding an existing
// level.
QString TExportForm::JahrgangsstufenText(int AJahrgangsstufe) {
    return QStringLiteral("Jahrgangstufe %1").arg(AJahrgangsstufe, 2, 10, QLatin1Char('0'));
}

// The images match those of the menu entries for the same statuses. -1 stands for a status without
// an image, which the caller must test before loading one.
int TExportForm::StatusBild(TJahrgangsdatenStatus AStatus) {
    switch (AStatus) {
    case jgdsAbgang:
        return TResDataModule::cImgAbgegangen;
    case jgdsVersetzung:
    case jgdsUeberspringen:
    case jgdsAufruecken:
        return TResDataModule::cImgBeurlaubt;
    case jgdsNichtVersetzung:
    case jgdsWiederholung:
    case jgdsZuruecktreten:
        return TResDataModule::cImgStatusWechsel;
    case jgdsUebergang:
    case jgdsUeberweisung:
    case jgdsUeberganginnerhalbSchule:
    case jgdsUeberweisungInnerhalbSchule:
        return TResDataModule::cImgStatusAbschluss;
    default:
        return -1;
    }
}

// Tags 1 to 3 are cast to the status with the same number, 4 to 6 to the one above, so tag 4 gives
// status 5. This ties the menu to the numeric values of TJahrgangsdatenStatus: reordering that
// enum would select the wrong students. Tags outside 1 to 8, such as the 9 of the last entry, give
// jgdsAbgang.
TJahrgangsdatenStatus TExportForm::StatusZuTag(int ATag) {
    switch (ATag) {
    case 1:
    case 2:
    case 3:
        return TJahrgangsdatenStatus(ATag);
    case 4:
    case 5:
    case 6:
        return TJahrgangsdatenStatus(ATag + 1);
    case 7:
        return jgdsUebergang;
    case 8:
        return jgdsUeberweisung;
    default:
        return jgdsAbgang;
    }
}

// Null for a null item or one without a record; callers check the result before using it.
TAktiveJahrgangsdaten* TExportForm::Jahrgangsdaten(const QTreeWidgetItem* AItem) {
    return AItem ? qobject_cast<TAktiveJahrgangsdaten*>(AItem->data(0, kJahrgangsdatenRolle).value<QObject*>())
                 : nullptr;
}

// Throws before anything is shown if there is no Schulgliederung or no group list. The return
// value is the dialog's result and says nothing about whether an export ran.
int TExportForm::ShowModal(TSchulgliederung* ASchulgliederung) {
    if (!ASchulgliederung || !ASchulgliederung->Gruppen())
        throw Exception(QStringLiteral("TExportForm.ShowModal: keine Schulgliederung"));
    Fuellen(*ASchulgliederung);
    return exec();
}

// Makes one list entry per year level, however many groups share it: groups of levels 5, 5 and 6
// give two entries, the first holding two groups.
void TExportForm::Fuellen(TSchulgliederung& ASchulgliederung) {
    TGruppenListe* gruppen = ASchulgliederung.Gruppen();
    ReadIfEmpty(*gruppen);
    for (TGruppe* gruppe : *gruppen) {
        const QString text = JahrgangsstufenText(gruppe->Jahrgangsstufe());
        QList<QListWidgetItem*> gefunden = lbJahrgangsstufen->findItems(text, Qt::MatchExactly);
        TJahrgangsstufe* stufe;
        if (gefunden.isEmpty()) {
            // The levels sit behind unique_ptr, so their addresses stay the same when the vector
            // grows; the list items rely on that.
            FJahrgangsstufen.push_back(std::make_unique<TJahrgangsstufe>());
            stufe = FJahrgangsstufen.back().get();
            // The groups belong to the list of the Schulgliederung. The level only refers to them
            // and must not delete them when FormClose destroys it.
            stufe->SetOwnsObjects(false);
            auto* item = new QListWidgetItem(text);
            item->setData(kStufenRolle, QVariant::fromValue(static_cast<QObject*>(stufe)));
            lbJahrgangsstufen->addItem(item);
        } else {
            stufe = qobject_cast<TJahrgangsstufe*>(gefunden.first()->data(kStufenRolle).value<QObject*>());
        }
        static_cast<TtiObjectList*>(stufe)->Add(static_cast<TtiObject*>(gruppe));
    }
    // Starts without a chosen level, so the tree stays empty and no records are read until the
    // user picks one.
    lbJahrgangsstufen->setCurrentRow(-1);
}

// Rebuilds the tree for the chosen level and goes back to sorting by name, ascending. It also runs
// when the selection disappears, and then only empties the tree.
void TExportForm::lbJahrgangsstufenClick() {
    FColumnToSort = 0;
    FLastSorted = 0;
    FSortDirToggle = false;
    // Must come before the record lists are cleared below, since the old items still point to
    // their records.
    lvSchueler->clear();
    const QList<QListWidgetItem*> gewaehlt = lbJahrgangsstufen->selectedItems();
    if (gewaehlt.isEmpty())
        return;
    const QListWidgetItem* auswahl = gewaehlt.constFirst();
    auto* stufe = qobject_cast<TJahrgangsstufe*>(auswahl->data(kStufenRolle).value<QObject*>());
    if (!stufe)
        return;
    for (TGruppe* gruppe : *stufe) {
        TAktiveJahrgangsdatenListe* liste = gruppe->Jahrgangsdaten();
        // Clearing before the read makes each choice of a level load the records again instead of
        // showing those of an earlier read.
        liste->Clear();
        liste->Read();
        for (TAktiveJahrgangsdaten* jgd : *liste) {
            if (jgd->Deleted())
                continue;
            // A record may come without a student. Its row then has no name, and ExportierenClick
            // passes over it.
            const TSchueler* schueler = jgd->GetSchueler();
            auto* item = new TExportEintrag(lvSchueler);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setData(0, kJahrgangsdatenRolle, QVariant::fromValue(static_cast<QObject*>(jgd)));
            if (schueler)
                item->setText(0, schueler->Nachname() + QStringLiteral(", ") + schueler->Rufname());
            const TJahrgangsdatenStatus status = jgd->Status();
            // Students with status jgdsAbgang are checked from the start; the user has to check
            // the others by hand or through the menu.
            item->setCheckState(0, status == jgdsAbgang ? Qt::Checked : Qt::Unchecked);
            // Entries without an image keep its place, so the names stand in one column.
            const int bild = StatusBild(status);
            item->setIcon(0, bild >= 0 ? TResDataModule::Common(bild) : LeeresBild());
            item->setText(1, gruppe->Bezeichnung());
            item->setText(2, status == jgdsNormal ? QString() : JahrgangsdatenStatusCaption(status));
            item->setText(3, schueler ? schueler->NachSchule() : QString());
        }
    }
    ListViewSpaltenAnpassen(lvSchueler);
    // Rows were added group by group, so sorting once at the end mixes the groups into one order.
    Sortieren();
}

// A click on the column sorted last reverses the direction, a click on another column starts
// ascending. After a level is chosen, the name column counts as sorted last, so the first click on
// it gives descending order.
void TExportForm::lvSchuelerColumnClick(int AColumn) {
    FSortDirToggle = AColumn == FLastSorted ? !FSortDirToggle : false;
    FColumnToSort = AColumn;
    FLastSorted = AColumn;
    Sortieren();
}

void TExportForm::Sortieren() {
    lvSchueler->sortItems(FColumnToSort, FSortDirToggle ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Enables an entry if at least one listed student has one of its statuses. If only jgdsVersetzung
// and jgdsAbgang occur, just miVersetzte and miAbgegangene can be chosen.
void TExportForm::pmSchuelerPopup() {
    QList<int> vorhanden;
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i)
        if (const TAktiveJahrgangsdaten* jgd = Jahrgangsdaten(lvSchueler->topLevelItem(i)))
            vorhanden << int(jgd->Status());
    for (const TStatusEintrag& e : kStatusEintraege) {
        if (!e.name)
            continue;
        // Finds the action by the object name given in the constructor. The result is used without
        // a null check, so both places must keep taking the name from the same table.
        auto* action = pmSchueler->findChild<QAction*>(QLatin1String(e.name));
        bool frei = false;
        for (int status : e.status)
            frei = frei || vorhanden.contains(status);
        action->setEnabled(frei);
    }
}

// -1 checks every row; any other tag, in practice -2, unchecks every row.
void TExportForm::miAuswahlClick(int ATag) {
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i)
        lvSchueler->topLevelItem(i)->setCheckState(0, ATag == -1 ? Qt::Checked : Qt::Unchecked);
}

// Only adds check marks and leaves the other rows as they are, so several choices add up: first
// the promoted students, then those repeating a year. Starting afresh takes "Keine auswählen"
// first.
void TExportForm::miWechselClick(int ATag) {
    const TJahrgangsdatenStatus status = StatusZuTag(ATag);
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvSchueler->topLevelItem(i);
        if (const TAktiveJahrgangsdaten* jgd = Jahrgangsdaten(item); jgd && jgd->Status() == status)
            item->setCheckState(0, Qt::Checked);
    }
}

// Collects the OIDs in the order shown, so the current sorting also sets the order of the export
// list. With nothing checked, the callback still runs and gets an empty list.
void TExportForm::ExportierenClick() {
    std::vector<TOID> ids;
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvSchueler->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        if (const TAktiveJahrgangsdaten* jgd = Jahrgangsdaten(item); jgd && jgd->GetSchueler())
            ids.push_back(jgd->GetSchueler()->OID());
    }
    if (FExportieren)
        FExportieren(ids, FDefaultFileName);
}

// QDialog's accept and reject both end here, so the clearing happens whichever way the window is
// closed. The base class comes first, so the dialog is finished before its contents go.
void TExportForm::done(int result) {
    TModalDialog::done(result);
    FormClose();
}

// The levels go last because list items point to them. Clearing the list can trigger
// lbJahrgangsstufenClick, which then finds no selection and returns before touching a level.
// Afterwards the form is empty, so another ShowModal can fill it without doubling entries.
void TExportForm::FormClose() {
    lvSchueler->clear();
    lbJahrgangsstufen->clear();
    FJahrgangsstufen.clear();
}
