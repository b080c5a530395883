// The promotion of a whole school year through the promotion wizard (TVersetzungsForm), on the shared benchmark
// school (BenchSchule.h) at 500, 2,000 and 8,000 pupils and at 2,000 pupils with ten school years kept, with a
// next school year of the same four branches and no groups yet. Two runs per size: every group of grade 5, then
// every group of the year. Each group goes through the wizard as a user takes it: the wizard opened on the group,
// every pupil chosen, "Versetzung" with a change date, a new group of the next grade in the next year's branch,
// "Wechseln" (the end-date check, the run and its save in one transaction). Reading the main window's tree, which
// the wizard is opened from, is not timed; restoring the school between the runs is not timed.
//
// Baseline, the physical limit of the same work on one connection of src/db: one set-based SELECT per table over
// the rows of all groups of the run (school years, branches, groups; year records; pupils' persons and pupil rows;
// guardian links with the guardians' persons and rows; addresses; contacts; the latest end dates; the year records
// of the pupils' history), then in one transaction one multi-row INSERT of the new groups and one of the new year
// records, and one UPDATE each of the old year records and of the pupil rows over all the run's keys.
//
// The goals: the whole year of 2,000 pupils at most 5 s in all; at every size the time growing at most with the
// exponent 1.15 per four times the pupils and ten years at most 1.2 times one; no connection opened per pupil (the
// server's count of connections is printed per group). Five runs per road and size, the median counts;
// VERKO_BENCH_LAEUFE sets another number.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target versetzung_bench
//   build/bench/versetzung_bench          # or with sizes: versetzung_bench 500 2000x10
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchAnmeldung.h"
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "controls/SortedComboBox.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/LehrerListe.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/RechteProvider.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "operations/VersetzungsForm.h"
#include "operations/VersetzungsRegeln.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

constexpr int kZweigeJeJahr = 4;
// Identifiers of the fixture lie below the generator's first block (BenchSchule.cpp); the baseline's new rows
// above the blocks the wizard takes.
constexpr int kBaselineId = 50000000;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

// The user of the benchmark: every message is an error of the run, but the one that says it went well.
class TBenchBenutzer : public IUserInteraction {
public:
    void Inform(const QString&, const QString& text) override {
        if (!text.startsWith(QStringLiteral("Der Gruppenwechsel wurde erfolgreich durchgeführt.")))
            throw std::runtime_error("unexpected message: " + text.toStdString());
        ++Erfolge;
    }
    void Warn(const QString&, const QString& text) override {
        throw std::runtime_error("unexpected warning: " + text.toStdString());
    }
    void Error(const QString&, const QString& text) override {
        throw std::runtime_error("unexpected error: " + text.toStdString());
    }
    int PickItem(const QString&, const QString& prompt, const QStringList&, int) override {
        throw std::runtime_error("unexpected pick: " + prompt.toStdString());
    }
    bool AskText(const QString&, const QString& prompt, QString&) override {
        throw std::runtime_error("unexpected prompt: " + prompt.toStdString());
    }
    int Erfolge = 0;

protected:
    TUserAnswer DoAsk(const QString&, const QString& text, TUserButtons, TUserAnswer, TUserMessageKind) override {
        throw std::runtime_error("unexpected question: " + text.toStdString());
    }
};

template <class T> T& Kind(QWidget& form, const char* name) {
    T* kind = form.findChild<T*>(QLatin1String(name));
    if (!kind)
        throw std::runtime_error(std::string("the wizard has no ") + name);
    return *kind;
}

struct TGruppeImBaum {
    int Gruppe;
    int Zweig; // index of the branch in the year, 0..3
};

// The next school year with the current year's four branches and no groups; its branches follow the fixture's
// numbering, so that the n-th branch of the next year is the n-th in the wizard's list too.
void NaechstesSchuljahr(const verko::test::TestDatabase& db, const verko::bench::TBenchGroesse& groesse) {
    const int jahrId = 100 + groesse.Jahre;
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (%1, '2026/27', 0)").arg(jahrId));
    QStringList zeilen;
    for (int b = 0; b < kZweigeJeJahr; ++b)
        zeilen << QStringLiteral("(%1, 31, %2)").arg(1000 + groesse.Jahre * 10 + b).arg(jahrId);
    db.Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES ") +
            zeilen.join(QLatin1Char(',')));
}

// Copies of every table but the generator's, so that each run starts from the same school; the tables a run changed are found by
// their checksums and refilled from the copies.
class TSchulstand {
public:
    explicit TSchulstand(const verko::test::TestDatabase& db) : FDb(db), FConnection(std::make_unique<TSqlConnection>()) {
        FConnection->Open(verko::test::SqlParamsFor(db));
        for (const QString& tabelle : Liste(QStringLiteral("SHOW TABLES"))) {
            // The generator's blocks stay taken: the program keeps the block it holds across the runs.
            if (tabelle == QStringLiteral("next_oid"))
                continue;
            FTabellen << tabelle;
            Ausfuehren(QStringLiteral("CREATE TABLE kopie_%1 AS SELECT * FROM %1").arg(tabelle));
        }
        FSummen = Summen();
    }
    // Refills the changed tables; their number.
    int Wiederherstellen() {
        const QHash<QString, QString> jetzt = Summen();
        int geaendert = 0;
        Ausfuehren(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
        for (const QString& tabelle : FTabellen) {
            if (jetzt.value(tabelle) == FSummen.value(tabelle))
                continue;
            ++geaendert;
            Ausfuehren(QStringLiteral("DELETE FROM %1").arg(tabelle));
            Ausfuehren(QStringLiteral("INSERT INTO %1 SELECT * FROM kopie_%1").arg(tabelle));
        }
        Ausfuehren(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
        Ausfuehren(QLatin1String(verko::bench::kPurgeAbwarten));
        return geaendert;
    }

private:
    QStringList Liste(const QString& sql) {
        QStringList werte;
        TSqlQuery query(*FConnection);
        query.SetSQL(sql);
        query.Open();
        for (; !query.Eof(); query.Next())
            werte << query.FieldValueByIndex(0).toString();
        return werte;
    }
    QHash<QString, QString> Summen() {
        QHash<QString, QString> summen;
        TSqlQuery query(*FConnection);
        query.SetSQL(QStringLiteral("CHECKSUM TABLE ") + FTabellen.join(QLatin1Char(',')));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const QString name = query.FieldValueByIndex(0).toString();
            summen.insert(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1), query.FieldValueByIndex(1).toString());
        }
        return summen;
    }
    void Ausfuehren(const QString& sql) {
        TSqlQuery query(*FConnection);
        query.SetSQL(sql);
        query.ExecSQL();
    }
    const verko::test::TestDatabase& FDb;
    std::unique_ptr<TSqlConnection> FConnection;
    QStringList FTabellen;
    QHash<QString, QString> FSummen;
};

int Verbindungen(const verko::test::TestDatabase& db) {
    return db.Scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                                    "VARIABLE_NAME = 'CONNECTIONS'"))
        .toInt();
}

// The groups of the run as the main window holds them: school years, branches and groups read as keys first.
std::vector<TGruppe*> HauptfensterGruppen(TSchuljahrListe& jahre, const verko::bench::TBenchSchule& schule,
                                          const std::vector<TGruppeImBaum>& lauf) {
    jahre.Read();
    TSchuljahr* jahr = jahre.Find(TOID(schule.Schuljahre.last()));
    jahr->Schulgliederungen()->Read(true);
    std::vector<TGruppe*> gruppen;
    for (const TGruppeImBaum& g : lauf) {
        TSchulgliederung* zweig = jahr->Schulgliederungen()->Find(TOID(schule.Zweige[g.Zweig]));
        ReadIfEmpty(*zweig->Gruppen());
        gruppen.push_back(zweig->Gruppen()->Find(TOID(g.Gruppe)));
    }
    return gruppen;
}

// One group through the wizard into a new group of the next grade in the next year's branch of the same number.
void Versetzen(TGruppe& gruppe, int zweig, const TAssistentUmgebung& umgebung) {
    TVersetzungsForm form(nullptr, umgebung);
    form.Oeffnen(gruppe);
    Kind<QPushButton>(form, "btnAlleHinzufuegen").click();
    form.Weiter();
    auto& art = Kind<TSortedComboBox>(form, "cbUebergangsArt");
    art.setCurrentIndex(art.findData(int(jgdsVersetzung)));
    Kind<TDateEdit>(form, "dtpWechselDatum").SetDate(TDateTime::EncodeDate(2026, 8, 1));
    form.Weiter();
    if (form.Seite() != TVersetzungsForm::sZiel)
        throw std::runtime_error("the wizard did not reach its target page");
    auto& zweige = Kind<QListWidget>(form, "SchulgliederungListe");
    if (zweige.count() != kZweigeJeJahr)
        throw std::runtime_error("the wizard offers not the next year's four branches");
    zweige.setCurrentRow(zweig);
    Kind<QRadioButton>(form, "rbNeueGruppe").setChecked(true);
    form.Wechseln();
    if (form.result() != mrOk)
        throw std::runtime_error("the promotion of a group did not end with OK");
}

double Wizard(const verko::bench::TBenchSchule& schule, const std::vector<TGruppeImBaum>& lauf,
              const TAssistentUmgebung& umgebung) {
    TSchuljahrListe jahre;
    const std::vector<TGruppe*> gruppen = HauptfensterGruppen(jahre, schule, lauf);
    const auto start = Clock::now();
    for (std::size_t i = 0; i < gruppen.size(); ++i)
        Versetzen(*gruppen[i], lauf[i].Zweig, umgebung);
    return Seit(start);
}

void Lesen(TSqlConnection& connection, const QString& sql) {
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.Open();
    for (; !query.Eof(); query.Next())
        for (int i = 0; i < query.FieldCount(); ++i)
            (void)query.FieldRefByIndex(i);
}

void Schreiben(TSqlConnection& connection, const QString& sql) {
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.ExecSQL();
}

double Baseline(const TSqlConnectionParams& params, const verko::bench::TBenchSchule& schule,
                const verko::bench::TBenchGroesse& groesse, const std::vector<TGruppeImBaum>& lauf) {
    QStringList ids;
    for (const TGruppeImBaum& g : lauf)
        ids << QString::number(g.Gruppe);
    const QString gruppen = ids.join(QLatin1Char(','));
    const QString schueler = QStringLiteral("(SELECT SchuelerId AS Id FROM jahrgangsdaten WHERE GruppeId IN (%1)) s")
                                 .arg(gruppen);
    const QString personen =
        QStringLiteral("(SELECT SchuelerId AS Id FROM jahrgangsdaten WHERE GruppeId IN (%1) UNION SELECT "
                       "sv.VerantwortlicherId FROM schuelerverantwortlicher sv JOIN jahrgangsdaten j ON "
                       "j.SchuelerId = sv.SchuelerId WHERE j.GruppeId IN (%1)) ids")
            .arg(gruppen);
    const QStringList lesen = {
        QStringLiteral("SELECT * FROM schuljahr"),
        QStringLiteral("SELECT * FROM schulgliederung WHERE SchuljahrId IN (%1, %2)")
            .arg(schule.Schuljahre.last())
            .arg(100 + groesse.Jahre),
        QStringLiteral("SELECT g.* FROM gruppe g JOIN schulgliederung z ON z.Id = g.SchulgliederungId WHERE "
                       "z.SchuljahrId IN (%1, %2)")
            .arg(schule.Schuljahre.last())
            .arg(100 + groesse.Jahre),
        QStringLiteral("SELECT * FROM jahrgangsdaten WHERE GruppeId IN (%1)").arg(gruppen),
        QStringLiteral("SELECT p.*, s.* FROM jahrgangsdaten j JOIN person p ON p.Id = j.SchuelerId JOIN schueler s "
                       "ON s.Id = j.SchuelerId WHERE j.GruppeId IN (%1)")
            .arg(gruppen),
        QStringLiteral("SELECT sv.*, p.*, v.* FROM schuelerverantwortlicher sv JOIN jahrgangsdaten j ON j.SchuelerId "
                       "= sv.SchuelerId JOIN person p ON p.Id = sv.VerantwortlicherId JOIN verantwortlicher v ON "
                       "v.Id = sv.VerantwortlicherId WHERE j.GruppeId IN (%1)")
            .arg(gruppen),
        QStringLiteral("SELECT a.* FROM %1 JOIN adresse a ON a.PersonId = ids.Id").arg(personen),
        QStringLiteral("SELECT k.* FROM %1 JOIN kontakt k ON k.PersonId = ids.Id").arg(personen),
        QStringLiteral("SELECT j.SchuelerId, MAX(j.EndDatum) FROM %1 JOIN jahrgangsdaten j ON j.SchuelerId = s.Id "
                       "GROUP BY j.SchuelerId")
            .arg(schueler),
        QStringLiteral("SELECT j.SchuelerId, j.Jahrgangsstufe, j.Status FROM %1 JOIN jahrgangsdaten j ON "
                       "j.SchuelerId = s.Id")
            .arg(schueler),
    };
    TSqlConnection connection;
    connection.Open(params);
    const auto start = Clock::now();
    for (const QString& sql : lesen)
        Lesen(connection, sql);
    // The writes: a new group per group, a new year record per pupil, the old records and the pupils changed.
    QStringList neueGruppen;
    for (std::size_t i = 0; i < lauf.size(); ++i)
        neueGruppen << QStringLiteral("(%1, 'neu', 6, %2)")
                           .arg(kBaselineId + int(i))
                           .arg(1000 + groesse.Jahre * 10 + lauf[i].Zweig);
    connection.StartTransaction();
    Schreiben(connection, QStringLiteral("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) "
                                         "VALUES ") +
                              neueGruppen.join(QLatin1Char(',')));
    QStringList fall;
    for (std::size_t i = 0; i < lauf.size(); ++i)
        fall << QStringLiteral("WHEN %1 THEN %2").arg(lauf[i].Gruppe).arg(kBaselineId + int(i));
    Schreiben(connection,
              QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Jahrgangsstufe) SELECT "
                             "Id + %1, SchuelerId, CASE GruppeId %2 END, 0, Jahrgangsstufe + 1 FROM jahrgangsdaten "
                             "WHERE GruppeId IN (%3)")
                  .arg(kBaselineId)
                  .arg(fall.join(QLatin1Char(' ')), gruppen));
    Schreiben(connection, QStringLiteral("UPDATE jahrgangsdaten SET Status = 1, EndDatum = '2026-08-01', "
                                         "UpdateCount = UpdateCount + 1 WHERE GruppeId IN (%1)")
                              .arg(gruppen));
    Schreiben(connection, QStringLiteral("UPDATE schueler s JOIN jahrgangsdaten j ON j.SchuelerId = s.Id SET "
                                         "s.HerkunftId = s.HerkunftId, s.Wiederholer = '' WHERE j.GruppeId IN (%1)")
                              .arg(gruppen));
    connection.Commit();
    return Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    const int kLaeufe = qEnvironmentVariableIntValue("VERKO_BENCH_LAEUFE") > 0
                            ? qEnvironmentVariableIntValue("VERKO_BENCH_LAEUFE")
                            : 5;
    verko::bench::TWachstum stufe(QStringLiteral("promote every group of grade 5 through the wizard"));
    verko::bench::TWachstum jahr(
        QStringLiteral("promote every group of the year through the wizard (goal at 2000: <= 5 s)"));
    const QStringList nurGroessen = QCoreApplication::arguments().mid(1);
    TSchreibrecht rechte;
    SetRechteProvider(&rechte);
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            // Sizes named on the command line ("500", "2000x10") alone, for a profile of one of them.
            if (!nurGroessen.isEmpty() && !nurGroessen.contains(groesse.Name()))
                continue;
            verko::test::MySQLTestDatabase db;
            const verko::bench::TBenchSchule schule = verko::bench::BaueSchule(db.Db(), groesse);
            NaechstesSchuljahr(db.Db(), groesse);
            verko::bench::OptionenAufTestdatenbank(db.Db());
            RegisterVisitors();
            AppData().LehrerListe()->SetObjectState(posClean);
            const TSqlConnectionParams params = verko::test::SqlParamsFor(db.Db());
            TBenchBenutzer benutzer;
            TAssistentUmgebung umgebung;
            umgebung.Ui = &benutzer;
            umgebung.Params = [&params] { return params; };
            umgebung.Meldungsliste = [](QWidget*, const QStringList& zeilen, const QString&, int) -> int {
                throw std::runtime_error("unexpected list: " + zeilen.join(QLatin1Char('\n')).toStdString());
            };
            umgebung.MeldungslisteOKAbbrechen = umgebung.Meldungsliste;
            VersetzungsEinstellungen() = TVersetzungsEinstellungen();

            // The fixture's groups: group g of the year lies in branch g % 4 and has grade 5 + (g / 4) % 6.
            std::vector<TGruppeImBaum> fuenfte, alle;
            for (qsizetype g = 0; g < schule.Gruppen.size(); ++g) {
                const TGruppeImBaum gruppe{schule.Gruppen[g], int(g % kZweigeJeJahr)};
                alle.push_back(gruppe);
                if ((g / kZweigeJeJahr) % 6 == 0)
                    fuenfte.push_back(gruppe);
            }
            TSchulstand stand(db.Db());
            struct TRoad {
                const std::vector<TGruppeImBaum>* Gruppen;
                verko::bench::TWachstum* Wachstum;
                const char* Name;
            };
            for (const TRoad& road : {TRoad{&fuenfte, &stufe, "grade 5"}, TRoad{&alle, &jahr, "the year"}}) {
                std::vector<double> wizard, basis;
                int verbindungen = 0;
                for (int lauf = 0; lauf < kLaeufe; ++lauf) {
                    basis.push_back(Baseline(params, schule, groesse, *road.Gruppen));
                    stand.Wiederherstellen();
                    benutzer.Erfolge = 0;
                    const int vorher = Verbindungen(db.Db());
                    wizard.push_back(Wizard(schule, *road.Gruppen, umgebung));
                    // Less the one of the count's own statement.
                    verbindungen = Verbindungen(db.Db()) - vorher - 1;
                    if (benutzer.Erfolge != int(road.Gruppen->size()))
                        throw std::runtime_error("not every group was promoted");
                    const int neu = db.Db()
                                        .Scalar(QStringLiteral("SELECT COUNT(*) FROM jahrgangsdaten j JOIN gruppe g "
                                                               "ON g.Id = j.GruppeId JOIN schulgliederung z ON z.Id "
                                                               "= g.SchulgliederungId WHERE z.SchuljahrId = %1")
                                                    .arg(100 + groesse.Jahre))
                                        .toInt();
                    if (neu != int(road.Gruppen->size()) * 25)
                        throw std::runtime_error(QStringLiteral("%1 new year records, not %2")
                                                     .arg(neu)
                                                     .arg(road.Gruppen->size() * 25)
                                                     .toStdString());
                    stand.Wiederherstellen();
                }
                road.Wachstum->Messung(groesse, Median(wizard), Median(basis));
                std::printf("%s, %s: %zu groups in %.1f ms (%.1f ms a group; baseline %.1f ms), %d connections "
                            "opened (%.2f a group)\n",
                            qPrintable(groesse.Name()), road.Name, road.Gruppen->size(), 1000 * Median(wizard),
                            1000 * Median(wizard) / double(road.Gruppen->size()), 1000 * Median(basis),
                            verbindungen, double(verbindungen) / double(road.Gruppen->size()));
                std::fflush(stdout);
            }
            FreeAppData();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        SetRechteProvider(nullptr);
        return 1;
    }
    SetRechteProvider(nullptr);
    stufe.Drucken();
    jahr.Drucken();
    return 0;
}
