#pragma once
// The enumerations of the record filter. The order of the members is stored (filter definitions keep the ordinal
// of a comparison and of a field type) and must not change.

// The comparison of one clause; opOhne takes the clause out of the filter.
enum TOperation : int {
    opOhne,
    opGleich,
    opBeginntMit,
    opEnthaelt,
    opGroesserAls,
    opKleinerAls,
    opGroesserGleich,
    opKleinerGleich,
    opUngleich,
    opLeer,
    opNichtLeer
};

// How the content of a clause is typed; decides the SQL literal of the content.
enum TFilterFeldTyp : int {
    fftUnbekannt,
    fftString,
    fftBoolean,
    fftInteger,
    fftDezimal,
    fftDatum,
    fftAufzaehlung, // a value from a fixed list of the program
    fftReferenz,    // the identifier of a catalogue row
    fftRefUndString // a catalogue row chosen by name, or free text
};

// The value type of a field of the catalogue.
enum TMyFieldType : int { ftmyBool, ftmyInt, ftmyFloat, ftmyDate, ftmyString };

// Which comparisons and which preset value lists the filter dialog offers for a field.
enum TVergleichsType : int {
    vglNone,
    vglAlle,
    vglBool,
    vglNumeric,
    vglVorbelegung,
    vglDatum,
    vglVorbelegung2,
    vglVorbelegungLernmittel,
    vglVorbelegungSonderpaed
};

// The list kind for which a complete filter script is built.
enum tFilterBereich : int {
    fbAnzahlSchuelerOhneGruppe,
    fbAnzahlSchuljahr,
    fbAnzahlSchulGliederung,
    fbSchulgliederung,
    fbGruppe,
    fbGruppeNull,
    fbJahrgangsdaten,
    fbSchuelerOhneGruppe,
    fbKursJahrgangsdaten,
    fbKursBelegungCount,
    fbKursBelegungCount2,
    fbSchuelerFotoLoeschen
};

// The owner kind of a filter.
enum tFilterOrt : int { ffoUnbekannt, ffoApplication, ffoReportErstellen, ffoFilterEdit };
