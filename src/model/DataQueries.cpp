/*
 * Supplies SQL texts about pupils, guardians and school years, and carries out the removal of a
 * whole school year. The text methods only return strings, whose named parameters the caller
 * binds. SchuljahrLoeschen is the one method here that works on a connection: it runs
 * quJahrgangLoeschen and quLogLoeschen in one transaction and hands both to the log after the
 * commit.
 */
#include "model/DataQueries.h"

#include "base/DateTime.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "model/VerkoLog.h"

// Goes from the pupil to his guardians, from them to all their pupils, and counts these pupils'
// records with Status 0 in the branch of the target group. The pupil's own record there counts
// too: with one sibling in the branch and one record each, Anz is 2. A pupil without guardians
// gives 0.
QString TdataQueries::qryGeschwisterCountSG() const {
    return QStringLiteral(R"(select count(*) as Anz
from jahrgangsdaten j
  inner join gruppe g on g.Id = j.GruppeId
  inner join schulgliederung sg on sg.Id = g.SchulgliederungId
where sg.Id = (select z.SchulgliederungId from gruppe z where z.Id = :Zielgruppe)
  and j.Status = 0
  and j.SchuelerId in (select sv.SchuelerId from schuelerverantwortlicher sv
                       where sv.VerantwortlicherId in (select v.VerantwortlicherId from schuelerverantwortlicher v
                                                       where v.SchuelerId = :schuelerid)))");
}

// Removes the memberships that the pupil's guardians hold for the whole branch of the target
// group; rows that name a group stay because of the test for null. An unknown group makes the
// subselect null, and nothing is deleted. The text does not look at siblings in the branch, which
// qryGeschwisterCountSG counts.
QString TdataQueries::qryTeilnahmenSGDelete() const {
    return QStringLiteral(R"(delete from elternschaft
where gruppeid is null
  and schulgliederungid = (select g.SchulgliederungId from gruppe g where g.Id = :zielgruppe)
  and VerantwortlicherId in (select sv.VerantwortlicherId from schuelerverantwortlicher sv
                             where sv.SchuelerId = :schuelerid);
delete from fachkonferenzteilnahme
where gruppeid is null
  and schulgliederungid = (select g.SchulgliederungId from gruppe g where g.Id = :zielgruppe)
  and PersonId in (select sv.VerantwortlicherId from schuelerverantwortlicher sv where sv.SchuelerId = :schuelerid);
delete from gesamtkonferenz
where gruppeid is null
  and schulgliederungid = (select g.SchulgliederungId from gruppe g where g.Id = :zielgruppe)
  and PersonId in (select sv.VerantwortlicherId from schuelerverantwortlicher sv where sv.SchuelerId = :schuelerid);
delete from schulvorstand
where gruppeid is null
  and schulgliederungid = (select g.SchulgliederungId from gruppe g where g.Id = :zielgruppe)
  and PersonId in (select sv.VerantwortlicherId from schuelerverantwortlicher sv where sv.SchuelerId = :schuelerid);
)");
}

// Only temporary tables are created and dropped (with TEMPORARY, which commits nothing), so the whole text can run
// inside one transaction. A school year's groups and branches are named through subselects on schulgliederung.
QString TdataQueries::quJahrgangLoeschen() const {
    // The order carries the logic. Keys are collected first, because the rows that lead to them
    // disappear later. jgddel first lists the year's records; once these are deleted, it is cut
    // down to pupils with no record left, and only then may pupil rows go. verantwdel is cut down
    // likewise after the pupil links are gone. Dependent rows go before schueler, verantwortlicher
    // and lehrer, and those before person. Groups outlast the statements that find rows through
    // them, then branches and the year follow.
    return QStringLiteral(R"(drop temporary table if exists jgddel, verantwdel, lehrerdel, jgdext;

create temporary table jgddel (primary key (ID), index ix_schueler (SchuelerID), index ix_gruppe (GruppeID))
select j.Id as ID, j.SchuelerId as SchuelerID, j.GruppeId as GruppeID
from jahrgangsdaten j
  inner join gruppe g on g.Id = j.GruppeId
  inner join schulgliederung sg on sg.Id = g.SchulgliederungId
where sg.SchuljahrId = :SchuljahrID;

-- Records taken over from other schools carry their year only as the branch text: "15" is 2015, "95" stays 95.
create temporary table jgdext (primary key (ID))
select x.ID, x.SchuelerID, if(x.Wert < 70, x.Wert + 2000, x.Wert) as Jahr
from (select j.Id as ID, j.SchuelerId as SchuelerID, j.Schulgliederungbezeichnung + 0 as Wert
      from jahrgangsdaten j
      where j.GruppeId is null and j.Schulgliederungbezeichnung is not null and j.Schulgliederungbezeichnung <> '') x;
insert into jgddel (ID, SchuelerID, GruppeID) select ID, SchuelerID, null from jgdext where Jahr <= :Jahr;

create temporary table verantwdel (primary key (ID), index ix_schueler (SchuelerID),
                                   index ix_verantwortlicher (VerantwortlicherID))
select sv.Id as ID, sv.SchuelerId as SchuelerID, sv.VerantwortlicherId as VerantwortlicherID
from schuelerverantwortlicher sv
where sv.SchuelerId in (select SchuelerID from jgddel);

create temporary table lehrerdel (primary key (ID))
select l.Id as ID from lehrer l where l.Abgang is not null;

delete from belegung where JahrgangsdatenId in (select ID from jgddel);
delete from jgdsonderpaed where JahrgangsdatenID in (select ID from jgddel);

-- Parent bodies: the memberships of these guardians in the groups of the year, and every membership of its
-- branches; their memberships in other years stay.
delete from elternschaft
where VerantwortlicherId in (select VerantwortlicherID from verantwdel)
  and GruppeId in (select g.Id from gruppe g inner join schulgliederung sg on sg.Id = g.SchulgliederungId
                   where sg.SchuljahrId = :SchuljahrID);
delete from elternschaft where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);
delete from schulvorstand where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);
delete from fachkonferenzteilnahme
where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);
delete from gesamtkonferenz where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);
delete from klassenkonferenz
where GruppeId in (select g.Id from gruppe g inner join schulgliederung sg on sg.Id = g.SchulgliederungId
                   where sg.SchuljahrId = :SchuljahrID);
delete from fachvorgabe
where GruppeId in (select g.Id from gruppe g inner join schulgliederung sg on sg.Id = g.SchulgliederungId
                   where sg.SchuljahrId = :SchuljahrID);
delete from kurs where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);

delete from jahrgangsdaten where Id in (select ID from jgddel);

-- Pupils without any other year record go with all their rows.
delete from jgddel where SchuelerID in (select SchuelerId from jahrgangsdaten);
delete from schuelerverantwortlicher where SchuelerId in (select SchuelerID from jgddel);
delete from adresse where PersonId in (select SchuelerID from jgddel);
delete from attributwert where SchuelerId in (select SchuelerID from jgddel);
delete from befristetervorgang where SchuelerId in (select SchuelerID from jgddel);
delete from bild where Id in (select SchuelerID from jgddel);
delete from kontakt where PersonId in (select SchuelerID from jgddel);
delete from schueler where Id in (select SchuelerID from jgddel);

-- Guardians still linked to a pupil stay.
delete from verantwdel where VerantwortlicherID in (select VerantwortlicherId from schuelerverantwortlicher);
delete from adresse where PersonId in (select VerantwortlicherID from verantwdel);
delete from bild where Id in (select VerantwortlicherID from verantwdel);
delete from kontakt where PersonId in (select VerantwortlicherID from verantwdel);
delete from verantwortlicher where Id in (select VerantwortlicherID from verantwdel);

-- Departed teachers stay while anything outside the deleted year still names them.
delete from lehrerdel
where ID in (select g.LehrerId1 from gruppe g inner join schulgliederung sg on sg.Id = g.SchulgliederungId
             where sg.SchuljahrId <> :SchuljahrID)
   or ID in (select g.LehrerId2 from gruppe g inner join schulgliederung sg on sg.Id = g.SchulgliederungId
             where sg.SchuljahrId <> :SchuljahrID)
   or ID in (select LehrerId from kurs)
   or ID in (select LehrerId from fachvorgabe)
   or ID in (select PersonId from schulvorstand)
   or ID in (select PersonId from fachkonferenzteilnahme)
   or ID in (select PersonId from gesamtkonferenz)
   or ID in (select PersonId from klassenkonferenz);
delete from fachstunden where LehrerId in (select ID from lehrerdel);
delete from einsatzin where ID in (select ID from lehrerdel);
delete from adresse where PersonId in (select ID from lehrerdel);
delete from bild where Id in (select ID from lehrerdel);
delete from kontakt where PersonId in (select ID from lehrerdel);

delete from person where Id in (select SchuelerID from jgddel);
delete from person where Id in (select VerantwortlicherID from verantwdel);

delete from gruppe where SchulgliederungId in (select Id from schulgliederung where SchuljahrId = :SchuljahrID);
delete from lehrer where Id in (select ID from lehrerdel);
delete from person where Id in (select ID from lehrerdel);
delete from schulgliederung where SchuljahrId = :SchuljahrID;
delete from schuljahr where Id = :SchuljahrID;

drop temporary table if exists jgddel, verantwdel, lehrerdel, jgdext;
)");
}

// Compares days without the time, and the given day itself stays: for 01.08.2016 an entry of
// 31.07.2016 23:59 goes and one of 01.08.2016 00:00 is kept.
QString TdataQueries::quLogLoeschen() const {
    return QStringLiteral("delete from log where Date(DateTime) < Date(:Loeschdatum);");
}

// Both arguments must describe the same school year, as nothing here compares them: the identifier
// selects groups and branches, the start year selects records without a group and the age of the
// log entries.
void TdataQueries::SchuljahrLoeschen(TSqlConnection& connection, qint64 schuljahrId, int startJahr,
                                     tVerkoLog& log) const {
    TSqlQuery script(connection);
    script.SetSQL(quJahrgangLoeschen());
    script.SetParamAsInt64(QStringLiteral("SchuljahrID"), schuljahrId);
    // Reaches only records without a group, and all years up to this one. With 2015, the branch
    // text "15" becomes 2015 and goes, "16" becomes 2016 and stays, and "95" remains 95 and goes.
    script.SetParamAsInteger(QStringLiteral("Jahr"), startJahr);
    TSqlQuery purge(connection);
    purge.SetSQL(quLogLoeschen());
    // The first of August after the start year: for 2015 the log is cleared up to and including 31
    // July 2016.
    purge.SetParamAsDateTime(QStringLiteral("Loeschdatum"), TDateTime::EncodeDate(startJahr + 1, 8, 1));

    // One transaction spans both texts, so the year and its log entries go together or not at all.
    connection.StartTransaction();
    try {
        script.ExecSQL();
        purge.ExecSQL();
        // Inside the try, so that a failing commit is rolled back like a failing statement.
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        // Temporary tables outlive a rollback; the connection may be a long-lived one.
        try {
            TSqlQuery cleanup(connection);
            // Names the same four tables as the script; a temporary table added there belongs here
            // too. "If exists" is needed because the script may have stopped before creating them
            // all.
            cleanup.SetSQL(QStringLiteral("drop temporary table if exists jgddel, verantwdel, lehrerdel, jgdext;"));
            cleanup.ExecSQL();
        } catch (...) {
            // The failure the caller must see is the first one.
        }
        // The inner handler has ended by now, so this passes on the exception of the script, the
        // purge or the commit, not one from the cleanup.
        throw;
    }
    // Logged only after the commit, so a deletion that was rolled back leaves no entry. An
    // exception from here on no longer undoes the deletion.
    log.WriteLog(script);
    log.WriteLog(purge);
}

// One shared object, created on the first call; C++ makes that creation happen once even when
// several threads call at the same time.
const TdataQueries& DataQueries() {
    static const TdataQueries queries;
    return queries;
}
