/*
 * Shows and edits the neighbour schools in a two-column grid that replaces the inherited tree.
 * Neuaufbau fills the grid's model from the list, and the first cell of a row carries a plain
 * pointer to its entry, so the rows must be rebuilt whenever entries leave the list or are read
 * again. A typed value goes from the cell editor to WertUebernehmen, which checks it, writes it to
 * the entry and then updates the cell. Deleting drops an unsaved entry directly, while a stored
 * one is saved as deleted and the list is reloaded.
 */
#include "editing/NachbarSchulenEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ZellenBreite.h"
#include "model/Nachbarschule.h"
#include "model/NachbarschulenListe.h"
#include "model/ObjektZustand.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Neuaufbau stores the entry pointer under this role in column 0, and EintragInZeile reads it from
// there.
constexpr int kNachbarEintragRolle = Qt::UserRole + 1;

// The grid's editors: free text for the name, the fixed "nach"/"von" for the direction; a refused value is not
// written.
class TNachbarschulenDelegate : public QStyledItemDelegate {
public:
    TNachbarschulenDelegate(TNachbarSchulenEditFrame& frame) : QStyledItemDelegate(&frame), FFrame(frame) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The name gets the standard editor, handed on with the property it edits; the direction
        // gets a closed choice, so no other text can be typed.
        if (index.column() != 1)
            return ZellenBreiteBegrenzen(QStyledItemDelegate::createEditor(parent, option, index),
                                         tNachbarschule::staticMetaObject, QStringLiteral("SchulFormName"));
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cbVonNach"));
        combo->addItems({QStringLiteral("nach"), QStringLiteral("von")});
        combo->setEditable(false);
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // A stored text that is neither "nach" nor "von" gives index -1: the box shows nothing,
        // its text is empty, and PruefeWert refuses it until a direction is chosen.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(index.data().toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    // The model argument is left unused on purpose: writing to it directly would show a refused
    // text in the grid that the entry does not hold.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        FFrame.WertUebernehmen(index.row(), index.column(), text);
    }

private:
    TNachbarSchulenEditFrame& FFrame;
};

} // namespace

TNachbarSchulenEditFrame::TNachbarSchulenEditFrame(IUserInteraction* user, QWidget* parent)
    : TKatalogEditFrame(user, parent), FGrid(new QTableView(this)), FView(new QStandardItemModel(0, 2, this)) {
    setObjectName(QStringLiteral("frmNachbarSchulen"));
    // The list tree of the pattern stays unused; the grid shows the list.
    FTree->hide();
    FGrid->setObjectName(QStringLiteral("Grid"));
    FView->setObjectName(QStringLiteral("View"));
    FView->setHorizontalHeaderLabels({QStringLiteral("SchulFormName"), QStringLiteral("VonNach")});
    FGrid->setModel(FView);
    FGrid->setItemDelegate(new TNachbarschulenDelegate(*this));
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setTabKeyNavigation(true);
    // Typing in a cell starts an edit too. Rows with a protected name do not react, because
    // Neuaufbau makes their items not editable.
    FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Disabled at first; the InhaltGeaendert handler below enables the grid once there is a list.
    FGrid->setEnabled(false);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The commands depend on the current row, so they are updated before the menu opens. The
        // position is relative to the viewport, not to the grid.
        AktualisierePopup();
        PopupMenu().popup(FGrid->viewport()->mapToGlobal(at));
    });
    connect(this, &TKatalogEditFrame::InhaltGeaendert, this, [this] { FGrid->setEnabled(Liste() != nullptr); });
    // The shortcut of "Neuer Eintrag" works in the grid as in the tree.
    FGrid->addAction(&NeuerEintrag());
    layout()->addWidget(FGrid);
    // The grid's text while it has no rows.
    auto* leer = new QLabel(QStringLiteral("<Keine Daten zur Anzeige>"), FGrid->viewport());
    leer->setObjectName(QStringLiteral("lblKeineDaten"));
    // The angle brackets belong to the text; as rich text they could be taken for a tag.
    leer->setTextFormat(Qt::PlainText);
    leer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    leer->setContentsMargins(0, 8, 0, 0);
    auto* leerLayout = new QVBoxLayout(FGrid->viewport());
    leerLayout->addWidget(leer);
    // Listening to inserted and removed rows is enough because Neuaufbau uses removeRows and
    // appendRow. A model reset would not update the label.
    const auto zeigeLeer = [this, leer] { leer->setVisible(FView->rowCount() == 0); };
    connect(FView, &QAbstractItemModel::rowsInserted, leer, zeigeLeer);
    connect(FView, &QAbstractItemModel::rowsRemoved, leer, zeigeLeer);
}

TNachbarSchulenEditFrame::~TNachbarSchulenEditFrame() = default;

TNachbarschulenListe* TNachbarSchulenEditFrame::NachBarSchulenListe() const {
    return qobject_cast<TNachbarschulenListe*>(Liste());
}

void TNachbarSchulenEditFrame::SetNachBarSchulenListe(TNachbarschulenListe* value) {
    SetContent(value);
}

// The whole name must match, so "GS Nord" is not protected. With `exakt` false "gym" matches
// "GYM", with true it does not.
bool TNachbarSchulenEditFrame::IstGeschuetzt(const QString& name, bool exakt) {
    static const QStringList geschuetzt = {QStringLiteral("Keine"), QStringLiteral("GS"),         QStringLiteral("HS"),
                                           QStringLiteral("RS"),    QStringLiteral("GYM"),        QStringLiteral("IGS"),
                                           QStringLiteral("KGS"),   QStringLiteral("OBS"),        QStringLiteral("BBS"),
                                           QStringLiteral("SKG"),   QStringLiteral("SO Sonstige")};
    return geschuetzt.contains(name, exakt ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// The name is checked without surrounding blanks, the form in which WertUebernehmen stores it. The
// check reports through `meldung`, which stays empty for an accepted value.
QString TNachbarSchulenEditFrame::PruefeWert(int column, const QString& text) {
    QString meldung;
    if (column == 0)
        TNachbarschulenListe::IstSchulformNameErlaubt(text.trimmed(), meldung);
    else if (column == 1 && text.isEmpty())
        meldung = QStringLiteral("Feld \"VonNach\" darf nicht leer sein.");
    return meldung;
}

QWidget& TNachbarSchulenEditFrame::Ansicht() const {
    return *FGrid;
}

void TNachbarSchulenEditFrame::EditEnde() {
    // The grid posts a running editor's value.
    // An open editor is a child of the grid's viewport that has the focus.
    QWidget* editor = QApplication::focusWidget();
    // No focus, focus on the viewport itself or focus outside the grid means that no cell is being
    // edited.
    if (!editor || editor == FGrid->viewport() || !FGrid->viewport()->isAncestorOf(editor))
        return;
    // The focus may be on a widget inside the editor; the view knows the editor as the direct
    // child of its viewport, so the loop climbs up to that.
    while (editor->parentWidget() && editor->parentWidget() != FGrid->viewport())
        editor = editor->parentWidget();
    // Commit comes before close, since the value is read from the editor that closing gives up.
    // The commit ends in WertUebernehmen; the editor is closed even if the value was refused.
    Q_EMIT FGrid->itemDelegate()->commitData(editor);
    Q_EMIT FGrid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

tNachbarschule* TNachbarSchulenEditFrame::EintragInZeile(int row) const {
    // An invalid model index has row -1 and so ends here with nullptr, which AusgewaehlterEintrag
    // relies on.
    if (row < 0 || row >= FView->rowCount())
        return nullptr;
    // The pointer is stored as QObject* and must be read back as that type; the cast down holds
    // because Neuaufbau stores nothing but neighbour schools.
    return static_cast<tNachbarschule*>(FView->item(row, 0)->data(kNachbarEintragRolle).value<QObject*>());
}

int TNachbarSchulenEditFrame::ZeileVon(const TtiObject* eintrag) const {
    // Compares pointers, not names. A null entry skips the loop and gives -1.
    for (int row = 0; eintrag && row < FView->rowCount(); ++row)
        if (EintragInZeile(row) == eintrag)
            return row;
    return -1;
}

void TNachbarSchulenEditFrame::Neuaufbau() {
    // FillGrid: one row per entry, sorted by name.
    FView->removeRows(0, FView->rowCount());
    TNachbarschulenListe* liste = NachBarSchulenListe();
    if (!liste)
        return;
    std::vector<tNachbarschule*> eintraege;
    for (int i = 0; i < liste->Count(); ++i)
        if (auto* schule = qobject_cast<tNachbarschule*>(liste->Items(i)); schule && !schule->Deleted())
            eintraege.push_back(schule);
    // Ignores letter case; entries with equal names keep their order in the list. An empty name
    // comes before the others, which NeuenEintragAnlegen uses.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const tNachbarschule* a, const tNachbarschule* b) {
        return QString::compare(a->SchulFormName(), b->SchulFormName(), Qt::CaseInsensitive) < 0;
    });
    for (tNachbarschule* schule : eintraege) {
        auto* name = new QStandardItem(schule->SchulFormName());
        name->setData(QVariant::fromValue<QObject*>(schule), kNachbarEintragRolle);
        auto* vonNach = new QStandardItem(schule->VonNach());
        // Locks both cells of a protected row, the direction as well as the name.
        for (QStandardItem* item : {name, vonNach})
            item->setEditable(!IstGeschuetzt(schule->SchulFormName(), false));
        FView->appendRow({name, vonNach});
    }
}

// Returns false and leaves the entry unchanged for a row without an entry or a refused value.
bool TNachbarSchulenEditFrame::WertUebernehmen(int row, int column, const QString& text) {
    tNachbarschule* schule = EintragInZeile(row);
    if (!schule)
        return false;
    const QString meldung = PruefeWert(column, text);
    if (!meldung.isEmpty()) {
        User().Error(QString(), meldung);
        return false;
    }
    if (column == 0)
        schule->SetSchulFormName(text.trimmed());
    else
        schule->SetVonNach(text);
    // Marks the entry as changed for the next save.
    schule->SetDirty(true);
    // The cell is set from the entry, so a typed " GS Nord " appears without its blanks. The row
    // is not sorted again here.
    FView->item(row, column)->setText(column == 0 ? schule->SchulFormName() : schule->VonNach());
    Q_EMIT InhaltGeaendert();
    return true;
}

void TNachbarSchulenEditFrame::NeuenEintragAnlegen() {
    TNachbarschulenListe* liste = NachBarSchulenListe();
    if (!liste || !NeuerEintrag().isVisible())
        return;
    // The list takes the new entry over as a unique_ptr. The rows are rebuilt next, because the
    // selection below needs the new row to exist.
    static_cast<TtiObjectList*>(liste)->Add(NeuerListeneintrag());
    Neuaufbau();
    Q_EMIT InhaltGeaendert();
    // The new entry, whose name is empty, sorts first.
    FGrid->setFocus();
    FGrid->setCurrentIndex(FView->index(0, 0));
}

TtiObject* TNachbarSchulenEditFrame::AusgewaehlterEintrag() {
    return EintragInZeile(FGrid->currentIndex().row());
}

void TNachbarSchulenEditFrame::AktualisierePopup() {
    // The state decides first, then the rights are applied to both commands.
    NeuerEintrag().setEnabled(Liste() != nullptr);
    EintragLoeschen().setEnabled(AusgewaehlterEintrag() != nullptr);
    SetzeRecht(NeuerEintrag());
    SetzeRecht(EintragLoeschen());
}

const QMetaObject& TNachbarSchulenEditFrame::ListenKlasse() const {
    return TNachbarschulenListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TNachbarSchulenEditFrame::NeuerListeneintrag() {
    auto neu = TtiObject::CreateNew<tNachbarschule>();
    // Preset because an empty direction is not accepted.
    neu->SetVonNach(QStringLiteral("nach"));
    return neu;
}

// No entry counts as empty here, not even a new one without a name.
bool TNachbarSchulenEditFrame::IstLeer(const TtiObject&) const {
    return false;
}

// The column is ignored; the order depends on the name alone.
int TNachbarSchulenEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int) const {
    return VergleicheText(static_cast<const tNachbarschule&>(a).SchulFormName(),
                          static_cast<const tNachbarschule&>(b).SchulFormName());
}

void TNachbarSchulenEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    auto& schule = static_cast<tNachbarschule&>(eintrag);
    // Compares the letter case as well, unlike the editing lock in Neuaufbau.
    if (IstGeschuetzt(schule.SchulFormName(), true)) {
        User().Warn(QString(), QStringLiteral("Dieser Schulformname muss bestehen bleiben und kann nicht gelöscht "
                                              "werden!"));
        return;
    }
    TNachbarschulenListe* liste = NachBarSchulenListe();
    // An entry not yet in the database needs no save. The rebuild follows at once because the grid
    // still holds a pointer to the removed entry.
    if (schule.ObjectState() == posCreate) {
        liste->Remove(&schule);
        Neuaufbau();
        return;
    }
    TtiObjectErrors errors;
    if (!schule.IsValid(errors))
        return;
    // A stored entry goes at once: the list is written (with its other changes), read again, and the comparison
    // copy takes that state, so that a reset cannot bring back an entry whose row is gone.
    const TPerObjectState vorher = schule.ObjectState();
    schule.SetDeleted(true);
    // If the save fails, the entry gets back the state remembered above, and its row has not been
    // touched.
    if (!Speichern()) {
        AenderungZuruecknehmen(schule, vorher);
        return;
    }
    // The order matters: the copy must be taken from the list just read, and the rows must point
    // to the entries it holds now. The old pointers, `schule` included, may no longer be valid
    // after reading.
    NeuLesen(*liste);
    KopieErneuern();
    Neuaufbau();
}
