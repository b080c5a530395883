-- Verko-Version Version 1.2.3.4/2.11

DROP TEMPORARY TABLE IF EXISTS verko;
DROP TEMPORARY TABLE IF EXISTS verko1;
Create Temporary Table verko1 (EigenschaftGeschwister int(11), 
EigenschaftHobby varchar(64), 
EigenschaftHobby_2 varchar(64), 
EigenschaftNote float, 
EigenschaftSchwimmer boolean, 
EigenschaftSonderfeld varchar(64),
`SchuelerBildVorhanden` boolean,
`SchuelerSchulbesuchsjahr` int(11)) (SELECT
((SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9001 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9001))) + 0) AS EigenschaftGeschwister,
(SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9002 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9002))) AS EigenschaftHobby,
(SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9003 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9003))) AS EigenschaftHobby_2,
(REPLACE((SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9004 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9004))), ',', '.') + 0) AS EigenschaftNote,
(IFNULL((SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9005 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9005))), '') = 'True') AS EigenschaftSchwimmer,
(SELECT IFNULL((SELECT aw.Wert FROM attributwert aw WHERE aw.TypID = 9006 AND aw.SchuelerID = s.Id), (SELECT atv.Vorgabewert FROM attributtyp atv WHERE atv.ID = 9006))) AS EigenschaftSonderfeld,
-- <the fixed columns and joins of view_first_build>
 ) ; 
Create Temporary Table verko ( Select * from verko1 );
Select * from verko; 