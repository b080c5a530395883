// Control characters in pupils' texts on the test server, over the shared fixture of awkward stored data: the
// exchange export of stored rows that hold them (a tab, U+0001, a NUL) writes every pupil without them and names
// each field it changed; the CSV and the exchange-file import refuse them naming the record and the field and store
// nothing, while a remark keeps its line breaks and tabs.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/AwkwardStoredData.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Xmllint.h"

#include "base/CodePage.h"
#include "exchange/CSVImport.h"
#include "exchange/VerkoXML.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/SchuelerOhneZuordnungListe.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>

#include <functional>

namespace verko::test {
namespace {

// Stands in for the user when the exchange-file import asks what to do with data that is already
// stored. The tests here expect a refusal or a new pupil, so the question about an existing pupil
// must not come up.
class KeineFragen : public IImportEntscheidung {
public:
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler&, const TXMLSchueler&) override {
        // ADD_FAILURE marks the test as failed but does not leave the method, so an answer still
        // has to be returned. The case with the tab in the street keeps the stored name Wagner,
        // Paul, so it passes only if the text is refused before this question is asked.
        ADD_FAILURE() << "no pupil of the file is stored";
        return vbAbort;
    }
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten&) override { return jdUeberspringen; }
};

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the caller
// runs on. WriteOnly on its own truncates, which lets XmlLauf write a changed file over the
// exported one, and without the Text flag the CR LF pairs reach the disk unchanged.
void Schreiben(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened yields an empty array; XmlLauf notices this because the text it
// wants to replace is then not found.
QByteArray Lesen(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SteuerzeichenDbTest : public CatalogueDbTest {
protected:
    SteuerzeichenDbTest() {
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        // Db() hands out a const reference while the fixture functions take a mutable one, hence
        // the cast. The rows they store are the ones Klassen() selects through the groups 211 and
        // 212.
        auto& db = const_cast<TestDatabase&>(Db());
        awkward::Klasse(db);
        awkward::SeltsameKlasse(db);
    }
    ~SteuerzeichenDbTest() override { qunsetenv("VERKO_DATA_DIR"); }

    // Every row of the tables a pupil is stored in, as the server's checksums: equal means nothing was written.
    QString Zeilen() const {
        // The server answers with one row per table, its name and its checksum, and these become
        // "name=checksum" lines. Keeping the name lets a failed comparison show which table
        // changed. A failed query is recorded as a test failure and gives an empty string.
        QSqlQuery q(Db().Raw());
        EXPECT_TRUE(q.exec(QStringLiteral("CHECKSUM TABLE person, schueler, adresse, kontakt, verantwortlicher, "
                                          "schuelerverantwortlicher, jahrgangsdaten, ort, ident")));
        QString zeilen;
        while (q.next())
            zeilen += q.value(0).toString() + u'=' + q.value(1).toString() + u'\n';
        return zeilen;
    }

    // The pupils of 7c and 7d in key order.
    std::vector<TOID> Klassen() const {
        // The fixed order makes the list the same on every run. A pupil with two rows in these
        // groups would appear twice, which the count of 26 in the export test would reveal.
        QSqlQuery q(Db().Raw());
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT SchuelerId FROM jahrgangsdaten WHERE GruppeId IN (211, 212) ORDER BY SchuelerId")));
        std::vector<TOID> ids;
        while (q.next())
            ids.push_back(TOID(q.value(0).toLongLong()));
        return ids;
    }

    // Returns the closing message that Write fills in through its reference parameter. Errors do
    // not come back this way: they are looked up in FUi, which collects them over all calls of one
    // test.
    QString Export(const std::vector<TOID>& ids, const QString& datei) {
        QString meldung;
        TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
        TVerkoXMLMapper::Write(ids, datei, meldung, true, ieaExportProgress, umgebung);
        return meldung;
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    ScriptedUserInteraction FUi;
    KeineFragen FEntscheidung;
    RecordingProgress FProgress;
    QTemporaryDir FDir;
};

TEST_F(SteuerzeichenDbTest, TheExportWritesEveryPupilWithoutTheControlCharactersAndNamesEachField) {
    // A remark keeps its line break and tab: its pupil is written once, as it is, and not named.
    Exec(QStringLiteral("UPDATE schueler SET Bemerkungen = CONCAT('Zeile 1', CHAR(13), CHAR(10), 'Zeile', CHAR(9), "
                        "'2') WHERE Id = 1001"));
    // Taken after the UPDATE above, so that the comparison at the end covers the export alone and
    // not the test's own change.
    const QString vorher = Zeilen();
    const std::vector<TOID> ids = Klassen();
    // The message, the loaded file and the document built directly are all measured against this
    // number, so a different fixture ends the test here.
    ASSERT_EQ(ids.size(), 26u);
    const QString datei = FDir.filePath(QStringLiteral("klassen.xml"));
    const QString meldung = Export(ids, datei);
    // Fields are counted, not pupils or characters: Rufname and Nachname of the first pupil and
    // Nachname of the second make 3. Each pupil has one line, and the lines are separated by a
    // bare CR.
    EXPECT_EQ(meldung, QStringLiteral("Export abgeschlossen. Es wurden 26 Schüler(innen) exportiert.\rIn 3 Feld(ern) "
                                      "wurden Steuerzeichen ausgelassen, die eine Austauschdatei nicht aufnehmen "
                                      "kann:\rStörzeichen, Vorname: Rufname, Nachname\rNullbyte, Nils: Nachname"));
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Error).isEmpty()) << FUi.Transcript().toStdString();

    // The file is checked twice against the same schema, by xmllint and by the program's own
    // loader, so the result does not rest on the code that also belongs to the exchange.
    const XmllintResult lint = RunXmllint(datei, VerkoSchemaFile());
    EXPECT_TRUE(lint.Valid()) << lint.Output.toStdString();
    const IXMLVerko xml = LoadVerkoFile(datei, VerkoSchemaFile());
    ASSERT_EQ(xml->Count(), 26);
    QStringList namen;
    for (int i = 0; i < xml->Count(); ++i)
        namen << xml->Get(i)->Person()->Nachname() + u'/' + xml->Get(i)->Person()->Rufname();
    EXPECT_TRUE(namen.contains(QStringLiteral("Störzeichen/Vorname"))) << namen.join(u' ').toStdString();
    EXPECT_TRUE(namen.contains(QStringLiteral("Nullbyte/Nils"))) << "what follows the NUL is kept";
    // This is pupil 1001, whose remark holds a permitted line break and tab; exactly one entry
    // shows that such a remark neither drops nor doubles the pupil.
    EXPECT_EQ(namen.count(QStringLiteral("Wagner/Paul")), 1);
    QStringList bemerkungen;
    for (int i = 0; i < xml->Count(); ++i)
        if (!xml->Get(i)->Versbemerkung().isEmpty())
            bemerkungen << xml->Get(i)->Versbemerkung();
    // The list holds every remark in the file that is not empty, so no other pupil may have one.
    // An XML parser reads a literal CR LF as a single LF, so getting both characters back shows
    // that the CR survives writing and loading.
    EXPECT_EQ(bemerkungen, QStringList{QStringLiteral("Zeile 1\r\nZeile\t2")});
    // Built into a document that keeps them, the pupils are there once each as well.
    const IXMLVerko dokument = TVerkoXMLMapper::NeuesDokument();
    TNoExportProgress ohne;
    TVerkoXMLMapper::ObjToXML(dokument, ids, false, false, ohne);
    EXPECT_EQ(dokument->Count(), 26);
    EXPECT_EQ(Zeilen(), vorher) << "the stored rows keep their characters";
}

// Adds one method for each import road. They are public, as are Exec and Scalar, because the
// lambdas in the table of cases call them from outside the class.
class SteuerzeichenStrassenTest : public SteuerzeichenDbTest {
public:
    using SteuerzeichenDbTest::Exec;
    using SteuerzeichenDbTest::Scalar;

    // A CSV of one pupil row through the CSV import (with "import"): the row's messages.
    QString CsvLauf(const QString& zeile) {
        const QString csv = FDir.filePath(QStringLiteral("neu.csv"));
        Schreiben(csv, ToCp1252(QStringLiteral("Name;Vorname;Sex;Geb;Bem\r\n") + zeile + QStringLiteral("\r\n")));
        const QString zuordnung = FDir.filePath(QStringLiteral("neu Zuordnung.txt"));
        // Ties the CSV's column headings to the program's fields and the letters m and w to its
        // values for the sex; the headings must match the first line written to the CSV above.
        Schreiben(zuordnung, ToCp1252(QStringLiteral("[Zuordnung_Verko_CSV]\r\nSchüler.Nachname=Name\r\n"
                                                     "Schüler.Rufname=Vorname\r\nSchüler.Geschlecht=Sex\r\n"
                                                     "Schüler.Geburtsdatum=Geb\r\nSchüler.Bemerkungen=Bem\r\n"
                                                     "[Zuordnung_Geschlecht]\r\nm=gMaennlich\r\nw=gWeiblich\r\n")));
        TCSVImport imp;
        imp.SetKonfigurationsOrdner(FDir.path() + QStringLiteral("/"));
        imp.Lese(csv);
        imp.ZuordnungLaden(zuordnung);
        const TCSVLaufErgebnis ergebnis = imp.StarteImport(true, true);
        // Success alone does not give the empty answer: exactly one pupil must be in the temporary
        // list, otherwise a text comes back and the case that expects no message fails.
        if (ergebnis == TCSVLaufErgebnis::ImportOK)
            return AppData().SchuelerListeTemp()->Count() == 1 ? QString() : QStringLiteral("no pupil built");
        QStringList meldungen;
        // Zeile counts the data rows from 0 without the heading, so the single row of these files
        // is reported as "Zeile 0".
        for (int i = 0; i < imp.Meldungen().Count(); ++i)
            meldungen << QStringLiteral("Zeile %1: %2")
                             .arg(imp.Meldungen().Items(i)->Zeile)
                             .arg(imp.Meldungen().Items(i)->Meldung());
        if (AppData().SchuelerListeTemp()->Count() != 0)
            meldungen << QStringLiteral("a pupil was built");
        return meldungen.join(u'\n');
    }

    // Pupil 1001 (Wagner, Paul) exported, the file's `alt` replaced with `neu`, and read by the exchange-file
    // import: its errors.
    QString XmlLauf(const QByteArray& alt, const QByteArray& neu) {
        const QString datei = FDir.filePath(QStringLiteral("eins.xml"));
        Export({TOID(1001)}, datei);
        QByteArray inhalt = Lesen(datei);
        // Without this check a changed export format would make the replacement do nothing, and
        // the unaltered file would be imported.
        EXPECT_TRUE(inhalt.contains(alt)) << inhalt.constData();
        Schreiben(datei, inhalt.replace(alt, neu));
        // FUi is shared by all cases of the test, so the errors present before the run are counted
        // and skipped below. With two earlier errors, mid(2) returns only those of this run.
        const int davor = FUi.Texts(TUserCallKind::Error).size();
        TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, datei, umgebung);
        return FUi.Texts(TUserCallKind::Error).mid(davor).join(u'\n');
    }
};

// One entry road fed a text with a control character, or a remark of several lines.
struct TStrassenFall {
    const char* Name;
    // Runs the road and returns what it told the user about the record.
    std::function<QString(SteuerzeichenStrassenTest&)> Lauf;
    QString Erwartet; // part of the refusal; empty: the road stores the text
};

TEST_F(SteuerzeichenStrassenTest, TheImportsRefuseAControlCharacterNamingRecordAndFieldAndStoreNothing) {
    // Positions in the messages start at 1: three characters precede U+0001 in "Vor\x01name", so
    // it is reported at 4, and the tab in "Ne\tu" at 3. A hex escape in C++ takes in every hex
    // digit that follows; this one ends after 01 because n is not one.
    const TStrassenFall faelle[] = {
        {"CSV: U+0001 in the first name",
         [](SteuerzeichenStrassenTest& t) { return t.CsvLauf(QStringLiteral("Neu;Vor\x01name;w;01.01.2013;")); },
         QStringLiteral("Zeile 0: Fehler: Person: Der Text im Feld \"Rufname\" enthält an Stelle 4 ein Steuerzeichen "
                        "(U+0001), das nicht gespeichert werden kann.")},
        {"CSV: a tab in the surname",
         [](SteuerzeichenStrassenTest& t) { return t.CsvLauf(QStringLiteral("Ne\tu;Eva;w;01.01.2013;")); },
         QStringLiteral("Person: Der Text im Feld \"Nachname\" enthält an Stelle 3 ein Steuerzeichen (Tabulator), das "
                        "nicht gespeichert werden kann.")},
        {"CSV: a tab in the remark is text",
         [](SteuerzeichenStrassenTest& t) { return t.CsvLauf(QStringLiteral("Neu;Eva;w;01.01.2013;a\tb")); },
         QString()},
        {"exchange file: a tab in the surname",
         [](SteuerzeichenStrassenTest& t) {
             // The parser resolves the reference &#9; to a real tab, which is why the expected
             // message quotes the surname with a tab in it. It is the fourth character, after
             // "Wag".
             return t.XmlLauf("<nachname>Wagner</nachname>", "<nachname>Wag&#9;ner</nachname>");
         },
         QStringLiteral("Der Schüler \"Wag\tner, Paul\" wurde nicht importiert:\rPerson: Der Text im Feld "
                        "\"Nachname\" enthält an Stelle 4 ein Steuerzeichen (Tabulator), das nicht gespeichert werden "
                        "kann.")},
        {"exchange file: a line break in the first name",
         [](SteuerzeichenStrassenTest& t) {
             return t.XmlLauf("<rufname>Paul</rufname>", "<rufname>Pa&#10;ul</rufname>");
         },
         QStringLiteral("Person: Der Text im Feld \"Rufname\" enthält an Stelle 3 ein Steuerzeichen (Zeilenumbruch), "
                        "das nicht gespeichert werden kann.")},
        {"exchange file: a street with a tab",
         [](SteuerzeichenStrassenTest& t) { return t.XmlLauf("Weg 1<", "Weg&#9;1<"); },
         QStringLiteral("Adresse: Der Text im Feld \"Strasse\" enthält an Stelle 4 ein Steuerzeichen (Tabulator)")},
        {"exchange file: a remark's line break and tab are text",
         [](SteuerzeichenStrassenTest& t) {
             t.Exec(QStringLiteral("UPDATE schueler SET Bemerkungen = CONCAT('Zeile 1', CHAR(10), 'Zeile', CHAR(9), "
                                   "'2') WHERE Id = 1001"));
             // The new first name makes the import see a pupil who is not stored yet, so
             // KeineFragen is not asked, and it lets the query below find the new row.
             const QString gesagt = t.XmlLauf("<rufname>Paul</rufname>", "<rufname>Paula</rufname>");
             // HEX compares the remarks byte by byte, so a lost or converted line break or tab
             // shows, and the result is readable in a failure message.
             const QString neu = t.Scalar("SELECT HEX(s.Bemerkungen) FROM schueler s JOIN person p ON p.Id = s.Id "
                                          "WHERE p.Rufname = 'Paula'");
             // A differing remark is added to the returned text, so the empty answer this case
             // expects means both that no error was shown and that the remark was stored
             // unchanged.
             return neu == t.Scalar("SELECT HEX(Bemerkungen) FROM schueler WHERE Id = 1001")
                        ? gesagt
                        : gesagt + QStringLiteral("stored remark ") + neu;
         },
         QString()},
    };
    for (const TStrassenFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // Read anew for each case, since the exchange-file remark case changes and adds rows of
        // its own.
        const QString vorher = Zeilen();
        const QString gesagt = fall.Lauf(*this);
        if (fall.Erwartet.isEmpty()) {
            EXPECT_TRUE(gesagt.isEmpty()) << gesagt.toStdString();
            // A road that accepts its text may write to the tables, so the comparison of the rows
            // applies to refusals only.
            continue;
        }
        EXPECT_TRUE(gesagt.contains(fall.Erwartet)) << gesagt.toStdString();
        EXPECT_EQ(Zeilen(), vorher);
    }
}

} // namespace
} // namespace verko::test
