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

-- The leavers' statistics count a person without nationality with this entry.
INSERT IGNORE INTO landiso (Id, LandId, UpdateCount, Deleted, Code, Bezeichnung, Bezeichnung2)
SELECT 999, (SELECT MIN(Id) FROM land WHERE Kennzahl = '998'), 0, 0, NULL, 'ohne Angabe', NULL;

UPDATE info SET DBVersionMajor = 2, DBVersionMinor = 12;
