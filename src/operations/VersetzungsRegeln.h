#pragma once
// The rules of the promotion and group-change wizard and of the admission wizard that need no window: the option
// set of a run, the relation of source and target, the origin a promotion sets, the preset name of a new group,
// the choices of a combined class, the end-date check, the order of the run's checks and the sort order of the
// two pupil lists.
#include "base/DateTime.h"
#include "model/ModelTypes.h"
#include "model/VersetzungsOptionen.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

// The kinds of transition the wizard offers, by status code.
// Leaving kinds (4, 8, 9) need no target group; every other offered code does.
bool IstAbgangsArt(int art);
// Promoted (1, 2, 3) and not promoted (5, 6, 7); 11 and 12 belong to neither.
bool IstVersetztArt(int art);
bool IstNichtVersetztArt(int art);

// The check boxes of the run that count: each is true only when it is checked and enabled.
struct TUebernahmeHaken {
    bool Faechervorgaben = false;    // "Fächervorgaben übernehmen"
    bool Verantwortliche = false;    // "Funktionen von Verantwortlichen übernehmen"
    bool Lehrkraft = false;          // "Lehrkraft Übernehmen"
    bool Kurse = false;              // "gewählte Kurse übernehmen"
    bool Fachbelegungen = false;     // "Fachbelegungen übernehmen"
    bool Schuelerfunktionen = false; // "Funktionen von Schülern übernehmen"
};

// Where the target lies, seen from the source group; the first rule that holds.
enum TZielBeziehung : int {
    zbGleicheGruppe,          // an existing group that is the source group
    zbGleicheSchulgliederung, // the source group's branch
    zbGleichesSchuljahr,      // the same four-digit school year
    zbNaechstesSchuljahr,     // a later school year
    zbProblem                 // an earlier one
};

// `zielGruppeId` is 0 for a new group; identifiers compare as numbers.
TZielBeziehung ZielBeziehung(qint64 quellGruppeId, qint64 quellGliederungId, int quellJahr4, qint64 zielGruppeId,
                             qint64 zielGliederungId, int zielJahr4);

// The target side of a run of a target kind.
struct TVersetzungsZiel {
    bool NeueGruppe = false;
    TZielBeziehung Beziehung = zbProblem;
    // New group: the source group is a combined class. Existing group: the combined-class choice is shown.
    bool JahrgangsstufeBeiKombi = false;
};

// The option set of a run: {voSonderPaedUebernehmen}, the kind's own options, and for a target kind the check
// boxes and the target relation. The wizard never sets voVonDatumBeiGremienSetzen.
TVersetzungsOptionen VersetzungsOptionen(int art, const TUebernahmeHaken& haken, const TVersetzungsZiel& ziel);

// The code of the origin that a promotion (kinds 1, 3) or a non-promotion (kinds 5, 6) sets from the school-form
// number of the pupil's old school form; empty for every other kind or number.
QString HerkunftKennzahlNachWechsel(int art, int schulformKennzahl);

// The preset name of a new group: the first occurrence of the old grade's digits replaced by the new grade
// (case-sensitive); a name without them stays as it is.
QString NeuerGruppenname(const QString& alterName, int alteStufe, const QString& neueStufe);

// The three levels offered in a combined class of grade g: g-1, g, g+1, where grade 0 counts as 1 and 13 as 12.
std::array<int, 3> KombiStufen(int jahrgangsstufe);

// One pupil of the end-date check: the short caption and the latest end date of all his year records (0: none).
struct TEnddatumEintrag {
    QString Name;
    TDateTime LetztesEndDatum;
};

// The text lines of the end-date check for a run of that kind; empty without conflicts. A pupil conflicts when
// the change date (target kinds) or the leaving date (leaving kinds) lies before his latest end date, compared by
// whole days; equal days pass.
QStringList SchullaufbahnKonflikte(const QList<TEnddatumEintrag>& eintraege, int art, TDateTime wechselDatum,
                                   TDateTime abgangsDatum);

// The run's checks on a new group, in their order: the first that fails, or rcOk.
enum TNeueGruppePruefung : int { ngOk, ngNameVorhanden, ngStufeFalsch, ngNameLeer };
// `vorhandeneNamen` are the names of the branch's groups, compared exactly with the untrimmed name; the grade must
// lie between `minStufe` and 13.
TNeueGruppePruefung PruefeNeueGruppe(const QStringList& vorhandeneNamen, const QString& name, int stufe, int minStufe);
// The warning text of a failed check; `minStufe` as above.
QString NeueGruppeMeldung(TNeueGruppePruefung pruefung, const QString& name, int minStufe);

// The sort order of the pupil lists by column: 0 and 1 compare the texts without regard to case; column 2 compares
// whole numbers, and texts that are no whole number come after all numbers, keeping their order among
// themselves (with a stable sort). Negative, 0 or positive.
int VergleicheEintraege(int spalte, const QString& a, const QString& b);

// The settings the promotion wizard keeps for the program run and seeds every new wizard with.
struct TVersetzungsEinstellungen {
    int ArtIndex = -1; // position of the chosen kind in the sorted kind list; -1 at program start
    bool Schuelerfunktionen = true;
    bool Kurse = true;
    bool Fachbelegungen = true;
    bool Verantwortliche = true;
    TDateTime WechselDatum = TDateTime::Now();
};
// The one set of the program run.
TVersetzungsEinstellungen& VersetzungsEinstellungen();
