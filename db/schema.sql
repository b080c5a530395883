-- Schema of a new Verko database at version 2.11. Table names are lower case; InnoDB, utf8mb4.
SET NAMES utf8mb4;
SET FOREIGN_KEY_CHECKS = 0;

CREATE TABLE info (
    id INT NOT NULL,
    LetztesBackup DATETIME NULL,
    DBVersionMajor INT NOT NULL,
    DBVersionMinor INT NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
INSERT INTO info VALUES (1, NULL, 2, 11);

CREATE TABLE infoprogramm (
    Programm VARCHAR(50) NOT NULL,
    Hauptversion INT NOT NULL DEFAULT 0,
    Nebenversion INT NOT NULL DEFAULT 0,
    Ausgabe INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Programm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
INSERT INTO infoprogramm VALUES ('Verko', 0, 0, 0);

-- Object identifiers are handed out in blocks of 100 from this one row.
CREATE TABLE next_oid (
    OID INT NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
INSERT INTO next_oid VALUES (1000);

SET FOREIGN_KEY_CHECKS = 1;
