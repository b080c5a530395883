/*
 * Builds a synthetic school in a database through generated INSERT statements, draws the pupils'
 * photos, and keeps and prints the timings measured on it. BaueSchule writes years, branches and
 * groups first, then people with their addresses and contacts, then the year records and courses,
 * and last the photos, while it gathers the ids it hands back. Nothing is read back from the
 * database: each id is a base plus an offset, so the later parts recompute the ids that earlier
 * parts wrote, and both formulas must change together. Names and photos derive from a running
 * number, which makes the same arguments give the same school. The growth table is separate and
 * only looks up sizes that Groessen() lists.
 */
#include "BenchSchule.h"

#include <QtCore/QBuffer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace verko::bench {

namespace {

constexpr int kJeGruppe = 25;
constexpr int kZweigeJeJahr = 4;
// The figure is also built into the three subject rows, the letters "DME" and the step 3 * k of
// the enrolment ids. Change them together, or enrolment ids collide and courses point at subjects
// that do not exist.
constexpr int kKurseJeZweig = 3;
constexpr int kErstesJahr = 2016;
// Row ranges of the fixture: identifiers are unique across all tables, as the program's generator hands them out.
constexpr int kSchuljahrBasis = 100;
constexpr int kZweigBasis = 1000;
// Group ids advance by 1000 per school year, so a year may hold at most 1000 groups; 8,000 pupils
// need 320.
constexpr int kGruppeBasis = 100000;
constexpr int kKursBasis = 200000;
constexpr int kSchuelerBasis = 1000000;
constexpr int kVerantwortlicherBasis = 2000000;
constexpr int kJahrgangBasis = 3000000;
constexpr int kSchuelerAdresseBasis = 5000000;
constexpr int kVerantwortlicherAdresseBasis = 6000000;
constexpr int kSchuelerKontaktBasis = 7000000;
constexpr int kVerantwortlicherKontaktBasis = 8000000;
constexpr int kBelegungBasis = 9000000;
// The generator's next block lies above every fixture row.
constexpr int kNaechsterOidBlock = 110000;
constexpr int kZeilenJeInsert = 1000;

const char* const kRufnamenW[] = {"Anna", "Lea", "Marie", "Sophie", "Emma", "Hannah", "Lina", "Mia", "Zoë",
                                  "Charlotte", "Johanna", "Ida", "Luise", "Frieda", "Jana", "Özlem", "Clara"};
const char* const kRufnamenM[] = {"Paul", "Jonas", "Lukas", "Felix", "Maximilian", "Ben", "Elias", "Noah",
                                  "Jürgen", "Emil", "Leon", "Finn", "Moritz", "Henri", "Mehmet", "Theo", "Jan"};
const char* const kNachnamen[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
                                  "Becker", "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein",
                                  "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger",
                                  "Hofmann", "Hartmann", "Lange", "Schmitt", "Werner", "Krause", "Meier", "Lehmann",
                                  "Öztürk", "Yılmaz", "Köhler", "Weiß", "Jäger", "Groß"};
const char* const kStrassen[] = {"Lindenstraße", "Am Wall", "Hauptstraße", "Schulweg", "Birkenallee",
                                 "Kirchgasse", "Gartenstraße", "Mühlenweg"};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// An SQL string literal of a fixture text (the texts are ours: only quotes need doubling).
QString Lit(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Collects the rows of one table and sends them in multi-row INSERTs.
class TEinfuegen {
public:
    TEinfuegen(const TBenchSql& db, QString kopf) : FDb(db), FKopf(std::move(kopf)) {}
    // Sends the rows still waiting. With 2,500 rows, Zeile has sent two statements of 1,000 and
    // the last 500 go out here, so a table is complete only once its object has left scope.
    ~TEinfuegen() { Senden(); }
    TEinfuegen(const TEinfuegen&) = delete;
    TEinfuegen& operator=(const TEinfuegen&) = delete;
    // Takes the finished value list of one row without the parentheses; texts in it must already
    // be quoted, and the values must follow the column order of the header.
    void Zeile(const QString& werte) {
        FZeilen << QLatin1Char('(') + werte + QLatin1Char(')');
        if (FZeilen.size() >= kZeilenJeInsert)
            Senden();
    }

private:
    void Senden() {
        // Without rows the statement would end after VALUES, which is not valid SQL. This happens
        // when the row count is a multiple of kZeilenJeInsert and when courses are switched off.
        if (FZeilen.isEmpty())
            return;
        FDb.Exec(FKopf + QStringLiteral(" VALUES ") + FZeilen.join(QLatin1Char(',')));
        FZeilen.clear();
    }
    // Held by reference, so the TBenchSql must outlive this object: the destructor still sends
    // through it.
    const TBenchSql& FDb;
    QString FKopf;
    QStringList FZeilen;
};

struct TName {
    QString Rufname;
    QString Nachname;
    QString Geschlecht;
};

// Derives a name from the number alone. Even numbers are female and odd ones male, and the calls
// for one number agree on everything but the overlong form.
TName NameVon(int nummer, bool lang) {
    const bool weiblich = nummer % 2 == 0;
    // The unsigned product wraps modulo 2^32 and scatters neighbouring numbers over the lists. The
    // shift leaves 25 bits, so the int is never negative and is fit to be an index.
    const int r = int((quint32(nummer) * 2654435761u) >> 7);
    TName name;
    name.Geschlecht = weiblich ? QStringLiteral("w") : QStringLiteral("m");
    name.Rufname = weiblich ? Text(kRufnamenW[r % std::size(kRufnamenW)]) : Text(kRufnamenM[r % std::size(kRufnamenM)]);
    // Both lists of first names have 17 entries, so r % 17 picks the first name and r / 17 is what
    // remains: the surname does not simply follow from the first name.
    name.Nachname = Text(kNachnamen[(r / 17) % std::size(kNachnamen)]);
    if (nummer % 7 == 3) // double names, as a school has a few
        name.Nachname += QLatin1Char('-') + Text(kNachnamen[(r / 5) % std::size(kNachnamen)]);
    // Runs after the double names and puts its prefix before them, so the two can add up: number
    // 10 meets both conditions and gets a surname of four parts, with Anna-Katharina as first
    // name.
    if (lang && nummer % 5 == 0) {
        name.Nachname = QStringLiteral("Meyer-Lüdenscheidt-") + name.Nachname;
        name.Rufname = weiblich ? QStringLiteral("Anna-Katharina") : QStringLiteral("Karl-Friedrich");
    }
    return name;
}

} // namespace

QString TBenchGroesse::Name() const {
    return Jahre == 1 ? QString::number(Schueler) : QStringLiteral("%1x%2").arg(Schueler).arg(Jahre);
}

const std::vector<TBenchGroesse>& Groessen() {
    // Drucken looks up exactly these pairs of pupils and years. If a size is changed here but not
    // there, its exponent or factor prints as nan.
    static const std::vector<TBenchGroesse> groessen = {{500, 1}, {2000, 1}, {8000, 1}, {2000, 10}};
    return groessen;
}

QByteArray Passfoto(int nummer) {
    QImage bild(600, 800, QImage::Format_RGB32);
    // Seeding with the number makes the noise repeatable. The noise in the red channel compresses
    // badly as JPEG, so the file stays far larger than one of the plain green and blue patterns
    // would be.
    QRandomGenerator zufall(quint32(nummer) + 1);
    for (int y = 0; y < bild.height(); ++y) {
        // Format_RGB32 stores each pixel as one 32-bit QRgb, which is what allows the cast;
        // another format would need another way of writing.
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < bild.width(); ++x)
            zeile[x] = qRgb(120 + int(zufall.bounded(40)), 90 + (x + nummer) % 60, 80 + y % 50);
    }
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPG", 80);
    return bytes;
}

TBenchSchule BaueSchule(const verko::test::TestDatabase& db, const TBenchGroesse& groesse,
                        const TBenchOptionen& optionen) {
    // The temporary TBenchSql and the reference its lambda captures both last until the call
    // returns, which is as long as the builder uses them.
    return BaueSchule(TBenchSql{[&db](const QString& sql) { db.Exec(sql); }}, groesse, optionen);
}

TBenchSchule BaueSchule(const TBenchSql& db, const TBenchGroesse& groesse, const TBenchOptionen& optionen) {
    TBenchSchule schule;
    const int n = groesse.Schueler;
    // A fifth of the pupils changes each year. At 2,000 pupils that is 400, so ten years see 2000
    // + 400 * 9 = 5600 pupils.
    const int wechsel = n / 5;
    // Rounds up, so that a remainder gets a group of its own: 500 pupils make 20 groups, 501 would
    // make 21.
    const int gruppenJeJahr = (n + kJeGruppe - 1) / kJeGruppe;
    schule.SchuelerJemals = n + wechsel * (groesse.Jahre - 1);
    schule.Schulform = 31;

    // This and the next statement are UPDATEs: the rows must already be in the database, as an
    // UPDATE that matches no row changes nothing and reports no error.
    db.Exec(QStringLiteral("UPDATE schule SET Name = 'Lindenschule', Adresse = 'Schulweg 1', PLZ = 12345, "
                           "Ort = 'Brelstad' WHERE Id = 1"));
    db.Exec(QStringLiteral("UPDATE next_oid SET OID = %1").arg(kNaechsterOidBlock));
    db.Exec(QStringLiteral("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES "
                           "(31, 'Oberschule', 11, 'OBS')"));
    db.Exec(QStringLiteral("INSERT INTO ort (Id, Name, PLZ) VALUES (700, 'Brelstad', '12345'), "
                           "(701, 'Neustadt am Rübenberge', '31535')"));

    {
        // The objects are destroyed in reverse order, so the last groups are sent before the
        // branches they name, and those before the years. The tables must accept references to
        // rows that arrive later; the blocks below rely on this too.
        TEinfuegen jahre(db, QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell)"));
        TEinfuegen zweige(db, QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId)"));
        TEinfuegen gruppen(db, QStringLiteral(
                                   "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId)"));
        for (int y = 0; y < groesse.Jahre; ++y) {
            // The last year is 2025 at every size: one year gives 2016 + 10 - 1 + 0 = 2025, ten
            // years run from 2016 to 2025.
            const int jahr = kErstesJahr + 10 - groesse.Jahre + y;
            const bool aktuell = y == groesse.Jahre - 1;
            const int jahrId = kSchuljahrBasis + y;
            schule.Schuljahre << jahrId;
            jahre.Zeile(QStringLiteral("%1, '%2/%3', %4")
                            .arg(jahrId)
                            .arg(jahr)
                            .arg((jahr + 1) % 100, 2, 10, QLatin1Char('0'))
                            .arg(aktuell ? 1 : 0));
            for (int b = 0; b < kZweigeJeJahr; ++b) {
                const int zweig = kZweigBasis + y * 10 + b;
                zweige.Zeile(QStringLiteral("%1, 31, %2").arg(zweig).arg(jahrId));
                if (aktuell)
                    schule.Zweige << zweig;
            }
            for (int g = 0; g < gruppenJeJahr; ++g) {
                const int gruppe = kGruppeBasis + y * 1000 + g;
                // Four groups in a row share a grade, one for each branch, and grades run from 5
                // to 10. Groups 0 to 3 are all "5a", group 23 is "10a", and group 24 starts again
                // as "5b".
                const int stufe = 5 + (g / kZweigeJeJahr) % 6;
                const QString bezeichnung =
                    QStringLiteral("%1%2").arg(stufe).arg(QChar(QLatin1Char('a' + (g / (kZweigeJeJahr * 6)) % 26)));
                gruppen.Zeile(QStringLiteral("%1, '%2', %3, %4")
                                  .arg(gruppe)
                                  .arg(bezeichnung)
                                  .arg(stufe)
                                  .arg(kZweigBasis + y * 10 + g % kZweigeJeJahr));
                if (aktuell)
                    schule.Gruppen << gruppe;
            }
        }
    }

    {
        TEinfuegen personen(db, QStringLiteral(
                                    "INSERT INTO person (Id, Vornamen, Rufname, Nachname, Geburtsdatum, Geschlecht)"));
        TEinfuegen schueler(db, QStringLiteral("INSERT INTO schueler (Id, Aufnahmedatum)"));
        TEinfuegen verantwortliche(
            db, QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art)"));
        TEinfuegen links(db,
                         QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId)"));
        TEinfuegen adressen(db, QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId)"));
        TEinfuegen kontakte(db, QStringLiteral("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Hauptkontakt)"));
        for (int p = 0; p < schule.SchuelerJemals; ++p) {
            const int id = kSchuelerBasis + p;
            const TName name = NameVon(p, optionen.LangeNamen);
            // The index of the year in which the pupil first appears. With 2,000 pupils, 0 to 1999
            // are there from the start, 2000 to 2399 enter in year 1 and 2400 in year 2. With a
            // single year p stays below n, so the division is not reached.
            const int eintritt = p < n ? 0 : (p - n) / wechsel + 1;
            // Makes the pupil turn 10 to 15 in the calendar year of entry. The day below stops at
            // 28, so it is valid in every month.
            const int geburtsjahr = kErstesJahr + 10 - groesse.Jahre + eintritt - 10 - (p % 6);
            personen.Zeile(QStringLiteral("%1, %2, %3, %4, '%5-%6-%7', '%8'")
                               .arg(id)
                               .arg(Lit(name.Rufname + QLatin1Char(' ') + NameVon(p + 7, false).Rufname), Lit(name.Rufname),
                                    Lit(name.Nachname))
                               .arg(geburtsjahr)
                               .arg(1 + p % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + p % 28, 2, 10, QLatin1Char('0'))
                               .arg(name.Geschlecht));
            schueler.Zeile(QStringLiteral("%1, '%2-08-01'").arg(id).arg(geburtsjahr + 10));
            // The pupil and both guardians share this street and the town below, whose ids 700 and
            // 701 are the two rows inserted at the top.
            const QString strasse =
                Lit(QStringLiteral("%1 %2").arg(Text(kStrassen[p % std::size(kStrassen)])).arg(1 + p % 120));
            const int ort = 700 + p % 2;
            adressen.Zeile(QStringLiteral("%1, %2, %3, 1, %4").arg(kSchuelerAdresseBasis + p).arg(id).arg(strasse).arg(ort));
            kontakte.Zeile(QStringLiteral("%1, %2, 0, '0511 %3', 1").arg(kSchuelerKontaktBasis + 2 * p).arg(id).arg(400000 + p));
            kontakte.Zeile(QStringLiteral("%1, %2, 1, 'schueler%3@example.org', 0")
                               .arg(kSchuelerKontaktBasis + 2 * p + 1)
                               .arg(id)
                               .arg(p));
            for (int e = 0; e < 2; ++e) {
                // Numbers the guardians 2p and 2p + 1, so each belongs to one pupil only and
                // siblings do not occur. The first is a woman with the child's surname, overlong
                // form included; the second is a man whose surname is drawn separately.
                const int x = 2 * p + e;
                const int vid = kVerantwortlicherBasis + x;
                const TName eltern = NameVon(x + 100003, false);
                personen.Zeile(QStringLiteral("%1, NULL, %2, %3, NULL, '%4'")
                                   .arg(vid)
                                   .arg(Lit(e == 0 ? Text(kRufnamenW[x % std::size(kRufnamenW)])
                                                   : Text(kRufnamenM[x % std::size(kRufnamenM)])),
                                        Lit(e == 0 ? name.Nachname : eltern.Nachname))
                                   .arg(e == 0 ? QStringLiteral("w") : QStringLiteral("m")));
                verantwortliche.Zeile(QStringLiteral("%1, 1, 1, %2").arg(vid).arg(e));
                // The link reuses the guardian's id, moved up by 500,000. That lands between the
                // guardians and the year records, which start at 3,000,000.
                links.Zeile(QStringLiteral("%1, %2, %3").arg(vid + 500000).arg(id).arg(vid));
                adressen.Zeile(QStringLiteral("%1, %2, %3, 1, %4").arg(kVerantwortlicherAdresseBasis + x).arg(vid).arg(strasse).arg(ort));
                kontakte.Zeile(QStringLiteral("%1, %2, 0, '0170 %3', 1").arg(kVerantwortlicherKontaktBasis + x).arg(vid).arg(1000000 + x));
            }
        }
    }

    {
        TEinfuegen jahrgaenge(db, QStringLiteral(
                                      "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Jahrgangsstufe)"));
        TEinfuegen kurse(db, QStringLiteral("INSERT INTO kurs (Id, Bezeichnung, FachId, SchulgliederungId)"));
        TEinfuegen belegungen(db, QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId, KursId, FachId)"));
        if (optionen.Kurse)
            db.Exec(QStringLiteral("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (51, 'Deutsch', 'D'), "
                                   "(52, 'Mathematik', 'M'), (53, 'Englisch', 'E')"));
        for (int y = 0; y < groesse.Jahre; ++y) {
            const bool aktuell = y == groesse.Jahre - 1;
            if (aktuell && optionen.Kurse)
                for (int b = 0; b < kZweigeJeJahr; ++b)
                    for (int c = 0; c < kKurseJeZweig; ++c)
                        kurse.Zeile(QStringLiteral("%1, '%2 %3', %4, %5")
                                        .arg(kKursBasis + b * kKurseJeZweig + c)
                                        .arg(QLatin1Char("DME"[c]))
                                        .arg(b + 1)
                                        .arg(51 + c)
                                        .arg(kZweigBasis + y * 10 + b));
            for (int k = 0; k < n; ++k) {
                // Each year the window of n pupils moves on by wechsel: at 2,000 pupils year 0
                // holds 0 to 1999, year 1 holds 400 to 2399 and year 9 holds 3600 to 5599, the
                // last pupil created above.
                const int p = y * wechsel + k;
                const int g = k / kJeGruppe;
                // Leaves 20,000 ids per year, so n must not exceed that, or the records of two
                // years would share ids.
                const int jd = kJahrgangBasis + y * 20000 + k;
                // Group and grade follow from the position k in the year, by the same formulas
                // that created the groups; the grade here must stay equal to the one stored with
                // the group.
                jahrgaenge.Zeile(QStringLiteral("%1, %2, %3, 0, %4")
                                     .arg(jd)
                                     .arg(kSchuelerBasis + p)
                                     .arg(kGruppeBasis + y * 1000 + g)
                                     .arg(5 + (g / kZweigeJeJahr) % 6));
                ++schule.Jahrgangsdaten;
                if (!aktuell)
                    continue;
                schule.SchuelerAktuell << kSchuelerBasis + p;
                // The courses are those of the branch the pupil's group belongs to, g %
                // kZweigeJeJahr. Position 130 is in group 5, hence branch 1, and gets courses
                // 200003 to 200005.
                if (optionen.Kurse)
                    for (int c = 0; c < kKurseJeZweig; ++c)
                        belegungen.Zeile(QStringLiteral("%1, %2, %3, %4")
                                             .arg(kBelegungBasis + 3 * k + c)
                                             .arg(jd)
                                             .arg(kKursBasis + (g % kZweigeJeJahr) * kKurseJeZweig + c)
                                             .arg(51 + c));
            }
        }
    }

    if (optionen.Fotos) {
        // Photos are large: a few rows per statement keep each under the server's packet limit.
        for (int i = 0; i < schule.SchuelerAktuell.size(); i += 20) {
            // Each photo is written as a hexadecimal literal, which takes two characters per byte,
            // so a statement is about twice the size of its 20 photos. The picture's number is the
            // position in the list, while the row's id is the pupil's.
            QStringList zeilen;
            for (int j = i; j < std::min<int>(i + 20, schule.SchuelerAktuell.size()); ++j)
                zeilen << QStringLiteral("(%1, 0x%2)")
                              .arg(schule.SchuelerAktuell[j])
                              .arg(QString::fromLatin1(Passfoto(j).toHex()));
            db.Exec(QStringLiteral("INSERT INTO bild (Id, Data) VALUES ") + zeilen.join(QLatin1Char(',')));
        }
    }
    return schule;
}

void TWachstum::Messung(const TBenchGroesse& groesse, double sekunden, double baseline) {
    FMessungen.push_back({groesse, sekunden, baseline});
}

// Returns the first match, so a second measurement of the same size is printed but not used for
// the factors. The pointer is valid only until the next Messung, which may move the vector's
// elements.
const TWachstum::TMessung* TWachstum::Finde(int schueler, int jahre) const {
    for (const TMessung& m : FMessungen)
        if (m.Groesse.Schueler == schueler && m.Groesse.Jahre == jahre)
            return &m;
    return nullptr;
}

void TWachstum::Drucken() const {
    std::printf("\n%s\n", qPrintable(FRoad));
    std::printf("  %-9s %12s %12s %8s\n", "size", "time [ms]", "base [ms]", "ratio");
    for (const TMessung& m : FMessungen)
        std::printf("  %-9s %12.1f %12.1f %8.2f\n", qPrintable(m.Groesse.Name()), m.Sekunden * 1000,
                    m.Baseline * 1000, m.Baseline > 0 ? m.Sekunden / m.Baseline : 0.0);
    // Growth per four times the pupils: log4(t(4n) / t(n)); 1 is linear.
    const auto exponent = [](const TMessung* a, const TMessung* b) {
        // Ten milliseconds growing to 40 give 1, growing to 160 give 2. A missing size or a zero
        // start time yields NAN, so a program that measured only some sizes can still print its
        // table.
        return a && b && a->Sekunden > 0 ? std::log(b->Sekunden / a->Sekunden) / std::log(4.0) : NAN;
    };
    std::printf("  exponent 500->2000: %.2f, 2000->8000: %.2f\n", exponent(Finde(500, 1), Finde(2000, 1)),
                exponent(Finde(2000, 1), Finde(8000, 1)));
    const TMessung* eins = Finde(2000, 1);
    const TMessung* zehn = Finde(2000, 10);
    std::printf("  ten years / one year at 2000: %.2f\n",
                eins && zehn && eins->Sekunden > 0 ? zehn->Sekunden / eins->Sekunden : NAN);
    std::fflush(stdout);
}

} // namespace verko::bench
