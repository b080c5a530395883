#pragma once
// TFormStatistikHalbjahresWahl: the choice of the half-year a statistics export reports on.
#include "shell/ModalDialog.h"

class QRadioButton;

class TFormStatistikHalbjahresWahl : public TModalDialog {
    Q_OBJECT

public:
    explicit TFormStatistikHalbjahresWahl(QWidget* owner = nullptr);

    // 1 while "1. Halbjahr" is selected, else 2; setting 1 or 2 selects that button.
    int Halbjahr() const;
    void SetHalbjahr(int value);

private:
    QRadioButton* rbHalbjahr1;
    QRadioButton* rbHalbjahr2;
};
