#pragma once
// TCustomIntEdit: a number edit for a 32-bit integer, zero-padded to ValueWidth digits when that is not 0. A range
// is set when MinValue or MaxValue is not 0. Every error turns the fill colour yellow until the next successful
// commit.
#include "controls/NumberEdit.h"

#include <QtGui/QColor>

class TCustomIntEdit : public TCustomNumberEdit {
    Q_OBJECT

public:
    explicit TCustomIntEdit(QWidget* parent = nullptr);

    int Value() const { return FValue; }
    // Through the range test (messages, no focus change); clears the modified flag.
    void SetValue(int value);
    int MinValue() const { return FMinValue; }
    // Refused with a message when above MaxValue.
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    // Refused with a message when below MinValue.
    void SetMaxValue(int value);
    unsigned ValueWidth() const { return FValueWidth; }
    void SetValueWidth(unsigned value);
    // The fill colour outside errors.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);

    void CommitText() override;

protected:
    void ShowValue() override;
    // Both limits 0 without the comparisons of their writers: no range.
    void ClearRange() { FMinValue = FMaxValue = 0; }

private:
    // False after a refused value (message shown, focus back when asked).
    bool ApplyValue(int value, bool focusOnError);
    void SetFillColor(const QColor& color);

    int FValue = 0;
    int FMinValue = 0;
    int FMaxValue = 0;
    unsigned FValueWidth = 0;
    QColor FColor;
};
