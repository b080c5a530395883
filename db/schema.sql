-- Schema of a new Verko database at version 2.12. Table names are lower case; InnoDB, utf8mb4 with the German
-- collation utf8mb4_german2_ci ("Müller" = "Mueller" = "müller", but not "Muller"), on the database and every table.
--
-- Conventions shared by the tables:
-- * Id is the object identifier (unique across all tables, handed out from next_oid in blocks of 100 starting at
--   100000, so the fixed rows below use numbers under it). Identifier columns that may be empty are INT NULL.
-- * UpdateCount is the row version of the guarded updates; Deleted marks a logically deleted row and defaults to
--   0, so an insert that leaves it out reads back as not deleted.
-- * Dates are DATETIME NULL; the program's empty date is NULL (a few columns store 1899-12-30 instead).
-- * No foreign keys: the delete visitors remove parents before children (a person row before its picture, a
--   year record before its enrolments' course ...) and the school-year deletion removes rows table by table, so
--   declared references would make those statements fail. Indexes cover the columns that WHERE and JOIN use.
--
-- The file is plain statements ended by ";"; only the stored function needs a DELIMITER block, which the mariadb
-- client and the program's own schema loader both understand.
SET NAMES utf8mb4 COLLATE utf8mb4_german2_ci;
ALTER DATABASE CHARACTER SET utf8mb4 COLLATE utf8mb4_german2_ci;
SET FOREIGN_KEY_CHECKS = 0;

-- ---------------------------------------------------------------------------------------------------------------
-- Versions and identifiers
-- ---------------------------------------------------------------------------------------------------------------

-- Schema version and time of the last backup; a restore inserts rows by position, so the columns stay in this order.
CREATE TABLE info (
    id INT NOT NULL,
    LetztesBackup DATETIME NULL,
    DBVersionMajor INT NOT NULL,
    DBVersionMinor INT NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO info VALUES (1, NULL, 2, 12);

-- Version of each program that last connected.
CREATE TABLE infoprogramm (
    Programm VARCHAR(50) NOT NULL,
    Hauptversion INT NOT NULL DEFAULT 0,
    Nebenversion INT NOT NULL DEFAULT 0,
    Ausgabe INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Programm)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO infoprogramm VALUES ('Verko', 0, 0, 0);

-- Object identifiers are handed out in blocks of 100 from this one row.
CREATE TABLE next_oid (
    OID INT NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO next_oid VALUES (1000);

-- ---------------------------------------------------------------------------------------------------------------
-- School structure
-- ---------------------------------------------------------------------------------------------------------------

-- The school itself: exactly one row, which the program reads but never creates.
CREATE TABLE schule (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    IdentNummer VARCHAR(20) NULL,
    Land VARCHAR(100) NULL,
    Name VARCHAR(255) NULL,
    Adresse VARCHAR(255) NULL,
    PLZ INT NULL,
    Ort VARCHAR(100) NULL,
    Telefon VARCHAR(50) NULL,
    Fax VARCHAR(50) NULL,
    EMail VARCHAR(255) NULL,
    Homepage VARCHAR(255) NULL,
    Bank VARCHAR(255) NULL,
    Logo LONGBLOB NULL,
    AnzahlStandorte INT NOT NULL DEFAULT 0,
    SchulleiterID INT NULL,
    Schultraeger VARCHAR(255) NULL,
    StandardLehrmittelausleiheID INT NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The filter and report statements cross every pupil row with this row, so it must exist from the start.
INSERT INTO schule (Id, UpdateCount, Name, AnzahlStandorte) VALUES (1, 0, '', 0);

-- Further sites of the school.
CREATE TABLE standort (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Nr INT NOT NULL DEFAULT 0,
    Name VARCHAR(255) NULL,
    Adresse VARCHAR(255) NULL,
    PLZ INT NULL,
    Ort VARCHAR(100) NULL,
    Telefon VARCHAR(50) NULL,
    Fax VARCHAR(50) NULL,
    EMail VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- School years; Aktuell marks the running one.
CREATE TABLE schuljahr (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Aktuell TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- School branches: one school form in one school year.
CREATE TABLE schulgliederung (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    SchulformId INT NULL,
    SchuljahrId INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_SchuljahrId (SchuljahrId),
    KEY Ix_SchulformId (SchulformId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Groups (classes) of a branch.
CREATE TABLE gruppe (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    LehrerId1 INT NULL,
    LehrerId2 INT NULL,
    Ganztagsunterricht TINYINT(1) NOT NULL DEFAULT 0,
    Jahrgangsstufe INT NULL,
    SchulgliederungId INT NULL,
    Eingangsstufe TINYINT(1) NOT NULL DEFAULT 0,
    Integrationsklasse TINYINT(1) NOT NULL DEFAULT 0,
    Sprachlernklasse TINYINT(1) NOT NULL DEFAULT 0,
    Kombiklasse TINYINT(1) NOT NULL DEFAULT 0,
    Raum VARCHAR(100) NULL,
    StandortID INT NULL,
    Klassenverbandart INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_LehrerId1 (LehrerId1),
    KEY Ix_LehrerId2 (LehrerId2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Pupils without group hold a current year record of group -1. The filter and report statements reach every
-- pupil through school year, branch and group, so that group hangs in a branch of the placeholder school year -1,
-- which the school-year list never shows; its name and grade level 0 mark a pupil's record as "without group".
INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (-1, 0, 'OhneGruppe', 0);
INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (-1, 0, NULL, -1);
INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Klassenverbandart)
    VALUES (-1, 0, 'OhneGruppe', 0, -1, 3);

-- School forms (Kennzahl is the official numeric code).
CREATE TABLE schulform (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl INT NOT NULL DEFAULT 0,
    Kuerzel VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Presets per school form: full textbook-loan fee per grade level and the representatives' rules.
CREATE TABLE schulformvorgaben (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Schulform INT NULL,
    LAS1 DOUBLE NOT NULL DEFAULT 0,
    LAS2 DOUBLE NOT NULL DEFAULT 0,
    LAS3 DOUBLE NOT NULL DEFAULT 0,
    LAS4 DOUBLE NOT NULL DEFAULT 0,
    LAS5 DOUBLE NOT NULL DEFAULT 0,
    LAS6 DOUBLE NOT NULL DEFAULT 0,
    LAS7 DOUBLE NOT NULL DEFAULT 0,
    LAS8 DOUBLE NOT NULL DEFAULT 0,
    LAS9 DOUBLE NOT NULL DEFAULT 0,
    LAS10 DOUBLE NOT NULL DEFAULT 0,
    LAS11 DOUBLE NOT NULL DEFAULT 0,
    LAS12 DOUBLE NOT NULL DEFAULT 0,
    LAS13 DOUBLE NOT NULL DEFAULT 0,
    StellVInSchulElternRat TINYINT(1) NOT NULL DEFAULT 0,
    StellVInSchuelerRat TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_Schulform (Schulform)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Subjects of the school.
CREATE TABLE fach (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    Kategorie INT NOT NULL DEFAULT 0,
    Ausgewaehlt TINYINT(1) NOT NULL DEFAULT 0,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    Fachfolge INT NOT NULL DEFAULT 0,
    Fachkonferenz TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Courses of a branch.
CREATE TABLE kurs (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Bis INT NOT NULL DEFAULT 2,
    Von INT NOT NULL DEFAULT 1,
    FachId INT NULL,
    Spezial VARCHAR(255) NULL,
    TypId INT NOT NULL DEFAULT 0,
    SchulgliederungId INT NULL,
    LehrerId INT NULL,
    Niveau INT NOT NULL DEFAULT 0,
    OffenerKurs TINYINT(1) NOT NULL DEFAULT 0,
    Art INT NOT NULL DEFAULT 0,
    GrWechsel TINYINT(1) NOT NULL DEFAULT 0,
    Wochentag INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_LehrerId (LehrerId),
    KEY Ix_FachId (FachId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Subject rules of a group: subjects every pupil of the group takes.
CREATE TABLE fachvorgabe (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    FachId INT NULL,
    Von INT NOT NULL DEFAULT 1,
    Bis INT NOT NULL DEFAULT 2,
    LehrerId INT NULL,
    GruppeId INT NULL,
    FremdsprachenTyp INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_GruppeId (GruppeId),
    KEY Ix_LehrerId (LehrerId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Persons (pupils, teachers and guardians share the person row's Id)
-- ---------------------------------------------------------------------------------------------------------------

-- Common data of every person.
CREATE TABLE person (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Vornamen VARCHAR(100) NULL,
    Rufname VARCHAR(100) NULL,
    Nachname VARCHAR(100) NULL,
    Titel VARCHAR(50) NULL,
    AkadTitel VARCHAR(50) NULL,
    Geburtsdatum DATETIME NULL,
    Geschlecht VARCHAR(10) NULL,
    IdentNummer VARCHAR(30) NULL,
    Namenszusatz VARCHAR(50) NULL,
    KonfessionId INT NULL,
    Geburtsort VARCHAR(100) NULL,
    StaatsangehoerigkeitId INT NULL,
    guid CHAR(36) NULL,
    PRIMARY KEY (Id),
    KEY Ix_Nachname (Nachname, Rufname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Addresses of a person; Hauptwohnsitz 1 main residence, 2 second residence, 0 neither.
CREATE TABLE adresse (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    PersonId INT NULL,
    Strasse VARCHAR(255) NULL,
    Hauptwohnsitz INT NOT NULL DEFAULT 0,
    OPNV VARCHAR(255) NULL,
    OrtId INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_PersonId (PersonId),
    KEY Ix_OrtId (OrtId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Contacts of a person; Art 0 telephone, 1 e-mail, 2 bank connection, 3 fax.
CREATE TABLE kontakt (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    PersonId INT NULL,
    Art INT NOT NULL DEFAULT 0,
    Adresse VARCHAR(255) NULL,
    Berichtsstufe INT NOT NULL DEFAULT 0,
    NurIntern TINYINT(1) NOT NULL DEFAULT 0,
    Hauptkontakt TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_PersonId_Art (PersonId, Art)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- A person's photo (JPEG or BMP file bytes); Id is the person's.
CREATE TABLE bild (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Data LONGBLOB NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Teachers and other staff; the version is the person row's.
CREATE TABLE lehrer (
    Id INT NOT NULL,
    ArbZeitKontoPlus DOUBLE NOT NULL DEFAULT 0,
    FachId1 INT NULL,
    FachId2 INT NULL,
    FachId3 INT NULL,
    StdAndereSchule DOUBLE NOT NULL DEFAULT 0,
    Neuaufnahme TINYINT(1) NOT NULL DEFAULT 0,
    Kuerzel VARCHAR(20) NULL,
    LehramtId INT NULL,
    StdUnterrichtHier DOUBLE NOT NULL DEFAULT 0,
    ArbZeitKontoMinus DOUBLE NOT NULL DEFAULT 0,
    Mehrunterricht DOUBLE NOT NULL DEFAULT 0,
    AbgeordnetAn VARCHAR(255) NULL,
    Grund VARCHAR(255) NULL,
    DienstbezeichnungId INT NULL,
    Zugang DATETIME NULL,
    Abgang DATETIME NULL,
    Regelstunden DOUBLE NOT NULL DEFAULT 0,
    ZZBeurlaubt TINYINT(1) NOT NULL DEFAULT 0,
    Ermaessigung DOUBLE NOT NULL DEFAULT 0,
    Personalnummer VARCHAR(50) NULL,
    Probezeit TINYINT(1) NOT NULL DEFAULT 0,
    Beamter TINYINT(1) NOT NULL DEFAULT 0,
    Lehrkraft TINYINT(1) NOT NULL DEFAULT 0,
    Funktion VARCHAR(255) NULL,
    Bemerkung TEXT NULL,
    PRIMARY KEY (Id),
    KEY Ix_Kuerzel (Kuerzel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- A teacher's hours per subject and school-form preset.
CREATE TABLE fachstunden (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    FachId INT NULL,
    Stunden DOUBLE NOT NULL DEFAULT 0,
    LehrerId INT NULL,
    SchulformVorgabeID INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_LehrerId (LehrerId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- School forms a teacher is deployed in; ID is the teacher. Rows are inserted by position (teacher, school form).
CREATE TABLE einsatzin (
    ID INT NOT NULL,
    SchulformID INT NOT NULL,
    PRIMARY KEY (ID, SchulformID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Guardians; the version is the person row's.
CREATE TABLE verantwortlicher (
    Id INT NOT NULL,
    Erziehungsberechtigt TINYINT(1) NOT NULL DEFAULT 0,
    Umgangsberechtigt TINYINT(1) NOT NULL DEFAULT 0,
    Art INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Links between pupils and their guardians.
CREATE TABLE schuelerverantwortlicher (
    Id INT NOT NULL,
    SchuelerId INT NULL,
    VerantwortlicherId INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_SchuelerId (SchuelerId),
    KEY Ix_VerantwortlicherId (VerantwortlicherId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Pupils and their records
-- ---------------------------------------------------------------------------------------------------------------

-- Pupils; the version is the person row's. LehrmittelBUTDatum and the two talk dates store 1899-12-30 when empty.
CREATE TABLE schueler (
    Id INT NOT NULL,
    FoerderbedarfAb DATETIME NULL,
    Aufnahmedatum DATETIME NULL,
    VonSchule VARCHAR(255) NULL,
    NachSchule VARCHAR(255) NULL,
    TrendEmpfehlung INT NOT NULL DEFAULT 0,
    Empfehlung INT NOT NULL DEFAULT 0,
    ElternWunsch INT NULL,
    ElternEntscheidung INT NULL,
    Abgangsdatum DATETIME NULL,
    AbschlussId INT NULL,
    ErstEinschulJahr INT NOT NULL DEFAULT 0,
    Zuzugsjahr INT NOT NULL DEFAULT 0,
    Berufswunsch VARCHAR(255) NULL,
    VerkehrsspracheId INT NULL,
    GeburtslandId INT NULL,
    KrankenkasseId INT NULL,
    Fahrschueler TINYINT(1) NOT NULL DEFAULT 0,
    Bemerkungen TEXT NULL,
    NachSchulformId INT NULL,
    HerkunftId INT NULL,
    Wiederholer VARCHAR(255) NULL,
    LehrmittelBUT INT NOT NULL DEFAULT 0,
    LehrmittelBUTDatum DATETIME NULL,
    GespraechsDatum DATETIME NULL,
    GespraechsDatum2 DATETIME NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Last ident-number sequence issued per two-digit year (stored as a number, so "07" and 7 are one year).
CREATE TABLE ident (
    JAHR INT NOT NULL,
    SEQUENZ INT NOT NULL DEFAULT 0,
    PRIMARY KEY (JAHR)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Issues the next sequence number of a year; the row lock makes concurrent callers wait for each other.
DELIMITER //
CREATE DEFINER = CURRENT_USER FUNCTION GetUniqueIdentCount (Ajahr CHAR(2)) RETURNS CHAR(5) DETERMINISTIC
BEGIN
    DECLARE mySeq INT;
    INSERT IGNORE into ident (jahr, Sequenz) VALUES (AJahr,0);
    SELECT Sequenz INTO mySeq From ident WHERE Jahr=AJahr LIMIT 1 FOR UPDATE;
    SET mySeq=mySeq + 1;
    UPDATE ident SET Sequenz=mySeq WHERE Jahr=AJahr;
    RETURN mySeq;
END //
DELIMITER ;

-- Year records: a pupil's stay in a group (GruppeId), at another school (GruppeId NULL, with the stored texts)
-- or without group (GruppeId -1).
CREATE TABLE jahrgangsdaten (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    SchuelerId INT NULL,
    GruppeId INT NULL,
    Klassensprecher INT NOT NULL DEFAULT 0,
    Schuelersprecher INT NOT NULL DEFAULT 0,
    Stadtschuelerrat INT NOT NULL DEFAULT 0,
    Kreisschuelerrat INT NOT NULL DEFAULT 0,
    Landesschuelerrat TINYINT(1) NOT NULL DEFAULT 0,
    FoerderungId INT NULL,
    LehrmittelausleiheId INT NULL,
    ProfilID INT NULL,
    Profil2ID INT NULL,
    LehrmittelBezahlt TINYINT(1) NOT NULL DEFAULT 0,
    LehrmittelGezahlterBetrag DOUBLE NOT NULL DEFAULT 0,
    LehrmittelausleiheDatum DATETIME NULL,
    FoerderungAb DATETIME NULL,
    FoerderbedarfDeutschAb DATETIME NULL,
    EndDatum DATETIME NULL,
    Status INT NOT NULL DEFAULT 0,
    Schulname VARCHAR(255) NULL,
    Schulgliederungbezeichnung VARCHAR(255) NULL,
    Gruppenbezeichnung VARCHAR(255) NULL,
    Jahrgangsstufe INT NULL,
    Schulform INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_SchuelerId (SchuelerId, Status),
    KEY Ix_GruppeId (GruppeId, Status)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Enrolments of a year record in a course or subject, with the two half-year marks.
CREATE TABLE belegung (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    JahrgangsdatenId INT NULL,
    Von INT NOT NULL DEFAULT 1,
    Bis INT NOT NULL DEFAULT 2,
    Art INT NOT NULL DEFAULT 0,
    FremdsprachenTyp INT NOT NULL DEFAULT 0,
    Niveau INT NOT NULL DEFAULT 0,
    BewertungsArt1 INT NULL,
    BewertungsWert1 INT NULL,
    BewertungsArt2 INT NULL,
    BewertungsWert2 INT NULL,
    KursId INT NULL,
    FachId INT NULL,
    KursBezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id),
    KEY Ix_JahrgangsdatenId (JahrgangsdatenId),
    KEY Ix_KursId (KursId),
    KEY Ix_FachId (FachId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Special-needs kinds of a year record.
CREATE TABLE jgdsonderpaed (
    Id INT NOT NULL,
    JahrgangsdatenID INT NULL,
    SonderpaedID INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_JahrgangsdatenID (JahrgangsdatenID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- User-defined pupil attributes; Typ 0 text, 1 truth value, 2 whole number, 3 real number.
CREATE TABLE attributtyp (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Typ INT NOT NULL DEFAULT 0,
    Vorgabewert TEXT NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- A pupil's value of an attribute; at most one per attribute and pupil.
CREATE TABLE attributwert (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Wert TEXT NULL,
    TypId INT NULL,
    SchuelerId INT NULL,
    PRIMARY KEY (Id),
    UNIQUE KEY Ix_TypID_SchuelerID (TypId, SchuelerId),
    KEY Ix_SchuelerId (SchuelerId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Time-limited procedures of a pupil (stays abroad, leave ...).
CREATE TABLE befristetervorgang (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Vorgang VARCHAR(255) NULL,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    SchuelerId INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_SchuelerId (SchuelerId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Committees and parent bodies
-- ---------------------------------------------------------------------------------------------------------------

-- Parent-body memberships of a guardian: at branch level (SchulgliederungId set) or group level (NULL).
-- Bezeichnung is never written; the one-row read orders by it.
CREATE TABLE elternschaft (
    Id INT NOT NULL,
    UpdateCount BIGINT NOT NULL DEFAULT 0,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    Funktion INT NOT NULL DEFAULT 0,
    VerantwortlicherId INT NULL,
    SchulgliederungId INT NULL,
    GruppeId INT NULL,
    Kreiselternrat TINYINT(1) NOT NULL DEFAULT 0,
    Stadtelternrat TINYINT(1) NOT NULL DEFAULT 0,
    Landeselternrat TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id),
    KEY Ix_VerantwortlicherId (VerantwortlicherId),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_GruppeId (GruppeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Subject-conference memberships of a branch.
CREATE TABLE fachkonferenzteilnahme (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    FachId INT NULL,
    PersonId INT NULL,
    SchulgliederungId INT NULL,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    Funktion INT NOT NULL DEFAULT 0,
    GruppeID INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_PersonId (PersonId),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_GruppeID (GruppeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Overall-conference memberships of a branch.
CREATE TABLE gesamtkonferenz (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    PersonId INT NULL,
    SchulgliederungId INT NULL,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    Funktion INT NOT NULL DEFAULT 0,
    GruppeId INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_PersonId (PersonId),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_GruppeId (GruppeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- School-board memberships of a branch.
CREATE TABLE schulvorstand (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    PersonId INT NULL,
    SchulgliederungId INT NULL,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    Funktion INT NOT NULL DEFAULT 0,
    GruppeID INT NULL,
    PRIMARY KEY (Id),
    KEY Ix_PersonId (PersonId),
    KEY Ix_SchulgliederungId (SchulgliederungId),
    KEY Ix_GruppeID (GruppeID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Class-conference memberships of a group.
CREATE TABLE klassenkonferenz (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    PersonId INT NULL,
    GruppeId INT NULL,
    Von DATETIME NULL,
    Bis DATETIME NULL,
    Funktion INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_PersonId (PersonId),
    KEY Ix_GruppeId (GruppeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Catalogues
-- ---------------------------------------------------------------------------------------------------------------

-- Health insurers.
CREATE TABLE krankenkasse (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Kinds of support of a year record.
CREATE TABLE foerderung (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Profiles of a year record.
CREATE TABLE profil (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Special-needs kinds.
CREATE TABLE sonderpaed (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The focuses the group statistics count, found by exactly this designation. Like the other seeded catalogue rows
-- their Ids (99001 to 99299) lie below the first identifier block (100000) and clear of the rows tests insert.
INSERT INTO sonderpaed (Id, UpdateCount, Deleted, Bezeichnung) VALUES
    (99101, 0, 0, 'LE'), (99102, 0, 0, 'SR'), (99103, 0, 0, 'ES'), (99104, 0, 0, 'HÖ'), (99105, 0, 0, 'SE'),
    (99106, 0, 0, 'KM'), (99107, 0, 0, 'GE');

-- Countries of the statistics (Kennzahl "000" Germany, "997" stateless, "998" unresolved).
CREATE TABLE land (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_Kennzahl (Kennzahl)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The stateless ISO entry points to 448; ISO entries without country count as the unresolved country "998".
INSERT INTO land (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) VALUES
    (448, 0, 0, 'staatenlos', '997', 1),
    (998, 0, 0, 'ungeklärt', '998', 1);

-- Denominations.
CREATE TABLE konfession (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Languages of communication.
CREATE TABLE sprache (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Official titles of teachers.
CREATE TABLE dienstbezeichnung (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Leaving qualifications.
CREATE TABLE abschlussart (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The qualification codes the leavers' statistics select and turn into leaving codes.
INSERT INTO abschlussart (Id, UpdateCount, Deleted, Bezeichnung, Kennzahl, StatRel) VALUES
    (99201, 0, 0, 'keiner', 'ohne', 1),
    (99202, 0, 0, 'Hauptschulabschluss', 'HS', 1),
    (99203, 0, 0, 'Sekundarabschluss I - Hauptschulabschluss', 'S1H', 1),
    (99204, 0, 0, 'Sekundarabschluss I - Realschulabschluss', 'S1R', 1),
    (99205, 0, 0, 'Erweiterter Sekundarabschluss I', 'EWS', 1),
    (99206, 0, 0, 'Fachhochschulreife', 'FHR', 1),
    (99207, 0, 0, 'Allgemeine Hochschulreife', 'ABI', 1),
    (99208, 0, 0, 'Abschluss der Förderschule Lernen', 'SFL', 1),
    (99209, 0, 0, 'Abschluss der Förderschule Geistige Entwicklung (41)', '41', 1),
    (99210, 0, 0, 'Abschluss der Förderschule Geistige Entwicklung (42)', '42', 1);

-- Teaching qualifications.
CREATE TABLE lehramt (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Kennzahl VARCHAR(20) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Origins of pupils (where they came from), with the statistics key.
CREATE TABLE herkunft (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Kennzahl VARCHAR(20) NULL,
    Bezeichnung VARCHAR(255) NULL,
    StatRel TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The origin keys the group statistics count (only keys present here are counted); Id 99000 + key. 01 to 09 by
-- the school form the pupil came from, 11 to 17 the same after not being promoted, 20 to 90 the other origins.
INSERT INTO herkunft (Id, UpdateCount, Deleted, Kennzahl, Bezeichnung, StatRel) VALUES
    (99001, 0, 0, '01', 'Grundschule', 1),
    (99002, 0, 0, '02', 'Oberschule', 1),
    (99003, 0, 0, '03', 'Hauptschule', 1),
    (99004, 0, 0, '04', 'Realschule', 1),
    (99005, 0, 0, '05', 'Gymnasium', 1),
    (99006, 0, 0, '06', 'Gesamtschule', 1),
    (99007, 0, 0, '07', 'Förderschule', 1),
    (99009, 0, 0, '09', 'Berufsbildende Schule', 1),
    (99011, 0, 0, '11', 'Grundschule, Wiederholung', 1),
    (99012, 0, 0, '12', 'Oberschule, Wiederholung', 1),
    (99013, 0, 0, '13', 'Hauptschule, Wiederholung', 1),
    (99014, 0, 0, '14', 'Realschule, Wiederholung', 1),
    (99015, 0, 0, '15', 'Gymnasium, Wiederholung', 1),
    (99016, 0, 0, '16', 'Gesamtschule, Wiederholung', 1),
    (99017, 0, 0, '17', 'Förderschule, Wiederholung', 1),
    (99020, 0, 0, '20', 'Ausland', 1),
    (99030, 0, 0, '30', 'Schulkindergarten, Sonstige', 1),
    (99040, 0, 0, '40', 'Einschulung vorzeitig, deutsch', 1),
    (99050, 0, 0, '50', 'Einschulung fristgerecht, deutsch', 1),
    (99060, 0, 0, '60', 'Einschulung verspätet, deutsch', 1),
    (99070, 0, 0, '70', 'Einschulung vorzeitig, nichtdeutsch', 1),
    (99080, 0, 0, '80', 'Einschulung fristgerecht, nichtdeutsch', 1),
    (99090, 0, 0, '90', 'Einschulung verspätet, nichtdeutsch', 1);

-- Places (postcode, name, part of place, county) of addresses.
CREATE TABLE ort (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Name VARCHAR(100) NULL,
    Ortsteil VARCHAR(100) NULL,
    PLZ VARCHAR(10) NULL,
    Landkreis VARCHAR(100) NULL,
    PRIMARY KEY (Id),
    KEY Ix_PLZ (PLZ)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ISO countries (nationality, country of birth), each mapped to a statistics country. Rows are also inserted by
-- position, so the columns stay in this order.
CREATE TABLE landiso (
    Id INT NOT NULL,
    LandId INT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Code VARCHAR(10) NULL,
    Bezeichnung VARCHAR(255) NULL,
    Bezeichnung2 VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- 1998 stateless; 9999 a country that the ISO conversion could not resolve (no country: reads as "998"); 999 the
-- entry the leavers' statistics count a person without nationality with (the unresolved country "998").
INSERT INTO landiso VALUES (1998, 448, 0, 0, '00', 'Staatenlos', NULL);
INSERT INTO landiso VALUES (9999, NULL, 0, 0, 'XX', 'ungeklärt', NULL);
INSERT INTO landiso VALUES (999, 998, 0, 0, NULL, 'ohne Angabe', NULL);

-- Neighbouring schools (parents' wish and decision for the next school).
CREATE TABLE nachbarschulen (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Schulformname VARCHAR(255) NULL,
    VonNach VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Kinds of textbook loan: share of the full fee in percent and whether books are lent.
CREATE TABLE lehrmittelausleihe (
    Id INT NOT NULL,
    UpdateCount INT NOT NULL DEFAULT 0,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Bezeichnung VARCHAR(255) NULL,
    Prozent DOUBLE NOT NULL DEFAULT 0,
    LeihtAus TINYINT(1) NOT NULL DEFAULT 0,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Language codes of the statistics for a subject taught as a given foreign-language position. The mapping is
-- installation data that no other table implies, so it is a table of its own; only the statistics read it.
CREATE TABLE fremdsprachen (
    Id INT NOT NULL AUTO_INCREMENT,
    Kennzahl VARCHAR(20) NULL,
    Bezeichnung VARCHAR(255) NULL,
    FachId INT NULL,
    Fremdsprachentyp INT NOT NULL DEFAULT 0,
    PRIMARY KEY (Id),
    KEY Ix_FachId_Fremdsprachentyp (FachId, Fremdsprachentyp)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Program users, roles and rights
-- ---------------------------------------------------------------------------------------------------------------

-- Program users; Passwort holds the encrypted text form, LastLogin 1899-12-30 for never.
CREATE TABLE benutzer (
    Id INT NOT NULL,
    Deleted TINYINT(1) NOT NULL DEFAULT 0,
    Name VARCHAR(100) NULL,
    Passwort VARCHAR(255) NULL,
    LastLogin DATETIME NULL,
    RolleID INT NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- The built-in administrator account, which the user administration keeps. It has no password yet: a login with
-- an empty stored password is refused, so the installation sets the first password.
INSERT INTO benutzer (Id, Deleted, Name, Passwort, LastLogin, RolleID) VALUES (1, 0, 'Admin', '', NULL, 1);

-- Roles by number; the user administration shows these captions.
CREATE TABLE rolle (
    Id INT NOT NULL,
    Bezeichnung VARCHAR(100) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO rolle (Id, Bezeichnung) VALUES
    (0, 'Keiner'),
    (1, 'Administrator'),
    (2, 'Sub-Administrator'),
    (3, 'Benutzer'),
    (4, 'Leser'),
    (5, 'Hauptbenutzer');

-- Rights by number; commands, frames and dialogs name the number they need.
CREATE TABLE recht (
    Id INT NOT NULL,
    Bezeichnung VARCHAR(100) NULL,
    Beschreibung VARCHAR(255) NULL,
    PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
INSERT INTO recht (Id, Bezeichnung, Beschreibung) VALUES
    (1, 'Alle Rechte', 'Alle Funktionen des Programms'),
    (2, 'Benutzerverwaltung', 'Verko-Benutzer anlegen, ändern und löschen'),
    (3, 'Schreiben', 'Daten ändern und speichern'),
    (4, 'Lesen', 'Berichte anzeigen und Personen suchen'),
    (5, 'Datensicherung', 'Datensicherung erstellen'),
    (6, 'Datenwiederherstellung', 'Daten aus einer Datensicherung wiederherstellen'),
    (7, 'Schülerdaten-Austausch', 'Schülerdaten exportieren und importieren'),
    (8, 'Statistik', 'Statistikdaten exportieren und Lehrerverzeichnisdaten importieren'),
    (9, 'Programm-Update', 'Programm-Updates suchen und einspielen'),
    (10, 'Berichts-Update', 'Berichts-Updates suchen und einspielen'),
    (11, 'Proxy-Einstellungen', 'Proxy-Einstellungen verwalten (zusammen mit Recht 1)'),
    (12, 'Datenschutz', 'Ältestes Schuljahr löschen und Fotos löschen');

-- Rights granted to a role. ID is a key of its own because a restore puts the table back with that primary key.
CREATE TABLE rollerecht (
    ID INT NOT NULL AUTO_INCREMENT,
    IdRolle INT NOT NULL,
    IdRecht INT NOT NULL,
    PRIMARY KEY (ID),
    UNIQUE KEY Ix_IdRolle_IdRecht (IdRolle, IdRecht),
    KEY Ix_IdRecht (IdRecht)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;
-- Administrators hold every right number (a direct rights test asks for the number itself, not for right 1).
-- The other roles get defaults that an installation may change; role 0 has none.
INSERT INTO rollerecht (IdRolle, IdRecht) VALUES
    (1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (1, 8), (1, 9), (1, 10), (1, 11), (1, 12),
    (2, 2), (2, 3), (2, 4), (2, 5), (2, 6), (2, 7), (2, 8), (2, 9), (2, 10), (2, 12),
    (5, 2), (5, 3), (5, 4), (5, 5), (5, 7), (5, 8),
    (3, 3), (3, 4), (3, 5), (3, 7),
    (4, 4);

-- ---------------------------------------------------------------------------------------------------------------
-- Settings and audit log
-- ---------------------------------------------------------------------------------------------------------------

-- Settings as name-value rows per store: Mitarbeiter 0 global, 1 the administrators' role, else a user's Id.
CREATE TABLE konfig (
    Eigenschaft VARCHAR(255) NOT NULL,
    Mitarbeiter INT NOT NULL,
    WertString VARCHAR(50) NULL,
    WertLong TEXT NULL,
    PRIMARY KEY (Eigenschaft, Mitarbeiter)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- The built-in field lists of the report selection dialog and photo file-name configurations, in the stored form of
-- the settings store (string lists joined by ";" with double quotes where needed; values over 50 characters whole
-- in WertLong and cut in WertString).
INSERT INTO konfig (Eigenschaft, Mitarbeiter, WertString, WertLong) VALUES
    ('FldList', 0, 'Schülerbeförderung-Export;Verkehrsgemeinschaft-Dal',
     'Schülerbeförderung-Export;Verkehrsgemeinschaft-Dallmoor'),
    ('FldList_Schülerbeförderung-Export', 0, 'SchulformKuerzel;GruppeBezeichnung;SchuelerNachnam',
     'SchulformKuerzel;GruppeBezeichnung;SchuelerNachname;SchuelerRufname;SchuelerGeburtsdatum;SchuelerStrasse;SchuelerPLZ;SchuelerOrtsname;SchuelerOrtsteil;SchuelerOPNV'),
    ('FldList_Verkehrsgemeinschaft-Dallmoor', 0, 'SchuelerNachname;SchuelerRufname;SchuelerGeburtsda',
     'SchuelerNachname;SchuelerRufname;SchuelerGeburtsdatum;SchuelerStrasse;SchuelerPLZ;SchuelerOrtsname;GruppeBezeichnung'),
    ('FotoFilename', 0, 'Standard;Verkehrsgemeinschaft-Dallmoor', NULL),
    ('FotoFilename_Standard', 0, 'SchuelerNachname;SchuelerRufname;"Trennzeichen=""-',
     'SchuelerNachname;SchuelerRufname;"Trennzeichen=""-""";"DatumFormat=""dd.mm.yyyy""";"Ausblenden=""False"""'),
    ('FotoFilename_Verkehrsgemeinschaft-Dallmoor', 0, 'SchuelerNachname;SchuelerRufname;SchuelerGeburtsda',
     'SchuelerNachname;SchuelerRufname;SchuelerGeburtsdatum;"Trennzeichen=""_""";"DatumFormat=""yyyymmdd""";"Ausblenden=""False"""'),
    ('FotoFilename_Selected', 0, 'FotoFilename_Standard', NULL);

-- Audit log of logins, logouts and changing statements outside the visitors; the server stamps DateTime.
CREATE TABLE log (
    Id INT NOT NULL AUTO_INCREMENT,
    BenutzerId INT NOT NULL DEFAULT 0,
    Statment MEDIUMTEXT NULL,
    Params MEDIUMTEXT NULL,
    DateTime DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (Id),
    KEY Ix_DateTime (DateTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- ---------------------------------------------------------------------------------------------------------------
-- Stored filters and read-only objects of the reports and statistics
-- ---------------------------------------------------------------------------------------------------------------

-- Named record filters as XML documents. Names are not unique: a rename is not checked against other filters.
CREATE TABLE filter (
    Id INT NOT NULL AUTO_INCREMENT,
    Bezeichnung VARCHAR(255) NULL,
    Text MEDIUMTEXT NULL,
    PRIMARY KEY (Id),
    KEY Ix_Bezeichnung (Bezeichnung)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_german2_ci;

-- Career records of pupils, one row per year record: stays in a group of this school (school year, school-form
-- code of the branch, the pupil's grade level, or the group's) and stays at other schools as stored with the
-- record. Backups leave it out; it holds no data of its own.
CREATE SQL SECURITY INVOKER VIEW laufbahndaten AS
    SELECT j.Id AS Id, j.SchuelerId AS SchuelerId, sj.Bezeichnung AS Schuljahr, j.EndDatum AS Enddatum,
           j.Status AS Status, sf.Kennzahl AS SGL,
           CASE WHEN j.Jahrgangsstufe IS NOT NULL AND j.Jahrgangsstufe <> 0 THEN j.Jahrgangsstufe
                ELSE g.Jahrgangsstufe END AS Jahrgangsstufe
    FROM jahrgangsdaten j
        JOIN gruppe g ON j.GruppeId = g.Id
        JOIN schulgliederung sgl ON g.SchulgliederungId = sgl.Id
        JOIN schulform sf ON sgl.SchulformId = sf.Id
        JOIN schuljahr sj ON sgl.SchuljahrId = sj.Id
    UNION ALL
    SELECT j.Id, j.SchuelerId, j.Schulgliederungbezeichnung, j.EndDatum, j.Status, sf.Kennzahl, j.Jahrgangsstufe
    FROM jahrgangsdaten j
        LEFT JOIN schulform sf ON j.Schulform = sf.Id
    WHERE j.GruppeId IS NULL;

-- Teaching groups, one row per subject rule of a group and per course and grade level of its pupils: school-form
-- code, grade level, subject code, school year and half-years. Backups leave it out; it holds no data of its own.
CREATE SQL SECURITY INVOKER VIEW unterrichtsgruppen AS
    SELECT 'Fachvorgabe' AS Art, fv.Id AS Id, sf.Kennzahl AS Schulgliederung, g.Jahrgangsstufe AS Jahrgangsstufe,
           f.Kennzahl AS Fach, sj.Bezeichnung AS Schuljahr, fv.Von AS Von, fv.Bis AS Bis
    FROM fachvorgabe fv
        JOIN fach f ON fv.FachId = f.Id
        JOIN gruppe g ON fv.GruppeId = g.Id
        JOIN schulgliederung sg ON g.SchulgliederungId = sg.Id
        JOIN schulform sf ON sg.SchulformId = sf.Id
        JOIN schuljahr sj ON sg.SchuljahrId = sj.Id
    UNION ALL
    SELECT DISTINCT 'Kurs', k.Id, sf.Kennzahl,
           CASE WHEN j.Jahrgangsstufe IS NOT NULL AND j.Jahrgangsstufe <> 0 THEN j.Jahrgangsstufe
                ELSE g.Jahrgangsstufe END,
           f.Kennzahl, sj.Bezeichnung, k.Von, k.Bis
    FROM kurs k
        JOIN fach f ON k.FachId = f.Id
        JOIN schulgliederung sg ON k.SchulgliederungId = sg.Id
        JOIN schulform sf ON sg.SchulformId = sf.Id
        JOIN schuljahr sj ON sg.SchuljahrId = sj.Id
        JOIN belegung b ON b.KursId = k.Id
        JOIN jahrgangsdaten j ON b.JahrgangsdatenId = j.Id
        JOIN gruppe g ON j.GruppeId = g.Id;

SET FOREIGN_KEY_CHECKS = 1;
