// Where the person search's choice lies in the tree: the view changes (A everything, B leavers) by kind of person
// and view, and the path of class names and identifiers in the view that holds after them.
#include "shell/PersonenSuchPfad.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Wraps a plain number as an identifier, so the tables below can compare paths by readable digits.
TOID Id(qint64 value) {
    TOID id;
    id.SetAsInteger(value);
    return id;
}

// The baseline result the other kinds are copied from. Year 10, branch 11, group 111, year data
// 701 and person 601 all differ, so a path that takes the wrong identifier shows up in the text.
// Year and branch are each set in two fields with the same value.
TPersonenSuchErgebnis SchuelerMitGruppe() {
    TPersonenSuchErgebnis e;
    e.Art = TPersonenSuchErgebnis::Schueler;
    e.PersonId = Id(601);
    e.SchuljahrId = e.SJID = Id(10);
    e.SchulgliederungId = e.SGID = Id(11);
    e.GruppeId = Id(111);
    e.JahrgangsdatenId = Id(701);
    return e;
}

// Flattens a path to one line from the root down, for example "TSchule:1 TLehrerListe:4
// TLehrer:501", so a failing row prints both paths in full. An empty path gives an empty string,
// which the "nobody" row relies on.
QString Text(const TSuchPfad& pfad) {
    QStringList teile;
    for (const auto& [klasse, id] : pfad)
        teile << klasse + u':' + id.AsString();
    return teile.join(u' ');
}

TEST(PersonenSuchPfadTest, ViewChangesByKindOfPersonAndView) {
    const TPersonenSuchErgebnis schueler = SchuelerMitGruppe();
    TPersonenSuchErgebnis ohneGruppe = schueler;
    // Here "no group" is the identifier -1; the path test below uses a default TOID for the same
    // case, so both forms have to count as no group.
    ohneGruppe.GruppeId = Id(-1);
    TPersonenSuchErgebnis lehrer;
    lehrer.Art = TPersonenSuchErgebnis::Lehrer;
    lehrer.PersonId = Id(501);
    TPersonenSuchErgebnis verantwortlicher = schueler;
    verantwortlicher.Art = TPersonenSuchErgebnis::Verantwortlicher;
    TPersonenSuchErgebnis abgaenger = schueler;
    abgaenger.Abgaenger = true;
    // Copied from the leaver, so Abgaenger stays true and GruppeKomplett alone accounts for the
    // different result in the last row.
    TPersonenSuchErgebnis ganzeGruppe = abgaenger;
    ganzeGruppe.GruppeKomplett = true;

    struct TFall {
        const char* name;
        TPersonenSuchErgebnis ergebnis;
        // In order: the kind of view (0 everything, 1 one year, 2 one branch, 3 the current year),
        // the year and branch shown as text, and the identifier of the current year.
        TSuchAnsicht ansicht;
        // A set of bits, not a single choice: a leaver of another year needs both changes at once.
        unsigned erwartet;
    };
    // The same pupil of year 10 gives both answers in view 3: with current year 20 everything must
    // be shown, with current year 10 nothing changes. People without a group and teachers don't
    // hang below a year, so views 1 and 2 can't hold them even when the year matches, while view 3
    // can.
    const TFall faelle[] = {
        {"everything shown", schueler, {0, "", "", Id(20)}, aaKeine},
        {"the pupil's year shown", schueler, {1, "10", "", Id(20)}, aaKeine},
        {"another year shown", schueler, {1, "20", "", Id(20)}, aaAllesZeigen},
        {"the pupil's branch shown", schueler, {2, "10", "11", Id(20)}, aaKeine},
        {"another branch shown", schueler, {2, "10", "12", Id(20)}, aaAllesZeigen},
        {"an earlier year while the current is shown", schueler, {3, "", "", Id(20)}, aaAllesZeigen},
        {"the current year while it is shown", schueler, {3, "", "", Id(10)}, aaKeine},
        {"a pupil without group in one year", ohneGruppe, {1, "10", "", Id(20)}, aaAllesZeigen},
        {"a pupil without group in the current year", ohneGruppe, {3, "", "", Id(20)}, aaKeine},
        {"a teacher in one branch", lehrer, {2, "10", "11", Id(20)}, aaAllesZeigen},
        {"a teacher in the current year", lehrer, {3, "", "", Id(20)}, aaKeine},
        {"a guardian in one year", verantwortlicher, {1, "10", "", Id(20)}, aaAllesZeigen},
        {"a leaver", abgaenger, {0, "", "", Id(20)}, aaAbgaengerZeigen},
        {"a leaver of another year", abgaenger, {1, "20", "", Id(20)}, aaAllesZeigen | aaAbgaengerZeigen},
        {"a leaver whose whole group was asked for", ganzeGruppe, {0, "", "", Id(20)}, aaKeine},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(PersonenSuchAenderungen(f.ergebnis, f.ansicht), f.erwartet) << f.name;
}

// The view passed here is the one that holds after the changes, so each person is given only with
// views that can show them.
TEST(PersonenSuchPfadTest, PathsByKindOfPersonAndViewAfterTheChanges) {
    // The identifiers of the fixed nodes come from the caller, because the search result carries
    // only those of the person, year, branch and group.
    TSuchPfadKontext k;
    k.Schule = Id(1);
    k.SchuljahrListe = Id(2);
    k.SchuelerOhneZuordnungListe = Id(3);
    k.LehrerListe = Id(4);
    const TPersonenSuchErgebnis schueler = SchuelerMitGruppe();
    TPersonenSuchErgebnis ohneGruppe = schueler;
    ohneGruppe.GruppeId = TOID();
    TPersonenSuchErgebnis lehrer;
    lehrer.Art = TPersonenSuchErgebnis::Lehrer;
    lehrer.PersonId = Id(501);
    TPersonenSuchErgebnis verantwortlicher = schueler;
    verantwortlicher.Art = TPersonenSuchErgebnis::Verantwortlicher;

    // The tail shared by all paths through a group. Only the part before it depends on the view:
    // view 0 goes through the list of years, view 3 hangs the year directly below the school, view
    // 1 starts at the year and view 2 at the branch.
    const QString gruppe = QStringLiteral("TSchulgliederung:11 TGruppe:111 TAktiveJahrgangsdaten:701");
    struct TFall {
        const char* name;
        TPersonenSuchErgebnis ergebnis;
        int ansicht;
        QString erwartet;
    };
    // A pupil in a group ends at the year data 701, one without a group at the pupil 601 itself. A
    // guardian has no node of their own and leads to the pupil's path.
    const TFall faelle[] = {
        {"pupil, everything", schueler, 0, "TSchule:1 TSchuljahrListe:2 TSchuljahr:10 " + gruppe},
        {"pupil, one year", schueler, 1, "TSchuljahr:10 " + gruppe},
        {"pupil, one branch", schueler, 2, gruppe},
        {"pupil, current year", schueler, 3, "TSchule:1 TSchuljahr:10 " + gruppe},
        {"pupil without group", ohneGruppe, 3, "TSchule:1 TSchuelerOhneZuordnungListe:3 TSchueler:601"},
        {"teacher", lehrer, 0, "TSchule:1 TLehrerListe:4 TLehrer:501"},
        {"guardian", verantwortlicher, 0, "TSchule:1 TSchuljahrListe:2 TSchuljahr:10 " + gruppe},
        {"nobody", TPersonenSuchErgebnis(), 0, ""},
    };
    for (const TFall& f : faelle)
        EXPECT_EQ(Text(PersonenSuchPfadFuer(f.ergebnis, f.ansicht, k)), f.erwartet) << f.name;
}

} // namespace
} // namespace verko::test
