/*
 * Lays out the rows of a data source as a list with one column per requested field, for the
 * preview window or a printer. Execute reads the rows twice: the first pass measures the columns,
 * the second places heads, rows and rules, and page numbers follow once the page count is known.
 * Both passes take the cell text from AnzeigeText, so the widths match what is printed. Positions
 * are layout units of the tWinRecord shared by the pages, which creating the first page fills in
 * before measuring. Printing and PDF output lay out a second report at the output's own
 * resolution.
 */
#include "reports/FreierReport.h"

#include "base/TextCase.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "reports/ReportDrucker.h"

#include <QtCore/QDate>
#include <algorithm>
#include <array>

namespace {

// Text that is not a whole number, the empty text included, leaves ok false and counts as not in
// the catalogue, so no lookup is made with a converted 0.
bool IstAbschlussArtDerAnwendung(const QString& id) {
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok && AppData().FindAbschlussArt(TOID(value)) != nullptr;
}

bool IstNachbarschuleDerAnwendung(const QString& id) {
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    return ok && AppData().FindNachbarschule(TOID(value)) != nullptr;
}

// The comparison words of the filter line (not those of the filter dialog).
QString VergleichsText(TOperation op) {
    // The position in this table is the numeric value of TOperation, so the texts must stay in the
    // enum's order; a value outside 0 to 10 gives an empty text.
    static const std::array<const char16_t*, 11> texte = {
        u"ohne",          u"gleich",         u"beginnt mit", u"enthält",  u"größer als", u"kleiner als",
        u"größer gleich", u"kleiner gleich", u"ungleich",    u"ist leer", u"nicht leer"};
    const int index = int(op);
    return index >= 0 && index < int(texte.size()) ? QString::fromUtf16(texte[std::size_t(index)]) : QString();
}

// Codes 0 to 5 become their short names, so 2 prints "G-Kurs". A code outside the table prints as
// its number, text that is no number prints unchanged, and null prints nothing.
QString NiveauText(const QVariant& value) {
    static const std::array<const char*, 6> texte = {"gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-"};
    bool ok = false;
    const int code = value.toInt(&ok);
    if (value.isNull() || !ok)
        return value.isNull() ? QString() : value.toString();
    return code >= 0 && code < int(texte.size()) ? QString::fromLatin1(texte[std::size_t(code)])
                                                 : QString::number(code);
}

} // namespace

// fqu is bound to *FSqlDaten, so FSqlDaten must stay declared before fqu in the class: members are
// initialised in declaration order, whatever the order of this list.
tFreierReport::tFreierReport(QString title, bool preview, const QStringList& strings, TSqlQuery& qu, QObject* owner,
                             TReportDrucker* drucker)
    : IstAbschlussArt(&IstAbschlussArtDerAnwendung), IstNachbarschule(&IstNachbarschuleDerAnwendung),
      FTitle(std::move(title)), FPreview(preview), FStrings(strings), FSqlDaten(std::make_unique<TSqlReportDaten>(qu)),
      fqu(*FSqlDaten), FOwner(owner), FDrucker(drucker ? *drucker : ReportDrucker()) {
    // Built in the body, after the other members are initialised, because tSeiten receives this
    // report and, with a preview, hands it on to the window factory.
    FSeiten = std::make_unique<tSeiten>(*this, FPreview, FOwner, FDrucker);
}

// The rows come straight from the caller's IReportDaten here and FSqlDaten stays null, so the
// other methods must read through fqu.
tFreierReport::tFreierReport(QString title, bool preview, const QStringList& strings, IReportDaten& qu, QObject* owner,
                             TReportDrucker* drucker)
    : IstAbschlussArt(&IstAbschlussArtDerAnwendung), IstNachbarschule(&IstNachbarschuleDerAnwendung),
      FTitle(std::move(title)), FPreview(preview), FStrings(strings), fqu(qu), FOwner(owner),
      FDrucker(drucker ? *drucker : ReportDrucker()) {
    FSeiten = std::make_unique<tSeiten>(*this, FPreview, FOwner, FDrucker);
}

tFreierReport::~tFreierReport() = default;

// The prefix is compared in upper case but the rest is cut from the name as given, which keeps its
// capitals: "GruppeID" gives "GrID". A name without a listed prefix comes back unchanged.
QString tFreierReport::AbgekuerzterSpaltenname(const QString& name) {
    struct TKuerzel {
        const char* Prefix;
        const char* Kurz;
    };
    // LEHRMITTEL never matches a column of the report view (those are named Lernmittel...); kept as it stands.
    static const TKuerzel kuerzel[] = {{"SCHUELER", "Sh"}, {"EIGENSCHAFT", "Eg"},    {"GRUPPE", "Gr"},
                                       {"LEHRER", "Le"},   {"LEHRMITTEL", "Lm"},     {"VERANTW1", "V1"},
                                       {"VERANTW2", "V2"}, {"JAHRGANGSDATEN", "Jgd"}};
    const QString gross = UpperCase(name);
    for (const TKuerzel& k : kuerzel) {
        const QString prefix = QString::fromLatin1(k.Prefix);
        if (gross.startsWith(prefix))
            return QString::fromLatin1(k.Kurz) + name.mid(prefix.size());
    }
    return name;
}

QString tFreierReport::FilterZeile(const TFilter* filter) {
    if (!filter)
        return {};
    QString text;
    for (int i = 0; i < TFilter::Count(); ++i) {
        const TFilterKlausel& klausel = filter->GetFilterKlausel(i);
        if (klausel.Feldname().isEmpty())
            continue;
        // The connecting word depends on text already collected, not on the index, so skipped
        // clauses leave no stray "und" or "oder" at the start.
        if (!text.isEmpty())
            text += filter->Und() ? QStringLiteral(" und ") : QStringLiteral(" oder ");
        // The three values go into one arg call, which replaces the markers in a single pass; a
        // "%1" typed into the filter's content is therefore printed as it is.
        text += QStringLiteral("%1 is %2 %3")
                    .arg(klausel.Feldname(), VergleichsText(klausel.Vergleich()), klausel.Inhalt());
    }
    return text.isEmpty() ? QString() : QStringLiteral("Filter: ") + text;
}

// A column the data source does not have prints as empty text instead of failing. The three
// identifier columns print the designation from a neighbouring column, and the level columns go
// through NiveauText.
QString tFreierReport::AnzeigeText(const QString& column) const {
    if (fqu.FieldIndex(column) < 0)
        return {};
    // The designation is printed only when the identifier is not empty and the catalogue knows it;
    // otherwise the cell stays empty. Testing imKatalog first matters because calling an empty
    // std::function throws.
    const auto katalogText = [this, &column](const std::function<bool(const QString&)>& imKatalog,
                                             const QString& bezeichnung) {
        const QString id = fqu.FieldText(column);
        return !id.isEmpty() && imKatalog && imKatalog(id) ? fqu.FieldText(bezeichnung) : QString();
    };
    if (SameText(column, QStringLiteral("SchuelerAbschlussId")))
        return katalogText(IstAbschlussArt, QStringLiteral("SchuelerAbschlussBezeichnung"));
    if (SameText(column, QStringLiteral("SchuelerElternEntscheidungId")))
        return katalogText(IstNachbarschule, QStringLiteral("SchuelerElternEntscheidung"));
    if (SameText(column, QStringLiteral("SchuelerElternWunschId")))
        return katalogText(IstNachbarschule, QStringLiteral("SchuelerElternWunsch"));
    if (SameText(column, QStringLiteral("Niveau")) || SameText(column, QStringLiteral("Kursniveau")))
        return NiveauText(fqu.FieldValue(column));
    return fqu.FieldText(column);
}

void tFreierReport::SeitenKopf(tSeite& seite) {
    const QDate datum = Datum.isValid() ? Datum : QDate::currentDate();
    seite.AddText(0, seite.GetAktZeile(), fSchule, 15);
    // This overload takes the line and then the font size, while the one above takes x, y, text
    // and size; both begin with two ints, so mixing them up still compiles.
    seite.AddText(seite.GetAktZeile(), 10, datum.toString(QStringLiteral("dd.MM.yyyy")), tAlign::Rechts, {});
    seite.Writeln();
    seite.AddText(seite.GetAktZeile(), 10, fJahrgang, tAlign::Rechts, {});
    seite.Writeln();
    seite.AddText(0, seite.GetAktZeile(), FTitle, 14);
    seite.Writeln();
    if (FQuer)
        seite.AddText(0, seite.GetAktZeile(),
                      QStringLiteral("Die Spalten passen nicht auf eine Seite im Hochformat: "
                                     "die Liste steht im Querformat."),
                      9);
    seite.Writeln();
    const QString filterZeile = FilterZeile(fFilter);
    if (!filterZeile.isEmpty()) {
        seite.AddText(0, seite.GetAktZeile(), filterZeile, 9);
        seite.Writeln();
    }
    // The heads are shortened with the bold font they are painted in, and only if SpaltenEinpassen
    // has narrowed the columns.
    for (int c = 0; c < FStrings.size(); ++c)
        seite.SetColHeaderText(c, FGekuerzt ? Gekuerzt(AbgekuerzterSpaltenname(FStrings[c]), c, true)
                                            : AbgekuerzterSpaltenname(FStrings[c]));
    seite.Writeln();
    // The rule sits a tenth of a centimetre above the next row: with 38 units per centimetre,
    // rnd(3.8) is 4 units.
    seite.AddLine(seite.GetAktZeile() - rnd(FSeiten->fRec().cm * 0.1));
}

// Converts the printer's page width through inches into layout units and takes off the left margin
// twice, once for each side. A page of 2480 dots at 300 dpi is 793 units at 96 dpi before the
// margins. The size of the preview window plays no part.
int tFreierReport::Seitenbreite() const {
    const tWinRecord& rec = FSeiten->fRec();
    const int aufloesung = FSeiten->fPreview() ? rec.dpi : rec.PrinterDPI;
    const TReportDrucker& drucker = FSeiten->Drucker();
    return int(double(drucker.PageWidth()) / drucker.Dpi() * aufloesung) - 2 * rec.AbstandLinks * rec.cm;
}

// Gaps count only between columns: widths 100, 50 and 80 with a gap of 19 make 268.
int tFreierReport::Gesamtbreite() const {
    const tWinRecord& rec = FSeiten->fRec();
    int breite = 0;
    for (std::size_t c = 0; c < rec.fColWidth.size(); ++c)
        breite += rec.fColWidth[c] + (c > 0 ? rec.SpaltenAbstand : 0);
    return breite;
}

// Must run after the columns are measured and before the first head is written, because SeitenKopf
// reads both flags set here.
void tFreierReport::SpaltenEinpassen(tSeite& seite) {
    FQuer = false;
    FGekuerzt = false;
    tWinRecord& rec = FSeiten->fRec();
    if (Gesamtbreite() <= Seitenbreite())
        return;
    // Too wide for a portrait page: the list turns to landscape, and its head says so.
    if (FSeiten->Drucker().Orientation() == QPageLayout::Portrait) {
        // The orientation is set on the printer object itself, so it stays in force after this
        // layout. The column widths need no new measuring, since they depend on the resolution and
        // not on the page's direction.
        FSeiten->Drucker().SetOrientation(QPageLayout::Landscape);
        seite.CalcAbmessungen();
        FQuer = true;
        if (FSeiten->fForm())
            FSeiten->fForm()->SeitenGeaendert();
        if (Gesamtbreite() <= Seitenbreite())
            return;
    }
    // Still too wide: every column gets its share of the page, its texts cut at its edge.
    const int abstaende = rec.SpaltenAbstand * std::max(0, int(rec.fColWidth.size()) - 1);
    // The gaps keep their size and only the columns shrink: with 1000 units of page, 38 of gaps
    // and 1924 of columns the factor is 0.5. The lower limits of 1 prevent a negative share and a
    // division by zero.
    const double faktor = double(std::max(1, Seitenbreite() - abstaende)) / std::max(1, Gesamtbreite() - abstaende);
    for (int& breite : rec.fColWidth)
        breite = std::max(1, int(breite * faktor));
    FGekuerzt = true;
}

// Uses the same 10 point font as the measuring in Execute, bold for heads, so that uncut texts
// compare equal to their column. Characters are dropped from the end until the rest fits together
// with "…"; in a very narrow column "…" alone remains.
QString tFreierReport::Gekuerzt(const QString& text, int spalte, bool kopf) const {
    const ITextMessung& canvas = FSeiten->Canvas();
    TPageFont font;
    font.PointSize = 10;
    font.Bold = kopf;
    const int breite = FSeiten->fRec().fColWidth[std::size_t(spalte)];
    if (canvas.TextWidth(font, text) <= breite)
        return text;
    QString kurz = text;
    while (!kurz.isEmpty() && canvas.TextWidth(font, kurz + QStringLiteral("…")) > breite)
        kurz.chop(1);
    return kurz + QStringLiteral("…");
}

// The reference stays valid while further pages are added, because FSeiten holds each page by
// pointer; Clear ends its life.
tSeite& tFreierReport::NeueSeiteMitKopf() {
    tSeite& seite = FSeiten->NeueSeite();
    SeitenKopf(seite);
    return seite;
}

void tFreierReport::Execute() {
    FSeiten->BeginnUpdate();
    // A data source that was open is rewound and left open, while one opened here is closed again,
    // also on an exception.
    const bool warOffen = fqu.Active();
    try {
        tWinRecord& rec = FSeiten->fRec();
        // The page has to exist before measuring: creating it sets the resolution and spacing in
        // rec on which the widths depend.
        tSeite* seite = &FSeiten->NeueSeite();
        rec.fColWidth.assign(std::size_t(FStrings.size()), 0);

        if (warOffen)
            fqu.First();
        else
            fqu.Open();

        const ITextMessung& canvas = FSeiten->Canvas();
        TPageFont font;
        font.PointSize = 10;
        font.Bold = true;
        for (int c = 0; c < FStrings.size(); ++c)
            rec.fColWidth[std::size_t(c)] = canvas.TextWidth(font, AbgekuerzterSpaltenname(FStrings[c]));
        font.Bold = false;
        for (; !fqu.Eof(); fqu.Next())
            for (int c = 0; c < FStrings.size(); ++c)
                rec.fColWidth[std::size_t(c)] =
                    std::max(rec.fColWidth[std::size_t(c)], canvas.TextWidth(font, AnzeigeText(FStrings[c])));
        // Measuring has run to the end of the rows, so the second pass needs the first row again.
        fqu.First();
        SpaltenEinpassen(*seite);

        SeitenKopf(*seite);
        // Starting with the first row's group avoids a break before it. Only neighbouring rows are
        // compared, so the rows must arrive ordered by group for each group to stay together.
        QVariant gruppeId = fqu.FieldValue(QStringLiteral("GruppeID"));
        int anzahl = 0;
        while (!fqu.Eof()) {
            const QVariant id = fqu.FieldValue(QStringLiteral("GruppeID"));
            if (fGruppenWechsel && id != gruppeId) {
                gruppeId = id;
                // Remembers where the list ended on the page being left; the page number is
                // written there after the loop.
                seite->fSeitenZahlZeile = seite->GetAktZeile();
                seite = &NeueSeiteMitKopf();
            }
            for (int c = 0; c < FStrings.size(); ++c)
                seite->SetColText(c, FGekuerzt ? Gekuerzt(AnzeigeText(FStrings[c]), c) : AnzeigeText(FStrings[c]));
            seite->AddLine(seite->GetAktZeile() - rnd(rec.cm * 0.1));
            seite->Writeln();
            ++anzahl;
            fqu.Next();
            // GetAktZeile is in layout units and needs Faktor to compare with the page height.
            // After the last row no page is started, so the total stays on that row's page.
            if (!fqu.Eof() && rec.yProz(85) < seite->GetAktZeile() * rec.Faktor) {
                seite->fSeitenZahlZeile = seite->GetAktZeile();
                seite = &NeueSeiteMitKopf();
            }
        }

        seite->AddLine(seite->GetAktZeile() - rnd(rec.cm * 0.1));
        seite->AddText(seite->GetAktZeile(), 8, QStringLiteral("Summe: %1").arg(anzahl), tAlign::Links, {true});
        seite->fSeitenZahlZeile = seite->GetAktZeile();
        seite->Writeln();

        // Page numbers need the total, so they are added in a final run over the finished pages.
        const int count = FSeiten->Count();
        for (int i = 0; i < count; ++i) {
            tSeite& s = FSeiten->GetSeite(i);
            s.AddText(s.fSeitenZahlZeile + 1, 8, QStringLiteral("Seite: %1/%2").arg(i + 1).arg(count), tAlign::Rechts,
                      {true});
        }
        if (!warOffen)
            fqu.Close();
    } catch (...) {
        // Active is asked again because Open itself may have thrown.
        if (!warOffen && fqu.Active())
            fqu.Close();
        FSeiten->EndUpdate();
        throw;
    }
    FSeiten->EndUpdate();
}

void tFreierReport::Show() {
    Execute();
    if (FSeiten->fForm())
        FSeiten->fForm()->ShowModal();
}

void tFreierReport::Drucken() {
    DruckenAuf(FDrucker);
}

void tFreierReport::DruckenPdf(const QString& datei) {
    TPdfReportDrucker pdf(datei, FDrucker.Dpi());
    pdf.SetOrientation(FDrucker.Orientation());
    DruckenAuf(pdf);
}

// The copy reads the same fqu, so printing moves the row position of this report's data. A new
// setting that callers can make on the report must be copied here too, or printouts will ignore
// it.
void tFreierReport::DruckenAuf(TReportDrucker& drucker) {
    tFreierReport druck(FTitle, false, FStrings, fqu, FOwner, &drucker);
    druck.fFilter = fFilter;
    druck.fSchule = fSchule;
    druck.fJahrgang = fJahrgang;
    druck.fGruppenWechsel = fGruppenWechsel;
    druck.IstAbschlussArt = IstAbschlussArt;
    druck.IstNachbarschule = IstNachbarschule;
    druck.Datum = Datum;
    druck.Execute();
    druck.FSeiten->Drucken(FTitle);
}

// Execute appends to the existing pages, so they are removed first; otherwise the list would
// appear twice.
void tFreierReport::Reload() {
    FSeiten->Clear();
    Execute();
}
