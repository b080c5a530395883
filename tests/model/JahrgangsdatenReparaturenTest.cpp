// The repairs after the login against a database that needs each of them, run in the main window's order, and
// the counts by sex of a branch, a year and the pupils without group.
#include "model/HelperJahrgangsdatenReparaturen.h"

#include "DirectSqlTestSupport.h"
#include "FilterTestSupport.h"
#include "base/StringList.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "model/FilterEnvironment.h"
#include "model/Kurs.h"
#include "model/KursBelegungRoutinen.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// Ids are grouped by table: 60x pupil records, 70x course entries, 80x special needs, 90x
// addresses, 95x contacts, 98x attribute values. Course entries and special needs hang on records
// that are partly deleted, so their fate can be read off as well. The order of the last statements
// matters: the index on attributwert has to go before the pair 981 and 982 can be inserted, and
// the index on adresse is added so that the pass finds one to drop. Branch 220 stays without
// groups for the zero counts.
const char* const kFixture[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (200, '23/24')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200), (220, 10, 200)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (211, '6a', 6, 210)",
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Eins', 'w'), "
    "(1002, 'Ben', 'Zwei', 'm'), (1003, 'Cora', 'Drei', 'w'), (1004, 'Dirk', 'Vier', 'm'), "
    "(1005, 'Eva', 'Fuenf', 'x')",
    "INSERT INTO schueler (Id, Abgangsdatum) VALUES (1001, NULL), (1002, NULL), (1003, '2024-07-31'), "
    "(1004, NULL), (1005, NULL)",
    // 1001: a record without group beside a current one in 6a (superseded). 1002: only an ended record in 6a
    // that did not end on a leaving date (kept). 1003: left on the day its 6a record ended (superseded). 1004:
    // a record marked OHNEGRUPPE from an import, whatever else. 1005: only without group.
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum, Gruppenbezeichnung) VALUES "
    "(601, 1001, -1, 0, NULL, NULL), (602, 1001, 211, 0, NULL, NULL), "
    "(603, 1002, -1, 0, NULL, NULL), (604, 1002, 211, 1, '2024-07-30', NULL), "
    "(605, 1003, -1, 0, NULL, NULL), (606, 1003, 211, 4, '2024-07-31', NULL), "
    "(607, 1004, NULL, 1, NULL, 'OhneGruppe'), (608, 1004, 211, 0, NULL, NULL), "
    "(609, 1005, -1, 0, NULL, NULL)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, BewertungsArt1, BewertungsWert1, BewertungsArt2, BewertungsWert2) "
    "VALUES (701, 601, 1, 1, 1, 1), (702, 602, 5, 2, 3, 3), (703, 607, 0, NULL, 4, 4)",
    "INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID) VALUES (801, 601), (802, 603), (803, 607)",
    "INSERT INTO ort (Id, Name) VALUES (1, 'Hier')",
    // 1001 has two main residences of kind 1; 1002 two of kind 0, which do not count.
    "INSERT INTO adresse (Id, PersonId, Strasse, OrtId, Hauptwohnsitz, OPNV) VALUES "
    "(901, 1001, 'Weg 1', 1, 1, 'Bus'), (902, 1001, 'Weg 2', 1, 1, NULL), (903, 1002, 'Weg 3', 1, 0, 'Bahn'), "
    "(904, 1002, 'Weg 4', 1, 0, 'Bus'), (905, 1003, '', 1, 1, NULL), (906, 1003, NULL, 1, 2, NULL), "
    "(907, 1004, 'Weg 7', NULL, 1, NULL)",
    "INSERT INTO kontakt (Id, PersonId, Adresse) VALUES (951, 1001, 'a@b'), (952, 1001, ''), (953, 1002, NULL)",
    "ALTER TABLE adresse ADD INDEX Ix_Hauptwohnsitz_PersonId (Hauptwohnsitz, PersonId)",
    "ALTER TABLE attributwert DROP INDEX Ix_TypID_SchuelerID",
    "INSERT INTO attributwert (Id, TypId, SchuelerId) VALUES (981, 1, 1001), (982, 1, 1001), (983, 2, 1001)",
};

// The repair pass of the main window in its order, as far as these routines go.
QStringList Reparaturlauf(IUserInteraction& ui, const TSqlConnectionParams& params) {
    BewertungsArtenBereinigen(params);
    // With -1 the routine covers the records of all pupils; a pupil's id in its place limits it to
    // that pupil.
    EXPECT_TRUE(DeleteJahrgangsdatenOhneGruppeUndStatus0(-1, ui, params));
    const int adressen = DeleteLeereAdressen(ui, params);
    const int kontakte = DeleteLeereKontakte(ui, params);
    // The drop runs only while the index exists, so a second pass skips it and does not run into
    // an error for a missing index.
    if (IndexAdresseVorhanden(ui, params)) {
        EXPECT_TRUE(Drop_Index_Adresse(ui, params));
    }
    TStringList doppelte;
    DoppelteHauptwohnsitzeListe(doppelte, ui, params);
    // The duplicates have to go first, because the unique index cannot be built over them. Once
    // the index exists, the short circuit skips both the deletion and the adding.
    if (!IndexAttributWertVorhanden(ui, params) && DeleteDoppelteAttributWerte(ui, params))
        Add_Index_AttributWert(ui, params);
    // The result is the two numbers of deleted rows followed by one entry for each pupil with
    // several main residences, so the list has just two entries if there are none.
    return QStringList{QString::number(adressen), QString::number(kontakte)} + doppelte.Items();
}

// GoogleTest builds a new object for each test, so each one starts from the unrepaired fixture,
// and what one test deletes has to be set up by no other.
class ReparaturenTest : public ::testing::Test {
protected:
    ReparaturenTest() {
        // The log writes through connections to this test's own database, which is why the tests
        // can read its entries from the table log there.
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(db)));
        for (const char* sql : kFixture)
            db.Exec(QString::fromUtf8(sql));
    }
    // The destructor's body runs before the members are destroyed, so the log is taken away while
    // db still exists.
    ~ReparaturenTest() override { SetVerkoLog(nullptr); }

    // Every table the repairs touch, and the indexes.
    QStringList Stand() const {
        // Each row becomes one string with its columns joined by "|", and NULL appears as text.
        // Sorting by id makes two snapshots comparable. The index query is unsorted, which does no
        // harm after a pass: only one of the two indexes is left then, and its two rows read the
        // same.
        return Rows(db, "SELECT Id, SchuelerId, GruppeId FROM jahrgangsdaten ORDER BY Id") +
               Rows(db, "SELECT Id, JahrgangsdatenId, BewertungsArt1, BewertungsWert1, BewertungsArt2, "
                        "BewertungsWert2 FROM belegung ORDER BY Id") +
               Rows(db, "SELECT Id FROM jgdsonderpaed ORDER BY Id") + Rows(db, "SELECT Id FROM adresse ORDER BY Id") +
               Rows(db, "SELECT Id FROM kontakt ORDER BY Id") +
               Rows(db, "SELECT TypId, SchuelerId FROM attributwert ORDER BY 1, 2") +
               Rows(db, QStringLiteral("SELECT table_name, index_name FROM information_schema.statistics WHERE "
                                       "table_schema = '%1' AND index_name IN ('Ix_Hauptwohnsitz_PersonId', "
                                       "'Ix_TypID_SchuelerID')")
                            .arg(db.Name()));
    }

    TestDatabase db;
    ScriptedUserInteraction ui;
};

TEST_F(ReparaturenTest, ThePassRepairsEachCaseAndASecondPassChangesNothing) {
    const QStringList bericht = Reparaturlauf(ui, SqlParamsFor(db));

    // Deleted are the addresses 905 and 906 (street empty or NULL) and 907 (no place), then the
    // contacts 952 and 953. Doubled main residences are only reported, not deleted, so 901 and 902
    // both remain below.
    EXPECT_EQ(bericht, (QStringList{"3", "2", "1001, Anna Eins"}));
    const QStringList stand = Stand();
    // The course entries 701 and 703 are gone together with their records 601 and 607. In 702 only
    // the first kind, 5, is cleared along with its value, while the kind 3 is kept as the highest
    // one allowed. The attribute values are read without their id, so it does not matter which of
    // the two equal rows survives.
    EXPECT_EQ(stand,
              (QStringList{// superseded records 601, 605 and the OHNEGRUPPE record 607 are gone
                           "602|1001|211", "603|1002|-1", "604|1002|211", "606|1003|211", "608|1004|211", "609|1005|-1",
                           // grade kinds above 3 cleared
                           "702|602|0|NULL|3|3",
                           // special needs of the deleted records gone
                           "802",
                           // addresses without street or place and contacts without text gone
                           "901", "902", "903", "904", "951",
                           // one of the duplicate attribute values gone, the unique index added
                           "1|1001", "2|1001", "attributwert|Ix_TypID_SchuelerID", "attributwert|Ix_TypID_SchuelerID"}))
        << "the index over two columns has a statistics row per column";
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();

    const QStringList zweiterBericht = Reparaturlauf(ui, SqlParamsFor(db));

    // Nothing is left to delete, but the doubled residence is still there and is reported again.
    EXPECT_EQ(zweiterBericht, (QStringList{"0", "0", "1001, Anna Eins"}));
    EXPECT_EQ(Stand(), stand);
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(ReparaturenTest, ThreeEqualAttributeValuesNeedTwoPassesBeforeTheIndex) {
    // With 981 and 982 this makes three rows for type 1 of pupil 1001. One call removes one row of
    // such a set: three become two, on which the unique index still fails, and the second call
    // leaves one.
    db.Exec("INSERT INTO attributwert (Id, TypId, SchuelerId) VALUES (984, 1, 1001)");
    const TSqlConnectionParams params = SqlParamsFor(db);

    ASSERT_TRUE(DeleteDoppelteAttributWerte(ui, params));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM attributwert WHERE TypId = 1").toInt(), 2);
    EXPECT_FALSE(Add_Index_AttributWert(ui, params));
    // The failure reaches the user as a single message as well as the caller as false.
    ASSERT_EQ(ui.Texts(TUserCallKind::Inform).size(), 1);
    EXPECT_TRUE(ui.Texts(TUserCallKind::Inform)[0].startsWith(QStringLiteral("Fehler bei Add_Index_AttributWert: ")));
    EXPECT_FALSE(IndexAttributWertVorhanden(ui, params));

    ASSERT_TRUE(DeleteDoppelteAttributWerte(ui, params));
    EXPECT_TRUE(Add_Index_AttributWert(ui, params));
    EXPECT_TRUE(IndexAttributWertVorhanden(ui, params));
}

TEST_F(ReparaturenTest, TheChangingRepairsAreLoggedTheIndexChangesAndGradeKindsNot) {
    Reparaturlauf(ui, SqlParamsFor(db));

    // Each entry has a line of its own before the SQL, so the text is compared from behind the
    // first line break. Ordering by id gives the order of the pass.
    const QStringList eintraege =
        Rows(db, "SELECT SUBSTRING(Statment, LOCATE('\\n', Statment) + 1) FROM log ORDER BY Id");
    // Four of the steps write an entry: the records without group, addresses, contacts and
    // attribute values. A routine that runs several statements still makes one entry.
    ASSERT_EQ(eintraege.size(), 4) << eintraege.join('\n').toStdString();
    EXPECT_TRUE(eintraege[0].startsWith(QStringLiteral("drop temporary table if exists jgds;")));
    EXPECT_TRUE(eintraege[1].startsWith(QStringLiteral("DELETE FROM adresse")));
    EXPECT_TRUE(eintraege[2].startsWith(QStringLiteral("DELETE FROM kontakt")));
    EXPECT_TRUE(eintraege[3].startsWith(QStringLiteral("create temporary table aw")));
}

TEST_F(ReparaturenTest, ASinglePupilLeavesTheOthersAlone) {
    ASSERT_TRUE(DeleteJahrgangsdatenOhneGruppeUndStatus0(1003, ui, SqlParamsFor(db)));

    // Only 605 of pupil 1003 is gone. 601 and 607, which a pass over all pupils deletes, are still
    // there. The check for NULL is needed for 607, since a comparison with -1 does not match NULL.
    EXPECT_EQ(Rows(db, "SELECT Id FROM jahrgangsdaten WHERE GruppeId = -1 OR GruppeId IS NULL ORDER BY Id"),
              (QStringList{"601", "603", "607", "609"}));
}

TEST_F(ReparaturenTest, ForeignLanguageTypeAndTransportValues) {
    db.Exec("INSERT INTO kurs (Id, TypId, SchulgliederungId) VALUES (301, 3, 210)");
    db.Exec("UPDATE belegung SET KursId = 301 WHERE Id IN (701, 702)");

    TKurs kurs;
    // Only the id is set on the object; the type 3 expected below stands in the row of course 301.
    // Entry 703 belongs to no course and keeps 0.
    kurs.OID().SetAsInteger(301);
    KursFremdsprachentypInBelegungenSetzen(kurs, SqlParamsFor(db));

    EXPECT_EQ(Rows(db, "SELECT Id, FremdsprachenTyp FROM belegung ORDER BY Id"),
              (QStringList{"701|3", "702|3", "703|0"}));
    EXPECT_EQ(db.Scalar("SELECT Params FROM log").toString(), QStringLiteral("KursID := '301'"));

    TStringList werte;
    // The old entry shows that the list is emptied before it is filled. "Bus" is stored for two
    // addresses and comes back once.
    werte.Add(QStringLiteral("alt"));
    EXPECT_EQ(GetOPNVWerte(werte, SqlParamsFor(db)), 0);
    EXPECT_EQ(werte.Items(), (QStringList{"", "Bahn", "Bus"}));
}

// Leavers hidden or shown, as the options would say.
class Abgaenger : public IFilterEnvironment {
public:
    // The previous environment is read in the initializer list, before this object installs
    // itself, so the destructor can put it back. Objects of this class must therefore end in the
    // reverse order of their creation.
    explicit Abgaenger(bool ausblenden) : FAusblenden(ausblenden), FPrevious(InstalledFilterEnvironment()) {
        SetFilterEnvironment(this);
    }
    ~Abgaenger() override { SetFilterEnvironment(FPrevious); }
    bool AbgaengerAusblenden() const override { return FAusblenden; }
    bool FindSonderpaedBezeichnung(qint64, QString&) const override { return false; }

private:
    bool FAusblenden;
    const IFilterEnvironment* FPrevious;
};

TEST_F(ReparaturenTest, CountsBySex) {
    // Group 6a: Anna (current), Ben (ended), Cora (left), Dirk (current), Eva (no count: sex "x"); Dirk is abroad.
    db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (610, 1005, 211, 0)");
    // The stay runs from yesterday to tomorrow, so it covers the current day whenever the test
    // runs.
    db.Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES (991, 'Auslandsaufenthalt', "
            "CURDATE() - INTERVAL 1 DAY, CURDATE() + INTERVAL 1 DAY, 1004)");
    TFilter filter(ffoApplication);
    struct Case {
        const char* name;
        bool ausblenden;
        bool aktiv;
        const char* schulgliederung; // weiblich|maennlich|Summe of branch 210
        const char* schuljahr;
        const char* ohneGruppe;
    };
    // No repair has run here, so the superseded records 601 and 605 still count as without group:
    // Anna, Cora and Ben give 2|1|3, while Dirk's 607, with NULL as group, does not count. This
    // column stays the same in each case. In 6a, hiding leaves only Anna, as Ben's record has
    // ended, Cora has left and Dirk is abroad. The filter alone keeps Dirk, which gives 1|1|2.
    const Case cases[] = {
        {"all records", false, false, "2|2|4", "2|2|4", "2|1|3"},
        {"leavers and pupils away hidden", true, false, "1|0|1", "1|0|1", "2|1|3"},
        // The filter counts the pupils of current records only (leavers excluded).
        {"filter without clauses", false, true, "1|1|2", "1|1|2", "2|1|3"},
    };
    for (const Case& c : cases) {
        // The object lives for one turn of the loop, so the previous environment is back before
        // the next case installs its own.
        const Abgaenger abgaenger(c.ausblenden);
        filter.SetActive(c.aktiv);
        // No count can be -1, so the first call has to write both values for the comparison to
        // hold.
        int w = -1, m = -1;
        int summe = SchuelerGeschlechterSchulgliederung(210, 200, w, m, ui, &filter, SqlParamsFor(db));
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(w).arg(m).arg(summe).toStdString(), c.schulgliederung) << c.name;
        // The year gives the same numbers as branch 210, because the other branch of that year has
        // no pupils.
        summe = SchuelerGeschlechterSchuljahr(200, w, m, ui, &filter, SqlParamsFor(db));
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(w).arg(m).arg(summe).toStdString(), c.schuljahr) << c.name;
        summe = SchuelerOhneGruppeGeschlechter(w, m, ui, &filter, SqlParamsFor(db));
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(w).arg(m).arg(summe).toStdString(), c.ohneGruppe) << c.name;
        // Both variables still hold the counts of the call before, so the routine has to set them
        // to zero even when it finds no pupils.
        summe = SchuelerGeschlechterSchulgliederung(220, 200, w, m, ui, &filter, SqlParamsFor(db));
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(w).arg(m).arg(summe).toStdString(), "0|0|0")
            << c.name << ": a branch without pupils";
    }
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
