#pragma once
// TDateEdit: a single-line edit that holds a date. It parses what the user types with its own rules (day, month
// and year in the order of its format, with or without separators, two-digit years in the Epoch window), colours
// the text while it is no valid date, steps a day with "+" and "-", and refuses to be left with an invalid text.
// The date 0 is "no date" (an empty text).
//
// The system's short date format and its separator are the German ones, fixed in code: with UseOSDateFormat the
// order is "dd/mm/yyyy" and the separator ".".
#include "base/DateTime.h"

#include <QtGui/QColor>
#include <QtWidgets/QLineEdit>
#include <functional>

class IUserInteraction;

class TDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The date of the text when it parses, else the last valid date.
    TDateTime Date() const;
    // Exception "Ungültiges Datum: " with the blank date for 0 while ZeroDateIsValid is false, or with the
    // formatted date when DoCheckDate refuses it; MinDate and MaxDate are not applied here.
    void SetDate(TDateTime value);
    bool IsValidDate() const;
    // Shows the last valid date again.
    void Clear();

    bool UseOSDateFormat() const { return FUseOSDateFormat; }
    void SetUseOSDateFormat(bool value);
    // "dd/mm/yyyy", "mm/dd/yyyy" or "yyyy/mm/dd" (the slashes stand for the separator); empty while
    // UseOSDateFormat is set, and writes are ignored then.
    QString DateFormat() const;
    void SetDateFormat(const QString& value);
    QChar DateSeparator() const { return QChar('.'); }
    QString BlankDate() const { return FBlankDate; }
    // First year of the hundred-year window of two-digit years; writes outside 1900 to 2100 are ignored.
    int Epoch() const { return FEpoch; }
    void SetEpoch(int value);

    QColor ColorTextOK() const { return FColorTextOK; }
    void SetColorTextOK(const QColor& value);
    QColor ColorTextErr() const { return FColorTextErr; }
    void SetColorTextErr(const QColor& value);
    bool ZeroDateIsValid() const { return FZeroDateIsValid; }
    void SetZeroDateIsValid(bool value) { FZeroDateIsValid = value; }
    TDateTime MinDate() const { return FMinDate; }
    void SetMinDate(TDateTime value) { FMinDate = value; }
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime value) { FMaxDate = value; }

    // An extra test of every candidate date.
    std::function<bool(TDateEdit* sender, TDateTime date)> OnCheckDate;
    // Replaces the error when the user leaves the edit with an invalid text.
    std::function<void(TDateEdit* sender)> OnInvalidDate;

    // The text parsed with the edit's rules; false when it gives no acceptable date.
    bool ParseDate(const QString& text, TDateTime& date) const;
    // The date in the edit's format ("01.02.2018").
    QString FormatDate(TDateTime date) const;
    // The Epoch a new edit takes in the given year: the year's decade, rounded half to even, minus 80.
    static int EpochForYear(int year);

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnExit();

protected:
    virtual bool DoCheckDate(TDateTime date);
    // The exit processing after a valid text: fires OnExit; the object-aware date edit writes after it.
    virtual void DoExit();
    // Shows the last valid date.
    void ShowDate();
    TDateTime LastValidDate() const { return FLastValidDate; }
    // Forgets the date without the checks of SetDate (the empty, unbound edit).
    void ResetDate();

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum TOrder { DayFirst, MonthFirst, YearFirst };

    void ApplyFormat(const QString& formatText);
    void ExitProcessing();
    void MarkValidity();
    void SetTextColor(const QColor& color);
    void AdjustWidth();

    TDateTime FLastValidDate;
    bool FUseOSDateFormat = true;
    TOrder FOrder = DayFirst;
    QString FBlankDate;
    int FEpoch = 0;
    QColor FColorTextOK = Qt::black;
    QColor FColorTextErr = Qt::red;
    bool FZeroDateIsValid = true;
    TDateTime FMinDate;
    TDateTime FMaxDate;
    bool FCheckingDate = false;
};

// The edit as the date field of a dialog or wizard, where a date is always given: the empty text is no date, and
// any day from 1900 to 9999 is taken (the dialogs' dates have no year range of the frames' fields). Leaving it with
// a bad text raises nothing: the text stays red, and the step that reads the date refuses it with DatumPruefen.
void DialogDatumEinrichten(TDateEdit& edit);
// True when the edit's text is a valid date. Otherwise the error "<feld>: Ungültiges Datum: "<text>"", the edit
// brought to the front (its page shown) with the focus in it, and false.
bool DatumPruefen(TDateEdit& edit, const QString& feld, IUserInteraction& user);
