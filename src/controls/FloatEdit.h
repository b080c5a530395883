#pragma once
// TCustomFloatEdit: a number edit for a double, shown with Precision decimals in the German format. A range is set
// when MinValue or MaxValue is not 0.
#include "controls/NumberEdit.h"

class TCustomFloatEdit : public TCustomNumberEdit {
    Q_OBJECT

public:
    explicit TCustomFloatEdit(QWidget* parent = nullptr);

    double Value() const { return FValue; }
    // EMinMaxError "Bereich für Double-Zahlen überschritten. ..." for a value that is not finite (nothing changes);
    // a value outside the range is refused with a message. The modified flag stays as it is.
    void SetValue(double value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);

    void CommitText() override;
    // The value as the edit shows it.
    QString FormatValue(double value) const;

protected:
    void ShowValue() override;
    bool AcceptsCharacter(QChar c) const override;

private:
    bool ApplyValue(double value, bool focusOnError);

    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    int FPrecision = 0;
};
