// Time-limited procedures, textbook-loan kinds and the special-needs entries of year records on the test server.
#include "CatalogueDbTest.h"

#include "model/BefristeteVorgaengeListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "model/Sonderpaed.h"

namespace verko::test {
namespace {

using BefristeteVorgaengeVisitorsTest = CatalogueDbTest;

// Three rows take part: two written through the list of pupil 700 and row 90 of pupil 800. After
// the save the raw columns are checked first, then a second pupil object with the same identifier
// reads the list, so the later checks cannot be met by values left in the first object.
TEST_F(BefristeteVorgaengeVisitorsTest, ProceduresAreStoredWithNullDatesAndReadBackPerPupil) {
    TSchueler schueler;
    schueler.OID() = TOID(700);
    auto offen = TtiObject::CreateNew<TBefristeterVorgang>();
    offen->SetVorgang(QStringLiteral("Ausland"));
    offen->SetVon(TDateTime::EncodeDate(2024, 2, 1));
    // The identifier exists from CreateNew on and has to be copied here, because the pointer is
    // empty once it has been moved into the list.
    const QString offenId = offen->OID().AsString();
    schueler.BefristeteVorgaenge()->Add(std::move(offen));
    auto ohneDaten = TtiObject::CreateNew<TBefristeterVorgang>();
    ohneDaten->SetVon(TDateTime());
    ohneDaten->SetVorgang(QStringLiteral("Notiz"));
    const QString ohneId = ohneDaten->OID().AsString();
    schueler.BefristeteVorgaenge()->Add(std::move(ohneDaten));
    // Row 90 belongs to another pupil, so the count of 2 further down also shows that the list
    // reads by pupil. Its end lies a month before its start for the single read at the end of the
    // case.
    Exec("INSERT INTO befristetervorgang (Id, UpdateCount, Vorgang, Von, Bis, SchuelerId) VALUES "
         "(90, 2, 'Beurlaubung', '2024-03-01', '2024-02-01', 800)");
    // Fetches and drops the statements logged so far, so that the next call returns what Save()
    // sends and not the INSERT above.
    Writes();
    schueler.BefristeteVorgaenge()->Save();
    EXPECT_EQ(Writes(), QStringList({"INSERT INTO befristetervorgang"})) << "both rows in one statement";
    // CONCAT_WS skips NULL arguments, so without IFNULL an unset end would vanish from the text
    // instead of showing up as a part of its own.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Von, IFNULL(Bis, 'NULL'), SchuelerId) FROM befristetervorgang WHERE Id = " +
                     offenId),
              "2024-02-01 00:00:00|NULL|700");
    // Plain CONCAT gives NULL as soon as one argument is NULL, hence the IFNULL around both dates.
    EXPECT_EQ(
        Scalar("SELECT CONCAT(IFNULL(Von, 'NULL'), IFNULL(Bis, 'NULL')) FROM befristetervorgang WHERE Id = " + ohneId),
        "NULLNULL");

    TSchueler wieder;
    wieder.OID() = TOID(700);
    wieder.BefristeteVorgaenge()->Read();
    ASSERT_EQ(wieder.BefristeteVorgaenge()->Count(), 2);
    const TBefristeterVorgang* gelesen = wieder.BefristeteVorgaenge()->Find(TOID(offenId.toLongLong()));
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->Bis(), gelesen->Von()) << "a stored NULL end reads as the start";
    EXPECT_EQ(gelesen->ObjectState(), posClean);
    EXPECT_TRUE(wieder.BefristeteVorgaenge()->Find(TOID(ohneId.toLongLong()))->Von().IsEmpty());

    // A procedure read by itself, with no pupil or list around it. Row 90 runs from 1 March to 1
    // February, so Bis() gives 1 March; the stored UpdateCount of 2 is taken over unchanged.
    TBefristeterVorgang einzeln;
    einzeln.OID() = TOID(90);
    einzeln.Read();
    EXPECT_EQ(einzeln.Vorgang(), "Beurlaubung");
    EXPECT_EQ(einzeln.Bis(), TDateTime::EncodeDate(2024, 3, 1)) << "an end before the start reads as the start";
    EXPECT_EQ(einzeln.UpdateCount(), 2);
}

// The statements that hide absent pupils use the procedures' own rule: for each stored procedure the SQL condition
// and the model agree on whether its pupil is currently absent.
TEST_F(BefristeteVorgaengeVisitorsTest, TheSqlConditionAgreesWithTheModelOnEveryProcedure) {
    // The dates are SQL text that the server works out from curdate(), which keeps the expected
    // result the same on whatever day the test runs. The position in the table, counted from 1,
    // becomes the identifier of the procedure and of its pupil.
    struct Case {
        const char* text;
        const char* von; // SQL expressions
        const char* bis;
    } cases[] = {
        {"Auslandsaufenthalt", "curdate() - interval 1 day", "curdate() + interval 1 day"},
        {"AUSLAND", "curdate() - interval 1 day", "curdate() + interval 1 day"},
        {"Austausch", "curdate() - interval 1 day", "curdate() + interval 1 day"},
        {"Schüleraustausch", "curdate()", "NULL"},
        {"Schuleraustausch", "curdate()", "curdate()"},
        {"SCHÜLERAUSTAUSCH", "curdate()", "curdate()"},
        {"Beurlaubung", "curdate() - interval 1 day", "NULL"},
        {"Beurlaubung", "curdate() - interval 3 day", "curdate() - interval 1 day"},
        {"Abwesenheit", "curdate() + interval 1 day", "curdate() + interval 2 day"},
        {"Abwesenheit", "curdate() - interval 2 day", "curdate() - interval 5 day"},
        {"Abwesenheit", "curdate() + interval 20 hour", "curdate() + interval 20 hour"},
        {"Abwesenheit", "NULL", "curdate() + interval 1 day"},
        {"", "curdate()", "curdate()"},
        {nullptr, "curdate() - interval 1 day", "curdate() + interval 1 day"},
        // Years of history: procedures long over, and one of them without an end.
        {"Auslandsaufenthalt", "curdate() - interval 5 year", "curdate() - interval 4 year"},
        {"Beurlaubung", "curdate() - interval 3 year", "NULL"},
        {"Schüleraustausch", "curdate() - interval 2 year", "curdate() - interval 2 year + interval 3 month"},
        {"Notiz", "curdate() - interval 1 year", "curdate() + interval 1 year"},
    };
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        // The first arg() fills both places of %1, so each pupil gets exactly one procedure. The
        // second fills %2 to %4: a text is quoted, a null pointer becomes the SQL keyword NULL,
        // and the dates stay unquoted so that the server evaluates them.
        Exec(QStringLiteral("INSERT INTO befristetervorgang (Id, UpdateCount, Vorgang, Von, Bis, SchuelerId) VALUES "
                            "(%1, 0, %2, %3, %4, %1)")
                 .arg(id)
                 .arg(c.text ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.text)) : QStringLiteral("NULL"),
                      QLatin1String(c.von), QLatin1String(c.bis)));
    }
    // GROUP_CONCAT folds the matching pupils into one value that Scalar can fetch, in ascending
    // order like the loop over the model below. The alias passed in has to be the one used in the
    // FROM clause.
    const QString sql = QStringLiteral("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM befristetervorgang bv "
                                       "WHERE ") +
                        TBefristeterVorgang::AktuellAbgaengerRelevantSQL(QStringLiteral("bv"));
    // Skipping empty parts turns an empty text into an empty list; a plain split would give a list
    // holding one empty string.
    const QStringList abwesendSql = Scalar(sql).split(',', Qt::SkipEmptyParts);
    // The condition once matched the pattern first and the dates after it; the order of its terms changes no row.
    const QString musterZuerst =
        QStringLiteral("SELECT GROUP_CONCAT(SchuelerId ORDER BY SchuelerId) FROM befristetervorgang bv WHERE "
                       "(bv.Vorgang COLLATE utf8mb4_bin REGEXP '[Ss][Cc][Hh]ü[Ll][Ee][Rr][Aa][Uu][Ss][Tt][Aa][Uu]"
                       "[Ss][Cc][Hh]|[Aa][Uu][Ss][Ll][Aa][Nn][Dd]|[Aa][Bb][Ww][Ee][Ss][Ee][Nn][Hh][Ee][Ii][Tt]|"
                       "[Bb][Ee][Uu][Rr][Ll][Aa][Uu][Bb][Uu][Nn][Gg]') and date(ifnull(bv.Von, '1899-12-30')) <= "
                       "curdate() and curdate() <= greatest(date(ifnull(bv.Von, '1899-12-30')), "
                       "date(ifnull(bv.Bis, '1899-12-30')))");
    // The binary collation tells letter case and accents apart, so the pattern lists both cases of
    // the plain letters but just the small ü. That is why neither "Schuleraustausch" nor
    // "SCHÜLERAUSTAUSCH" matches. A missing date counts as 1899-12-30, and greatest() lifts an end
    // before the start up to the start.
    EXPECT_EQ(abwesendSql, Scalar(musterZuerst).split(',', Qt::SkipEmptyParts));
    QStringList abwesendModell;
    for (int i = 1; i <= id; ++i) {
        TSchueler schueler;
        schueler.OID() = TOID(i);
        schueler.BefristeteVorgaenge()->Read();
        if (schueler.BefristeteVorgaenge()->IstAktuellAbgaenger())
            abwesendModell << QString::number(i);
    }
    EXPECT_EQ(abwesendSql, abwesendModell);
    // The fixed list keeps two equally wrong answers from passing. Row 4 starts today without an
    // end, so it lasts for today; row 7 does the same from yesterday and is over. Row 11 starts at
    // 20:00 today, and the comparison is by date, so it counts. Row 12 has no start and is taken
    // as begun long ago. Row 9 begins tomorrow, and row 18 is running but its text does not match.
    EXPECT_EQ(abwesendModell, QStringList({"1", "2", "4", "11", "12"}));
}

TEST_F(BefristeteVorgaengeVisitorsTest, OnlyTheFirstListOfARunIsRead) {
    Exec("INSERT INTO befristetervorgang (Id, UpdateCount, Vorgang, Von, SchuelerId) VALUES "
         "(91, 0, 'A', '2024-01-01', 700), (92, 0, 'B', '2024-01-01', 800)");
    TSchueler eins;
    eins.OID() = TOID(700);
    TSchueler zwei;
    zwei.OID() = TOID(800);
    TtiObjectList beide;
    // The two lists belong to the pupils on the stack, so this outer list must not delete them as
    // well.
    beide.SetOwnsObjects(false);
    beide.Add(eins.BefristeteVorgaenge());
    beide.Add(zwei.BefristeteVorgaenge());
    // Runs the read task directly on the outer list, which puts both pupils' lists into one
    // visitor run; calling Read() on each would make two runs.
    TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("StandardTask_Read"), beide);
    EXPECT_EQ(eins.BefristeteVorgaenge()->Count(), 1);
    // Pupil 800 does have row 92, so the state shows that the list was not read, not that there
    // was nothing to find. Staying posEmpty, it still counts as unread.
    EXPECT_EQ(zwei.BefristeteVorgaenge()->ObjectState(), posEmpty) << "the second list waits for a run of its own";
}

TEST_F(BefristeteVorgaengeVisitorsTest, ChangesAreGuardedAndDeletesPhysical) {
    Exec("INSERT INTO befristetervorgang (Id, UpdateCount, Vorgang, Von, SchuelerId) VALUES "
         "(91, 4, 'Ausland', '2024-01-01', 700), (92, 0, 'Beurlaubung', '2024-01-01', 700)");
    TSchueler schueler;
    schueler.OID() = TOID(700);
    TBefristeteVorgaengeListe& liste = *schueler.BefristeteVorgaenge();
    liste.Read();
    // One entry is changed and one marked deleted before a single save, so the log below also
    // fixes the order: the update goes out before the delete.
    liste.Find(TOID(91))->SetBis(TDateTime::EncodeDate(2024, 6, 30));
    liste.Find(TOID(92))->SetDeleted(true);
    Writes();
    liste.Save();
    EXPECT_EQ(Writes(), QStringList({"UPDATE befristetervorgang", "DELETE FROM befristetervorgang"}));
    // The query needs no WHERE because row 91 is the one row left. Its UpdateCount went from 4 to
    // 5 with the update.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Bis, UpdateCount) FROM befristetervorgang"), "2024-06-30 00:00:00|5");

    // Plays a second writer: the object still carries count 5 while the row now has 9, so the
    // guarded update finds no row to change and the save throws.
    Exec("UPDATE befristetervorgang SET UpdateCount = 9");
    liste.Find(TOID(91))->SetVorgang(QStringLiteral("Ausland USA"));
    EXPECT_THROW(liste.Save(), EConcurrentDataModification);
    // The entry stays posUpdate after the failure, so the change is not lost and can be saved
    // again.
    EXPECT_EQ(liste.Find(TOID(91))->ObjectState(), posUpdate);

    // A plain list offers no pupil from which the procedure could take its SchuelerId, so the save
    // has to fail.
    TtiObjectList fremd;
    auto ohneSchueler = TtiObject::CreateNew<TBefristeterVorgang>();
    fremd.Add(std::move(ohneSchueler));
    EXPECT_THROW(fremd.Save(), Exception) << "a procedure outside a pupil";
}

TEST_F(BefristeteVorgaengeVisitorsTest, LoanKindsAreDeletedLogicallyAndStayInTheList) {
    // Kind 510 is stored as deleted already. It is still read, as the count of 3 shows, and comes
    // in as posDeleted.
    Exec("INSERT INTO lehrmittelausleihe (Id, UpdateCount, Deleted, Bezeichnung, Prozent, LeihtAus) VALUES "
         "(500, 0, 0, 'keine', 0, 0), (504, 1, 0, 'BuT', 0, 1), (510, 0, 1, 'alt', 50, 1)");
    TLehrmittelausleihenListe* liste = AppData().Lehrmittelausleihen();
    ASSERT_EQ(liste->Count(), 3);
    EXPECT_EQ(liste->GetKeine()->Bezeichnung(), "keine");
    EXPECT_EQ(liste->GetStandardBeiBUT()->UpdateCount(), 1);
    EXPECT_EQ(liste->Find(qint64(510))->ObjectState(), posDeleted);

    // A change, a deletion and a new kind go into one save, while 510 is left alone to show that a
    // kind deleted earlier causes no statement.
    liste->GetStandardBeiBUT()->SetProzent(12.5);
    liste->GetKeine()->SetDeleted(true);
    auto neu = TtiObject::CreateNew<TLehrmittelausleihe>();
    neu->SetBezeichnung(QStringLiteral("halb"));
    neu->SetProzent(50);
    liste->Add(std::move(neu));
    Writes();
    liste->Save();
    // One UPDATE carries the new percentage of 504 and the other sets the Deleted flag of 500;
    // there is no DELETE statement for a loan kind.
    EXPECT_EQ(Writes(),
              QStringList({"INSERT INTO lehrmittelausleihe", "UPDATE lehrmittelausleihe", "UPDATE lehrmittelausleihe"}))
        << "the deleted kind is not written again";
    // The new kind is left out by the identifier list because its identifier is generated and
    // cannot be written into the expected text.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', Id, Deleted, Prozent, LeihtAus) ORDER BY Id) FROM "
                     "lehrmittelausleihe WHERE Id IN (500, 504, 510)"),
              "500:1:0:0,504:0:12.5:1,510:1:50:1");
    // The deleted kind is still handed out by the list after the save, so callers have to look at
    // its state.
    EXPECT_EQ(liste->GetKeine()->ObjectState(), posDeleted);

    TLehrmittelausleihe einzeln;
    einzeln.OID() = TOID(504);
    einzeln.Read();
    EXPECT_EQ(einzeln.Prozent(), 12.5);
    EXPECT_EQ(einzeln.ObjectState(), posClean);
}

// The special-needs list of year record 60 (kinds 21 and 23 stored); kinds 21 to 23 in the catalogue.
class JGDSonderpaedTest : public CatalogueDbTest {
protected:
    // The identifiers run against the kinds (81 holds 23, 82 holds 21), so ordering by kind can be
    // told from ordering by identifier. Entry 83 belongs to record 61 and must stay out of the
    // list.
    JGDSonderpaedTest() {
        Exec("INSERT INTO sonderpaed (Id, UpdateCount, Deleted, Bezeichnung) VALUES (21, 0, 0, 'Lernen'), "
             "(22, 0, 0, 'Sehen'), (23, 0, 0, 'Sprache')");
        Exec("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (81, 60, 23), (82, 60, 21), "
             "(83, 61, 22)");
        FJgd.OID() = TOID(60);
        // A bare object with identifier 60 is enough as the owner. It has to be in place before
        // Read(), since the list reads the entries of its owner.
        FListe.SetOwner(&FJgd);
        FListe.Read();
    }
    TSonderpaed* Art(qint64 id) { return AppData().SonderpaedListe()->Find(id); }
    // Pairs of entry and kind as stored, ordered by kind; right after the constructor this gives
    // "82:21,81:23".
    QString Gespeichert() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(Id, ':', SonderpaedID) ORDER BY SonderpaedID) FROM jgdsonderpaed "
                      "WHERE JahrgangsdatenID = 60");
    }
    // Follows the order of the list without sorting, so a kind added later appears at the end
    // until the list is read again.
    QString Zustaende() const {
        QStringList states;
        for (const TJGDSonderpaed* e : FListe)
            states << e->Caption() + QLatin1Char(':') + ObjectStateAsString(e->ObjectState());
        return states.join(',');
    }

    // Declared before the list so that it is destroyed after it; the list refers to it as its
    // owner.
    TBaseObject FJgd;
    TJGDSonderpaedListe FListe;
};

TEST_F(JGDSonderpaedTest, EntriesComeOrderedByKind) {
    EXPECT_EQ(Zustaende(), "Lernen:posClean,Sprache:posClean");
    EXPECT_EQ(FListe.Items(0)->OID(), TOID(82));
}

// Each step of adding and removing a kind, with the states it leaves and the kinds stored after it.
TEST_F(JGDSonderpaedTest, AddingAndDeletingFollowTheEntrysState) {
    // The steps build on one another: the list is not read again in between, so changing or moving
    // one row alters what the later rows start from. An unsaved new entry goes straight to
    // posDeleted when deleted, as there is no row to remove, while a stored one waits as posDelete
    // for the save.
    struct Schritt {
        const char* name;
        bool hinzufuegen;
        qint64 art;
        bool speichern;
        const char* zustaende;
        const char* gespeichert;
    } schritte[] = {
        {"adding a kind already there", true, 21, false, "Lernen:posClean,Sprache:posClean", "21,23"},
        {"a new kind", true, 22, false, "Lernen:posClean,Sprache:posClean,Sehen:posCreate", "21,23"},
        {"deleting the new one before saving", false, 22, false, "Lernen:posClean,Sprache:posClean,Sehen:posDeleted",
         "21,23"},
        {"and adding it again", true, 22, true, "Lernen:posClean,Sprache:posClean,Sehen:posClean", "21,22,23"},
        {"deleting a stored one", false, 21, false, "Lernen:posDelete,Sprache:posClean,Sehen:posClean", "21,22,23"},
        {"adding it before the save", true, 21, true, "Lernen:posClean,Sprache:posClean,Sehen:posClean", "21,22,23"},
        {"deleting it and saving", false, 21, true, "Lernen:posDeleted,Sprache:posClean,Sehen:posClean", "22,23"},
        {"adding it after the save", true, 21, true, "Lernen:posClean,Sprache:posClean,Sehen:posClean", "21,22,23"},
    };
    for (const Schritt& s : schritte) {
        if (s.hinzufuegen)
            FListe.AddSonderpaed(Art(s.art));
        else
            FListe.DeleteSonderpaed(Art(s.art));
        if (s.speichern)
            FListe.Save();
        EXPECT_EQ(Zustaende(), s.zustaende) << s.name;
        EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(SonderpaedID ORDER BY SonderpaedID) FROM jgdsonderpaed WHERE "
                         "JahrgangsdatenID = 60"),
                  s.gespeichert)
            << s.name;
    }
    EXPECT_EQ(FListe.Count(), 3) << "never a second entry of one kind";
    // Step seven removed the row and step eight inserted it again. The entry object was kept and
    // reused in between, so its identifier 82 came back with it.
    EXPECT_EQ(Scalar("SELECT Id FROM jgdsonderpaed WHERE SonderpaedID = 21"), "82")
        << "inserted again with the same identifier";
}

TEST_F(JGDSonderpaedTest, AnInsertOfAFailedSaveIsRepeatedByTheNext) {
    FListe.AddSonderpaed(Art(22));
    TJGDSonderpaed* neu = FListe.FindSonderpaed(Art(22), false);
    // Occupies the new entry's identifier with a row of a different record, so that the INSERT of
    // the save runs into a duplicate key.
    Exec("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (" + neu->OID().AsString() +
         ", 99, 99)");
    EXPECT_ANY_THROW(FListe.Save());
    // Still posCreate, so the next save inserts the entry again once the row in its way has been
    // removed.
    EXPECT_EQ(neu->ObjectState(), posCreate);
    Exec("DELETE FROM jgdsonderpaed WHERE JahrgangsdatenID = 99");
    FListe.Save();
    EXPECT_EQ(neu->ObjectState(), posClean);
    EXPECT_EQ(Gespeichert(), "82:21," + neu->OID().AsString() + ":22,81:23");
}

} // namespace
} // namespace verko::test
