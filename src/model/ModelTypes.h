#pragma once
// The model's enumerations, in one place so that every class of the model extends them here rather than declaring
// its own copy. The values are stored as their numbers (database columns, INI files), so the order is fixed.

enum TGeschlecht : int { gUnbestimmt, gMaennlich, gWeiblich };

enum TKontaktArt : int { kaTelefon, kaEMail, kaBank, kaFax };

enum TEmpfehlung : int { empfKeine, empfHauptschule, empfRealschule, empfGymnasium, empfIGS };

// State of the education and participation benefit of a pupil.
enum TLehrmittelBUT : int { lmBUTUnbekannt, lmBUTKein, lmBUTBis, lmBUTNachreichen, lmBUTOhneNW };

enum TAttributTypTyp : int { attString, attBoolean, attInteger, attFloat };

// Kind of a mark of an enrolment.
enum TBewertungsArt : int { baKeine, baWert, baBefreit, baUnbekannt };

// A person's function in a parent body or committee.
enum TZuordnungsListenFunktion : int { efTeilnehmer, efStellV, efVorsitzender, efBeisitzer, efKeine };

enum TFachKategorie : int { fkSonstige, fkFremdsprache, fkEvReligion, fkKathReligion, fkIslam };

enum TFremdsprachenTyp : int { fstNichtZutreffend, fstErste, fstZweite, fstDritte, fstHerkSprUnterricht, fstSonstige };

enum TBelegungsArt : int { baPflicht, baWahlpflicht, baWahlfrei, baAG, baSchwerpunkt, baFoerder };

// The first two belong to the old course-level scheme, G, E and Z courses to the new one; knUnbestimmt to both.
enum TKursNiveau : int { knGrundlegend, knErhoeht, knGKurs, knEKurs, knZKurs, knUnbestimmt };

enum TVerantwortlichenArt : int {
    vaMutter,
    vaVater,
    vaGrossmutter,
    vaGrossvater,
    vaSchwester,
    vaBruder,
    vaTante,
    vaOnkel,
    vaVormund,
    vaJugendamt,
    vaSonstige,
    vaPflegeMutter,
    vaPflegeVater,
    vaStiefMutter,
    vaStiefVater,
    vaGastMutter,
    vaGastVater
};

// 0 is the current stay; the others are the ways a stay ends.
enum TJahrgangsdatenStatus : int {
    jgdsNormal,
    jgdsVersetzung,
    jgdsUeberspringen,
    jgdsAufruecken,
    jgdsAbgang,
    jgdsNichtVersetzung,
    jgdsWiederholung,
    jgdsZuruecktreten,
    jgdsUebergang,
    jgdsUeberweisung,
    jgdsGruppenwechsel,
    jgdsUeberganginnerhalbSchule,
    jgdsUeberweisungInnerhalbSchule
};

// Pupil functions of a year record: in the group, in the branch, outside the school.
enum TJGDKlassensprecher : int { jgkKeineFunktion, jgkKlassensprecher, jgkStellvertreter };
enum TJGDSchuelersprecher : int { jssKeineFunktion, jssSchuelersprecher, jssStellvertreter };
enum TJGDKreisschuelerrat : int { jskrKeineFunktion, jskrKreisschuelerrat, jskrStellvertreter };
enum TJGDStadtschuelerrat : int { jssrKeineFunktion, jssrStadtschuelerrat, jssrStellvertreter };

enum TKlassenverbandArt : int { kvaSEK1, kvaSEK2Klassenverband, kvaSEK2, kvaUnbekannt, kvaEgal };

enum TFotosLoeschenOption : int { floSchueler, floLehrer, floAllePersonen, floAbgaenger, floFilter, floAlle };

enum TWochentag : int { wtKein, wtMo, wtDi, wtMi, wtDo, wtFr, wtSa, wtSo };

// The answer to the question whether changes are to be saved, between the main window and the detail frames.
enum TModifiedHandling : int {
    mhNothing,
    mhSaved,
    mhCanceled,
    mhCantSave,
    mhCantCancel,
    mhUnknown,
    mhDoSave,
    mhDoNotSave,
    mhDoCancel
};

// How a pupil's leaver state changed in the last save: 2 x was + is.
enum TAbgaengerTemporaerWechsel : int { atwNoToNo, atwNoToYes, atwYesToNo, atwYesToYes };

// The outcome of comparing the school with the state school register's data.
enum TAbgleichJSONSchule : int { ajsKeinAbgleich, ajsAktualisiert, ajsKonflikt, ajsIstAktuell };
