-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
Create Temporary Table verko1 (EigenschaftGeschwister int(11), 
EigenschaftHobby text, 
EigenschaftHobby_2 text, 
EigenschaftNote float, 
EigenschaftSchwimmer boolean, 
EigenschaftSonderfeld text,
`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT distinct /*SQLForVirt*/
(CASE WHEN TRIM(IFNULL(vwa9001.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9001))) REGEXP '^[+-]?0*[0-9]{1,10}$' THEN CASE WHEN CAST(TRIM(IFNULL(vwa9001.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9001))) AS SIGNED) BETWEEN -2147483648 AND 2147483647 THEN CAST(TRIM(IFNULL(vwa9001.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9001))) AS SIGNED) END END) AS EigenschaftGeschwister,
(IFNULL(vwa9002.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9002))) AS EigenschaftHobby,
(IFNULL(vwa9003.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9003))) AS EigenschaftHobby_2,
(CASE WHEN TRIM(REPLACE(IFNULL(vwa9004.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9004)), ',', '.')) REGEXP '^[+-]?0*([0-9]{1,39}([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]{1,2})?$' THEN CASE WHEN ABS(CAST(TRIM(REPLACE(IFNULL(vwa9004.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9004)), ',', '.')) AS DOUBLE)) <= 3.402823466e38 THEN CAST(TRIM(REPLACE(IFNULL(vwa9004.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9004)), ',', '.')) AS DOUBLE) END END) AS EigenschaftNote,
(IFNULL(IFNULL(vwa9005.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9005)), '') = 'True') AS EigenschaftSchwimmer,
(IFNULL(vwa9006.Wert, (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9006))) AS EigenschaftSonderfeld,
-- <the fixed columns and joins of view_first_build>
LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)
LEFT OUTER JOIN kontakt vwk0 ON (vwk0.Id = vwk.EMail1)
LEFT OUTER JOIN kontakt vwk1 ON (vwk1.Id = vwk.Stufe0Telefon1)
LEFT OUTER JOIN kontakt vwk2 ON (vwk2.Id = vwk.Stufe0Telefon2)
LEFT OUTER JOIN kontakt vwk3 ON (vwk3.Id = vwk.Stufe0Bankverbindung)
LEFT OUTER JOIN kontakt vwk4 ON (vwk4.Id = vwk.Stufe0Fax)
LEFT OUTER JOIN attributwert vwa9001 ON (vwa9001.TypID = 9001 AND vwa9001.SchuelerID = s.Id)
LEFT OUTER JOIN attributwert vwa9002 ON (vwa9002.TypID = 9002 AND vwa9002.SchuelerID = s.Id)
LEFT OUTER JOIN attributwert vwa9003 ON (vwa9003.TypID = 9003 AND vwa9003.SchuelerID = s.Id)
LEFT OUTER JOIN attributwert vwa9004 ON (vwa9004.TypID = 9004 AND vwa9004.SchuelerID = s.Id)
LEFT OUTER JOIN attributwert vwa9005 ON (vwa9005.TypID = 9005 AND vwa9005.SchuelerID = s.Id)
LEFT OUTER JOIN attributwert vwa9006 ON (vwa9006.TypID = 9006 AND vwa9006.SchuelerID = s.Id)
-- zusätzliche Joins aufgrund individuellen Bedingungen des Filter (whereJoins)
LEFT OUTER JOIN kontakt ske on (ske.PersonID= p.ID and ske.Art = 1)
-- zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)
LEFT OUTER JOIN schuelerverantwortlicher sv on (sv.SchuelerId=s.id)
LEFT OUTER JOIN verantwortlicher v ON (v.Id=sv.VerantwortlicherId)

Where 
 ( -- SG_Begin
 (sg.Id=210) 
 ) -- SG_End
 and (( ske.Adresse LIKE :F0 ))
 AND (ja.Status = 0)
 and p.id NOT IN (
SELECT DISTINCT bv.schuelerid FROM befristetervorgang bv
WHERE date(ifnull(bv.Von, '1899-12-30')) <= curdate() and curdate() <= greatest(date(ifnull(bv.Von, '1899-12-30')), date(ifnull(bv.Bis, '1899-12-30'))) and (bv.Vorgang COLLATE utf8mb4_bin REGEXP '[Ss][Cc][Hh]ü[Ll][Ee][Rr][Aa][Uu][Ss][Tt][Aa][Uu][Ss][Cc][Hh]|[Aa][Uu][Ss][Ll][Aa][Nn][Dd]|[Aa][Bb][Ww][Ee][Ss][Ee][Nn][Hh][Ee][Ii][Tt]|[Bb][Ee][Uu][Rr][Ll][Aa][Uu][Bb][Uu][Nn][Gg]')
AND bv.schuelerid = p.id )
 ) ; 
Create Temporary Table verko ( VerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE KEY (VerkoReihe) ) ( Select * from verko1 Order by  GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht DESC  ) ;
Select * from verko; 