// School years and branches on the test server: the year list without the placeholder row, single reads, the
// branch list by year and through the record filter, saves in parent-first order, the running-year flag, the
// guarded update, and a branch copied into the next year and read back.
#include "CatalogueDbTest.h"

#include "base/Exception.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/KurseListe.h"
#include "model/ModelExceptions.h"
#include "model/Schulform.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"

namespace verko::test {
namespace {

// Years 10 (2014/15) and 20 (2015/16, running) with branches of the Hauptschule (31, course levels) and the
// Grundschule (32); year 30 (2016/17) has none yet.
class SchuljahrDbTest : public CatalogueDbTest {
protected:
    // The versions 2 (year 10) and 5 (branch 11) differ from the 0 of the other rows, so the
    // expected states "2/3" and "5/6" can only come from the right row.
    SchuljahrDbTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Grundschule', 1, 'GS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 2, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 5, 31, 10), "
             "(12, 0, 32, 10), (21, 0, 31, 20)");
    }

    // Reads the year list only while it is still empty. Repeated calls therefore give the same
    // objects with their unsaved changes, and the first call after FreeAppData() reads the rows
    // again.
    TSchuljahr* Jahr(qint64 id) {
        TSchuljahrListe* liste = AppData().SchuljahrListe();
        if (liste->ObjectState() == posEmpty)
            liste->Read();
        return liste->Find(TOID(id));
    }

    // Sorted so that a comparison does not depend on the order of the list. The sort is by text,
    // which equals the numeric order only for ids of the same length, as the two-digit ones here.
    static QString Ids(const TtiObjectList& liste) {
        QStringList ids;
        for (const TtiObject* item : liste)
            ids << item->OID().AsString();
        ids.sort();
        return ids.join(',');
    }
};

TEST_F(SchuljahrDbTest, YearListLeavesOutThePlaceholderAndReadsNoBranches) {
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    liste->Read();
    EXPECT_EQ(Ids(*liste), "10,20,30");
    for (const TSchuljahr* jahr : *liste) {
        EXPECT_EQ(jahr->ObjectState(), posClean) << jahr->Caption().toStdString();
        // posEmpty means not read yet, as opposed to a list that was read and holds nothing.
        EXPECT_EQ(jahr->Schulgliederungen()->ObjectState(), posEmpty) << jahr->Caption().toStdString();
    }
    EXPECT_EQ(State(*liste->Find(TOID(10))), "posClean 2/3");
    EXPECT_EQ(AppData().AktuellesSchuljahr(), liste->Find(TOID(20)));
    // Reading the years must not write anything, not even for the running-year flag.
    EXPECT_EQ(Writes(), QStringList());
}

TEST_F(SchuljahrDbTest, OneYearAndOneBranchReadByIdentifier) {
    // A year outside any list needs nothing but its id to be read; its branches stay unread here
    // too.
    TSchuljahr jahr;
    jahr.OID().SetAsInteger(20);
    jahr.Read();
    EXPECT_EQ(State(jahr), "posClean 0/1");
    EXPECT_EQ(jahr.Bezeichnung(), "2015/16");
    EXPECT_TRUE(jahr.Aktuell());
    EXPECT_EQ(jahr.Schulgliederungen()->ObjectState(), posEmpty);

    TSchulgliederung gliederung;
    gliederung.OID().SetAsInteger(11);
    gliederung.Read();
    EXPECT_EQ(State(gliederung), "posClean 5/6");
    EXPECT_EQ(gliederung.SchulformId(), TOID(31));
    // The short caption is the short name of the school form, so it also shows that SchulformId 31
    // leads to the right form.
    EXPECT_EQ(gliederung.GetShortCaption(), "HS");
}

TEST_F(SchuljahrDbTest, BranchListOfAYearIsReadOnItsOwn) {
    TSchulgliederungsListe* gliederungen = Jahr(10)->Schulgliederungen();
    gliederungen->Read(false);
    EXPECT_TRUE(AppData().PersonEditable());
    EXPECT_EQ(Ids(*gliederungen), "11,12");
    const TSchulgliederung* hs = gliederungen->Find(TOID(11));
    EXPECT_EQ(State(*hs), "posClean 5/6");
    EXPECT_EQ(hs->SchulformId(), TOID(31));
    // Put together from the year above the branch and its school form, so the branch must know the
    // year whose list holds it.
    EXPECT_EQ(hs->Caption(), "2014/15 - Hauptschule");
    EXPECT_EQ(hs->Gruppen()->ObjectState(), posEmpty);
    // The read is limited to the year that owns the list; the branches of the other year stay
    // unread.
    EXPECT_EQ(Jahr(20)->Schulgliederungen()->ObjectState(), posEmpty);
}

// The branch list switches PersonEditable for its own read only: whatever mode its caller had set is the mode
// afterwards, when the read succeeds and when it fails.
TEST_F(SchuljahrDbTest, ABranchListReadLeavesTheCallersPersonModeAsItWas) {
    // Four rounds: each mode of the caller with the short and the full read. In each round one
    // read succeeds and one fails.
    for (const bool aussen : {false, true})
        for (const bool bFull : {false, true}) {
            const std::string fall = "caller " + std::to_string(aussen) + ", full " + std::to_string(bFull);
            // Starts each round with unread lists, so that the branches really come from the
            // database again.
            FreeAppData();
            const TLesemodus modus(ELesemodus::PersonEditable, aussen);
            Jahr(10)->Schulgliederungen()->Read(bFull);
            EXPECT_EQ(Ids(*Jahr(10)->Schulgliederungen()), "11,12") << fall;
            EXPECT_EQ(AppData().PersonEditable(), aussen) << fall << " after the read";

            // Without its table the branch read fails in the database. Year 20 itself was already
            // loaded with year 10, so the exception comes from the branches.
            Exec("RENAME TABLE schulgliederung TO schulgliederung_weg");
            EXPECT_THROW(Jahr(20)->Schulgliederungen()->Read(bFull), Exception) << fall;
            EXPECT_EQ(AppData().PersonEditable(), aussen) << fall << " after the failed read";
            // Has to be undone before the next round, which reads the table again. The EXPECT
            // macros record a failure and go on, so this line is reached even when a check above
            // fails.
            Exec("RENAME TABLE schulgliederung_weg TO schulgliederung");
        }
}

// The filter keeps the branches that hold a year record it admits; by default it admits no leaver.
TEST_F(SchuljahrDbTest, WithTheFilterActiveABranchListHoldsWhatTheFilterAdmits) {
    // One group for each branch, so that each branch stands or falls with the single year record
    // in its group.
    Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '5a', 5, 11), "
         "(121, '1a', 1, 12)");
    Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Aktiv', 'w'), "
         "(1002, 'Ben', 'Abgang', 'm')");
    Exec("INSERT INTO schueler (Id) VALUES (1001), (1002)");
    // The two records differ in their Status: 0 below branch 11 is admitted, 4 below branch 12 is
    // not.
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 111, 0), "
         "(5002, 1002, 121, 4)");
    AppData().SetFilterAktiv(true);
    TSchulgliederungsListe* gliederungen = Jahr(10)->Schulgliederungen();
    gliederungen->Read(true);
    EXPECT_EQ(Ids(*gliederungen), "11");
    EXPECT_EQ(State(*gliederungen->Items(0)), "posClean 5/6");
    EXPECT_EQ(gliederungen->Items(0)->SchulformId(), TOID(31));

    AppData().SetFilterAktiv(false);
    // Emptied and read again without the filter, the same list holds both branches, so 12 was
    // missing because of the filter and not because of its rows.
    gliederungen->Clear();
    gliederungen->Read(true);
    EXPECT_EQ(Ids(*gliederungen), "11,12");
}

TEST_F(SchuljahrDbTest, ANewYearWithABranchIsInsertedParentFirstAndDeletedChildFirst) {
    std::unique_ptr<TSchuljahr> jahr = TtiObject::CreateNew<TSchuljahr>();
    jahr->SetBezeichnung(QStringLiteral("2017/18"));
    std::unique_ptr<TSchulgliederung> neu = TtiObject::CreateNew<TSchulgliederung>();
    neu->SetSchulform(AppData().FindSchulform(TOID(32)));
    // Kept because neu is empty after the move. The pointer stays valid as long as the year's list
    // holds the branch.
    TSchulgliederung* gliederung = neu.get();
    jahr->Schulgliederungen()->Add(std::move(neu));
    // Drops what was recorded so far, so that the next call returns the statements of this save
    // alone.
    Writes();
    jahr->Save();
    // The order matters because the branch row carries the id of its year, which the query below
    // checks.
    EXPECT_EQ(Writes(), (QStringList{"Insert into schuljahr", "Insert into schulgliederung"}));
    EXPECT_EQ(State(*jahr), "posClean 0/1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', SchulformId, SchuljahrId) FROM schulgliederung WHERE "
                                    "Id = %1")
                         .arg(gliederung->OID().AsInteger())),
              QStringLiteral("32|%1").arg(jahr->OID().AsInteger()));

    // Deleting the year marks its branches as well, so one save of the year removes both.
    jahr->SetDeleted(true);
    EXPECT_EQ(gliederung->ObjectState(), posDelete);
    jahr->Save();
    // Years and branches are really removed, children first, unlike school forms, which keep their
    // row with a Deleted mark.
    EXPECT_EQ(Writes(), (QStringList{"Delete from schulgliederung", "Delete from schuljahr"}));
    EXPECT_EQ(jahr->ObjectState(), posDeleted);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM schuljahr WHERE Id = %1").arg(jahr->OID().AsInteger())), "0");
}

TEST_F(SchuljahrDbTest, ABranchWithoutSchoolYearIsNotWritten) {
    std::unique_ptr<TSchulgliederung> gliederung = TtiObject::CreateNew<TSchulgliederung>();
    gliederung->SetSchulform(AppData().FindSchulform(TOID(31)));
    EXPECT_THROW(gliederung->Save(), Exception);
    // After the refused save the branch still counts as new, so it can be saved once it has a
    // year.
    EXPECT_EQ(gliederung->ObjectState(), posCreate);
    // The three branches of the fixture and one row that the fixture does not insert; a fifth
    // would be the refused branch.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schulgliederung"), "4");
}

TEST_F(SchuljahrDbTest, OneSaveRunWritesOnlyTheFirstChangedYear) {
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    liste->Read();
    Jahr(10)->SetBezeichnung(QStringLiteral("14/15"));
    Jahr(30)->SetBezeichnung(QStringLiteral("16/17"));
    // The order of the list is not taken for granted. Two of the three years are changed, so the
    // first changed one is at index 0 or 1: in the order 20, 10, 30 the first item is clean and
    // year 10 is taken from index 1.
    const TSchuljahr* erstes = liste->Items(0)->Dirty() ? liste->Items(0) : liste->Items(1);
    const TSchuljahr* anderes = erstes == Jahr(10) ? Jahr(30) : Jahr(10);
    Writes();
    liste->Save();
    // One update although two years are changed; the other year keeps its posUpdate until the next
    // run.
    EXPECT_EQ(Writes(), QStringList{"Update schuljahr"});
    EXPECT_EQ(erstes->ObjectState(), posClean);
    EXPECT_EQ(anderes->ObjectState(), posUpdate);
    liste->Save();
    EXPECT_EQ(anderes->ObjectState(), posClean);
    // Id > 0 leaves out the placeholder row.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Bezeichnung ORDER BY Id) FROM schuljahr WHERE Id > 0"),
              "14/15,2015/16,16/17");
}

TEST_F(SchuljahrDbTest, ARunningYearTakesTheFlagFromTheOthersFirst) {
    TSchuljahr* alt = Jahr(10);
    alt->SetAktuell(true);
    Writes();
    alt->Save();
    // Two updates for one changed year: the first takes the flag from the other years, the second
    // writes year 10 itself.
    EXPECT_EQ(Writes(), (QStringList{"Update schuljahr", "Update schuljahr"}));
    // The flag is also taken from the year object in memory, not just from its row, so both agree
    // without a new read.
    EXPECT_FALSE(Jahr(20)->Aktuell());
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, '=', Aktuell) ORDER BY Id) FROM schuljahr WHERE Id > 0"),
              "10=1,20=0,30=0");

    // The youngest year by start year becomes the running one.
    AppData().Flush();
    // Moves the flag from year 10, set above, to year 30, whose title 2016/17 has the latest
    // start.
    AppData().SchuljahrListe()->SetzeLaufendesSchuljahr();
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(Id, '=', Aktuell) ORDER BY Id) FROM schuljahr WHERE Id > 0"),
              "10=0,20=0,30=1");
    EXPECT_EQ(AppData().SchuljahrAktuellGesetzt(), Jahr(30));
}

TEST_F(SchuljahrDbTest, AYearChangedMeanwhileIsNotOverwritten) {
    TSchuljahr* jahr = Jahr(10);
    // Runs after Jahr(10) has read version 2. The row is now at 3, so the save below, guarded by
    // 2, must not match it.
    Exec("UPDATE schuljahr SET Bezeichnung = '2014/2015', UpdateCount = UpdateCount + 1 WHERE Id = 10");
    jahr->SetBezeichnung(QStringLiteral("14/15"));
    EXPECT_THROW(jahr->Save(), EConcurrentDataModification);
    // The object keeps its change and its old version, so saving it again without a new read would
    // fail in the same way.
    EXPECT_EQ(State(*jahr), "posUpdate 2/3");
    EXPECT_EQ(Scalar("SELECT Bezeichnung FROM schuljahr WHERE Id = 10"), "2014/2015");
}

// Courses as the branch editor would hold them; the course list counts as read.
void Kurse(TSchulgliederung& gliederung,
           std::initializer_list<std::tuple<const char*, TKursNiveau, bool, bool>> kurse) {
    for (auto [name, niveau, offen, fremd] : kurse) {
        std::unique_ptr<TKurs> kurs = TtiObject::CreateNew<TKurs>();
        kurs->SetBezeichnung(QString::fromUtf8(name));
        kurs->SetNiveau(niveau);
        kurs->SetOffenerKurs(offen);
        // Set after the setters, so that the course looks stored and unchanged. Only then does
        // posCreate in a later comparison point to a course that was newly made.
        kurs->SetObjectState(posClean);
        TKurs* gehalten = kurs.get();
        gliederung.Kurse()->Add(std::move(kurs));
        // Cleared after the list has taken the course: the list still shows it, but it no longer
        // belongs to this branch.
        if (fremd)
            gehalten->SetOwner(nullptr); // an open course of another branch of the year
    }
    gliederung.Kurse()->SetObjectState(posClean);
}

// Gives name, level as a number and state of each course in list order, for example
// "Mathe:0:posClean" for knGrundlegend and "Chor:5:posClean" for knUnbestimmt.
QString Kursliste(const TSchulgliederung& gliederung) {
    QStringList kurse;
    for (const TKurs* kurs : *gliederung.Kurse())
        kurse << QStringLiteral("%1:%2:%3")
                     .arg(kurs->Bezeichnung())
                     .arg(kurs->Niveau())
                     .arg(ObjectStateAsString(kurs->ObjectState()));
    return kurse.join(' ');
}

TEST_F(SchuljahrDbTest, ABranchCopiedIntoTheNextYearIsSavedAndReadBack) {
    TSchulgliederung* quelle = Jahr(10)->Schulgliederungen()->Find(TOID(11));
    ASSERT_EQ(quelle, nullptr) << "the year's branches are not read with the years";
    Jahr(10)->Schulgliederungen()->Read(true);
    quelle = Jahr(10)->Schulgliederungen()->Find(TOID(11));
    Kurse(*quelle, {{"Mathe", knGrundlegend, false, false},
                    {"Chor", knUnbestimmt, true, false},
                    {"Kunst offen", knUnbestimmt, true, true}});

    TSchuljahr* ziel = Jahr(30);
    // The target's branches are read first, so the count of 0 says that the year has none and not
    // that they are unread.
    ziel->Schulgliederungen()->Read(true);
    ASSERT_EQ(ziel->Schulgliederungen()->Count(), 0);
    // The course without an owner is not copied. Of the other two, "Mathe" changes from level 0 to
    // 2 in the copy, while "Chor" keeps 5.
    std::unique_ptr<TSchulgliederung> kopie = quelle->KopieErzeugen(*ziel, {skoKurse});
    EXPECT_EQ(kopie->ObjectState(), posCreate);
    EXPECT_NE(kopie->OID(), quelle->OID());
    EXPECT_EQ(kopie->GetSchuljahr(), ziel);
    EXPECT_EQ(kopie->SchulformId(), TOID(31));
    // Only the branch's own courses, as new courses in the new year's scheme.
    EXPECT_EQ(Kursliste(*kopie), "Mathe:2:posCreate Chor:5:posCreate");
    // The copied course has an id of its own and belongs to the copy, so saving it cannot touch
    // the course of the source.
    EXPECT_NE(kopie->Kurse()->Items(0)->OID(), quelle->Kurse()->Items(0)->OID());
    EXPECT_EQ(kopie->Kurse()->Items(0)->GetSchulgliederung(), kopie.get());
    // Copying leaves the source as it was: levels, states and the course of the other branch are
    // unchanged.
    EXPECT_EQ(Kursliste(*quelle), "Mathe:0:posClean Chor:5:posClean Kunst offen:5:posClean");

    // Taken before the move below empties kopie.
    const qint64 kopieId = kopie->OID().AsInteger();
    // The copy can be saved before it is in the year's list, because it already knows its year;
    // without one the save would throw.
    kopie->Save();
    ziel->Schulgliederungen()->Add(std::move(kopie));

    // Forces the check below to use rows from the database. Neither quelle nor ziel is used after
    // this point.
    FreeAppData();
    TSchulgliederungsListe* gelesen = Jahr(30)->Schulgliederungen();
    gelesen->Read(true);
    ASSERT_EQ(gelesen->Count(), 1);
    EXPECT_EQ(gelesen->Items(0)->OID(), TOID(kopieId));
    EXPECT_EQ(gelesen->Items(0)->Caption(), "2016/17 - Hauptschule");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schulgliederung WHERE SchuljahrId = 10"), "2");
}

TEST_F(SchuljahrDbTest, AppendingAddsOnlyTheCoursesTheTargetLacks) {
    Jahr(10)->Schulgliederungen()->Read(true);
    TSchulgliederung* quelle = Jahr(10)->Schulgliederungen()->Find(TOID(11));
    Kurse(*quelle, {{"Mathe", knGrundlegend, false, false}, {"Chor", knUnbestimmt, true, false}});
    Jahr(20)->Schulgliederungen()->Read(true);
    TSchulgliederung* ziel = Jahr(20)->Schulgliederungen()->Find(TOID(21));
    // The same name in capitals and with another level, to show what counts as already present.
    Kurse(*ziel, {{"MATHE", knEKurs, false, false}});

    quelle->AnhaengenAn(*ziel, {skoKurse});
    // Names are compared without regard to case: "Mathe" is not added, and the target's course
    // keeps its level 3 and its clean state. Only "Chor" arrives, as a new course.
    EXPECT_EQ(Kursliste(*ziel), "MATHE:3:posClean Chor:5:posCreate");
    // With nothing chosen to copy, the target stays at two courses.
    quelle->AnhaengenAn(*ziel, {});
    EXPECT_EQ(ziel->Kurse()->Count(), 2);
}

// The branch's function list writes into the group's own year record when the record hangs below the branch's
// groups, and saves nothing while the branch is invalid.
TEST_F(SchuljahrDbTest, PupilFunctionsGoIntoTheGroupsYearRecords) {
    // The group's records are saved under their version, so their rows must exist.
    Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES (5001, 0, 1001, 111, 0), "
         "(5002, 0, 1002, 111, 0), (5003, 0, 1003, 111, 0)");
    Jahr(10)->Schulgliederungen()->Read(false);
    TSchulgliederung* gliederung = Jahr(10)->Schulgliederungen()->Find(TOID(11));
    gliederung->Gruppen()->Add(std::make_unique<TGruppe>());
    TGruppe* gruppe = gliederung->Gruppen()->Items(0);
    // Each id gets two objects, the record in the group and an entry in the function list. The
    // shared id is what links an entry to the record it is written into.
    for (qint64 id : {5001, 5002, 5003}) {
        auto jahrgangsdaten = std::make_unique<TAktiveJahrgangsdaten>();
        jahrgangsdaten->OID().SetAsInteger(id);
        jahrgangsdaten->SetObjectState(posClean);
        gruppe->Jahrgangsdaten()->Add(std::move(jahrgangsdaten));
        auto eintrag = std::make_unique<TJGD>();
        eintrag->OID().SetAsInteger(id);
        eintrag->SetObjectState(posClean);
        gliederung->GetJGDSListeForFunktionen()->Add(std::move(eintrag));
    }
    // With both lists and the group marked clean after filling, only the functions set below count
    // as changes.
    gliederung->Gruppen()->SetObjectState(posClean);
    gliederung->GetJGDSListeForFunktionen()->SetObjectState(posClean);
    gruppe->SetObjectState(posClean);

    TJGDSListeForFunktionen* funktionen = gliederung->GetJGDSListeForFunktionen();
    // Three holders of the same function make the branch invalid; the message names the function
    // and the count.
    for (TJGD* eintrag : *funktionen)
        eintrag->SetSchuelersprecher(jssSchuelersprecher);
    QString meldungen;
    EXPECT_FALSE(gliederung->SchulgliederungsfunktionenSpeichern(&meldungen));
    EXPECT_TRUE(meldungen.contains(QStringLiteral("\"Schülersprecher(in)\" : 3")));
    // The check comes before anything is copied, so the group's records are untouched by the
    // refused save.
    EXPECT_EQ(gruppe->Jahrgangsdaten()->Items(0)->Schuelersprecher(), jssKeineFunktion);

    // Leaves two holders, entries 0 and 1, which is accepted. Entry 1 also gets a second function,
    // so one record receives both.
    funktionen->Items(2)->SetSchuelersprecher(jssKeineFunktion);
    funktionen->Items(1)->SetLandesschuelerrat(true);
    EXPECT_TRUE(gliederung->SchulgliederungsfunktionenSpeichern());
    const TAktiveJahrgangsdatenListe* records = gruppe->Jahrgangsdaten();
    EXPECT_EQ(records->Items(0)->Schuelersprecher(), jssSchuelersprecher);
    EXPECT_TRUE(records->Items(1)->Landesschuelerrat());
    EXPECT_EQ(records->Items(2)->Schuelersprecher(), jssKeineFunktion);
    // A successful save also resets the entries, so a further save would find nothing changed in
    // them.
    for (const TJGD* eintrag : *funktionen)
        EXPECT_EQ(eintrag->ObjectState(), posClean) << eintrag->OID().AsString().toStdString();
}

} // namespace
} // namespace verko::test
