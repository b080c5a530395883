// The statements of the reads that fill whole lists: a group's year records with every pupil in full, a branch's
// courses and the membership lists of a group and a branch. Each fixture pupil carries a picture, an address, a
// contact, an attribute value, a procedure, a special-needs row, a guardian with an address and the memberships (a
// teacher sits in the class conference as well); the reads must send as many statements for four pupils as for one.
#include "CatalogueDbTest.h"

#include "model/AdressenListe.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/AttributWerteListe.h"
#include "model/ExportSchuelerListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/KontakteListe.h"
#include "model/KurseListe.h"
#include "model/LehrerListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"
#include "persistence/VisListenweiseRead.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <type_traits>

namespace verko::test {
namespace {

class ListReadStatementsTest : public CatalogueDbTest {
protected:
    ListReadStatementsTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
             "(211, 0, '7a', 7, 21)");
        Exec("INSERT INTO fach (Id, Bezeichnung) VALUES (41, 'Deutsch')");
        Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ) VALUES (51, 'Bus', 0)");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (61, 'Lernen')");
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, FachId, SchulgliederungId) VALUES (71, 0, 'De-1', 41, "
             "21), (72, 0, 'De-2', 41, 21)");
        // A teacher in the class conference: read by the readers of a single read.
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (900, 'Lea', 'Lehrer', 'w')");
        Exec("INSERT INTO lehrer (Id) VALUES (900)");
        Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (99900, 900, 211)");
        AppData().LehrerListe()->SetObjectState(posClean);
    }

    // Pupil n with everything the full read reads, and guardian n + 500 with an address.
    void SchuelerHinzu(int anzahl) {
        for (int i = 0; i < anzahl; ++i, ++FNaechster) {
            const int s = FNaechster, v = FNaechster + 500, j = FNaechster + 10000;
            Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'R%1', 'N%1', "
                                "'m'), (%2, 'R%2', 'N%2', 'w')")
                     .arg(s)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(s));
            Exec(QStringLiteral("INSERT INTO bild (Id, Data) VALUES (%1, NULL)").arg(s));
            Exec(QStringLiteral("INSERT INTO verantwortlicher (Id) VALUES (%1)").arg(v));
            Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                                "(%1, %2, %3)")
                     .arg(s + 20000)
                     .arg(s)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse) VALUES (%1, %2, 'Weg %2'), "
                                "(%3, %4, 'Weg %4')")
                     .arg(s + 30000)
                     .arg(s)
                     .arg(v + 30000)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (%1, %2, 0, '0401')")
                     .arg(s + 40000)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO attributwert (Id, Wert, TypId, SchuelerId) VALUES (%1, 'ja', 51, %2)")
                     .arg(s + 50000)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (%1, "
                                "'Kur', '2015-01-01', '2015-02-01', %2)")
                     .arg(s + 60000)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (%1, %2, 211, "
                                "0)")
                     .arg(j)
                     .arg(s));
            Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (%1, %2, 61)")
                     .arg(s + 70000)
                     .arg(j));
            Exec(QStringLiteral("INSERT INTO belegung (Id, KursId, FachId, JahrgangsdatenId) VALUES (%1, 71, 41, %2)")
                     .arg(s + 80000)
                     .arg(j));
            Exec(QStringLiteral("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (%1, %2, 211), (%3, %4, "
                                "211)")
                     .arg(s + 90000)
                     .arg(s)
                     .arg(v + 90000)
                     .arg(v));
            for (const char* tabelle : {"gesamtkonferenz", "schulvorstand"})
                Exec(QStringLiteral("INSERT INTO %1 (Id, PersonId, SchulgliederungId) VALUES (%2, %3, 21)")
                         .arg(QString::fromLatin1(tabelle))
                         .arg(s + 100000)
                         .arg(s));
            Exec(QStringLiteral("INSERT INTO fachkonferenzteilnahme (Id, FachId, PersonId, SchulgliederungId) VALUES "
                                "(%1, 41, %2, 21)")
                     .arg(s + 100000)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId) VALUES (%1, %2, 211)")
                     .arg(v + 110000)
                     .arg(v));
            Exec(QStringLiteral("INSERT INTO elternschaft (Id, VerantwortlicherId, SchulgliederungId) VALUES (%1, %2, "
                                "21)")
                     .arg(v + 120000)
                     .arg(v));
        }
    }

    // The statements a read sends (transactions included); the texts for a failure's message.
    struct TZaehlung {
        int Anzahl = 0;
        QStringList Texte;
    };
    template <class F> TZaehlung Zaehle(F&& lesen) {
        ClearLog();
        lesen();
        TZaehlung z;
        for (const QString& line : SqlLog())
            if (!line.contains(QStringLiteral("[Params]"))) {
                ++z.Anzahl;
                z.Texte << line.left(100);
            }
        return z;
    }

    int FNaechster = 1000;
};

// What a read gave a person: state, names and what it owns, a pupil's guardians with theirs.
QString Abbild(const TPerson& person) {
    QStringList teile{ObjectStateAsString(person.ObjectState()), person.Nachname()};
    for (const TAdresse* adresse : *person.Adressen())
        teile << adresse->Strasse();
    for (const TKontakt* kontakt : *person.Kontakte())
        teile << kontakt->Adresse();
    if (const auto* schueler = qobject_cast<const TSchueler*>(&person)) {
        for (const TAttributWert* wert : *schueler->Attribute())
            teile << wert->Wert();
        for (const TBefristeterVorgang* vorgang : *schueler->BefristeteVorgaenge())
            teile << vorgang->Vorgang();
        for (const TSchuelerVerantwortlicher* link : *schueler->Verantwortliche())
            teile << QStringLiteral("[%1]").arg(Abbild(*link->Verantwortlicher()));
    }
    return teile.join(QLatin1Char(' '));
}

template <class TListe> QStringList Mitglieder(const TListe& liste) {
    QStringList mitglieder;
    for (const auto* eintrag : liste) {
        if constexpr (std::is_base_of_v<TElternschaftenListe, TListe>)
            mitglieder << Abbild(*eintrag->Verantwortlicher());
        else
            mitglieder << Abbild(*eintrag->Person());
    }
    mitglieder.sort();
    return mitglieder;
}

// Each list read in full: its persons as a read of each by itself gives them, in a number of statements that does
// not grow with the pupils; the course list with its enrolment counts likewise.
TEST_F(ListReadStatementsTest, ListReadsFillEveryPersonInAsManyStatementsForManyPupilsAsForOne) {
    struct TRunde {
        std::vector<TZaehlung> Zaehlungen;
        QStringList Schueler, Einzeln, Sonderpaed, Kurse;
        std::vector<QStringList> Mitglieder;
    };
    const auto lesen = [&] {
        TRunde r;
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        auto gruppe = std::make_unique<TGruppe>();
        gruppe->OID() = TOID(211);
        auto gliederung = std::make_unique<TSchulgliederung>();
        gliederung->OID() = TOID(21);
        r.Zaehlungen.push_back(Zaehle([&] { gruppe->Jahrgangsdaten()->Read(); }));
        for (const TAktiveJahrgangsdaten* jgd : *gruppe->Jahrgangsdaten()) {
            r.Schueler << Abbild(*jgd->GetSchueler());
            TSchueler einzeln;
            einzeln.OID() = jgd->GetSchueler()->OID();
            einzeln.Read();
            r.Einzeln << Abbild(einzeln);
            r.Sonderpaed << QStringLiteral("%1 %2")
                                .arg(ObjectStateAsString(jgd->JGDSonderpaedListe()->ObjectState()))
                                .arg(jgd->JGDSonderpaedListe()->Count());
        }
        r.Zaehlungen.push_back(Zaehle([&] { gliederung->Kurse()->Read(); }));
        for (const TKurs* kurs : *gliederung->Kurse())
            r.Kurse << QStringLiteral("%1:%2").arg(kurs->Bezeichnung()).arg(kurs->Belegungszahl());
        const auto mitglieder = [&](auto& liste) {
            r.Zaehlungen.push_back(Zaehle([&] { liste.Read(); }));
            r.Mitglieder.push_back(Mitglieder(liste));
        };
        mitglieder(*gruppe->Klassenkonferenzteilnahmen());
        mitglieder(*gruppe->Elternschaften());
        mitglieder(*gliederung->GetFachkonferenzteilnahmen());
        mitglieder(*gliederung->GetGesamtkonferenzteilnahmen());
        mitglieder(*gliederung->GetSchulvorstandteilnahmen());
        mitglieder(*gliederung->Elternschaften());
        return r;
    };
    SchuelerHinzu(1);
    lesen(); // what is read once per program run
    const TRunde einer = lesen();
    SchuelerHinzu(3);
    const TRunde vier = lesen();

    const char* namen[] = {
        "year records",       "courses",      "class conference", "group parents", "subject conference",
        "overall conference", "school board", "branch parents"};
    ASSERT_EQ(vier.Zaehlungen.size(), std::size(namen));
    for (std::size_t i = 0; i < std::size(namen); ++i)
        EXPECT_EQ(vier.Zaehlungen[i].Anzahl, einer.Zaehlungen[i].Anzahl)
            << namen[i] << "\n"
            << vier.Zaehlungen[i].Texte.join('\n').toStdString();

    ASSERT_EQ(vier.Schueler.size(), 4);
    EXPECT_EQ(vier.Schueler, vier.Einzeln) << "each pupil as its own full read gives it";
    EXPECT_EQ(vier.Schueler.first(), "posClean N1000 Weg 1000 0401 ja Kur [posClean N1500 Weg 1500]");
    EXPECT_EQ(vier.Sonderpaed, QStringList(4, QStringLiteral("posClean 1")));
    EXPECT_EQ(vier.Kurse, QStringList({"De-1:4", "De-2:0"}));
    const QString schueler = QStringLiteral("posClean N1000 Weg 1000 0401 ja Kur [posClean N1500 Weg 1500]");
    const QString verantwortlicher = QStringLiteral("posClean N1500 Weg 1500");
    ASSERT_EQ(vier.Mitglieder.size(), 6u);
    for (const QStringList& liste : vier.Mitglieder)
        ASSERT_EQ(liste.size(), liste.contains(schueler) && liste.contains(verantwortlicher) ? 9 : 4);
    EXPECT_TRUE(vier.Mitglieder[0].contains(schueler) && vier.Mitglieder[0].contains(verantwortlicher) &&
                vier.Mitglieder[0].contains("posClean Lehrer"))
        << "the class conference holds pupils, guardians and the teacher";
    for (int i : {1, 2, 5})
        EXPECT_EQ(vier.Mitglieder[i].first(), verantwortlicher) << namen[i + 2];
    for (int i : {3, 4})
        EXPECT_EQ(vier.Mitglieder[i].first(), schueler) << namen[i + 2];
}

// A pupil's guardians come in the order of their kind and, within a kind, of their links, as the pupil's own read
// gives them, whichever order the server hands the rows over in: read with its group and in an export's list.
TEST_F(ListReadStatementsTest, APupilsGuardiansComeInTheOrderOfTheirKindInEveryListRead) {
    SchuelerHinzu(2);
    // Pupil 1000 gets three more guardians; links and kinds disagree in their order. Pupil 1001 keeps its one.
    const std::pair<int, int> weitere[] = {{20003, 2}, {20001, 5}, {20002, 2}}; // link, kind
    int v = 700;
    for (const auto& [link, art] : weitere) {
        Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'R', 'V%1', 'w')")
                 .arg(v));
        Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Art) VALUES (%1, %2)").arg(v).arg(art));
        Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (%1, "
                            "1000, %2)")
                 .arg(link)
                 .arg(v++));
    }
    Exec("UPDATE verantwortlicher SET Art = 3 WHERE Id = 1500");
    const auto reihe = [](const TSchueler& schueler) {
        QStringList ids;
        for (const TSchuelerVerantwortlicher* link : *schueler.Verantwortliche())
            ids << QStringLiteral("%1:%2").arg(link->OID().AsInteger()).arg(link->Verantwortlicher()->Nachname());
        return ids.join(QLatin1Char(' '));
    };
    TSchueler einzeln;
    einzeln.OID() = TOID(1000);
    einzeln.Read();
    ASSERT_EQ(reihe(einzeln), "20002:V702 20003:V700 21000:N1500 20001:V701");

    auto gruppe = std::make_unique<TGruppe>();
    gruppe->OID() = TOID(211);
    gruppe->Jahrgangsdaten()->Read();
    QStringList inDerGruppe;
    for (const TAktiveJahrgangsdaten* jgd : *gruppe->Jahrgangsdaten())
        inDerGruppe << reihe(*jgd->GetSchueler());
    inDerGruppe.sort();
    EXPECT_EQ(inDerGruppe, QStringList({"20002:V702 20003:V700 21000:N1500 20001:V701", "21001:N1501"}));

    // In an export list a pupil may come twice: each copy in the same order.
    TExportSchuelerListe liste({TOID(1001), TOID(1000), TOID(1000)});
    liste.Lesen();
    QStringList imExport;
    while (std::unique_ptr<TSchueler> schueler = liste.ErstenAbgeben())
        imExport << reihe(*schueler);
    EXPECT_EQ(imExport, QStringList({"21001:N1501", "20002:V702 20003:V700 21000:N1500 20001:V701",
                                     "20002:V702 20003:V700 21000:N1500 20001:V701"}));
}

// The rows of a statement on the test database, one line a row, sorted.
QStringList Zeilen(const TestDatabase& db, const QString& sql) {
    QSqlQuery query(db.Raw());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    QStringList zeilen;
    while (query.next()) {
        QStringList zellen;
        for (int i = 0; i < query.record().count(); ++i)
            zellen << query.value(i).toString();
        zeilen << zellen.join(QLatin1Char('|'));
    }
    zeilen.sort();
    return zeilen;
}

// Years of history do not change what a group's read gives or how many statements it sends: the same pupils in a
// group of an earlier year and the persons, guardians, addresses and contacts of other pupils of that year leave the
// read as it was. The statements over the pupils with their guardians give the rows the plain union gave before the
// ids were materialised.
TEST_F(ListReadStatementsTest, AGroupsReadIsTheSameWithYearsOfHistoryAsWithout) {
    SchuelerHinzu(3);
    const auto lesen = [&](QStringList& personen) {
        FreeAppData();
        AppData().LehrerListe()->SetObjectState(posClean);
        auto gruppe = std::make_unique<TGruppe>();
        gruppe->OID() = TOID(211);
        const TZaehlung z = Zaehle([&] { gruppe->Jahrgangsdaten()->Read(); });
        for (const TAktiveJahrgangsdaten* jgd : *gruppe->Jahrgangsdaten())
            personen << Abbild(*jgd->GetSchueler());
        personen.sort();
        return z.Anzahl;
    };
    QStringList ohne;
    lesen(ohne);
    ohne.clear();
    const int anweisungenOhne = lesen(ohne);

    Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0)");
    Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10)");
    Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES "
         "(111, 0, '6a', 6, 11)");
    // The group's pupils a year earlier, and twenty pupils of that year only, each with a guardian of their own
    // and one guardian shared with a pupil of today's group.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) SELECT Id + 100000, SchuelerId, "
         "111, 0, '2015-07-31' FROM jahrgangsdaten WHERE GruppeId = 211");
    for (int i = 0; i < 20; ++i) {
        const int s = 3000 + i, v = 3500 + i;
        Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'R', 'Alt%1', 'm'), "
                            "(%2, 'R', 'Alt%2', 'w')")
                 .arg(s)
                 .arg(v));
        Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (%1)").arg(s));
        Exec(QStringLiteral("INSERT INTO verantwortlicher (Id) VALUES (%1)").arg(v));
        Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                            "(%1, %2, %3), (%4, %2, 1500)")
                 .arg(s + 20000)
                 .arg(s)
                 .arg(v)
                 .arg(s + 21000));
        Exec(QStringLiteral("INSERT INTO adresse (Id, PersonId, Strasse) VALUES (%1, %2, 'Alt'), (%3, %4, 'Alt')")
                 .arg(s + 30000)
                 .arg(s)
                 .arg(v + 30000)
                 .arg(v));
        Exec(QStringLiteral("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (%1, %2, 0, '0402')")
                 .arg(v + 40000)
                 .arg(v));
        Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES (%1, %2, "
                            "111, 0, '2015-07-31')")
                 .arg(s + 10000)
                 .arg(s));
    }
    QStringList mit;
    EXPECT_EQ(lesen(mit), anweisungenOhne);
    EXPECT_EQ(mit, ohne);

    // The union as it was written before, inside a plain IN, against what the read sends now.
    TGruppe gruppe;
    const QString personen = QStringLiteral("SELECT SchuelerId AS Id FROM jahrgangsdaten WHERE GruppeId = %1");
    for (const char* spalten : {"a.Id, a.Strasse, a.PersonId FROM adresse a WHERE a.PersonId",
                                "k.Id, k.Adresse, k.PersonId FROM kontakt k WHERE k.PersonId",
                                "p.Id, p.Nachname FROM person p WHERE p.Id"})
        for (int gruppeId : {211, 111}) {
            const QString sql = QStringLiteral("SELECT %1 IN ({PV})").arg(QString::fromLatin1(spalten));
            QString alt = sql;
            alt.replace(QStringLiteral("{PV}"),
                        personen.arg(gruppeId) +
                            QStringLiteral(" UNION SELECT sv.VerantwortlicherId AS Id FROM schuelerverantwortlicher "
                                           "sv WHERE sv.SchuelerId IN (%1)")
                                .arg(personen.arg(gruppeId)));
            QString neu = ListenPersonenSQL(*gruppe.Jahrgangsdaten(), sql);
            neu.replace(QStringLiteral(":Id"), QString::number(gruppeId));
            const QStringList erwartet = Zeilen(Db(), alt);
            EXPECT_FALSE(erwartet.isEmpty()) << alt.toStdString();
            EXPECT_EQ(Zeilen(Db(), neu), erwartet) << neu.toStdString();
        }
}

// A branch's group list read for editing gives every group the subject rules a read of that group's rules alone
// gives, in one statement for many groups as for two; the rules of another year's groups stay out.
TEST_F(ListReadStatementsTest, ABranchsGroupsGetTheirSubjectRulesInAsManyStatementsForManyGroupsAsForTwo) {
    Exec("INSERT INTO fach (Id, Bezeichnung) VALUES (42, 'Englisch')");
    Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0)");
    Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10)");
    int naechsteGruppe = 212, naechsteRegel = 5000;
    // Group g gets g % 3 rules (none for some), and a group of the earlier year gets rules too.
    const auto gruppenHinzu = [&](int anzahl) {
        for (int i = 0; i < anzahl; ++i, ++naechsteGruppe) {
            const int g = naechsteGruppe;
            Exec(QStringLiteral("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId) "
                                "VALUES (%1, 0, 'G%1', 7, 21), (%2, 0, 'A%1', 6, 11)")
                     .arg(g)
                     .arg(g + 1000));
            for (int r = 0; r < g % 3; ++r, naechsteRegel += 2)
                Exec(QStringLiteral("INSERT INTO fachvorgabe (Id, UpdateCount, FachId, Von, Bis, LehrerId, GruppeId, "
                                    "FremdsprachenTyp) VALUES (%1, %2, %3, %4, 2, %5, %6, %7), (%8, 0, 41, 1, 2, "
                                    "NULL, %10, 0)")
                         .arg(naechsteRegel)
                         .arg(r + 1)
                         .arg(r == 0 ? 41 : 42)
                         .arg(1 + r)
                         .arg(r == 1 ? QStringLiteral("900") : QStringLiteral("NULL"))
                         .arg(g)
                         .arg(r)
                         .arg(naechsteRegel + 1)
                         .arg(g + 1000));
        }
    };
    const QString einzeln = QStringLiteral("SELECT Id, UpdateCount, FachId, Von, Bis, IFNULL(LehrerId, ''), "
                                           "FremdsprachenTyp FROM fachvorgabe WHERE GruppeId = %1");
    struct TRunde {
        int Anweisungen = 0;
        int Gruppen = 0;
        QStringList Texte;
    };
    const auto lesen = [&] {
        TRunde runde;
        TSchulgliederung gliederung;
        gliederung.OID() = TOID(21);
        runde.Texte = Zaehle([&] { gliederung.Gruppen()->Read(); }).Texte;
        for (const QString& line : SqlLog())
            if (!line.contains(QStringLiteral("[Params]")) && line.contains(QStringLiteral("fachvorgabe")))
                ++runde.Anweisungen;
        for (TGruppe* gruppe : *gliederung.Gruppen()) {
            ++runde.Gruppen;
            TFachVorgabenListe& regeln = *gruppe->FachVorgaben();
            EXPECT_EQ(regeln.ObjectState(), posClean) << gruppe->Bezeichnung().toStdString();
            QStringList gelesen;
            for (const TFachVorgabe* regel : regeln) {
                EXPECT_EQ(regel->ObjectState(), posClean);
                gelesen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                               .arg(regel->OID().AsString())
                               .arg(regel->UpdateCount())
                               .arg(regel->FachId().AsString())
                               .arg(regel->Von())
                               .arg(regel->Bis())
                               .arg(regel->LehrerId().IsNull() ? QString() : regel->LehrerId().AsString())
                               .arg(int(regel->FremdsprachenTyp()));
            }
            gelesen.sort();
            EXPECT_EQ(gelesen, Zeilen(Db(), einzeln.arg(gruppe->OID().AsString())))
                << gruppe->Bezeichnung().toStdString();
        }
        return runde;
    };
    gruppenHinzu(1);
    const TRunde zwei = lesen();
    ASSERT_EQ(zwei.Gruppen, 2);
    gruppenHinzu(5);
    const TRunde sieben = lesen();
    ASSERT_EQ(sieben.Gruppen, 7);
    ASSERT_GT(Db().Scalar("SELECT COUNT(*) FROM fachvorgabe f JOIN gruppe g ON g.Id = f.GruppeId WHERE "
                          "g.SchulgliederungId = 21")
                  .toInt(),
              3);
    EXPECT_EQ(sieben.Anweisungen, zwei.Anweisungen) << sieben.Texte.join('\n').toStdString();
    EXPECT_LE(sieben.Anweisungen, 1);
}

} // namespace
} // namespace verko::test
