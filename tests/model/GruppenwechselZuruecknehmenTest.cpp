// The take-back of a pupil's last group change or admission from the pupil object: which kind it is, the
// question, the report, and what the database holds afterwards. The pupil's model objects are built in the test
// (as read, posClean); its year records in the database are the fixture's.
#include "model/Schueler.h"

#include "DirectSqlTestSupport.h"
#include "FilterTestSupport.h"
#include "ModelTestSupport.h"
#include "db/SqlTestConnection.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/VerkoLog.h"
#include "support/ScriptedUserInteraction.h"

namespace verko::test {
namespace {

// The ids refer to rows inserted by earlier statements, so parents come before children. The
// jahrgangsdaten statement has to stay at index 6, because the table-driven test runs kFixture[6]
// again to restore these rows.
const char* const kFixture[] = {
    "INSERT INTO schulform (Id, Bezeichnung, Kuerzel) VALUES (10, 'Oberschule', 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung) VALUES (100, '22/23'), (200, '23/24')",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100), (210, 10, 200)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 110), "
    "(211, '6a', 6, 210)",
    "INSERT INTO person (Id, Rufname, Nachname) VALUES (1001, 'Anna', 'Alt')",
    "INSERT INTO schueler (Id) VALUES (1001)",
    // 500 from another school, 501 ended by the group change into 6a, 502 the current record.
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, EndDatum) VALUES (500, 1001, NULL, 1, "
    "'2022-07-31'), (501, 1001, 111, 10, '2023-07-31'), (502, 1001, 211, 0, NULL)",
};

class GruppenwechselZuruecknehmenTest : public ModelDatabaseTest {
protected:
    GruppenwechselZuruecknehmenTest() {
        SetVerkoLog(std::make_unique<tVerkoLog>(SqlParamsFor(FDb.Db())));
        for (const char* sql : kFixture)
            FDb.Db().Exec(QString::fromUtf8(sql));
        schueler.OID().SetAsInteger(1001);
        schueler.SetNachname(QStringLiteral("Alt"));
        schueler.SetRufname(QStringLiteral("Anna"));
        // The state is set after the setters, so it is posClean whatever they did to it.
        schueler.SetObjectState(posClean);
        aktuell.OID().SetAsInteger(502);
        aktuell.SetObjectState(posClean);
    }
    // This body runs before the base class gives up FDb, so the log, which works on that
    // connection, is gone before the database is.
    ~GruppenwechselZuruecknehmenTest() override { SetVerkoLog(nullptr); }

    // The pupil's list in the model: the records with these keys (500 from another school).
    void Liste(std::initializer_list<int> ids) {
        // The records are appended, not replaced: a test that calls this more than once has to
        // clear the list first.
        for (const int id : ids) {
            auto jgd = std::make_unique<TSchuelerJahrgangsdaten>();
            jgd->OID().SetAsInteger(id);
            jgd->SetExternal(id == 500);
            jgd->SetObjectState(posClean);
            schueler.Jahrgangsdaten()->Add(std::move(jgd));
        }
        schueler.Jahrgangsdaten()->SetObjectState(posClean);
    }
    QStringList Jahrgangsdaten() const {
        return verko::test::Rows(FDb.Db(),
                                 QStringLiteral("SELECT Id, Status, GruppeId FROM jahrgangsdaten ORDER BY Id"));
    }

    TSchueler schueler;
    TAktiveJahrgangsdaten aktuell;
    ScriptedUserInteraction ui;
    // The fixture's three records in the format of Jahrgangsdaten(), for the cases where nothing
    // may have changed.
    const QStringList vorher{"500|1|NULL", "501|10|111", "502|0|211"};
};

TEST_F(GruppenwechselZuruecknehmenTest, KindReportAndDatabasePerCase) {
    struct Case {
        const char* name;
        std::initializer_list<int> liste;
        int aktuellId;
        QStringList meldungen;
        QStringList danach;
    };
    // The model's list decides the kind, not the table. In the second case 501 is still in the
    // table as the ended record before 502, but the list holds 500 and 502, so the call counts as
    // an admission: 502 is kept with GruppeId -1 and 501 is not touched.
    const Case cases[] = {
        {"group change: the record before is current again",
         {501, 502},
         502,
         {"Gruppenwechsel zurückgenommen:\"Alt, Anna\" ist nun in der Gruppe 5a [22/23 - OBS]"},
         {"500|1|NULL", "501|0|111"}},
        {"admission after a stay at another school: the record stays, without group",
         {500, 502},
         502,
         {"Aufnahme zurückgenommen:\"Alt, Anna\" ist nun in der Liste der \"Schüler ohne Gruppenzuordnung\""},
         {"500|1|NULL", "501|10|111", "502|0|-1"}},
        {"not the current record: nothing changes",
         {501, 502},
         501,
         {"Gruppenwechsel-Rücknahme nur aus aktueller Gruppe heraus möglich: \"Alt, Anna\" bleibt in seiner Gruppe"},
         {"500|1|NULL", "501|10|111", "502|0|211"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case deletes 502 and reopens 501, so the rows are put back before each case.
        FDb.Db().Exec("DELETE FROM jahrgangsdaten");
        FDb.Db().Exec(QString::fromUtf8(kFixture[6]));
        // Without this the second case would run with 501, 502, 500, 502 in the list and no longer
        // be an admission.
        schueler.Jahrgangsdaten()->Clear();
        Liste(c.liste);
        aktuell.OID().SetAsInteger(c.aktuellId);
        QStringList meldungen;
        bool aktualisieren = false;

        schueler.GruppenwechselZuruecknehmen(aktuell, aktualisieren, &meldungen, ui, SqlParamsFor(FDb.Db()));

        EXPECT_EQ(meldungen, c.meldungen);
        EXPECT_EQ(Jahrgangsdaten(), c.danach);
        // The flag starts as false in each pass, so the call itself sets it, even in the case that
        // is refused.
        EXPECT_TRUE(aktualisieren);
    }
    // With a list passed there is neither a question nor a message box; the refusal goes into the
    // list as well.
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(GruppenwechselZuruecknehmenTest, WithoutAListTheUserIsAskedAndToldTheResult) {
    Liste({501, 502});
    const QString frage = QStringLiteral("Wollen Sie wirklich den Gruppenwechsel von \"Alt, Anna\" zurücknehmen?");
    bool aktualisieren = false;

    // The answer is laid down before the call that asks for it. After No the rows and the model
    // must still allow the second attempt below.
    ui.Answer(TUserAnswer::No);
    schueler.GruppenwechselZuruecknehmen(aktuell, aktualisieren, nullptr, ui, SqlParamsFor(FDb.Db()));
    EXPECT_EQ(Jahrgangsdaten(), vorher);

    ui.Answer(TUserAnswer::Yes);
    schueler.GruppenwechselZuruecknehmen(aktuell, aktualisieren, nullptr, ui, SqlParamsFor(FDb.Db()));
    EXPECT_EQ(Jahrgangsdaten(), (QStringList{"500|1|NULL", "501|0|111"}));

    // Call 0 is the question answered No, call 1 the one answered Yes and call 2 the result; No
    // brings no message of its own. The ASSERT keeps the indexes below in range.
    ASSERT_EQ(ui.Calls().size(), 3u) << ui.Transcript().toStdString();
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("Bestätigen"));
    EXPECT_EQ(ui.Calls()[0].text, frage);
    EXPECT_EQ(ui.Calls()[0].defaultButton, TUserAnswer::No);
    // Caption and text are separate here, whereas the list receives both in one string, joined by
    // a colon.
    EXPECT_EQ(ui.Calls()[2].caption, QStringLiteral("Gruppenwechsel zurückgenommen"));
    EXPECT_EQ(ui.Calls()[2].text, QStringLiteral("\"Alt, Anna\" ist nun in der Gruppe 5a [22/23 - OBS]"));
}

TEST_F(GruppenwechselZuruecknehmenTest, AFailedRemovalIsNotReportedAsTakenBack) {
    Liste({501, 502});
    // With the table renamed, the removal fails at the special-needs rows, and what it did before
    // that has to be rolled back.
    FDb.Db().Exec("RENAME TABLE jgdsonderpaed TO jgdsonderpaed_weg");
    QStringList meldungen;
    bool aktualisieren = false;

    schueler.GruppenwechselZuruecknehmen(aktuell, aktualisieren, &meldungen, ui, SqlParamsFor(FDb.Db()));

    EXPECT_EQ(meldungen, QStringList{});
    EXPECT_EQ(Jahrgangsdaten(), vorher);
    EXPECT_TRUE(aktualisieren);
    // The failure is shown through ui although a list was passed, unlike the refusal, and the list
    // stays empty.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_TRUE(ui.Calls()[0].text.startsWith(QStringLiteral("Fehler beim Verbinden: ")));
}

} // namespace
} // namespace verko::test
