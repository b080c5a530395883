/*
 * Holds the constant table of fields that can be looked up by name, and the lookup itself. A row
 * ties a field's names to a database table, its alias, a column and settings such as the data type
 * and a sample value. FindTempFieldDef walks the rows from the top, compares names through
 * SameAscii and hands out a pointer into the table; TempFieldDefIndex turns such an entry back
 * into its position, which is the number written in front of the row. A row inserted in the middle
 * shifts the positions of all rows after it, and the numbers in front have to be changed by hand.
 */
#include "model/TempFieldDefs.h"

// clang-format off
// Order matters only for lookups, which stop at the first match. Sample values are free text.
const std::array<TTempFieldDef, TempFieldDefCount> TempFieldDefs = {{
    /*   0 */ {u"gruppe", u"g", u"Bezeichnung", u"", u"GruppeBezeichnung", u"", u"KLASSE", ftmyString, vglAlle, 0, u"", u"3a", false},
    /*   1 */ {u"gruppe", u"g", u"Ganztagsunterricht", u"", u"GruppeGanztagsunterricht", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*   2 */ {u"gruppe", u"g", u"Id", u"", u"GruppeId", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20301", false},
    /*   3 */ {u"gruppe", u"g", u"Jahrgangsstufe", u"", u"GruppeJahrgangsstufe", u"", u"", ftmyInt, vglNumeric, 0, u"", u"3", false},
    /*   4 */ {u"gruppe", u"g", u"Raum", u"", u"GruppeRaum", u"", u"", ftmyString, vglAlle, 0, u"", u"R211", false},
    // The group table keeps only the site's identifier; the field means the site's name, as in the report view.
    /*   5 */ {u"standort", u"s_tand", u"Name", u"", u"GruppeStandort", u"", u"", ftmyString, vglAlle, 0, u"", u"R211", false},
    /*   6 */ {u"jahrgangsdaten", u"ja", u"EndDatum", u"", u"JahrgangsdatenEndDatum", u"", u"", ftmyDate, vglDatum, 0, u"", u"", true},
    /*   7 */ {u"jahrgangsdaten", u"ja", u"Id", u"", u"JahrgangsdatenId", u"", u"", ftmyString, vglNumeric, 0, u"", u"20100", false},
    /*   8 */ {u"jahrgangsdaten", u"ja", u"Klassensprecher", u"", u"JahrgangsdatenKlassensprecher", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"1", false},
    /*   9 */ {u"jahrgangsdaten", u"ja", u"Kreisschuelerrat", u"", u"JahrgangsdatenKreisschuelerrat", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"1", false},
    /*  10 */ {u"jahrgangsdaten", u"ja", u"Schuelersprecher", u"", u"JahrgangsdatenSchuelersprecher", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"1", false},
    /*  11 */ {u"jahrgangsdaten", u"ja", u"Stadtschuelerrat", u"", u"JahrgangsdatenStadtschuelerrat", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"1", false},
    /*  12 */ {u"jahrgangsdaten", u"ja", u"Landesschuelerrat", u"", u"JahrgangsdatenLandesschuelerrat", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*  13 */ {u"jahrgangsdaten", u"ja", u"Status", u"", u"JahrgangsdatenStatus", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"1", false},
    /*  14 */ {u"jahrgangsdaten", u"ja", u"ProfilID", u"", u"JahrgangsdatenProfil", u"", u"", ftmyString, vglVorbelegung2, 0, u"", u"Technik", false},
    /*  15 */ {u"temp_sonderpaed", u"spae", u"SonderpaedBedarf", u"", u"SchuelerSonderpaedBedarf", u"", u"", ftmyString, vglVorbelegungSonderpaed, 0, u"", u"HÖ", false},
    /*  16 */ {u"person", u"leh1", u"ID", u"", u"LehrerID1", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20015", false},
    /*  17 */ {u"person", u"leh1", u"Rufname", u"", u"Lehrervorname1", u"", u"", ftmyString, vglAlle, 0, u"", u"Max", false},
    /*  18 */ {u"person", u"leh1", u"Nachname", u"", u"Lehrernachname1", u"", u"", ftmyString, vglAlle, 0, u"", u"Müller", false},
    /*  19 */ {u"person", u"leh2", u"ID", u"", u"LehrerID2", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20016", false},
    /*  20 */ {u"person", u"leh2", u"Rufname", u"", u"Lehrervorname2", u"", u"", ftmyString, vglAlle, 0, u"", u"Peter", false},
    /*  21 */ {u"person", u"leh2", u"Nachname", u"", u"Lehrernachname2", u"", u"", ftmyString, vglAlle, 0, u"", u"Pan", false},
    /*  22 */ {u"lehrmittelausleihe", u"la", u"Bezeichnung", u"Bezeichnung", u"LernmittelausleiheBezeichnung", u"", u"", ftmyString, vglVorbelegungLernmittel, 0, u"", u"", false},
    /*  23 */ {u"jahrgangsdaten", u"ja", u"LehrmittelausleiheDatum", u"", u"LernmittelausleiheDatum", u"", u"", ftmyDate, vglDatum, 0, u"and (( %s.LehrmittelausleiheID IS NOT NULL) and ( %0:s.LehrmittelausleiheID != 500))", u"", true},
    /*  24 */ {u"jahrgangsdaten", u"ja", u"LehrmittelGezahlterBetrag", u"", u"LernmittelausleiheGezahlterBetrag", u"", u"", ftmyFloat, vglNumeric, 0, u"", u"12,95", false},
    /*  25 */ {u"jahrgangsdaten", u"ja", u"LehrmittelBezahlt", u"", u"LernmittelausleiheLernmittelBezahlt", u"", u"", ftmyFloat, vglBool, 0, u"", u"11,95", false},
    /*  26 */ {u"lehrmittelausleihe", u"la", u"LeihtAus", u"", u"LernmittelausleiheLeihtAus", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*  27 */ {u"lehrmittelausleihe", u"la", u"Prozent", u"", u"LernmittelausleiheProzent", u"", u"", ftmyFloat, vglVorbelegung, 0, u"", u"20,00", false},
    /*  28 */ {u"jahrgangsdaten", u"ja", u"Jahrgangsstufe", u"", u"KombiJahrgangsstufe", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*  29 */ {u"schulform", u"nsf", u"Bezeichnung", u"", u"NachSchulformBezeichnung", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  30 */ {u"schulform", u"nsf", u"Kennzahl", u"", u"NachSchulformKennzahl", u"", u"", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  31 */ {u"schulform", u"nsf", u"Kuerzel", u"", u"NachSchulformKuerzel", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  32 */ {u"schueler", u"s", u"Abgangsdatum", u"", u"SchuelerAbgangsdatum", u"", u"ABGANG_DAT", ftmyDate, vglDatum, 0, u"", u"", true},
    /*  33 */ {u"abschlussart", u"aa", u"Bezeichnung", u"ID", u"SchuelerAbschlussBezeichnung", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  34 */ {u"schueler", u"s", u"AbschlussId", u"", u"SchuelerAbschlussId", u"", u"", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  35 */ {u"abschlussart", u"aa", u"Kennzahl", u"ID", u"SchuelerAbschlussKennzahl", u"", u"ABSCHLUSS", ftmyString, vglVorbelegung, 0, u"", u"HS", false},
    /*  36 */ {u"schueler", u"s", u"Aufnahmedatum", u"", u"SchuelerAufnahmedatum", u"", u"AUFN_DATUM", ftmyDate, vglDatum, 0, u"", u"", true},
    /*  37 */ {u"befristetervorgang", u"bv", u"Bis", u"", u"SchuelerBefrVorgangBis", u"", u"", ftmyDate, vglDatum, 0, u"", u"", false},
    /*  38 */ {u"befristetervorgang", u"bv", u"Von", u"", u"SchuelerBefrVorgangVon", u"", u"", ftmyDate, vglDatum, 0, u"", u"", false},
    /*  39 */ {u"befristetervorgang", u"bv", u"Vorgang", u"", u"SchuelerBefrVorgangVorgang", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  40 */ {u"schueler", u"s", u"Bemerkungen", u"", u"SchuelerBemerkungen", u"", u"", ftmyString, vglAlle, 0, u"", u"Schülerbemerkung", false},
    /*  41 */ {u"schueler", u"s", u"Berufswunsch", u"", u"SchuelerBerufswunsch", u"", u"", ftmyString, vglAlle, 0, u"", u"Maurer", false},
    /*  42 */ {u"bild", u"b", u"Data is not null", u"", u"SchuelerBildVorhanden", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*  43 */ {u"schueler", u"s", u"ElternEntscheidung", u"", u"SchuelerElternEntscheidungId", u"", u"", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  44 */ {u"schueler", u"s", u"ElternWunsch", u"", u"SchuelerElternWunschId", u"", u"", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  45 */ {u"nachbarschulen", u"na1", u"SchulformName", u"", u"SchuelerElternEntscheidung", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  46 */ {u"nachbarschulen", u"na2", u"SchulformName", u"", u"SchuelerElternWunsch", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  47 */ {u"kontakt", u"ske", u"Adresse", u"", u"SchuelerEMail", u"", u"", ftmyString, vglAlle, 1, u"and ( %s.art = 1)", u"max.meier@schule.example", false},
    /*  48 */ {u"kontakt", u"sknt", u"Berichtsstufe", u"", u"SchuelerKontaktBerichtsStufe", u"", u"", ftmyInt, vglNumeric, 1, u"", u"", false},
    /*  49 */ {u"kontakt", u"sknt", u"NurIntern", u"", u"SchuelerKontaktNurIntern", u"", u"", ftmyBool, vglBool, 1, u"", u"", false},
    /*  50 */ {u"schueler", u"s", u"Empfehlung", u"", u"SchuelerEmpfehlung", u"", u"EMPFEHLUNG", ftmyString, vglVorbelegung, 0, u"", u"", false},
    /*  51 */ {u"schueler", u"s", u"ErstEinschulJahr", u"", u"SchuelerErstEinschulJahr", u"", u"EINSCH_GS", ftmyInt, vglNumeric, 0, u"", u"2009", false},
    /*  52 */ {u"schueler", u"s", u"Fahrschueler", u"", u"SchuelerFahrschueler", u"", u"", ftmyBool, vglBool, 0, u"", u"Wahr", false},
    /*  53 */ {u"jahrgangsdaten", u"ja", u"FoerderBedarfDeutschAb", u"", u"SchuelerFoerderDeutschaZAb", u"", u"", ftmyDate, vglDatum, 0, u"", u"", true},
    /*  54 */ {u"jahrgangsdaten", u"ja", u"FoerderungID", u"", u"SchuelerFoerderung", u"", u"AUSL_FOERD", ftmyString, vglVorbelegung, 0, u"", u"", false},
    /*  55 */ {u"jahrgangsdaten", u"ja", u"FoerderungAb", u"", u"SchuelerFoerderungAb", u"", u"", ftmyDate, vglDatum, 0, u"", u"", true},
    /*  56 */ {u"person", u"p", u"Geburtsdatum", u"", u"SchuelerGeburtsdatum", u"", u"GEBOREN", ftmyDate, vglDatum, 0, u"", u"", true},
    /*  57 */ {u"landiso", u"gebli", u"Bezeichnung", u"", u"SchuelerGeburtslandbezeichnungIso", u"", u"", ftmyString, vglAlle, 0, u"", u"Deutschland", false},
    /*  58 */ {u"landiso", u"gebli", u"Code", u"", u"SchuelerGeburtslandCodeIso", u"", u"", ftmyString, vglAlle, 0, u"", u"DE", false},
    /*  59 */ {u"land", u"gebl", u"Bezeichnung", u"", u"SchuelerGeburtslandbezeichnung", u"", u"", ftmyString, vglAlle, 0, u"", u"Deutschland", false},
    /*  60 */ {u"land", u"gebl", u"Kennzahl", u"", u"SchuelerGeburtslandkennzahl", u"", u"", ftmyString, vglAlle, 0, u"", u"407", false},
    /*  61 */ {u"person", u"p", u"Geburtsort", u"", u"SchuelerGeburtsort", u"", u"GEB_ORT", ftmyString, vglAlle, 0, u"", u"Brelstad", false},
    /*  62 */ {u"person", u"p", u"Geschlecht", u"", u"SchuelerGeschlecht", u"", u"GESCHLECHT", ftmyString, vglVorbelegung, 0, u"", u"m", false},
    /*  63 */ {u"adresse", u"a3", u"Hauptwohnsitz", u"", u"SchuelerWohnsitz", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"", false},
    // Chosen from the origins catalogue by identifier, as the other catalogue fields of this kind.
    /*  64 */ {u"herkunft", u"h", u"Bezeichnung", u"ID", u"SchuelerHerkunftBezeichnung", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  65 */ {u"herkunft", u"h", u"Kennzahl", u"", u"SchuelerHerkunftKennzahl", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"", false},
    /*  66 */ {u"schueler", u"s", u"Id", u"", u"SchuelerId", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20123", false},
    /*  67 */ {u"person", u"p", u"IdentNummer", u"", u"SchuelerIdentNummer", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  68 */ {u"person", u"p", u"KonfessionID", u"", u"SchuelerKonfession", u"", u"KONFESSION", ftmyString, vglVorbelegung2, 0, u"", u"evangelisch", false},
    /*  69 */ {u"konfession", u"knf", u"Kennzahl", u"", u"SchuelerKonfessionKennzahl", u"", u"", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  70 */ {u"krankenkasse", u"k", u"Bezeichnung", u"", u"SchuelerKrankenkasse", u"", u"KR_KASSE", ftmyString, vglAlle, 0, u"", u"AOK", false},
    /*  71 */ {u"ort", u"a", u"Landkreis", u"", u"SchuelerLandkreis", u"", u"LANDKREIS", ftmyString, vglAlle, 0, u"", u"Landkreis Brelstad", false},
    /*  72 */ {u"person", u"p", u"Nachname", u"", u"SchuelerNachname", u"", u"NAME", ftmyString, vglAlle, 0, u"", u"Meier", false},
    /*  73 */ {u"schueler", u"s", u"NachSchule", u"", u"SchuelerNachSchule", u"", u"NACH_SCHUL", ftmyString, vglAlle, 0, u"", u"", false},
    /*  74 */ {u"person", u"p", u"Namenszusatz", u"", u"SchuelerNamenszusatz", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  75 */ {u"adresse", u"a", u"OPNV", u"", u"SchuelerOPNV", u"", u"HALTESTELLE", ftmyString, vglAlle, 0, u"", u"Lindenplatz", false},
    /*  76 */ {u"ort", u"a", u"Name", u"Ortsname", u"SchuelerOrtsname", u"", u"ORT", ftmyString, vglAlle, 0, u"", u"Brelstad", false},
    /*  77 */ {u"ort", u"a2", u"Name", u"Ortsname", u"SchuelerOrtsname2", u"", u"ORT2", ftmyString, vglAlle, 0, u"", u"Korvingen", false},
    /*  78 */ {u"ort", u"a", u"Ortsteil", u"", u"SchuelerOrtsteil", u"", u"ORTSTEIL", ftmyString, vglAlle, 0, u"", u"Zentrum", false},
    /*  79 */ {u"ort", u"a", u"PLZ", u"", u"SchuelerPLZ", u"", u"PLZ", ftmyInt, vglNumeric, 0, u"", u"", false},
    /*  80 */ {u"ort", u"a2", u"PLZ", u"", u"SchuelerPLZ2", u"", u"PLZ2", ftmyString, vglNumeric, 0, u"", u"", false},
    /*  81 */ {u"", u"s", u"_formel1_", u"Bezeichnung", u"SchuelerSchulbesuchsjahr", u"", u"SCH_BJAHR", ftmyInt, vglNumeric, 0, u"", u"3", false},
    /*  82 */ {u"landiso", u"stai", u"Bezeichnung", u"", u"SchuelerStaatsangehoerigkeitIso", u"", u"", ftmyString, vglAlle, 0, u"", u"Deutschland", false},
    /*  83 */ {u"landiso", u"stai", u"Code", u"", u"SchuelerStaatsangehoerigkeitCodeIso", u"", u"", ftmyString, vglAlle, 0, u"", u"DE", false},
    /*  84 */ {u"land", u"sta", u"Bezeichnung", u"", u"SchuelerStaatsangehoerigkeit", u"", u"STAAT", ftmyString, vglAlle, 0, u"", u"Deutschland", false},
    /*  85 */ {u"land", u"sta", u"Kennzahl", u"", u"SchuelerStaatsangehoerigkeitKennzahl", u"", u"", ftmyInt, vglNumeric, 0, u"", u"407", false},
    /*  86 */ {u"adresse", u"a", u"Strasse", u"", u"SchuelerStrasse", u"", u"", ftmyString, vglAlle, 0, u"", u"Bahnhofsstraße 4", false},
    /*  87 */ {u"adresse", u"a2", u"Strasse", u"", u"SchuelerStrasse2", u"", u"", ftmyString, vglAlle, 0, u"", u"Bahnhofsstraße 5", false},
    /*  88 */ {u"kontakt", u"skt", u"Adresse", u"Adresse", u"SchuelerTelefon1", u"SchuelerTelefon", u"TELEFON", ftmyString, vglAlle, 1, u"and ( %s.art = 0)", u"", false},
    /*  89 */ {u"kontakt", u"skt", u"Adresse", u"Adresse", u"SchuelerTelefon2", u"", u"TELEFON2", ftmyString, vglAlle, 1, u"and ( %s.art = 0)", u"", false},
    /*  90 */ {u"kontakt", u"skb", u"Adresse", u"Adresse", u"SchuelerBankverbindung", u"", u"", ftmyString, vglAlle, 1, u"and ( %s.art = 2)", u"BLZ 123 456 00 Kto 3434300", false},
    /*  91 */ {u"kontakt", u"skf", u"Adresse", u"Adresse", u"SchuelerFax", u"", u"", ftmyString, vglAlle, 1, u"and ( %s.art = 3)", u"", false},
    /*  92 */ {u"person", u"p", u"Titel", u"", u"SchuelerTitel", u"", u"", ftmyString, vglAlle, 0, u"", u"Graf", false},
    /*  93 */ {u"schueler", u"s", u"TrendEmpfehlung", u"", u"SchuelerTrendEmpfehlung", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"", false},
    /*  94 */ {u"schueler", u"s", u"VerkehrsspracheId", u"", u"SchuelerVerkehrsspracheId", u"", u"", ftmyInt, vglNumeric, 0, u"", u"", false},
    /*  95 */ {u"schueler", u"s", u"VonSchule", u"", u"SchuelerVonSchule", u"", u"VON_SCHULE", ftmyString, vglAlle, 0, u"", u"VonSchule", false},
    /*  96 */ {u"person", u"p", u"Rufname", u"", u"SchuelerRufname", u"", u"VORNAME", ftmyString, vglAlle, 0, u"", u"Klaus", false},
    /*  97 */ {u"person", u"p", u"Vornamen", u"", u"SchuelerVornamen", u"", u"", ftmyString, vglAlle, 0, u"", u"Peter", false},
    /*  98 */ {u"sprache", u"sp", u"Bezeichnung", u"ID", u"SchuelerVerkehrsSprache", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /*  99 */ {u"schueler", u"s", u"Zuzugsjahr", u"", u"SchuelerZuzugsjahr", u"", u"", ftmyInt, vglNumeric, 0, u"", u"", false},
    /* 100 */ {u"schueler", u"s", u"Wiederholer", u"", u"SchuelerWiederholt", u"", u"WIED_KLASS", ftmyString, vglAlle, 0, u"", u"", false},
    /* 101 */ {u"schule", u"sch", u"Adresse", u"", u"SchuleAdresse", u"", u"", ftmyString, vglAlle, 0, u"", u"Schulstraße 5", false},
    /* 102 */ {u"schule", u"sch", u"IdentNummer", u"", u"SchuleIdentNummer", u"", u"", ftmyInt, vglAlle, 0, u"", u"0815", false},
    /* 103 */ {u"schule", u"sch", u"Land", u"", u"SchuleLand", u"", u"", ftmyString, vglAlle, 0, u"", u"Deutschland", false},
    /* 104 */ {u"schule", u"sch", u"Name", u"", u"SchuleName", u"", u"", ftmyString, vglAlle, 0, u"", u"Hauptschule YY", false},
    /* 105 */ {u"schule", u"sch", u"Ort", u"", u"SchuleOrt", u"", u"", ftmyString, vglAlle, 0, u"", u"Brelstad", false},
    /* 106 */ {u"schule", u"sch", u"PLZ", u"", u"SchulePLZ", u"", u"", ftmyInt, vglNumeric, 0, u"", u"", false},
    /* 107 */ {u"schulform", u"sf", u"Bezeichnung", u"ID", u"SchulformBezeichnung", u"", u"", ftmyString, vglVorbelegung, 0, u"", u"Oberschule", false},
    /* 108 */ {u"schulform", u"sf", u"Kennzahl", u"", u"SchulformKennzahl", u"", u"SGL", ftmyString, vglAlle, 0, u"", u"11", false},
    /* 109 */ {u"schulform", u"sf", u"Kuerzel", u"", u"SchulformKuerzel", u"", u"", ftmyString, vglAlle, 0, u"", u"OBS", false},
    /* 110 */ {u"schulgliederung", u"sg", u"Id", u"", u"SchulgliederungId", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20222", false},
    /* 111 */ {u"schuljahr", u"sj", u"Bezeichnung", u"", u"SchuljahrBezeichnung", u"", u"SCHULJAHR", ftmyString, vglAlle, 0, u"", u"11/12", false},
    /* 112 */ {u"schuljahr", u"sj", u"Id", u"", u"SchuljahrId", u"", u"", ftmyInt, vglNumeric, 0, u"", u"20011", false},
    /* 113 */ {u"", u"-1", u"", u"", u"SerienbriefAnredeErz1", u"", u"SEHR_GE_1", ftmyString, vglAlle, 1, u"", u"", false},
    /* 114 */ {u"", u"-1", u"", u"", u"SerienbriefAnredeErz2", u"", u"SEHR_GE_2", ftmyString, vglAlle, 1, u"", u"", false},
    /* 115 */ {u"", u"-1", u"", u"", u"SerienbriefAnredeNamen", u"", u"NAME_ERZB", ftmyString, vglAlle, 1, u"", u"", false},
    /* 116 */ {u"", u"-1", u"", u"", u"SerienbriefFrauHerrn", u"", u"FRAU_HERRN", ftmyString, vglAlle, 1, u"", u"", false},
    /* 117 */ {u"person", u"vp", u"AkadTitel", u"", u"Verantw1AkadTitel", u"VerantwAkadTitel", u"TITEL_W", ftmyString, vglAlle, 1, u"", u"Graf", false},
    /* 118 */ {u"verantwortlicher", u"v", u"Art", u"", u"Verantw1Art", u"VerantwArt", u"", ftmyString, vglVorbelegung, 1, u"", u"0", false},
    /* 119 */ {u"kontakt", u"vke", u"Adresse", u"Adresse", u"Verantw1EMail", u"VerantwEMail", u"", ftmyString, vglAlle, 1, u"", u"max.meier@schule.example", false},
    /* 120 */ {u"verantwortlicher", u"v", u"Erziehungsberechtigt", u"", u"Verantw1Erziehungsberechtigt", u"VerantwErziehungsberechtigt", u"", ftmyBool, vglBool, 1, u"", u"Wahr", false},
    /* 121 */ {u"verantwortlicher", u"v", u"Umgangsberechtigt", u"", u"Verantw1Umgangsberechtigt", u"VerantwUmgangsberechtigt", u"", ftmyBool, vglBool, 1, u"", u"Wahr", false},
    /* 122 */ {u"person", u"vp", u"Geburtsdatum", u"", u"Verantw1Geburtsdatum", u"VerantwGeburtsdatum", u"", ftmyDate, vglDatum, 1, u"", u"", true},
    /* 123 */ {u"person", u"vp", u"Geschlecht", u"", u"Verantw1Geschlecht", u"VerantwGeschlecht", u"", ftmyString, vglVorbelegung, 1, u"", u"w", false},
    /* 124 */ {u"person", u"vp", u"Id", u"", u"Verantw1Id", u"VerantwId", u"", ftmyInt, vglNumeric, 1, u"", u"20112", false},
    /* 125 */ {u"person", u"vp", u"Nachname", u"", u"Verantw1Nachname", u"VerantwNachname", u"NAME_W", ftmyString, vglAlle, 1, u"", u"Meier", false},
    /* 126 */ {u"person", u"vp", u"Namenszusatz", u"", u"Verantw1Namenszusatz", u"VerantwNamenszusatz", u"", ftmyString, vglAlle, 1, u"", u"zu", false},
    /* 127 */ {u"ort", u"va", u"Name", u"Ortsname", u"Verantw1Ortsname", u"VerantwOrtsname", u"", ftmyString, vglAlle, 0, u"", u"Brelstad", false},
    /* 128 */ {u"ort", u"va", u"PLZ", u"", u"Verantw1PLZ", u"VerantwPLZ", u"", ftmyInt, vglNumeric, 0, u"", u"", false},
    /* 129 */ {u"adresse", u"va", u"Strasse", u"", u"Verantw1Strasse", u"VerantwStrasse", u"", ftmyString, vglAlle, 0, u"", u"Bahnhofstraße 4", false},
    /* 130 */ {u"kontakt", u"vkt", u"Adresse", u"Adresse", u"Verantw1Telefon1", u"VerantwTelefon", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 131 */ {u"kontakt", u"vkt", u"Adresse", u"Adresse", u"Verantw1Telefon2", u"VerantwTelefon2", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 132 */ {u"kontakt", u"vkb", u"Adresse", u"Adresse", u"Verantw1Bankverbindung", u"VerantwBankverbindung", u"", ftmyString, vglAlle, 1, u"", u"BLZ 123 456 00 Kto 8484300", false},
    /* 133 */ {u"kontakt", u"vkf", u"Adresse", u"Adresse", u"Verantw1Fax", u"VerantwFax", u"", ftmyString, vglAlle, 1, u"", u"", false},
    /* 134 */ {u"person", u"vp", u"Titel", u"", u"Verantw1Titel", u"VerantwTitel", u"", ftmyString, vglAlle, 1, u"", u"Dr.", false},
    /* 135 */ {u"person", u"vp", u"Rufname", u"", u"Verantw1Vorname", u"VerantwVorname", u"VORNAME_W", ftmyString, vglAlle, 1, u"", u"Mama", false},
    /* 136 */ {u"person", u"vp", u"AkadTitel", u"", u"Verantw2AkadTitel", u"", u"TITEL_M", ftmyString, vglAlle, 1, u"", u"Graf", false},
    /* 137 */ {u"verantwortlicher", u"v", u"Art", u"", u"Verantw2Art", u"", u"", ftmyString, vglVorbelegung, 1, u"", u"1", false},
    /* 138 */ {u"kontakt", u"vke", u"Adresse", u"Adresse", u"Verantw2EMail", u"", u"", ftmyString, vglAlle, 1, u"", u"max.meier@schule.example", false},
    /* 139 */ {u"verantwortlicher", u"v", u"Erziehungsberechtigt", u"", u"Verantw2Erziehungsberechtigt", u"", u"", ftmyBool, vglBool, 1, u"", u"Wahr", false},
    /* 140 */ {u"verantwortlicher", u"v", u"Umgangsberechtigt", u"", u"Verantw2Umgangsberechtigt", u"", u"", ftmyBool, vglBool, 1, u"", u"Wahr", false},
    /* 141 */ {u"person", u"vp", u"Geburtsdatum", u"", u"Verantw2Geburtsdatum", u"", u"", ftmyDate, vglDatum, 1, u"", u"", true},
    /* 142 */ {u"person", u"vp", u"Geschlecht", u"", u"Verantw2Geschlecht", u"", u"", ftmyString, vglVorbelegung, 1, u"", u"m", false},
    /* 143 */ {u"person", u"vp", u"Id", u"", u"Verantw2Id", u"", u"", ftmyInt, vglNumeric, 1, u"", u"20118", false},
    /* 144 */ {u"person", u"vp", u"Nachname", u"", u"Verantw2Nachname", u"", u"NAME_M", ftmyString, vglAlle, 1, u"", u"Meier", false},
    /* 145 */ {u"person", u"vp", u"Namenszusatz", u"", u"Verantw2Namenszusatz", u"", u"", ftmyString, vglAlle, 1, u"", u"zu", false},
    /* 146 */ {u"ort", u"va", u"Name", u"Ortsname", u"Verantw2Ortsname", u"", u"", ftmyString, vglAlle, 0, u"", u"Brelstad", false},
    /* 147 */ {u"ort", u"va", u"PLZ", u"", u"Verantw2PLZ", u"", u"", ftmyInt, vglNumeric, 0, u"", u"", false},
    /* 148 */ {u"adresse", u"va", u"Strasse", u"", u"Verantw2Strasse", u"", u"", ftmyString, vglAlle, 0, u"", u"Bahnofsstraße 5", false},
    /* 149 */ {u"kontakt", u"vkt", u"Adresse", u"Adresse", u"Verantw2Telefon1", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 150 */ {u"kontakt", u"vkt", u"Adresse", u"Adresse", u"Verantw2Telefon2", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 151 */ {u"kontakt", u"vkb", u"Adresse", u"Adresse", u"Verantw2Bankverbindung", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 152 */ {u"kontakt", u"vkf", u"Adresse", u"Adresse", u"Verantw2Fax", u"", u"", ftmyString, vglAlle, 0, u"", u"", false},
    /* 153 */ {u"person", u"vp", u"Titel", u"", u"Verantw2Titel", u"", u"", ftmyString, vglAlle, 1, u"", u"Dr.", false},
    /* 154 */ {u"person", u"vp", u"Rufname", u"", u"Verantw2Vorname", u"", u"VORNAME_M", ftmyString, vglAlle, 1, u"", u"Papa", false},
    /* 155 */ {u"", u"", u"", u"", u"", u"", u"KL_LEHRER", ftmyString, vglAlle, 0, u"", u"", false},
    /* 156 */ {u"", u"", u"", u"", u"", u"", u"STRASSE", ftmyString, vglAlle, 0, u"", u"", false},
    /* 157 */ {u"", u"", u"", u"", u"", u"", u"STRASSE2", ftmyString, vglAlle, 0, u"", u"", false},
}};
// clang-format on

namespace {

// Compares two names without regard to case, but only for the letters a to z. Both characters of a
// pair are raised to capitals and then compared, so "gruppeid" equals "GruppeId". Other characters
// have to be identical: "ü" and "Ü" count as different. The result does not depend on the locale,
// and nothing is copied or allocated, which suits a lookup that calls this up to twice for a row.
// Two empty views are equal; a caller for whom empty means "no name" has to test for that itself.
bool SameAscii(QStringView a, QStringView b) {
    // The length test has to come first, because the loop runs over the length of a and reads b at
    // the same index. With a shorter b it would read past the end of b, and with a longer b a mere
    // beginning would pass as equal: "SchuelerOrtsname" (16 characters) would match
    // "SchuelerOrtsname2" (17). Comparing lengths up front is enough, since the case folding below
    // replaces one code unit by one code unit and never changes a length.
    if (a.size() != b.size())
        return false;
    // Goes by UTF-16 code units, not by whole characters. That is enough for an equality test: a
    // character outside the basic plane takes two units, neither of which lies between a and z, so
    // both are compared unchanged. The loop does not run for two empty names, which leads straight
    // to the true at the end.
    for (qsizetype i = 0; i < a.size(); ++i) {
        // x and y are local copies, so the folding never touches the text behind the views, which
        // for one side is the constant table.
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // The small letters lie 32 above their capitals: "i" is 105 and becomes 73, which is "I".
        // The range test is needed because the same distance separates other characters too;
        // without it "{" (123) would turn into "[" (91) and the two would count as equal. Digits
        // and the underscore fall outside the range and stay as they are. The subtraction is done
        // in int, hence the cast back to char16_t; the result lies between 65 and 90, so nothing
        // is lost.
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        // The second name needs the same folding. The table's names mix capitals and small letters
        // and the caller may write a name in any case, so folding one side alone would leave
        // "GRUPPEID" different from "GruppeId": the "r" of the second would stay small against the
        // "R" of the first.
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        // After the folding a difference is a real one, and the first ends the comparison.
        // "SchuelerTelefon1" and "SchuelerTelefon2" agree in the units 0 to 14 and part only at
        // 15, where "1" meets "2". Names that begin alike are frequent in the table, so the
        // comparison has to run to the last unit before it may say yes.
        if (x != y)
            return false;
    }
    // Reached only when the lengths agree and no pair of units differed.
    return true;
}

} // namespace

// Finds the definition of a field by either of its two alias names, whatever the case of a to z.
// With onlyWhereJoin the search is limited to the rows whose bWhereJoin is 1; otherwise every row
// takes part. The result points into the constant table: the caller does not own it, must not
// delete it and may keep it, as the table lives as long as the program's static data. It is also
// the kind of reference TempFieldDefIndex needs. The search is linear, so a caller that needs the
// same field often can keep the pointer instead of asking again.
const TTempFieldDef* FindTempFieldDef(QStringView name, bool onlyWhereJoin) {
    // The loop variable has to be a reference. By value, def would be a copy on the stack, and the
    // address returned below would dangle as soon as the function ends; the position worked out
    // from it would be meaningless too. The walk follows the order of the rows, so when an alias
    // is used twice, the row further down cannot be reached by that name unless the filter passes
    // over the upper one.
    for (const TTempFieldDef& def : TempFieldDefs) {
        // Passing over a row does not end the search; a later row with the same name could still
        // answer. The filter comes before the name test, so a name that exists only in rows
        // without the mark gives nullptr: "SchuelerEMail" (row 47, marked 1) is found either way,
        // while "SchuelerStrasse" (row 86, marked 0) is found only when onlyWhereJoin is false.
        if (onlyWhereJoin && def.bWhereJoin != 1)
            continue;
        // Both aliases of a row are tried before the next row, so a second alias further up wins
        // over a first alias further down. The second one lets a name without a number reach the
        // numbered field: "VerantwNachname" ends at row 125, whose first alias is
        // "Verantw1Nachname", and "SchuelerTelefon" at row 88, "SchuelerTelefon1". A row may have
        // no second alias; the test for an empty name keeps an empty request from matching such a
        // gap. The names in capitals, such as NAME_W in row 125, are not compared here, so asking
        // for one of them does not lead to its row.
        if (SameAscii(name, def.VerkoAlias) || (!name.isEmpty() && SameAscii(name, def.VerkoAlias2)))
            return &def;
    }
    // An unknown name is no error here and raises no exception; it gives the same nullptr as a
    // name that onlyWhereJoin excluded, so the caller cannot tell the two apart. The result has to
    // be tested before it is dereferenced, also before it is handed to TempFieldDefIndex, which
    // takes a reference and has no way to report a missing entry.
    return nullptr;
}

// Gives the position of an entry in the table, counted from 0, by address and not by comparing
// contents. The argument therefore has to be an element of TempFieldDefs itself, as
// FindTempFieldDef returns it or as a loop by reference yields it. For a copy of an entry the
// subtraction is undefined, even if all its values agree, and nothing here checks for that. The
// entry found for "SchuelerTelefon1" gives 88. A position is valid only for the table as it is
// compiled: adding, removing or moving rows changes it, so a number kept elsewhere can then mean
// another field.
int TempFieldDefIndex(const TTempFieldDef& def) {
    // Subtracting two element pointers counts elements, not bytes, so no division by the size of
    // an entry is needed. The difference has the type ptrdiff_t; the cast to int loses nothing, as
    // the rows are numbered only up to 157.
    return int(&def - TempFieldDefs.data());
}
