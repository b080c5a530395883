/*
 * Builds a small modal dialog with two radio buttons and returns the choice as 1 or 2; a caller
 * may preselect with SetHalbjahr, runs the dialog and reads Halbjahr only if it ended with mrOk.
 */
#include "reports/ui/StatistikHalbjahresWahl.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The window hints ask for a title bar without a close button, which leaves OK and Abbrechen as
// the visible ways out.
TFormStatistikHalbjahresWahl::TFormStatistikHalbjahresWahl(QWidget* owner)
    : TModalDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("FormStatistikHalbjahresWahl");
    setWindowTitle(QStringLiteral("Halbjahr"));
    setProperty("HelpContext", 120);

    auto* label = new QLabel(QStringLiteral("Bitte das Halbjahr wählen:"), this);
    label->setObjectName("lbHalbjahr");
    rbHalbjahr1 = new QRadioButton(QStringLiteral("1. Halbjahr"), this);
    rbHalbjahr1->setObjectName("rbHalbjahr1");
    // Radio buttons with the same parent exclude each other, so from here on exactly one is
    // checked and Halbjahr has a clear answer.
    rbHalbjahr1->setChecked(true);
    rbHalbjahr2 = new QRadioButton(QStringLiteral("2. Halbjahr"), this);
    rbHalbjahr2->setObjectName("rbHalbjahr2");
    QPushButton* btOK = AddResultButton(QStringLiteral("OK"), QStringLiteral("btOK"), mrOk);
    QPushButton* btCancel = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btCancel"), mrCancel);
    SetDefaultButton(btOK);
    SetCancelButton(btCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(rbHalbjahr1);
    layout->addWidget(rbHalbjahr2);
    layout->addSpacing(8);
    layout->addLayout(ButtonRow({btOK, btCancel}));
    // Wide enough for the caption with the school year in the title bar.
    setFixedSize(qMax(sizeHint().width(), 260), sizeHint().height());
    setTabOrder(rbHalbjahr1, rbHalbjahr2);
    setTabOrder(rbHalbjahr2, btOK);
    setTabOrder(btOK, btCancel);
}

int TFormStatistikHalbjahresWahl::Halbjahr() const {
    return rbHalbjahr1->isChecked() ? 1 : 2;
}

// Any other value leaves the current selection unchanged.
void TFormStatistikHalbjahresWahl::SetHalbjahr(int value) {
    if (value == 1)
        rbHalbjahr1->setChecked(true);
    else if (value == 2)
        rbHalbjahr2->setChecked(true);
}
