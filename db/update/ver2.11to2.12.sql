-- 2.11 to 2.12: the school's texts compare as a German school office expects. The database and every text column
-- take utf8mb4_german2_ci, which tells "ü" from "u" ("Müller" = "Mueller" = "müller", but not "Muller"; "ß" =
-- "ss"), in place of the accent-blind default of earlier databases.
--
-- The check comes first and changes nothing: values of a unique index that differ now but are equal in the new
-- collation ("Strasse" and "Straße", "Müller" and "Mueller") would stop the conversion half way. The script then
-- refuses with SQLSTATE 45000, naming the table, the index and the values; the update puts the version back.

DROP PROCEDURE IF EXISTS verko_kollation_pruefen;
DROP PROCEDURE IF EXISTS verko_kollation_umstellen;

DELIMITER //
CREATE PROCEDURE verko_kollation_pruefen()
BEGIN
    DECLARE fertig INT DEFAULT 0;
    DECLARE tabelle VARCHAR(64);
    DECLARE indexname VARCHAR(64);
    DECLARE gruppen TEXT;
    DECLARE spalten TEXT;
    DECLARE bedingung TEXT;
    DECLARE meldung TEXT DEFAULT '';
    DECLARE indexe CURSOR FOR
        SELECT s.TABLE_NAME, s.INDEX_NAME,
               GROUP_CONCAT(IF(c.COLLATION_NAME IS NULL, CONCAT('`', s.COLUMN_NAME, '`'),
                               CONCAT('`', s.COLUMN_NAME, '` COLLATE utf8mb4_german2_ci'))
                            ORDER BY s.SEQ_IN_INDEX SEPARATOR ', '),
               GROUP_CONCAT(CONCAT('`', s.COLUMN_NAME, '`') ORDER BY s.SEQ_IN_INDEX SEPARATOR ', '),
               GROUP_CONCAT(CONCAT('`', s.COLUMN_NAME, '` IS NOT NULL') ORDER BY s.SEQ_IN_INDEX SEPARATOR ' AND ')
        FROM information_schema.STATISTICS s
        JOIN information_schema.COLUMNS c
            ON c.TABLE_SCHEMA = s.TABLE_SCHEMA AND c.TABLE_NAME = s.TABLE_NAME AND c.COLUMN_NAME = s.COLUMN_NAME
        JOIN information_schema.TABLES t
            ON t.TABLE_SCHEMA = s.TABLE_SCHEMA AND t.TABLE_NAME = s.TABLE_NAME AND t.TABLE_TYPE = 'BASE TABLE'
        WHERE s.TABLE_SCHEMA = DATABASE() AND s.NON_UNIQUE = 0
        GROUP BY s.TABLE_NAME, s.INDEX_NAME
        HAVING SUM(c.COLLATION_NAME IS NOT NULL) > 0
        ORDER BY s.TABLE_NAME, s.INDEX_NAME;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET fertig = 1;
    OPEN indexe;
    lesen: LOOP
        FETCH indexe INTO tabelle, indexname, gruppen, spalten, bedingung;
        IF fertig THEN
            LEAVE lesen;
        END IF;
        SET @verko_werte = NULL;
        -- NULLs never collide in a unique index, so they are left out of the groups.
        SET @verko_sql = CONCAT('SELECT GROUP_CONCAT(w ORDER BY w SEPARATOR ''; '') INTO @verko_werte FROM ',
                                '(SELECT GROUP_CONCAT(DISTINCT CONCAT(''"'', CONCAT_WS(''/'', ', spalten,
                                '), ''"'') ORDER BY CAST(CONCAT_WS(''/'', ', spalten, ') AS BINARY) SEPARATOR '' = '') ',
                                'AS w FROM `', tabelle, '` WHERE ',
                                bedingung, ' GROUP BY ', gruppen, ' HAVING COUNT(*) > 1) gleich');
        PREPARE pruefung FROM @verko_sql;
        EXECUTE pruefung;
        DEALLOCATE PREPARE pruefung;
        IF @verko_werte IS NOT NULL THEN
            SET meldung = CONCAT(meldung, '\r\nTabelle ', tabelle, ', Index ', indexname, ': ', @verko_werte);
        END IF;
    END LOOP;
    CLOSE indexe;
    IF meldung <> '' THEN
        -- The server keeps 512 characters of a message.
        SET meldung = LEFT(CONCAT('Die Datenbank wurde nicht umgestellt: diese Einträge wären im deutschen ',
                                  'Vergleich gleich, müssen aber eindeutig sein.', meldung), 512);
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = meldung;
    END IF;
END //

CREATE PROCEDURE verko_kollation_umstellen()
BEGIN
    DECLARE fertig INT DEFAULT 0;
    DECLARE tabelle VARCHAR(64);
    DECLARE tabellen CURSOR FOR
        SELECT TABLE_NAME FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET fertig = 1;
    OPEN tabellen;
    lesen: LOOP
        FETCH tabellen INTO tabelle;
        IF fertig THEN
            LEAVE lesen;
        END IF;
        SET @verko_sql = CONCAT('ALTER TABLE `', tabelle,
                                '` CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci');
        PREPARE umstellung FROM @verko_sql;
        EXECUTE umstellung;
        DEALLOCATE PREPARE umstellung;
    END LOOP;
    CLOSE tabellen;
END //
DELIMITER ;

CALL verko_kollation_pruefen();
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci;
CALL verko_kollation_umstellen();

DROP PROCEDURE verko_kollation_pruefen;
DROP PROCEDURE verko_kollation_umstellen;

-- A view keeps the character set and collation of the session that created it: views made under 2.11 would go on
-- comparing their literals the old way. Each is made again under the new collation, which the procedure takes
-- from the session it is created in.
SET NAMES utf8mb4 COLLATE utf8mb4_german2_ci;
DROP PROCEDURE IF EXISTS verko_sichten_erneuern;
DELIMITER //
CREATE PROCEDURE verko_sichten_erneuern()
BEGIN
    DECLARE fertig INT DEFAULT 0;
    DECLARE sicht VARCHAR(64);
    DECLARE definition LONGTEXT;
    DECLARE sicherheit VARCHAR(7);
    DECLARE pruefung VARCHAR(8);
    DECLARE sichten CURSOR FOR
        SELECT TABLE_NAME, VIEW_DEFINITION, SECURITY_TYPE, CHECK_OPTION FROM information_schema.VIEWS
        WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET fertig = 1;
    OPEN sichten;
    lesen: LOOP
        FETCH sichten INTO sicht, definition, sicherheit, pruefung;
        IF fertig THEN
            LEAVE lesen;
        END IF;
        SET @verko_sql = CONCAT('CREATE OR REPLACE SQL SECURITY ', sicherheit, ' VIEW `', sicht, '` AS ', definition,
                                IF(pruefung = 'NONE', '', CONCAT(' WITH ', pruefung, ' CHECK OPTION')));
        PREPARE erneuerung FROM @verko_sql;
        EXECUTE erneuerung;
        DEALLOCATE PREPARE erneuerung;
    END LOOP;
    CLOSE sichten;
END //
DELIMITER ;
CALL verko_sichten_erneuern();
DROP PROCEDURE verko_sichten_erneuern;

-- The leavers' statistics count a person without nationality with this entry.
INSERT IGNORE INTO landiso (Id, LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2)
SELECT 999, (SELECT MIN(Id) FROM land WHERE Kennzahl = '998'), 0, 0, NULL, 'ohne Angabe', NULL;

-- The catalogue entries the statistics files look up, as a new database has them (same Ids). An entry is added
-- only when the school has none with its key, compared as the catalogues' own duplicate check does (trimmed,
-- letters a-z in any case; deleted rows count, the editor revives them), so the school's own rows stay and a
-- second run adds nothing. "GB" and "SP" are the old names of "GE" and "SR", which the program renames on reading.
CREATE TEMPORARY TABLE verko_katalog (
    Nr INT NOT NULL,
    Tabelle VARCHAR(20) NOT NULL,
    Id INT NOT NULL,
    Kennzahl VARCHAR(20) NULL,
    Bezeichnung VARCHAR(255) NOT NULL,
    PRIMARY KEY (Nr)
) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO verko_katalog VALUES
    (1, 'sonderpaed', 99101, NULL, 'LE'), (2, 'sonderpaed', 99102, NULL, 'SR'),
    (3, 'sonderpaed', 99103, NULL, 'ES'), (4, 'sonderpaed', 99104, NULL, 'HÖ'),
    (5, 'sonderpaed', 99105, NULL, 'SE'), (6, 'sonderpaed', 99106, NULL, 'KM'),
    (7, 'sonderpaed', 99107, NULL, 'GE'),
    (11, 'abschlussart', 99201, 'ohne', 'keiner'),
    (12, 'abschlussart', 99202, 'HS', 'Hauptschulabschluss'),
    (13, 'abschlussart', 99203, 'S1H', 'Sekundarabschluss I - Hauptschulabschluss'),
    (14, 'abschlussart', 99204, 'S1R', 'Sekundarabschluss I - Realschulabschluss'),
    (15, 'abschlussart', 99205, 'EWS', 'Erweiterter Sekundarabschluss I'),
    (16, 'abschlussart', 99206, 'FHR', 'Fachhochschulreife'),
    (17, 'abschlussart', 99207, 'ABI', 'Allgemeine Hochschulreife'),
    (18, 'abschlussart', 99208, 'SFL', 'Abschluss der Förderschule Lernen'),
    (19, 'abschlussart', 99209, '41', 'Abschluss der Förderschule Geistige Entwicklung (41)'),
    (20, 'abschlussart', 99210, '42', 'Abschluss der Förderschule Geistige Entwicklung (42)'),
    (31, 'herkunft', 99001, '01', 'Grundschule'), (32, 'herkunft', 99002, '02', 'Oberschule'),
    (33, 'herkunft', 99003, '03', 'Hauptschule'), (34, 'herkunft', 99004, '04', 'Realschule'),
    (35, 'herkunft', 99005, '05', 'Gymnasium'), (36, 'herkunft', 99006, '06', 'Gesamtschule'),
    (37, 'herkunft', 99007, '07', 'Förderschule'), (38, 'herkunft', 99009, '09', 'Berufsbildende Schule'),
    (41, 'herkunft', 99011, '11', 'Grundschule, Wiederholung'),
    (42, 'herkunft', 99012, '12', 'Oberschule, Wiederholung'),
    (43, 'herkunft', 99013, '13', 'Hauptschule, Wiederholung'),
    (44, 'herkunft', 99014, '14', 'Realschule, Wiederholung'),
    (45, 'herkunft', 99015, '15', 'Gymnasium, Wiederholung'),
    (46, 'herkunft', 99016, '16', 'Gesamtschule, Wiederholung'),
    (47, 'herkunft', 99017, '17', 'Förderschule, Wiederholung'),
    (50, 'herkunft', 99020, '20', 'Ausland'), (51, 'herkunft', 99030, '30', 'Schulkindergarten, Sonstige'),
    (52, 'herkunft', 99040, '40', 'Einschulung vorzeitig, deutsch'),
    (53, 'herkunft', 99050, '50', 'Einschulung fristgerecht, deutsch'),
    (54, 'herkunft', 99060, '60', 'Einschulung verspätet, deutsch'),
    (55, 'herkunft', 99070, '70', 'Einschulung vorzeitig, nichtdeutsch'),
    (56, 'herkunft', 99080, '80', 'Einschulung fristgerecht, nichtdeutsch'),
    (57, 'herkunft', 99090, '90', 'Einschulung verspätet, nichtdeutsch');

-- UPPER folds umlauts too, so a school's "hö" also keeps "HÖ" out: one entry too few rather than two that the
-- catalogue's check would call the same.
DELETE FROM verko_katalog
WHERE (Tabelle = 'sonderpaed' AND EXISTS (
          SELECT 1 FROM sonderpaed s
          WHERE CAST(UPPER(TRIM(s.Bezeichnung)) AS BINARY) = CAST(verko_katalog.Bezeichnung AS BINARY)
             OR (verko_katalog.Bezeichnung = 'GE' AND CAST(s.Bezeichnung AS BINARY) = 'GB')
             OR (verko_katalog.Bezeichnung = 'SR' AND CAST(s.Bezeichnung AS BINARY) = 'SP')))
   OR (Tabelle = 'abschlussart' AND EXISTS (
          SELECT 1 FROM abschlussart a
          WHERE CAST(UPPER(TRIM(a.Kennzahl)) AS BINARY) = CAST(UPPER(verko_katalog.Kennzahl) AS BINARY)))
   OR (Tabelle = 'herkunft' AND EXISTS (
          SELECT 1 FROM herkunft h
          WHERE CAST(UPPER(TRIM(h.Kennzahl)) AS BINARY) = CAST(UPPER(verko_katalog.Kennzahl) AS BINARY)));

-- A school's own row may already use one of the Ids: such an entry takes its Id from a new identifier block.
UPDATE verko_katalog SET Id = -Id
WHERE (Tabelle = 'sonderpaed' AND Id IN (SELECT Id FROM sonderpaed))
   OR (Tabelle = 'abschlussart' AND Id IN (SELECT Id FROM abschlussart))
   OR (Tabelle = 'herkunft' AND Id IN (SELECT Id FROM herkunft));
UPDATE next_oid SET OID = OID + 1 WHERE EXISTS (SELECT 1 FROM verko_katalog WHERE Id < 0);
UPDATE verko_katalog SET Id = (SELECT (OID - 1) * 100 FROM next_oid) + Nr WHERE Id < 0;

INSERT INTO sonderpaed (Id, UpdateCount, Deleted, Bezeichnung)
SELECT Id, 0, 0, Bezeichnung FROM verko_katalog WHERE Tabelle = 'sonderpaed' ORDER BY Nr;
INSERT INTO abschlussart (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel)
SELECT Id, 0, 0, Bezeichnung, Kennzahl, 1 FROM verko_katalog WHERE Tabelle = 'abschlussart' ORDER BY Nr;
INSERT INTO herkunft (Id, UpdateCount, Deleted, Kennzahl, Bezeichnung, StatRel)
SELECT Id, 0, 0, Kennzahl, Bezeichnung, 1 FROM verko_katalog WHERE Tabelle = 'herkunft' ORDER BY Nr;
DROP TEMPORARY TABLE verko_katalog;

UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 12;
