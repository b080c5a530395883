// A CSV pupil list and its mapping file built into pupils against the test server's catalogues, without a window:
// the messages, kinds and rows of a run, the built pupils, and their exchange file validated by xmllint and read
// by the exchange-file import into the database.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Xmllint.h"

#include "base/CodePage.h"
#include "exchange/CSVImport.h"
#include "exchange/CSVXMLMapper.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/GespeicherteBelegung.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/LandIso.h"
#include "model/Ort.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// Builds pupils from a CSV list and its mapping file, then follows them through an exchange file
// into the database. The fixture fills the catalogue tables and writes both input files, and Lauf
// loads them into an importer without starting it. StarteImport collects messages by row and puts
// the pupils it can build into the application's temporary list. After ImportUebernehmen,
// TCSVXMLMapper writes an exchange file from those pupils and TVerkoXMLMapper reads it back, with
// the class here answering what that import may ask about existing records.
class NoQuestions : public IImportEntscheidung {
public:
    // ADD_FAILURE records the failure without returning, so the method can still hand back a
    // value; vbAbort is that answer.
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override {
        ADD_FAILURE() << "no pupil is stored yet";
        return vbAbort;
    }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

// Opening with WriteOnly truncates, so the same path can be rewritten during a test. The file is
// closed when f goes out of scope, and callers can read it at once. ASSERT_TRUE needs the void
// return type and leaves only this helper.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CSVImportDbTest : public CatalogueDbTest {
protected:
    CSVImportDbTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        Exec("INSERT INTO ort (Id, Name, PLZ, Landkreis) VALUES (11, 'Celle', '29221', 'Celle')");
        // The list reaches Türkei through the mapping, and an empty nationality falls back to key
        // 000. Pupils refer to the ISO entries below (21 and 22), not to these country rows.
        Exec("INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000'), (2, 'Türkei', '163')");
        Exec("INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (21, 1, 'DE', 'Deutschland'), "
             "(22, 2, 'TR', 'Türkei')");
        // The lower-case "evangelisch" differs on purpose from the mapping's "Evangelisch", which
        // lets a test check that case is ignored. Key 0 is the fallback for an empty denomination.
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (5, 'evangelisch', '1'), "
             "(6, 'ohne Bekenntnis', '0')");
        // Englisch is the one subject added here; Latein, which the mapping also names, has no row
        // and therefore gives no enrolment.
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Kategorie, Ausgewaehlt) VALUES (42, 'Englisch', 'E', 1, 1)");
        // Row 0 complete; row 1 without surname; row 2 with a street but no place; row 3 not selected.
        FCsv = FDir.filePath(QStringLiteral("Klasse 5a.csv"));
        // Rows 1 to 3 have fewer fields than the header, so the second guardian's columns are
        // absent there rather than empty. Row 0 writes "tr" in lower case although the mapping's
        // key is "TR".
        WriteBytes(
            FCsv,
            ToCp1252(QStringLiteral(
                "Name;Vorname;Sex;Geb;Strasse;PLZ;Ort;Staat;Religion;Spr1;Mail;MName;MVorname;MTel;V2Name;V2Rufname\r\n"
                "Muster;Anna;w;4.3.2010;Lindenweg 3;29221;Celle;tr;ev;E;anna@example.org;Muster;Rita;"
                "05141 555;Vater;Paul\r\n"
                ";Ohne;m;01.01.2011;;;;;;;;;;\r\n"
                "Beispiel;Ben;m;1.2.2011;Am Markt 1;;;;;X;;;;\r\n"
                "Nicht;Gewählt;m;01.01.2011;;;;;;;;;;\r\n")));
        FMapping = FDir.filePath(QStringLiteral("Klasse 5a Zuordnung.txt"));
        // The first section ties a pupil field to a column heading, and the later ones translate
        // cell values into catalogue designations or enum names. For example, "ev" in the Religion
        // column becomes "Evangelisch", which finds denomination 5. Neither guardian has a column
        // for sex or address, so the defaults and the option for identical addresses come into
        // play.
        WriteBytes(FMapping, ToCp1252(QStringLiteral(
                                 "[Zuordnung_Verko_CSV]\r\nSchüler.Nachname=Name\r\nSchüler.Rufname=Vorname\r\n"
                                 "Schüler.Geschlecht=Sex\r\nSchüler.Geburtsdatum=Geb\r\n"
                                 "Schüler.Staatsangehörigkeit=Staat\r\nSchüler.Konfession=Religion\r\n"
                                 "Schüler.Adresse.Strasse=Strasse\r\nSchüler.Adresse.PLZ=PLZ\r\n"
                                 "Schüler.Adresse.Ort=Ort\r\nSchüler.EMail=Mail\r\nVerantw1.Nachname=MName\r\n"
                                 "Verantw1.Rufname=MVorname\r\nVerantw1.Telefon=MTel\r\nVerantw2.Nachname="
                                 "V2Name\r\nVerantw2.Rufname=V2Rufname\r\n"
                                 "Schueler.Sprache1=Spr1\r\n"
                                 "[Zuordnung_Geschlecht]\r\nm=gMaennlich\r\nw=gWeiblich\r\n"
                                 "[Zuordnung_Staat]\r\nTR=Türkei\r\nLEERES__FELD=\r\n"
                                 "[Zuordnung_Konfession]\r\nev=Evangelisch\r\n"
                                 "[Zuordnung_SchuelerSprachen]\r\nE=Englisch\r\nX=Latein\r\n"
                                 "[Optionen]\r\nIdentische Adresse, wenn leer=1\r\n")));
    }
    ~CSVImportDbTest() override { qunsetenv("VERKO_DATA_DIR"); }

    // Prepares the importer but does not start it; each test calls StarteImport itself and may
    // change the selection or the mapping before that. The list is read first, because row 3 can
    // only be deselected once it is loaded.
    void Lauf(TCSVImport& imp) {
        imp.SetKonfigurationsOrdner(FDir.path() + QStringLiteral("/"));
        imp.Lese(FCsv);
        imp.ZuordnungLaden(FMapping);
        imp.SetAusgewaehlt(3, false);
    }

    // Looks through the pupils of the last run and returns the first with this surname, or nullptr
    // if there is none, so callers assert the pointer before using it.
    static TSchueler* Pupil(const QString& nachname) {
        for (TSchueler* s : *AppData().SchuelerListeTemp())
            if (s->Nachname() == nachname)
                return s;
        return nullptr;
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    // Holds the input files and the exchange files, and removes them when the fixture is
    // destroyed.
    QTemporaryDir FDir;
    QString FCsv, FMapping;
};

TEST_F(CSVImportDbTest, RowsBecomePupilsWithTheirMessagesAndOutcome) {
    TCSVImport imp;
    Lauf(imp);
    // Validating returns Meldungsliste even though one message is an error. The same rows run as
    // an import give ImportFehler, checked further down.
    EXPECT_EQ(imp.StarteImport(false, false), TCSVLaufErgebnis::Meldungsliste);
    const TCSVSchuelerListe& m = imp.Meldungen();
    // Row 1 has no place either: its address message comes first, and its error text repeats it before the
    // pupil's own message.
    ASSERT_EQ(m.Count(), 3) << m.Text().toStdString();
    const QString ort = QStringLiteral("Angaben zu einem Ort enthielten Fehler. ");
    EXPECT_EQ(m.Items(0)->Zeile, 1);
    EXPECT_EQ(m.Items(0)->Meldungsart(), maUebergehen);
    EXPECT_TRUE(m.Items(0)->Meldung().startsWith("Schüler.Adresse übergangen: " + ort));
    EXPECT_EQ(m.Items(1)->Zeile, 1);
    EXPECT_EQ(m.Items(1)->Meldungsart(), maFehler);
    EXPECT_TRUE(m.Items(1)->Meldung().startsWith("Fehler: " + ort)) << m.Items(1)->Meldung().toStdString();
    // The error text holds the address problem and the pupil's own message on separate lines, so
    // at least one line break must be in it.
    EXPECT_GT(m.Items(1)->Meldung().count("\r\n"), 0);
    EXPECT_EQ(m.Items(2)->Zeile, 2);
    EXPECT_EQ(m.Items(2)->Meldungsart(), maUebergehen);
    EXPECT_TRUE(m.Items(2)->Meldung().startsWith("Schüler.Adresse übergangen: " + ort));
    EXPECT_EQ(m.Items(2)->Schueler()->Nachname(), "Beispiel");
    EXPECT_EQ(m.CountFehler(), 1);
    EXPECT_EQ(m.CountUebergehen(), 2);
    // Pupils are counted here, not messages: row 1 has two messages but is one faulty pupil.
    EXPECT_EQ(imp.FehlerSchuelerCount(), 1);
    EXPECT_EQ(imp.StarteImport(true, false), TCSVLaufErgebnis::ImportFehler);

    // Of four rows, row 3 is not selected and row 1 is faulty, which leaves Anna and Ben. The
    // count is 2 after both runs, so the second did not add to the first.
    ASSERT_EQ(AppData().SchuelerListeTemp()->Count(), 2);
    TSchueler* anna = Pupil("Muster");
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->Rufname(), "Anna");
    EXPECT_EQ(anna->Geschlecht(), gWeiblich);
    // The list has "4.3.2010"; day and month come back padded to two digits.
    EXPECT_EQ(anna->Geburtsdatum().ToGermanDate(), "04.03.2010");
    ASSERT_TRUE(anna->Staatsangehoerigkeit());
    // "tr" is translated to Türkei by the mapping, and the pupil gets the ISO entry 22, not the
    // country row 2.
    EXPECT_EQ(anna->Staatsangehoerigkeit()->OID(), TOID(22));
    ASSERT_TRUE(anna->Konfession());
    EXPECT_EQ(anna->Konfession()->OID(), TOID(5)) << "designations compare without case";
    ASSERT_EQ(anna->Adressen()->Count(), 1);
    EXPECT_EQ(anna->Adressen()->Items(0)->Strasse(), "Lindenweg 3");
    // The stored Celle has a district, the list none: the place is created new (and saved only on import).
    EXPECT_EQ(anna->Adressen()->Items(0)->Ort()->PLZ(), "29221");
    EXPECT_EQ(anna->Adressen()->Items(0)->Ort()->ObjectState(), posCreate);
    ASSERT_EQ(anna->Kontakte()->Count(), 1);
    EXPECT_EQ(anna->Kontakte()->Items(0)->Adresse(), "anna@example.org");
    ASSERT_EQ(anna->Verantwortliche()->Count(), 2);
    TVerantwortlicher* rita = anna->Verantwortliche()->Items(0)->Verantwortlicher();
    EXPECT_EQ(rita->Rufname(), "Rita");
    EXPECT_EQ(rita->Geschlecht(), gMaennlich) << "guardian 1 without sex column";
    EXPECT_EQ(rita->Art(), vaSonstige);
    ASSERT_EQ(rita->Adressen()->Count(), 1) << "a copy of the pupil's address";
    EXPECT_EQ(rita->Adressen()->Items(0)->Strasse(), "Lindenweg 3");
    ASSERT_EQ(rita->Kontakte()->Count(), 1);
    TVerantwortlicher* zwei = anna->Verantwortliche()->Items(1)->Verantwortlicher();
    EXPECT_EQ(zwei->Nachname(), "Vater");
    EXPECT_EQ(zwei->Geschlecht(), gWeiblich) << "guardian 2 without sex column";
    EXPECT_EQ(zwei->Art(), vaSonstige);
    EXPECT_EQ(zwei->Adressen()->Count(), 1);
    // Only the address is copied from the pupil. Guardian 2 has no telephone column and does not
    // take over Anna's mail address.
    EXPECT_EQ(zwei->Kontakte()->Count(), 0);

    // The language column becomes an enrolment in the pupil's single year record: "E" is
    // translated to Englisch, found as subject 42, and entered as the first foreign language.
    ASSERT_EQ(anna->Jahrgangsdaten()->Count(), 1);
    TBelegungenListe* belegungen = anna->Jahrgangsdaten()->Items(0)->Belegungen();
    ASSERT_EQ(belegungen->Count(), 1);
    EXPECT_EQ(belegungen->Items(0)->GetFach()->Bezeichnung(), "Englisch");
    EXPECT_EQ(belegungen->Items(0)->FremdsprachenTyp(), fstErste);

    TSchueler* ben = Pupil("Beispiel");
    ASSERT_TRUE(ben);
    // The street alone does not make an address. Without a place the whole address is dropped,
    // while Ben himself is kept.
    EXPECT_EQ(ben->Adressen()->Count(), 0);
    EXPECT_EQ(ben->Verantwortliche()->Count(), 0) << "empty guardian surnames: no guardian, no message";
    ASSERT_TRUE(ben->Staatsangehoerigkeit());
    EXPECT_EQ(ben->Staatsangehoerigkeit()->OID(), TOID(21)) << "empty nationality: the ISO entry of 000";
    ASSERT_TRUE(ben->Konfession());
    EXPECT_EQ(ben->Konfession()->OID(), TOID(6)) << "empty denomination: key 0";
    EXPECT_EQ(ben->Jahrgangsdaten()->Items(0)->Belegungen()->Count(), 0) << "Latein is no language of the school";
}

// A gap in the mapping concerns the whole list, so the run throws instead of adding a message for
// each row, and no pupil is built.
TEST_F(CSVImportDbTest, TheRunStopsOnIncompleteAddressMapping) {
    TCSVImport imp;
    Lauf(imp);
    // With this cell emptied, the address mapping counts as incomplete, as the expected exception
    // text shows.
    imp.SetMappingZelle(12, QString());
    try {
        imp.StarteImport(true, false);
        // Reached only if StarteImport returns normally, so a run that does not throw fails the
        // test.
        FAIL();
    } catch (const ECSVException& e) {
        EXPECT_TRUE(e.Message().startsWith("Schüler-Adresszuordnung unvollständig!"));
    }
    EXPECT_EQ(AppData().SchuelerListeTemp()->Count(), 0);
}

TEST_F(CSVImportDbTest, TheBuiltPupilsGoThroughAnExchangeFileIntoTheDatabase) {
    TCSVImport imp;
    Lauf(imp);
    imp.SetAusgewaehlt(1, false); // without the invalid row only the skipped address remains
    // Ben's skipped address is a message but not an error, so the import may go on after a
    // question. Going on is the caller's step, which the next line takes.
    EXPECT_EQ(imp.StarteImport(true, true), TCSVLaufErgebnis::ImportFrage);
    imp.ImportUebernehmen();
    const QString datei = FDir.filePath(QStringLiteral("csv.xml"));
    QString meldung;
    RecordingProgress progress;
    TCSVXMLMapper::Write(datei, meldung, progress);
    EXPECT_EQ(meldung, "Export abgeschlossen. Es wurden 2 Schüler(innen) exportiert.");
    // The progress display is opened, given the total of 2 pupils, moved through positions 0 and
    // 1, and closed again.
    EXPECT_EQ(progress.Calls, QStringList({"Open export", "Art 3", "Show", "Max 2", "0 ", "1 ", "Close"}));
    const XmllintResult lint = RunXmllint(datei, QStringLiteral(VERKO_XSD_DIR "/verko.xsd"));
    EXPECT_TRUE(lint.Valid()) << lint.Output.toStdString();

    ScriptedUserInteraction ui;
    NoQuestions entscheidung;
    TNoExportProgress ohne;
    TVerkoXMLUmgebung umgebung{ui, entscheidung, ohne};
    TVerkoXMLMapper::Read(nullptr, datei, umgebung);
    // The person table also holds Anna's two guardians, so the join with schueler keeps them out.
    // Sorting inside GROUP_CONCAT makes the text independent of the row order.
    EXPECT_EQ(
        Scalar("SELECT GROUP_CONCAT(p.Nachname ORDER BY p.Nachname) FROM person p JOIN schueler s ON s.Id = p.Id"),
        "Beispiel,Muster")
        << ui.Transcript().toStdString();
    // Both guardians are Anna's; Ben's empty guardian columns add none.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM verantwortlicher"), "2");
    // One is the stored Celle with its district, the other the Celle without a district that was
    // created for Anna's address.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ort WHERE PLZ = '29221'"), "2")
        << "the place the building created was saved before the import referred to it";
    // Anna's "E" gives the one enrolment. Ben's "X" stands for Latein, which is not in the
    // catalogue.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung b JOIN fach f ON f.Id = b.FachId WHERE f.Bezeichnung = "
                     "'Englisch'"),
              "1");
}

// Fields 5 and 6 are checked with contains, so further catalogue entries would not matter. Fields
// 48 and 51 are compared as whole lists, so a second subject offered there would fail the test.
TEST_F(CSVImportDbTest, CatalogueFieldsOfferTheCatalogueDesignations) {
    EXPECT_TRUE(CSVKatalogWerte(5).contains("Türkei"));
    EXPECT_TRUE(CSVKatalogWerte(6).contains("ohne Bekenntnis"));
    EXPECT_EQ(CSVKatalogWerte(48), QStringList({"Englisch"}));
    EXPECT_EQ(CSVKatalogWerte(51), QStringList({"Englisch"}));
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// A surname longer than its column, from the CSV list and from an exchange file: that record is refused with a
// message naming it and the field, nothing of it is written, the others are imported.
TEST_F(CSVImportDbTest, ASurnameLongerThanItsColumnRefusesOnlyItsRecord) {
    // 300 characters against the 100 allowed. The letter is plain ASCII, so toLatin1 gives one
    // byte for each character and the same text in either file.
    const QString lang(300, u'L');
    QFile csv(FCsv);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QByteArray zeilen = csv.readAll();
    csv.close();
    // replace changes zeilen itself as well as returning it. The buffer therefore holds the long
    // name from here on, and the reverse replacement further down restores the original list.
    WriteBytes(FCsv, zeilen.replace("Beispiel;Ben", lang.toLatin1() + ";Ben"));
    TCSVImport imp;
    Lauf(imp);
    // Row 1 would bring an error of its own; without it the long surname is the only reason for a
    // faulty pupil.
    imp.SetAusgewaehlt(1, false);
    imp.StarteImport(false, false);
    const TCSVSchuelerListe& m = imp.Meldungen();
    bool gemeldet = false;
    // Searches all messages instead of fixing an index, because row 2 also has an incomplete
    // address and can carry more than one message.
    for (int i = 0; i < m.Count(); ++i)
        gemeldet = gemeldet || (m.Items(i)->Zeile == 2 && m.Items(i)->Meldungsart() == maFehler &&
                                m.Items(i)->Meldung().contains(
                                    QStringLiteral("Person: Der Text im Feld \"Nachname\" ist 300 Zeichen lang, "
                                                   "erlaubt sind höchstens 100 Zeichen.")));
    EXPECT_TRUE(gemeldet) << m.Text().toStdString();
    EXPECT_EQ(imp.FehlerSchuelerCount(), 1);

    // The exchange file: the CSV's good rows written, one surname lengthened in the file.
    WriteBytes(FCsv, zeilen.replace(lang.toLatin1() + ";Ben", "Beispiel;Ben"));
    TCSVImport gut;
    Lauf(gut);
    gut.SetAusgewaehlt(1, false);
    // The restored list must pass with no error, otherwise the file written below would not hold
    // both pupils.
    ASSERT_EQ(gut.StarteImport(true, true), TCSVLaufErgebnis::ImportFrage);
    gut.ImportUebernehmen();
    const QString datei = FDir.filePath(QStringLiteral("csv.xml"));
    QString meldung;
    RecordingProgress progress;
    TCSVXMLMapper::Write(datei, meldung, progress);
    QFile xml(datei);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QByteArray inhalt = xml.readAll();
    xml.close();
    // replace does nothing when the text is not found, so this makes sure that the next line
    // really lengthens a surname.
    ASSERT_TRUE(inhalt.contains("<nachname>Beispiel</nachname>"));
    // Lengthening the name in the finished file gets past the CSV importer, which refuses such a
    // row itself, so the length check of the exchange-file import is what is tested.
    WriteBytes(datei, inhalt.replace("<nachname>Beispiel</nachname>", "<nachname>" + lang.toLatin1() + "</nachname>"));

    ScriptedUserInteraction ui;
    NoQuestions entscheidung;
    TNoExportProgress ohne;
    TVerkoXMLUmgebung umgebung{ui, entscheidung, ohne};
    TVerkoXMLMapper::Read(nullptr, datei, umgebung);
    // Asserted rather than expected, because the next check reads element 0.
    ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1) << ui.Transcript().toStdString();
    EXPECT_EQ(ui.Texts(TUserCallKind::Error)[0],
              QStringLiteral("Der Schüler \"%1, Ben\" wurde nicht importiert:\rPerson: Der Text im Feld \"Nachname\" "
                             "ist 300 Zeichen lang, erlaubt sind höchstens 100 Zeichen.")
                  .arg(lang));
    // Muster alone is stored as a pupil, so the refused record left no pupil behind and did not
    // stop the other one.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(p.Nachname) FROM person p JOIN schueler s ON s.Id = p.Id"), "Muster");
    // The closing message still counts the refused record in its total: 1 imported of 2.
    EXPECT_EQ(ui.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Import abgeschlossen. Es wurden insgesamt 1 (von 2) Schüler(innen) "
                                         "importiert.")});
}

} // namespace
} // namespace verko::test
