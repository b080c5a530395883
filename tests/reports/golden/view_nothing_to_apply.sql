-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
Create Temporary Table verko1 (`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT
-- <the fixed columns and joins of view_first_build>
LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)
-- keine zusätzliche Joins aufgrund Filter (BuildFilterSQLForVirt)
 ) ; 
Create Temporary Table verko ( Select * from verko1 );
Select * from verko; 