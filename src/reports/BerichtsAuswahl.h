#pragma once
// The texts the report selection dialog hands the report data module: the selection predicate (BerichtsFilter)
// from the checked branches and groups, the ORDER BY list (SortFields) of the chosen order, the predicate of a
// sample run, and the school-year line of the free list. Every value in them is an integer identifier or a column
// name of the report view, never text the user typed.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The kind of a report run, chosen by the main window's report menu entry.
enum TReportArt { raNormal, raFreieListe, raFotoExport, raWegmatrix };

// The branch item "ohne Gruppenzugehörigkeit" carries this branch (and school year) identifier.
constexpr qint64 kOhneGruppenzugehoerigkeit = -1;

// The lines of the selection predicate, joined by line breaks into BerichtsFilter; its "-- " parts are SQL line
// comments. `gliederungIds`: the checked branch items in list order (kOhneGruppenzugehoerigkeit for the pupils
// without a group); `gruppenIds`: the checked groups, read only when `alleGruppen` is false. False (and no lines)
// when not every group counts, no group is checked and the pupils without a group are not chosen either.
bool BerichtsFilterZeilen(const QList<qint64>& gliederungIds, bool alleGruppen, const QList<qint64>& gruppenIds,
                          QStringList& zeilen);

// The order radios of the dialog.
enum TBerichtsSortierung { bsKeine, bsNachname, bsVorname, bsWeiblich, bsMaennlich, bsIndividuell };
// SortFields of the order; for bsIndividuell the non-empty criteria of the sort dialog, in their order.
QString BerichtsSortFields(TBerichtsSortierung sortierung, const QStringList& kriterien = {});

// The predicate of a sample run over these year-record identifiers; empty without any.
QString TestdatenFilter(const QList<qint64>& jahrgangsdatenIds);

// The school years of the checked branch items ("17/18 [02] GS"): the text before the first "[" of each, trimmed,
// each once, joined by ", "; an item without "[" ("ohne Gruppenzugehörigkeit") names no year and is left out.
QString SchulgliederungenAsString(const QStringList& gliederungTexte);
