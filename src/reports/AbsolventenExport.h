#pragma once
// The leavers file ABSOLIMP.TXT: the previous school year, the working table tmp_absolventen with each pupil's
// statistical leaving code, and the queries the review dialog and the file read. The leaving codes live in one rule
// table; the table's SQL form computes the codes on the server. The file is written without any window.
#include <QtCore/QString>
#include <QtCore/QStringList>

class IStatistikFortschritt;
class TSqlQuery;
class TStatistikFileWriter;

namespace absolventen {

// The CASE expression that gives the leaving code (NULL when no rule applies) over the columns Kennzahl, Status,
// Jahrgangsstufe, GruppenJahrgangsstufe, Nachschulformkennzahl and SGKennzahl; the first matching rule wins.
QString CodeSQL();

// Drops and creates tmp_absolventen for the school year named by the parameter :PJ.
QString DropTmpAbsolventenSQL();
QString CreateTmpAbsolventenSQL();
// The aggregate per school form, code and birth year.
QString AbsolimpSQL();
// The pupil lists: with a given :SGKennzahl and :Code; without code; all.
QString AbsolventenSQL();
QString AbgaengerOhneCodeSQL();
QString AbsolventenAlleSQL();

// The first name of `names` whose start year is one before `startYear` (both four-digit); its four-digit form
// "YYYY/YYYY" in `pj4`. A name that does not parse raises its error.
// The blocks of the leavers file for the aggregate's result (AbsolimpSQL, open): one line per school form and code,
// four numbers per birth year; one step of `progress` per row.
void SchreibeAbsolimp(TSqlQuery& aggregat, TStatistikFileWriter& writer, IStatistikFortschritt* progress = nullptr);

bool SucheVorjahr(const QStringList& names, int startYear, QString& pj, QString& pj4);

} // namespace absolventen
