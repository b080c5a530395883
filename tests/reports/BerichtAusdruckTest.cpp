// The expressions of report templates on a small fixed context: literals, fields, operators, functions and their
// texts as a template prints them.
#include "ReportsTestSupport.h"

#include "reports/BerichtAusdruck.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

// Answers fields, variables and sums from constants, so that every expected text below follows
// from the values written here and no database is needed. A dataset other than S, or a field that
// Feld does not list, is answered with false.
class TTestKontext : public IBerichtKontext {
public:
    // Dataset and field are compared without regard to letter case, so s.name and S.Name reach the
    // same value. A false result becomes the error "Das Feld ... ist unbekannt" that the second
    // test expects for S.Fehlt and X.Name.
    bool Feld(const QString& datenmenge, const QString& feld, QVariant& wert, bool& wahrheit) const override {
        if (datenmenge.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
            return false;
        const QString f = feld.toLower();
        // Marks a number as a truth value: S.Bild holds 1 and prints "Wahr", while S.Geschlecht
        // holds 2 without the mark and prints as a number.
        wahrheit = f == QLatin1String("bild");
        if (f == QLatin1String("name"))
            wert = QStringLiteral("  Özdemir ");
        else if (f == QLatin1String("geschlecht"))
            wert = 2;
        else if (f == QLatin1String("bild"))
            wert = 1;
        else if (f == QLatin1String("geburt"))
            wert = QDate(2011, 4, 3);
        else if (f == QLatin1String("leer"))
            wert = QVariant();
        else if (f == QLatin1String("betrag"))
            wert = 1234.5;
        else
            return false;
        return true;
    }
    // The comparison is exact, so the names must arrive in capitals although the expressions write
    // Page, TotalPages and Line.
    QVariant Variable(const QString& name) const override {
        if (name == QLatin1String("PAGE"))
            return 2;
        if (name == QLatin1String("TOTALPAGES"))
            return 5;
        if (name == QLatin1String("LINE"))
            return 7;
        // Any other name gets this day; the table reaches it through Date.
        return QDate(2026, 12, 16);
    }
    // Nothing is added up here: an aggregate with an expression gives 10.5 and one without gives
    // 3, which is why SUM(S.Betrag) prints "10,5" although the field holds 1234.5.
    QVariant Aggregat(const TBerichtAusdruck* ausdruck) const override {
        return ausdruck ? QVariant(10.5) : QVariant(3);
    }
    const TFunctions& Funktionen() const override { return FFunktionen; }

private:
    // The leading zero shows that d_Schulnummer stays a text; as a number it would print 4711.
    TFunctions FFunktionen{
        {[] { return QStringLiteral("04711"); }, [] { return QString(); }, [] { return QStringLiteral("abc"); }}};
};

TEST(BerichtAusdruckTest, EvaluatesAsATemplatePrints) {
    // Some rows pin a rule. -S.Geschlecht + 1 is -2 + 1 = -1, so the sign binds before the sum.
    // Copy counts from 1: letters 2 to 4 of "Özdemir" are "zde". The IIF with 1 / 0 must not
    // evaluate the branch it does not choose. -0.04 rounded to one place prints without a minus
    // sign.
    const struct {
        const char* ausdruck;
        const char* text;
    } faelle[] = {
        {"'Meier'", "Meier"},
        {"'O''Neill'", "O'Neill"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"7 / 2", "3,5"},
        {"-S.Geschlecht + 1", "-1"},
        {"'Nr. ' + 5", "Nr. 5"},
        {"S.Name", "  Özdemir "},
        {"Trim(S.Name) + ', ' + UpperCase('x')", "Özdemir, X"},
        {"Copy(Trim(s.name), 2, 3)", "zde"},
        {"Length(Trim(S.Name))", "7"},
        {"S.Bild", "Wahr"},
        {"S.Leer", ""},
        {"S.Geburt", "03.04.2011"},
        {"S.Betrag", "1234,5"},
        {"FormatDateTime('dd.mm.yy', S.Geburt)", "03.04.11"},
        {"FormatDateTime('dd.mm.yyyy', S.Leer)", ""},
        {"FormatFloat('#,##0.00', S.Betrag)", "1.234,50"},
        {"FormatFloat('0.#', 2)", "2"},
        {"FormatFloat('0.0 €', -0.04)", "0,0 €"},
        {"IIF(S.Geschlecht = gWeiblich, 'Schülerin', 'Schüler')", "Schülerin"},
        {"IIF(S.Bild and not (S.Geschlecht <> 2), 1, 1 / 0)", "1"},
        {"S.Geschlecht >= 2 or S.Leer = ''", "Wahr"},
        {"'a' < 'b'", "Wahr"},
        {"S.Geburt < S.Geburt", "Falsch"},
        {"d_Geschlecht(S.Geschlecht)", "weiblich"},
        {"D_STATUS(jgdsUeberweisung + 1)", "Wechseln der Gruppe"},
        {"d_Schulnummer", "04711"},
        {"d_Verantwortlichenart(vaGastVater)", "Gastvater"},
        {"'Seite ' + Page + '/' + TotalPages", "Seite 2/5"},
        {"Line", "7"},
        {"Date", "16.12.2026"},
        {"SUM(S.Betrag)", "10,5"},
        {"COUNT", "3"},
        {"COUNT()", "3"},
        // Each operator and function found once while reading, whole numbers of any sign and size.
        {"S.Geschlecht - 5", "-3"},
        {"S.Geschlecht * 0", "0"},
        {"-999999999999 * 1000", "-999999999999000"},
        {"3 <= 3", "Wahr"},
        {"3 > 4", "Falsch"},
        {"2 = 2.0", "Wahr"},
        {"'b' >= 'a' and 'a' <> 'b'", "Wahr"},
        {"iif(s.geschlecht < 1, 'x', formatdatetime('yyyy', S.Geburt))", "2011"},
        {"D_GESCHLECHT(1) + d_geschlecht(3)", "männlich"},
    };
    const TTestKontext kontext;
    for (const auto& fall : faelle) {
        const QString ausdruck = QString::fromUtf8(fall.ausdruck);
        EXPECT_EQ(TBerichtAusdruck(ausdruck).AlsText(kontext), QString::fromUtf8(fall.text)) << fall.ausdruck;
    }
    // "[[" prints one bracket and leaves "x]" as plain text, and the "]" inside the quotes does
    // not end the expression.
    EXPECT_EQ(
        TBerichtTextVorlage(QStringLiteral("Seite [Page]/[TotalPages] [[x] [IIF(1=1, ']', '')]")).Auswerten(kontext),
        "Seite 2/5 [x] ]");
    // An expression alone, expressions side by side, and texts without one.
    const struct {
        const char* vorlage;
        const char* text;
    } texte[] = {
        {"[S.Name]", "  Özdemir "}, {"[Line]", "7"},   {"[Line][Page]", "72"}, {"[S.Leer]", ""},
        {"Nr. [Line]", "Nr. 7"},    {"[Line].", "7."}, {"ohne", "ohne"},       {"", ""},
    };
    // Expressions side by side are joined as texts: [Line][Page] gives "72", not the sum 9.
    for (const auto& fall : texte)
        EXPECT_EQ(TBerichtTextVorlage(QString::fromUtf8(fall.vorlage)).Auswerten(kontext), QString::fromUtf8(fall.text))
            << fall.vorlage;
}

// Two kinds of error are kept apart: the first table fails while the expression is read, the
// second only when it is evaluated against a context.
TEST(BerichtAusdruckTest, RefusesWhatItCannotReadWithTheExpressionNamed) {
    const struct {
        const char* ausdruck;
        const char* fehler;
    } faelle[] = {
        {"1 +", "Der Ausdruck \"1 +\" ist fehlerhaft: er endet zu früh."},
        {"Gibtsnicht(1)", "Der Ausdruck \"Gibtsnicht(1)\" ist fehlerhaft: die Funktion oder der Name \"Gibtsnicht\" "
                          "ist unbekannt."},
        {"'offen", "ein Text ist nicht abgeschlossen"},
        {"(1", "\")\" fehlt"},
        {"1 2", "unerwartetes Zeichen \"2\""},
    };
    for (const auto& fall : faelle) {
        try {
            // Constructing the object must throw by itself, since no context exists at this point.
            TBerichtAusdruck ausdruck(QString::fromUtf8(fall.ausdruck));
            ADD_FAILURE() << fall.ausdruck;
        } catch (const EBerichtAusdruckFehler& e) {
            // Looks for a part of the message, because the later rows give only the reason without
            // the sentence around it.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(fall.fehler))) << e.Message().toStdString();
        }
    }
    const TTestKontext kontext;
    const struct {
        const char* ausdruck;
        const char* fehler;
    } laufzeit[] = {
        {"S.Fehlt", "Das Feld \"S.Fehlt\" ist unbekannt."},
        {"X.Name", "Das Feld \"X.Name\" ist unbekannt."},
        {"1 / (2 - 2)", "Division durch Null."},
    };
    for (const auto& fall : laufzeit) {
        try {
            // Reading has no context and so cannot know the fields; an unknown field or a zero
            // divisor shows up in AlsText, and there the whole message is compared.
            TBerichtAusdruck(QString::fromUtf8(fall.ausdruck)).AlsText(kontext);
            ADD_FAILURE() << fall.ausdruck;
        } catch (const EBerichtAusdruckFehler& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(fall.fehler));
        }
    }
    EXPECT_THROW(TBerichtTextVorlage(QStringLiteral("Seite [Page")), EBerichtAusdruckFehler);
}

} // namespace
