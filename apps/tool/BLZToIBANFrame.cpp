/*
 * Lists bank contacts in a table and has their addresses converted to IBANs by TToolDatenModul.
 * Rows run from the data module into TModel, through TFilter and on to the grid, where
 * TButtonDelegate paints the row's button and hands a click back to the frame. For a conversion
 * the frame maps the view row back through the filter to its TBankdatenZeile and passes that to
 * ConvertToIBAN. The model holds its own snapshot of the rows, so a result shows only after
 * Aktualisieren has read the list again. The query is opened when the tab is shown and closed when
 * it is hidden.
 */
#include "tool/BLZToIBANFrame.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "tool/ToolDatenModul.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

// The rows of qryBankdaten as the view shows them.
class TBLZToIBANFrame::TModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the filter and the grid drop their indexes, the current one included, so a
    // caller that wants a current row has to set it again afterwards.
    void SetZeilen(std::vector<TBankdatenZeile> zeilen) {
        beginResetModel();
        FZeilen = std::move(zeilen);
        endResetModel();
    }
    // `row` counts in this model, not in the view: a view row has to go through
    // FFilter->mapToSource first. The reference holds until the next SetZeilen, and a row outside
    // the list raises std::out_of_range.
    const TBankdatenZeile& Zeile(int row) const { return FZeilen.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FZeilen.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : colAnzahl; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const TBankdatenZeile& z = Zeile(index.row());
        // Only the check state is answered here; the display role of this column ends in the
        // default branch below, so the cell shows a box without text. As flags() leaves out
        // ItemIsUserCheckable, the user cannot tick it.
        if (index.column() == colIsIBAN && role == Qt::CheckStateRole)
            return z.IsIBAN ? Qt::Checked : Qt::Unchecked;
        if (index.column() == colKonvertieren) {
            if (role == Qt::DisplayRole)
                return QStringLiteral("IBAN");
            if (role == Qt::ToolTipRole)
                return QStringLiteral("zu IBAN konvertieren");
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case colNachname:
            return z.Nachname;
        case colRufname:
            return z.Rufname;
        case colAdresse:
            return z.Adresse;
        case colPersonId:
            return z.PersonId;
        case colId:
            return z.Id;
        case colUpdateCount:
            return z.UpdateCount;
        case colArt:
            return z.Art;
        case colBerichtsStufe:
            return z.BerichtsStufe;
        case colNurIntern:
            return z.NurIntern;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::ToolTipRole && section == colKonvertieren)
            return QStringLiteral("Adresse zu IBAN konvertieren");
        if (role != Qt::DisplayRole)
            return {};
        // The order must follow TSpalte, since the section number is the index. A column added to
        // the enum without a title here would leave a null entry at the end.
        static const char* const titel[colAnzahl] = {"Nachname", "Rufname",     "Adresse",    "Ist IBAN",
                                                     "konvertieren", "PersonId", "Id",      "UpdateCount",
                                                     "Art",      "BerichtsStufe", "NurIntern"};
        return QString::fromLatin1(titel[section]);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    std::vector<TBankdatenZeile> FZeilen;
};

// The view's filter: no condition at first; once given one, it keeps the rows that hold no correct IBAN while
// it is active.
class TBLZToIBANFrame::TFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    bool HatBedingung() const { return FBedingung; }
    // Hides nothing by itself, because FAktiv starts as false, and is not undone later; from then
    // on SetAktiv alone switches the filter.
    void SetzeBedingung() {
        FBedingung = true;
        invalidateFilter();
    }
    bool Aktiv() const { return FAktiv; }
    void SetAktiv(bool aktiv) {
        FAktiv = aktiv;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        if (!FBedingung || !FAktiv)
            return true;
        // The cast relies on the constructor having set a TModel as the source model. With the
        // filter active, rows with IsIBAN true, false, true leave one view row, which is source
        // row 1.
        return !static_cast<const TModel*>(sourceModel())->Zeile(sourceRow).IsIBAN;
    }

private:
    bool FBedingung = false;
    bool FAktiv = false;
};

// The column "konvertieren": one push button "IBAN" per row.
class TBLZToIBANFrame::TButtonDelegate : public QStyledItemDelegate {
public:
    TButtonDelegate(TBLZToIBANFrame& frame, QObject* parent) : QStyledItemDelegate(parent), FFrame(frame) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(2, 2, -2, -2);
        button.text = index.data().toString();
        button.state = QStyle::State_Enabled | (FGedrueckt == index ? QStyle::State_Sunken : QStyle::State_Raised);
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex& index) override {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press is only remembered, and paint draws this cell sunken. A persistent index
            // is used because it becomes invalid when the model is reset between press and
            // release, so the release then counts as no click.
            FGedrueckt = index;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const bool klick = FGedrueckt == index;
            FGedrueckt = QPersistentModelIndex();
            // Queued, because the conversion ends in a model reset, which must not happen while
            // the view is still handling this mouse event. FFrame as the context object drops the
            // call if the frame is destroyed first.
            if (klick)
                QMetaObject::invokeMethod(
                    &FFrame, [frame = &FFrame, row = index.row()] { frame->viewBDConvertPropertiesButtonClick(row); },
                    Qt::QueuedConnection);
            return true;
        }
        return false;
    }

private:
    TBLZToIBANFrame& FFrame;
    QPersistentModelIndex FGedrueckt;
};

TBLZToIBANFrame::TBLZToIBANFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent)
    : QWidget(parent), FDaten(daten), FUser(user) {
    setObjectName("BLZToIBANFrame");
    FModel = new TModel(this);
    FFilter = new TFilter(this);
    FFilter->setSourceModel(FModel);

    gridBD = new QTableView(this);
    gridBD->setObjectName("gridBD");
    gridBD->setModel(FFilter);
    gridBD->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridBD->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBD->setSortingEnabled(false);
    gridBD->verticalHeader()->hide();
    gridBD->horizontalHeader()->setSectionsMovable(false);
    gridBD->setItemDelegateForColumn(colKonvertieren, new TButtonDelegate(*this, gridBD));
    // One width for each shown column, colNachname (0) to colKonvertieren (4). The test on
    // `spalte` below comes before the access, so the hidden columns 5 to 10 do not read past the
    // end.
    const int breiten[] = {100, 100, 184, 51, 71};
    for (int spalte = 0; spalte < colAnzahl; ++spalte) {
        if (spalte <= colKonvertieren)
            // At least the caption's width, so that "Ist IBAN" and "konvertieren" are not cut off.
            gridBD->setColumnWidth(spalte,
                                   std::max(breiten[spalte], gridBD->horizontalHeader()->sectionSizeHint(spalte)));
        else
            gridBD->setColumnHidden(spalte, true);
    }
    gridBD->horizontalHeader()->setStretchLastSection(false);

    lblPosition = new QLabel(this);
    lblPosition->setObjectName("lblPosition");
    btnFilterKorrekteIBANs = new QPushButton(QStringLiteral("korrekte IBANs ausblenden"), this);
    btnFilterKorrekteIBANs->setObjectName("btnFilterKorrekteIBANs");
    btnKonvertierenAlle = new QPushButton(QStringLiteral("Alle konvertieren"), this);
    btnKonvertierenAlle->setObjectName("btnKonvertierenAlle");

    auto* unten = new QHBoxLayout;
    unten->addWidget(btnFilterKorrekteIBANs);
    unten->addStretch();
    unten->addWidget(lblPosition);
    unten->addStretch();
    unten->addWidget(btnKonvertierenAlle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridBD, 1);
    layout->addLayout(unten);

    connect(btnFilterKorrekteIBANs, &QPushButton::clicked, this, &TBLZToIBANFrame::btnFilterKorrekteIBANsClick);
    connect(btnKonvertierenAlle, &QPushButton::clicked, this, &TBLZToIBANFrame::btnKonvertierenAlleClick);
    // setModel above created this selection model. Giving the grid another model later would
    // replace it, and the label would no longer follow the current row.
    connect(gridBD->selectionModel(), &QItemSelectionModel::currentChanged, this, &TBLZToIBANFrame::ZeigePosition);
    // A model reset clears the current index without currentChanged, and filtering changes the
    // number of rows, so the label also listens to the filter's own signals.
    connect(FFilter, &QAbstractItemModel::modelReset, this, &TBLZToIBANFrame::ZeigePosition);
    connect(FFilter, &QAbstractItemModel::layoutChanged, this, &TBLZToIBANFrame::ZeigePosition);
    connect(FFilter, &QAbstractItemModel::rowsRemoved, this, &TBLZToIBANFrame::ZeigePosition);
    connect(FFilter, &QAbstractItemModel::rowsInserted, this, &TBLZToIBANFrame::ZeigePosition);
    ZeigePosition();
}

TBLZToIBANFrame::~TBLZToIBANFrame() = default;

void TBLZToIBANFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The check column needs no bank-code file: only a conversion reports that it is missing.
    try {
        FDaten.BankdatenOeffnen();
        FModel->SetZeilen(FDaten.Bankdaten());
    } catch (const std::exception& e) {
        Melde(e);
    }
    // The reset has left no current row, so the first one is chosen. If reading failed, the rows
    // of the last successful read are still in the model and remain listed.
    if (FFilter->rowCount() > 0)
        gridBD->setCurrentIndex(FFilter->index(0, colNachname));
}

void TBLZToIBANFrame::hideEvent(QHideEvent* event) {
    FDaten.BankdatenSchliessen();
    QWidget::hideEvent(event);
}

void TBLZToIBANFrame::ZeigePosition() {
    // Rows count from 0, the label from 1: row 2 of 12 reads "3 von 12", and without a current row
    // it reads "0 von 12".
    const int index = gridBD->currentIndex().isValid() ? gridBD->currentIndex().row() + 1 : 0;
    lblPosition->setText(QStringLiteral("%1 von %2").arg(index).arg(FFilter->rowCount()));
}

void TBLZToIBANFrame::Melde(const std::exception& e) {
    FUser.Error(QString(), ExceptionText(e));
}

void TBLZToIBANFrame::Aktualisieren() {
    // Taken before SetZeilen, whose reset would lose it; without a current row it is -1.
    const int zeile = gridBD->currentIndex().row();
    try {
        FDaten.BankdatenOeffnen();
        FModel->SetZeilen(FDaten.Bankdaten());
    } catch (const std::exception& e) {
        Melde(e);
    }
    // std::clamp needs an upper bound of at least 0, hence the test for an empty list. Example:
    // the last of 5 filtered rows (4) is converted and drops out, 4 rows remain, and row 3 becomes
    // current; -1 becomes 0.
    if (FFilter->rowCount() > 0)
        gridBD->setCurrentIndex(FFilter->index(std::clamp(zeile, 0, FFilter->rowCount() - 1), colNachname));
    ZeigePosition();
}

void TBLZToIBANFrame::viewBDConvertPropertiesButtonClick(int zeile) {
    // The button's call arrives queued, so the list may have become shorter since the click.
    if (zeile < 0 || zeile >= FFilter->rowCount())
        return;
    const QModelIndex index = FFilter->index(zeile, colNachname);
    gridBD->setCurrentIndex(index);
    try {
        // The row is passed as a reference into the model, so the list may be read again only
        // after this call has returned.
        FDaten.ConvertToIBAN(FModel->Zeile(FFilter->mapToSource(index).row()), true);
    } catch (const std::exception& e) {
        Melde(e);
    }
    Aktualisieren();
}

void TBLZToIBANFrame::btnFilterKorrekteIBANsClick() {
    // The first click sets the condition and turns the filter on; the second turns it off, the
    // third on again.
    if (!FFilter->HatBedingung())
        FFilter->SetzeBedingung();
    FFilter->SetAktiv(!FFilter->Aktiv());
}

void TBLZToIBANFrame::btnKonvertierenAlleClick() {
    // Kept for the whole run, as it decides both whether the dialog is used and whether the filter
    // is switched off at the end.
    const bool gefiltert = FFilter->HatBedingung() && FFilter->Aktiv();
    try {
        // From the last row to the first; the rows the filter shows without a question, all rows with the dialog.
        for (int zeile = FFilter->rowCount() - 1; zeile >= 0; --zeile) {
            const QModelIndex index = FFilter->index(zeile, colNachname);
            gridBD->setCurrentIndex(index);
            // The model is not read again inside the loop, so the row numbers stay valid although
            // converted rows would no longer pass the filter. An exception ends the loop, and the
            // rows above are not tried.
            FDaten.ConvertToIBAN(FModel->Zeile(FFilter->mapToSource(index).row()), !gefiltert);
        }
    } catch (const std::exception& e) {
        Melde(e);
    }
    // With the filter still on, the rows just converted would vanish from the list after the
    // reload; switched off, they are shown with their new state.
    if (gefiltert)
        FFilter->SetAktiv(false);
    Aktualisieren();
}
