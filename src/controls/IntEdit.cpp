/*
 * Implements a number edit for int values that marks errors by a yellow fill as well as a message.
 * SetValue and CommitText both go through ApplyValue, which tests the range, stores the value and
 * redraws the text; a refused value leaves the stored one unchanged. The colour kept in FColor is
 * put back by a successful commit or by SetColor.
 */
#include "controls/IntEdit.h"

#include "controls/PaletteColor.h"

#include <limits>

TCustomIntEdit::TCustomIntEdit(QWidget* parent) : TCustomNumberEdit(parent) {
    FColor = PaletteColor(*this, QPalette::Base);
    ShowValue();
}

void TCustomIntEdit::ShowValue() {
    // Widened to 64 bits because the absolute value of the smallest int does not fit into an int.
    // The sign is added after the padding: -5 with width 3 becomes -005.
    QString text = QString::number(qAbs(qint64(FValue)));
    if (FValueWidth > 0)
        text = text.rightJustified(int(FValueWidth), '0');
    setText(FValue < 0 ? '-' + text : text);
}

void TCustomIntEdit::SetValue(int value) {
    ApplyValue(value, false);
    setModified(false);
}

void TCustomIntEdit::SetMinValue(int value) {
    // Both limits start at 0, so the order of the calls matters: for 1 to 99 set the maximum
    // first, for -9 to -1 the minimum.
    if (value > FMaxValue) {
        ShowError(QStringLiteral("Minimum (%1) muss kleiner sein als Maximum (%2).").arg(value).arg(FMaxValue));
        return;
    }
    FMinValue = value;
}

void TCustomIntEdit::SetMaxValue(int value) {
    if (value < FMinValue) {
        ShowError(QStringLiteral("Maximum muss größer sein als Minimum."));
        return;
    }
    FMaxValue = value;
}

void TCustomIntEdit::SetValueWidth(unsigned value) {
    FValueWidth = value;
    const bool modified = isModified();
    ShowValue();
    setModified(modified);
}

void TCustomIntEdit::SetColor(const QColor& value) {
    FColor = value;
    SetFillColor(value);
}

void TCustomIntEdit::SetFillColor(const QColor& color) {
    SetPaletteColor(*this, QPalette::Base, color);
}

bool TCustomIntEdit::ApplyValue(int value, bool focusOnError) {
    QString error;
    if (FMinValue != 0 || FMaxValue != 0) {
        if (value < FMinValue)
            error = QStringLiteral("Wert muss größer oder gleich %1 sein.").arg(FMinValue);
        else if (value > FMaxValue)
            error = QStringLiteral("Wert muss kleiner oder gleich %1 sein.").arg(FMaxValue);
    }
    if (!error.isEmpty()) {
        SetFillColor(Qt::yellow);
        ShowError(error);
        if (focusOnError)
            FocusBack();
        return false;
    }
    FValue = value;
    const bool modified = isModified();
    ShowValue();
    setModified(modified);
    return true;
}

void TCustomIntEdit::CommitText() {
    try {
        bool ok = false;
        const QString typed = text();
        // Blanks around the number are dropped; an empty text and a number beyond 32 bits fail
        // here just as letters do.
        const int value = typed.trimmed().toInt(&ok);
        if (!ok) {
            SetFillColor(Qt::yellow);
            ShowError(QStringLiteral("'%1' ist kein gültiger Integerwert.\r\nEs sind nur Zahlen zwischen %2 und %3 "
                                     "zulässig.")
                          .arg(typed)
                          .arg(std::numeric_limits<int>::min())
                          .arg(std::numeric_limits<int>::max()));
            FocusBack();
            return;
        }
        if (ApplyValue(value, true))
            SetFillColor(FColor);
    } catch (const Exception& e) {
        SetFillColor(Qt::yellow);
        ShowError(e.Message() + QStringLiteral(".\r\nUnerwarteter Fehler."));
        FocusBack();
    }
}
