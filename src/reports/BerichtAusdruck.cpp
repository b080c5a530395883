/*
 * Parses the expressions of report templates into trees and evaluates them against an
 * IBerichtKontext, which supplies fields, variables, aggregates and script functions. TParser
 * descends through one method per precedence level and runs once, in the constructor of
 * TBerichtAusdruck; Werte then walks the finished tree, with Funktion and Operator calling back
 * into it. Beside a field's value travels a flag that marks it as a truth value, so that it is
 * computed and shown as one. TBerichtTextVorlage splits a text into literal pieces and bracketed
 * expressions and joins their results. Syntax errors are thrown while constructing, unknown fields
 * and missing arguments only while evaluating.
 */
#include "reports/BerichtAusdruck.h"

#include "base/DateTime.h"
#include "base/DelphiDateFormat.h"
#include "base/ViewValueText.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QVarLengthArray>
#include <QtCore/QtMath>
#include <array>
#include <cmath>
#include <utility>

// One node of the tree; Art decides which of the other members are meaningful.
struct TBerichtAusdruck::TKnoten {
    enum class TArt { Wert, Feld, Variable, Funktion, Aggregat, Operator, Nicht, Minus };
    // The functions of the expressions themselves; Skript: one of TFunctions.
    enum class TEigene { Skript, IIF, Copy, Trim, UpperCase, Length, FormatDateTime, FormatFloat };
    enum class TOperator {
        Und,
        Oder,
        Plus,
        Minus,
        Mal,
        Durch,
        Gleich,
        Ungleich,
        Kleiner,
        Groesser,
        KleinerGleich,
        GroesserGleich
    };
    // The default suits literals: the parser then only fills in Wert.
    TArt Art = TArt::Wert;
    QVariant Wert;
    QString Name; // field: the dataset; function, variable, operator: its name
    QString Feld;
    // Found once while reading, not by name per evaluation.
    TEigene Eigene = TEigene::Skript;
    // Not owned. Set only for script functions, null for the functions evaluated here and for
    // other kinds of node.
    const TBerichtFunktion* Skript = nullptr;
    TOperator Op = TOperator::Und;
    // In source order: the left operand comes first, and for IIF the condition, then the true and
    // the false branch.
    std::vector<std::unique_ptr<TKnoten>> Kinder;
    // Kept apart from Kinder because the context evaluates it itself; null for COUNT. Walks over
    // Kinder do not see it.
    std::unique_ptr<TBerichtAusdruck> Summand; // SUM: the expression summed
    int Tiefe = 1;                             // levels of the tree below and with this node
};

namespace {

using TKnoten = TBerichtAusdruck::TKnoten;
using TArt = TKnoten::TArt;

// In the order of TKnoten::TEigene after Skript.
const QStringList& EigeneFunktionen() {
    // Upper case, because the parser looks names up in upper case. The index plus 1 is cast to
    // TEigene: COPY at index 1 becomes 2, which is Copy. A new function must be added at the same
    // place in both.
    static const QStringList namen = {
        QStringLiteral("IIF"),         QStringLiteral("COPY"),   QStringLiteral("TRIM"),
        QStringLiteral("UPPERCASE"),   QStringLiteral("LENGTH"), QStringLiteral("FORMATDATETIME"),
        QStringLiteral("FORMATFLOAT"),
    };
    return namen;
}

// Expects the parser's own spelling, so "and" and "or" are lower case however the template writes
// them.
TKnoten::TOperator OperatorArt(const QString& op) {
    using TOperator = TKnoten::TOperator;
    static const std::pair<const char*, TOperator> arten[] = {
        {"and", TOperator::Und},
        {"or", TOperator::Oder},
        {"+", TOperator::Plus},
        {"-", TOperator::Minus},
        {"*", TOperator::Mal},
        {"/", TOperator::Durch},
        {"=", TOperator::Gleich},
        {"<>", TOperator::Ungleich},
        {"<", TOperator::Kleiner},
        {">", TOperator::Groesser},
        {"<=", TOperator::KleinerGleich},
        {">=", TOperator::GroesserGleich},
    };
    for (const auto& [name, art] : arten)
        if (op == QLatin1String(name))
            return art;
    return TOperator::GroesserGleich;
}

// These names win over constants and functions of the same name when no bracket or dot follows.
const QStringList& Variablen() {
    static const QStringList namen = {QStringLiteral("PAGE"), QStringLiteral("TOTALPAGES"), QStringLiteral("DATE"),
                                      QStringLiteral("LINE")};
    return namen;
}

// Evaluating and freeing the tree recurse once per level, as the parser does per bracket: a template's expression
// nested deeper than this is refused instead of exhausting the stack.
constexpr int kMaxTiefe = 200;

// FPos is the first unread character. Each parsing method consumes what belongs to its level and
// leaves FPos behind it; a mismatch leaves the text for the caller.
class TParser {
public:
    explicit TParser(const QString& text) : FText(text) {}

    // The check for a rest is what rejects input such as "1 2", where a complete expression is
    // followed by more.
    std::unique_ptr<TKnoten> Ganz() {
        auto knoten = Oder();
        Leer();
        if (FPos < FText.size())
            Fehler(QStringLiteral("unerwartetes Zeichen \"%1\"").arg(FText[FPos]));
        return knoten;
    }

private:
    [[noreturn]] void Fehler(const QString& grund) const {
        // A long expression is named by its start: the message stays readable.
        const QString text = FText.size() > 80 ? FText.left(77) + QStringLiteral("...") : FText;
        // Texts and reason are inserted in one call, so a "%1" within the template's expression
        // stays as it is.
        throw EBerichtAusdruckFehler(QStringLiteral("Der Ausdruck \"%1\" ist fehlerhaft: %2.").arg(text, grund));
    }

    // One level deeper for the guard's life: brackets, arguments, "not" and the sign.
    class TEbene {
    public:
        // If the limit is exceeded here, the destructor does not run and the count stays raised;
        // that has no effect, since the exception ends the parse.
        explicit TEbene(TParser& parser) : FParser(parser) {
            if (++FParser.FEbene > kMaxTiefe)
                FParser.ZuTief();
        }
        ~TEbene() { --FParser.FEbene; }
        TEbene(const TEbene&) = delete;
        TEbene& operator=(const TEbene&) = delete;

    private:
        TParser& FParser;
    };

    [[noreturn]] void ZuTief() const {
        Fehler(QStringLiteral("er ist tiefer als %1 Ebenen geschachtelt").arg(kMaxTiefe));
    }

    // The node with its children's depth; too deep a tree (a chain of thousands of operators) is refused.
    std::unique_ptr<TKnoten> MitTiefe(std::unique_ptr<TKnoten> k) const {
        // Children are finished before their parent, so looking at the direct ones is enough. In 1
        // + 2 + 3 the inner sum has depth 2 and the outer 3. Such chains grow in a loop, which
        // FEbene does not count, hence this second limit: 199 chained operators pass, 200 are
        // refused.
        for (const auto& kind : k->Kinder)
            k->Tiefe = qMax(k->Tiefe, kind->Tiefe + 1);
        if (k->Tiefe > kMaxTiefe)
            ZuTief();
        return k;
    }

    void Leer() {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    // Skips blanks even without a match, but consumes the token only when it matches. Near the end
    // of the text mid() returns a shorter string, so no bounds check is needed.
    bool Zeichen(const QString& zeichen) {
        Leer();
        if (FText.mid(FPos, zeichen.size()) == zeichen) {
            FPos += zeichen.size();
            return true;
        }
        return false;
    }

    // A keyword as a whole word.
    bool Wort(const char* wort) {
        Leer();
        const QString w = QString::fromLatin1(wort);
        if (FText.mid(FPos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        // Without this check a name such as "order" would be read as the operator "or" followed by
        // "der".
        const qsizetype ende = FPos + w.size();
        if (ende < FText.size() && (FText[ende].isLetterOrNumber() || FText[ende] == QLatin1Char('_')))
            return false;
        FPos = ende;
        return true;
    }

    std::unique_ptr<TKnoten> Operator(const QString& op, std::unique_ptr<TKnoten> a, std::unique_ptr<TKnoten> b) {
        auto k = std::make_unique<TKnoten>();
        k->Art = TArt::Operator;
        k->Name = op;
        k->Op = OperatorArt(op);
        k->Kinder.push_back(std::move(a));
        k->Kinder.push_back(std::move(b));
        return MitTiefe(std::move(k));
    }

    // The weakest level: "a or b and c" is read as a or (b and c). The loop makes chains
    // left-associative.
    std::unique_ptr<TKnoten> Oder() {
        auto a = Und();
        while (Wort("or"))
            a = Operator(QStringLiteral("or"), std::move(a), Und());
        return a;
    }

    // Comparisons bind tighter than "and", so "A.x = 1 and A.y = 2" needs no brackets.
    std::unique_ptr<TKnoten> Und() {
        auto a = Nicht();
        while (Wort("and"))
            a = Operator(QStringLiteral("and"), std::move(a), Nicht());
        return a;
    }

    // Takes in a whole comparison: "not a = b" means not (a = b). The recursion permits "not not
    // a" and is therefore guarded by TEbene.
    std::unique_ptr<TKnoten> Nicht() {
        if (Wort("not")) {
            const TEbene ebene(*this);
            auto k = std::make_unique<TKnoten>();
            k->Art = TArt::Nicht;
            k->Kinder.push_back(Nicht());
            return MitTiefe(std::move(k));
        }
        return Vergleich();
    }

    std::unique_ptr<TKnoten> Vergleich() {
        auto a = Summe();
        // The two-character operators come first; otherwise "<=" would be consumed as "<" and
        // leave a stray "=". Only one comparison is read per level, so "a < b < c" ends as an
        // unexpected character unless brackets are set.
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
            if (Zeichen(QString::fromLatin1(op)))
                return Operator(QString::fromLatin1(op), std::move(a), Summe());
        return a;
    }

    // Looping instead of recursing on the right gives left association: 10 - 3 - 2 is (10 - 3) - 2
    // = 5.
    std::unique_ptr<TKnoten> Summe() {
        auto a = Produkt();
        for (;;) {
            if (Zeichen(QStringLiteral("+")))
                a = Operator(QStringLiteral("+"), std::move(a), Produkt());
            else if (Zeichen(QStringLiteral("-")))
                a = Operator(QStringLiteral("-"), std::move(a), Produkt());
            else
                return a;
        }
    }

    // Equal rank from left to right: 12 / 3 * 2 is 8.
    std::unique_ptr<TKnoten> Produkt() {
        auto a = Einfach();
        for (;;) {
            if (Zeichen(QStringLiteral("*")))
                a = Operator(QStringLiteral("*"), std::move(a), Einfach());
            else if (Zeichen(QStringLiteral("/")))
                a = Operator(QStringLiteral("/"), std::move(a), Einfach());
            else
                return a;
        }
    }

    // Reads one operand: sign, bracket, text, number, or something that begins with a name. What a
    // name means depends on the character behind it, so dot and bracket are tested before the
    // fixed names.
    std::unique_ptr<TKnoten> Einfach() {
        Leer();
        if (FPos >= FText.size())
            Fehler(QStringLiteral("er endet zu früh"));
        auto k = std::make_unique<TKnoten>();
        const QChar c = FText[FPos];
        if (Zeichen(QStringLiteral("-"))) {
            const TEbene ebene(*this);
            k->Art = TArt::Minus;
            // The sign takes only the next operand: "-2 * 3" is (-2) * 3.
            k->Kinder.push_back(Einfach());
            return MitTiefe(std::move(k));
        }
        if (Zeichen(QStringLiteral("("))) {
            // Brackets leave no node behind, so MitTiefe cannot see them; the guard alone limits
            // their nesting.
            const TEbene ebene(*this);
            auto innen = Oder();
            if (!Zeichen(QStringLiteral(")")))
                Fehler(QStringLiteral("\")\" fehlt"));
            return innen;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            // Starts behind the opening quote. A doubled quote stands for one quote, so 'a''b'
            // yields a'b, and a single one ends the text.
            for (++FPos;; ++FPos) {
                if (FPos >= FText.size())
                    Fehler(QStringLiteral("ein Text ist nicht abgeschlossen"));
                if (FText[FPos] == QLatin1Char('\'')) {
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++FPos;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                text += FText[FPos];
            }
            k->Wert = text;
            return k;
        }
        if (c.isDigit()) {
            const qsizetype start = FPos;
            while (FPos < FText.size() && (FText[FPos].isDigit() || FText[FPos] == QLatin1Char('.')))
                ++FPos;
            bool ok = false;
            // The decimal sign is the point in every locale, as the comma separates arguments.
            // "1.2.3" is collected whole and then refused here.
            k->Wert = FText.mid(start, FPos - start).toDouble(&ok);
            if (!ok)
                Fehler(QStringLiteral("\"%1\" ist keine Zahl").arg(FText.mid(start, FPos - start)));
            return k;
        }
        if (!c.isLetter() && c != QLatin1Char('_'))
            Fehler(QStringLiteral("unerwartetes Zeichen \"%1\"").arg(c));
        const QString name = Name();
        // Whatever stands before a dot is a dataset name, even PAGE or TRUE. Whether the field
        // exists is known only to the context at evaluation.
        if (Zeichen(QStringLiteral("."))) {
            k->Art = TArt::Feld;
            k->Name = name;
            Leer();
            k->Feld = Name();
            if (k->Feld.isEmpty())
                Fehler(QStringLiteral("nach \"%1.\" fehlt der Feldname").arg(name));
            return k;
        }
        const QString gross = name.toUpper();
        if (Zeichen(QStringLiteral("("))) {
            const TEbene ebene(*this);
            std::vector<std::unique_ptr<TKnoten>> argumente;
            // The position behind the opening bracket, kept so that SUM can cut out its argument's
            // text.
            const qsizetype start = FPos;
            if (!Zeichen(QStringLiteral(")"))) {
                do
                    argumente.push_back(Oder());
                while (Zeichen(QStringLiteral(",")));
                if (!Zeichen(QStringLiteral(")")))
                    Fehler(QStringLiteral("\")\" fehlt"));
            }
            // COUNT keeps none of its arguments: the missing Summand is how the context recognises
            // it.
            if (gross == QLatin1String("SUM") || gross == QLatin1String("COUNT")) {
                k->Art = TArt::Aggregat;
                k->Name = gross;
                if (gross == QLatin1String("SUM")) {
                    if (argumente.size() != 1)
                        Fehler(QStringLiteral("SUM braucht einen Ausdruck"));
                    // FPos is already behind the closing bracket, so one character is taken off:
                    // in "SUM(A.B)" start is 4 and FPos is 8, which leaves the 3 characters "A.B".
                    // They are parsed again into an expression of their own, the form Aggregat()
                    // of the context takes.
                    k->Summand = std::make_unique<TBerichtAusdruck>(FText.mid(start, FPos - 1 - start));
                }
                return k;
            }
            return Funktion(name, std::move(argumente));
        }
        if (gross == QLatin1String("TRUE") || gross == QLatin1String("FALSE")) {
            k->Wert = gross == QLatin1String("TRUE");
            return k;
        }
        if (gross == QLatin1String("COUNT")) {
            k->Art = TArt::Aggregat;
            k->Name = gross;
            return k;
        }
        if (Variablen().contains(gross)) {
            k->Art = TArt::Variable;
            k->Name = gross;
            return k;
        }
        if (const std::optional<int> konstante = TFunctions::Konstante(name)) {
            k->Wert = *konstante;
            return k;
        }
        // Any other bare name is a call without arguments; an unknown one fails in Funktion.
        return Funktion(name, {});
    }

    std::unique_ptr<TKnoten> Funktion(const QString& name, std::vector<std::unique_ptr<TKnoten>> argumente) {
        const QString gross = name.toUpper();
        const qsizetype eigene = EigeneFunktionen().indexOf(gross);
        // A function evaluated here hides a script function of the same name. Looking it up now
        // reports an unknown name when the template is read; the number of arguments is checked
        // only at evaluation.
        const TBerichtFunktion* skript = eigene < 0 ? TFunctions::Funktion(name) : nullptr;
        if (eigene < 0 && !skript)
            Fehler(QStringLiteral("die Funktion oder der Name \"%1\" ist unbekannt").arg(name));
        auto k = std::make_unique<TKnoten>();
        k->Art = TArt::Funktion;
        k->Name = gross;
        // indexOf gives -1 for a script function, which becomes 0, the value of Skript.
        k->Eigene = TKnoten::TEigene(eigene + 1);
        k->Skript = skript;
        k->Kinder = std::move(argumente);
        return MitTiefe(std::move(k));
    }

    // May return an empty text; callers either know that a letter follows or check the result.
    QString Name() {
        const qsizetype start = FPos;
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

    // Only a reference: the string must outlive the parser.
    const QString& FText;
    qsizetype FPos = 0;
    int FEbene = 0;
};

// Decides by type, not by content: a Bool is a number, a text such as '12' is not.
bool IstZahl(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Texts may use a decimal comma, so "3,5" gives 3.5; a text that is no number gives 0.
double Zahl(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QString) {
        QString text = v.toString().trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return text.toDouble();
    }
    return v.toDouble();
}

QString Text(const QVariant& v) {
    return ViewValueText(v);
}

// Of the texts only "Wahr" and "True" count as true, in either case of letters; "1" as text is
// false. Other values are true when they are not null and their number is not 0.
bool Wahr(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().compare(QLatin1String("Wahr"), Qt::CaseInsensitive) == 0 ||
               v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return !v.isNull() && Zahl(v) != 0;
}

// A whole number as an integer, so that its text has no decimals.
QVariant ZahlWert(double d) {
    // Below 1e15 a double holds whole numbers exactly, so the cast neither loses digits nor
    // overflows. 6 / 2 becomes the integer 3, while 3.5 and infinity stay doubles.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
        return QVariant(qint64(d));
    return QVariant(d);
}

TDateTime AlsDatum(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return TDateTime::FromDate(v.toDate());
    case QMetaType::QDateTime:
        return TDateTime::FromDateTime(v.toDateTime());
    default:
        // A number is taken as TDateTime's own value; a text also goes through Zahl, so a written
        // date is not parsed.
        return TDateTime(Zahl(v));
    }
}

// Declared early because the three evaluating functions call each other. `wahrheit` is written
// only for a field node, so callers must start it with false.
QVariant Werte(const TKnoten& k, const IBerichtKontext& kontext, bool* wahrheit = nullptr);

QVariant Funktion(const TKnoten& k, const IBerichtKontext& kontext) {
    using TEigene = TKnoten::TEigene;
    // IIF evaluates only the branch it takes.
    if (k.Eigene == TEigene::IIF) {
        if (k.Kinder.size() != 3)
            throw EBerichtAusdruckFehler(QStringLiteral("IIF braucht drei Argumente."));
        // Leaving the other branch alone lets IIF(A.x = 0, 0, 1 / A.x) avoid the division by zero.
        return Werte(*k.Kinder[Wahr(Werte(*k.Kinder[0], kontext)) ? 1 : 2], kontext);
    }
    QVariantList liste;
    liste.reserve(qsizetype(k.Kinder.size()));
    for (const auto& kind : k.Kinder) {
        bool wahrheit = false;
        QVariant wert = Werte(*kind, kontext, &wahrheit);
        // A field marked as a truth value is passed on as a real Bool instead of in its stored
        // form.
        if (wahrheit)
            wert = Wahr(wert);
        liste.push_back(std::move(wert));
    }
    // Checks when an argument is fetched, so surplus arguments are ignored and a missing one is
    // reported with the function's name.
    const auto arg = [&](int i) {
        if (i >= liste.size())
            throw EBerichtAusdruckFehler(QStringLiteral("Der Funktion %1 fehlen Argumente.").arg(k.Name.toLower()));
        return liste.at(i);
    };
    if (k.Eigene == TEigene::Copy) {
        const QString text = Text(arg(0));
        // Positions count from 1, and a smaller start is raised to 1; a negative count gives an
        // empty text. Copy('Hallo', 2, 3) becomes mid(1, 3), which is "all".
        const qsizetype start = qMax<qsizetype>(1, qsizetype(Zahl(arg(1))));
        const qsizetype anzahl = qMax<qsizetype>(0, qsizetype(Zahl(arg(2))));
        return text.mid(start - 1, anzahl);
    }
    if (k.Eigene == TEigene::Trim)
        return Text(arg(0)).trimmed();
    if (k.Eigene == TEigene::UpperCase)
        return Text(arg(0)).toUpper();
    if (k.Eigene == TEigene::Length)
        return qint64(Text(arg(0)).size());
    if (k.Eigene == TEigene::FormatDateTime) {
        const QVariant datum = arg(1);
        // A date column's zero date (the server's 0000-00-00 or 1899-12-30) is no date: "geboren am 30.12.1899"
        // must not stand on a certificate. A number or a time of day keeps its value.
        const int art = datum.metaType().id();
        if (datum.isNull() || ((art == QMetaType::QDate || art == QMetaType::QDateTime) && AlsDatum(datum).IsEmpty()))
            return QString();
        return FormatDateTime(Text(arg(0)), AlsDatum(datum));
    }
    if (k.Eigene == TEigene::FormatFloat) {
        const QVariant zahl = arg(1);
        // A null value prints as nothing, not as a zero.
        return zahl.isNull() ? QString() : FormatFloat(Text(arg(0)), Zahl(zahl));
    }
    // Skript cannot be null at this point, since the parser refuses a name it finds in neither
    // list.
    return kontext.Funktionen().CallMethod(*k.Skript, liste);
}

QVariant Operator(const TKnoten& k, const IBerichtKontext& kontext) {
    using TOperator = TKnoten::TOperator;
    const TOperator op = k.Op;
    // The right side is evaluated only if the left does not decide, so "A.x <> 0 and 1 / A.x > 2"
    // never divides by zero. The same holds for "or" below.
    if (op == TOperator::Und)
        return Wahr(Werte(*k.Kinder[0], kontext)) && Wahr(Werte(*k.Kinder[1], kontext));
    if (op == TOperator::Oder)
        return Wahr(Werte(*k.Kinder[0], kontext)) || Wahr(Werte(*k.Kinder[1], kontext));
    bool wa = false, wb = false;
    QVariant a = Werte(*k.Kinder[0], kontext, &wa);
    QVariant b = Werte(*k.Kinder[1], kontext, &wb);
    if (wa)
        a = Wahr(a);
    if (wb)
        b = Wahr(b);
    const bool zahlen = IstZahl(a) && IstZahl(b);
    if (op == TOperator::Plus) {
        // Plus adds only when both sides are numbers by type; otherwise it joins texts, so '1' +
        // '2' is "12". Minus, times and divide convert texts to numbers instead.
        if (zahlen)
            return ZahlWert(Zahl(a) + Zahl(b));
        return Text(a) + Text(b);
    }
    if (op == TOperator::Minus)
        return ZahlWert(Zahl(a) - Zahl(b));
    if (op == TOperator::Mal)
        return ZahlWert(Zahl(a) * Zahl(b));
    if (op == TOperator::Durch) {
        // A text that is no number counts as 0 and ends here as well.
        if (Zahl(b) == 0)
            throw EBerichtAusdruckFehler(QStringLiteral("Division durch Null."));
        return ZahlWert(Zahl(a) / Zahl(b));
    }
    int vergleich = 0;
    if (zahlen) {
        const double x = Zahl(a), y = Zahl(b);
        vergleich = x < y ? -1 : x > y ? 1 : 0;
    } else if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate) {
        // One side of type QDate is enough; the other is converted, a number being taken as a date
        // value.
        const double x = AlsDatum(a).Value(), y = AlsDatum(b).Value();
        vergleich = x < y ? -1 : x > y ? 1 : 0;
    } else {
        // Compares by character code, so upper and lower case differ and '10' comes before '9'. A
        // number against a text is compared this way too.
        vergleich = Text(a).compare(Text(b));
    }
    if (op == TOperator::Gleich)
        return vergleich == 0;
    if (op == TOperator::Ungleich)
        return vergleich != 0;
    if (op == TOperator::Kleiner)
        return vergleich < 0;
    if (op == TOperator::Groesser)
        return vergleich > 0;
    if (op == TOperator::KleinerGleich)
        return vergleich <= 0;
    return vergleich >= 0;
}

QVariant Werte(const TKnoten& k, const IBerichtKontext& kontext, bool* wahrheit) {
    switch (k.Art) {
    case TArt::Wert:
        return k.Wert;
    case TArt::Feld: {
        QVariant wert;
        bool w = false;
        // False from the context means that dataset or field does not exist; an existing empty
        // field has to come back as true with its value.
        if (!kontext.Feld(k.Name, k.Feld, wert, w))
            throw EBerichtAusdruckFehler(QStringLiteral("Das Feld \"%1.%2\" ist unbekannt.").arg(k.Name, k.Feld));
        if (wahrheit)
            *wahrheit = w;
        return wert;
    }
    case TArt::Variable:
        return kontext.Variable(k.Name);
    case TArt::Aggregat:
        return kontext.Aggregat(k.Summand.get());
    case TArt::Funktion:
        return Funktion(k, kontext);
    case TArt::Operator:
        return Operator(k, kontext);
    case TArt::Nicht:
        return !Wahr(Werte(*k.Kinder[0], kontext));
    case TArt::Minus:
        return ZahlWert(-Zahl(Werte(*k.Kinder[0], kontext)));
    }
    return {};
}

// The decimal digits, as QString::number writes them, without its general path.
QString GanzzahlText(qint64 zahl) {
    // Filled from the end. A qint64 has at most 19 digits and a sign, so 24 places suffice.
    std::array<char16_t, 24> ziffern;
    std::size_t anfang = ziffern.size();
    // Negated as an unsigned number, because the smallest qint64 has no positive counterpart.
    quint64 rest = zahl < 0 ? 0 - quint64(zahl) : quint64(zahl);
    // Runs at least once, so that 0 gives "0".
    do {
        ziffern[--anfang] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (zahl < 0)
        ziffern[--anfang] = u'-';
    return QString(reinterpret_cast<const QChar*>(ziffern.data() + anfang), qsizetype(ziffern.size() - anfang));
}

// Stops at the first aggregate; what SUM adds up need not be searched, as its node already
// answers.
bool HatAggregat(const TKnoten& k) {
    if (k.Art == TArt::Aggregat)
        return true;
    for (const auto& kind : k.Kinder)
        if (HatAggregat(*kind))
            return true;
    return false;
}

} // namespace

TBerichtAusdruck::TBerichtAusdruck(const QString& text) : FText(text) {
    // The parser refers to the member FText, already initialised here, and is gone after this
    // statement. An expression with a syntax error throws, so no object without a tree comes out
    // of this constructor.
    FWurzel = TParser(FText).Ganz();
}

// Defined here because freeing the tree needs the complete TKnoten. An expression that was moved
// from has no tree and must not be evaluated.
TBerichtAusdruck::~TBerichtAusdruck() = default;
TBerichtAusdruck::TBerichtAusdruck(TBerichtAusdruck&&) noexcept = default;
TBerichtAusdruck& TBerichtAusdruck::operator=(TBerichtAusdruck&&) noexcept = default;

// Returns the plain value: the truth flag of a field is dropped, unlike in AlsText.
QVariant TBerichtAusdruck::Auswerten(const IBerichtKontext& kontext) const {
    return Werte(*FWurzel, kontext);
}

QString TBerichtAusdruck::AlsText(const IBerichtKontext& kontext) const {
    bool wahrheit = false;
    const QVariant wert = Werte(*FWurzel, kontext, &wahrheit);
    // Most values of a template are texts and whole numbers (Line, codes, keys): written without the conversion.
    switch (wert.metaType().id()) {
    case QMetaType::QString:
        // The switch has established the type, so the stored value can be read directly without a
        // conversion. Null integers and truth values take the general way at the end.
        return *static_cast<const QString*>(wert.constData());
    case QMetaType::Int:
        if (!wahrheit && !wert.isNull())
            return GanzzahlText(*static_cast<const int*>(wert.constData()));
        break;
    case QMetaType::LongLong:
        if (!wahrheit && !wert.isNull())
            return GanzzahlText(*static_cast<const qint64*>(wert.constData()));
        break;
    default:
        break;
    }
    return ViewValueText(wert, wahrheit);
}

bool TBerichtAusdruck::AlsWahrheit(const IBerichtKontext& kontext) const {
    return Wahr(Werte(*FWurzel, kontext));
}

bool TBerichtAusdruck::EnthaeltAggregat() const {
    return HatAggregat(*FWurzel);
}

// Keeps one more text than expressions, with empty ones where nothing stands between: "Seite
// [Page] von [TotalPages]" gives "Seite ", " von " and "" around two expressions. Auswerten
// depends on this.
TBerichtTextVorlage::TBerichtTextVorlage(const QString& text) {
    QString stueck;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('[')) {
            stueck += text[i];
            continue;
        }
        // "[[" stands for one literal bracket. A "]" outside an expression is ordinary text.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            stueck += QLatin1Char('[');
            ++i;
            continue;
        }
        // The closing bracket outside quoted texts.
        qsizetype ende = i + 1;
        bool inText = false;
        for (; ende < text.size(); ++ende) {
            // A doubled quote switches twice and so leaves the state right; a "]" within a quoted
            // text does not end the expression.
            if (text[ende] == QLatin1Char('\''))
                inText = !inText;
            else if (!inText && text[ende] == QLatin1Char(']'))
                break;
        }
        if (ende >= text.size())
            throw EBerichtAusdruckFehler(
                QStringLiteral("Im Text \"%1\" fehlt die schließende Klammer \"]\".").arg(text));
        FTexte.push_back(stueck);
        stueck.clear();
        FAusdruecke.push_back(std::make_shared<TBerichtAusdruck>(text.mid(i + 1, ende - i - 1)));
        // The loop's own step then moves behind the closing bracket.
        i = ende;
    }
    FTexte.push_back(stueck);
}

QString TBerichtTextVorlage::Auswerten(const IBerichtKontext& kontext) const {
    // Many texts are one expression alone ("[Line]"): its text is the result.
    if (FAusdruecke.size() == 1 && FTexte.front().isEmpty() && FTexte.back().isEmpty())
        return FAusdruecke.front()->AlsText(kontext);
    // The values first, so that the text is made at its length at once.
    QVarLengthArray<QString, 8> werte;
    qsizetype laenge = FTexte.front().size();
    for (std::size_t i = 0; i < FAusdruecke.size(); ++i) {
        werte.push_back(FAusdruecke[i]->AlsText(kontext));
        // The text behind expression i is FTexte[i + 1], since the first text stands before all
        // expressions.
        laenge += werte.back().size() + FTexte[i + 1].size();
    }
    QString result;
    result.reserve(laenge);
    result += FTexte.front();
    for (std::size_t i = 0; i < FAusdruecke.size(); ++i) {
        result += werte[qsizetype(i)];
        result += FTexte[i + 1];
    }
    return result;
}

QString FormatFloat(const QString& pattern, double value) {
    const auto istMuster = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    // The mask reaches from the first to the last mask character, so a point or a zero in the
    // surrounding text would count as part of it.
    qsizetype anfang = 0;
    while (anfang < pattern.size() && !istMuster(pattern[anfang]))
        ++anfang;
    qsizetype ende = pattern.size();
    while (ende > anfang && !istMuster(pattern[ende - 1]))
        --ende;
    // Without a mask the pattern is returned as it is, without the number.
    if (anfang >= ende)
        return pattern;
    const QString muster = pattern.mid(anfang, ende - anfang);
    const qsizetype punkt = muster.indexOf(QLatin1Char('.'));
    const QString ganz = punkt < 0 ? muster : muster.left(punkt);
    const QString bruch = punkt < 0 ? QString() : muster.mid(punkt + 1);
    // Both signs allow a decimal place, but only "0" forces it: "0.0#" prints 2.5 as "2,5" and
    // 2.25 as "2,25".
    const int stellen = int(bruch.count(QLatin1Char('0')) + bruch.count(QLatin1Char('#')));
    const int mindestStellen = int(bruch.count(QLatin1Char('0')));
    const int mindestGanz = int(ganz.count(QLatin1Char('0')));
    const bool tausender = ganz.contains(QLatin1Char(','));

    // Rounded without its sign, which is set at the end.
    QString zahl = QString::number(std::abs(value), 'f', stellen);
    QString vorne = zahl.section(QLatin1Char('.'), 0, 0);
    QString hinten = stellen > 0 ? zahl.section(QLatin1Char('.'), 1, 1) : QString();
    while (hinten.size() > mindestStellen && hinten.endsWith(QLatin1Char('0')))
        hinten.chop(1);
    // Without a "0" before the point a leading zero is dropped: "#.00" prints 0.5 as ",50".
    if (vorne == QLatin1String("0") && mindestGanz == 0)
        vorne.clear();
    while (vorne.size() < mindestGanz)
        vorne.prepend(QLatin1Char('0'));
    if (tausender)
        for (qsizetype i = vorne.size() - 3; i > 0; i -= 3)
            vorne.insert(i, QLatin1Char('.'));
    QString result = vorne;
    if (!hinten.isEmpty())
        result += QLatin1Char(',') + hinten;
    // A mask of "#" alone would otherwise print nothing for 0.
    if (result.isEmpty())
        result = QStringLiteral("0");
    // The minus needs a digit other than 0 left after rounding: -0.004 with "0.00" prints "0,00".
    // It stands directly before the number, behind any leading text.
    const bool negativ = value < 0 && result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return pattern.left(anfang) + (negativ ? QStringLiteral("-") : QString()) + result + pattern.mid(ende);
}
