// Whole runs of the import from the other program on the test server, over a fixture folder written by the test:
// settings, school data, teachers and one pupil table with guardians, addresses, phones, enrolments, parent
// bodies and conferences read back from the database; a second run, a stopped run, the duplicate question and a
// repair run.
#include "db/SqlTestConnection.h"
#include "editing/EditingDbTest.h"
#include "exchange/holvan_import/HolvanDbfFixture.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TabellenStand.h"

#include "exchange/HolvanImporter.h"
#include "exchange/ui/HolvanImportAufruf.h"
#include "model/ApplicationData.h"
#include "model/HelperJahrgangsdatenReparaturen.h"
#include "model/ModelTypes.h"
#include "model/VerkoLog.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

namespace verko::test {
namespace {

// The progress window as the importer sees it: every log line and the end, and a stop after a number of
// checks.
class RecordingFortschritt : public IHolvanImportFortschritt {
public:
    // With the default of -1 the run is not stopped.
    explicit RecordingFortschritt(int stopNach = -1) : FStopNach(stopNach) {}
    void Initialisieren() override {}
    void LogInfo(const QString& text) override { Infos << text; }
    void LogWarnung(const QString& text) override { Warnungen << text; }
    // Marks that the import reached its saving pass; stopped and refused runs are checked for this
    // still being false.
    void Speichern() override { Gespeichert = true; }
    // Beendet is kept apart from Fehler so that a test can tell a run that ended well from one
    // that never reported an end.
    void Fertig(bool fehler, const QString& meldung) override {
        Fehler = fehler;
        Meldung = meldung;
        Beendet = true;
    }
    void SetDatei(const QString&) override {}
    void SetProgress(int p) override { Positionen << p; }
    void SetLehrer(int) override {}
    void SetSchueler(int) override {}
    void SetGelesen(int) override {}
    void SetRecordCount(int) override {}
    void SetSpeichernCount(int) override {}
    void SetJahrgaenge(int) override {}
    void SetKlassen(int) override {}
    // With FStopNach = 2 the queries numbered 0 and 1 return false, the third and all later ones
    // true. A negative value ends the expression early and the counter stays at 0. Since the tests
    // choose their stopping point by the number of queries, an additional query in the importer
    // shifts it.
    bool Abbruch() const override { return FStopNach >= 0 && FAbfragen++ >= FStopNach; }
    void NachrichtenVerarbeiten() override {}

    QStringList Infos, Warnungen;
    QList<int> Positionen;
    bool Fehler = false, Beendet = false, Gespeichert = false;
    QString Meldung;

private:
    int FStopNach;
    // Mutable because Abbruch is const in the interface and yet has to count.
    mutable int FAbfragen = 0;
};

// The importer's user interface without windows: it hands out a progress object that feeds the
// test's recorder and counts how often the main window is to be refreshed. The recorder is held by
// reference and must outlive it.
class RecordingOberflaeche : public IHolvanImportOberflaeche {
public:
    explicit RecordingOberflaeche(RecordingFortschritt& f) : FFortschritt(f) {}
    bool StartDialog(QString&, THolvanImportOptions&, TDataCodePage&, QStringList&) override { return false; }
    std::unique_ptr<IHolvanImportFortschritt> OeffneFortschritt() override {
        // The importer becomes owner of the object it gets here and may destroy it at the end of
        // the run. A thin forwarder is therefore handed out, while the recorder itself stays with
        // the test and can be read afterwards.
        struct Weiter : IHolvanImportFortschritt {
            RecordingFortschritt& F;
            explicit Weiter(RecordingFortschritt& f) : F(f) {}
            void Initialisieren() override { F.Initialisieren(); }
            void LogInfo(const QString& t) override { F.LogInfo(t); }
            void LogWarnung(const QString& t) override { F.LogWarnung(t); }
            void Speichern() override { F.Speichern(); }
            void Fertig(bool e, const QString& m) override { F.Fertig(e, m); }
            void SetDatei(const QString& d) override { F.SetDatei(d); }
            void SetProgress(int p) override { F.SetProgress(p); }
            void SetLehrer(int n) override { F.SetLehrer(n); }
            void SetSchueler(int n) override { F.SetSchueler(n); }
            void SetGelesen(int n) override { F.SetGelesen(n); }
            void SetRecordCount(int n) override { F.SetRecordCount(n); }
            void SetSpeichernCount(int n) override { F.SetSpeichernCount(n); }
            void SetJahrgaenge(int n) override { F.SetJahrgaenge(n); }
            void SetKlassen(int n) override { F.SetKlassen(n); }
            // Must be forwarded, as the count that triggers the stop lives in the recorder.
            bool Abbruch() const override { return F.Abbruch(); }
            void NachrichtenVerarbeiten() override {}
        };
        return std::make_unique<Weiter>(FFortschritt);
    }
    void HauptfensterAktiv(bool) override {}
    void Aktualisieren() override { ++Aktualisiert; }
    int Aktualisiert = 0;

private:
    RecordingFortschritt& FFortschritt;
};

// The options of a full run. hioReparaturModus is not among them; the repair test puts its own set
// together.
const THolvanImportOptions cAlles{hioVerbose,           hioSchuldatenImportieren, hioLehrerImportieren,
                                  hioLehrerSuchen,      hioSchuelerImportieren,   hioSchuelerSuchen,
                                  hioBilderKomprimieren};

// The school of the database: form 12 at the school, subjects EN, FR and D (not chosen), the year 2016/17 with
// branch and group 6a, where the stored pupil Otto Alt has his record (and two older ones of another school, 2015/16
// promoted and 2014/15 open); the teacher Lehmann (LEH).
class HolvanImportDbTest : public EditingDbTest {
protected:
    // Rows are inserted after the ones they refer to. The tests check these Ids literally, for
    // example 51 for the denomination or 130 for Lehmann, so a changed Id has to be followed up
    // there.
    HolvanImportDbTest() {
        Exec("UPDATE schule SET Name = 'Alte Schule' WHERE Id = 1");
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Realschule', 12, 'RS')");
        Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (32, 31)");
        // Niederländisch serves as the counter-example: the normal run must leave it unchosen, and
        // the repair run switches Anna's second language to it.
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Kategorie) VALUES (41, 'Englisch', 'EN', 1), "
             "(42, 'Französisch', 'FR', 1), (43, 'Deutsch', 'DE', 0), (44, 'Niederländisch', 'NL', 1)");
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (51, 'ev.-luth.', '1')");
        Exec("INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (61, 'Deutschland', '000')");
        // Nationality points to this row: the tests expect StaatsangehoerigkeitId 62, not the
        // country's 61.
        Exec("INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (62, 61, 'DE', 'Deutschland')");
        Exec("INSERT INTO foerderung (Id, Bezeichnung) VALUES (71, 'Förderunterricht')");
        Exec("INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent) VALUES (81, 'Vollzahler', 100)");
        Exec("INSERT INTO krankenkasse (Id, Bezeichnung) VALUES (91, 'AOK')");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (110, '2016/17', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (111, 31, 110)");
        Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (112, '6a', 6, 111)");
        // Otto's IdentNummer is the IDENT of his row in the pupil table, which is how the import
        // finds him again. Lisa Lehmann has none, being a teacher.
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht, IdentNummer) VALUES "
             "(120, 'Otto', 'Alt', 'm', '1234567890123456'), (130, 'Lisa', 'Lehmann', 'w', NULL)");
        Exec("INSERT INTO schueler (Id, ErstEinschulJahr) VALUES (120, 2011)");
        // The three records have different starting points for the closing rules: the latest with
        // a group and open, the middle one with status 1, the oldest open. 121 is the only one
        // that belongs to a group.
        Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Schulgliederungbezeichnung, "
             "Gruppenbezeichnung, Jahrgangsstufe) VALUES (121, 120, 112, 0, '2016/17', '6a', 6), "
             "(122, 120, NULL, 1, '2015/16', '5a', 5), (123, 120, NULL, 0, '2014/15', '4a', 4)");
        Exec("INSERT INTO lehrer (Id, Kuerzel) VALUES (130, 'LEH')");
        SchreibeOrdner();
        // The command's clean-up after the run writes the audit log.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(Db())));
    }
    // Takes the log set by the constructor out again, so that the next test does not inherit one
    // made for this test's connection.
    ~HolvanImportDbTest() override { SetVerkoLog(nullptr); }

    QString Pfad(const char* name) const { return FOrdner.filePath(QString::fromLatin1(name)); }

    // A void function of its own because the ASSERT inside cannot be used in a constructor. It
    // writes a complete, importable folder; tests then overwrite or remove single files before
    // calling Lauf.
    void SchreibeOrdner() {
        SchreibeDbf(Pfad("NET.DBF"), {{"SCHALTER2", 'L', 1}}, {{{"SCHALTER2", "T"}}});
        // The photo folder comes from the newest year, the school data from the last record of the cross join.
        SchreibeDbf(Pfad("Vorein.dbf"), VoreinSpalten(),
                    {{{"V_SCHULJ", "2017/18"},
                      {"V_SCHULDOP", "C:\\HOLVWIN\\BILDER\\"},
                      {"V_SCHULNAM", "Neue Schule"},
                      {"V_SGL1", "12Realschule"}},
                     {{"V_SCHULJ", "2016/17"},
                      {"V_SCHULDOP", "C:\\ALT\\"},
                      {"V_SCHULNAM", "Schule am See"},
                      {"V_PLZ", "29221"},
                      {"V_ORT", "Celle"},
                      {"V_STRASSE", "Seeweg 1"},
                      {"V_SGL1", "12Realschule"}}});
        // The second row is the one that counts: the test expects 1.5 for G1, not 9.99. G14
        // carries a conspicuous 99.00 that must not turn up among the rates.
        SchreibeDbf(Pfad("GELD.DBF"), GeldSpalten(),
                    {{{"G1", "9.99"}}, {{"G1", "1.50"}, {"G2", "2.75"}, {"G13", "13.00"}, {"G14", "99.00"}}});
        // Key and name share one field, the first three characters being the key. \x81 is "ü" in
        // CP850, in line with the OEM code page that Lauf sets.
        SchreibeDbf(Pfad("STAAT.DBF"), {{"FELD", 'C', 40}}, {{{"FELD", "000Deutschland"}}, {{"FELD", "163T\x81rkei"}}});
        // The key file bridges differing names: the tables say "evangelisch", the database
        // "ev.-luth.", and both meet in the key 1. In the same way "D" leads to Deutsch although
        // the database has the Kennzahl DE.
        SchreibeText(Pfad("schluess.txt"), SchluesselZeile("FAC", "D", "Deutsch") + "\r\n" +
                                               SchluesselZeile("KON", "1", "evangelisch") + "\r\n");
        SchreibeLehrer(true);
        // Vorein.dbf names a Windows path ending in BILDER, while the photo lies in "bilder" below
        // the fixture folder; the tests expect it to be found there.
        FOrdnerBilder = FOrdner.filePath(QStringLiteral("bilder"));
        QDir().mkpath(FOrdnerBilder);
        QImage bild(8, 10, QImage::Format_RGB32);
        bild.fill(Qt::blue);
        // The one photo of the folder; the tests look for it in the bild row with Anna's Id.
        ASSERT_TRUE(bild.save(QDir(FOrdnerBilder).filePath(QStringLiteral("MuA04031.BMP")), "BMP"));
        SchreibeSchueler(Pfad("S_2017.DBF"), SchuelerZeilen());
    }

    // Leo Lenz takes Lehmann's short name, which the saving pass makes unique.
    void SchreibeLehrer(bool mitLenz) {
        // Nina's row fills nearly every kind of field. "1,5" has a decimal comma in a text column,
        // "24.5" a point in a numeric one, and FACH2 names a subject "XX" that the database does
        // not have, so its two hours must be dropped with a warning. Lehmann's row has just names
        // and short name, enough to match the stored teacher.
        QList<TDbfZeile> zeilen = {{{"LANGNAME", "Lehmann"}, {"VORNAME", "Lisa"}, {"LEHRER", "LEH"}},
                                   {{"LANGNAME", "Neu"},
                                    {"VORNAME", "Nina"},
                                    {"LEHRER", "NEU"},
                                    {"L_GESCH", "w"},
                                    {"GEBOREN", DbfDatum(1980, 5, 6)},
                                    {"L_TELEFON", "0511 123"},
                                    {"L_EMAIL", "nina@example.org"},
                                    {"L_STRASSE", "Am Markt 2"},
                                    {"L_PLZ", "29221"},
                                    {"L_ORT", "Celle"},
                                    {"L_KONF", "evangelisch"},
                                    {"L_STAAT", "Deutschland"},
                                    {"L_FACH1", "D"},
                                    {"L_REGEL", "24.5"},
                                    {"L_AKPLUS", "1,5"},
                                    {"FACH1", "EN"},
                                    {"STUND1", "4.0"},
                                    {"FACH2", "XX"},
                                    {"STUND2", "2.0"}}};
        // Leo has an empty street, and the first test expects no address for him.
        if (mitLenz)
            zeilen.append(
                {{"LANGNAME", "Lenz"}, {"VORNAME", "Leo"}, {"LEHRER", "LEH"}, {"L_GESCH", "m"}, {"L_STRASSE", ""}});
        SchreibeDbf(Pfad("LE_KURZ.DBF"), LehrerSpalten(), zeilen);
    }

    // Returns fresh rows on each call, so a test can alter them freely. The order is relied on:
    // index 0 is Anna, 1 Otto and 2 Ben, which the refusal tests use for their record numbers.
    static QList<TDbfZeile> SchuelerZeilen() {
        // The row with nearly everything in it. Both parents have the same surname as Anna and no
        // address of their own; the bodies are set through single "T" flags, so that each flag can
        // be traced to one row in the database.
        TDbfZeile anna{{"IDENT", "1111111111111111"},
                       {"NAME", "Muster"},
                       {"VORNAME", "Anna"},
                       {"GEBOREN", DbfDatum(2005, 3, 4)},
                       {"GESCHLECHT", "w"},
                       {"STRASSE", "Lindenweg 3"},
                       {"PLZ", "29221"},
                       {"ORT", "Celle"},
                       {"LANDKREIS", "Celle"},
                       {"LINIE", "12"},
                       {"HALTESTELL", "Markt"},
                       {"TELEFON", "05141 1"},
                       {"TELEFON2", "05141 2"},
                       {"KR_KASSE", "AOK"},
                       {"STAAT", "Deutschland"},
                       {"KONFESSION", "evangelisch"},
                       {"EMPFEHLUNG", "RS"},
                       {"NAME_W", "Muster"},
                       {"VORNAME_W", "Rita"},
                       {"NAME_M", "Muster"},
                       {"VORNAME_M", "Paul"},
                       {"SGL", "12"},
                       {"SCHULJAHR", "2017/18"},
                       {"KLASSE", "7a"},
                       {"KOMBI", "7"},
                       {"KL_LEHRER", "Lehmann"},
                       {"FREMDSPR", "11;22;"},
                       {"AUSL_FOERD", "2"},
                       {"INVNR1", "Vollzahler"},
                       {"INVNR2", "12.50"},
                       {"T1", "T"},
                       {"KLASSENSPR", "T"},
                       {"SCH_KLASSK", "T"},
                       {"SIE_KL_VOR", "T"},
                       {"SIE_SE_MIT", "T"},
                       {"SIE_FACH1", "EN"},
                       {"ER_SE_KON", "T"}};
        // Otto brings his stored ident and, in VERS_BEM, the remark that decides the status of his
        // record of the year before.
        TDbfZeile otto{{"IDENT", "1234567890123456"}, {"NAME", "Alt"},  {"VORNAME", "Otto"}, {"SGL", "12"},
                       {"SCHULJAHR", "2017/18"},      {"KLASSE", "7a"}, {"KOMBI", "7"},      {"VERS_BEM", "n.v."}};
        // Ben has no IDENT, so he cannot be recognised in a later run, and a KOMBI of 14, which is
        // no usable grade.
        TDbfZeile ben{{"NAME", "Ohne"},         {"VORNAME", "Ben"}, {"GESCHLECHT", "m"}, {"SGL", "12"},
                      {"SCHULJAHR", "2017/18"}, {"KLASSE", "7b"},   {"KOMBI", "14"}};
        return {anna, otto, ben};
    }

    static void SchreibeSchueler(const QString& datei, const QList<TDbfZeile>& zeilen) {
        SchreibeDbf(datei, SchuelerSpalten(), zeilen);
    }

    // A run without windows but with the recorded progress.
    // The number of refreshes it asked of the main window.
    int Lauf(THolvanImportOptions optionen, RecordingFortschritt& fortschritt, ScriptedUserInteraction& ui) {
        // Declared outside the inner block because the importer keeps a pointer to it. The
        // importer itself is gone before the clean-up below starts.
        RecordingOberflaeche oberflaeche(fortschritt);
        {
            THolvanImporter importer(ui, &oberflaeche);
            // The code page must be set before the import reads the first text; the fixture's
            // umlaut bytes are CP850.
            importer.SetDataCodePage(dcpOEM);
            importer.Importieren(FOrdner.path(), optionen);
        }
        // What the command does after the run: the placeholder records of the pupils' saves go.
        EXPECT_TRUE(DeleteJahrgangsdatenOhneGruppeUndStatus0(-1, ui)) << ui.Transcript().toStdString();
        // Drops the objects in memory, so a further run in the same test starts from what is
        // stored in the database.
        FreeAppData();
        return oberflaeche.Aktualisiert;
    }

    QString Wert(const QString& sql) const { return Scalar(sql); }
    // Text that is not a number, an empty result included, gives 0. Where 0 is expected, query a
    // COUNT or a row known to exist.
    int Zahl(const QString& sql) const { return Scalar(sql).toInt(); }

    // Deleted with its contents when the fixture goes, so each test has its own folder.
    QTemporaryDir FOrdner;
    QString FOrdnerBilder;
};

TEST_F(HolvanImportDbTest, AFolderBecomesTeachersSchoolDataAndPupilsWithTheirBodies) {
    ScriptedUserInteraction ui;
    RecordingFortschritt fortschritt;
    // A completed run asks for one refresh of the main window.
    EXPECT_EQ(Lauf(cAlles, fortschritt, ui), 1);
    // The end is checked first: without it, Fehler would still hold its initial false and the next
    // check would say nothing.
    ASSERT_TRUE(fortschritt.Beendet);
    ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    EXPECT_EQ(fortschritt.Positionen.value(0), 0);
    EXPECT_EQ(fortschritt.Positionen.last(), 100);
    EXPECT_TRUE(fortschritt.Infos.contains(QStringLiteral("Start des Holvan-Imports (Umfang: Lehrer(innen), "
                                                          "Schüler(innen)).")));

    // School data from the cross join's last record; rates 1 to 13 of form 1, the 14th column not read.
    EXPECT_EQ(Wert("SELECT Name FROM schule WHERE Id = 1"), QStringLiteral("Schule am See"));
    EXPECT_EQ(Zahl("SELECT PLZ FROM schule WHERE Id = 1"), 29221);
    EXPECT_EQ(Wert("SELECT Adresse FROM schule WHERE Id = 1"), QStringLiteral("Seeweg 1"));
    // The values are G1, G2 and G13 of the second row in GELD.DBF: 1.50, 2.75 and 13.00.
    EXPECT_EQ(Wert("SELECT CONCAT(LAS1, '/', LAS2, '/', LAS13) FROM schulformvorgaben WHERE Id = 32"),
              QStringLiteral("1.5/2.75/13"));

    // Teachers: Lehmann matched, Nina new in full, Leo's taken short name made unique.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM lehrer"), 3);
    // The Id is read back rather than assumed, since the program assigns it when saving.
    const QString nina = Wert("SELECT Id FROM person WHERE Nachname = 'Neu'");
    // The subject 43 comes from "D" by way of the key file, the denomination 51 by way of key 1,
    // and 1.5 is the text "1,5" turned into a number.
    EXPECT_EQ(Wert("SELECT CONCAT(l.Kuerzel, '/', l.Regelstunden, '/', l.ArbZeitKontoPlus, '/', l.FachId1, '/', "
                   "p.KonfessionId, '/', p.StaatsangehoerigkeitId) FROM lehrer l JOIN person p ON p.Id = l.Id WHERE "
                   "l.Id = " +
                   nina),
              QStringLiteral("NEU/24.5/1.5/43/51/62"));
    // The hours for "EN" arrive as subject 41 with 4. Those for "XX" have no subject to belong to.
    EXPECT_EQ(Wert("SELECT CONCAT(FachId, '/', Stunden) FROM fachstunden WHERE LehrerId = " + nina),
              QStringLiteral("41/4"));
    // One contact for the telephone and one for the e-mail address.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM kontakt WHERE PersonId = " + nina), 2);
    EXPECT_EQ(Wert("SELECT a.Strasse FROM adresse a WHERE a.PersonId = " + nina), QStringLiteral("Am Markt 2"));
    const QString leo = Wert("SELECT Id FROM person WHERE Nachname = 'Lenz'");
    // Checks just that the name differs from Lehmann's; which replacement is picked is left open.
    EXPECT_NE(Wert("SELECT Kuerzel FROM lehrer WHERE Id = " + leo), QStringLiteral("LEH"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM adresse WHERE PersonId = " + leo), 0);
    EXPECT_TRUE(fortschritt.Warnungen.contains(
        QStringLiteral("Die Fachstunden des Lehrers \"Neu, Nina\" für das Holvan-Fach \"XX\" konnten nicht übernommen "
                       "werden, da in Verko kein entsprechendes Fach eingetragen wurde.")));

    // The year 2017/18 with its branch and both groups; 7b from KOMBI 14 has no grade, 7a its class teacher.
    const QString jahr = Wert("SELECT Id FROM schuljahr WHERE Bezeichnung = '2017/18'");
    // The Id is spliced into the SQL below, so an empty one would produce broken statements
    // instead of a clear failure.
    ASSERT_FALSE(jahr.isEmpty());
    // 2017/18 becomes the current year although the fixture had marked 2016/17.
    EXPECT_EQ(Zahl("SELECT Aktuell FROM schuljahr WHERE Id = " + jahr), 1);
    const QString sg = Wert("SELECT Id FROM schulgliederung WHERE SchuljahrId = " + jahr + " AND SchulformId = 31");
    // Teacher 130 is found through the surname "Lehmann" in KL_LEHRER, not through the short name.
    EXPECT_EQ(Wert("SELECT CONCAT(Jahrgangsstufe, '/', LehrerId1) FROM gruppe WHERE Bezeichnung = '7a' AND "
                   "SchulgliederungId = " +
                   sg),
              QStringLiteral("7/130"));
    // KOMBI 14 is no grade: the new group keeps its default.
    EXPECT_EQ(Wert("SELECT Jahrgangsstufe FROM gruppe WHERE Bezeichnung = '7b'"), QStringLiteral("1"));

    // Anna: her data, address with stop and line, two phones, mother and father, record and enrolments, photo.
    const QString anna = Wert("SELECT Id FROM person WHERE Rufname = 'Anna'");
    EXPECT_EQ(Wert("SELECT CONCAT(p.IdentNummer, '/', p.KonfessionId, '/', p.StaatsangehoerigkeitId, '/', "
                   "s.KrankenkasseId, '/', s.Empfehlung) FROM person p JOIN schueler s ON s.Id = p.Id WHERE p.Id = " +
                   anna),
              QStringLiteral("1111111111111111/51/62/91/%1").arg(int(empfRealschule)));
    // OPNV joins stop and line: HALTESTELL "Markt" and LINIE "12" give "Markt 12".
    EXPECT_EQ(Wert("SELECT CONCAT(a.Strasse, '/', a.OPNV, '/', o.Name, '/', o.Landkreis) FROM adresse a JOIN ort o ON "
                   "o.Id = a.OrtId WHERE a.PersonId = " +
                   anna),
              QStringLiteral("Lindenweg 3/Markt 12/Celle/Celle"));
    EXPECT_EQ(Wert("SELECT GROUP_CONCAT(Adresse ORDER BY Adresse) FROM kontakt WHERE PersonId = " + anna),
              QStringLiteral("05141 1,05141 2"));
    EXPECT_EQ(Wert("SELECT GROUP_CONCAT(p.Rufname ORDER BY p.Rufname) FROM schuelerverantwortlicher sv JOIN person p "
                   "ON p.Id = sv.VerantwortlicherId WHERE sv.SchuelerId = " +
                   anna),
              QStringLiteral("Paul,Rita"));
    const QString rita = Wert("SELECT Id FROM person WHERE Rufname = 'Rita'");
    const QString paul = Wert("SELECT Id FROM person WHERE Rufname = 'Paul'");
    // The pupil table holds no separate address for Rita, so she is expected at Anna's.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM adresse WHERE Strasse = 'Lindenweg 3' AND PersonId = " + rita), 1);
    // Selected through the group 7a, so that it is the imported record and not some other one of
    // Anna's.
    const QString y = Wert("SELECT j.Id FROM jahrgangsdaten j JOIN gruppe g ON g.Id = j.GruppeId WHERE g.Bezeichnung "
                           "= '7a' AND j.SchuelerId = " +
                           anna);
    ASSERT_FALSE(y.isEmpty());
    // INVNR1 "Vollzahler" is matched by name to the row 81, INVNR2 "12.50" becomes the amount
    // 12.5, and KLASSENSPR the final 1.
    EXPECT_EQ(Wert("SELECT CONCAT(FoerderungId, '/', LehrmittelausleiheId, '/', LehrmittelGezahlterBetrag, '/', "
                   "LehrmittelBezahlt, '/', Klassensprecher) FROM jahrgangsdaten WHERE Id = " +
                   y),
              QStringLiteral("71/81/12.5/1/1"));
    // FREMDSPR "11;22;" is read pair by pair: 11 gives English as first language, 22 French as
    // second.
    EXPECT_EQ(Wert("SELECT GROUP_CONCAT(CONCAT(FachId, ':', FremdsprachenTyp) ORDER BY FachId) FROM belegung WHERE "
                   "JahrgangsdatenId = " +
                   y),
              QStringLiteral("41:%1,42:%2").arg(int(fstErste)).arg(int(fstZweite)));
    // A subject taken by a pupil becomes a chosen one; Niederländisch, which nobody takes here,
    // stays as it was.
    EXPECT_EQ(Zahl("SELECT Ausgewaehlt FROM fach WHERE Id = 41"), 1);
    EXPECT_EQ(Zahl("SELECT Ausgewaehlt FROM fach WHERE Id = 44"), 0);
    // Saving a pupil leaves a placeholder record without a group; the clean-up in Lauf must have
    // removed Anna's.
    EXPECT_EQ(
        Zahl("SELECT COUNT(*) FROM jahrgangsdaten WHERE (GruppeId IS NULL OR GruppeId = -1) AND SchuelerId = " + anna),
        0);
    // Read through Db().Scalar and not through Wert, since the photo is binary and must not pass
    // through a text conversion. The source was a BMP, so the JPEG start bytes prove that
    // hioBilderKomprimieren worked.
    const QByteArray foto = Db().Scalar(QStringLiteral("SELECT Data FROM bild WHERE Id = ") + anna).toByteArray();
    EXPECT_TRUE(foto.startsWith("\xFF\xD8")) << "a JPEG";

    // The bodies: Rita chairs the class parents and sits in the school parents and the subject conference EN,
    // Paul in the whole-staff conference, Anna in the class conference.
    EXPECT_EQ(Wert("SELECT CONCAT(Funktion, '/', GruppeId IS NOT NULL) FROM elternschaft WHERE GruppeId IS NOT NULL "
                   "AND VerantwortlicherId = " +
                   rita),
              QStringLiteral("%1/1").arg(int(efVorsitzender)));
    // The membership in the school parents hangs on the branch instead of a group and comes from
    // SIE_SE_MIT; the chair above comes from SIE_KL_VOR.
    EXPECT_EQ(
        Wert("SELECT Funktion FROM elternschaft WHERE SchulgliederungId = " + sg + " AND VerantwortlicherId = " + rita),
        QString::number(int(efTeilnehmer)));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM fachkonferenzteilnahme WHERE FachId = 41 AND PersonId = " + rita), 1);
    // Paul's seat comes from ER_SE_KON and belongs to the branch, as the school parents do.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM gesamtkonferenz WHERE SchulgliederungId = " + sg + " AND PersonId = " + paul),
              1);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM klassenkonferenz WHERE PersonId = " + anna), 1);

    // Otto matched by ident: every earlier record ends on 31 July after its year; the one of the year before
    // takes the status of VERS_BEM, an older one only while it was open.
    const struct {
        // Record 121 is of 2016/17, the year before the import, and takes "n.v." as its status.
        // 122 was already promoted and keeps that status; 123 was open and is closed as not
        // promoted.
        int Id;
        const char* Ende;
        // The end date follows from the year's label: "2016/17" ends on 2017-07-31.
        int Status;
    } geschlossen[] = {{121, "2017-07-31", jgdsNichtVersetzung},
                       {122, "2016-07-31", jgdsVersetzung},
                       {123, "2015-07-31", jgdsNichtVersetzung}};
    for (const auto& g : geschlossen)
        EXPECT_EQ(Wert(QStringLiteral("SELECT CONCAT(DATE(EndDatum), '/', Status) FROM jahrgangsdaten WHERE Id = %1")
                           .arg(g.Id)),
                  QStringLiteral("%1/%2").arg(QLatin1String(g.Ende)).arg(g.Status))
            << g.Id;
    // Exactly one new record is added next to the three old ones.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM jahrgangsdaten j JOIN gruppe g ON g.Id = j.GruppeId WHERE g.Bezeichnung = "
                   "'7a' AND j.SchuelerId = 120"),
              1);
    // A second person named Alt would mean that the match by ident had failed.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM person WHERE Nachname = 'Alt'"), 1);
    // Ben without ident gets one of the program's own, with a warning.
    EXPECT_TRUE(fortschritt.Warnungen.contains(
        QStringLiteral("Schüler(in) \"Ohne, Ben\" hat keine Gültige Identnummer: (\"\"). Es wird eine Verko "
                       "Identnummer vergeben.")));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM schueler"), 3);
}

TEST_F(HolvanImportDbTest, ASecondRunWithTeachersTickedAddsNoTeacherAndAsksAboutPupilsInTheirGroups) {
    // A teacher whose short name the first run changed is not the same teacher for the second.
    SchreibeLehrer(false);
    {
        // The first run has its own dialog script and recorder, which end with this block; the
        // second starts with empty ones.
        ScriptedUserInteraction ui;
        RecordingFortschritt fortschritt;
        Lauf(cAlles, fortschritt, ui);
        ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    }
    // Taken after the first run, so the comparison below shows what the second run alone adds.
    const int lehrer = Zahl("SELECT COUNT(*) FROM lehrer");
    ScriptedUserInteraction ui;
    // Anna and Otto are found by their ident and are already in their group: skipped. Ben has no ident to be
    // found by and comes again.
    ui.Answer(TUserAnswer::Ignore).Answer(TUserAnswer::Ignore);
    RecordingFortschritt fortschritt;
    Lauf(cAlles, fortschritt, ui);
    ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM lehrer"), lehrer);
    // Otto, Anna, Ben and Ben once more.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM schueler"), 4);
    // Otto's old record in 6a, one each for Anna and Otto in 7a, and two for the two Bens in 7b.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId > 0"), 5);
    // One question for each pupil found again; the ASSERT also guards the access to the first
    // text.
    ASSERT_EQ(ui.Texts(TUserCallKind::Ask).size(), 2);
    EXPECT_TRUE(ui.Texts(TUserCallKind::Ask)
                    .at(0)
                    .contains(QStringLiteral("Möglicherweise wurden die Daten bereits importiert.")));
}

TEST_F(HolvanImportDbTest, AStoppedRunStoresNoPupilAndLeavesStoredRecordsAsTheyWere) {
    // Stops after the settings, at the third pupil record (Otto's old record closed in memory by then) and just
    // before the saving pass.
    for (int stopNach : {2, 7, 8}) {
        SCOPED_TRACE(stopNach);
        ScriptedUserInteraction ui;
        // A new recorder per round, because the count of queries has to start at 0 again.
        RecordingFortschritt fortschritt(stopNach);
        Lauf(cAlles, fortschritt, ui);
        ASSERT_TRUE(fortschritt.Fehler);
        EXPECT_TRUE(fortschritt.Meldung.startsWith(QStringLiteral("Das Übernehmen von Holvan-Daten wurde")))
            << fortschritt.Meldung.toStdString();
        EXPECT_FALSE(fortschritt.Gespeichert);
        // Otto alone, as before the run.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM schueler"), 1);
        // IFNULL is needed because CONCAT with a NULL is NULL and GROUP_CONCAT skips such rows: an
        // open record would vanish from the text instead of showing as "-". The expected text is
        // the state the fixture inserted.
        EXPECT_EQ(Wert("SELECT GROUP_CONCAT(CONCAT(IFNULL(EndDatum, '-'), '/', Status) ORDER BY Id) FROM "
                       "jahrgangsdaten WHERE SchuelerId = 120"),
                  QStringLiteral("-/0,-/1,-/0"));
        // Teachers are read before the pupils, yet they must not have been stored on their own
        // either.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM lehrer"), 1);
    }
}

// The saving pass fails at the groups (a trigger of the test): pupils, teachers, year records and everything else
// the import would have written stay unwritten. Only the audit log of the command's clean-up and the ident numbers
// handed out (taken even when the save then fails) change.
TEST_F(HolvanImportDbTest, AFailureAtTheGroupsStoresNothing) {
    // The import has to create the groups 7a and 7b, so the trigger is certain to fire in the
    // middle of the saving pass.
    Exec("CREATE TRIGGER keine_gruppe BEFORE INSERT ON gruppe FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'");
    // The two tables left out of the comparison, as they may change even in a failed run.
    const QStringList ausser{QStringLiteral("log"), QStringLiteral("ident")};
    const QStringList vorher = TabellenStand(Db(), ausser);
    ScriptedUserInteraction ui;
    RecordingFortschritt fortschritt;

    Lauf(cAlles, fortschritt, ui);
    // Dropped before the first ASSERT: a failing check would leave the test early and the trigger
    // in place.
    Exec("DROP TRIGGER keine_gruppe");

    ASSERT_TRUE(fortschritt.Fehler);
    // The server's own message text has to reach the user.
    EXPECT_TRUE(fortschritt.Meldung.contains(QStringLiteral("gesperrt"))) << fortschritt.Meldung.toStdString();
    EXPECT_EQ(TabellenStand(Db(), ausser), vorher);
}

// A value longer than its column (a postcode of twelve characters in the second address road too) refuses the run
// naming the table's record and the field; the one save of the run never starts, nothing is stored.
TEST_F(HolvanImportDbTest, AValueTooLongForItsColumnRefusesTheRunNamingItsRecordAndField) {
    // satz counts from 0 and the message from 1, so index 2 is reported as "Datensatz 3". Both
    // messages name the field "PLZ", since the check belongs to the Ort and does not know from
    // which column of the table the postcode came.
    const struct {
        const char* fall;
        int satz; // the record changed (0-based)
        const char* feld;
        const char* meldung;
    } faelle[] = {
        {"the pupil's postcode", 0, "PLZ",
         "Der Datensatz 1 der Tabelle S_2017.DBF (Muster, Anna) kann nicht übernommen werden:\rOrt: Der Text im Feld "
         "\"PLZ\" ist 12 Zeichen lang, erlaubt sind höchstens 10 Zeichen.\rDer Import wurde abgebrochen, es wurde "
         "nichts davon gespeichert."},
        {"the second address's postcode", 2, "PLZ2",
         "Der Datensatz 3 der Tabelle S_2017.DBF (Ohne, Ben) kann nicht übernommen werden:\rOrt: Der Text im Feld "
         "\"PLZ\" ist 12 Zeichen lang, erlaubt sind höchstens 10 Zeichen.\rDer Import wurde abgebrochen, es wurde "
         "nichts davon gespeichert."},
    };
    const QStringList ausser{QStringLiteral("log"), QStringLiteral("ident")};
    // Taken once before the loop: each case must leave the database as it was, so the same state
    // serves for both.
    const QStringList vorher = TabellenStand(Db(), ausser);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        QList<TDbfZeile> zeilen = SchuelerZeilen();
        // Twelve characters against the ten allowed, and short enough for the table's column of
        // 30, so nothing is cut on the way.
        zeilen[fall.satz][fall.feld] = "29221-123456";
        // The fixture has no second address. Street and town are added so that there is one for
        // the postcode to belong to.
        if (QString::fromLatin1(fall.feld) == "PLZ2") {
            zeilen[fall.satz]["STRASSE2"] = "Nebenweg 1";
            zeilen[fall.satz]["ORT2"] = "Celle";
        }
        SchreibeSchueler(Pfad("S_2017.DBF"), zeilen);
        ScriptedUserInteraction ui;
        RecordingFortschritt fortschritt;
        Lauf(cAlles, fortschritt, ui);
        ASSERT_TRUE(fortschritt.Fehler);
        EXPECT_EQ(fortschritt.Meldung, QString::fromUtf8(fall.meldung));
        EXPECT_FALSE(fortschritt.Gespeichert);
        EXPECT_EQ(TabellenStand(Db(), ausser), vorher);
    }
}

// A control character in a text of the file (a broken export, a hand-edited table) refuses the run naming the
// table's record and the field, as a too-long value does; nothing is stored.
TEST_F(HolvanImportDbTest, AControlCharacterRefusesTheRunNamingItsRecordAndField) {
    // The position in the message counts from 1: in "Mus\x01ter" the character is the 4th, in
    // "Ri\tta" the 3rd. The tab is named in words, the other by its code. The hex escape ends
    // properly because the following "t" is no hex digit.
    const struct {
        const char* fall;
        int satz;
        const char* feld;
        const char* wert;
        const char* meldung; // the part that names record and field
    } faelle[] = {
        {"U+0001 in the pupil's surname", 0, "NAME", "Mus\x01ter",
         "Der Datensatz 1 der Tabelle S_2017.DBF (Mus\x01ter, Anna) kann nicht übernommen werden:\rSchueler(in): Der "
         "Text im Feld \"Nachname\" enthält an Stelle 4 ein Steuerzeichen (U+0001), das nicht gespeichert werden "
         "kann."},
        {"a tab in the mother's first name", 0, "VORNAME_W", "Ri\tta",
         "Der Datensatz 1 der Tabelle S_2017.DBF (Muster, Anna) kann nicht übernommen werden:\r"
         "Verantwortliche(r): Der Text im Feld \"Rufname\" enthält an Stelle 3 ein Steuerzeichen (Tabulator), das "
         "nicht gespeichert werden kann."},
    };
    const QStringList ausser{QStringLiteral("log"), QStringLiteral("ident")};
    const QStringList vorher = TabellenStand(Db(), ausser);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        QList<TDbfZeile> zeilen = SchuelerZeilen();
        zeilen[fall.satz][fall.feld] = fall.wert;
        SchreibeSchueler(Pfad("S_2017.DBF"), zeilen);
        ScriptedUserInteraction ui;
        RecordingFortschritt fortschritt;
        Lauf(cAlles, fortschritt, ui);
        ASSERT_TRUE(fortschritt.Fehler);
        // The closing sentence is the same for both cases and is added here, so the table holds
        // just the part that differs.
        EXPECT_EQ(fortschritt.Meldung, QString::fromUtf8(fall.meldung) +
                                           QStringLiteral("\rDer Import wurde abgebrochen, es wurde nichts davon "
                                                          "gespeichert."));
        EXPECT_FALSE(fortschritt.Gespeichert);
        EXPECT_EQ(TabellenStand(Db(), ausser), vorher);
    }
}

TEST_F(HolvanImportDbTest, TwoRecordsWithOneIdentAskAndSkipTheSecond) {
    QList<TDbfZeile> zeilen = SchuelerZeilen();
    // A copy of Anna with the same IDENT; the other first name makes the two distinguishable in
    // the question and in the database.
    TDbfZeile zweite = zeilen.at(0);
    zweite["VORNAME"] = "Anne";
    // Placed directly behind Anna, so she is already taken in when the second row with her ident
    // is read.
    zeilen.insert(1, zweite);
    SchreibeSchueler(Pfad("S_2017.DBF"), zeilen);
    ScriptedUserInteraction ui;
    // Ignore means skipping this pupil; the run itself goes on.
    ui.Answer(TUserAnswer::Ignore);
    RecordingFortschritt fortschritt;
    Lauf(cAlles, fortschritt, ui);
    ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    // No other question may come up, or the prepared answer could have gone to the wrong one.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(
        ui.Calls().at(0).text,
        QStringLiteral("Zu importierende(r) Schüler(in) Muster, Anne hat die gleiche Identnr. wie zu importierende "
                       "Schüler(in) Muster,Anna.\r\nWollen Sie den Schüler/die Schülerin übergehen oder den "
                       "Import abbrechen?"));
    // Aborting is the preselected button, so a hasty Enter does not skip a pupil.
    EXPECT_EQ(ui.Calls().at(0).defaultButton, TUserAnswer::Abort);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM person WHERE Rufname IN ('Anna', 'Anne')"), 1);
    // The warnings are joined because the test looks for the end of the text and not for a
    // complete entry.
    EXPECT_TRUE(fortschritt.Warnungen.join('\n').contains(QStringLiteral("Muster,Anna.\rDatensatz übergangen.")));
}

TEST_F(HolvanImportDbTest, TheRepairRunCorrectsAnEarlierImport) {
    {
        // The earlier import runs without teachers and without compression, so that its result
        // differs from what the repair is to produce.
        ScriptedUserInteraction ui;
        RecordingFortschritt fortschritt;
        Lauf(THolvanImportOptions{hioSchuelerImportieren, hioSchuelerSuchen}, fortschritt, ui);
        ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    }
    const QString anna = Wert("SELECT Id FROM person WHERE Rufname = 'Anna'");
    // "BM" are the first two bytes of a bitmap file.
    EXPECT_TRUE(Db().Scalar(QStringLiteral("SELECT Data FROM bild WHERE Id = ") + anna).toByteArray().startsWith("BM"))
        << "without compression the bitmap itself";
    // The earlier import left the second language on its default, no leaving date and (here) no photo.
    Exec("DELETE FROM bild");
    QList<TDbfZeile> zeilen = SchuelerZeilen();
    // The second language changes from 22 to 27.
    zeilen[0]["FREMDSPR"] = "11;27;";
    // The leaving date is to become the end of the year record and turn its status into that of a
    // leaver.
    zeilen[0]["ABGANG_DAT"] = DbfDatum(2018, 1, 31);
    SchreibeSchueler(Pfad("S_2017.DBF"), zeilen);
    ScriptedUserInteraction ui;
    RecordingFortschritt fortschritt;
    // hioReparaturModus takes the place of hioSchuelerImportieren: stored pupils are corrected and
    // no new ones created.
    Lauf(THolvanImportOptions{hioVerbose, hioSchuelerSuchen, hioBilderKomprimieren, hioReparaturModus}, fortschritt,
         ui);
    ASSERT_FALSE(fortschritt.Fehler) << fortschritt.Meldung.toStdString();
    const QString y = Wert("SELECT j.Id FROM jahrgangsdaten j JOIN gruppe g ON g.Id = j.GruppeId WHERE g.Bezeichnung "
                           "= '7a' AND j.SchuelerId = " +
                           anna);
    // 44 replaces French (42) instead of being added to it, so two subjects remain.
    EXPECT_EQ(Wert("SELECT GROUP_CONCAT(FachId ORDER BY FachId) FROM belegung WHERE JahrgangsdatenId = " + y),
              QStringLiteral("41,44"));
    EXPECT_EQ(Wert("SELECT CONCAT(DATE(EndDatum), '/', Status) FROM jahrgangsdaten WHERE Id = " + y),
              QStringLiteral("2018-01-31/%1").arg(int(jgdsAbgang)));
    // The photo deleted above is back, this time compressed.
    EXPECT_TRUE(
        Db().Scalar(QStringLiteral("SELECT Data FROM bild WHERE Id = ") + anna).toByteArray().startsWith("\xFF\xD8"));
    EXPECT_TRUE(fortschritt.Infos.contains(QStringLiteral("Bild für Schüler(in) Muster, Anna  importiert")));
    // The pupils are still Otto, Anna and Ben. Ben is not created again, unlike in a second normal
    // import.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM schueler"), 3);
    // Otto's records in 6a and 7a and one each for Anna and Ben.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId > 0"), 4);
}

// A damaged pupil table ends the run with the table's message before anything is stored.
TEST_F(HolvanImportDbTest, ADamagedPupilTableIsRefusedWithNothingStored) {
    QFile f(Pfad("S_2017.DBF"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The intact table is kept in memory; each damaged one is derived from it.
    const QByteArray gut = f.readAll();
    f.close();
    // Header length and record length stand at bytes 8 and 10, low byte first. quint8 keeps bytes
    // from 0x80 upwards from turning negative.
    const int kopf = quint8(gut[8]) | (quint8(gut[9]) << 8), satz = quint8(gut[10]) | (quint8(gut[11]) << 8);
    // Takes the array by value and returns the altered copy, so gut stays intact for the next
    // case.
    const auto le16 = [](QByteArray b, int pos, int wert) {
        b[pos] = char(wert & 0xFF);
        b[pos + 1] = char(wert >> 8);
        return b;
    };
    // Each of the three records gets eight more blanks, matching the enlarged record length in the
    // header. The file is thus consistent in its size, and just the sum of the column widths
    // contradicts it.
    QByteArray gepolstert = le16(gut.left(kopf), 10, satz + 8);
    for (int i = 0; i < 3; ++i)
        gepolstert += gut.mid(kopf + i * satz, satz) + QByteArray(8, ' ');
    // Each case breaks a different rule of the format. The truncated file ends in the middle of
    // the second record; the one with the wrong count says 2 at byte 4 while three records follow.
    const struct {
        const char* fall;
        QByteArray bytes;
    } faelle[] = {
        {"record length larger", gepolstert},
        {"record length smaller", le16(gut, 10, satz - 1)},
        {"header length wrong", le16(gut, 8, kopf + 1)},
        {"truncated", gut.left(kopf + satz + satz / 2)},
        {"the header counts fewer records than the file holds", le16(gut, 4, 2)},
        {"not a table", QByteArray("IDENT;NAME\r\n1;Muster\r\n")},
    };
    // Counted before the loop, as no case may add a person.
    const int personen = Zahl("SELECT COUNT(*) FROM person");
    for (const auto& fall : faelle) {
        // Replaces the table of the previous case completely; it must be closed before the
        // importer opens it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(fall.bytes);
        f.close();
        ScriptedUserInteraction ui;
        RecordingFortschritt fortschritt;
        Lauf(cAlles, fortschritt, ui);
        // EXPECT with the case's name, so that one failing case does not keep the others from
        // running.
        EXPECT_TRUE(fortschritt.Fehler) << fall.fall;
        EXPECT_TRUE(fortschritt.Meldung.contains(
            QStringLiteral("Die Tabelle %1 kann nicht geöffnet werden.").arg(Pfad("S_2017.DBF"))))
            << fall.fall << ": " << fortschritt.Meldung.toStdString();
        EXPECT_FALSE(fortschritt.Gespeichert) << fall.fall;
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM person"), personen) << fall.fall;
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM schueler"), 1) << fall.fall;
    }
}

TEST_F(HolvanImportDbTest, AFolderWithoutPupilTablesEndsBeforeAnyWindow) {
    // Just the pupil table goes; the teachers' and school's tables stay and are not enough to
    // start a run.
    QFile::remove(Pfad("S_2017.DBF"));
    ScriptedUserInteraction ui;
    RecordingFortschritt fortschritt;
    Lauf(cAlles, fortschritt, ui);
    // No end was reported to the progress window, so the message has to come through the general
    // user interaction instead.
    EXPECT_FALSE(fortschritt.Beendet);
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Im Verzeichnis %1 wurden keine importierbaren Holvan-Daten gefunden.")
                              .arg(FOrdner.path())});
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// Stands directly on EditingDbTest, because the constructor of HolvanImportDbTest already names
// the school and stores a preset, the two things that must be missing here.
class HolvanImportVoraussetzungTest : public EditingDbTest {};

TEST_F(HolvanImportVoraussetzungTest, TheCommandNeedsTheSchoolsDataAndAChosenSchoolForm) {
    // The school form exists in all cases. It counts as chosen when a row in schulformvorgaben
    // refers to it.
    Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Realschule', 12, 'RS')");
    // The four combinations of school name and preset. An empty Hinweis means that the import may
    // start; otherwise the text names what is lacking.
    struct Fall {
        const char* Name;
        bool Vorgabe;
        QString Hinweis;
    } faelle[] = {
        {"", false,
         QStringLiteral("Um Schüler importieren zu können,  müssen erst die Mindestangaben zur Schule getätigt und die "
                        "zu importierenden Schulformen ausgewählt werden.")},
        {"Schule am See", false,
         QStringLiteral("Um Schüler importieren zu können, müssen die zu importierenden Schulformen ausgewählt "
                        "werden.")},
        {"", true,
         QStringLiteral("Um Schüler importieren zu können, müssen erst die Mindestangaben zur Schule getätigt "
                        "werden.")},
        {"Schule am See", true, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.Name) + (f.Vorgabe ? " with a preset" : " without presets"));
        Exec(QStringLiteral("UPDATE schule SET Name = '%1' WHERE Id = 1").arg(QString::fromLatin1(f.Name)));
        // Removes the preset of the previous case, so each case states its conditions completely.
        Exec("DELETE FROM schulformvorgaben");
        if (f.Vorgabe)
            Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (32, 31)");
        // The rows were changed past the program's objects; without dropping these, the check
        // could still see the data of the previous case.
        FreeAppData();
        EXPECT_EQ(HolvanImportVoraussetzungen(), f.Hinweis);
    }
}

} // namespace
} // namespace verko::test
