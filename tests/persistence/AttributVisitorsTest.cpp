// Pupil attributes on the test server: the school's types (kind order, logical delete, revival, the decimal comma
// of decimal defaults) and a pupil's values, one per type that is not deleted, a default until a value is set.
#include "CatalogueDbTest.h"

#include "model/AttributTypenListe.h"
#include "model/AttributWerteListe.h"
#include "model/ModelExceptions.h"
#include "model/Schueler.h"
#include "model/Schule.h"

namespace verko::test {
namespace {

// Four types of each kind, a deleted one, and pupil 700 with a stored value of the deleted type only.
class AttributVisitorsTest : public CatalogueDbTest {
protected:
    // By id the kinds run 3, 1, 0, 2, so a list that comes out by kind was really sorted. Type 15
    // starts at UpdateCount 3 and the others at 0, which lets a test see one step counted from
    // either start.
    AttributVisitorsTest() {
        Exec("INSERT INTO attributtyp (Id, UpdateCount, Deleted, Bezeichnung, Typ, Vorgabewert) VALUES "
             "(11, 0, 0, 'Note', 3, '1,5'), (12, 0, 0, 'Bus', 1, 'False'), (13, 0, 0, 'Hobby', 0, 'keins'), "
             "(14, 0, 0, 'Geschwister', 2, '0'), (15, 3, 1, 'Alt', 0, 'x')");
        Exec("INSERT INTO attributwert (Id, UpdateCount, Wert, TypId, SchuelerId) VALUES (51, 0, 'alt', 15, 700)");
        FSchueler.OID() = TOID(700);
    }

    // Joins the pupil's rows into one string in type order, such as 11=2,3|12=True. The bar
    // separates rows because a value may itself hold a decimal comma.
    QString Gespeichert() const {
        return Scalar("SELECT GROUP_CONCAT(CONCAT(TypId, '=', Wert) ORDER BY TypId SEPARATOR '|') FROM attributwert "
                      "WHERE SchuelerId = 700");
    }

    TSchueler FSchueler;
};

TEST_F(AttributVisitorsTest, TheSchoolsTypesComeByKindThenDesignationDeletedOnesIncluded) {
    TAttributTypenListe* typen = AppData().Schule()->Attribute();
    QStringList gelesen;
    for (const TAttributTyp* typ : *typen)
        gelesen << QStringLiteral("%1:%2:%3")
                       .arg(typ->Bezeichnung())
                       .arg(typ->Typ())
                       .arg(ObjectStateAsString(typ->ObjectState()));
    // Alt and Hobby share kind 0 and are ordered by designation; after them the kind decides, so
    // Geschwister (2) comes after Bus (1) although its name would sort it elsewhere.
    EXPECT_EQ(gelesen, QStringList({"Alt:0:posDeleted", "Hobby:0:posClean", "Bus:1:posClean", "Geschwister:2:posClean",
                                    "Note:3:posClean"}));
}

// Every kind of value: the default until set, then the value stored as text.
TEST_F(AttributVisitorsTest, EachKindShowsItsDefaultUntilAValueIsSetAndThenStoresIt) {
    AppData().Schule();
    TAttributWerteListe* werte = FSchueler.Attribute();
    werte->Read();
    ASSERT_EQ(werte->Count(), 4) << "the deleted type's value is not read";
    struct Case {
        qint64 typ;
        const char* vorgabe;
        const char* wert;
    } cases[] = {{11, "1,5", "2,3"}, {12, "False", "True"}, {13, "keins", "Schach"}, {14, "0", "2"}};
    for (const Case& c : cases) {
        // Stays null if no value belongs to the type, and the assertion below then stops the test
        // before the pointer is used.
        TAttributWert* wert = nullptr;
        for (TAttributWert* w : *werte)
            if (w->TypId() == TOID(c.typ))
                wert = w;
        ASSERT_NE(wert, nullptr) << c.typ;
        // A null OID together with posClean marks a default that has no row behind it.
        EXPECT_TRUE(wert->OID().IsNull()) << c.typ;
        EXPECT_EQ(wert->ObjectState(), posClean) << c.typ;
        EXPECT_EQ(wert->Wert(), c.vorgabe) << c.typ;
        EXPECT_EQ(wert->Typ()->OID(), TOID(c.typ));
    }
    // The result is dropped on purpose: the call empties the list of recorded statements, so the
    // next one reports what the save alone sent.
    Writes();
    werte->Save();
    EXPECT_EQ(Writes(), QStringList()) << "defaults are not stored";

    for (const Case& c : cases)
        for (TAttributWert* w : *werte)
            if (w->TypId() == TOID(c.typ))
                w->SetWert(QString::fromLatin1(c.wert));
    // Setting a value turns the default into a new record. It gets its OID at once, before any
    // save, and moves from posClean to posCreate, which is why the save then inserts four rows.
    for (const TAttributWert* w : *werte) {
        EXPECT_FALSE(w->OID().IsNull());
        EXPECT_EQ(w->ObjectState(), posCreate);
    }
    werte->Save();
    EXPECT_EQ(Writes().count(QStringLiteral("INSERT INTO attributwert")), 4);
    EXPECT_EQ(Gespeichert(), "11=2,3|12=True|13=Schach|14=2|15=alt");

    TSchueler wieder;
    wieder.OID() = TOID(700);
    wieder.Attribute()->Read();
    // A second pupil object reads the stored rows afresh, so its values carry an OID. One of the
    // four is changed, which must give a single UPDATE and raise that row's UpdateCount from 0 to
    // 1.
    for (TAttributWert* w : *wieder.Attribute()) {
        EXPECT_EQ(w->ObjectState(), posClean);
        EXPECT_FALSE(w->OID().IsNull());
        if (w->TypId() == TOID(13))
            w->SetWert(QStringLiteral("Tennis"));
    }
    wieder.Attribute()->Save();
    EXPECT_EQ(Writes(), QStringList({"UPDATE attributwert"}));
    EXPECT_EQ(Scalar("SELECT CONCAT(Wert, '/', UpdateCount) FROM attributwert WHERE TypId = 13"), "Tennis/1");
}

TEST_F(AttributVisitorsTest, ACopyDoesNotTurnADefaultIntoANewValue) {
    AppData().Schule();
    FSchueler.Attribute()->Read();
    TSchueler kopie;
    // Assign has to carry over both signs of a default, the null OID and posClean. A copy that
    // came out as posCreate would be inserted by its next save.
    kopie.Assign(FSchueler);
    ASSERT_EQ(kopie.Attribute()->Count(), 4);
    for (const TAttributWert* w : *kopie.Attribute()) {
        EXPECT_TRUE(w->OID().IsNull());
        EXPECT_EQ(w->ObjectState(), posClean);
    }
}

TEST_F(AttributVisitorsTest, TypesAreCreatedWithADecimalCommaDeletedLogicallyAndRevived) {
    TAttributTypenListe* typen = AppData().Schule()->Attribute();
    auto neu = TtiObject::CreateNew<TAttributTyp>();
    neu->SetBezeichnung(QStringLiteral("Gewicht"));
    neu->SetTyp(attFloat);
    // Given with a point, expected in the table with a comma: 1.5 becomes 1,5.
    neu->SetVorgabewert(QStringLiteral("1.5"));
    const QString id = neu->OID().AsString();
    typen->Add(std::move(neu));
    TAttributTyp* note = typen->Find(TOID(11));
    // The new default and the deletion are set on the same object. The row must still read 1,5
    // afterwards, so the deletion takes precedence and 2.0 is not written.
    note->SetVorgabewert(QStringLiteral("2.0"));
    note->SetDeleted(true);
    TAttributTyp* alt = typen->Find(TOID(15));
    // The revival is asked for with fUndelete and posUpdate together. The new name is there to
    // show that it is not saved along: the row keeps Alt while Deleted goes from 1 to 0 and
    // UpdateCount from 3 to 4.
    alt->SetBezeichnung(QStringLiteral("Neu"));
    alt->fUndelete = true;
    alt->SetObjectState(posUpdate);
    Writes();
    typen->Save();
    EXPECT_EQ(Writes(), QStringList({"Insert into attributtyp", "UPDATE attributtyp", "UPDATE attributtyp"}));
    EXPECT_EQ(Scalar("SELECT Vorgabewert FROM attributtyp WHERE Id = " + id), "1,5");
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, UpdateCount, Vorgabewert) FROM attributtyp WHERE Id = 11"),
              "1|1|1,5")
        << "the delete writes only the flag";
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', Deleted, UpdateCount, Bezeichnung) FROM attributtyp WHERE Id = 15"),
              "0|4|Alt")
        << "the revival writes only the flag";
    EXPECT_EQ(note->ObjectState(), posDeleted);
    EXPECT_EQ(alt->ObjectState(), posClean);
    EXPECT_EQ(alt->UpdateCount(), 4);
}

TEST_F(AttributVisitorsTest, AStaleTypeAndAKindOutOfRangeFail) {
    TAttributTypenListe* typen = AppData().Schule()->Attribute();
    // Plays another writer: the row's UpdateCount jumps to 9 behind the loaded list, which still
    // holds 0.
    Exec("UPDATE attributtyp SET UpdateCount = 9 WHERE Id = 13");
    typen->Find(TOID(13))->SetVorgabewert(QStringLiteral("nichts"));
    EXPECT_THROW(typen->Save(), EConcurrentDataModification);
    // After the failed save the object is still posUpdate, so the change stays pending in memory
    // while the row keeps its old default.
    EXPECT_EQ(typen->Find(TOID(13))->ObjectState(), posUpdate);
    EXPECT_EQ(Scalar("SELECT Vorgabewert FROM attributtyp WHERE Id = 13"), "keins");

    Exec("UPDATE attributtyp SET Typ = 4 WHERE Id = 14");
    // Kind 4 is one past the last kind used here, 3. A new list is read because the loaded one
    // took its types before the row was changed.
    TAttributTypenListe frisch;
    EXPECT_THROW(frisch.Read(), ERangeError);
}

TEST_F(AttributVisitorsTest, AValueWithoutPupilIsNotStored) {
    AppData().Schule();
    TAttributWerteListe lose;
    auto wert = TtiObject::CreateNew<TAttributWert>();
    wert->SetTyp(AppData().Schule()->Attribute()->Find(TOID(13)));
    wert->SetWert(QStringLiteral("x"));
    lose.Add(std::move(wert));
    EXPECT_THROW(lose.Save(), Exception);
    EXPECT_EQ(lose.Items(0)->ObjectState(), posCreate);
    // The one row left is the value the constructor stored for pupil 700.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM attributwert"), "1");
}

} // namespace
} // namespace verko::test
