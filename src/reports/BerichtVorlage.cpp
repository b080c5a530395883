/*
 * Turns the XML of a report template into plain structures and rejects it before a report runs if
 * it cannot be used. Loading goes from the file to its bytes, through schema validation, then over
 * the elements in a fixed reading order into a TReportTemplate, and ends with Check, which tests
 * what concerns several parts at once: dataset names, master links, SQL statements and
 * expressions. The small readers for numbers, flags, fonts and bands supply defaults for absent
 * attributes. Failures found on the way become EReportTemplateError with a text built in one
 * place.
 */
#include "reports/BerichtVorlage.h"

#include "base/ProgramData.h"
#include "base/XMLTools.h"
#include "db/SqlScript.h"
#include "reports/BerichtAusdruck.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <libxml/tree.h>

namespace {

// The child elements of every name, in document order (the objects of a band are painted in that order).
std::vector<TXmlElement> AlleKinder(const TXmlElement& e) {
    std::vector<TXmlElement> result;
    // An absent parent gives an empty list, as its handle must not be followed.
    if (e.IsNull())
        return result;
    // Walks the direct children only and skips the text and comment nodes that lie between the
    // elements, such as indentation.
    for (xmlNodePtr child = e.Handle()->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            result.emplace_back(e.Document(), child);
    return result;
}

// Shows the file name without its folder. Both texts go into a single arg call, which replaces the
// placeholders in one pass; with two chained calls a "%2" inside the file name would be taken for
// a placeholder.
QString Fehler(const QString& fileName, const QString& grund) {
    return QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht verwendet werden: %2")
        .arg(QFileInfo(fileName).fileName(), grund);
}

// The default counts only when the attribute is absent. A present attribute is true for "true" or
// "1" in exactly this spelling, blanks around it ignored, and false for any other text.
bool Wahr(const TXmlElement& e, const QString& name, bool vorgabe = false) {
    if (!e.HasAttribute(name))
        return vorgabe;
    const QString wert = e.Attribute(name).trimmed();
    return wert == QLatin1String("true") || wert == QLatin1String("1");
}

// Reads with a decimal point regardless of the system's language: "12.5" gives 12.5. The default
// stands in for a missing attribute only; a text that is no number gives 0, not the default.
double Zahl(const TXmlElement& e, const QString& name, double vorgabe = 0) {
    return e.HasAttribute(name) ? e.Attribute(name).trimmed().toDouble() : vorgabe;
}

// A group expression may stand in square brackets, as in the texts.
QString OhneKlammern(const QString& ausdruck) {
    // Strips one outer pair, so "[Klasse]" and "Klasse" lead to the same expression, which Check
    // then parses without brackets.
    const QString a = ausdruck.trimmed();
    if (a.startsWith(QLatin1Char('[')) && a.endsWith(QLatin1Char(']')))
        return a.mid(1, a.size() - 2);
    return a;
}

// An attribute that is not given leaves its field unset, which keeps "not stated" apart from an
// explicit false or size. LoadFromBytes uses this for the page font, where it replaces unset
// fields by defaults; for text objects the fields stay unset.
TBerichtSchrift LeseSchrift(const TXmlElement& e) {
    TBerichtSchrift s;
    if (e.HasAttribute(QStringLiteral("schrift")))
        s.Familie = e.Attribute(QStringLiteral("schrift"));
    if (e.HasAttribute(QStringLiteral("groesse")))
        s.Groesse = Zahl(e, QStringLiteral("groesse"));
    if (e.HasAttribute(QStringLiteral("fett")))
        s.Fett = Wahr(e, QStringLiteral("fett"));
    if (e.HasAttribute(QStringLiteral("kursiv")))
        s.Kursiv = Wahr(e, QStringLiteral("kursiv"));
    return s;
}

void LeseBox(const TXmlElement& e, TBerichtObjekt& o) {
    o.Name = e.Attribute(QStringLiteral("name"));
    o.X = Zahl(e, QStringLiteral("x"));
    o.Y = Zahl(e, QStringLiteral("y"));
    o.Breite = Zahl(e, QStringLiteral("breite"));
    o.Hoehe = Zahl(e, QStringLiteral("hoehe"));
}

// A null element gives a band with Vorhanden false and no objects, so the caller can pass the
// result of Child for an optional band without testing it first.
TBerichtBand LeseBand(const TXmlElement& e) {
    TBerichtBand band;
    if (!e)
        return band;
    band.Vorhanden = true;
    band.Hoehe = Zahl(e, QStringLiteral("hoehe"));
    band.Wachsen = Wahr(e, QStringLiteral("wachsen"));
    band.NeueSeite = Wahr(e, QStringLiteral("neueseite"));
    band.Wiederholen = Wahr(e, QStringLiteral("wiederholen"));
    // Objects in document order: they are painted in that order.
    for (const TXmlElement& kind : AlleKinder(e)) {
        TBerichtObjekt o;
        const QString art = kind.LocalName();
        if (art == QLatin1String("text")) {
            o.Art = TBerichtObjektArt::Text;
            LeseBox(kind, o);
            o.Text = kind.Text();
            o.Schrift = LeseSchrift(kind);
            const QString a = kind.Attribute(QStringLiteral("ausrichtung"));
            // Any value other than "rechts" or "mitte", including a missing attribute, means left.
            o.Ausrichtung = a == QLatin1String("rechts")  ? TBerichtAusrichtung::Rechts
                            : a == QLatin1String("mitte") ? TBerichtAusrichtung::Mitte
                                                          : TBerichtAusrichtung::Links;
            o.Umbruch = Wahr(kind, QStringLiteral("umbruch"));
            o.Wachsen = Wahr(kind, QStringLiteral("wachsen"));
            o.Rahmen = Wahr(kind, QStringLiteral("rahmen"));
            o.Schrumpfen = Wahr(kind, QStringLiteral("schrumpfen"));
        } else if (art == QLatin1String("bild")) {
            o.Art = TBerichtObjektArt::Bild;
            LeseBox(kind, o);
            o.Feld = kind.Attribute(QStringLiteral("feld"));
            o.Datei = kind.Attribute(QStringLiteral("datei"));
            // The one flag here whose default is true: a picture keeps its proportions unless the
            // template switches that off.
            o.Seitenverhaeltnis = Wahr(kind, QStringLiteral("seitenverhaeltnis"), true);
        } else if (art == QLatin1String("ankreuz")) {
            o.Art = TBerichtObjektArt::Ankreuz;
            LeseBox(kind, o);
            // The truth expression shares the Text field with text objects, but Check parses it as
            // a bare expression, not as text with bracketed expressions in it.
            o.Text = kind.Attribute(QStringLiteral("ausdruck"));
        } else if (art == QLatin1String("linie")) {
            // A line has two end points instead of a box, so LeseBox is not used; the first point
            // goes into X and Y, and name, width and height keep their defaults.
            o.Art = TBerichtObjektArt::Linie;
            o.X = Zahl(kind, QStringLiteral("x1"));
            o.Y = Zahl(kind, QStringLiteral("y1"));
            o.X2 = Zahl(kind, QStringLiteral("x2"));
            o.Y2 = Zahl(kind, QStringLiteral("y2"));
            o.Staerke = Zahl(kind, QStringLiteral("staerke"));
        } else if (art == QLatin1String("rechteck")) {
            o.Art = TBerichtObjektArt::Rechteck;
            LeseBox(kind, o);
            o.Staerke = Zahl(kind, QStringLiteral("staerke"));
        } else {
            // An element of another kind adds no object; the push below is skipped.
            continue;
        }
        band.Objekte.push_back(std::move(o));
    }
    return band;
}

} // namespace

// Works in two steps: the statement splitter must find exactly one statement, then the statement's
// words are collected with quoted parts and comments left out, and judged by the first word and a
// few forbidden ones. Leaving those parts out lets a text such as 'INTO' or a column named
// `update` pass.
bool IstEinzelnesSelect(const QString& sql) {
    const QStringList statements = TSqlStatementSplitter::Split(sql);
    if (statements.size() != 1)
        return false;
    const QString& statement = statements.constFirst();
    // Conditional comments are executed by the server: they could hide a second statement.
    if (statement.contains(QLatin1String("/*!")))
        return false;
    // Words outside quoted texts, backquoted names and comments.
    QString woerter;
    // A null character means outside quotes; otherwise it holds the quote sign that ends the
    // current part.
    QChar quote;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        if (!quote.isNull()) {
            // A backslash hides the next character, so in 'it\'s' the middle quote does not end
            // the text. Inside backquotes a backslash is an ordinary character. A doubled quote
            // needs no case of its own: it closes the text and opens it again at once.
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            // Whatever is left out is replaced by a space, so the words on either side stay apart:
            // SELECT`a`INTO gives the words SELECT and INTO, where joining them would give
            // SELECTINTO and the INTO would go unnoticed.
            woerter += QLatin1Char(' ');
        } else if (c == QLatin1Char('-') && statement.mid(i, 2) == QLatin1String("--")) {
            const qsizetype ende = statement.indexOf(QLatin1Char('\n'), i);
            // Stops on the line break, which the loop's own step then passes; a comment without a
            // line break reaches to the end of the statement.
            i = ende < 0 ? statement.size() : ende;
            woerter += QLatin1Char(' ');
        } else if (c == QLatin1Char('#')) {
            const qsizetype ende = statement.indexOf(QLatin1Char('\n'), i);
            i = ende < 0 ? statement.size() : ende;
            woerter += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && statement.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype ende = statement.indexOf(QLatin1String("*/"), i + 2);
            i = ende < 0 ? statement.size() : ende + 1;
            woerter += QLatin1Char(' ');
        } else {
            woerter += c;
        }
    }
    // The underscore belongs to a word, so a column last_update stays one word and is not mistaken
    // for UPDATE. Digits and other signs separate words.
    static const QRegularExpression wort(QStringLiteral("[A-Za-z_]+"));
    QStringList liste;
    for (auto it = wort.globalMatch(woerter); it.hasNext();)
        liste << it.next().captured().toUpper();
    // A statement starting with another word is refused even if a SELECT follows, for example
    // WITH. The test for an empty list comes first because constFirst needs an element.
    if (liste.isEmpty() || liste.constFirst() != QLatin1String("SELECT"))
        return false;
    // SELECT ... INTO writes files or variables; FOR UPDATE and LOCK IN SHARE MODE take locks.
    return !liste.contains(QLatin1String("INTO")) && !liste.contains(QLatin1String("UPDATE")) &&
           !liste.contains(QLatin1String("LOCK"));
}

QString TReportTemplate::SchemaFile() {
    return FindProgramData(QStringLiteral("bericht.xsd"));
}

TReportTemplate TReportTemplate::LoadFromFile(const QString& fileName, bool missingIsError) {
    // The empty template returned here carries only its file name and the default page settings;
    // it has no datasets and does not pass through Check. A file that exists but cannot be opened
    // is an error whatever missingIsError says.
    if (!missingIsError && !QFileInfo::exists(fileName)) {
        TReportTemplate leer;
        leer.FileName = fileName;
        return leer;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportTemplateError(
            Fehler(fileName, QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(file.errorString())));
    return LoadFromBytes(file.readAll(), fileName);
}

// Validation comes first, since the reading below does not report odd values but falls back on
// defaults. The template receives its own values, so the XML document is needed only until this
// method ends.
TReportTemplate TReportTemplate::LoadFromBytes(const QByteArray& bytes, const QString& fileName) {
    auto doc = std::make_shared<TXmlDocument>();
    try {
        // Both kinds of failure are rethrown as EReportTemplateError, so callers have one type to
        // catch; a validation error also gives the line and column in the template.
        ValidateXMLBytes(*doc, bytes, fileName, SchemaFile());
    } catch (const EValidateXMLError& e) {
        throw EReportTemplateError(
            Fehler(fileName, QStringLiteral("Sie ist keine gültige Vorlage im Format von Verko (Zeile %1, Spalte "
                                            "%2: %3).")
                                 .arg(e.Line())
                                 .arg(e.LinePos())
                                 .arg(e.Reason().trimmed())));
    } catch (const Exception& e) {
        throw EReportTemplateError(Fehler(fileName, e.Message()));
    }
    TXmlElement root = doc->Root();
    // Namespace and element name must both match, because everything below looks up its elements
    // starting from this root.
    if (root.NamespaceUri() != QLatin1String(kBerichtNamespace) || root.LocalName() != QLatin1String("bericht"))
        throw EReportTemplateError(Fehler(fileName, QStringLiteral("Sie ist keine Vorlage im Format von Verko.")));

    TReportTemplate t;
    t.FileName = fileName;
    t.Name = root.Attribute(QStringLiteral("name"));
    const TXmlElement seite = root.Child(QStringLiteral("seite"));
    t.A5 = seite.Attribute(QStringLiteral("format")) == QLatin1String("A5");
    t.Quer = seite.Attribute(QStringLiteral("ausrichtung")) == QLatin1String("quer");
    t.RandLinks = Zahl(seite, QStringLiteral("rand-links"), 10);
    t.RandOben = Zahl(seite, QStringLiteral("rand-oben"), 10);
    t.RandRechts = Zahl(seite, QStringLiteral("rand-rechts"), 10);
    t.RandUnten = Zahl(seite, QStringLiteral("rand-unten"), 10);
    // The page font must be complete, so unset parts get fixed values here: no family name, size
    // 10, neither bold nor italic.
    const TBerichtSchrift schrift = LeseSchrift(seite);
    t.SchriftFamilie = schrift.Familie.value_or(QString());
    t.SchriftGroesse = schrift.Groesse.value_or(10);
    t.SchriftFett = schrift.Fett.value_or(false);
    t.SchriftKursiv = schrift.Kursiv.value_or(false);

    // The order of the file is kept, and the SQL loses the blanks and line breaks around it.
    for (const TXmlElement& d : root.Children(QStringLiteral("datenmenge")))
        t.Datenmengen.push_back(
            {d.Attribute(QStringLiteral("name")), d.Attribute(QStringLiteral("master")), d.Text().trimmed()});
    t.Titel = LeseBand(root.Child(QStringLiteral("titel")));
    t.Seitenkopf = LeseBand(root.Child(QStringLiteral("seitenkopf")));
    // The master section is optional. Without it StammDaten stays empty and there are no groups,
    // no master row and no details; Check then skips the test for the master dataset.
    if (const TXmlElement stamm = root.Child(QStringLiteral("stammdaten"))) {
        t.StammDaten = stamm.Attribute(QStringLiteral("daten"));
        for (const TXmlElement& g : stamm.Children(QStringLiteral("gruppe")))
            t.Gruppen.push_back({OhneKlammern(g.Attribute(QStringLiteral("ausdruck"))),
                                 Wahr(g, QStringLiteral("neueseite")), LeseBand(g.Child(QStringLiteral("kopf"))),
                                 LeseBand(g.Child(QStringLiteral("fuss")))});
        t.Stammzeile = LeseBand(stamm.Child(QStringLiteral("zeile")));
        for (const TXmlElement& d : stamm.Children(QStringLiteral("detaildaten")))
            t.Details.push_back({d.Attribute(QStringLiteral("daten")), LeseBand(d.Child(QStringLiteral("zeile")))});
    }
    t.Zusammenfassung = LeseBand(root.Child(QStringLiteral("zusammenfassung")));
    t.Seitenfuss = LeseBand(root.Child(QStringLiteral("seitenfuss")));
    // Runs after everything is read, because the checks follow references between datasets and
    // bands; a template that fails is not returned.
    t.Check();
    return t;
}

// The pointer leads into Datenmengen and becomes invalid when that vector changes. Check refuses
// names that differ only in letter case, so in a checked template the first match is the only one.
const TBerichtDatenmenge* TReportTemplate::Datenmenge(const QString& name) const {
    for (const TBerichtDatenmenge& d : Datenmengen)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Gives code outside this file the same wording as the loading errors, with the template's file
// name filled in.
QString TReportTemplate::FehlerText(const QString& grund) const {
    return Fehler(FileName, grund);
}

void TReportTemplate::Check() const {
    for (std::size_t i = 0; i < Datenmengen.size(); ++i) {
        const TBerichtDatenmenge& d = Datenmengen[i];
        // Compares with the earlier entries only, which covers each pair once. Case is ignored as
        // in Datenmenge; with "Noten" and "noten" both allowed, the second could not be reached by
        // name.
        for (std::size_t j = 0; j < i; ++j)
            if (Datenmengen[j].Name.compare(d.Name, Qt::CaseInsensitive) == 0)
                throw EReportTemplateError(
                    Fehler(FileName, QStringLiteral("Die Datenmenge \"%1\" ist doppelt angegeben.").arg(d.Name)));
        if (!IstEinzelnesSelect(d.SQL))
            throw EReportTemplateError(Fehler(
                FileName, QStringLiteral("Die Datenmenge \"%1\" ist nicht genau eine SELECT-Abfrage.").arg(d.Name)));
        // The lookup covers the whole list, so a master may be declared after the dataset that
        // uses it. A dataset naming itself is found by that lookup too and therefore needs the
        // separate comparison.
        if (!d.Master.isEmpty() && (!Datenmenge(d.Master) || d.Master.compare(d.Name, Qt::CaseInsensitive) == 0))
            throw EReportTemplateError(Fehler(
                FileName,
                QStringLiteral("Die Stammdatenmenge \"%1\" der Datenmenge \"%2\" fehlt.").arg(d.Master, d.Name)));
    }
    const auto unbekannt = [this](const QString& name) {
        return EReportTemplateError(
            Fehler(FileName, QStringLiteral("Die Datenmenge \"%1\" ist nicht angegeben.").arg(name)));
    };
    // Every expression reads: an unknown function fails here, before any dataset runs.
    const auto pruefeBand = [this](const TBerichtBand& band) {
        for (const TBerichtObjekt& o : band.Objekte) {
            try {
                // The temporary objects are built just for their constructors, which parse the
                // text and throw on an error; the result is dropped. Pictures, lines and
                // rectangles are not parsed here.
                if (o.Art == TBerichtObjektArt::Text)
                    TBerichtTextVorlage{o.Text};
                else if (o.Art == TBerichtObjektArt::Ankreuz)
                    TBerichtAusdruck{o.Text};
            } catch (const EBerichtAusdruckFehler& e) {
                throw EReportTemplateError(Fehler(FileName, e.Message()));
            }
        }
    };
    // Bands the template leaves out have no objects and pass without a test. Pointers are listed
    // so that the bands are not copied.
    for (const TBerichtBand* band : {&Titel, &Seitenkopf, &Stammzeile, &Zusammenfassung, &Seitenfuss})
        pruefeBand(*band);
    for (const TBerichtGruppe& g : Gruppen) {
        pruefeBand(g.Kopf);
        pruefeBand(g.Fuss);
        try {
            // Group expressions have already lost their outer brackets during loading and are
            // parsed as bare expressions.
            TBerichtAusdruck{g.Ausdruck};
        } catch (const EBerichtAusdruckFehler& e) {
            throw EReportTemplateError(Fehler(FileName, e.Message()));
        }
    }
    for (const TBerichtDetail& d : Details)
        pruefeBand(d.Zeile);
    if (!StammDaten.isEmpty() && !Datenmenge(StammDaten))
        throw unbekannt(StammDaten);
    // The existence test must come before the look at the master, as Datenmenge returns nullptr
    // for an unknown name. With the master band on "Schueler", a detail dataset whose master is
    // "schueler" passes, and one without a master is refused.
    for (const TBerichtDetail& detail : Details) {
        const TBerichtDatenmenge* d = Datenmenge(detail.Daten);
        if (!d)
            throw unbekannt(detail.Daten);
        if (d->Master.compare(StammDaten, Qt::CaseInsensitive) != 0)
            throw EReportTemplateError(
                Fehler(FileName, QStringLiteral("Die Detaildatenmenge \"%1\" hat nicht \"%2\" als Stammdatenmenge.")
                                     .arg(detail.Daten, StammDaten)));
    }
}
