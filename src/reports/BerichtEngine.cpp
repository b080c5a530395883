#include "reports/BerichtEngine.h"

#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "reports/BerichtAusdruck.h"
#include "reports/BildAblage.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// The rows of one dataset, read once (a detail dataset: for the current master row).
struct TDaten {
    QStringList Spalten;
    std::vector<bool> Wahrheit;
    std::vector<std::vector<QVariant>> Zeilen;
    int Zeile = 0; // the current row

    int Spalte(const QString& name) const {
        for (int i = 0; i < Spalten.size(); ++i)
            if (Spalten.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// Cells of this size and more that hold bytes (photos) go to the run's picture store as they are read: the rows
// keep their place, and only the current row's bytes are in memory.
constexpr qsizetype kAuslagernAb = 16 * 1024;

// A cell's bytes in the picture store, and whether they hold a picture (read once from their header).
struct TAusgelagert {
    TBildAblage::TStelle Stelle;
    bool Bild = false;
};

// The bytes when they hold a picture (only the header is read), else none.
QByteArray Lesbar(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    QBuffer puffer;
    puffer.setData(bytes);
    puffer.open(QIODevice::ReadOnly);
    return QImageReader(&puffer).canRead() ? bytes : QByteArray();
}

// The rows come one at a time from the connection (a text of one statement; several are read as a whole), each
// large binary cell moved to the store on the way.
void Lesen(TSqlQuery& query, TDaten& daten, const QString& name, TBildAblage& ablage) {
    QString text = query.SQL().trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    if (text.contains(QLatin1Char(';')))
        query.Open();
    else
        query.OpenStreamed();
    daten = TDaten();
    for (int i = 0; i < query.ColumnCount(); ++i) {
        daten.Spalten << query.FieldName(i);
        daten.Wahrheit.push_back(TReportDatenModul::IstWahrheitsSpalte(query.FieldType(i)));
    }
    for (; !query.Eof(); query.Next()) {
        std::vector<QVariant> zeile;
        zeile.reserve(std::size_t(daten.Spalten.size()));
        for (int i = 0; i < daten.Spalten.size(); ++i) {
            QVariant wert = query.FieldValueByIndex(i);
            if (wert.metaType().id() == QMetaType::QByteArray && wert.toByteArray().size() >= kAuslagernAb) {
                const QByteArray bytes = wert.toByteArray();
                try {
                    wert = QVariant::fromValue(TAusgelagert{ablage.Ablegen(bytes), !Lesbar(bytes).isEmpty()});
                } catch (const EBildAblageFehler& e) {
                    throw EBerichtAusdruckFehler(
                        QStringLiteral("Das Feld \"%1.%2\" im Datensatz %3 lässt sich nicht zwischenspeichern, der "
                                       "Bericht wurde nicht erstellt: %4")
                            .arg(name, daten.Spalten.at(i))
                            .arg(daten.Zeilen.size() + 1)
                            .arg(e.Message()));
                }
            }
            zeile.push_back(std::move(wert));
        }
        daten.Zeilen.push_back(std::move(zeile));
    }
    query.Close();
}

// The template's objects with their expressions read once.
struct TObjekt {
    const TBerichtObjekt* Vorlage = nullptr;
    std::optional<TBerichtTextVorlage> Text;
    std::optional<TBerichtAusdruck> Ankreuz;
    TPageFont Schrift;
    // A text's item with all that does not change from row to row (font, alignment, frame): copied per row.
    TPageText Muster;
};

struct TBand {
    const TBerichtBand* Vorlage = nullptr;
    std::vector<TObjekt> Objekte;
};

class TLauf : public IBerichtKontext {
public:
    TLauf(const TReportTemplate& vorlage, TSqlConnection& connection, const TFunctions& funktionen,
          std::function<QByteArray()> logo, QDate datum, double dpi)
        : FVorlage(vorlage), FConnection(connection), FFunktionen(funktionen), FLogoQuelle(std::move(logo)),
          FDatum(datum), FDpi(dpi) {
        FMessBild = QImage(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(dpi / 0.0254);
        FMessBild.setDotsPerMeterX(dpm);
        FMessBild.setDotsPerMeterY(dpm);
    }

    void Vorbereiten(TPageModel& model) {
        const double breiteMm = FVorlage.A5 ? 148 : 210;
        const double hoeheMm = FVorlage.A5 ? 210 : 297;
        QSizeF groesse(Px(breiteMm), Px(hoeheMm));
        if (FVorlage.Quer)
            groesse.transpose();
        model.Clear();
        model.SetPage(groesse, FVorlage.Quer ? QPageLayout::Landscape : QPageLayout::Portrait, FDpi);
        FSeitenHoehe = groesse.height();

        FTitel = Band(FVorlage.Titel);
        FSeitenkopf = Band(FVorlage.Seitenkopf);
        FSeitenfuss = Band(FVorlage.Seitenfuss);
        FZusammenfassung = Band(FVorlage.Zusammenfassung);
        FStammzeile = Band(FVorlage.Stammzeile);
        for (const TBerichtGruppe& g : FVorlage.Gruppen) {
            FGruppenAusdruck.emplace_back(g.Ausdruck);
            FGruppenKopf.push_back(Band(g.Kopf));
            FGruppenFuss.push_back(Band(g.Fuss));
        }
        for (const TBerichtDetail& d : FVorlage.Details)
            FDetailZeilen.push_back(Band(d.Zeile));

        // Datasets without a master run once; details per master row.
        for (const TBerichtDatenmenge& d : FVorlage.Datenmengen)
            if (d.Master.isEmpty())
                Ausfuehren(d, nullptr);

        // The page count for TotalPages needs a pass before: it only measures (the texts that make a band taller
        // and the page breaks they give) and places nothing. A template that never names it takes one pass.
        if (NenntGesamtSeiten()) {
            FNurZaehlen = true;
            Layout(model);
            FNurZaehlen = false;
            FGesamtSeiten = model.Count();
        }
        Layout(model);
    }

    // --- IBerichtKontext ---
    bool Feld(const QString& datenmenge, const QString& feld, QVariant& wert, bool& wahrheit) const override {
        if (!Zelle(datenmenge, feld, wert, wahrheit))
            return false;
        if (wert.metaType() == QMetaType::fromType<TAusgelagert>())
            wert = Wert(wert);
        return true;
    }

    // A cell of the current row as kept: a large one by its place in the store.
    bool Zelle(const QString& datenmenge, const QString& feld, QVariant& wert, bool& wahrheit) const {
        // An expression asks for its fields row after row by the same texts: a field found before is found again by
        // the addresses of those texts (the entry keeps its own references, so no other text can take them over).
        const TDaten* gefunden = nullptr;
        int spalte = -1;
        for (const TFeldOrt& ort : FFeldOrte)
            if (ort.Datenmenge.constData() == datenmenge.constData() && ort.Feld.constData() == feld.constData() &&
                ort.Datenmenge.size() == datenmenge.size() && ort.Feld.size() == feld.size()) {
                gefunden = ort.Daten;
                spalte = ort.Spalte;
                break;
            }
        if (!gefunden) {
            const auto it = FDaten.find(datenmenge.toLower());
            if (it == FDaten.end())
                return false;
            spalte = it->second.Spalte(feld);
            if (spalte < 0)
                return false;
            gefunden = &it->second;
            if (FFeldOrte.size() < 256)
                FFeldOrte.push_back({datenmenge, feld, gefunden, spalte});
        }
        const TDaten& d = *gefunden;
        wahrheit = d.Wahrheit[std::size_t(spalte)];
        // Assigned from the row itself: a conditional expression would copy it into a temporary first.
        if (d.Zeile < int(d.Zeilen.size()))
            wert = d.Zeilen[std::size_t(d.Zeile)][std::size_t(spalte)];
        else
            wert = QVariant();
        return true;
    }

    // A cell as read: the bytes of a stored one read back.
    QVariant Wert(const QVariant& zelle) const {
        if (zelle.metaType() != QMetaType::fromType<TAusgelagert>())
            return zelle;
        return FAblage->Lesen(zelle.value<TAusgelagert>().Stelle);
    }

    QVariant Variable(const QString& name) const override {
        if (name == QLatin1String("PAGE"))
            return FSeite;
        if (name == QLatin1String("TOTALPAGES"))
            return FGesamtSeiten;
        if (name == QLatin1String("LINE"))
            return FZeile;
        return FDatum;
    }

    QVariant Aggregat(const TBerichtAusdruck* ausdruck) const override {
        if (!ausdruck)
            return FAggregatEnde - FAggregatAnfang;
        TDaten* stamm = Stamm();
        if (!stamm)
            return 0;
        const int gemerkt = stamm->Zeile;
        double summe = 0;
        bool ganz = true;
        for (int i = FAggregatAnfang; i < FAggregatEnde; ++i) {
            stamm->Zeile = i;
            const QVariant wert = ausdruck->Auswerten(*this);
            if (wert.isNull())
                continue;
            QString text = wert.toString();
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double zahl = wert.metaType().id() == QMetaType::QString ? text.toDouble(&ok) : wert.toDouble(&ok);
            if (ok) {
                summe += zahl;
                ganz = ganz && wert.metaType().id() != QMetaType::Double;
            }
        }
        stamm->Zeile = gemerkt;
        if (ganz)
            return qint64(summe);
        return summe;
    }

    const TFunctions& Funktionen() const override { return FFunktionen; }

private:
    double Px(double mm) const { return mm / 25.4 * FDpi; }

    // Whether any text, check box or group expression of the template names the page count.
    bool NenntGesamtSeiten() const {
        const auto nennt = [](const QString& text) {
            return text.contains(QLatin1String("totalpages"), Qt::CaseInsensitive);
        };
        const auto band = [&](const TBerichtBand& b) {
            return std::any_of(b.Objekte.begin(), b.Objekte.end(),
                               [&](const TBerichtObjekt& o) { return nennt(o.Text); });
        };
        if (band(FVorlage.Titel) || band(FVorlage.Seitenkopf) || band(FVorlage.Seitenfuss) ||
            band(FVorlage.Zusammenfassung) || band(FVorlage.Stammzeile))
            return true;
        for (const TBerichtGruppe& g : FVorlage.Gruppen)
            if (nennt(g.Ausdruck) || band(g.Kopf) || band(g.Fuss))
                return true;
        for (const TBerichtDetail& d : FVorlage.Details)
            if (band(d.Zeile))
                return true;
        return false;
    }

    TDaten* Stamm() const {
        if (FVorlage.StammDaten.isEmpty())
            return nullptr;
        const auto it = FDaten.find(FVorlage.StammDaten.toLower());
        return it == FDaten.end() ? nullptr : const_cast<TDaten*>(&it->second);
    }

    TBand Band(const TBerichtBand& vorlage) {
        TBand band;
        band.Vorlage = &vorlage;
        for (const TBerichtObjekt& o : vorlage.Objekte) {
            TObjekt objekt;
            objekt.Vorlage = &o;
            if (o.Art == TBerichtObjektArt::Text) {
                objekt.Text.emplace(o.Text);
                objekt.Schrift.Family = o.Schrift.Familie.value_or(FVorlage.SchriftFamilie.isEmpty()
                                                                       ? QString::fromLatin1(kReportFontFamily)
                                                                       : FVorlage.SchriftFamilie);
                objekt.Schrift.PointSize = o.Schrift.Groesse.value_or(FVorlage.SchriftGroesse);
                objekt.Schrift.Bold = o.Schrift.Fett.value_or(FVorlage.SchriftFett);
                objekt.Schrift.Italic = o.Schrift.Kursiv.value_or(FVorlage.SchriftKursiv);
                objekt.Muster.Font = objekt.Schrift;
                objekt.Muster.Alignment =
                    Qt::AlignTop | (o.Ausrichtung == TBerichtAusrichtung::Rechts  ? Qt::AlignRight
                                    : o.Ausrichtung == TBerichtAusrichtung::Mitte ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft);
                objekt.Muster.WordWrap = o.Umbruch;
                objekt.Muster.Frame = o.Rahmen;
            } else if (o.Art == TBerichtObjektArt::Ankreuz) {
                objekt.Ankreuz.emplace(o.Text);
            } else if (o.Art == TBerichtObjektArt::Bild && !o.Feld.isEmpty()) {
                const qsizetype punkt = o.Feld.indexOf(QLatin1Char('.'));
                if (punkt <= 0)
                    throw EBerichtAusdruckFehler(
                        QStringLiteral("Das Bildfeld \"%1\" nennt keine Datenmenge.").arg(o.Feld));
            }
            band.Objekte.push_back(std::move(objekt));
        }
        return band;
    }

    void Ausfuehren(const TBerichtDatenmenge& d, const TDaten* master) {
        TSqlQuery query(FConnection);
        query.SetSQL(d.SQL);
        for (const QString& parameter : query.ParamNames()) {
            const int spalte = master ? master->Spalte(parameter) : -1;
            if (spalte < 0)
                throw EBerichtAusdruckFehler(
                    QStringLiteral("Der Parameter \":%1\" der Datenmenge \"%2\" ist kein Feld ihrer Stammdatenmenge.")
                        .arg(parameter, d.Name));
            query.SetParam(parameter, master->Zeile < int(master->Zeilen.size())
                                          ? Wert(master->Zeilen[std::size_t(master->Zeile)][std::size_t(spalte)])
                                          : QVariant());
        }
        Lesen(query, FDaten[d.Name.toLower()], d.Name, *FAblage);
    }

    // --- Layout ---
    // The metrics of a font on the measuring device, made once a run: making them resolves the font anew.
    const QFontMetricsF& Metriken(const TPageFont& schrift) const {
        // Mostly the font asked for last: found again without walking the map, nor copying its family for a key.
        if (FLetzteMetriken != FMetriken.end()) {
            const auto& [family, groesse, fett, kursiv, unterstrichen] = FLetzteMetriken->first;
            if (groesse == schrift.PointSize && fett == schrift.Bold && kursiv == schrift.Italic &&
                unterstrichen == schrift.Underline && family == schrift.Family)
                return FLetzteMetriken->second;
        }
        auto key = std::make_tuple(schrift.Family, schrift.PointSize, schrift.Bold, schrift.Italic, schrift.Underline);
        auto it = FMetriken.find(key);
        if (it == FMetriken.end())
            it = FMetriken.emplace(std::move(key), QFontMetricsF(schrift.ToQFont(), const_cast<QImage*>(&FMessBild)))
                     .first;
        FLetzteMetriken = it;
        return it->second;
    }

    double TextHoehe(const TObjekt& o, const QString& text) const {
        const QFontMetricsF& metrics = Metriken(o.Schrift);
        const int flags = o.Vorlage->Umbruch ? int(Qt::TextWordWrap) : 0;
        return metrics.boundingRect(QRectF(0, 0, Px(o.Vorlage->Breite), 1e7), flags, text).height();
    }

    double Breite(const TPageFont& schrift, const QString& text) const {
        const QFontMetricsF& metrics = Metriken(schrift);
        double breite = 0;
        for (const QString& zeile : text.split(QLatin1Char('\n')))
            breite = qMax(breite, metrics.horizontalAdvance(zeile));
        return breite;
    }

    // True when a text of Latin letters surely fits a width. Shaping a text is the layout's dearest step, and most
    // texts fit: their width is the sum of their letters' advances, corrected by what each pair of neighbours adds
    // or takes away when shaped together (kerning), with a hundredth to spare. A pair that shapes into one glyph (a
    // ligature) would be counted twice by overlapping pairs: such a text is measured. A crude sum with a tenth to
    // spare settles most texts without looking at their pairs.
    bool PasstSicher(const TPageFont& schrift, const QString& text, double breite) const {
        const QFontMetricsF& metrics = Metriken(schrift);
        // The last font asked for is asked again mostly: its tables are found without a lookup.
        if (FVorschubFont != &metrics) {
            FVorschubFont = &metrics;
            FVorschubTabelle = &FVorschuebe[&metrics];
            if (FVorschubTabelle->Zeichen.empty())
                FVorschubTabelle->Zeichen.assign(kLateinEnde, -1);
        }
        TVorschuebe& vorschuebe = *FVorschubTabelle;
        double summe = 0;
        for (const QChar c : text) {
            if (c.unicode() >= kLateinEnde || c.unicode() < 0x20)
                return false;
            double& vorschub = vorschuebe.Zeichen[c.unicode()];
            if (vorschub < 0)
                vorschub = metrics.horizontalAdvance(c);
            summe += vorschub;
        }
        if (summe * 1.1 <= breite)
            return true;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const char16_t a = text[i - 1].unicode();
            const char16_t b = text[i].unicode();
            double korrektur = 0;
            if (a >= 0x20 && a < 0x80 && b >= 0x20 && b < 0x80) {
                // The pairs of printable ASCII letters in a flat table, the others by their codes.
                if (vorschuebe.Ascii.empty())
                    vorschuebe.Ascii.assign(kAsciiPaare, kUngemessen);
                double& eintrag = vorschuebe.Ascii[std::size_t(a - 0x20) * 0x60 + std::size_t(b - 0x20)];
                if (eintrag == kUngemessen)
                    eintrag = Paarkorrektur(schrift, metrics, a, b, vorschuebe.Zeichen[a] + vorschuebe.Zeichen[b]);
                korrektur = eintrag;
            } else {
                const quint32 schluessel = quint32(a) << 16 | b;
                auto it = vorschuebe.Paare.find(schluessel);
                if (it == vorschuebe.Paare.end())
                    it = vorschuebe.Paare
                             .emplace(schluessel, Paarkorrektur(schrift, metrics, a, b,
                                                                vorschuebe.Zeichen[a] + vorschuebe.Zeichen[b]))
                             .first;
                korrektur = it->second;
            }
            if (std::isnan(korrektur))
                return false;
            summe += korrektur;
        }
        return summe * 1.01 <= breite;
    }

    // What shaping the pair together adds to the sum of its two advances; NaN for a ligature.
    double Paarkorrektur(const TPageFont& schrift, const QFontMetricsF& metrics, char16_t a, char16_t b,
                         double vorschuebe) const {
        const QString paar = QString(QChar(a)) + QChar(b);
        const double korrektur = metrics.horizontalAdvance(paar) - vorschuebe;
        // A ligature as wide as its letters changes no sum.
        if (korrektur == 0)
            return 0;
        QTextLayout layout(paar, schrift.ToQFont(), const_cast<QImage*>(&FMessBild));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphen = 0;
        for (const QGlyphRun& lauf : layout.glyphRuns())
            glyphen += lauf.glyphIndexes().size();
        return glyphen == 2 ? korrektur : std::numeric_limits<double>::quiet_NaN();
    }

    // A text on one line stays inside its box: shrunk (to six tenths of its size at the least) when the template
    // asks for it, and cut with "..." where it is still too wide.
    void Einpassen(TPageText& text, bool schrumpfen) const {
        const double breite = text.Box.width();
        if (breite <= 0 || PasstSicher(text.Font, text.Text, breite) || Breite(text.Font, text.Text) <= breite)
            return;
        if (schrumpfen) {
            const double groesse = text.Font.PointSize;
            for (double g = groesse * 0.95; g >= groesse * 0.6 - 1e-9; g -= groesse * 0.05) {
                text.Font.PointSize = g;
                if (Breite(text.Font, text.Text) <= breite)
                    return;
            }
        }
        const QFontMetricsF& metrics = Metriken(text.Font);
        QStringList zeilen = text.Text.split(QLatin1Char('\n'));
        const QChar auslassung(0x2026);
        for (QString& zeile : zeilen) {
            zeile = metrics.elidedText(zeile, Qt::ElideRight, breite);
            // The cut is found by the letters' own advances: kerned pairs and ligatures can leave the cut line a
            // little wider than its box. Then the longest shorter cut with "..." that fits is taken, "..." alone at
            // the least; a cut's width grows with its letters, so it is found by halving, measuring a few cuts
            // instead of every one.
            if (zeile.size() > 1 && metrics.horizontalAdvance(zeile) > breite) {
                const QString vorne = zeile.endsWith(auslassung) ? zeile.chopped(1) : zeile;
                qsizetype passt = 0, zuBreit = vorne.size(); // passt fits (or is 0), zuBreit does not
                while (zuBreit - passt > 1) {
                    const qsizetype mitte = passt + (zuBreit - passt) / 2;
                    if (metrics.horizontalAdvance(vorne.left(mitte) + auslassung) <= breite)
                        passt = mitte;
                    else
                        zuBreit = mitte;
                }
                zeile = vorne.left(passt) + auslassung;
            }
        }
        text.Text = zeilen.join(QLatin1Char('\n'));
    }

    static bool Waechst(const TObjekt& o) { return o.Text && o.Vorlage->Wachsen && o.Vorlage->Umbruch; }

    // The lines of a wrapped text that fit into `hoehe`, and the rest; with `mindestensEine` the first line also
    // when it does not fit (a fresh page must take something).
    std::pair<QString, QString> Teilen(const TObjekt& o, const QString& text, double hoehe, bool mindestensEine) const {
        QString layoutText = text;
        layoutText.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(layoutText, o.Schrift.ToQFont(), const_cast<QImage*>(&FMessBild));
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        qsizetype schnitt = -1;
        for (int n = 0;; ++n) {
            QTextLine zeile = layout.createLine();
            if (!zeile.isValid())
                break;
            zeile.setLineWidth(Px(o.Vorlage->Breite));
            if (y + zeile.height() > hoehe && (n > 0 || !mindestensEine)) {
                schnitt = zeile.textStart();
                break;
            }
            y += zeile.height();
        }
        layout.endLayout();
        if (schnitt < 0)
            return {text, QString()};
        QString vorne = text.left(schnitt);
        QString hinten = text.mid(schnitt);
        while (vorne.endsWith(QLatin1Char('\n')) || vorne.endsWith(QLatin1Char(' ')))
            vorne.chop(1);
        if (hinten.startsWith(QLatin1Char('\n')))
            hinten.remove(0, 1);
        return {vorne, hinten};
    }

    // The texts of the band for the current rows, and its height.
    double Hoehe(const TBand& band, std::vector<QString>& texte) const {
        texte.clear();
        texte.reserve(band.Objekte.size());
        double hoehe = Px(band.Vorlage->Hoehe);
        for (const TObjekt& o : band.Objekte) {
            const bool hoeher = o.Text && o.Vorlage->Wachsen && band.Vorlage->Wachsen;
            // The counting pass needs only the texts that can make the band taller.
            texte.push_back(o.Text && (hoeher || !FNurZaehlen) ? o.Text->Auswerten(*this) : QString());
            if (hoeher)
                hoehe = qMax(hoehe, Px(o.Vorlage->Y) + qMax(Px(o.Vorlage->Hoehe), TextHoehe(o, texte.back())));
        }
        return hoehe;
    }

    // The picture's bytes as stored (shared with the row or the cache, not decoded), or their place in the store
    // (not read); an empty picture when none.
    void Bild(const TBerichtObjekt& o, TPagePicture& bild) {
        bild.Data = BildBytes(o, bild);
    }

    QByteArray BildBytes(const TBerichtObjekt& o, TPagePicture& bild) {
        if (o.Name == QLatin1String(kSchulLogoName)) {
            if (!FLogo)
                FLogo = Lesbar(FLogoQuelle());
            return *FLogo;
        }
        if (!o.Feld.isEmpty()) {
            const qsizetype punkt = o.Feld.indexOf(QLatin1Char('.'));
            QVariant wert;
            bool wahrheit = false;
            if (!Zelle(o.Feld.left(punkt), o.Feld.mid(punkt + 1), wert, wahrheit))
                throw EBerichtAusdruckFehler(QStringLiteral("Das Feld \"%1\" ist unbekannt.").arg(o.Feld));
            if (wert.metaType() == QMetaType::fromType<TAusgelagert>()) {
                const TAusgelagert ausgelagert = wert.value<TAusgelagert>();
                if (ausgelagert.Bild) {
                    bild.Store = FAblage;
                    bild.Place = ausgelagert.Stelle;
                }
                return {};
            }
            return Lesbar(wert.toByteArray());
        }
        if (!o.Datei.isEmpty()) {
            // Only a file in the template's own folder: a template from elsewhere reads no other file.
            const QDir ordner = QFileInfo(FVorlage.FileName).absoluteDir();
            const QFileInfo datei(ordner.absoluteFilePath(o.Datei));
            if (datei.absoluteDir().canonicalPath() != ordner.canonicalPath())
                throw EBerichtAusdruckFehler(
                    QStringLiteral("Die Bilddatei \"%1\" liegt nicht neben der Vorlage.").arg(o.Datei));
            const auto gelesen = FDateiBilder.find(datei.absoluteFilePath());
            if (gelesen != FDateiBilder.end())
                return gelesen->second;
            QFile file(datei.absoluteFilePath());
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? Lesbar(file.readAll()) : QByteArray();
            FDateiBilder.emplace(datei.absoluteFilePath(), bytes);
            return bytes;
        }
        return {};
    }

    // fortsetzung: a later part of a band split over pages, which holds its growing texts only, from the top.
    void Ausgeben(const TBand& band, const std::vector<QString>& texte, double hoehe, bool fortsetzung = false) {
        if (FNurZaehlen) {
            FY += hoehe;
            return;
        }
        TPage& seite = FModel->Page(FModel->Count() - 1);
        const double x0 = Px(FVorlage.RandLinks);
        const double y0 = FY;
        for (std::size_t i = 0; i < band.Objekte.size(); ++i) {
            const TObjekt& objekt = band.Objekte[i];
            const TBerichtObjekt& o = *objekt.Vorlage;
            if (fortsetzung && !Waechst(objekt))
                continue;
            const double oben = fortsetzung ? 0 : Px(o.Y);
            const QRectF box(x0 + Px(o.X), y0 + oben, Px(o.Breite), Px(o.Hoehe));
            switch (o.Art) {
            case TBerichtObjektArt::Text: {
                TPageText text = objekt.Muster;
                text.Box = box;
                if (o.Wachsen && band.Vorlage->Wachsen)
                    text.Box.setHeight(qMax(box.height(), hoehe - oben));
                text.Text = texte[i];
                if (!o.Umbruch)
                    Einpassen(text, o.Schrumpfen);
                seite.Add(std::move(text));
                break;
            }
            case TBerichtObjektArt::Bild: {
                TPagePicture bild;
                bild.Rect = box;
                Bild(o, bild);
                bild.KeepAspect = o.Seitenverhaeltnis;
                if (!bild.IsEmpty())
                    seite.Add(std::move(bild));
                break;
            }
            case TBerichtObjektArt::Ankreuz: {
                TPageCheckBox box2;
                box2.Rect = box;
                box2.Checked = objekt.Ankreuz->AlsWahrheit(*this);
                seite.Add(box2);
                break;
            }
            case TBerichtObjektArt::Linie: {
                TPageLine linie;
                linie.From = QPointF(x0 + Px(o.X), y0 + Px(o.Y));
                linie.To = QPointF(x0 + Px(o.X2), y0 + Px(o.Y2));
                linie.Width = Px(o.Staerke);
                seite.Add(linie);
                break;
            }
            case TBerichtObjektArt::Rechteck: {
                TPageRect rechteck;
                rechteck.Rect = box;
                rechteck.FrameWidth = Px(o.Staerke);
                seite.Add(rechteck);
                break;
            }
            }
        }
        FY += hoehe;
    }

    double Unten() const {
        double unten = FSeitenHoehe - Px(FVorlage.RandUnten);
        if (FSeitenfuss.Vorlage->Vorhanden)
            unten -= Px(FSeitenfuss.Vorlage->Hoehe);
        return unten;
    }

    void NeueSeite() {
        if (FModel->Count() > 0)
            SeitenEnde();
        FModel->NewPage();
        FSeite = FModel->Count();
        // A page holds about as many items as the one before.
        if (!FNurZaehlen && FSeite > 1)
            FModel->Page(FSeite - 1).Reserve(FModel->Page(FSeite - 2).Items().size());
        FY = Px(FVorlage.RandOben);
        if (FSeite == 1 && FTitel.Vorlage->Vorhanden)
            Drucken(FTitel, false);
        if (FSeitenkopf.Vorlage->Vorhanden)
            Drucken(FSeitenkopf, false);
        // The headers of the groups that go on here, as far as they ask for it.
        const int anfang = FAggregatAnfang;
        const int ende = FAggregatEnde;
        for (std::size_t e = 0; e < FOffeneEbenen; ++e)
            if (FVorlage.Gruppen[e].Kopf.Wiederholen)
                Drucken(FGruppenKopf[e], false);
        FAggregatAnfang = anfang;
        FAggregatEnde = ende;
        FSeiteLeerAb = FY;
    }

    void SeitenEnde() {
        if (!FSeitenfuss.Vorlage->Vorhanden)
            return;
        FY = Unten();
        std::vector<QString> texte;
        const double hoehe = Hoehe(FSeitenfuss, texte);
        Ausgeben(FSeitenfuss, texte, hoehe);
    }

    bool SeiteLeer() const { return FY <= FSeiteLeerAb; }

    // A band that does not fit goes onto a new page (unless the page is empty: then it is cut at the bottom).
    void Drucken(const TBand& band, bool umbrechen = true) {
        if (!band.Vorlage->Vorhanden)
            return;
        std::vector<QString> texte;
        double hoehe = Hoehe(band, texte);
        if (umbrechen && FY + hoehe > Unten() && !SeiteLeer()) {
            NeueSeite();
            hoehe = Hoehe(band, texte); // the page number may have changed
        }
        if (umbrechen && FY + hoehe > Unten() && band.Vorlage->Wachsen &&
            std::any_of(band.Objekte.begin(), band.Objekte.end(), Waechst)) {
            Geteilt(band, std::move(texte));
            return;
        }
        Ausgeben(band, texte, hoehe);
    }

    // A band taller than a whole page: its growing texts go on over the next pages, line by line, above the
    // footer; the band's other objects stand on its first part.
    void Geteilt(const TBand& band, std::vector<QString> texte) {
        for (bool fortsetzung = false;; fortsetzung = true) {
            const double platz = Unten() - FY;
            std::vector<QString> jetzt = texte;
            std::vector<QString> rest(texte.size());
            bool weiter = false;
            double hoehe = fortsetzung ? 0 : Px(band.Vorlage->Hoehe);
            for (std::size_t i = 0; i < band.Objekte.size(); ++i) {
                const TObjekt& o = band.Objekte[i];
                if (!Waechst(o))
                    continue;
                const double oben = fortsetzung ? 0 : Px(o.Vorlage->Y);
                auto [vorne, hinten] = Teilen(o, texte[i], platz - oben, SeiteLeer());
                jetzt[i] = vorne;
                rest[i] = hinten;
                weiter = weiter || !hinten.isEmpty();
                hoehe = qMax(hoehe, oben + TextHoehe(o, vorne));
            }
            Ausgeben(band, jetzt, weiter ? platz : hoehe, fortsetzung);
            if (!weiter)
                return;
            NeueSeite();
            texte = std::move(rest);
        }
    }

    void Layout(TPageModel& model) {
        FModel = &model;
        model.Clear();
        FSeite = 0;
        FZeile = 0;
        NeueSeite();
        TDaten* stamm = Stamm();
        const int anzahl = stamm ? int(stamm->Zeilen.size()) : 0;
        const std::size_t ebenen = FGruppenAusdruck.size();
        std::vector<QString> schluessel(ebenen);
        std::vector<int> anfang(ebenen, 0);
        std::vector<QString> neu(ebenen);

        FOffeneEbenen = 0;
        const auto fuesse = [&](std::size_t abEbene, int ende) {
            for (std::size_t e = ebenen; e-- > abEbene;) {
                FAggregatAnfang = anfang[e];
                FAggregatEnde = ende;
                stamm->Zeile = ende - 1;
                FOffeneEbenen = e;
                Drucken(FGruppenFuss[e]);
            }
        };

        for (int i = 0; i < anzahl; ++i) {
            stamm->Zeile = i;
            std::size_t wechsel = ebenen;
            for (std::size_t e = 0; e < ebenen; ++e) {
                neu[e] = FGruppenAusdruck[e].AlsText(*this);
                if (wechsel == ebenen && (i == 0 || neu[e] != schluessel[e]))
                    wechsel = e;
            }
            if (wechsel < ebenen) {
                if (i > 0) {
                    fuesse(wechsel, i);
                    stamm->Zeile = i;
                }
                for (std::size_t e = wechsel; e < ebenen; ++e) {
                    FOffeneEbenen = e;
                    if (FVorlage.Gruppen[e].NeueSeite && i > 0 && !SeiteLeer())
                        NeueSeite();
                    schluessel[e] = neu[e];
                    anfang[e] = i;
                    FAggregatAnfang = i;
                    FAggregatEnde = i + 1;
                    Drucken(FGruppenKopf[e]);
                }
                FOffeneEbenen = ebenen;
                FZeile = 0;
            }
            if (FVorlage.Stammzeile.NeueSeite && i > 0 && !SeiteLeer())
                NeueSeite();
            ++FZeile;
            const int stammZeile = FZeile;
            FAggregatAnfang = ebenen > 0 ? anfang[ebenen - 1] : 0;
            FAggregatEnde = i + 1;
            Drucken(FStammzeile);
            for (std::size_t d = 0; d < FVorlage.Details.size(); ++d) {
                const TBerichtDatenmenge* menge = FVorlage.Datenmenge(FVorlage.Details[d].Daten);
                TDaten& detail = FDaten[menge->Name.toLower()];
                // The second pass reads the rows the first one ran.
                const auto schluessel = std::make_pair(d, i);
                const auto gelesen = FDetailZeilenCache.find(schluessel);
                if (gelesen != FDetailZeilenCache.end()) {
                    detail = gelesen->second;
                } else {
                    Ausfuehren(*menge, stamm);
                    FDetailZeilenCache.emplace(schluessel, detail);
                }
                for (int j = 0; j < int(detail.Zeilen.size()); ++j) {
                    detail.Zeile = j;
                    FZeile = j + 1;
                    Drucken(FDetailZeilen[d]);
                }
                FZeile = stammZeile;
            }
        }
        if (anzahl > 0 && ebenen > 0)
            fuesse(0, anzahl);
        FOffeneEbenen = 0;
        FAggregatAnfang = 0;
        FAggregatEnde = anzahl;
        if (stamm && anzahl > 0)
            stamm->Zeile = anzahl - 1;
        Drucken(FZusammenfassung);
        SeitenEnde();
        if (stamm)
            stamm->Zeile = 0;
    }

    const TReportTemplate& FVorlage;
    TSqlConnection& FConnection;
    const TFunctions& FFunktionen;
    std::function<QByteArray()> FLogoQuelle;
    std::optional<QByteArray> FLogo;
    std::map<QString, QByteArray> FDateiBilder;
    // The large cells of the rows, shared with the pages that show them: freed with the last of them.
    std::shared_ptr<TBildAblage> FAblage = std::make_shared<TBildAblage>();
    QDate FDatum;
    double FDpi;
    QImage FMessBild;
    mutable std::map<std::tuple<QString, double, bool, bool, bool>, QFontMetricsF> FMetriken;
    mutable std::map<std::tuple<QString, double, bool, bool, bool>, QFontMetricsF>::iterator FLetzteMetriken =
        FMetriken.end();
    // The advances of the Latin letters (below U+0250) by font, -1 where not measured yet.
    static constexpr char16_t kLateinEnde = 0x0250;
    // ... and what each pair of neighbours adds to the sum of its two advances, by both letters' codes.
    struct TVorschuebe {
        std::vector<double> Zeichen;
        std::vector<double> Ascii; // kAsciiPaare, kUngemessen where not measured yet
        std::unordered_map<quint32, double> Paare;
    };
    static constexpr std::size_t kAsciiPaare = 0x60 * 0x60;
    static constexpr double kUngemessen = std::numeric_limits<double>::infinity();
    mutable std::map<const QFontMetricsF*, TVorschuebe> FVorschuebe;
    mutable const QFontMetricsF* FVorschubFont = nullptr;
    mutable TVorschuebe* FVorschubTabelle = nullptr;

    struct TFeldOrt {
        QString Datenmenge;
        QString Feld;
        const TDaten* Daten = nullptr; // a node of FDaten: it stays where it is while the run lasts
        int Spalte = -1;
    };
    mutable std::vector<TFeldOrt> FFeldOrte;
    bool FNurZaehlen = false;                                         // the pass that counts the pages
    mutable std::map<QString, TDaten> FDaten;                         // by lower-case name
    std::map<std::pair<std::size_t, int>, TDaten> FDetailZeilenCache; // by detail band and master row
    TBand FTitel, FSeitenkopf, FSeitenfuss, FZusammenfassung, FStammzeile;
    std::vector<TBerichtAusdruck> FGruppenAusdruck;
    std::vector<TBand> FGruppenKopf, FGruppenFuss, FDetailZeilen;

    TPageModel* FModel = nullptr;
    double FSeitenHoehe = 0;
    double FY = 0;
    double FSeiteLeerAb = 0;
    int FSeite = 0;
    int FGesamtSeiten = 0;
    int FZeile = 0;
    int FAggregatAnfang = 0;
    int FAggregatEnde = 0;
    std::size_t FOffeneEbenen = 0; // the group levels whose header stands and whose rows go on
};

} // namespace

TReportEngine::TReportEngine(TSqlConnection& connection, TFunctions funktionen)
    : FConnection(&connection), FFunktionen(std::move(funktionen)) {}

TReportEngine::TReportEngine(TReportDatenModul& modul, TFunctions funktionen)
    : FModul(&modul), FFunktionen(std::move(funktionen)) {}

void TReportEngine::Prepare(const TReportTemplate& vorlage, TPageModel& model) {
    TSqlConnection* connection = FConnection;
    if (FModul) {
        FModul->MyConnection().EnsureConnected();
        connection = &FModul->MyConnection().Connection();
    }
    const auto logo = [this, connection]() -> QByteArray {
        if (FSchulLogo)
            return *FSchulLogo;
        TSqlQuery query(*connection);
        query.SetSQL(QStringLiteral("SELECT Logo FROM schule WHERE Logo IS NOT NULL ORDER BY Id LIMIT 1"));
        query.Open();
        return query.Eof() ? QByteArray() : query.FieldAsBlob(QStringLiteral("Logo"));
    };
    try {
        if (FModul) {
            // The module builds the helper tables that only templates read when one names them.
            QStringList texte;
            for (const TBerichtDatenmenge& d : vorlage.Datenmengen)
                texte << d.SQL;
            FModul->ZusatztabellenBereitstellen(texte);
        }
        TLauf lauf(vorlage, *connection, FFunktionen, logo, Datum.isValid() ? Datum : QDate::currentDate(), Dpi);
        lauf.Vorbereiten(model);
    } catch (const EBerichtAusdruckFehler& e) {
        model.Clear();
        throw EReportTemplateError(vorlage.FehlerText(e.Message()));
    } catch (const ESqlError& e) {
        model.Clear();
        throw EReportTemplateError(vorlage.FehlerText(e.Message()));
    }
}
