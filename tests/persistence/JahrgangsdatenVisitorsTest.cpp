// A pupil's year records through the program's visitors on the test server: the first record saved in the
// pupil's own transaction, the pupil's list read over the three kinds of rows (in a group of this school, at
// another school, current without group), and the guarded update of a record.
#include "CatalogueDbTest.h"
#include "support/SchulnummerOption.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"

namespace verko::test {
namespace {

// The tests work with whole pupils: they build or read one, save it, and compare the table, the
// object and, for saves, the logged order of statements.
class JahrgangsdatenVisitorsTest : public CatalogueDbTest {
protected:
    SchulnummerOption FSchulnummer{QStringLiteral("123")};

    // Returns an unsaved pupil with only name, first name and gender set. No year record is added
    // here, yet the first test expects exactly one after the save.
    static std::unique_ptr<TSchueler> NeuerSchueler() {
        auto schueler = TtiObject::CreateNew<TSchueler>();
        schueler->SetNachname(QStringLiteral("Meier"));
        schueler->SetRufname(QStringLiteral("Tom"));
        schueler->SetGeschlecht(gMaennlich);
        return schueler;
    }

    // The pupil with a freshly read year-record list.
    static std::unique_ptr<TSchueler> GelesenerSchueler(const TOID& oid) {
        // Built empty rather than with CreateNew(), since it stands for a stored pupil. The OID
        // has to be set before Read(), which has nothing else to find the row by.
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = oid;
        schueler->Read();
        schueler->Jahrgangsdaten()->Read();
        return schueler;
    }

    // The changing statements of the committed runs, each run as START ... COMMIT; runs that changed nothing and
    // the identifier generator's statements are left out, the ident number's call is IDENT (a read run's statement,
    // which commits on its own).
    static QStringList Laeufe(const CapturedOpfLog& log) {
        // Finished runs collect in tokens, the statements of the open run in lauf. A log of Start,
        // Prepare "UPDATE jahrgangsdaten SET ...", Commit becomes START, "UPDATE jahrgangsdaten",
        // COMMIT.
        QStringList tokens;
        QStringList lauf;
        bool inLauf = false;
        for (const QString& line : log.Of(lsSQL)) {
            if (line.contains(QStringLiteral("[Start Trans]"))) {
                // Also drops changing statements that were logged outside a run since the last
                // commit or rollback.
                lauf.clear();
                inLauf = true;
            } else if (line.contains(QStringLiteral("[Commit Trans]")) ||
                       line.contains(QStringLiteral("[RollBack Trans]"))) {
                // A run that only read, or only touched next_oid, has gathered nothing and leaves
                // no START and COMMIT behind.
                if (!lauf.isEmpty())
                    tokens << QStringLiteral("START") << lauf
                           << (line.contains(QStringLiteral("Commit")) ? QStringLiteral("COMMIT")
                                                                       : QStringLiteral("ROLLBACK"));
                lauf.clear();
                inLauf = false;
            } else if (line.contains(QStringLiteral("GetUniqueIdentCount"))) {
                (inLauf ? lauf : tokens) << QStringLiteral("IDENT");
            } else if (const qsizetype at = line.indexOf(QStringLiteral("[Prepare] ")); at >= 0) {
                // The offset 10 is the length of "[Prepare] " with its blank. simplified() turns
                // line breaks and indentation into single blanks, so a statement spread over
                // several lines splits into words the same way. As prepares are read and not
                // executions, a statement prepared once and run for several rows counts once.
                const QStringList words = line.mid(at + 10).simplified().split(' ');
                const QString verb = words.value(0).toUpper();
                if (verb != QLatin1String("INSERT") && verb != QLatin1String("UPDATE") &&
                    verb != QLatin1String("DELETE"))
                    continue;
                // The table name is the second word after UPDATE, but the third in INSERT INTO and
                // DELETE FROM.
                const int tableWord = verb == QLatin1String("UPDATE") ? 1 : 2;
                // Keeps the words up to and including the table name, so "INSERT INTO person (Id,
                // ..." is noted as "INSERT INTO person".
                if (words.value(tableWord).compare(QStringLiteral("next_oid"), Qt::CaseInsensitive) != 0)
                    lauf << words.mid(0, tableWord + 1).join(' ');
            }
        }
        // A run still open at the end of the log is not reported.
        return tokens;
    }
};

TEST_F(JahrgangsdatenVisitorsTest, ANewPupilIsSavedWithItsFirstRecordInItsOwnTransactionAndReadsBack) {
    std::unique_ptr<TSchueler> schueler = NeuerSchueler();
    auto adresse = TtiObject::CreateNew<TAdresse>(schueler->Adressen());
    adresse->SetStrasse(QStringLiteral("Lindenweg 3"));
    schueler->Adressen()->Add(std::move(adresse));

    // Created only now, so that it records the save and nothing from the preparation.
    CapturedOpfLog log;
    schueler->Save(true);
    // IDENT stands before START because the ident number is fetched before the pupil's transaction
    // begins.
    EXPECT_EQ(Laeufe(log),
              QStringList({"IDENT", "START", "INSERT INTO person", "INSERT INTO schueler", "INSERT INTO jahrgangsdaten",
                           "INSERT INTO adresse", "COMMIT"}))
        << "the year record is written after the pupil row, in the pupil's transaction";
    // Stops the test here if the record is missing, as Last() below is dereferenced.
    ASSERT_EQ(schueler->Jahrgangsdaten()->Count(), 1);
    TSchuelerJahrgangsdaten* neu = schueler->Last();
    EXPECT_EQ(neu->ObjectState(), posClean);
    // CONCAT_WS skips NULL values, so the nullable columns go through IFNULL to keep their place
    // in the text. There is no WHERE clause, as this pupil's record is the only row in the table.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Id, SchuelerId, GruppeId, Status, IFNULL(FoerderungId, 'NULL'), "
                     "Jahrgangsstufe, Schulform, IFNULL(EndDatum, 'NULL'), IFNULL(LehrmittelausleiheDatum, 'NULL') "
                     "IS NULL) FROM jahrgangsdaten"),
              neu->OID().AsString() + "|" + schueler->OID().AsString() + "|-1|0|NULL|0|0|NULL|0")
        << "a record without level and group designation is the current record without group (-1)";

    // Set only after the save, so the name read back below must come from the school's row and
    // cannot have been stored with the record.
    Exec("UPDATE schule SET Name = 'IGS Mitte'");
    // Reads into a new object, so that the checks see the database and not values left in the
    // saved pupil.
    std::unique_ptr<TSchueler> gelesen = GelesenerSchueler(schueler->OID());
    ASSERT_EQ(gelesen->Jahrgangsdaten()->Count(), 1);
    const TSchuelerJahrgangsdaten* jgd = gelesen->Last();
    EXPECT_EQ(jgd->OID(), neu->OID());
    EXPECT_EQ(jgd->ObjectState(), posClean);
    EXPECT_FALSE(jgd->External());
    EXPECT_EQ(jgd->Schulname(), "IGS Mitte");
    EXPECT_EQ(jgd->Gruppenbezeichnung(), "OhneGruppe") << "the schema's placeholder group -1 names it";
    EXPECT_EQ(jgd->Schulgliederungbezeichnung(), "OhneGruppe");
    EXPECT_EQ(jgd->Jahrgangsstufe(), 0);
    EXPECT_EQ(jgd->Status(), jgdsNormal);
}

// Rows of the three kinds for pupil 50: in group 11 (branch 21, school year "2023/24", grade 7, own level NULL),
// in group 12 named "0", at another school, without group (in a database that lacks the placeholder group -1),
// and one whose group does not exist.
TEST_F(JahrgangsdatenVisitorsTest, ThePupilsListReadsEachKindOfRowInEndDateOrder) {
    // Without this row the GruppeId -1 of record 104 matches no group, and the list must still
    // return the record.
    Exec("DELETE FROM gruppe WHERE Id = -1");
    Exec("UPDATE schule SET Name = 'IGS Mitte'");
    Exec("INSERT INTO schuljahr (Id, Bezeichnung) VALUES (31, '2023/24')");
    Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (21, 4, 31)");
    Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (11, '7b', 7, 21), "
         "(12, '0', 7, 21)");
    // Record 101 carries its own texts because it has no group. 102 and 103 leave level and texts
    // NULL, to be filled from group and school, and 104 has a level but no end date.
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Jahrgangsstufe, EndDatum, Status, "
         "Schulname, Schulgliederungbezeichnung, Gruppenbezeichnung, Schulform, LehrmittelGezahlterBetrag, "
         "Klassensprecher, Landesschuelerrat, FoerderungId) VALUES "
         "(101, 3, 50, NULL, 4, '2019-07-31', 8, 'GS Celle', '2018/19', '4a', 9, 12.34565, 1, 1, 300), "
         "(102, 0, 50, 11, NULL, '2024-07-31', 1, NULL, NULL, NULL, NULL, 0, 0, 0, NULL), "
         "(103, 0, 50, 12, NULL, '2020-07-31', 1, NULL, NULL, NULL, NULL, 0, 0, 0, NULL), "
         "(104, 0, 50, -1, 8, NULL, 0, NULL, NULL, NULL, 0, 0, 0, 0, NULL)");

    // This test inserts no person or schueler row for pupil 50; the year records alone carry the
    // id.
    std::unique_ptr<TSchueler> schueler = GelesenerSchueler(TOID(50));
    struct Case {
        const char* name;
        const char* erwartet; // Id|External|Schulname|Gliederung|Gruppe|Stufe|JGStufeNull|SchulformId|Status
    } cases[] = {
        {"another school: the stored texts", "101|1|GS Celle|2018/19|4a|4|0|9|8"},
        {"a group of this school: school, school year and group, the group's level",
         "102|0|IGS Mitte|2023/24|7b|7|1|4|1"},
        {"current without group, open, last: read, not a failure", "104|0|IGS Mitte|||8|0||0"},
    };
    const TSchuelerJahrgangsdatenListe& liste = *schueler->Jahrgangsdaten();
    // Also protects the loop, which indexes the list and the three cases together.
    ASSERT_EQ(liste.Count(), 3) << "the record in the group named \"0\" is left out";
    // The order is by end date with the open record last. MySQL sorts NULL first in ascending
    // order, so a plain sort by EndDatum would put 104 at the front.
    for (int i = 0; i < 3; ++i) {
        const TSchuelerJahrgangsdaten& jgd = *liste.Items(i);
        // Level and JGStufeNull belong together: 102 reports level 7 from its group, while the
        // flag 1 records that its own column is NULL. For 104 the stored Schulform 0 reads as a
        // null id and gives an empty field.
        const QString zeile = QStringList({jgd.OID().AsString(), QString::number(jgd.External()), jgd.Schulname(),
                                           jgd.Schulgliederungbezeichnung(), jgd.Gruppenbezeichnung(),
                                           QString::number(jgd.Jahrgangsstufe()), QString::number(jgd.JGStufeNull()),
                                           jgd.SchulformId().IsNull() ? QString() : jgd.SchulformId().AsString(),
                                           QString::number(jgd.Status())})
                                  .join('|');
        EXPECT_EQ(zeile, cases[i].erwartet) << cases[i].name;
        EXPECT_EQ(jgd.ObjectState(), posClean) << cases[i].name;
    }
    const TSchuelerJahrgangsdaten& extern_ = *liste.Items(0);
    EXPECT_EQ(extern_.UpdateCount(), 3);
    EXPECT_EQ(extern_.UUpdateCount(), 3);
    // The raw value counts ten-thousandths, so 123456 is 12.3456. The stored 12.34565 has a fifth
    // decimal, which is dropped here and does not round up to 123457.
    EXPECT_EQ(extern_.LehrmittelGezahlterBetrag(), Currency::FromRaw(123456)) << "the float rounded to 4 decimals";
    EXPECT_EQ(extern_.Klassensprecher(), jgkKlassensprecher);
    EXPECT_TRUE(extern_.Landesschuelerrat());
    EXPECT_EQ(extern_.FoerderungId(), TOID(300));
    EXPECT_EQ(extern_.EndDatum(), TDateTime::EncodeDate(2019, 7, 31));
    EXPECT_TRUE(liste.Items(2)->EndDatum().IsEmpty());

    // Added only now because it makes every later read of this pupil's list fail. Group 999 is
    // neither NULL, nor -1, nor an existing group, so the record fits none of the three kinds.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId) VALUES (105, 50, 999)");
    // A new pupil with just its OID set; the pupil itself is not read, so the exception can come
    // only from the list.
    auto kaputt = std::make_unique<TSchueler>();
    kaputt->OID() = TOID(50);
    try {
        kaputt->Jahrgangsdaten()->Read();
        ADD_FAILURE() << "a group that does not exist must fail the read";
    } catch (const std::exception& e) {
        // Looks for the sentence within the message, so text around it does not matter. The
        // record's Id 105 has to appear in it.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            "Die Art der Jahrgangsdaten mit der Id 105 kann nicht eindeutig bestimmt werden."))
            << e.what();
    }
}

TEST_F(JahrgangsdatenVisitorsTest, AChangedRecordIsWrittenGuardedAndKeepsItsFixedColumns) {
    Exec("UPDATE schule SET Name = 'IGS Mitte'");
    Exec("INSERT INTO schuljahr (Id, Bezeichnung) VALUES (31, '2023/24')");
    Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (21, 4, 31)");
    Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (11, '7b', 7, 21)");
    // Starts at version 4 with a NULL level and a support id for which this test adds no catalogue
    // entry, the two columns whose handling on writing is checked below.
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Jahrgangsstufe, FoerderungId) "
         "VALUES (102, 4, 50, 11, NULL, 999)");
    std::unique_ptr<TSchueler> schueler = GelesenerSchueler(TOID(50));
    ASSERT_EQ(schueler->Jahrgangsdaten()->Count(), 1);
    // Refers to an object in the pupil's list, so it is valid only as long as schueler lives and
    // keeps that record.
    TSchuelerJahrgangsdaten& jgd = *schueler->Last();
    jgd.SetStatus(jgdsWiederholung);
    jgd.SetEndDatum(TDateTime::EncodeDate(2024, 7, 31));
    // 255000 ten-thousandths are 25.5, the amount expected in the table below.
    jgd.SetLehrmittelGezahlterBetrag(Currency::FromRaw(255000));
    jgd.SetSchuelersprecher(jssStellvertreter);

    CapturedOpfLog log;
    // Saves through the pupil, although only the record has changed. The log must show a single
    // UPDATE, with no write to the person or schueler row.
    schueler->Save(false);
    EXPECT_EQ(Laeufe(log), QStringList({"START", "UPDATE jahrgangsdaten", "COMMIT"}));
    // The version moves from 4 to 5. Level 7, which the object reports from its group, must not
    // end up in the record's own column.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', UpdateCount, SchuelerId, GruppeId, IFNULL(Jahrgangsstufe, 'NULL'), "
                     "IFNULL(FoerderungId, 'NULL'), Status, EndDatum, LehrmittelGezahlterBetrag, Schuelersprecher, "
                     "IFNULL(Schulname, 'NULL')) FROM jahrgangsdaten"),
              "5|50|11|NULL|NULL|6|2024-07-31 00:00:00|25.5|2|NULL")
        << "the stored NULL level stays NULL, a support no longer in the catalogue is written NULL, the pupil, "
           "the group and the texts are left alone";
    EXPECT_EQ(jgd.ObjectState(), posClean);
    // The object follows the row to 5, so that a further save would compare with the right
    // version.
    EXPECT_EQ(jgd.UpdateCount(), 5);

    // Stands for a save by someone else: the row is now at 9 while the object still holds 5, so
    // the next guarded update matches no row.
    Exec("UPDATE jahrgangsdaten SET UpdateCount = 9");
    jgd.SetStatus(jgdsAbgang);
    EXPECT_ANY_THROW(schueler->Save(false));
    // Still 6, the status from the first save, so nothing of the refused change was written.
    EXPECT_EQ(Scalar("SELECT Status FROM jahrgangsdaten"), "6");
    EXPECT_EQ(jgd.ObjectState(), posUpdate) << "a refused save leaves the change for a retry";
}

} // namespace
} // namespace verko::test
