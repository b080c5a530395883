/*
 * Offers the same column list three times, so that up to three sort columns can be picked for a
 * report. A selection change in a list calls ZeigeAuswahl, which copies the name into the label
 * above it. GetKriterium reads the lists themselves, so the labels are display and hold no state.
 */
#include "operations/SortierungForm.h"

#include "reports/ReportDatenModul.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {
// Display text for "no choice"; GetKriterium returns an empty string in that case, not this dash.
const QString kKeineAuswahl = QStringLiteral("-");
} // namespace

TSortierungForm::TSortierungForm(QWidget* owner) : TSortierungForm(owner, ReportDatenModul()) {}

TSortierungForm::TSortierungForm(QWidget* owner, TReportDatenModul& modul) : TModalDialog(owner) {
    setObjectName("SortierungForm");
    setWindowTitle(QStringLiteral("Individuelle Sortierung"));
    setProperty("HelpContext", 110);

    const QStringList spalten = SortierSpalten(modul);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        FPanels[i] = new QLabel(kKeineAuswahl, this);
        FPanels[i]->setObjectName(QStringLiteral("pnlSortieren%1").arg(i + 1));
        FPanels[i]->setFrameShape(QFrame::Panel);
        FPanels[i]->setFrameShadow(QFrame::Sunken);
        FPanels[i]->setAlignment(Qt::AlignCenter);
        FPanels[i]->setMinimumWidth(180);
        FListen[i] = new QListWidget(this);
        FListen[i]->setObjectName(QStringLiteral("lbSortieren%1").arg(i + 1));
        FListen[i]->addItems(spalten);
        FListen[i]->setMinimumHeight(260);
        // Wide enough for the longest column name without a horizontal scroll bar.
        FListen[i]->setMinimumWidth(FListen[i]->sizeHintForColumn(0) + 2 * FListen[i]->frameWidth() +
                                    FListen[i]->verticalScrollBar()->sizeHint().width() + 4);
        connect(FListen[i], &QListWidget::itemSelectionChanged, this, [this, i] { ZeigeAuswahl(i); });
        // Labels and lists take the grid columns 0, 2 and 4, the commas columns 1 and 3: for i = 1
        // the list stands in column 2 and its comma in 3.
        grid->addWidget(FPanels[i], 0, 2 * i);
        grid->addWidget(FListen[i], 1, 2 * i);
        if (i < 2) {
            auto* komma = new QLabel(QStringLiteral(","), this);
            komma->setObjectName(QStringLiteral("lblKomma%1").arg(i + 1));
            grid->addWidget(komma, 0, 2 * i + 1);
        }
    }

    QPushButton* btnOk = AddResultButton(QStringLiteral("OK"), QStringLiteral("btnOk"), mrOk);
    auto* btnAufheben = new QPushButton(QStringLiteral("&Aufheben"), this);
    btnAufheben->setObjectName("btnAufheben");
    // Keeps Enter on OK even while this button has the focus. Aufheben clears the choice and
    // leaves the dialog open.
    btnAufheben->setAutoDefault(false);
    connect(btnAufheben, &QPushButton::clicked, this, &TSortierungForm::Aufheben);
    SetDefaultButton(btnOk);
    SetInitialFocus(FListen[0]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({btnOk, btnAufheben}));
    setTabOrder(FListen[0], FListen[1]);
    setTabOrder(FListen[1], FListen[2]);
    setTabOrder(FListen[2], btnOk);
    setTabOrder(btnOk, btnAufheben);
}

QStringList TSortierungForm::SortierSpalten(TReportDatenModul& modul) {
    // Has to run before VerkoSpalten is read, because it builds the structure that the loop walks
    // through.
    modul.InitVerkoSQLView();
    QStringList namen;
    for (const TVerkoSpalte& spalte : modul.VerkoSpalten()) {
        if (!TReportDatenModul::IsHiddenField(spalte.Name))
            namen << spalte.Name;
    }
    return namen;
}

QString TSortierungForm::GetKriterium(int index) const {
    // Guards the access to the array of three lists.
    if (index < 0 || index > 2)
        return QString();
    // A QListWidget allows one selected row by default, so the first item is the whole choice.
    const QList<QListWidgetItem*> auswahl = FListen[index]->selectedItems();
    return auswahl.isEmpty() ? QString() : auswahl.first()->text();
}

void TSortierungForm::ZeigeAuswahl(int index) {
    const QString name = GetKriterium(index);
    FPanels[index]->setText(name.isEmpty() ? kKeineAuswahl : name);
}

void TSortierungForm::Aufheben() {
    for (int i = 0; i < 3; ++i) {
        FListen[i]->clearSelection();
        // clearSelection alone leaves the current row in place; resetting it makes the list look
        // untouched again.
        FListen[i]->setCurrentItem(nullptr);
        FPanels[i]->setText(kKeineAuswahl);
    }
}
