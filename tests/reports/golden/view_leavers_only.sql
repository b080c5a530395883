-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
Create Temporary Table verko1 (`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT
-- <the fixed columns and joins of view_first_build>
LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)
LEFT OUTER JOIN kontakt vwk0 ON (vwk0.Id = vwk.EMail1)
LEFT OUTER JOIN kontakt vwk1 ON (vwk1.Id = vwk.Stufe0Telefon1)
LEFT OUTER JOIN kontakt vwk2 ON (vwk2.Id = vwk.Stufe0Telefon2)
LEFT OUTER JOIN kontakt vwk3 ON (vwk3.Id = vwk.Stufe0Bankverbindung)
LEFT OUTER JOIN kontakt vwk4 ON (vwk4.Id = vwk.Stufe0Fax)
-- keine zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)
Where 
p.id NOT IN (
SELECT DISTINCT bv.schuelerid FROM befristetervorgang bv
WHERE date(ifnull(bv.Von, '1899-12-30')) <= curdate() and curdate() <= greatest(date(ifnull(bv.Von, '1899-12-30')), date(ifnull(bv.Bis, '1899-12-30'))) and (bv.Vorgang COLLATE utf8mb4_bin REGEXP '[Ss][Cc][Hh]ü[Ll][Ee][Rr][Aa][Uu][Ss][Tt][Aa][Uu][Ss][Cc][Hh]|[Aa][Uu][Ss][Ll][Aa][Nn][Dd]|[Aa][Bb][Ww][Ee][Ss][Ee][Nn][Hh][Ee][Ii][Tt]|[Bb][Ee][Uu][Rr][Ll][Aa][Uu][Bb][Uu][Nn][Gg]')
AND bv.schuelerid = p.id )
 ) ; 
Create Temporary Table verko ( VerkoReihe bigint INVISIBLE ) ( Select * from verko1 );
Select * from verko; 