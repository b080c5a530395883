/*
 * Shows the progress of a transfer in three labels and a bar. The caller announces the total with
 * WorkBegin, reports the amount reached so far, not the increment, to Work, and resets the display
 * with WorkEnd.
 */
#include "shell/Fortschrittanz.h"

#include "base/Format.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <cmath>
#include <limits>

namespace {

// QProgressBar works with int, so 3000000000 becomes 2147483647 and a negative amount 0. The
// labels use the full value.
int ClampToInt(qint64 value) {
    return static_cast<int>(qBound<qint64>(0, value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

TFortschrittanz::TFortschrittanz(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("Fortschrittanz");
    FLabel3 = new QLabel(this);
    FLabel3->setObjectName("Label3");
    QFont bold = FLabel3->font();
    bold.setBold(true);
    FLabel3->setFont(bold);
    FLabel5 = new QLabel(this);
    FLabel5->setObjectName("Label5");
    FLabel4 = new QLabel(this);
    FLabel4->setObjectName("Label4");
    FBar = new QProgressBar(this);
    FBar->setObjectName("pbFortschritt");
    FBar->setTextVisible(false);

    auto* texts = new QHBoxLayout;
    texts->addWidget(FLabel5);
    texts->addStretch(1);
    texts->addWidget(FLabel4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLabel3);
    layout->addLayout(texts);
    layout->addWidget(FBar);
    resize(471, 95);
}

void TFortschrittanz::WorkBegin(qint64 amount) {
    FLabel3->setText(QStringLiteral("0"));
    FLabel4->clear();
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy indicator.
    FBar->setRange(0, ClampToInt(amount));
    FProgressMax = amount;
    FStep = 1000;
    FLabel5->setText(FormatGerman(static_cast<double>(amount) / 1000.0, 2).rightJustified(5));
}

void TFortschrittanz::Work(qint64 amount) {
    FBar->setValue(ClampToInt(amount));
    FLabel3->setText(QString::number(amount));
    // A transfer of unknown or zero size reports 0 per cent rather than dividing by zero.
    const qint64 percent =
        FProgressMax > 0 ? std::llround(static_cast<double>(amount) * 100.0 / static_cast<double>(FProgressMax)) : 0;
    // Rounded to the nearest whole number: 2 of 3 is 66.67 and shows 67.
    FLabel4->setText(QString::number(percent));
    FStep = amount;
    // Lets the window react while the caller's transfer keeps the event loop waiting. Other
    // pending events run here too, so callers must expect their handlers during Work.
    QCoreApplication::processEvents();
    repaint();
}

void TFortschrittanz::WorkEnd() {
    FBar->setValue(0);
    FLabel3->clear();
    FLabel4->clear();
    FProgressMax = 1;
    FStep = 1;
}
