-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
DROP TEMPORARY TABLE IF EXISTS temp_adr;
DROP TEMPORARY TABLE IF EXISTS temp_adr2;
DROP TEMPORARY TABLE IF EXISTS temp_adr3;
DROP TEMPORARY TABLE IF EXISTS temp_sonderpaed;
DROP TEMPORARY TABLE IF EXISTS temp_kontakt;
DROP TEMPORARY TABLE IF EXISTS temp_verantwortliche0;
DROP TEMPORARY TABLE IF EXISTS temp_verantwortliche1;
DROP TEMPORARY TABLE IF EXISTS temp_verantwortliche2;
CREATE TEMPORARY TABLE temp_adr ( UNIQUE INDEX PersonId (PersonId) ) IGNORE ( SELECT a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name AS Ortsname, o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId = o.Id) WHERE a.Hauptwohnsitz = 1 AND (a.PersonId IS NOT NULL OR a.Id = ( SELECT MIN(y.Id) FROM adresse y WHERE y.PersonId IS NULL AND y.Hauptwohnsitz = 1 )) ORDER BY a.Id );
CREATE TEMPORARY TABLE temp_adr2 ( UNIQUE INDEX PersonId (PersonId) ) IGNORE ( SELECT a.ID, a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name AS Ortsname, o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId = o.Id) WHERE a.Hauptwohnsitz = 2 AND (a.PersonId IS NOT NULL OR a.Id = ( SELECT MIN(y.Id) FROM adresse y WHERE y.PersonId IS NULL AND y.Hauptwohnsitz = 2 )) ORDER BY a.Id );
CREATE TEMPORARY TABLE temp_adr3 ( SELECT a.ID, a.PersonId, a.Strasse, a.Hauptwohnsitz, a.OPNV, o.Name AS Ortsname, o.Ortsteil, o.PLZ, o.Landkreis FROM adresse a LEFT OUTER JOIN ort o ON (a.OrtId = o.Id) );
CREATE TEMPORARY TABLE temp_sonderpaed ( INDEX jahrgangsdatenid (jahrgangsdatenid) ) ( SELECT i.jahrgangsdatenid, GROUP_CONCAT(DISTINCT i.SonderpaedID) AS SonderpaedBedarfIDs, GROUP_CONCAT(DISTINCT sp.bezeichnung) AS SonderpaedBedarf, GROUP_CONCAT(DISTINCT Quote(i.SonderPaedID)) AS QuotedSonderPaedBedarfIDs, GROUP_CONCAT(DISTINCT Quote(sp.bezeichnung)) AS QuotedSonderPaedBedarf FROM jgdsonderpaed i INNER JOIN sonderpaed sp ON (i.SonderpaedID = sp.id) GROUP BY i.jahrgangsdatenid );
CREATE TEMPORARY TABLE temp_kontakt ( PRIMARY KEY (PersonId) ) ( SELECT k.PersonId, MAX(CASE WHEN k.Art = 0 AND k.Nr = 1 THEN k.Id END) AS Telefon1, MAX(CASE WHEN k.Art = 0 AND k.Nr = 2 THEN k.Id END) AS Telefon2, MAX(CASE WHEN k.Art = 1 AND k.Nr = 1 THEN k.Id END) AS EMail1, MAX(CASE WHEN k.Art = 2 AND k.Nr = 1 THEN k.Id END) AS Bankverbindung, MAX(CASE WHEN k.Art = 3 AND k.Nr = 1 THEN k.Id END) AS Fax, MAX(CASE WHEN k.Art = 0 AND k.Berichtsstufe = 0 AND k.NrStufe0 = 1 THEN k.Id END) AS Stufe0Telefon1, MAX(CASE WHEN k.Art = 0 AND k.Berichtsstufe = 0 AND k.NrStufe0 = 2 THEN k.Id END) AS Stufe0Telefon2, MAX(CASE WHEN k.Art = 2 AND k.Berichtsstufe = 0 AND k.NrStufe0 = 1 THEN k.Id END) AS Stufe0Bankverbindung, MAX(CASE WHEN k.Art = 3 AND k.Berichtsstufe = 0 AND k.NrStufe0 = 1 THEN k.Id END) AS Stufe0Fax FROM ( SELECT kx.Id, kx.PersonId, kx.Art, kx.Berichtsstufe, ROW_NUMBER() OVER w AS Nr, SUM(kx.Berichtsstufe = 0) OVER (w ROWS UNBOUNDED PRECEDING) AS NrStufe0 FROM kontakt kx WHERE kx.NurIntern = 0 AND kx.PersonId IS NOT NULL WINDOW w AS (PARTITION BY kx.PersonId, kx.Art ORDER BY kx.Id) ) k WHERE k.Nr <= 2 OR (k.Berichtsstufe = 0 AND k.NrStufe0 <= 2) GROUP BY k.PersonId );
DROP TEMPORARY TABLE IF EXISTS temp_verantwortliche;
CREATE TEMPORARY TABLE temp_verantwortliche ( INDEX SchuelerID (SchuelerId) ) ( SELECT sv.SchuelerId, v.Id AS ID, v.Erziehungsberechtigt, v.Umgangsberechtigt, v.Art, p.Rufname, p.Nachname, p.Titel, p.AkadTitel, p.Geburtsdatum, p.Geschlecht, p.Namenszusatz, a.Strasse, a.Ortsname, a.PLZ, kt.Adresse AS Telefon, km.Adresse AS EMail, kf.Adresse AS Fax, kb.Adresse AS Bankverbindung, ka.Art AS KontaktArt, REPLACE(CASE p.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') WHEN 'w' THEN CONCAT('Sehr geehrte Frau ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') ELSE CONCAT('Sehr geehrte(r) ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') END, '  ', ' ') AS SerienBriefAnrede FROM ( SELECT DISTINCT l.SchuelerId, l.VerantwortlicherId, lv.Erziehungsberechtigt, lv.Umgangsberechtigt, lp.Geschlecht FROM schuelerverantwortlicher l INNER JOIN verantwortlicher lv ON (l.VerantwortlicherId = lv.Id) INNER JOIN person lp ON (lv.Id = lp.Id) ) sv STRAIGHT_JOIN verantwortlicher v ON (sv.VerantwortlicherId = v.Id) STRAIGHT_JOIN person p ON (v.Id = p.Id) LEFT OUTER JOIN temp_adr a ON (a.PersonId = p.Id) LEFT OUTER JOIN ( SELECT DISTINCT PersonId, Adresse FROM kontakt WHERE Art = 0 ) kt ON (kt.PersonId = p.Id) LEFT OUTER JOIN ( SELECT DISTINCT PersonId, Adresse FROM kontakt WHERE Art = 1 ) km ON (km.PersonId = p.Id) LEFT OUTER JOIN ( SELECT DISTINCT PersonId, Adresse FROM kontakt WHERE Art = 2 ) kb ON (kb.PersonId = p.Id) LEFT OUTER JOIN ( SELECT DISTINCT PersonId, Adresse FROM kontakt WHERE Art = 3 ) kf ON (kf.PersonId = p.Id) LEFT OUTER JOIN ( SELECT DISTINCT PersonId, Art FROM kontakt ) ka ON (ka.PersonId = p.Id) ORDER BY sv.SchuelerId, sv.Erziehungsberechtigt DESC, sv.Umgangsberechtigt DESC, sv.Geschlecht DESC );
CREATE TEMPORARY TABLE temp_verantwortliche1 ( ix bigint(22) DEFAULT 0, ID int(11) NOT NULL, Erziehungsberechtigt tinyint(1) NOT NULL DEFAULT 0, Umgangsberechtigt tinyint(1) NOT NULL DEFAULT 0, Art int(11) NOT NULL DEFAULT 0, ix2 bigint(24) DEFAULT NULL, INDEX SchuelerID (SchuelerId, ix2) ) ( SELECT r.SchuelerId, r.ix2 - r.NrArt AS ix, r.VerantwortlicherId AS ID, r.Erziehungsberechtigt, r.Umgangsberechtigt, r.Art, p.Rufname, p.Nachname, p.Titel, p.AkadTitel, p.Geburtsdatum, p.Geschlecht, p.Namenszusatz, a.Strasse, a.Ortsname, a.PLZ, k0.Adresse AS Telefon1, k1.Adresse AS Telefon2, k2.Adresse AS EMail1, k3.Adresse AS Bankverbindung, k4.Adresse AS Fax, REPLACE(CASE p.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') WHEN 'w' THEN CONCAT('Sehr geehrte Frau ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') ELSE CONCAT('Sehr geehrte(r) ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') END, '  ', ' ') AS SerienBriefAnrede, r.ix2 FROM ( SELECT sv.SchuelerId, sv.VerantwortlicherId, v.Erziehungsberechtigt, v.Umgangsberechtigt, v.Art, DENSE_RANK() OVER (PARTITION BY sv.SchuelerId ORDER BY v.Art, sv.VerantwortlicherId) - 1 AS ix2, DENSE_RANK() OVER (PARTITION BY sv.SchuelerId, v.Art ORDER BY sv.VerantwortlicherId) - 1 AS NrArt, ROW_NUMBER() OVER (PARTITION BY sv.SchuelerId, v.Art, sv.VerantwortlicherId) AS Kopie FROM schuelerverantwortlicher sv INNER JOIN verantwortlicher v ON (sv.VerantwortlicherId = v.Id) INNER JOIN person p ON (v.Id = p.Id) WHERE (v.Erziehungsberechtigt OR v.Umgangsberechtigt) ) r INNER JOIN person p ON (p.Id = r.VerantwortlicherId) LEFT OUTER JOIN temp_adr a ON (a.PersonId = p.Id) LEFT OUTER JOIN temp_kontakt k ON (k.PersonId = p.Id) LEFT OUTER JOIN kontakt k0 ON (k0.Id = k.Telefon1) LEFT OUTER JOIN kontakt k1 ON (k1.Id = k.Telefon2) LEFT OUTER JOIN kontakt k2 ON (k2.Id = k.EMail1) LEFT OUTER JOIN kontakt k3 ON (k3.Id = k.Bankverbindung) LEFT OUTER JOIN kontakt k4 ON (k4.Id = k.Fax) WHERE r.Kopie = 1 AND r.ix2 - r.NrArt <= 1 );
CREATE TEMPORARY TABLE temp_verantwortliche0 ( INDEX SchuelerID (SchuelerId, ix) ) ( SELECT SchuelerId, ix, ID, Erziehungsberechtigt, Umgangsberechtigt, Art, Rufname, Nachname, Titel, AkadTitel, Geburtsdatum, Geschlecht, Namenszusatz, Strasse, Ortsname, PLZ, Telefon1, Telefon2, EMail1, Bankverbindung, Fax, SerienBriefAnrede FROM temp_verantwortliche1 ORDER BY SchuelerId, Art DESC, Geschlecht DESC );
CREATE TEMPORARY TABLE temp_verantwortliche2 ( INDEX SchuelerID (SchuelerId, ix2) ) ( SELECT * FROM temp_verantwortliche1 );
Create Temporary Table verko1 (`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT
(b.Data IS NOT NULL) AS SchuelerBildVorhanden,
(CASE WHEN SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) NOT REGEXP '^[0-9]+$' THEN NULL WHEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) > 1900 THEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) WHEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) < 50 THEN CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) + 2000 ELSE CAST(SUBSTRING_INDEX(sj.Bezeichnung, '/', 1) AS SIGNED) + 1900 END) - s.ErstEinschulJahr + 1 AS SchuelerSchulbesuchsjahr,
g.Bezeichnung AS GruppeBezeichnung,
g.Ganztagsunterricht AS GruppeGanztagsunterricht,
g.id AS GruppeId,
g.Jahrgangsstufe AS GruppeJahrgangsstufe,
g.Raum AS GruppeRaum,
IF(g.StandortID IS NULL, 'Hauptstandort', s_tand.Name) AS GruppeStandort,
ja.EndDatum AS JahrgangsdatenEndDatum,
ja.Id AS JahrgangsdatenId,
ja.Klassensprecher AS JahrgangsdatenKlassensprecher,
ja.Kreisschuelerrat AS JahrgangsdatenKreisschuelerrat,
ja.Schuelersprecher AS JahrgangsdatenSchuelersprecher,
ja.Stadtschuelerrat AS JahrgangsdatenStadtschuelerrat,
ja.Landesschuelerrat AS JahrgangsdatenLandesschuelerrat,
pr.Bezeichnung AS JahrgangsdatenProfil,
pr2.Bezeichnung AS JahrgangsdatenProfil2,
ja.Status AS JahrgangsdatenStatus,
ja.Jahrgangsstufe AS KombiJahrgangsstufe,
leh1.ID AS LehrerID1,
leh1.Rufname AS Lehrervorname1,
leh1.Nachname AS Lehrernachname1,
leh2.ID AS LehrerID2,
leh2.Rufname AS Lehrervorname2,
leh2.Nachname AS Lehrernachname2,
la.Bezeichnung AS LernmittelausleiheBezeichnung,
ja.LehrmittelausleiheDatum AS LernmittelausleiheDatum,
ja.LehrmittelGezahlterBetrag AS LernmittelausleiheGezahlterBetrag,
ja.LehrmittelBezahlt AS LernmittelausleiheLernmittelBezahlt,
la.LeihtAus AS LernmittelausleiheLeihtAus,
la.Prozent AS LernmittelausleiheProzent,
nsf.Bezeichnung AS NachSchulformBezeichnung,
nsf.Kennzahl AS NachSchulformKennzahl,
nsf.Kuerzel AS NachSchulformKuerzel,
s.Abgangsdatum AS SchuelerAbgangsdatum,
aa.Bezeichnung AS SchuelerAbschlussBezeichnung,
s.AbschlussId AS SchuelerAbschlussId,
aa.Kennzahl AS SchuelerAbschlussKennzahl,
s.Aufnahmedatum AS SchuelerAufnahmedatum,
s.Bemerkungen AS SchuelerBemerkungen,
s.Berufswunsch AS SchuelerBerufswunsch,
b.Data AS SchuelerBild,
s.ElternEntscheidung AS SchuelerElternEntscheidungId,
s.ElternWunsch AS SchuelerElternWunschId,
na1.SchulformName AS SchuelerElternEntscheidung,
na2.SchulformName AS SchuelerElternWunsch,
vwk0.Adresse AS SchuelerEMail,
s.Empfehlung AS SchuelerEmpfehlung,
s.ErstEinschulJahr AS SchuelerErstEinschulJahr,
s.Fahrschueler AS SchuelerFahrschueler,
ja.FoerderBedarfDeutschAb AS SchuelerFoerderDeutschaZAb,
f.Bezeichnung AS SchuelerFoerderung,
ja.FoerderungAb AS SchuelerFoerderungAb,
p.Geburtsdatum AS SchuelerGeburtsdatum,
gebl.Bezeichnung AS SchuelerGeburtslandbezeichnung,
gebl.Kennzahl AS SchuelerGeburtslandkennzahl,
gebli.Bezeichnung AS SchuelerGeburtslandbezeichnungIso,
gebli.Code AS SchuelerGeburtslandCodeIso,
p.Geburtsort AS SchuelerGeburtsort,
p.Geschlecht AS SchuelerGeschlecht,
h.Bezeichnung AS SchuelerHerkunftBezeichnung,
h.Kennzahl AS SchuelerHerkunftKennzahl,
s.Id AS SchuelerId,
p.IdentNummer AS SchuelerIdentNummer,
knf.Bezeichnung AS SchuelerKonfession,
knf.Kennzahl AS SchuelerKonfessionKennzahl,
k.Bezeichnung AS SchuelerKrankenkasse,
a.Landkreis AS SchuelerLandkreis,
p.Nachname AS SchuelerNachname,
s.NachSchule AS SchuelerNachSchule,
p.Namenszusatz AS SchuelerNamenszusatz,
a.OPNV AS SchuelerOPNV,
a.Ortsname AS SchuelerOrtsname,
a2.Ortsname AS SchuelerOrtsname2,
a.Ortsteil AS SchuelerOrtsteil,
a.PLZ AS SchuelerPLZ,
a2.PLZ AS SchuelerPLZ2,
p.Rufname AS SchuelerRufname,
spae.SonderpaedBedarf AS SchuelerSonderpaedBedarf,
sta.Bezeichnung AS SchuelerStaatsangehoerigkeit,
sta.Kennzahl AS SchuelerStaatsangehoerigkeitKennzahl,
stai.Bezeichnung AS SchuelerStaatsangehoerigkeitIso,
stai.Code AS SchuelerStaatsangehoerigkeitCodeIso,
a.Strasse AS SchuelerStrasse,
a2.Strasse AS SchuelerStrasse2,
vwk1.Adresse AS SchuelerTelefon1,
vwk2.Adresse AS SchuelerTelefon2,
vwk3.Adresse AS SchuelerBankverbindung,
vwk4.Adresse AS SchuelerFax,
p.Titel AS SchuelerTitel,
s.TrendEmpfehlung AS SchuelerTrendEmpfehlung,
s.VerkehrsspracheId AS SchuelerVerkehrsspracheId,
sp.Bezeichnung AS SchuelerVerkehrsSprache,
s.VonSchule AS SchuelerVonSchule,
p.Vornamen AS SchuelerVornamen,
s.Wiederholer AS SchuelerWiederholt,
a.Hauptwohnsitz AS SchuelerWohnsitz,
s.Zuzugsjahr AS SchuelerZuzugsjahr,
sch.Adresse AS SchuleAdresse,
sch.IdentNummer AS SchuleIdentNummer,
sch.Land AS SchuleLand,
sch.Name AS SchuleName,
sch.Ort AS SchuleOrt,
sch.PLZ AS SchulePLZ,
sf.Bezeichnung AS SchulformBezeichnung,
sf.Kennzahl AS SchulformKennzahl,
sf.Kuerzel AS SchulformKuerzel,
sg.Id AS SchulgliederungId,
sj.Bezeichnung AS SchuljahrBezeichnung,
sj.Id AS SchuljahrId,
vp.Id AS Verantw1Id,
vp.Erziehungsberechtigt AS Verantw1Erziehungsberechtigt,
vp.Umgangsberechtigt AS Verantw1Umgangsberechtigt,
vp.Art AS Verantw1Art,
vp.Rufname AS Verantw1Vorname,
vp.Nachname AS Verantw1Nachname,
vp.Titel AS Verantw1Titel,
vp.AkadTitel AS Verantw1AkadTitel,
vp.Geburtsdatum AS Verantw1Geburtsdatum,
vp.Geschlecht AS Verantw1Geschlecht,
vp.Namenszusatz AS Verantw1Namenszusatz,
vp.Strasse AS Verantw1Strasse,
vp.Ortsname AS Verantw1Ortsname,
vp.PLZ AS Verantw1PLZ,
vp.EMail1 AS Verantw1EMail,
vp.Telefon1 AS Verantw1Telefon1,
vp.Telefon2 AS Verantw1Telefon2,
vp.Bankverbindung AS Verantw1Bankverbindung,
vp.Fax AS Verantw1Fax,
IF((vp.Nachname IS NOT NULL AND vp.Nachname <> ''), vp.SerienBriefAnrede, REPLACE(CASE p.Geschlecht WHEN 'm' THEN CONCAT('Sehr geehrter Herr ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') WHEN 'w' THEN CONCAT('Sehr geehrte Frau ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') ELSE CONCAT('Sehr geehrte(r) ', LTRIM(CONCAT_WS(' ', p.AkadTitel, p.Namenszusatz, p.Nachname)), ',') END, '  ', ' ')) AS SerienBriefAnredeErz1,
REPLACE(CONCAT(IF((vp.Nachname IS NOT NULL AND vp.Nachname <> ''), CASE vp.Geschlecht WHEN 'm' THEN 'Herr ' WHEN 'w' THEN 'Frau' ELSE '' END, CASE p.Geschlecht WHEN 'm' THEN 'Herr' WHEN 'w' THEN 'Frau' ELSE '' END), IF((vp2.Nachname IS NOT NULL AND vp2.Nachname <> ''), CASE vp2.Geschlecht WHEN 'm' THEN ' und Herrn' WHEN 'w' THEN ' und Frau' ELSE '' END, '')), '  ', ' ') AS SerienbriefFrauHerrn,
CASE WHEN NOT (vp.Nachname IS NOT NULL AND vp.Nachname <> '') THEN LTRIM(CONCAT_WS(' ', p.Rufname, p.Namenszusatz, p.Nachname)) WHEN NOT (vp2.Nachname IS NOT NULL AND vp2.Nachname <> '') THEN LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname)) WHEN CAST(vp.Nachname AS BINARY) = CAST(vp2.Nachname AS BINARY) THEN REPLACE(LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Rufname, 'und', vp2.AkadTitel, vp2.Rufname, vp2.Namenszusatz, vp.Nachname)), '  ', ' ') ELSE REPLACE(LTRIM(CONCAT_WS(' ', vp.AkadTitel, vp.Rufname, vp.Namenszusatz, vp.Nachname, 'und', vp2.AkadTitel, vp2.Rufname, vp2.Namenszusatz, vp2.Nachname)), '  ', ' ') END AS SerienbriefAnredeNamen,
vp2.Id AS Verantw2Id,
vp2.Erziehungsberechtigt AS Verantw2Erziehungsberechtigt,
vp2.Umgangsberechtigt AS Verantw2Umgangsberechtigt,
vp2.Art AS Verantw2Art,
vp2.Rufname AS Verantw2Vorname,
vp2.Nachname AS Verantw2Nachname,
vp2.Titel AS Verantw2Titel,
vp2.AkadTitel AS Verantw2AkadTitel,
vp2.Geburtsdatum AS Verantw2Geburtsdatum,
vp2.Geschlecht AS Verantw2Geschlecht,
vp2.Namenszusatz AS Verantw2Namenszusatz,
vp2.Strasse AS Verantw2Strasse,
vp2.Ortsname AS Verantw2Ortsname,
vp2.PLZ AS Verantw2PLZ,
vp2.EMail1 AS Verantw2EMail,
vp2.Telefon1 AS Verantw2Telefon1,
vp2.Telefon2 AS Verantw2Telefon2,
vp2.Bankverbindung AS Verantw2Bankverbindung,
vp2.Fax AS Verantw2Fax,
REPLACE(vp2.SerienBriefAnrede, 'Sehr', 'sehr') AS SerienBriefAnredeErz2
FROM schule sch, schuljahr sj
INNER JOIN schulgliederung sg ON (sg.SchuljahrId = sj.Id)
INNER JOIN gruppe g ON (sg.Id = g.SchulgliederungId)
INNER JOIN jahrgangsdaten ja ON (g.Id = ja.GruppeId)
INNER JOIN schueler s ON (s.Id = ja.SchuelerId)
INNER JOIN person p ON (p.Id = s.Id)
LEFT OUTER JOIN standort s_tand ON (s_tand.Id = g.StandortID)
LEFT OUTER JOIN schulform sf ON (sf.Id = sg.SchulformId)
LEFT OUTER JOIN schulform nsf ON (nsf.Id = s.NachSchulformId)
LEFT OUTER JOIN herkunft h ON (h.Id = s.HerkunftId)
LEFT OUTER JOIN person leh1 ON (leh1.Id = g.LehrerId1)
LEFT OUTER JOIN person leh2 ON (leh2.Id = g.LehrerId2)
LEFT OUTER JOIN foerderung f ON (f.id = ja.FoerderungId)
LEFT OUTER JOIN profil pr ON (pr.id = ja.ProfilId)
LEFT OUTER JOIN profil pr2 ON (pr2.id = ja.Profil2Id)
LEFT OUTER JOIN lehrmittelausleihe la ON (la.Id = ja.LehrmittelausleiheId)
LEFT OUTER JOIN landiso gebli ON (gebli.Id = s.GeburtslandId)
LEFT OUTER JOIN land gebl ON (gebl.Id = gebli.LandId)
LEFT OUTER JOIN krankenkasse k ON (k.Id = s.KrankenkasseId)
LEFT OUTER JOIN konfession knf ON (knf.Id = p.KonfessionId)
LEFT OUTER JOIN landiso stai ON (stai.Id = p.StaatsangehoerigkeitId)
LEFT OUTER JOIN land sta ON (sta.Id = stai.LandId)
LEFT OUTER JOIN bild b ON (b.Id = p.Id)
LEFT OUTER JOIN abschlussart aa ON (aa.Id = s.AbschlussId)
LEFT OUTER JOIN temp_adr a ON (a.PersonId = p.Id)
LEFT OUTER JOIN temp_adr2 a2 ON (a2.PersonId = p.Id)
LEFT OUTER JOIN nachbarschulen na1 ON (s.ElternEntscheidung = na1.Id)
LEFT OUTER JOIN nachbarschulen na2 ON (s.ElternWunsch = na2.Id)
LEFT OUTER JOIN sprache sp ON (sp.id = s.verkehrsspracheId)
LEFT OUTER JOIN temp_verantwortliche1 vp ON (vp.SchuelerID = ja.Schuelerid AND vp.ix2 = 0)
LEFT OUTER JOIN temp_verantwortliche2 vp2 ON (vp2.SchuelerID = ja.Schuelerid AND vp2.ix2 = 1)
LEFT OUTER JOIN temp_sonderpaed spae ON (spae.JahrgangsdatenID = ja.id)
LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)
LEFT OUTER JOIN kontakt vwk0 ON (vwk0.Id = vwk.EMail1)
LEFT OUTER JOIN kontakt vwk1 ON (vwk1.Id = vwk.Stufe0Telefon1)
LEFT OUTER JOIN kontakt vwk2 ON (vwk2.Id = vwk.Stufe0Telefon2)
LEFT OUTER JOIN kontakt vwk3 ON (vwk3.Id = vwk.Stufe0Bankverbindung)
LEFT OUTER JOIN kontakt vwk4 ON (vwk4.Id = vwk.Stufe0Fax)
 ) ; 
Create Temporary Table verko ( VerkoReihe bigint INVISIBLE ) ( Select * from verko1 );
Select * from verko; 