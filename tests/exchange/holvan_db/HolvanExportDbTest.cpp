// The two exports on the test server: a branch and a whole school year read from the database and written as
// dBASE tables, then read back with Debian's dbfread; the lending export of a branch as CSV.
#include "exchange/DBFVorlagen.h"
#include "exchange/LehrmittelExporter.h"
#include "model/LehrerListe.h"
#include "model/OptionsLogin.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "persistence/CatalogueDbTest.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <deque>

namespace verko::test {
namespace {

// Replays prepared answers instead of showing a save dialog. An empty queue returns false, which
// is how a test plays the user's cancel.
class Dialog : public IExportDateiAuswahl {
public:
    bool Speichern(TExportDateiDialog& dialog) override {
        // The suggested name is noted before an answer overwrites it, so a cancelled dialog leaves
        // its suggestion in the list too.
        Vorschlaege << dialog.Dateiname;
        if (Antworten.empty())
            return false;
        // Both fields are assigned from the front pair before it is popped; popping first would
        // leave the reference dangling.
        std::tie(dialog.Dateiname, dialog.FilterIndex) = Antworten.front();
        Antworten.pop_front();
        return true;
    }
    // One pair of path and filter index per dialog, used up in the order in which a test pushed
    // them.
    std::deque<std::pair<QString, int>> Antworten;
    QStringList Vorschlaege;
};

// Keeps the opening, the maximum and the closing apart from the progress texts of single pupils.
// Schritte therefore stays short and a test can compare it as a whole, whatever order the pupils
// come in.
class Protokoll : public IExportFortschritt {
public:
    void Oeffnen(const QString& dateiname) override { Schritte << QStringLiteral("Oeffnen ") + dateiname; }
    void SetMax(int wert) override { Schritte << QStringLiteral("Max %1").arg(wert); }
    void Fortschritt(int, const QString&) override {}
    void Fortschritt2(int, const QString&, const QString& meldung2) override { Schueler << meldung2; }
    void Schliessen() override { Schritte << QStringLiteral("Schliessen"); }
    QStringList Schritte;
    QStringList Schueler;
};

// dbfread's records as name -> value.
std::vector<QJsonObject> DbfRead(const QString& datei) {
    QProcess p;
    // The path travels as argv[1] and needs no quoting inside the script. default=str turns values
    // JSON has no type for into text, so a date field arrives as "2005-03-09".
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import dbfread, json, sys\n"
                            "print(json.dumps([dict(r) for r in dbfread.DBF(sys.argv[1], encoding='cp1252')], "
                            "default=str))\n"),
             datei});
    // Exit code and output are complete after the process has ended; the wait is limited to 60
    // seconds.
    p.waitForFinished(60000);
    // EXPECT instead of ASSERT, because the ASSERT macros need a function returning void. If the
    // script prints nothing, the parsed array is empty and the caller's check on the number of
    // records fails.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<QJsonObject> records;
    for (const QJsonValue& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        records.push_back(r.toObject());
    return records;
}

// School year 2017/18 with the branches 21 (school form 12, group 7a: Jürgen with a long surname, two phones and
// a mother; Änne; Ben, who left) and 22 (school form 3, group 5b: Özil); 2018/19 holds nobody.
class HolvanExportDbTest : public CatalogueDbTest {
protected:
    // Each row is inserted after the rows it refers to, so keep this order when adding data. The
    // members, among them the template folder, are constructed before this body runs.
    HolvanExportDbTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Realschule', 12, 'RS'), "
             "(32, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2017/18', 1), "
             "(30, 0, '2018/19', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20), "
             "(22, 0, 32, 20)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '7a', 7, 21, 0, 0), (221, 0, '5b', 5, 22, 0, 0)");
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (41, 'Köln', '50667')");
        Exec("INSERT INTO person (Id, Rufname, Vornamen, Nachname, Geschlecht, IdentNummer, Geburtsdatum) VALUES "
             "(1001, 'Jürgen', 'Jürgen', 'Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen', 'm', 'A1', '2005-03-09'), "
             "(1002, 'Änne', 'Änne', 'Äpfel', 'w', 'A2', NULL), (1003, 'Ben', 'Ben', 'Abgang', 'm', 'A3', NULL), "
             "(1004, 'Mesut', 'Mesut', 'Özil', 'm', 'A4', NULL), (1101, 'Maria', 'Maria', 'Müller', 'w', NULL, NULL)");
        // Pupils share the Id of their person row. 1101 is a person as well but no pupil: she
        // becomes a guardian below.
        Exec("INSERT INTO schueler (Id) VALUES (1001), (1002), (1003), (1004)");
        Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (1101, 0)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (1201, 1001, 1101)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES "
             "(1301, 1001, 'Domstraße 1', 1, 41)");
        // The e-mail (Art 1) stands between the two phones (Art 0) on purpose: taking simply the
        // second contact for TELEFON2 would show up in the test.
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (1401, 1001, 0, '0221 1'), "
             "(1402, 1001, 1, 'j@example.org'), (1403, 1001, 0, '0221 2')");
        // Ben is the leaver through Status 4, the others have 0. The grade stays NULL here and
        // stands in the group.
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, Jahrgangsstufe, "
             "LehrmittelGezahlterBetrag, LehrmittelBezahlt) VALUES (5001, 0, 1001, 211, 0, NULL, 0, 0), "
             "(5002, 0, 1002, 211, 0, NULL, 0, 0), (5003, 0, 1003, 211, 4, NULL, 0, 0), "
             "(5004, 0, 1004, 221, 0, NULL, 0, 0)");
        // The teacher list is set to clean without being read; code that loads a list while it is
        // posEmpty, as the helpers below do, then leaves it alone.
        AppData().LehrerListe()->SetObjectState(posClean);
        // The template tables go to a folder of this test; each dBASE test points its exporter
        // there with SetVorlagenOrdner.
        ErzeugeDBFVorlagen(FVorlagen.path());
    }

    // Reads the list of years on the first call and afterwards searches the loaded one, so
    // repeated calls in a test work on the same list.
    TSchuljahr* Jahr(qint64 id) {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        return jahre->Find(TOID(id));
    }
    // Takes the year first, then the branch, as in Gliederung(20, 21). The year must exist, since
    // its branch list is used without a check.
    TSchulgliederung* Gliederung(qint64 jahr, qint64 id) {
        TSchulgliederungsListe* liste = Jahr(jahr)->Schulgliederungen();
        if (liste->ObjectState() == posEmpty)
            liste->Read(false);
        return liste->Find(TOID(id));
    }

    OptionsLogin FLogin{Db()};
    QTemporaryDir FVorlagen;
    QTemporaryDir FZiel;
    ScriptedUserInteraction FUI;
    Dialog FDialog;
    Protokoll FFortschritt;
};

TEST_F(HolvanExportDbTest, ABranchAsDBaseTable) {
    THolvanExporter exporter(FUI, FDialog, FFortschritt);
    exporter.SetVorlagenOrdner(FVorlagen.path());
    const QString datei = FZiel.filePath(QStringLiteral("S_2017.DBF"));
    // The answer has to be queued before the export starts; otherwise the dialog counts as
    // cancelled.
    FDialog.Antworten.push_back({datei, 1});
    exporter.Exportieren(Gliederung(20, 21));

    EXPECT_EQ(FDialog.Vorschlaege, QStringList{"S_2017.DBF"});
    EXPECT_EQ(
        FUI.Texts(TUserCallKind::Inform),
        QStringList{QStringLiteral("Die Daten der Schulgliederung 2017/18 wurden nach %1 exportiert.").arg(datei)});
    // The progress window is expected to get the bare file name although the dialog returned a
    // full path.
    EXPECT_EQ(FFortschritt.Schritte, (QStringList{"Oeffnen S_2017.DBF", "Max 2", "Schliessen"}))
        << "the expected number counts the branch's pupils by sex, the hidden leaver not";
    const std::vector<QJsonObject> r = DbfRead(datei);
    ASSERT_EQ(r.size(), 2u) << "the leaver writes no record";
    // The records are looked up by IDENT, so the test does not depend on the order in which the
    // exporter writes them.
    std::map<QString, QJsonObject> nachIdent;
    for (const QJsonObject& o : r)
        nachIdent[o.value(QStringLiteral("IDENT")).toString()] = o;
    const QJsonObject& j = nachIdent[QStringLiteral("A1")];
    // The surname is cut to the 30 characters of its field: "Müller-" 7, "Lüdenscheidt-" 13,
    // "Wanne-" 6 and "Eick" 4.
    EXPECT_EQ(j.value(QStringLiteral("NAME")).toString(), "Müller-Lüdenscheidt-Wanne-Eick");
    EXPECT_EQ(j.value(QStringLiteral("VORNAME")).toString(), "Jürgen");
    // SGL holds the Kennzahl of the school form, not its Id 31.
    EXPECT_EQ(j.value(QStringLiteral("SGL")).toString(), "12");
    EXPECT_EQ(j.value(QStringLiteral("KLASSE")).toString(), "7a");
    EXPECT_EQ(j.value(QStringLiteral("GEBOREN")).toString(), "2005-03-09");
    EXPECT_EQ(j.value(QStringLiteral("STRASSE")).toString(), "Domstraße 1");
    EXPECT_EQ(j.value(QStringLiteral("ORT")).toString(), "Köln");
    EXPECT_EQ(j.value(QStringLiteral("TELEFON")).toString(), "0221 1");
    EXPECT_EQ(j.value(QStringLiteral("TELEFON2")).toString(), "0221 2") << "the e-mail contact is no phone";
    EXPECT_EQ(j.value(QStringLiteral("NAME_W")).toString(), "Müller");
    EXPECT_EQ(j.value(QStringLiteral("SCHULJAHR")).toString(), "2017/18");
    EXPECT_EQ(nachIdent[QStringLiteral("A2")].value(QStringLiteral("NAME")).toString(), "Äpfel");
    EXPECT_EQ(nachIdent[QStringLiteral("A2")].value(QStringLiteral("GESCHLECHT")).toString(), "w");
}

TEST_F(HolvanExportDbTest, ASchoolYearAsDBaseTableAndNothingForACancelledDialog) {
    THolvanExporter exporter(FUI, FDialog, FFortschritt);
    exporter.SetVorlagenOrdner(FVorlagen.path());
    // No answer is queued yet, so this first call meets a cancelled dialog.
    exporter.Exportieren(Jahr(20));
    EXPECT_TRUE(FFortschritt.Schritte.isEmpty()) << "cancelled: nothing happens";
    EXPECT_TRUE(FUI.Calls().empty());

    // The lower-case name differs from the suggestion's spelling. The check below for "s_2017.DBF"
    // shows on a case-sensitive file system that the extension was not replaced.
    const QString datei = FZiel.filePath(QStringLiteral("s_2017.dbf"));
    FDialog.Antworten.push_back({datei, 1});
    exporter.Exportieren(Jahr(20));
    EXPECT_EQ(FUI.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Die Daten des Schuljahrs 2017/18 wurden nach %1 exportiert.").arg(datei)});
    // Three pupils over both branches: Jürgen, Änne and Mesut. Ben is not counted.
    EXPECT_EQ(FFortschritt.Schritte, (QStringList{"Oeffnen s_2017.dbf", "Max 3", "Schliessen"}));
    EXPECT_FALSE(QFile::exists(FZiel.filePath(QStringLiteral("s_2017.DBF")))) << "one file, the chosen one";
    const std::vector<QJsonObject> r = DbfRead(datei);
    ASSERT_EQ(r.size(), 3u);
    QStringList namen;
    // Form 3 comes out as "03", filled to two digits. Joining it to the name shows in one string
    // which branch each pupil was exported with.
    for (const QJsonObject& o : r)
        namen << o.value(QStringLiteral("SGL")).toString() + QLatin1Char(' ') +
                     o.value(QStringLiteral("NAME")).toString();
    // The sort goes by character code, so "Ä" comes after "M" and Müller stands before Äpfel in
    // the expected list.
    namen.sort();
    EXPECT_EQ(namen, (QStringList{"03 Özil", "12 Müller-Lüdenscheidt-Wanne-Eick", "12 Äpfel"}));
}

TEST_F(HolvanExportDbTest, TheLendingExportOfABranchAsCsv) {
    TLehrmittelExporter exporter(FUI, FDialog, FFortschritt);
    const QString datei = FZiel.filePath(QStringLiteral("ausleihe.csv"));
    FDialog.Antworten.push_back({datei, 1});
    exporter.Exportieren(Gliederung(20, 21));
    EXPECT_EQ(FDialog.Vorschlaege, QStringList{"ausleihe"});
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed gives one part more than there are line ends: three lines make
    // four parts. The ASSERT below guards the indexing that follows.
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    ASSERT_EQ(zeilen.size(), 4) << "header, two records, the empty rest after the last line end";
    // The literal is split after the byte order mark because the F of "Feld1" is a hex digit and
    // would otherwise be read as part of the \xBF escape.
    EXPECT_TRUE(zeilen[0].startsWith("\xEF\xBB\xBF"
                                     "Feld1;"));
    // The CSV carries the full surname that the dBASE table cuts at 30 characters. Either record
    // line may be Jürgen's.
    EXPECT_TRUE(zeilen[1].startsWith("A1;12;;Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen;") ||
                zeilen[2].startsWith("A1;12;;Müller-Lüdenscheidt-Wanne-Eickel-Oberhausen;"));
}

} // namespace
} // namespace verko::test
