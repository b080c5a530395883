#pragma once
// TCustomCurrEdit: a number edit for a currency amount (four decimals), shown with Precision decimals in the German
// format. A range is set when MinValue or MaxValue is not 0.
#include "base/Currency.h"
#include "controls/NumberEdit.h"

class TCustomCurrEdit : public TCustomNumberEdit {
    Q_OBJECT

public:
    explicit TCustomCurrEdit(QWidget* parent = nullptr);

    Currency Value() const { return FValue; }
    // A value outside the range is refused with a message; the modified flag stays as it is.
    void SetValue(Currency value);
    Currency MinValue() const { return FMinValue; }
    void SetMinValue(Currency value);
    Currency MaxValue() const { return FMaxValue; }
    void SetMaxValue(Currency value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);

    void CommitText() override;
    // The amount as the edit shows it.
    QString FormatValue(Currency value) const;

protected:
    void ShowValue() override;
    bool AcceptsCharacter(QChar c) const override;

private:
    bool ApplyValue(Currency value, bool focusOnError);

    Currency FValue;
    Currency FMinValue;
    Currency FMaxValue;
    int FPrecision = 0;
};
