/*
 * A line edit for a date in which the text and FLastValidDate live side by side. While the user
 * types, textChanged leads to MarkValidity, which parses the text and colours it; FLastValidDate
 * stays until the exit. ExitProcessing, reached by a focus change or by the exit event, then takes
 * the parsed date over, shows it in full form and calls DoExit, or deals with the invalid text.
 * ParseDate holds the rules for typed text and is shared by the colouring, the getters, the keys
 * and the exit.
 */
#include "controls/DateEdit.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/ControlExit.h"
#include "controls/FeldZeigen.h"
#include "controls/PaletteColor.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSizePolicy>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <cmath>

namespace {

// The system's short date format: the German one, fixed in code.
const QString kSystemShortDateFormat = QStringLiteral("dd.MM.yyyy");

QString Pad(int value, int width) {
    return QString::number(value).rightJustified(width, '0');
}

// Keys without text, such as the arrows, count as control characters too, as do Backspace and
// Delete. keyPressEvent hands them to QLineEdit unfiltered.
bool IsControlCharacter(const QString& text) {
    return text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f;
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
    FEpoch = EpochForYear(QDate::currentDate().year());
    FMinDate = TDateTime::EncodeDate(1900, 1, 1);
    FMaxDate = TDateTime::EncodeDate(2030, 12, 31);
    // The limits and the date have to stand before ApplyFormat, which already shows the date.
    FLastValidDate = TDateTime::Today();
    ApplyFormat(kSystemShortDateFormat);
    connect(this, &QLineEdit::textChanged, this, [this] { MarkValidity(); });
    ShowDate();
}

// For 2018 the decade is 2020 and the result 1940. Halves go to the even decade: 2025 gives 202.5,
// then 202, and so 1940 as well, while 2035 gives 204 and so 1960.
int TDateEdit::EpochForYear(int year) {
    return static_cast<int>(std::nearbyint(year / 10.0)) * 10 - 80;
}

void TDateEdit::SetEpoch(int value) {
    if (value >= 1900 && value <= 2100)
        FEpoch = value;
}

void TDateEdit::SetUseOSDateFormat(bool value) {
    FUseOSDateFormat = value;
    if (value)
        ApplyFormat(kSystemShortDateFormat);
}

QString TDateEdit::DateFormat() const {
    if (FUseOSDateFormat)
        return QString();
    switch (FOrder) {
    case DayFirst:
        return QStringLiteral("dd/mm/yyyy");
    case MonthFirst:
        return QStringLiteral("mm/dd/yyyy");
    case YearFirst:
        break;
    }
    return QStringLiteral("yyyy/mm/dd");
}

void TDateEdit::SetDateFormat(const QString& value) {
    if (!FUseOSDateFormat)
        ApplyFormat(value);
}

// The first letter alone decides the order: "dd.MM.yyyy" is day first, and a text that starts with
// neither D nor M, the empty one included, is year first. FBlankDate is built before ShowDate and
// AdjustWidth because both work with it.
void TDateEdit::ApplyFormat(const QString& formatText) {
    const QChar first = formatText.isEmpty() ? QChar() : formatText.at(0).toUpper();
    FOrder = first == 'D' ? DayFirst : first == 'M' ? MonthFirst : YearFirst;
    const QChar s = DateSeparator();
    FBlankDate = FOrder == YearFirst ? QStringLiteral("0000") + s + QStringLiteral("00") + s + QStringLiteral("00")
                                     : QStringLiteral("00") + s + QStringLiteral("00") + s + QStringLiteral("0000");
    ShowDate();
    AdjustWidth();
}

void TDateEdit::SetColorTextOK(const QColor& value) {
    FColorTextOK = value;
    MarkValidity();
}

void TDateEdit::SetColorTextErr(const QColor& value) {
    FColorTextErr = value;
    MarkValidity();
}

QString TDateEdit::FormatDate(TDateTime date) const {
    int year = 0, month = 0, day = 0;
    date.DecodeDate(year, month, day);
    const QChar s = DateSeparator();
    switch (FOrder) {
    case DayFirst:
        return Pad(day, 2) + s + Pad(month, 2) + s + Pad(year, 4);
    case MonthFirst:
        return Pad(month, 2) + s + Pad(day, 2) + s + Pad(year, 4);
    case YearFirst:
        break;
    }
    return Pad(year, 4) + s + Pad(month, 2) + s + Pad(day, 2);
}

// Splits the text by its separators or by fixed positions, completes a short year, and then tests
// calendar, limits and DoCheckDate in that order. A false result can still have set `date` to 0
// (empty or all-zero text while ZeroDateIsValid is false), so callers must go by the result.
bool TDateEdit::ParseDate(const QString& text, TDateTime& date) const {
    if (text.isEmpty()) {
        date = TDateTime();
        return FZeroDateIsValid;
    }
    const qsizetype length = text.size();
    if (length > 10)
        return false;
    const QChar separator = DateSeparator();
    int separators = 0;
    // In "1.2.2018" first becomes 2 and second 4. Being 1-based, they are also the 0-based index
    // of the character after the separator, which the mid calls below rely on.
    qsizetype first = 0; // 1-based positions
    qsizetype second = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c >= '0' && c <= '9')
            continue;
        // Refuses foreign characters, a separator at the start, two in a row and a third one.
        if (c != separator || i == 0 || text.at(i - 1) == separator || ++separators > 2)
            return false;
        (separators == 1 ? first : second) = i + 1;
    }
    if (separators == 0) {
        // Without separators the text has to be complete: "010218" or "01022018" in day-first
        // order.
        if (length != 6 && length != 8)
            return false;
    } else if (separators != 2 || second - first - 1 > 2 || second >= length) {
        return false;
    }
    // Decides whether the Epoch window applies. A year-first text has a four-digit year when its
    // first separator is the fifth character; in the other orders four characters have to follow
    // the second separator.
    const bool fourDigitYear = (separators == 0 && length == 8) || (FOrder == YearFirst && first == 5) ||
                               (FOrder != YearFirst && separators == 2 && length - second == 4);
    QString dayText, monthText, yearText;
    if (separators == 0) {
        if (FOrder == YearFirst) {
            const int yearDigits = length == 8 ? 4 : 2;
            yearText = text.left(yearDigits);
            monthText = text.mid(yearDigits, 2);
            dayText = text.mid(yearDigits + 2, 2);
        } else {
            (FOrder == DayFirst ? dayText : monthText) = text.left(2);
            (FOrder == DayFirst ? monthText : dayText) = text.mid(2, 2);
            yearText = text.mid(4);
        }
    } else {
        const QString a = text.left(first - 1);
        const QString b = text.mid(first, second - first - 1);
        const QString c = text.mid(second);
        if (FOrder == YearFirst) {
            // A year of three digits is neither short nor full and is refused, here and for the
            // year at the end below.
            if (first == 4)
                return false;
            yearText = a;
            monthText = b;
            dayText = c;
        } else {
            if (c.size() == 3)
                return false;
            (FOrder == DayFirst ? dayText : monthText) = a;
            (FOrder == DayFirst ? monthText : dayText) = b;
            yearText = c;
        }
    }
    bool okDay = false, okMonth = false, okYear = false;
    const int day = dayText.toInt(&okDay);
    const int month = monthText.toInt(&okMonth);
    int year = yearText.toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return false;
    // The blank date "00.00.0000" means no date, just like the empty text.
    if (day == 0 && month == 0 && year == 0) {
        date = TDateTime();
        return FZeroDateIsValid;
    }
    if (!fourDigitYear) {
        // The year is first put into the century of the Epoch and moved up by one if it falls
        // before it. With Epoch 1940, "75" gives 1975, while "18" gives 1918 and then 2018.
        year += (FEpoch / 100) * 100;
        if (year - (FEpoch / 100) * 100 < FEpoch % 100)
            year += 100;
    }
    if (!QDate::isValid(year, month, day))
        return false;
    const TDateTime candidate = TDateTime::EncodeDate(year, month, day);
    if (candidate < FMinDate || candidate > FMaxDate)
        return false;
    // DoCheckDate is not const because OnCheckDate receives the edit itself. The callback runs
    // with each text change that gives a date within the limits, and with Date() and IsValidDate()
    // too, so it should not change the text.
    if (!const_cast<TDateEdit*>(this)->DoCheckDate(candidate))
        return false;
    date = candidate;
    return true;
}

bool TDateEdit::DoCheckDate(TDateTime date) {
    return OnCheckDate ? OnCheckDate(this, date) : true;
}

TDateTime TDateEdit::Date() const {
    TDateTime date;
    return ParseDate(text(), date) ? date : FLastValidDate;
}

bool TDateEdit::IsValidDate() const {
    TDateTime date;
    return ParseDate(text(), date);
}

void TDateEdit::SetDate(TDateTime value) {
    const QString prefix = QStringLiteral("Ungültiges Datum: ");
    if (value.IsEmpty() && !FZeroDateIsValid)
        throw EConvertError(prefix + FBlankDate);
    if (!DoCheckDate(value))
        throw EConvertError(prefix + FormatDate(value));
    // Worked out before FLastValidDate changes and set after ShowDate, because setText clears the
    // flag. A different date counts as a modification even when code sets it, so a caller that
    // only loads a value has to reset the flag afterwards; date 0 leaves the edit unmodified.
    const bool modified = !value.IsEmpty() && (isModified() || value != FLastValidDate);
    FLastValidDate = value;
    ShowDate();
    setModified(modified);
}

void TDateEdit::ResetDate() {
    FLastValidDate = TDateTime();
    ShowDate();
    setModified(false);
}

void TDateEdit::Clear() {
    ShowDate();
}

// Without a date the focused edit shows the blank pattern to type over, and an unfocused one stays
// empty.
void TDateEdit::ShowDate() {
    if (!FLastValidDate.IsEmpty())
        setText(FormatDate(FLastValidDate));
    else
        setText(window()->focusWidget() == this ? FBlankDate : QString());
}

void TDateEdit::MarkValidity() {
    SetTextColor(IsValidDate() ? FColorTextOK : FColorTextErr);
}

void TDateEdit::SetTextColor(const QColor& color) {
    SetPaletteColor(*this, QPalette::Text, color);
}

QSize TDateEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Room for the blank date and one more digit.
    const QMargins margins = textMargins();
    // 4: the room QLineEdit keeps for the cursor beside the text.
    const int content = fontMetrics().horizontalAdvance(FBlankDate + '0') + margins.left() + margins.right() + 4;
    const QSize size = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(content, base.height()), this);
    return QSize(size.width(), base.height());
}

void TDateEdit::AdjustWidth() {
    updateGeometry();
    resize(sizeHint().width(), height());
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape drops what was typed since the last accepted date; the edit keeps the focus.
        ShowDate();
        selectAll();
        setModified(false);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (IsControlCharacter(typed)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.at(0);
    // Accepted even when the character is refused below, so that the key does not travel on to the
    // parent widget.
    event->accept();
    if ((c == '+' || c == '-') && !FLastValidDate.IsEmpty()) {
        TDateTime current;
        if (ParseDate(text(), current)) {
            const TDateTime next = current + (c == '+' ? 1.0 : -1.0);
            // Asked beforehand because SetDate throws for a refused date; here the date just stays
            // where it is.
            if (DoCheckDate(next))
                SetDate(next);
            selectAll();
            return;
        }
    }
    if (!(c >= '0' && c <= '9') && c != DateSeparator()) {
        QApplication::beep();
        return;
    }
    // A full text is overwritten from the caret on.
    if (!hasSelectedText() && text().size() >= 10 && cursorPosition() < text().size()) {
        // With the caret before the month of "01.02.2018", "02.2018" is deleted and the typed
        // digit follows "01.".
        setSelection(cursorPosition(), int(text().size()) - cursorPosition());
        del();
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (IsExit(*this, event->reason()))
        ExitProcessing();
}

bool TDateEdit::event(QEvent* event) {
    // Handled within the call, so an exception of ExitProcessing goes straight up to the caller of
    // SendControlExit.
    if (event->type() == ControlExitEventType()) {
        ExitProcessing();
        return true;
    }
    return QLineEdit::event(event);
}

void TDateEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustWidth();
}

void TDateEdit::ExitProcessing() {
    TDateTime date;
    if (ParseDate(text(), date)) {
        // ShowDate turns "1.2.18" into "01.02.2018" and thereby clears the modified flag. It is
        // restored before DoExit, so that code run there can still tell whether the user changed
        // the date.
        const bool modified = isModified();
        FLastValidDate = date;
        ShowDate();
        setModified(modified);
        DoExit();
        return;
    }
    // With a handler set, the text, its error colour and FLastValidDate stay as they are, and
    // OnExit does not fire.
    if (OnInvalidDate) {
        OnInvalidDate(this);
        return;
    }
    // Once the focus change is over, the focus comes back.
    QMetaObject::invokeMethod(
        this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    SetTextColor(FColorTextOK);
    throw EConvertError(QStringLiteral("Ungültiges Datum: \"%1\"").arg(text()));
}

void TDateEdit::DoExit() {
    Q_EMIT OnExit();
}

void DialogDatumEinrichten(TDateEdit& edit) {
    edit.SetZeroDateIsValid(false);
    edit.SetMinDate(TDateTime::EncodeDate(1900, 1, 1));
    edit.SetMaxDate(TDateTime::EncodeDate(9999, 12, 31));
    edit.OnInvalidDate = [](TDateEdit*) {};
    // As wide as a date, also in a form layout that widens its fields.
    edit.setSizePolicy(QSizePolicy::Fixed, edit.sizePolicy().verticalPolicy());
}

bool DatumPruefen(TDateEdit& edit, const QString& feld, IUserInteraction& user) {
    if (edit.IsValidDate())
        return true;
    user.Error(QString(), QStringLiteral("%1: Ungültiges Datum: \"%2\"").arg(feld, edit.text()));
    FeldZeigen(edit);
    return false;
}
