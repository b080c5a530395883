// The key catalogue import against the test server's catalogues: the file's columns, codes and letter case, each
// rule of a run (new entry, a name differing in letter case only, the 64 and 67 characters, revival, statistics
// flag, a re-keyed country with its language, a retired country with its ISO entries, the new Syria entry, a
// retired qualification with its teachers), the report, a second run that changes and shows nothing, a file
// without countries, and a failed save that writes no catalogue and leaves the application's lists as they were.
#include "persistence/CatalogueDbTest.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TabellenStand.h"

#include "base/CodePage.h"
#include "exchange/SchluessImport.h"
#include "model/Dienstbezeichnung.h"
#include "model/KennzahlBezeichnung.h"
#include "model/Konfession.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/SchluessStore.h"
#include "model/Sprache.h"
#include "opf/OPFManager.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace verko::test {
namespace {

// One line of the key file: code in columns 1-5, key in 6-15, then the designation.
QString Zeile(const char* kz, const char* id, const QString& bezeichnung) {
    return QString::fromUtf8(kz).leftJustified(5) + QString::fromUtf8(id).leftJustified(10) + bezeichnung +
           QStringLiteral("\r\n");
}

const QString kLang70 = QStringLiteral("Oberstudiendirektorin als Leiterin eines Gymnasiums mit mehr als 360 Sch");
const QString kLang80 =
    QStringLiteral("Evangelisch-lutherische Landeskirche und weitere Gemeinschaften im Gebiet des Lan");

class SchluessImportTest : public CatalogueDbTest {
protected:
    SchluessImportTest() {
        FreeSchluessStore();
        Exec("INSERT INTO dienstbezeichnung (Id, Bezeichnung, Kennzahl, StatRel) VALUES (1, 'Studienrat', '10', 1), "
             "(2, 'oberstudienrat', '11', 0), (3, '" +
             kLang70.left(67) + "', '12', 1)");
        Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl, StatRel, Deleted) VALUES (5, 'evangelisch', '1', 1, "
             "0), (6, 'katholisch', '2', 1, 1), (7, '" +
             kLang80 + "', '4', 1, 0)");
        Exec("INSERT INTO land (Id, Bezeichnung, Kennzahl, StatRel) VALUES (100, 'Deutschland', '000', 1), "
             "(101, 'Türkei', '163', 1), (102, 'Serbien', '170', 1), (103, 'Jugoslawien', '119', 1), "
             "(104, '" +
             kLang80.left(64) + "', '200', 1)");
        Exec("INSERT INTO sprache (Id, Bezeichnung, Kennzahl) VALUES (201, 'serbisch', '170'), (202, 'türkisch', "
             "'163')");
        Exec("INSERT INTO landiso (Id, LandId, Code, Bezeichnung) VALUES (301, 103, 'YU', 'Jugoslawien'), "
             "(302, NULL, 'SY', 'Syrien'), (303, 101, 'TR', 'Türkei')");
        Exec("INSERT INTO lehramt (Id, Bezeichnung, Kennzahl, StatRel) VALUES (401, 'Lehramt an Gymnasien', 'G', 1), "
             "(402, 'Altes Lehramt', 'X', 1)");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (501, 'Alt', 'Anna', 'w'), "
             "(502, 'Neu', 'Nina', 'w')");
        Exec("INSERT INTO lehrer (Id, LehramtId, Lehrkraft) VALUES (501, 402, 1), (502, 401, 1)");
    }
    ~SchluessImportTest() override { FreeSchluessStore(); }

    // The key file under the name given, in the test's folder.
    void Datei(const QString& inhalt, const QString& name = QStringLiteral("schluess.txt")) {
        QFile file(FDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ToCp1252(inhalt));
    }
    QString Vollstaendig() const {
        return QStringLiteral("Tabelle  Schluessel Bezeichnung\r\n") +
               Zeile("ADB", "10", QStringLiteral("Studienrat")) + Zeile("ADB", "11", QStringLiteral("Oberstudienrat")) +
               Zeile("adb", "12", kLang70) + Zeile("ADB", "13", QStringLiteral("Studiendirektor")) +
               Zeile("STK", "000", "Deutschland") + Zeile("STK", "997", QStringLiteral("staatenlos")) +
               Zeile("STK", "998", QStringLiteral("ungeklärt")) + Zeile("STK", "163", QStringLiteral("türkei")) +
               Zeile("STK", "171", QStringLiteral("Serbien")) + Zeile("STK", "200", kLang80) +
               Zeile("STK", "475", QStringLiteral("Syrien")) +
               Zeile("LEH", "G", QStringLiteral("Lehramt an Gymnasien")) +
               Zeile("LEH", "R", QStringLiteral("Lehramt an Realschulen")) +
               Zeile("KON", "1", QStringLiteral("evangelisch")) + Zeile("KON", "2", QStringLiteral("katholisch")) +
               Zeile("KON", "3", QStringLiteral("islamisch")) + Zeile("KON", "4", kLang80) +
               Zeile("FAC", "D", QStringLiteral("Deutsch"));
    }
    void Import() { tSchluessImport::CheckImport(FDir.path(), FUi); }

    QTemporaryDir FDir;
    ScriptedUserInteraction FUi;
};

TEST_F(SchluessImportTest, TheFileBringsTheFourCataloguesUpToDateAndASecondRunFindsNothing) {
    Datei(Vollstaendig(), QStringLiteral("Schluess.TXT"));
    Import();

    ASSERT_EQ(FUi.Calls().size(), 1u) << FUi.Transcript().toStdString();
    EXPECT_EQ(FUi.Calls()[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(FUi.Calls()[0].text,
              QStringLiteral("Die Schlüsseldatei SCHLUESS.TXT wurde verarbeitet. \r\nDamit sind die "
                             "Dienstbezeichnungen, Lehrämter, \r\nLändernamen und Konfessionen auf dem aktuellen "
                             "Stand.\r\n\r\nTabelle \"Konfession\" wurde aktualisiert.\r\nTabelle \"Land\" wurde "
                             "aktualisiert.\r\nTabelle \"Dienstbezeichnung\" wurde aktualisiert.\r\nTabelle "
                             "\"Lehramt\" wurde aktualisiert.\r\nTabelle \"Lehrer\" wurde aktualisiert."));

    // Official titles: a name in other letter case and the first 67 characters stay; the flag is set; a new one.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ':', Bezeichnung, ':', StatRel) ORDER BY Kennzahl "
                     "SEPARATOR '|') FROM dienstbezeichnung"),
              QStringLiteral("10:Studienrat:1|11:oberstudienrat:1|12:") + kLang70.left(67) +
                  QStringLiteral(":1|13:Studiendirektor:1"));
    // Denominations: the deleted one revived, the long name equal to the whole designation left alone.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ':', Bezeichnung, ':', Deleted) ORDER BY Kennzahl "
                     "SEPARATOR '|') FROM konfession"),
              QStringLiteral("1:evangelisch:0|2:katholisch:0|3:islamisch:0|4:") + kLang80 + QStringLiteral(":0"));
    // Countries: Serbia keeps its row under the new key (the new entry is not stored) and its language moves
    // along; Yugoslavia is retired and its ISO entry counts as unclear; Syria is new and takes the ISO code SY.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', Kennzahl, ':', Deleted) ORDER BY Id SEPARATOR '|') FROM "
                     "land WHERE Id < 998 AND Id <> 448"),
              QStringLiteral("100:000:0|101:163:0|102:171:0|103:119:1|104:200:0"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM land WHERE Kennzahl = '171'"), QStringLiteral("1"));
    const QString syrien = Scalar("SELECT Id FROM land WHERE Kennzahl = '475' AND Bezeichnung = 'Syrien'");
    ASSERT_FALSE(syrien.isEmpty());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(LandId, '-')) ORDER BY Id SEPARATOR '|') FROM "
                     "landiso WHERE Id BETWEEN 301 AND 303"),
              QStringLiteral("301:998|302:%1|303:101").arg(syrien));
    EXPECT_EQ(Scalar("SELECT Kennzahl FROM sprache WHERE Id = 201"), QStringLiteral("171"));
    EXPECT_EQ(Scalar("SELECT Kennzahl FROM sprache WHERE Id = 202"), QStringLiteral("163"));
    // Qualifications: the one the file lacks is retired and its teacher loses it; the other teacher keeps hers.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ':', Deleted) ORDER BY Kennzahl SEPARATOR '|') FROM "
                     "lehramt"),
              QStringLiteral("G:0|R:0|X:1"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', IFNULL(LehramtId, '-')) ORDER BY Id SEPARATOR '|') FROM "
                     "lehrer"),
              QStringLiteral("501:-|502:401"));
    // The retired entries left the lists; the key store holds the file's entries.
    EXPECT_FALSE(AppData().Laender()->FindByKennzahl(QStringLiteral("119"), false));
    EXPECT_FALSE(AppData().Lehraemter()->FindByKennzahl(QStringLiteral("X"), false));
    EXPECT_EQ(SchluessStore().Dienstbezeichnungen()->Count(), 4);
    EXPECT_EQ(SchluessStore().Laender()->Count(), 7);
    EXPECT_EQ(SchluessStore().Lehraemter()->Count(), 2);
    EXPECT_EQ(SchluessStore().Konfessionen()->Count(), 4);
    EXPECT_TRUE(SchluessStore().Laender()->Items(4)->StatRel());

    // Again in the same session, and again as after the next login: nothing to change, nothing shown.
    Writes();
    ScriptedUserInteraction zweiter;
    tSchluessImport::CheckImport(FDir.path(), zweiter);
    EXPECT_TRUE(zweiter.Calls().empty()) << zweiter.Transcript().toStdString();
    FreeAppData();
    tSchluessImport::CheckImport(FDir.path(), zweiter);
    EXPECT_TRUE(zweiter.Calls().empty()) << zweiter.Transcript().toStdString();
    EXPECT_EQ(Writes(), QStringList());
}

TEST_F(SchluessImportTest, TheColumnsCodesAndTheRecordList) {
    Datei(QStringLiteral("Kopf\r\n") + Zeile("ADB", "12345", QStringLiteral("Lehrer  z. A. ")) +
          Zeile(" adb", "7", QStringLiteral("Konrektor")) + QStringLiteral("KON  \r\n") +
          Zeile("XYZ", "1", QStringLiteral("fremd")) + QStringLiteral("\r\nLEH  R         Realschule"));
    tSchluessImport import(FDir.path(), FUi);
    EXPECT_EQ(import.ReadFile(), 0);
    const tSchluessRecList& data = import.Data();
    QStringList records;
    for (int i = 0; i < data.Count(); ++i)
        records << data.Item(i).fKZ + u'|' + data.Item(i).fID + u'|' + data.Item(i).fBezeichnung;
    // " adb" moves the key one column on: its first character ends the code column.
    EXPECT_EQ(records, QStringList({"ADB|12345|Lehrer  z. A.", "ADB|7|Konrektor", "KON||", "LEH|R|Realschule"}));

    EXPECT_EQ(data.FindByKZ("ADB", "7"), 1);
    EXPECT_EQ(data.FindByKZ("ADB", "8"), -1);
    EXPECT_EQ(data.FindByBezeichnung("ADB", "Konrektor"), 1);
    EXPECT_EQ(data.FindByBezeichnung("LEH", "Konrektor"), -1);
    EXPECT_EQ(data.FindByBezeichnungAndKZ("ADB", "Konrektor", "7"), 1);
    EXPECT_EQ(data.FindByBezeichnungAndKZ("ADB", "Konrektor", "8"), -1);
    EXPECT_EQ(data.FindByBezeichnungAndNotKZ("ADB", "Konrektor", "7"), -1);
    EXPECT_EQ(data.FindByBezeichnungAndNotKZ("ADB", "Konrektor", "8"), 1);

    const QString kopie = FDir.filePath("kopie.txt");
    data.SaveFile(kopie);
    QFile file(kopie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("ADB;12345;Lehrer  z. A.\r\nADB;7;Konrektor\r\nKON;;\r\nLEH;R;Realschule\r\n"));
}

TEST_F(SchluessImportTest, AFileWithoutCountriesLeavesTheCountriesAlone) {
    Datei(QStringLiteral("Kopf\r\n"));
    Import();
    Datei(QStringLiteral("Kopf\r\n") + Zeile("KON", "1", QStringLiteral("evangelisch")));
    Import();
    EXPECT_TRUE(FUi.Calls().empty()) << FUi.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT SUM(Deleted) FROM land"), QStringLiteral("0"));
    EXPECT_EQ(Scalar("SELECT LandId FROM landiso WHERE Id = 301"), QStringLiteral("103"));
    EXPECT_EQ(Writes(), QStringList());

    // No file in the folder: nothing at all.
    QFile::remove(FDir.filePath("schluess.txt"));
    Import();
    EXPECT_TRUE(FUi.Calls().empty());
}

// The whole file is one save: a denomination changed by another program meanwhile, or the language of a re-keyed
// country refused by the server (a trigger of the test), is shown, and no catalogue is written, not even those
// saved before it.
TEST_F(SchluessImportTest, AFailedSaveIsShownAndNoCatalogueIsWritten) {
    struct Case {
        const char* name;
        QString datei;
        const char* vorher; // before the catalogues are read
        const char* danach; // after they are read
        const char* meldung;
    };
    const Case cases[] = {
        // A new title is saved before the denominations.
        {"a denomination changed meanwhile",
         QStringLiteral("Kopf\r\n") + Zeile("ADB", "14", QStringLiteral("Oberstudiendirektor")) +
             Zeile("KON", "1", QStringLiteral("Evangelisch-reformiert")),
         nullptr, "UPDATE konfession SET UpdateCount = UpdateCount + 1 WHERE Id = 5", "Der von Ihnen"},
        // The titles and countries go before the language of the re-keyed country.
        {"the re-keyed language refused", Vollstaendig(),
         "CREATE TRIGGER keine_sprache BEFORE UPDATE ON sprache FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'",
         nullptr, "gesperrt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeAppData();
        FreeSchluessStore();
        ScriptedUserInteraction ui;
        Datei(c.datei);
        if (c.vorher)
            Exec(QString::fromLatin1(c.vorher));
        AppData().Konfessionen();
        if (c.danach)
            Exec(QString::fromLatin1(c.danach));
        const QStringList stand = TabellenStand(Db());

        tSchluessImport::CheckImport(FDir.path(), ui);
        Exec("DROP TRIGGER IF EXISTS keine_sprache");

        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_TRUE(ui.Calls()[0].text.startsWith(
            QStringLiteral("Es ist ein Fehler bei der Verarbeitung der schluess.txt aufgetreten:\r\n")))
            << ui.Calls()[0].text.toStdString();
        EXPECT_TRUE(ui.Calls()[0].text.contains(QString::fromUtf8(c.meldung))) << ui.Calls()[0].text.toStdString();
        EXPECT_TRUE(ui.Calls()[0].text.endsWith(
            QStringLiteral("\r\rBitte setzen Sie sich mit dem Verko-Support in Verbindung!")));
        EXPECT_EQ(TabellenStand(Db()), stand);
    }
}

// The application's lists as the import may change them: each catalogue entry (key, name, flag, state), the ISO
// countries' statistics country, the teachers' qualification, and the key store's sizes.
QStringList ListenBild() {
    QStringList bild;
    const auto katalog = [&bild](const char* name, const TtiObjectList& liste) {
        for (int i = 0; i < liste.Count(); ++i) {
            const auto* e = static_cast<const TKennzahlBezeichnung*>(liste.Items(i));
            bild << QStringLiteral("%1 %2:%3:%4:%5 %6")
                        .arg(QString::fromLatin1(name), e->Kennzahl(), e->Bezeichnung())
                        .arg(e->StatRel())
                        .arg(ObjectStateAsString(e->ObjectState()), e->OID().AsString());
        }
    };
    TApplicationData& app = AppData();
    katalog("Dienstbezeichnung", *app.Dienstbezeichnungen());
    katalog("Land", *app.Laender());
    katalog("Lehramt", *app.Lehraemter());
    katalog("Konfession", *app.Konfessionen());
    katalog("Sprache", *app.Sprachen());
    for (TLandIso* iso : *app.LaenderIso())
        bild << QStringLiteral("LandIso %1:%2:%3")
                    .arg(iso->Code(), iso->GetLand() ? iso->GetLand()->Kennzahl() : QStringLiteral("-"),
                         ObjectStateAsString(iso->ObjectState()));
    for (TLehrer* lehrer : *app.LehrerListe())
        bild << QStringLiteral("Lehrer %1:%2:%3")
                    .arg(lehrer->OID().AsString(), lehrer->LehramtId().AsString(),
                         ObjectStateAsString(lehrer->ObjectState()));
    bild << QStringLiteral("Schlüssel %1 %2 %3 %4")
                .arg(SchluessStore().Dienstbezeichnungen()->Count())
                .arg(SchluessStore().Laender()->Count())
                .arg(SchluessStore().Lehraemter()->Count())
                .arg(SchluessStore().Konfessionen()->Count());
    return bild;
}

// A save that fails at the third catalogue (the qualifications, after the titles and the countries) leaves the
// application's lists as they were, not only the database: a later save of the catalogues writes nothing of it.
TEST_F(SchluessImportTest, AFailedSaveLeavesTheListsAsTheyWere) {
    Datei(Vollstaendig());
    Exec("CREATE TRIGGER kein_lehramt BEFORE INSERT ON lehramt FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'gesperrt'");
    AppData().ReadLehrerListe();
    for (TLehrer* lehrer : *AppData().LehrerListe())
        lehrer->Read();
    const QStringList bild = ListenBild();
    const QStringList stand = TabellenStand(Db());
    Writes();

    Import();
    Exec("DROP TRIGGER kein_lehramt");
    ASSERT_EQ(FUi.Calls().size(), 1u);
    EXPECT_TRUE(FUi.Calls()[0].text.contains(QStringLiteral("gesperrt"))) << FUi.Calls()[0].text.toStdString();
    EXPECT_TRUE(Writes().contains(QStringLiteral("INSERT INTO lehramt"))) << "the third catalogue was reached";
    EXPECT_EQ(TabellenStand(Db()), stand);
    EXPECT_EQ(ListenBild(), bild);

    TApplicationData& app = AppData();
    TtiOPFManager::Get().VisitorManager().Execute(QStringList{cStandardTaskSave, cBezeichnungTaskSave},
                                                  {app.Dienstbezeichnungen(), app.Laender(), app.LaenderIso(),
                                                   app.Lehraemter(), app.Konfessionen(), app.Sprachen(),
                                                   app.LehrerListe()});
    EXPECT_EQ(Writes(), QStringList());
    EXPECT_EQ(TabellenStand(Db()), stand);

    // The same file once the server takes it: the lists are whole for the import.
    ScriptedUserInteraction zweiter;
    tSchluessImport::CheckImport(FDir.path(), zweiter);
    ASSERT_EQ(zweiter.Calls().size(), 1u);
    EXPECT_EQ(zweiter.Calls()[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Kennzahl, ':', Deleted) ORDER BY Kennzahl SEPARATOR '|') FROM "
                     "lehramt"),
              QStringLiteral("G:0|R:0|X:1"));
}

TEST_F(SchluessImportTest, TheKeyFileIsFoundAmongTheProgramsDataFolders) {
    const QByteArray vorher = qgetenv("VERKO_DATA_DIR");
    qputenv("VERKO_DATA_DIR", FDir.path().toUtf8());
    EXPECT_EQ(tSchluessImport::SchluessOrdner(), QString());
    Datei(QStringLiteral("Kopf\r\n"), QStringLiteral("SCHLUESS.TXT"));
    EXPECT_EQ(tSchluessImport::SchluessOrdner(), FDir.path());
    EXPECT_EQ(tSchluessImport::SchluessDatei(FDir.path()), FDir.filePath("SCHLUESS.TXT"));
    if (vorher.isEmpty())
        qunsetenv("VERKO_DATA_DIR");
    else
        qputenv("VERKO_DATA_DIR", vorher);
}

} // namespace
} // namespace verko::test
