#pragma once
// The expressions of report templates: literals ('text', numbers, True, False), fields "Datenmenge.Feld", the
// enumeration constants of the script functions, + - * / (+ joins texts), = <> < > <= >=, and, or, not, and the
// functions IIF, Copy, Trim, UpperCase, Length, FormatDateTime, FormatFloat, SUM, COUNT, Page, TotalPages, Date,
// Line and the script functions (TFunctions). Names are compared ignoring case. A text of a template holds
// expressions in square brackets: "Seite [Page]/[TotalPages]".
#include "base/Exception.h"
#include "reports/BerichtFunktionen.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

class TBerichtAusdruck;

// What an expression reads while it is evaluated.
class IBerichtKontext {
public:
    virtual ~IBerichtKontext() = default;
    // The value of a field of the current row and whether its column holds truth values; false when the
    // dataset or the field is unknown.
    virtual bool Feld(const QString& datenmenge, const QString& feld, QVariant& wert, bool& wahrheit) const = 0;
    // Page, TotalPages, Line (numbers) and Date.
    virtual QVariant Variable(const QString& name) const = 0;
    // SUM of the expression, or COUNT of the rows (ausdruck nullptr), over the rows of the band's group or the
    // report.
    virtual QVariant Aggregat(const TBerichtAusdruck* ausdruck) const = 0;
    virtual const TFunctions& Funktionen() const = 0;
};

// An expression that cannot be read or evaluated; the message is German and names the expression.
class EBerichtAusdruckFehler : public Exception {
public:
    using Exception::Exception;
};

class TBerichtAusdruck {
public:
    struct TKnoten;
    // EBerichtAusdruckFehler for a text that is no expression or names an unknown function.
    explicit TBerichtAusdruck(const QString& text);
    ~TBerichtAusdruck();
    TBerichtAusdruck(TBerichtAusdruck&&) noexcept;
    TBerichtAusdruck& operator=(TBerichtAusdruck&&) noexcept;

    const QString& Text() const { return FText; }
    QVariant Auswerten(const IBerichtKontext& kontext) const;
    // The value as a template prints it: the value text of the report view (a truth-value field "Wahr" or
    // "Falsch", NULL empty, dates "dd.MM.yyyy", decimals with ",").
    QString AlsText(const IBerichtKontext& kontext) const;
    // The value as a truth value: a number not 0, the text "Wahr" or "True" (any case).
    bool AlsWahrheit(const IBerichtKontext& kontext) const;
    // Every SUM and COUNT of the expression, for the engine that prepares their rows.
    bool EnthaeltAggregat() const;

private:
    QString FText;
    std::unique_ptr<TKnoten> FWurzel;
};

// The text with every [expression] replaced by its text; "[[" stands for "[". Expressions are read once.
class TBerichtTextVorlage {
public:
    explicit TBerichtTextVorlage(const QString& text);
    QString Auswerten(const IBerichtKontext& kontext) const;

private:
    std::vector<QString> FTexte;                                // the text before each expression, and after the last
    std::vector<std::shared_ptr<TBerichtAusdruck>> FAusdruecke; // one fewer than FTexte
};

// A number formatted after a pattern of the Windows world's FormatFloat: "0" a digit always, "#" a digit when
// needed, "." the decimal comma, "," thousands separators; other characters stand as written.
QString FormatFloat(const QString& pattern, double value);
