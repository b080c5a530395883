#pragma once
// TdataQueries: fixed SQL texts that several direct-SQL routines copy into queries on their own connections. The
// module has no connection of its own; only SchuljahrLoeschen runs something, on the connection it is given.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class TSqlConnection;
class tVerkoLog;

class TdataQueries {
public:
    // As "Anz": the current year records (status 0) in the branch of group :Zielgruppe whose pupil shares a
    // guardian with pupil :schuelerid (the pupil himself included when he has a guardian).
    QString qryGeschwisterCountSG() const;
    // Four deletes for pupil :schuelerid moving into group :zielgruppe without siblings in its branch: the
    // branch-level rows (no group) of that branch in elternschaft, fachkonferenzteilnahme, gesamtkonferenz and
    // schulvorstand whose person is one of the pupil's guardians.
    QString qryTeilnahmenSGDelete() const;
    // The deletion of school year :SchuljahrID whose four-digit start year is :Jahr, one multi-statement text. It
    // must run inside a transaction (SchuljahrLoeschen does): a half-deleted year cannot be repaired by a second
    // run, because the pupils whose year records are gone are no longer found.
    QString quJahrgangLoeschen() const;
    // The audit entries before :Loeschdatum.
    QString quLogLoeschen() const;

    // Deletes the school year and then the audit entries before 1 August of the year after its start year, in one
    // transaction on `connection` (which must not be in one), and writes both statements to the audit log after
    // the commit. Any failure rolls back both and propagates.
    void SchuljahrLoeschen(TSqlConnection& connection, qint64 schuljahrId, int startJahr, tVerkoLog& log) const;
};

// Created on first use, lives until the process ends.
const TdataQueries& DataQueries();
