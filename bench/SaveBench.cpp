// Saving new pupils into the shared benchmark school (BenchSchule.h) at 500, 2,000 and 8,000 pupils and at 2,000
// pupils with ten school years kept: N/4 new pupils at the size N (125, 500, 2,000 and 500), each with an address,
// a telephone and an e-mail contact and two new guardians, each guardian with an address and a telephone contact
// (per pupil 15 rows: three person rows, the pupil's, two guardians', two links, three addresses, four contacts).
// The framework's save is one save run of all the new pupils (TBaseObject::Save of the list, one transaction).
//
// Baselines, both on one connection of src/db in one transaction, with the rows the framework's save wrote:
//  - "the same INSERTs" (the goal's measure, the ratio of the growth table): the INSERT statements of the
//    framework's save as its SQL log shows them (captured once, in an untimed run, with their values; a table's
//    rows joined into multi-row INSERTs as the save's set-based visitors send them), sent one by one as plain
//    texts; the ratio is the framework's own work beside the statements.
//  - "multi-row": the same rows in one INSERT per table of up to 1,000 rows each (parents first), the physical
//    limit of writing them; printed as a second ratio.
// Building the objects and taking their identifiers is not timed, nor is removing the new rows between the runs.
// The goal: the save at most 1.2 times the same INSERTs at every size, the save's time growing at most with the
// exponent 1.15 per four times the pupils (the rows saved grow with them) and ten years at most 1.2 times one.
//
// Needs a running test server (its template database is copied for the fixture); from the source folder:
//   bash tests/support/testdb.sh start $PWD/build/testdb $PWD
//   cmake --build build --target save_bench
//   build/bench/save_bench
//   bash tests/support/testdb.sh stop $PWD/build/testdb $PWD
#include "BenchSchule.h"
#include "BenchZeit.h"

#include "db/SqlConnection.h"
#include "db/SqlParams.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"
#include "opf/OpfLog.h"
#include "persistence/MySQLTestSupport.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using verko::bench::Clock;
using verko::bench::Median;
using verko::bench::Seit;

class TSchreibrecht : public IRechteProvider {
public:
    bool HatRecht(int recht) const override { return recht == 3; }
};

// The tables the save writes, children first (the order of removing the new rows).
const char* const kTabellen[] = {"schuelerverantwortlicher", "kontakt", "adresse", "verantwortlicher", "schueler",
                                 "person"};
constexpr int kZeilenJeSchueler = 15;

// Identifiers of the fixture lie below the generator's first block (BenchSchule.cpp); everything above is new.
constexpr int kErsteNeueId = 110000 * 100;

void NeueZeilenEntfernen(const verko::test::TestDatabase& db) {
    for (const char* tabelle : kTabellen)
        db.Exec(QStringLiteral("DELETE FROM %1 WHERE Id >= %2").arg(QString::fromLatin1(tabelle)).arg(kErsteNeueId));
    db.Exec(QLatin1String(verko::bench::kPurgeAbwarten));
}

int NeueZeilen(const verko::test::TestDatabase& db) {
    int zeilen = 0;
    for (const char* tabelle : kTabellen)
        zeilen += db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id >= %2")
                                .arg(QString::fromLatin1(tabelle))
                                .arg(kErsteNeueId))
                      .toInt();
    return zeilen;
}

void PruefeZeilen(const verko::test::TestDatabase& db, int schueler, const char* lauf) {
    const int zeilen = NeueZeilen(db);
    if (zeilen != schueler * kZeilenJeSchueler)
        throw std::runtime_error(QStringLiteral("%1 wrote %2 rows, not %3")
                                     .arg(QString::fromLatin1(lauf))
                                     .arg(zeilen)
                                     .arg(schueler * kZeilenJeSchueler)
                                     .toStdString());
}

std::unique_ptr<TAdresse> Adresse(TAdressenListe* liste, int nummer) {
    auto adresse = TtiObject::CreateNew<TAdresse>(liste);
    adresse->SetStrasse(QStringLiteral("Lindenstraße %1").arg(1 + nummer % 120));
    adresse->SetHauptwohnsitz(true);
    return adresse;
}

template <class T> void Kontakt(TKontakteListe* liste, const QString& text, bool haupt) {
    auto kontakt = TtiObject::CreateNew<T>(liste);
    kontakt->SetAdresse(text);
    kontakt->SetHauptkontakt(haupt);
    liste->Add(std::move(kontakt));
}

std::vector<std::unique_ptr<TSchueler>> NeueSchueler(int anzahl, int lauf) {
    std::vector<std::unique_ptr<TSchueler>> schueler;
    for (int i = 0; i < anzahl; ++i) {
        const int n = lauf * 100000 + i;
        auto neu = TtiObject::CreateNew<TSchueler>();
        neu->SetNachname(i % 7 == 3 ? QStringLiteral("Schäfer-Öztürk") : QStringLiteral("Neumann"));
        neu->SetRufname(i % 2 ? QStringLiteral("Jürgen") : QStringLiteral("Zoë"));
        neu->SetGeschlecht(i % 2 ? gMaennlich : gWeiblich);
        neu->Adressen()->Add(Adresse(neu->Adressen(), n));
        Kontakt<TTelefonKontakt>(neu->Kontakte(), QStringLiteral("0511 %1").arg(400000 + n), true);
        Kontakt<TEMailKontakt>(neu->Kontakte(), QStringLiteral("neu%1@example.org").arg(n), false);
        for (int e = 0; e < 2; ++e) {
            auto verantwortlicher = TtiObject::CreateNew<TVerantwortlicher>();
            verantwortlicher->SetNachname(neu->Nachname());
            verantwortlicher->SetRufname(e == 0 ? QStringLiteral("Hannah") : QStringLiteral("Maximilian"));
            verantwortlicher->SetGeschlecht(e == 0 ? gWeiblich : gMaennlich);
            verantwortlicher->SetArt(e == 0 ? vaMutter : vaVater);
            verantwortlicher->SetErziehungsberechtigt(true);
            verantwortlicher->Adressen()->Add(Adresse(verantwortlicher->Adressen(), n));
            Kontakt<TTelefonKontakt>(verantwortlicher->Kontakte(), QStringLiteral("0170 %1").arg(2 * n + e), true);
            auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>();
            link->SetVerantwortlicher(std::move(verantwortlicher));
            neu->Verantwortliche()->Add(std::move(link));
        }
        schueler.push_back(std::move(neu));
    }
    return schueler;
}

double FrameworkSave(std::vector<std::unique_ptr<TSchueler>>& schueler) {
    std::vector<TtiObject*> starts;
    for (const auto& s : schueler)
        starts.push_back(s.get());
    const auto start = Clock::now();
    TBaseObject::Save(starts);
    return Seit(start);
}

// The INSERT texts of a save run as its SQL log shows them, each with its parameters' literals in place.
QStringList Inserts(const QStringList& log) {
    QStringList inserts;
    const QString prepare = QStringLiteral(": [Prepare] ");
    const QString params = QStringLiteral(": [Params] ");
    QString sql;
    // A statement without parameters (the joined rows of a set-based visitor) has no parameter line.
    const auto ohneParameter = [&] {
        if (sql.startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) && FindSqlParams(sql).empty())
            inserts << sql;
        sql.clear();
    };
    for (const QString& line : log) {
        if (const qsizetype p = line.indexOf(prepare); p >= 0) {
            ohneParameter();
            sql = line.mid(p + prepare.size());
            continue;
        }
        const qsizetype p = line.indexOf(params);
        if (p < 0 || !sql.startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive)) {
            sql.clear();
            continue;
        }
        QHash<QString, QString> literale;
        for (const QString& zeile : line.mid(p + params.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype zu = zeile.indexOf(QStringLiteral(" := "));
            if (zu > 0)
                literale.insert(zeile.left(zu).toLower(), zeile.mid(zu + 4));
        }
        const std::vector<TSqlParamToken> tokens = FindSqlParams(sql);
        inserts << RenderSqlParams(sql, tokens, [&](std::size_t i) {
            const auto it = literale.constFind(tokens[i].Name.toLower());
            if (it == literale.constEnd())
                throw std::runtime_error("a parameter of the log has no value: " + tokens[i].Name.toStdString());
            return *it;
        });
        sql.clear();
    }
    ohneParameter();
    return inserts;
}

// The same rows as multi-row INSERTs: one head per table and column list, in the order of their first statement
// (which puts parents before the rows that refer to them), at most 1,000 rows a statement.
QStringList MehrzeilenInserts(const QStringList& inserts) {
    QStringList koepfe;
    QHash<QString, QStringList> zeilen;
    const QString values = QStringLiteral(" VALUES ");
    for (const QString& insert : inserts) {
        const qsizetype v = insert.indexOf(values, 0, Qt::CaseInsensitive);
        if (v < 0)
            throw std::runtime_error("an INSERT without VALUES: " + insert.toStdString());
        const QString kopf = insert.left(v);
        if (!zeilen.contains(kopf))
            koepfe << kopf;
        zeilen[kopf] << insert.mid(v + values.size()).trimmed();
    }
    QStringList statements;
    for (const QString& kopf : koepfe) {
        const QStringList& alle = zeilen[kopf];
        for (qsizetype i = 0; i < alle.size(); i += 1000)
            statements << kopf + values + alle.mid(i, 1000).join(QLatin1Char(','));
    }
    return statements;
}

double Senden(TSqlConnection& connection, const QStringList& statements) {
    const auto start = Clock::now();
    connection.StartTransaction();
    TSqlQuery query(connection);
    for (const QString& sql : statements) {
        query.SetSQL(sql);
        query.ExecSQL();
    }
    connection.Commit();
    return Seit(start);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kLaeufe = 7;
    verko::bench::TWachstum wachstum(
        QStringLiteral("save N/4 new pupils with two guardians each against the same INSERTs (goal <= 1.2)"));
    verko::bench::TWachstum mehrzeilig(
        QStringLiteral("the same save against multi-row INSERTs of the same rows (the physical limit)"));
    TSchreibrecht rechte;
    SetRechteProvider(&rechte);
    try {
        for (const verko::bench::TBenchGroesse& groesse : verko::bench::Groessen()) {
            verko::test::MySQLTestDatabase db;
            verko::bench::BaueSchule(db.Db(), groesse);
            RegisterVisitors();
            const int anzahl = groesse.Schueler / 4;
            TSqlConnection connection;
            connection.Open(verko::test::SqlParamsFor(db.Db()));

            QStringList einzeln;
            {
                auto schueler = NeueSchueler(anzahl, 0);
                verko::test::CapturedOpfLog log;
                FrameworkSave(schueler);
                einzeln = Inserts(log.Of(lsSQL));
            }
            if (einzeln.isEmpty())
                throw std::runtime_error("the save's log shows no INSERT");
            PruefeZeilen(db.Db(), anzahl, "the first save");
            const QStringList mehrzeilen = MehrzeilenInserts(einzeln);

            // Each run sends both baselines and then the save, so that all see the same load of the machine.
            std::vector<double> save, direkt, mehr, verhaeltnis, verhaeltnisMehr;
            for (int lauf = 1; lauf <= kLaeufe; ++lauf) {
                NeueZeilenEntfernen(db.Db());
                direkt.push_back(Senden(connection, einzeln));
                PruefeZeilen(db.Db(), anzahl, "the same INSERTs");
                NeueZeilenEntfernen(db.Db());
                mehr.push_back(Senden(connection, mehrzeilen));
                PruefeZeilen(db.Db(), anzahl, "the multi-row INSERTs");
                NeueZeilenEntfernen(db.Db());
                auto schueler = NeueSchueler(anzahl, lauf);
                save.push_back(FrameworkSave(schueler));
                PruefeZeilen(db.Db(), anzahl, "the save");
                verhaeltnis.push_back(save.back() / direkt.back());
                verhaeltnisMehr.push_back(save.back() / mehr.back());
            }
            NeueZeilenEntfernen(db.Db());
            wachstum.Messung(groesse, Median(save), Median(direkt));
            mehrzeilig.Messung(groesse, Median(save), Median(mehr));
            std::printf("%s: %d pupils saved in %.1f ms; same INSERTs %.1f ms (ratio of the runs: median %.2f, "
                        "min/min %.2f); multi-row %.1f ms (median ratio %.2f)\n",
                        qPrintable(groesse.Name()), anzahl, 1000 * Median(save), 1000 * Median(direkt),
                        Median(verhaeltnis),
                        *std::min_element(save.begin(), save.end()) / *std::min_element(direkt.begin(), direkt.end()),
                        1000 * Median(mehr), Median(verhaeltnisMehr));
            std::fflush(stdout);
            FreeAppData();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        SetRechteProvider(nullptr);
        return 1;
    }
    SetRechteProvider(nullptr);
    wachstum.Drucken();
    mehrzeilig.Drucken();
    return 0;
}
