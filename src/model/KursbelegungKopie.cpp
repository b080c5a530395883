/*
 * Copies the enrolments of one course into another in three stages. ReadBelegung first collects
 * the source rows, KopienErzeugen turns each into a row of the target course, and ReadBelegung
 * then runs again on the target to strike out the pupils it already holds. SaveBelegung inserts
 * what is left. The lists work in memory and match rows by year record, so the copies must exist
 * before the target is read, and nothing is written until the last stage.
 */
#include "model/KursbelegungKopie.h"

#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/VerkoLog.h"
#include "opf/OPFManager.h"
#include "opf/OidGenerator.h"

#include <memory>
#include <vector>

// One query serves both directions: cQuelle decides whether a row read is added to the list or
// takes its counterpart out of it. Without cQuelle the status is not checked, so an enrolment of a
// year record that is no longer current still counts as present in the target.
void ReadBelegung(TSqlConnection& connection, tMyBelegungList& cBelegungList, int cKursID, bool cQuelle,
                  int cSchulgliedID) {
    // Any value from 0 up is a branch to filter by; -1 leaves out both the join and the condition.
    const bool mitGliederung = cSchulgliedID > -1;
    QString sql = QStringLiteral("SELECT b.* FROM belegung b ") +
                  QStringLiteral("inner join jahrgangsdaten j on ((j.id = b.jahrgangsdatenID) ");
    if (cQuelle)
        sql += QStringLiteral("and (j.status = 0)");
    sql += QStringLiteral(") \r\n") + QStringLiteral("left outer join person s on s.id = j.schuelerid ") +
           QStringLiteral("left outer join gruppe g on g.id = j.GruppeID  ");
    if (mitGliederung)
        sql += QStringLiteral("left outer join schulgliederung sg on sg.id = g.SchulgliederungID  ");
    sql += QStringLiteral("where kursid = :Kursid ");
    // Although the joins are outer ones, this condition drops year records without a group,
    // because their sg.id is NULL.
    if (mitGliederung)
        sql += QStringLiteral(" and sg.id = :SchulgliederungId ");
    TSqlQuery query(connection);
    query.SetSQL(sql);
    query.SetParamAsInteger(QStringLiteral("KursID"), cKursID);
    if (mitGliederung)
        query.SetParamAsInteger(QStringLiteral("Schulgliederungid"), cSchulgliedID);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        auto zeile = std::make_unique<tMyBelegung>();
        zeile->id = query.FieldAsInteger(QStringLiteral("Id"));
        zeile->UpdateCount = query.FieldAsInteger(QStringLiteral("UpdateCount"));
        zeile->Von = query.FieldAsInteger(QStringLiteral("Von"));
        zeile->Bis = query.FieldAsInteger(QStringLiteral("Bis"));
        zeile->Art = query.FieldAsInteger(QStringLiteral("Art"));
        zeile->SetBewertungsart1(query.FieldAsInteger(QStringLiteral("BewertungsArt1")));
        // NULL is kept apart as -1 because 0 is a value of its own: SaveBelegung writes 0 as 0 but
        // a negative value as NULL. FachId below follows the same convention.
        zeile->BewertungsWert1 = query.FieldIsNull(QStringLiteral("BewertungsWert1"))
                                     ? -1
                                     : query.FieldAsInteger(QStringLiteral("BewertungsWert1"));
        zeile->SetBewertungsArt2(query.FieldAsInteger(QStringLiteral("BewertungsArt2")));
        zeile->BewertungsWert2 = query.FieldAsInteger(QStringLiteral("BewertungsWert2"));
        zeile->FremdsprachenTyp = query.FieldAsInteger(QStringLiteral("FremdsprachenTyp"));
        zeile->KursId = query.FieldAsInteger(QStringLiteral("KursId"));
        zeile->FachId =
            query.FieldIsNull(QStringLiteral("FachId")) ? -1 : query.FieldAsInteger(QStringLiteral("FachId"));
        zeile->JahrgangsdatenId = query.FieldAsInteger(QStringLiteral("JahrgangsdatenId"));
        zeile->KursBezeichnung = query.FieldIsNull(QStringLiteral("KursBezeichnung"))
                                     ? QStringLiteral("-1")
                                     : query.FieldAsString(QStringLiteral("KursBezeichnung"));
        zeile->Niveau = query.FieldAsInteger(QStringLiteral("Niveau"));
        // The target's rows act only as search keys: one that finds no counterpart in the list is
        // simply discarded.
        if (cQuelle) {
            cBelegungList.Add(zeile);
        } else if (const int ix = cBelegungList.Find(*zeile); ix >= 0) {
            cBelegungList.Delete(ix);
        }
    }
}

// Only the year record comes from the source row; everything else is set from the target or to a
// neutral value. The results are added to kopien, which is not cleared first.
void KopienErzeugen(const tMyBelegungList& quelle, tMyBelegungList& kopien, const TKursbelegungZiel& ziel,
                    const std::function<int()>& neueId) {
    for (int i = 0; i < quelle.Count(); ++i) {
        auto kopie = std::make_unique<tMyBelegung>();
        // An identifier is drawn for every source row, before the target's pupils are taken out.
        // With 5 source rows, 2 of them already in the target, 5 identifiers are used and 3 rows
        // inserted, so gaps are normal.
        kopie->id = neueId();
        kopie->UpdateCount = 0;
        kopie->KursId = ziel.KursId;
        // -1 becomes NULL in SaveBelegung, so the copy holds no subject of its own beside its
        // course.
        kopie->FachId = -1;
        kopie->SetBewertungsart1(0);
        kopie->BewertungsWert1 = -1;
        kopie->SetBewertungsArt2(0);
        kopie->BewertungsWert2 = -1;
        kopie->JahrgangsdatenId = quelle.GetBelegung(i)->JahrgangsdatenId;
        kopie->Von = ziel.Von;
        kopie->Bis = ziel.Bis;
        kopie->Niveau = ziel.Niveau;
        kopie->FremdsprachenTyp = ziel.FremdsprachenTyp;
        kopie->Art = ziel.Art;
        kopien.Add(kopie);
    }
}

int SaveBelegung(TSqlConnection& connection, const tMyBelegungList& cBelegungList) {
    const QString sql = QStringLiteral(
        "INSERT INTO belegung   ( Id, UpdateCount, Von, Bis, Art, BewertungsArt1, BewertungsWert1, BewertungsArt2, "
        "BewertungsWert2, FremdsprachenTyp, KursId, FachId, JahrgangsdatenId, KursBezeichnung, Niveau ) VALUES   ( "
        ":Id, :UpdateCount, :Von, :Bis, :Art, :BewertungsArt1, :BewertungsWert1, :BewertungsArt2, :BewertungsWert2, "
        ":FremdsprachenTyp, :KursId, :FachId, :JahrgangsdatenId, :KursBezeichnung, :Niveau ) ");
    // Binds the value or, when gesetzt is false, an SQL NULL. This is where the -1 markers of the
    // rows are turned back.
    const auto wert = [](TSqlQuery& query, const char* name, bool gesetzt, int value) {
        if (gesetzt)
            query.SetParamAsInteger(QLatin1String(name), value);
        else
            query.SetParamIsNull(QLatin1String(name));
    };
    // The executed queries are kept alive because the audit log is written from them, and that may
    // happen only once the commit has succeeded.
    std::vector<std::unique_ptr<TSqlQuery>> ausgefuehrt;
    // Half a copy would leave the user to find out which pupils are in the course; so all rows or none.
    connection.StartTransaction();
    try {
        for (int i = 0; i < cBelegungList.Count(); ++i) {
            const tMyBelegung& zeile = *cBelegungList.GetBelegung(i);
            ausgefuehrt.push_back(std::make_unique<TSqlQuery>(connection));
            TSqlQuery& query = *ausgefuehrt.back();
            query.SetSQL(sql);
            query.SetParamAsInteger(QStringLiteral("Id"), zeile.id);
            query.SetParamAsInteger(QStringLiteral("UpdateCount"), zeile.UpdateCount);
            query.SetParamAsInteger(QStringLiteral("Von"), zeile.Von);
            query.SetParamAsInteger(QStringLiteral("Bis"), zeile.Bis);
            query.SetParamAsInteger(QStringLiteral("Art"), zeile.Art);
            query.SetParamAsInteger(QStringLiteral("BewertungsArt1"), zeile.Bewertungsart1());
            // A value is stored only with evaluation kind 1 and from 0 up; the copies carry kind 0
            // and -1, so their column becomes NULL.
            wert(query, "BewertungsWert1", zeile.Bewertungsart1() == 1 && zeile.BewertungsWert1 >= 0,
                 zeile.BewertungsWert1);
            query.SetParamAsInteger(QStringLiteral("BewertungsArt2"), zeile.BewertungsArt2());
            wert(query, "BewertungsWert2", zeile.BewertungsArt2() == 1 && zeile.BewertungsWert2 >= 0,
                 zeile.BewertungsWert2);
            query.SetParamAsInteger(QStringLiteral("FremdsprachenTyp"), zeile.FremdsprachenTyp);
            query.SetParamAsInteger(QStringLiteral("KursId"), zeile.KursId);
            wert(query, "FachId", zeile.FachId >= 0, zeile.FachId);
            query.SetParamAsInteger(QStringLiteral("JahrgangsdatenId"), zeile.JahrgangsdatenId);
            query.SetParamIsNull(QStringLiteral("KursBezeichnung"));
            query.SetParamAsInteger(QStringLiteral("Niveau"), zeile.Niveau);
            query.ExecSQL();
        }
        connection.Commit();
    } catch (...) {
        // Reached by a failing commit as well as by a failing row. Rethrowing skips the log loop,
        // so rows that were rolled back are not logged.
        connection.Rollback();
        throw;
    }
    for (const auto& query : ausgefuehrt)
        VerkoLog().WriteLog(*query);
    // An empty list passes through an empty transaction and gives 0.
    return int(ausgefuehrt.size());
}

int BelegungKopieren(int quellKursId, bool quelleOffen, const TKursbelegungZiel& ziel, int zielSchulgliederungId,
                     const TSqlConnectionParams& params) {
    const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
    tMyBelegungList quelle;
    // The branch restricts the source only when that course is open; otherwise -1 takes its pupils
    // from every branch.
    ReadBelegung(*connection, quelle, quellKursId, true, quelleOffen ? zielSchulgliederungId : -1);
    tMyBelegungList kopien;
    KopienErzeugen(quelle, kopien, ziel,
                   [] { return int(TtiOPFManager::Get().OIDGenerator().NextOID().AsInteger()); });
    // Removes from the copies the pupils already enrolled in the target. It is read without a
    // branch filter, so that no existing enrolment is overlooked and doubled.
    ReadBelegung(*connection, kopien, ziel.KursId, false, -1);
    return SaveBelegung(*connection, kopien);
}
