#pragma once
// The fixture school of the group statistics file, whose KLIMP.TXT lies in fixtures/ as written by hand from the
// layout.
namespace verko::test {

// Running year "17/18", previous year "16/17". School forms: Grundschule (code 1), Realschule (code 12).
// 3k (Grundschule, grade 3, combined class, entry stage, language class): 607 (no denomination, repeating in 5a of
// this year before, status 6) and 608 ("Keine Angabe").
// 5a (Realschule, grade 5, site 2, integration class): grade 5: 601 (ev., recommendation Gymnasium, previous year
// in a Grundschule, RE, English, special need "HÖ"), 602 (cath., Turkish, German-support need, from "GS Am Park",
// KR and elective French courses, heritage Turkish, "SR"), 603 (Islamic, nationality without country, language of
// communication, repeater of 16/17's 5a, WN, IS only in the second half-year, "ES"), 604 (other denomination, IGS
// recommendation, origin field "60", arrived from an IGS, English, RK, "SE"), 609 (ev., Turkish, German-support
// need, recommendation Hauptschule, origin field "03", IS, "KM" and "GE"); 605 left for a grammar school; 610 to
// 613 left and arrived in the window without being present; grade 6: 606 (no denomination, Turkish, PL, to an
// OBS, from a FöS, needs "LE" and the lower-case entry "hö"). The origin keys and the special-needs focuses are the
// schema's own catalogue entries (Ids 99000 + key, 99101 to 99107), besides the school's "hö".
inline const char* const kSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (1, 'Realschule', 12), (2, 'Grundschule', 1)",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '17/18', 1), (30, '16/17', 0)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (11, 1, 10), (12, 2, 10), (31, 1, 30), "
    "(32, 2, 30)",
    "INSERT INTO standort (Id, Nr, Name) VALUES (801, 2, 'Außenstelle')",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID, Integrationsklasse, "
    "Kombiklasse, Eingangsstufe, Sprachlernklasse) VALUES (111, '5a', 5, 11, 801, 1, 0, 0, 0), "
    "(121, '3k', 3, 12, NULL, 0, 1, 1, 1), (312, '5a', 5, 31, NULL, 0, 0, 0, 0), (321, '4a', 4, 32, NULL, 0, 0, 0, 0)",
    "INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (1, 'ev.', '1'), (2, 'kath.', '3'), "
    "(3, 'islam.', '5'), (4, 'sonstige', '7'), (5, 'ohne', '8'), (6, 'Keine Angabe', '0')",
    "INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000'), (2, 'Türkei', '163')",
    "INSERT INTO landiso (Id, LandId, Code) VALUES (1, 1, 'DEU'), (2, 2, 'TUR'), (3, NULL, 'XXX')",
    "INSERT INTO fach (Id, Kennzahl) VALUES (101, 'RE'), (102, 'RK'), (103, 'WN'), (104, 'PL'), (105, 'IS'), "
    "(106, 'KR'), (107, 'E'), (108, 'F'), (109, 'T')",
    "INSERT INTO fremdsprachen (Kennzahl, Bezeichnung, FachId, Fremdsprachentyp) VALUES ('01', 'Englisch', 107, 1), "
    "('12', 'Französisch', 108, 2), ('63', 'Türkisch', 109, 4)",
    "INSERT INTO kurs (Id, FachId, SchulgliederungId) VALUES (401, 106, 11), (402, 108, 11)",
    "INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (3, 'hö')",
    "INSERT INTO person (Id, Geschlecht, KonfessionId, StaatsangehoerigkeitId, Geburtsdatum) VALUES "
    "(601, 'w', 1, 1, '2006-03-01'), (602, 'm', 2, 2, '2006-05-05'), (603, 'w', 3, 3, '2005-01-01'), "
    "(604, 'm', 4, 1, '2006-07-07'), (605, 'w', NULL, 1, '2006-02-02'), (606, 'w', 5, 2, '2005-02-02'), "
    "(607, 'm', NULL, 1, '2009-01-01'), (608, 'w', 6, 1, '2009-06-06'), (609, 'w', 1, 2, '2006-09-09')",
    "INSERT INTO schueler (Id, Empfehlung, VerkehrsspracheId, HerkunftId, VonSchule, NachSchule, Aufnahmedatum, "
    "Abgangsdatum) VALUES (601, 3, NULL, NULL, 'GS Nord', NULL, NULL, NULL), "
    "(602, 2, NULL, NULL, 'GS Am Park', NULL, NULL, NULL), (603, 2, 1, NULL, NULL, NULL, NULL, NULL), "
    "(604, 4, NULL, 99060, 'IGS Ost', NULL, '2017-09-10', NULL), (605, 0, NULL, NULL, NULL, 'GY Süd', NULL, "
    "'2017-10-01'), (606, 0, NULL, NULL, 'FöS Am See', 'OBS Nord', '2017-09-05', '2017-12-01'), "
    "(607, 0, NULL, NULL, NULL, NULL, NULL, NULL), (608, 0, NULL, NULL, 'Kita Sonne', NULL, NULL, NULL), "
    "(609, 1, NULL, 99003, NULL, NULL, NULL, NULL), (610, 0, NULL, NULL, 'HS Alt', 'HS Ost', '2017-09-02', "
    "'2017-10-02'), "
    "(611, 0, NULL, NULL, 'RS Alt', 'RS Ost', '2017-09-02', '2017-10-02'), "
    "(612, 0, NULL, NULL, 'GY Alt', 'IGS Ost', '2017-09-02', '2017-10-02'), "
    "(613, 0, NULL, NULL, 'OBS Alt', 'FöS Ost', '2017-09-02', '2017-10-02')",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Jahrgangsstufe, Status, EndDatum, FoerderbedarfDeutschAb) "
    "VALUES (501, 601, 111, 5, 0, NULL, NULL), (502, 602, 111, 5, 0, NULL, '2017-08-01'), "
    "(503, 603, 111, 5, 0, NULL, NULL), (504, 604, 111, 5, 0, NULL, NULL), (505, 605, 111, 5, 4, '2017-10-01', NULL), "
    "(506, 606, 111, 6, 0, NULL, NULL), (507, 607, 121, NULL, 0, NULL, NULL), (508, 608, 121, NULL, 0, NULL, NULL), "
    "(511, 601, 321, NULL, 0, '2017-07-15', NULL), (513, 603, 312, NULL, 5, '2017-07-15', NULL), "
    "(517, 607, 111, NULL, 6, '2017-09-20', NULL), (527, 607, 321, NULL, 0, '2017-07-15', NULL), "
    "(509, 609, 111, 5, 0, NULL, '2017-08-01'), (510, 610, 111, 5, 4, NULL, NULL), (520, 611, 111, 5, 4, NULL, NULL), "
    "(530, 612, 111, 5, 4, NULL, NULL), (540, 613, 111, 5, 4, NULL, NULL)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursId, Von, Bis, Art, FremdsprachenTyp) VALUES "
    "(701, 501, 101, NULL, 1, 2, 0, 0), (702, 501, 107, NULL, 1, 2, 0, 1), (703, 502, NULL, 401, 1, 2, 0, 0), "
    "(704, 502, NULL, 402, 1, 2, 2, 2), (705, 502, 109, NULL, 1, 2, 0, 0), (706, 503, 103, NULL, 1, 2, 0, 0), "
    "(707, 503, 105, NULL, 2, 2, 0, 0), (708, 504, 107, NULL, 1, 2, 0, 1), (709, 506, 104, NULL, 1, 2, 0, 0), "
    "(710, 508, 101, NULL, 1, 2, 0, 0), (711, 509, 105, NULL, 1, 2, 0, 0), (712, 504, 102, NULL, 1, 2, 0, 0)",
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (1, 501, 99104), (2, 506, 99101), "
    "(3, 506, 3), (4, 502, 99102), (5, 503, 99103), (6, 504, 99105), (7, 509, 99106), (8, 509, 99107)",
};

} // namespace verko::test
