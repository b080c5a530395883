// KLIMP.TXT from a fixture school on the test server, compared byte for byte with a file written by hand from the
// layout; the working table's rows; the reporting window on three days.
#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Options.h"
#include "reports/KlimpDaten.h"
#include "reports/StatistikDatenModul.h"
#include "shell/DialogTestSupport.h"
#include "shell/ProgressDialog.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Running year "17/18", previous year "16/17". School forms: Grundschule (code 1), Realschule (code 12).
// 3k (Grundschule, grade 3, combined class, entry stage, language class): 607 (no denomination, repeating in 5a of
// this year before, status 6) and 608 ("Keine Angabe").
// 5a (Realschule, grade 5, site 2, integration class): grade 5: 601 (ev., recommendation Gymnasium, previous year
// in a Grundschule, RE, English, special need "HÖ"), 602 (cath., Turkish, German-support need, from "GS Am Park",
// KR and elective French courses, heritage Turkish, "SR"), 603 (Islamic, nationality without country, language of
// communication, repeater of 16/17's 5a, WN, IS only in the second half-year, "ES"), 604 (other denomination, IGS
// recommendation, origin field "60", arrived from an IGS, English, RK, "SE"), 609 (ev., Turkish, German-support
// need, recommendation Hauptschule, origin field "03", IS, "KM" and "GE"); 605 left for a grammar school; 610 to
// 613 left and arrived in the window without being present; grade 6: 606 (no denomination, Turkish, PL, to an
// OBS, from a FöS, needs "LE" and the lower-case entry "hö").
const char* const kSchule[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl) VALUES (1, 'Realschule', 12), (2, 'Grundschule', 1)",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (10, '17/18', 1), (30, '16/17', 0)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (11, 1, 10), (12, 2, 10), (31, 1, 30), "
    "(32, 2, 30)",
    "INSERT INTO standort (Id, Nr, Name) VALUES (801, 2, 'Außenstelle')",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID, Integrationsklasse, "
    "Kombiklasse, Eingangsstufe, Sprachlernklasse) VALUES (111, '5a', 5, 11, 801, 1, 0, 0, 0), "
    "(121, '3k', 3, 12, NULL, 0, 1, 1, 1), (312, '5a', 5, 31, NULL, 0, 0, 0, 0), (321, '4a', 4, 32, NULL, 0, 0, 0, 0)",
    "INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (1, 'ev.', '1'), (2, 'kath.', '3'), "
    "(3, 'islam.', '5'), (4, 'sonstige', '7'), (5, 'ohne', '8'), (6, 'Keine Angabe', '0')",
    "INSERT INTO land (Id, Bezeichnung, Kennzahl) VALUES (1, 'Deutschland', '000'), (2, 'Türkei', '163')",
    "INSERT INTO landiso (Id, LandId, Code) VALUES (1, 1, 'DEU'), (2, 2, 'TUR'), (3, NULL, 'XXX')",
    "INSERT INTO herkunft (Id, Kennzahl, Bezeichnung) VALUES (901, '01', 'Grundschule'), (902, '03', 'Hauptschule'), "
    "(904, '60', 'Spätaussiedler'), (905, '14', 'Realschule, Wiederholer')",
    "INSERT INTO fach (Id, Kennzahl) VALUES (101, 'RE'), (102, 'RK'), (103, 'WN'), (104, 'PL'), (105, 'IS'), "
    "(106, 'KR'), (107, 'E'), (108, 'F'), (109, 'T')",
    "INSERT INTO fremdsprachen (Kennzahl, Bezeichnung, FachId, Fremdsprachentyp) VALUES ('01', 'Englisch', 107, 1), "
    "('12', 'Französisch', 108, 2), ('63', 'Türkisch', 109, 4)",
    "INSERT INTO kurs (Id, FachId, SchulgliederungId) VALUES (401, 106, 11), (402, 108, 11)",
    "INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (1, 'LE'), (2, 'HÖ'), (3, 'hö'), (4, 'SR'), (5, 'ES'), "
    "(6, 'SE'), (7, 'KM'), (8, 'GE')",
    "INSERT INTO person (Id, Geschlecht, KonfessionId, StaatsangehoerigkeitId, Geburtsdatum) VALUES "
    "(601, 'w', 1, 1, '2006-03-01'), (602, 'm', 2, 2, '2006-05-05'), (603, 'w', 3, 3, '2005-01-01'), "
    "(604, 'm', 4, 1, '2006-07-07'), (605, 'w', NULL, 1, '2006-02-02'), (606, 'w', 5, 2, '2005-02-02'), "
    "(607, 'm', NULL, 1, '2009-01-01'), (608, 'w', 6, 1, '2009-06-06'), (609, 'w', 1, 2, '2006-09-09')",
    "INSERT INTO schueler (Id, Empfehlung, VerkehrsspracheId, HerkunftId, VonSchule, NachSchule, Aufnahmedatum, "
    "Abgangsdatum) VALUES (601, 3, NULL, NULL, 'GS Nord', NULL, NULL, NULL), "
    "(602, 2, NULL, NULL, 'GS Am Park', NULL, NULL, NULL), (603, 2, 1, NULL, NULL, NULL, NULL, NULL), "
    "(604, 4, NULL, 904, 'IGS Ost', NULL, '2017-09-10', NULL), (605, 0, NULL, NULL, NULL, 'GY Süd', NULL, "
    "'2017-10-01'), (606, 0, NULL, NULL, 'FöS Am See', 'OBS Nord', '2017-09-05', '2017-12-01'), "
    "(607, 0, NULL, NULL, NULL, NULL, NULL, NULL), (608, 0, NULL, NULL, 'Kita Sonne', NULL, NULL, NULL), "
    "(609, 1, NULL, 902, NULL, NULL, NULL, NULL), (610, 0, NULL, NULL, 'HS Alt', 'HS Ost', '2017-09-02', "
    "'2017-10-02'), "
    "(611, 0, NULL, NULL, 'RS Alt', 'RS Ost', '2017-09-02', '2017-10-02'), "
    "(612, 0, NULL, NULL, 'GY Alt', 'IGS Ost', '2017-09-02', '2017-10-02'), "
    "(613, 0, NULL, NULL, 'OBS Alt', 'FöS Ost', '2017-09-02', '2017-10-02')",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Jahrgangsstufe, Status, EndDatum, FoerderbedarfDeutschAb) "
    "VALUES (501, 601, 111, 5, 0, NULL, NULL), (502, 602, 111, 5, 0, NULL, '2017-08-01'), "
    "(503, 603, 111, 5, 0, NULL, NULL), (504, 604, 111, 5, 0, NULL, NULL), (505, 605, 111, 5, 4, '2017-10-01', NULL), "
    "(506, 606, 111, 6, 0, NULL, NULL), (507, 607, 121, NULL, 0, NULL, NULL), (508, 608, 121, NULL, 0, NULL, NULL), "
    "(511, 601, 321, NULL, 0, '2017-07-15', NULL), (513, 603, 312, NULL, 5, '2017-07-15', NULL), "
    "(517, 607, 111, NULL, 6, '2017-09-20', NULL), (527, 607, 321, NULL, 0, '2017-07-15', NULL), "
    "(509, 609, 111, 5, 0, NULL, '2017-08-01'), (510, 610, 111, 5, 4, NULL, NULL), (520, 611, 111, 5, 4, NULL, NULL), "
    "(530, 612, 111, 5, 4, NULL, NULL), (540, 613, 111, 5, 4, NULL, NULL)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursId, Von, Bis, Art, FremdsprachenTyp) VALUES "
    "(701, 501, 101, NULL, 1, 2, 0, 0), (702, 501, 107, NULL, 1, 2, 0, 1), (703, 502, NULL, 401, 1, 2, 0, 0), "
    "(704, 502, NULL, 402, 1, 2, 2, 2), (705, 502, 109, NULL, 1, 2, 0, 0), (706, 503, 103, NULL, 1, 2, 0, 0), "
    "(707, 503, 105, NULL, 2, 2, 0, 0), (708, 504, 107, NULL, 1, 2, 0, 1), (709, 506, 104, NULL, 1, 2, 0, 0), "
    "(710, 508, 101, NULL, 1, 2, 0, 0), (711, 509, 105, NULL, 1, 2, 0, 0), (712, 504, 102, NULL, 1, 2, 0, 0)",
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (1, 501, 2), (2, 506, 1), (3, 506, 3), "
    "(4, 502, 4), (5, 503, 5), (6, 504, 6), (7, 509, 7), (8, 509, 8)",
};

const TDateTime kHeute = TDateTime::EncodeDate(2017, 11, 15);

class KlimpExportTest : public ::testing::Test {
protected:
    KlimpExportTest() : FModul(Options(), &FUser, [this] { return SqlParamsFor(FDb); }) {
        for (const char* sql : kSchule)
            FDb.Exec(QString::fromUtf8(sql));
        FModul.FolderDialog = [this](const QString&, const QString&) { return FTransfer.path(); };
    }

    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    TestDatabase FDb;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
    QTemporaryDir FTransfer;
};

TEST_F(KlimpExportTest, WritesTheFileOfTheFixtureSchool) {
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    const QString datei = FTransfer.filePath(QStringLiteral("KLIMP.TXT"));
    EXPECT_EQ(ReadAll(datei).toStdString(), ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/KLIMP.TXT")).toStdString());
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform),
              QStringList({QStringLiteral("Die Klassendaten für das Schuljahr 17/18 wurden nach ") + datei +
                           QStringLiteral(" exportiert.")}));
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

TEST_F(KlimpExportTest, TheCommandAsksForTheHalfYearAndWritesTheFile) {
    QString titel;
    OnModal([&titel](QDialog* dialog) {
        titel = dialog->windowTitle();
        Child<QRadioButton>(dialog, "rbHalbjahr1")->setChecked(true);
        Click(dialog, "btOK");
    });
    FModul.actKlimp->trigger();
    EXPECT_EQ(titel, QStringLiteral("Halbjahr 2017/2018"));
    // Today's reporting window leaves out the fixture's moves, so only the head of the file is fixed.
    const QByteArray inhalt = ReadAll(FTransfer.filePath(QStringLiteral("KLIMP.TXT")));
    EXPECT_TRUE(inhalt.startsWith("HDR.KLIMP.04711\r\n013k        0JJNJ JG03   2")) << inhalt.left(60).toStdString();
    EXPECT_EQ(inhalt.count("\r\n"), 2);
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1);
}

TEST_F(KlimpExportTest, TheWorkingTableHasOneRowPerGroupAndGrade) {
    TKlimpDaten& daten = FModul.KlimpDaten();
    daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    daten.OeffneGruppen();
    TSqlQuery& q = daten.qryKlimpMain();
    QStringList zeilen;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList felder;
        for (int i = 0; i < q.ColumnCount(); ++i)
            felder << (q.FieldIsNullByIndex(i) ? QStringLiteral("-") : q.FieldValueByIndex(i).toString());
        zeilen << felder.join(u' ');
    }
    // Id Schulform Jahrgangsstufe Abw-Stufe Gruppe StandortNr Päd.Einheit Eingangsstufe Integrationsklasse
    // Sprachlernklasse Anzahl Weiblich Evangelisch Katholisch Islamisch Sonstige Konfessionslos KeineAngabe leer
    // Abgaenger; 5a's record of 607 without grade and not present gives no row.
    EXPECT_EQ(zeilen,
              QStringList({"121 01 3 - 3k 0 1 1 0 1 2 1 0 0 0 0 0 1 1 0", "111 12 5 5 5a 2 0 0 1 0 5 3 2 1 1 1 0 0 0 1",
                           "111 12 5 6 5a 2 0 0 1 0 1 1 0 0 0 0 1 0 0 0"}));
    EXPECT_EQ(q.FieldName(6), QStringLiteral("Päd. Einheit"));

    // As the review shows it: "Id" hidden, the pupils without denomination summed; the birth years under "Jahrgang".
    QTreeWidget tree;
    int ohneKonfession = -1;
    TTreeTableHelper::Instance().SetupTree(tree, q, ohneKonfession);
    EXPECT_TRUE(tree.isColumnHidden(0));
    EXPECT_EQ(ohneKonfession, 2);
    daten.OeffneZaehlungen(121, 0);
    TTreeTableHelper::Instance().SetupTree(tree, daten.qryGeburtsjahrgaenge(), ohneKonfession,
                                           TKlimpDaten::GeburtsjahrgaengeLabels());
    EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("Jahrgang"));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("2009"));

    daten.qryTestLetztesSchuljahr().Open();
    EXPECT_EQ(daten.qryTestLetztesSchuljahr().FieldAsInteger(QStringLiteral("Anzahl")), 1);
    EXPECT_EQ(daten.VorjahresMuster(), QStringLiteral("%16/%"));
}

TEST_F(KlimpExportTest, LeaversAndArrivalsCountInTheReportingWindowOfTheDay) {
    struct Tag {
        TDateTime heute;
        int gy, igs;   // 5a grade 5: the leaver to a grammar school, the arrival from an IGS
        int obs, foes; // 5a grade 6
    };
    const Tag tage[] = {{kHeute, 1, 1, 1, 1},
                        {TDateTime::EncodeDate(2018, 1, 20), 1, 1, 1, 1},
                        {TDateTime::EncodeDate(2017, 5, 10), 0, 0, 0, 0},
                        {TDateTime::EncodeDate(2017, 11, 1), 1, 1, 1, 1}};
    TKlimpDaten& daten = FModul.KlimpDaten();
    for (const Tag& tag : tage) {
        daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, tag.heute);
        daten.OeffneZaehlungen(111, 5);
        const TKlimpBlock fuenf = daten.Block();
        daten.OeffneZaehlungen(111, 6);
        const TKlimpBlock sechs = daten.Block();
        const std::string tagText = tag.heute.ToDate().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fuenf.WJG[14], tag.gy) << tagText;
        EXPECT_EQ(fuenf.WJG[20], tag.igs) << tagText;
        EXPECT_EQ(sechs.ZJG[0], tag.obs) << tagText;
        EXPECT_EQ(sechs.WJG[21], tag.foes) << tagText;
    }
}

} // namespace
} // namespace verko::test
