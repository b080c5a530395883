// The person search's decisions as tables over fixture references: the icons, the guardian tree, the sort orders
// and the incremental search with its expiry.
#include "operations/PersonenSuche.h"
#include "model/LehrerReferenz.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"
#include "support/QStringPrinter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

TEST(PersonenSucheTest, StatusAndGenderIcons) {
    // Indexed by the numeric status, 0 to 13, with -1 for no icon. The array and the loop's upper
    // bound belong together: a further status needs both an entry here and a higher bound.
    const int erwartet[] = {-1, 13, 13, 13, 16, 14, 14, 14, 15, 15, -1, 15, 15, -1};
    for (int status = 0; status <= 13; ++status)
        EXPECT_EQ(SchuelerStatusBild(TJahrgangsdatenStatus(status)), erwartet[status]) << status;
    EXPECT_EQ(SchuelerGeschlechtBild(gWeiblich), 10);
    EXPECT_EQ(SchuelerGeschlechtBild(gMaennlich), 11);
    // An unspecified gender shares the icon of male pupils. Teachers use different numbers, 9 and
    // 18, so the two functions are not interchangeable.
    EXPECT_EQ(SchuelerGeschlechtBild(gUnbestimmt), 11);
    EXPECT_EQ(LehrerGeschlechtBild(gWeiblich), 9);
    EXPECT_EQ(LehrerGeschlechtBild(gMaennlich), 18);

    const TDateTime heute = TDateTime::Now();
    // A leaving date in the past wins over everything else: the last teacher is also on leave and
    // seconded and still gets 16. A leaving date in the future does not count yet, so the third
    // one shows 13 for the leave. A default TDateTime means that no leaving date is set.
    const struct {
        TDateTime zugang, abgang;
        bool beurlaubt;
        const char* abgeordnet;
        int bild;
    } lehrer[] = {
        {heute - 400, TDateTime(), false, "", -1},
        {heute - 400, heute - 10, false, "", 16},
        {heute - 400, heute + 10, true, "", 13},
        {heute - 400, TDateTime(), false, "Gymnasium Nord", 13},
        {heute - 400, heute - 10, true, "Gymnasium Nord", 16},
    };
    for (const auto& l : lehrer) {
        TLehrerReferenz ref;
        ref.SetZugang(l.zugang);
        ref.SetAbgang(l.abgang);
        ref.SetzzBeurlaubt(l.beurlaubt);
        ref.SetAbgeordnetAn(QString::fromUtf8(l.abgeordnet));
        EXPECT_EQ(LehrerStatusBild(ref), l.bild) << l.abgang.ToGermanDate().toStdString() << l.abgeordnet;
    }
}

// The input keeps the references of one guardian next to each other, as the grouping expects them.
// The tree is built twice from the same list, without and with the restriction to current records.
TEST(PersonenSucheTest, GuardianTreeGroupsConsecutiveReferencesOfOneGuardian) {
    // Guardian 1 has two pupils, one of them with an old record; guardian 2 has only a leaver;
    // guardian 3 has only a record that is not current; guardian 4 has the same record twice.
    const struct {
        qint64 verantwortlicher;
        const char* schueler;
        const char* gruppe;
        const char* kuerzel;
        bool aktuell;
        TJahrgangsdatenStatus status;
    } zeilen[] = {
        {1, "Anna", "7b", "RS", true, jgdsNormal},  {1, "Ben", "5a", "GY", true, jgdsNormal},
        {1, "Ben", "4a", "GS", false, jgdsNormal},  {2, "Carl", "9c", "RS", true, jgdsAbgang},
        {3, "Dora", "8a", "RS", false, jgdsNormal}, {4, "Emil", "6a", "RS", true, jgdsNormal},
        {4, "Emil", "6a", "RS", true, jgdsNormal},
    };
    TVerantwortlichenReferenzListe liste;
    for (const auto& z : zeilen) {
        auto ref = std::make_unique<TVerantwortlicherReferenz>();
        ref->VerantwortlicherID() = TOID(z.verantwortlicher);
        ref->SetSchuelerRufname(QString::fromLatin1(z.schueler));
        ref->SetGruppe(QString::fromLatin1(z.gruppe));
        ref->SetSchulformKuerzel(QString::fromLatin1(z.kuerzel));
        ref->SetAktuell(z.aktuell);
        ref->SetSchuelerStatus(z.status);
        liste.Add(std::move(ref));
    }
    // Writes the tree as one line so that a single comparison covers order, grouping and lists:
    // identifier, children, then in brackets the groups, the school forms and whether the head is
    // shown normal or grey.
    const auto text = [](const std::vector<TVerantwortlichenGruppe>& baum) {
        QStringList gruppen;
        for (const TVerantwortlichenGruppe& g : baum) {
            QStringList kinder;
            for (const TVerantwortlicherReferenz* k : g.Kinder)
                kinder << k->SchuelerRufname();
            // Each arg() call fills the lowest placeholders still open, so the identifier takes
            // %1, the three strings take %2 to %4 and the status takes %5. Reordering the calls
            // would mix up the fields.
            gruppen << QStringLiteral("%1:%2[%3;%4;%5]")
                           .arg(g.Kopf->VerantwortlicherID().AsInteger())
                           .arg(kinder.join(QLatin1Char(',')), g.Kopf->GruppenListe(), g.Kopf->SchulformKuerzelListe())
                           .arg(g.Kopf->StatusNormal() ? QStringLiteral("normal") : QStringLiteral("grau"));
        }
        return gruppen.join(QLatin1Char(' '));
    };
    // The leaver's guardian is missing; one guardian of two pupils heads both, with the sorted comma lists.
    EXPECT_EQ(text(VerantwortlichenBaum(liste, false)),
              QStringLiteral("1:Anna,Ben,Ben[4a,5a,7b;GS,GY,RS;normal] 3:Dora[8a;RS;grau] 4:Emil,Emil[6a;RS;normal]"));
    // Restricted to current records, Ben's 4a disappears together with its GS, and guardian 3 has
    // no reference left and drops out. Guardian 4 keeps both children, while the duplicate group
    // and school form appear once in the lists.
    EXPECT_EQ(text(VerantwortlichenBaum(liste, true)),
              QStringLiteral("1:Anna,Ben[5a,7b;GY,RS;normal] 4:Emil,Emil[6a;RS;normal]"));
}

TEST(PersonenSucheTest, SortOrders) {
    // The group names are unique, so they identify the rows in the expected orders. Two rows share
    // the name Anna Müller to show what happens on a tie, and "meier" is in lower case to show
    // that case does not decide.
    const struct {
        const char* nach;
        const char* ruf;
        int stufe;
        TJahrgangsdatenStatus status;
        TGeschlecht geschlecht;
        const char* schuljahr;
        const char* gruppe;
    } schueler[] = {
        {"Müller", "Anna", 7, jgdsNormal, gWeiblich, "23/24", "7b"},
        {"meier", "Ben", 5, jgdsAbgang, gMaennlich, "22/23", "5a"},
        {"Müller", "Anna", 5, jgdsVersetzung, gMaennlich, "22/23", "5c"},
        {"Zander", "Ärne", 9, jgdsNormal, gWeiblich, "23/24", "9a"},
    };
    std::vector<std::unique_ptr<TSchuelerReferenz>> refs;
    for (const auto& s : schueler) {
        auto r = std::make_unique<TSchuelerReferenz>();
        r->SetNachname(QString::fromUtf8(s.nach));
        r->SetRufname(QString::fromUtf8(s.ruf));
        r->SetJahrgangsstufe(s.stufe);
        r->SetStatus(s.status);
        r->SetGeschlecht(s.geschlecht);
        r->SetSchuljahrBezeichnung(QString::fromLatin1(s.schuljahr));
        r->SetGruppeBezeichnung(QString::fromLatin1(s.gruppe));
        refs.push_back(std::move(r));
    }
    // Names in the server's order: "Ärne" as "Aerne", before "Anna".
    const struct {
        // By surname 5c comes before 7b although the input has them the other way round, so the
        // comparison itself must break the tie between the two Anna Müllers. By status the order
        // is normal, Versetzung, Abgang; by gender the male pupils come first.
        TSchuelerSpalte spalte;
        const char* reihe; // groups of the sorted references
    } faelle[] = {
        {ssNachname, "5a,5c,7b,9a"},   {ssRufname, "9a,7b,5c,5a"},   {ssStatus, "7b,9a,5c,5a"},
        {ssGeschlecht, "5a,5c,7b,9a"}, {ssSchuljahr, "5a,5c,7b,9a"}, {ssGruppe, "5a,5c,7b,9a"},
    };
    for (const auto& f : faelle) {
        // Holds plain pointers for sorting; refs keeps the ownership and its order, so each column
        // starts from the same input.
        std::vector<const TSchuelerReferenz*> reihe;
        for (const auto& r : refs)
            reihe.push_back(r.get());
        // The comparison returns a negative, zero or positive number, and only a negative one puts
        // a before b. References that compare equal keep their input order, which makes the
        // expected results unambiguous.
        std::stable_sort(reihe.begin(), reihe.end(), [&f](const TSchuelerReferenz* a, const TSchuelerReferenz* b) {
            return SchuelerVergleich(*a, *b, f.spalte) < 0;
        });
        QStringList gruppen;
        for (const TSchuelerReferenz* r : reihe)
            gruppen << r->GruppeBezeichnung();
        EXPECT_EQ(gruppen.join(QLatin1Char(',')), QString::fromLatin1(f.reihe)) << int(f.spalte);
    }

    // Teachers without a job title come first.
    TLehrerReferenz ohne, mit, auch;
    // The surname is chosen to sort last, so that coming first by job title can only be due to the
    // missing title.
    ohne.SetNachname(QStringLiteral("Zorn"));
    mit.SetNachname(QStringLiteral("Abel"));
    mit.DienstbezeichnungId() = TOID(5);
    auch.DienstbezeichnungId() = TOID(6);
    EXPECT_LT(LehrerVergleich(ohne, QString(), mit, QStringLiteral("Studienrat"), lsDienstbezeichnung), 0);
    // The same pair with the sides swapped: the sign has to turn around, or sorting with this
    // comparison would be unreliable.
    EXPECT_GT(LehrerVergleich(mit, QStringLiteral("Studienrat"), ohne, QString(), lsDienstbezeichnung), 0);
    // The titles are compared as text and not by identifier: "Oberstudienrat" comes before
    // "Studienrat" although its identifier 6 is the higher one.
    EXPECT_LT(
        LehrerVergleich(auch, QStringLiteral("Oberstudienrat"), mit, QStringLiteral("Studienrat"), lsDienstbezeichnung),
        0);
    EXPECT_GT(LehrerVergleich(ohne, QString(), mit, QString(), lsNachname), 0);

    // Guardians by call name, then surname.
    TVerantwortlicherReferenz x, y;
    x.SetNachname(QStringLiteral("Berg"));
    x.SetRufname(QStringLiteral("Eva"));
    y.SetNachname(QStringLiteral("Adam"));
    y.SetRufname(QStringLiteral("eva"));
    // "Eva" and "eva" count as equal, so the surname decides and Berg comes after Adam. A
    // comparison by character code would put the capital E first and give a negative result.
    EXPECT_GT(VerantwortlichenVergleich(x, y, vsRufname), 0);
    EXPECT_GT(VerantwortlichenVergleich(x, y, vsNachname), 0);
}

TEST(PersonenSucheTest, IncrementalSearch) {
    // The flag puts the call name in front of the surname, so the last key starts with "Ärne" and
    // "ärnez" reaches into "Zander". The two names follow each other without a separator.
    const QStringList schluessel = {SuchSchluessel(QStringLiteral("Meier"), QStringLiteral("Ben"), false),
                                    SuchSchluessel(QStringLiteral("Müller"), QStringLiteral("Anna"), false),
                                    SuchSchluessel(QStringLiteral("Müller"), QStringLiteral("Anton"), false),
                                    SuchSchluessel(QStringLiteral("Zander"), QStringLiteral("Ärne"), true)};
    // The first matching row wins and case does not matter: "m" stops at Meier, "MÜ" at the first
    // Müller, and "müllerant" passes Anna and reaches Anton. "MeierBenjamin" is longer than the
    // key for Meier, Ben and still finds it. Without a match the result is -1.
    const struct {
        const char* text;
        int zeile;
    } faelle[] = {
        {"m", 0}, {"MÜ", 1}, {"müllerant", 2}, {"ärnez", 3}, {"x", -1}, {"", -1}, {"MeierBenjamin", 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(InkrementelleSuche(schluessel, QString::fromUtf8(f.text)), f.zeile) << f.text;

    // The time is passed in with each key, in milliseconds, so the expiry can be tested without
    // waiting.
    TSuchEingabe eingabe;
    EXPECT_EQ(eingabe.Anzeige(), QStringLiteral("-"));
    EXPECT_EQ(eingabe.Taste(QStringLiteral("m"), 1000), QStringLiteral("m"));
    EXPECT_EQ(eingabe.Taste(QStringLiteral("ü"), 2500), QStringLiteral("mü"));
    // The pause is measured from the previous key, not from the first: 4500 - 2500 = 2000 still
    // continues the text, although 3500 have passed since the "m". One more, 6501 - 4500 = 2001,
    // starts a new text with the key just pressed.
    EXPECT_EQ(eingabe.Taste(QStringLiteral("l"), 4500), QStringLiteral("mül")); // 2 seconds still count
    EXPECT_EQ(eingabe.Taste(QStringLiteral("z"), 6501), QStringLiteral("z"));   // expired
    // Drops the text at once, without waiting for the expiry, and the display returns to its
    // initial "-".
    eingabe.Zuruecksetzen();
    EXPECT_EQ(eingabe.Anzeige(), QStringLiteral("-"));
}

} // namespace
} // namespace verko::test
