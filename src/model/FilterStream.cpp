// Writing and reading the stored form of a record filter.
#include "base/UserInteraction.h"
#include "base/XMLTools.h"
#include "model/Filter.h"
#include "model/FilterXML.h"

#include <QtCore/QIODevice>
#include <QtCore/QStringList>

namespace {

// Writing stamps the first entry and reading accepts every entry, so a new version belongs at the
// front, with the older ones kept behind it for stored filters.
const QStringList& SupportedVersions() {
    static const QStringList versions = {QStringLiteral("1.0")};
    return versions;
}

// Lines are joined with a carriage return alone; the empty QString in the list gives the blank
// line between the explanation and the details.
QString LoadErrorText(const EValidateXMLError& e) {
    return QStringList{QStringLiteral("Beim Einlesen der XML-Daten ist ein Fehler aufgetreten."),
                       QStringLiteral("Entweder sind die Daten beschädigt, oder Sie verwenden möglicherweise "
                                      "nicht die aktuelle Version von Verko."),
                       QString(),
                       QStringLiteral("Datei:\t") + e.URL(),
                       QStringLiteral("Zeile:\t") + QString::number(e.Line()),
                       QStringLiteral("Spalte:\t") + QString::number(e.LinePos()),
                       QStringLiteral("Text:\t") + e.SrcText(),
                       QStringLiteral("Grund:\t") + e.Reason()}
        .join(QLatin1Char('\r'));
}

} // namespace

// Builds the document in memory first and writes it in one go, so the stream receives nothing if
// building it throws.
void TFilter::SaveToStream(QIODevice& stream) const {
    TXMLFilter root = Newfilter();
    root.Element().Document()->Options().NodeAutoCreate = true;
    TXmlElement element = root.Element();
    element.SetAttribute(QStringLiteral("xsi:schemaLocation"),
                         QLatin1String(kFilterNamespace) + QStringLiteral(" filter.xsd"));
    root.SetVersion(SupportedVersions().constFirst());
    root.SetMitabgaengern(FMitAbgaengern);
    root.SetVerknuepfung(FUnd ? QStringLiteral("und") : QStringLiteral("oder"));
    // Clauses without a field or comparison are left out, so positions are not kept: clauses 0 and
    // 2 saved alone come back as clauses 0 and 1.
    for (const TFilterKlausel& klausel : FKlauseln) {
        if (klausel.Feldname().isEmpty() || klausel.Vergleich() == opOhne)
            continue;
        TXMLBedingung bedingung = root.Bedingung().Add();
        bedingung.SetFeldname(klausel.Feldname());
        bedingung.SetFeldtyp(FilterFeldTypName(klausel.FeldTyp()));
        bedingung.SetVergleich(OperationName(klausel.Vergleich()));
        bedingung.SetInhalt(klausel.Inhalt());
        bedingung.SetAnzeigewert(klausel.AnzeigeWert());
    }
    const QByteArray bytes = element.Document()->SaveToBytes();
    // A short write counts as a failure just like the -1 of a device error.
    if (stream.write(bytes) != bytes.size())
        throw Exception((QStringLiteral("Fehler beim Analysieren des Filters:\r") + stream.errorString()).trimmed());
}

void TFilter::LoadFromStream(QIODevice& stream, IUserInteraction& ui) {
    LoadFromStream(stream, ui, FilterSchemaFile());
}

// An invalid document or an unsupported version is reported through ui and returns with the filter
// unchanged; there is no return value to tell the caller. The members are assigned only at the
// very end, after every clause has been read.
void TFilter::LoadFromStream(QIODevice& stream, IUserInteraction& ui, const QString& schemaFile) {
    auto doc = std::make_shared<TXmlDocument>();
    try {
        // Rows and files of earlier installations name another host; a root that is no filter is not one of
        // ours, whatever the schema would say about it.
        ValidateXMLStream(*doc, stream, schemaFile, [](TXmlDocument& parsed) {
            MoveRootIntoNamespace(parsed, QStringLiteral("filter"), QStringLiteral("/Verkofilter"),
                                  QLatin1String(kFilterNamespace));
            // Called only for its exception when the root is not a filter; it must follow the
            // namespace move, since it compares the namespace exactly.
            Getfilter(parsed.shared_from_this());
        });
    } catch (const EValidateXMLError& e) {
        ui.Error(QString(), LoadErrorText(e));
        return;
    }
    const TXMLFilter root = Getfilter(doc);

    const QString version = root.Version();
    if (!SupportedVersions().contains(version)) {
        ui.Error(QString(),
                 QStringLiteral("Die Version der Filterdefinition wird nicht unterstützt (Version %1).").arg(version));
        return;
    }

    // Read into a copy, so that nothing is half changed should a read fail.
    std::array<TFilterKlausel, 4> klauseln;
    bool islam = false;
    const TXMLBedingungList list = root.Bedingung();
    const int count = list.Count();
    // Count() is the filter's own number of clauses, count the number of stored elements. With two
    // elements, indexes 0 and 1 are filled and the later clauses keep their defaults; surplus
    // elements are not read.
    for (int i = 0; i < Count(); ++i) {
        // A clause without its element stays empty.
        TFilterKlausel& klausel = klauseln[std::size_t(i)];
        if (i >= count)
            continue;
        const TXMLBedingung bedingung = list.Get(i);
        klausel.SetFeldname(bedingung.Feldname());
        // OperationFromName leaves its argument alone when the name is unknown, so this preset
        // turns an unknown comparison into opOhne, and the clause is then emptied below.
        TOperation vergleich = opOhne;
        OperationFromName(bedingung.Vergleich(), vergleich);
        klausel.SetVergleich(vergleich);
        if (klausel.Feldname().isEmpty() || vergleich == opOhne) {
            klausel.SetInhalt(QString());
            klausel.SetAnzeigeWert(QString());
            continue;
        }
        // The same pattern as for the comparison, but an unknown field type does not drop the
        // clause: it stays with fftUnbekannt.
        TFilterFeldTyp feldTyp = fftUnbekannt;
        FilterFeldTypFromName(bedingung.Feldtyp(), feldTyp);
        klausel.SetFeldTyp(feldTyp);
        klausel.SetInhalt(bedingung.Inhalt());
        klausel.SetAnzeigeWert(bedingung.Anzeigewert());
        // An old code of the religion catalogue.
        if (klausel.Feldname() == QLatin1String("SchuelerKonfessionKennzahl") &&
            klausel.Inhalt() == QLatin1String("A")) {
            // Content and display value change together, so that the dialog text matches the
            // condition; the flag records that this replacement took place during this load.
            klausel.SetInhalt(QStringLiteral("5"));
            klausel.SetAnzeigeWert(QStringLiteral("5"));
            islam = true;
        }
    }
    // Only the exact text "und" links the clauses with AND; anything else, including "Und" or an
    // empty element, reads as OR.
    FUnd = root.Verknuepfung() == QLatin1String("und");
    FMitAbgaengern = root.Mitabgaengern();
    FKlauseln = klauseln;
    FIslamFilter = islam;
}
