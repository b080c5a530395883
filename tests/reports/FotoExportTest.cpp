// The photo export: a photo's file name from the configuration (as a table, without a server), the configuration
// and its defaults, and runs on the test server with JPEG, BMP and PNG photos: loose files beside the list, a plain
// archive with its comment, and an encrypted archive around it, each read back with unzip (and 7z when installed).
#include "reports/FotoExport.h"
#include "ExportTestSupport.h"
#include "ReportsTestSupport.h"
#include "base/CodePage.h"
#include "base/FileVersion.h"
#include "base/StringList.h"
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "reports/ReportDatenModul.h"
#include "reports/StatistikFileWriter.h"
#include "reports/ViewExport.h"
#include "support/FileBytes.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TestDatabase.h"
#include "support/ZielDateiFaelle.h"

#include <QtCore/QBuffer>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Calls FotoExportName directly with rows held in memory, so the naming rules are checked without
// a database, a file or the kind ending that the export adds to the name later.
TEST(FotoExport, NamesOfAPhoto) {
    // Most columns carry one special value each: a null date, an empty text, quotes, characters a
    // file name cannot hold, or a backslash path. A case picks its edge simply by naming the
    // column.
    const ExportTestZeile anna{{"SchuelerNachname", "Müller"},
                               {"SchuelerRufname", "Anna"},
                               {"SchuelerGeburtsdatum", QDate(2012, 3, 4)},
                               {"SchuelerAufnahmedatum", QVariant()},
                               {"LernmittelausleiheDatum", QDate(2023, 8, 1)},
                               {"SchuelerOrtsteil", ""},
                               {"SchuelerOrtsname", "Brel:stad/Nord?"},
                               {"SchuelerStrasse", "Weg \"Linde\" 1"},
                               {"SchuelerTelefon1", "a\\b"},
                               {"SchuelerTelefon2", "..\\..\\x"},
                               {"SchulformBezeichnung", "Oberschule"},
                               {"GruppeBezeichnung", "5a"}};
    // The same pupil with a group name that tries to climb two folders up and a null school form.
    // The expected "_/_/Anna" holds one "_" for each "..", so the empty school form adds no folder
    // level of its own.
    ExportTestZeile boese = anna;
    boese.Werte[QStringLiteral("GruppeBezeichnung")] = QStringLiteral("..\\..");
    boese.Werte[QStringLiteral("SchulformBezeichnung")] = QString();

    const struct {
        const char* name;
        QStringList eintraege;
        // Only the first character is used as the separator.
        const char* trennzeichen;
        bool ausblenden;
        bool verz;
        // Points to one of the two rows above, which outlive the table.
        const ExportTestZeile* zeile;
        const char* erwartet;
    } cases[] = {
        {"columns and a date",
         {"SchuelerNachname", "SchuelerRufname", "SchuelerGeburtsdatum"},
         "-",
         false,
         false,
         &anna,
         "Müller-Anna-04.03.12"},
        {"a date column without date",
         {"SchuelerNachname", "SchuelerAufnahmedatum"},
         "-",
         false,
         false,
         &anna,
         "Müller-30.12.99"},
        {"'Datum' is no date column",
         {"SchuelerNachname", "LernmittelausleiheDatum"},
         "-",
         false,
         false,
         &anna,
         "Müller-01.08.2023"},
        {"an empty value kept",
         {"SchuelerNachname", "SchuelerOrtsteil", "SchuelerRufname"},
         "-",
         false,
         false,
         &anna,
         "Müller--Anna"},
        {"an empty value hidden",
         {"SchuelerNachname", "SchuelerOrtsteil", "SchuelerRufname"},
         "-",
         true,
         false,
         &anna,
         "Müller-Anna"},
        {"settings entries skipped",
         {"SchuelerNachname", "Trennzeichen=\"-\"", "DatumFormat=\"dd.mm.yy\"", "Ausblenden=\"True\"",
          "ReadOnly=\"True\"", "SchuelerRufname"},
         "-",
         false,
         false,
         &anna,
         "Müller-Anna"},
        {"group folders",
         {"SchuelerNachname", "SchuelerRufname"},
         "_",
         false,
         true,
         &anna,
         "Oberschule/5a/Müller_Anna"},
        {"quotes dropped, unsafe characters replaced",
         {"SchuelerStrasse", "SchuelerOrtsname"},
         " ",
         false,
         false,
         &anna,
         "Weg Linde 1 Brel_stad_Nord_"},
        {"a backslash in a value makes a folder",
         {"SchuelerTelefon1", "SchuelerRufname"},
         "-",
         false,
         false,
         &anna,
         "a/b-Anna"},
        {"'..' in a value stays inside", {"SchuelerTelefon2"}, "-", false, false, &anna, "_/_/x"},
        {"'..' in a group name stays inside", {"SchuelerRufname"}, "-", false, true, &boese, "_/_/Anna"},
    };
    // Each case starts from a fresh configuration, so no setting leaks into the next. DatumFormat
    // is not set here: the dates come out as "04.03.12" through the default of the configuration
    // type, and a null date still yields a text, "30.12.99", instead of counting as empty.
    for (const auto& c : cases) {
        TFotoExportKonfiguration konfiguration;
        konfiguration.Eintraege = c.eintraege;
        konfiguration.Trennzeichen = QLatin1Char(c.trennzeichen[0]);
        konfiguration.Ausblenden = c.ausblenden;
        EXPECT_EQ(FotoExportName(konfiguration, *c.zeile, c.verz), QString::fromUtf8(c.erwartet)) << c.name;
    }
    // An unknown column is the data layer's error (the export then leaves that photo out).
    TFotoExportKonfiguration unbekannt;
    // The test row throws from FieldValue for a name it does not hold, and FieldText passes
    // through the same call.
    unbekannt.Eintraege = {"Unbekannt"};
    EXPECT_THROW(FotoExportName(unbekannt, anna, false), Exception);
}

// Encodes an 8 by 6 picture of one colour in memory. The colour is what makes two pictures of the
// same format differ in their bytes. EXPECT is used because ASSERT cannot return from a function
// with a result; after a failed save the bytes are still returned and the test is marked as
// failed.
QByteArray FotoExportBild(const char* format, Qt::GlobalColor farbe) {
    QImage bild(8, 6, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(bild.save(&buffer, format)) << format;
    return bytes;
}

// The files below a folder, relative, sorted.
QStringList FotoExportDateien(const QString& ordner) {
    QStringList dateien;
    // Hidden files are included, so a leftover whose name starts with a dot would show up in the
    // comparison as well.
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << QDir(ordner).relativeFilePath(it.next());
    // The iterator promises no order. Sorting goes by character code, which the expected lists
    // must follow: "Müller_Anna.jpg" comes before "Müller_Anna_2.jpg" because "." is smaller than
    // "_".
    dateien.sort();
    return dateien;
}

// A program's standard output; the test fails when it does not end with 0 unless `fehlerErwartet`.
QByteArray FotoExportProgramm(const QString& programm, const QStringList& argumente, bool fehlerErwartet = false) {
    QProcess prozess;
    // Entry names are UTF-8; unzip shows and writes them so only under a UTF-8 locale.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables; the rest of the environment is passed on
    // unchanged.
    umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    prozess.setProcessEnvironment(umgebung);
    prozess.start(programm, argumente);
    // Waits up to 30 seconds. A program that cannot be started also makes waitForFinished return
    // false, so a missing tool fails here.
    EXPECT_TRUE(prozess.waitForFinished(30000)) << programm.toStdString();
    if (fehlerErwartet)
        EXPECT_NE(prozess.exitCode(), 0) << programm.toStdString() << " " << argumente.join(' ').toStdString();
    else
        EXPECT_EQ(prozess.exitCode(), 0) << programm.toStdString() << " " << argumente.join(' ').toStdString() << ": "
                                         << prozess.readAllStandardError().toStdString();
    // Returned as raw bytes, so that a picture unpacked to standard output can be compared with
    // the stored one.
    return prozess.readAllStandardOutput();
}

// The entry names `unzip -Z1` lists, sorted.
QStringList FotoExportEintraege(const QString& zip) {
    // One name per line; the empty piece after the last line break is dropped.
    QStringList namen = QString::fromUtf8(FotoExportProgramm("unzip", {"-Z1", zip})).split('\n', Qt::SkipEmptyParts);
    namen.sort();
    return namen;
}

// Plays the user and the progress window: InputPassword gives the prepared answer, and the
// progress calls are written to Protokoll in the order they arrive, so a test can compare the
// whole sequence at once.
class ScriptedFotoExportDialoge : public IFotoExportDialoge {
public:
    // The password is filled in whatever the answer is, so the export has to decide by the
    // returned number and not by whether a password came back.
    int InputPassword(QString& password) override {
        ++Fragen;
        password = Passwort;
        return Antwort;
    }
    void FortschrittZeigen(int maximum) override { Protokoll << QStringLiteral("zeigen %1").arg(maximum); }
    void FortschrittSetzen(int position) override { Protokoll << QString::number(position); }
    void FortschrittSchliessen() override { Protokoll << QStringLiteral("schliessen"); }

    // The answers as the tests below use them: 5 leads to a plain archive without a password, 1 to
    // an encrypted one with Passwort, and 2 cancels the export.
    int Antwort = 5;
    QString Passwort;
    int Fragen = 0;
    QStringList Protokoll;
};

// A small school with five pupils in two groups, four of them with a photo, a stored name
// configuration and a selection ready for ExportFotos. The tests change these members freely,
// since the framework builds a new fixture for each test.
class FotoExportDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows come after the rows they refer to: school form and year, then their link, the
        // groups, the persons, the pupils and last the yearly data that puts a pupil into a group.
        const char* const schule[] = {
            "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS')",
            "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '2023/24', 1)",
            "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200)",
            "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '5a', 5, 210), "
            "(212, '5b', 5, 210)",
            // Two pupils named alike; Cal's photo is a PNG, Dorn has none.
            "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
            "(1001, 'Anna', 'Müller', 'w', '2012-03-04'), (1002, 'Jörg', 'Groß', 'm', NULL), "
            "(1003, 'Cem', 'Cal', 'm', NULL), (1004, 'Dana', 'Dorn', 'w', NULL), "
            "(1005, 'Anna', 'Müller', 'w', '2011-01-02')",
            "INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004), (1005)",
            "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 211, 0), "
            "(5002, 1002, 211, 0), (5003, 1003, 212, 0), (5004, 1004, 212, 0), (5005, 1005, 212, 0)",
        };
        for (const char* sql : schule)
            db.Exec(QString::fromUtf8(sql));
        // A photo is stored under the Id of its person. 1004 gets none, which is the "ohne Datei"
        // case in the tallies.
        Bild(1001, jpeg);
        Bild(1002, bmp);
        Bild(1003, FotoExportBild("PNG", Qt::blue));
        Bild(1005, jpeg2);
        // The list mixes column names with settings in the form Name="Value". It has no
        // DatumFormat entry, and it takes effect only because FotoFilename_Selected names it in
        // the next call.
        global.SetAsStringList(QStringLiteral("FotoFilename_Test"),
                               {"SchuelerNachname", "SchuelerRufname", "Trennzeichen=\"_\"", "Ausblenden=\"False\""});
        global.SetAsString(QStringLiteral("FotoFilename_Selected"), QStringLiteral("FotoFilename_Test"));
        filter.SetMitAbgaengern(true);
        modul.SetFilterD(&filter);
        // Fixes the order of the rows, on which the expected lists and the counters depend: 1001
        // and 1002 in 5a, then 1003, 1004 and 1005 in 5b. So 1001 is the first Anna Müller and
        // 1005 the one that becomes "_2".
        modul.SetSortFields(QStringLiteral(" GruppeBezeichnung, SchuelerId "));
        auswahl.ReportArt = raFotoExport;
        auswahl.FeldListe = {"SchuelerNachname", "GruppeBezeichnung"};
        auswahl.Filter = &filter;
    }

    // Uses a connection of its own, so the session of the module is not touched before the export
    // opens it. The picture goes in as a blob parameter because its bytes cannot stand in the SQL
    // text.
    void Bild(int id, const QByteArray& daten) {
        TSqlConnection verbindung;
        verbindung.Open(SqlParamsFor(db));
        TSqlQuery query(verbindung);
        query.SetSQL(QStringLiteral("INSERT INTO bild (Id, Data) VALUES (:Id, :Data)"));
        query.SetParamAsInteger(QStringLiteral("Id"), id);
        query.SetParamAsBlob(QStringLiteral("Data"), daten);
        query.ExecSQL();
    }

    QString Datei(const QString& name) const { return ordner.filePath(name); }
    // The comment expected in the archive. Its first line holds the full path of the list,
    // Fotos.csv, and not that of the archive.
    QString Kommentar() const {
        return QStringLiteral("Foto-Export: %1\r\nVerko-Version=%2\r\nDB-Version=2.12\r\nSchulnummer=12345")
            .arg(Datei("Fotos.csv"), GetExeVersion(true));
    }

    // The same number is expected again at the end of Kommentar, so both must be changed together.
    SchulnummerOption schulnummer{QStringLiteral("12345")};
    // Declared before the module and the configuration, which take their connection parameters
    // from it. Members are destroyed in reverse order, so the database object goes after both of
    // them; `filter` likewise outlives the module that was given its address.
    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    tConfig global{SqlParamsFor(db), nullptr};
    TExportAuswahl auswahl;
    ScriptedFotoExportDialoge dialoge;
    QTemporaryDir ordner;
    // These initialisers run while the fixture is constructed, so the pictures are ready when
    // SetUp stores them. The two JPEGs differ in colour, so a mix-up between the two Anna Müllers
    // would be noticed.
    const QByteArray jpeg = FotoExportBild("JPG", Qt::red);
    const QByteArray jpeg2 = FotoExportBild("JPG", Qt::green);
    const QByteArray bmp = FotoExportBild("BMP", Qt::yellow);
    // The export puts its photo column after the columns of FeldListe; with an active filter, a
    // Filter column comes between them.
    const QString csvKopf = QStringLiteral("SchuelerNachname;GruppeBezeichnung;Fotodatei");
};

// Two kinds of default are told apart: those of the standard configuration, for which the fixture
// stores no entries, and those for settings a stored configuration leaves out. They differ in the
// date format, with a year of four digits in the first and of two in the second.
TEST_F(FotoExportDatabaseTest, TheConfigurationAndItsDefaults) {
    global.SetAsString(QStringLiteral("FotoFilename_Selected"), QStringLiteral("FotoFilename_Standard"));
    TFotoExportKonfiguration standard = LeseFotoExportKonfiguration(global);
    EXPECT_EQ(standard.Eintraege.first(), QStringLiteral("SchuelerNachname"));
    EXPECT_EQ(standard.Trennzeichen, QLatin1Char('-'));
    EXPECT_EQ(standard.DatumFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_FALSE(standard.Ausblenden);

    // Only Ausblenden is given, so separator and date format must come from the defaults. The
    // value is in capitals to show that case does not matter.
    global.SetAsStringList(QStringLiteral("FotoFilename_Neu"), {"SchuelerRufname", "Ausblenden=\"TRUE\""});
    global.SetAsString(QStringLiteral("FotoFilename_Selected"), QStringLiteral("FotoFilename_Neu"));
    const TFotoExportKonfiguration neu = LeseFotoExportKonfiguration(global);
    EXPECT_EQ(neu.Trennzeichen, QLatin1Char('-'));
    EXPECT_EQ(neu.DatumFormat, QStringLiteral("dd.mm.yy"));
    EXPECT_TRUE(neu.Ausblenden);
}

TEST_F(FotoExportDatabaseTest, LooseFilesBesideTheList) {
    TFotoExportBilanz bilanz;
    // The two flags ask for no archive and for UTF-8. Although the given name ends in .zip, the
    // list is written as Fotos.csv. The result 1 stands for a finished export.
    ASSERT_EQ(modul.ExportFotos(Datei("Fotos.zip"), false, true, auswahl, global, dialoge, &bilanz), 1);
    EXPECT_EQ(dialoge.Fragen, 0) << "no password without ZIP";
    // Progress counts rows and not photos: Dorn, without a picture, still advances it to 4.
    EXPECT_EQ(dialoge.Protokoll, QStringList({"zeigen 5", "1", "2", "3", "4", "5", "schliessen"}));
    // The export must leave the query of the view closed.
    EXPECT_FALSE(modul.qryVerko().Active());
    // The PNG keeps its kind; the missing photo gives an empty value; the second Anna Müller gets a counter.
    EXPECT_EQ(FotoExportDateien(ordner.path()),
              QStringList({"Cal_Cem.png", "Fotos.csv", "Groß_Jörg.bmp", "Müller_Anna.jpg", "Müller_Anna_2.jpg"}));
    // The UTF-8 mark is put in front as bytes, after the text has been converted.
    EXPECT_EQ(ReadAll(Datei("Fotos.csv")),
              "\xEF\xBB\xBF" +
                  (csvKopf + "\r\nMüller;5a;Müller_Anna.jpg\r\nGroß;5a;Groß_Jörg.bmp\r\nCal;5b;Cal_Cem.png\r\n"
                             "Dorn;5b;\r\nMüller;5b;Müller_Anna_2.jpg\r\n")
                      .toUtf8());
    EXPECT_EQ(ReadAll(Datei("Müller_Anna.jpg")), jpeg) << "the photo data as stored";
    EXPECT_EQ(ReadAll(Datei("Müller_Anna_2.jpg")), jpeg2);
    EXPECT_EQ(ReadAll(Datei("Groß_Jörg.bmp")), bmp);
    // The first two numbers add up to the five rows. The doubled name is already among the four
    // exported photos.
    EXPECT_EQ(bilanz.Text(), QStringLiteral("4 Fotos exportiert, 1 ohne Datei, 1 Namen doppelt"));

    // A folder per group, the filter column, and Windows-1252.
    QTemporaryDir zweiter;
    // Changes the clause inside the fixture's filter, which both the module and `auswahl` point
    // to, so the next export sees it without being handed anything new.
    TFilterKlausel& klausel = filter.GetFilterKlausel(0);
    klausel.SetFeldname(QStringLiteral("SchuelerNachname"));
    klausel.SetVergleich(opGleich);
    klausel.SetFeldTyp(fftString);
    klausel.SetInhalt(QStringLiteral("Müller"));
    // As the selection dialog hands its filter over.
    filter.Conditions() = QStringList{filter.GetFeldConditions(false)};
    // With a folder per group the two Anna Müllers no longer share a path, so neither gets a
    // counter. The list then names each photo with its folders.
    auswahl.VerzProGruppe = true;
    ASSERT_EQ(modul.ExportFotos(zweiter.filePath("Liste"), false, false, auswahl, global, dialoge), 1);
    EXPECT_EQ(FotoExportDateien(zweiter.path()),
              QStringList({"Liste.csv", "Oberschule/5a/Müller_Anna.jpg", "Oberschule/5b/Müller_Anna.jpg"}));
    // Built with the export's own line function, so any quoting of the description matches. The
    // test therefore checks where the text stands, not how it is worded.
    const QString beschreibung = CSVExportZeile({filter.Beschreibung()});
    // The Windows-1252 list starts directly with the header, without a leading mark.
    EXPECT_EQ(ReadAll(zweiter.filePath("Liste.csv")),
              ToCp1252("SchuelerNachname;GruppeBezeichnung;Filter;Fotodatei\r\nMüller;5a;" + beschreibung +
                       ";Oberschule/5a/Müller_Anna.jpg\r\nMüller;5b;" + beschreibung +
                       ";Oberschule/5b/Müller_Anna.jpg\r\n"));
}

// Reads the photo column back from the list and compares it with the folder in both encodings. A
// letter the list cannot hold has to be replaced in the file name too, or the list would point to
// a file that does not exist.
TEST_F(FotoExportDatabaseTest, EveryListedNameIsAFileInBothEncodings) {
    // Letters Windows-1252 lacks (ş, Ł), names that become equal, and kinds of picture.
    db.Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1006, 'Ayşe', 'Fischer', "
                           "'w'), (1007, 'Ayşe', 'Fischer', 'w'), (1008, 'Łukasz', 'Nowak', 'm')"));
    db.Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (1006), (1007), (1008)"));
    db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5006, 1006, 212, 0), "
                           "(5007, 1007, 212, 0), (5008, 1008, 212, 0)"));
    // The two pupils named Fischer get different pictures but the same name, so one of them needs
    // a counter in either encoding.
    Bild(1006, jpeg);
    Bild(1007, jpeg2);
    Bild(1008, FotoExportBild("PNG", Qt::black));
    const struct {
        bool unicode;
        // In the Windows-1252 case each missing letter becomes "_": "Ayşe" turns into "Ay_e", and
        // "Nowak__ukasz" has two because the separator stands before the replaced Ł. The empty
        // entry is Dorn.
        QStringList fotos; // the photo column of the list, in the view's order
    } faelle[] = {
        {true,
         {"Müller_Anna.jpg", "Groß_Jörg.bmp", "Cal_Cem.png", "", "Müller_Anna_2.jpg", "Fischer_Ayşe.jpg",
          "Fischer_Ayşe_2.jpg", "Nowak_Łukasz.png"}},
        {false,
         {"Müller_Anna.jpg", "Groß_Jörg.bmp", "Cal_Cem.png", "", "Müller_Anna_2.jpg", "Fischer_Ay_e.jpg",
          "Fischer_Ay_e_2.jpg", "Nowak__ukasz.png"}},
    };
    for (const auto& fall : faelle) {
        // A new folder for each encoding, so files of the first run cannot be mistaken for files
        // of the second.
        QTemporaryDir ziel;
        TFotoExportBilanz bilanz;
        ASSERT_EQ(modul.ExportFotos(ziel.filePath("Fotos"), false, fall.unicode, auswahl, global, dialoge, &bilanz), 1);
        const QByteArray bytes = ReadAll(ziel.filePath("Fotos.csv"));
        // Skips the three bytes of the UTF-8 mark, which would otherwise stick to the first column
        // name.
        const QString text = fall.unicode ? QString::fromUtf8(bytes.mid(3)) : FromCp1252(bytes);
        // Drops the empty piece after the last line break. Dorn's line survives, since it still
        // holds the name and the group.
        QStringList zeilen = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Takes the header off the list while checking it; the loop below relies on pupil lines
        // alone being left.
        ASSERT_EQ(zeilen.takeFirst(), csvKopf);
        QStringList fotos;
        for (const QString& zeile : zeilen)
            fotos << zeile.section(QLatin1Char(';'), -1);
        EXPECT_EQ(fotos, fall.fotos) << (fall.unicode ? "UTF-8" : "ANSI");
        // What must lie in the folder is derived from the list: the named photos without Dorn's
        // empty entry, plus the list itself.
        QStringList dateien = fall.fotos;
        dateien.removeAll(QString());
        dateien << QStringLiteral("Fotos.csv");
        dateien.sort();
        EXPECT_EQ(FotoExportDateien(ziel.path()), dateien) << "the list names exactly the files written";
        // Eight rows: seven photos and Dorn. The doubled names are the second Müller and the
        // second Fischer, so the tally is the same in both encodings.
        EXPECT_EQ(bilanz.Text(), QStringLiteral("7 Fotos exportiert, 1 ohne Datei, 2 Namen doppelt"));
    }
}

TEST_F(FotoExportDatabaseTest, APlainArchiveAndAnEncryptedOneAroundIt) {
    // The first flag now asks for an archive, so the password question comes up; the scripted
    // answer is still 5.
    ASSERT_EQ(modul.ExportFotos(Datei("Fotos.zip"), true, true, auswahl, global, dialoge), 1);
    EXPECT_EQ(dialoge.Fragen, 1);
    EXPECT_EQ(FotoExportDateien(ordner.path()), QStringList({"Fotos.zip"})) << "no loose file beside the archive";
    const QStringList alle = {"Cal_Cem.png", "Fotos.csv", "Groß_Jörg.bmp", "Müller_Anna.jpg", "Müller_Anna_2.jpg"};
    EXPECT_EQ(FotoExportEintraege(Datei("Fotos.zip")), alle);
    // With -p, unzip writes just the content of the entry to standard output.
    EXPECT_EQ(FotoExportProgramm("unzip", {"-p", Datei("Fotos.zip"), "Müller_Anna_2.jpg"}), jpeg2);
    EXPECT_EQ(FotoExportProgramm("unzip", {"-p", Datei("Fotos.zip"), "Fotos.csv"}),
              "\xEF\xBB\xBF" +
                  (csvKopf + "\r\nMüller;5a;Müller_Anna.jpg\r\nGroß;5a;Groß_Jörg.bmp\r\nCal;5b;Cal_Cem.png\r\n"
                             "Dorn;5b;\r\nMüller;5b;Müller_Anna_2.jpg\r\n")
                      .toUtf8());
    // unzip -z prints the comment with its line breaks; the comment is Windows-1252 in the archive.
    const QByteArray kommentar = FotoExportProgramm("unzip", {"-z", Datei("Fotos.zip")});
    // Accepts the comment with either kind of line break, since that depends on how unzip prints
    // it.
    EXPECT_TRUE(kommentar.contains(ToCp1252(Kommentar()).replace("\r\n", "\n")) ||
                kommentar.contains(ToCp1252(Kommentar())))
        << kommentar.toStdString();

    // With a password: the same name, an encrypted archive that holds the plain one.
    dialoge.Antwort = 1;
    dialoge.Passwort = QStringLiteral("geheim1");
    // Writes over the plain archive of the first run. The list is now Windows-1252, but that
    // encoding has all letters of these five names, so `alle` still holds for the inner archive.
    ASSERT_EQ(modul.ExportFotos(Datei("Fotos.zip"), true, false, auswahl, global, dialoge), 1);
    EXPECT_EQ(FotoExportDateien(ordner.path()), QStringList({"Fotos.zip"}));
    // The names in an encrypted archive can be listed without the password; only the inner archive
    // appears, and no photo name shows.
    EXPECT_EQ(FotoExportEintraege(Datei("Fotos.zip")), QStringList({"Fotos.zip"}));
    QTemporaryDir aus;
    // A wrong password must make unzip end with an error.
    FotoExportProgramm("unzip", {"-P", "falsch", "-d", aus.path(), Datei("Fotos.zip")}, true);
    // -o overwrites without asking, in case the failed attempt left a file in the same folder; a
    // question would wait for an answer nobody gives.
    FotoExportProgramm("unzip", {"-o", "-P", "geheim1", "-d", aus.path(), Datei("Fotos.zip")});
    // The inner archive opens without a password and holds the same entries as before.
    EXPECT_EQ(FotoExportEintraege(aus.filePath("Fotos.zip")), alle);
    EXPECT_TRUE(FotoExportProgramm("unzip", {"-z", Datei("Fotos.zip")}).contains("Foto-Export: "));
    // An extra check with a second program, left out where 7z is not installed.
    const QString siebenZip = QStandardPaths::findExecutable("7z");
    if (!siebenZip.isEmpty()) {
        QTemporaryDir sieben;
        // 7z expects the password and the target folder directly behind -p and -o, without a
        // space.
        FotoExportProgramm(siebenZip, {"x", "-pgeheim1", "-o" + sieben.path(), Datei("Fotos.zip")});
        EXPECT_EQ(ReadAll(sieben.filePath("Fotos.zip")), ReadAll(aus.filePath("Fotos.zip")));
    }

    // A cancelled password question writes nothing.
    QTemporaryDir leer;
    // The dialog still hands over the password of the previous run, so the answer alone has to
    // stop the export.
    dialoge.Antwort = 2;
    // Removes the progress entries of the two exports above; the check below needs an empty log to
    // show that the question comes before the progress window is opened.
    dialoge.Protokoll.clear();
    EXPECT_EQ(modul.ExportFotos(leer.filePath("Fotos.zip"), true, true, auswahl, global, dialoge), 2);
    EXPECT_EQ(FotoExportDateien(leer.path()), QStringList());
    EXPECT_EQ(dialoge.Protokoll, QStringList());
}

// The statistics files, the view's CSV export and the photo export: private and whole, or the old file stays.
TEST_F(FotoExportDatabaseTest, EveryExportFileIsPrivateAndWholeOrTheOldOneStays) {
    // A copy, because the photo case below still needs `auswahl` as a photo selection.
    TExportAuswahl liste = auswahl;
    liste.ReportArt = raFreieListe;
    liste.FeldListe = {"SchuelerNachname", "SchuelerRufname", "GruppeBezeichnung", "SchulformBezeichnung"};
    // Each case writes its file to the path it is given and reports failure by an exception. The
    // photo case also names the other files its export leaves in the same folder.
    const TZielDateiFall faelle[] = {
        {"a statistics file",
         [&](const QString& ziel) {
             ScriptedUserInteraction ui;
             // The answer Yes is prepared only when the target already exists.
             if (QFileInfo::exists(ziel))
                 ui.Answer(TUserAnswer::Yes);
             TStatistikFileWriter writer(ziel, ui);
             writer.Write("HDR.KLIMP.12345");
             writer.NewLine();
             for (int i = 0; i < 200; ++i) {
                 writer.Write(i, 4, true);
                 writer.Write(QStringLiteral("Klasse %1").arg(i), 30);
                 writer.Write(true);
                 writer.NewLine();
             }
             writer.Close();
         }},
        {"the view's CSV export", [&](const QString& ziel) { modul.ExportCSV(ziel, true, liste); }, 120},
        {"a photo of the photo export",
         [&](const QString& ziel) {
             TFotoExportBilanz bilanz;
             // The path under test is a photo, whose name the export forms itself. It is therefore
             // given only a list name in the same folder and must arrive at "Müller_Anna.jpg" on
             // its own.
             modul.ExportFotos(QFileInfo(ziel).dir().filePath("Fotos"), false, true, auswahl, global, dialoge, &bilanz);
             // A photo that could not be written does not make ExportFotos throw here but shows in
             // the tally. Any count other than Dorn's one is turned into an exception, so that the
             // check sees the failure.
             if (bilanz.OhneDatei != 1) // Dorn has no photo
                 throw Exception(bilanz.Text());
         },
         200,
         {"Fotos.csv", "Groß_Jörg.bmp", "Cal_Cem.png", "Müller_Anna_2.jpg"}},
    };
    // Matched to the cases by position. The third name cannot be chosen freely: it has to be the
    // one the stored configuration gives the first pupil.
    const char* namen[] = {"KLIMP.TXT", "liste.csv", "Müller_Anna.jpg"};
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        // A folder of its own for each case, so the files of one do not appear beside the target
        // of another.
        const QString unter = Datei(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(unter));
        PruefeZielDatei(faelle[i], QDir(unter).filePath(QString::fromUtf8(namen[i])));
    }
}

} // namespace
} // namespace verko::test
