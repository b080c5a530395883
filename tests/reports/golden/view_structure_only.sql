-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
Create Temporary Table verko1 (`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT distinct 
-- <the fixed columns and joins of view_first_build>
LEFT OUTER JOIN temp_kontakt vwk ON (vwk.PersonId = p.Id)
LEFT OUTER JOIN kontakt vwk0 ON (vwk0.Id = vwk.EMail1)
LEFT OUTER JOIN kontakt vwk1 ON (vwk1.Id = vwk.Stufe0Telefon1)
LEFT OUTER JOIN kontakt vwk2 ON (vwk2.Id = vwk.Stufe0Telefon2)
LEFT OUTER JOIN kontakt vwk3 ON (vwk3.Id = vwk.Stufe0Bankverbindung)
LEFT OUTER JOIN kontakt vwk4 ON (vwk4.Id = vwk.Stufe0Fax)
Limit 1, 2 
 ) ; 
Create Temporary Table verko ( VerkoReihe bigint INVISIBLE AUTO_INCREMENT, UNIQUE KEY (VerkoReihe) ) ( Select * from verko1 Order by  SchuelerNachname  ) ;
Select * from verko; 