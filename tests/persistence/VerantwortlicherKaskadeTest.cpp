// The cascade of a pupil-guardian link on the test server: removing the link of one of two siblings keeps their
// shared guardian; removing the last link deletes the guardian with its addresses and parent-body memberships,
// even when the guardian was never read beyond its identifier.
#include "CatalogueDbTest.h"

#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Verantwortlicher.h"

namespace verko::test {
namespace {

class VerantwortlicherKaskadeTest : public CatalogueDbTest {
protected:
    // Tom (101) and Lisa (102) are linked to the same guardian Anna (201) by links 301 and 302.
    // Anna has one row in each dependent table, so a detail left behind by the cascade shows up as
    // a count of 1 in Rows().
    VerantwortlicherKaskadeTest() {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (101, 'Meyer', 'Tom', 'm'), "
             "(102, 'Meyer', 'Lisa', 'w'), (201, 'Meyer', 'Anna', 'w')");
        Exec("INSERT INTO schueler (Id) VALUES (101), (102)");
        Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (201, 0)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (301, 101, 201), "
             "(302, 102, 201)");
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, OrtId) VALUES (401, 201, 'Am Markt 1', 70)");
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (411, 201, 1, 'anna@example.org')");
        Exec("INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId) VALUES (701, 201, 621)");
    }

    // A pupil in memory whose links are read (each guardian carrying only what the link read gives it).
    static std::unique_ptr<TSchueler> Pupil(int id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID().SetAsInteger(id);
        // The pupil's own row is not read; the state is set by hand so that the object passes for
        // a stored, unchanged pupil.
        schueler->SetObjectState(posClean);
        {
            // The read mode is tied to this object's lifetime, and the block ends it right after
            // the links are read. Without it the guardians might arrive fully read, and the tests
            // need them with nothing but their identifier.
            const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
            schueler->Verantwortliche()->Read();
        }
        return schueler;
    }
    // Counts links, guardians, Anna's person row, addresses, contacts and memberships, in that
    // order. The fixture starts at "2|1|1|1|1|1".
    QString Rows() {
        return Scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM schuelerverantwortlicher), "
                      "(SELECT COUNT(*) FROM verantwortlicher), (SELECT COUNT(*) FROM person WHERE Id = 201), "
                      "(SELECT COUNT(*) FROM adresse), (SELECT COUNT(*) FROM kontakt), "
                      "(SELECT COUNT(*) FROM elternschaft))");
    }
};

TEST_F(VerantwortlicherKaskadeTest, TheSharedGuardianStaysForTheOtherSiblingAndGoesWithTheLastLink) {
    std::unique_ptr<TSchueler> tom = Pupil(101);
    TSchuelerVerantwortlicher& tomsLink = *tom->Verantwortliche()->Items(0);
    EXPECT_EQ(tomsLink.Verantwortlicher()->ObjectState(), posEmpty) << "only the identifier, as the link read gives";
    // Marking the link already decides about the guardian: link 302 still refers to Anna, so her
    // state stays as it was. Nothing is written before Save.
    tomsLink.SetDeleted(true);
    EXPECT_EQ(tomsLink.ObjectState(), posDelete);
    EXPECT_EQ(tomsLink.Verantwortlicher()->ObjectState(), posEmpty) << "Lisa still has her";
    tom->Verantwortliche()->Save();
    EXPECT_EQ(Rows(), "1|1|1|1|1|1");

    // Lisa is read after Tom's link has been deleted from the database, so her link is now the
    // last one and marking it must mark Anna too.
    std::unique_ptr<TSchueler> lisa = Pupil(102);
    TSchuelerVerantwortlicher& lisasLink = *lisa->Verantwortliche()->Items(0);
    lisasLink.SetDeleted(true);
    EXPECT_EQ(lisasLink.Verantwortlicher()->ObjectState(), posDelete) << "the last link takes the guardian along";
    // Reading the log also empties it, so the message below lists only the statements of the save
    // that follows.
    Writes();
    lisa->Verantwortliche()->Save();
    EXPECT_EQ(Rows(), "0|0|0|0|0|0") << "address, contact and membership went with the guardian: "
                                     << Writes().join("; ").toStdString();
}

// Tom gets a second guardian whom no other pupil has, so one deletion meets both outcomes: Anna is
// kept for Lisa and Bernd is marked. The test looks at the marks only and does not save.
TEST_F(VerantwortlicherKaskadeTest, DeletingAPupilDeletesItsLinksAndTheGuardiansNobodyElseHas) {
    Exec("INSERT INTO person (Id, Nachname, Rufname) VALUES (202, 'Meyer', 'Bernd')");
    Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (202, 1)");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (303, 101, 202)");
    std::unique_ptr<TSchueler> tom = Pupil(101);
    tom->SetDeleted(true);
    const TSchuelerVerantwortlicherListe& links = *tom->Verantwortliche();
    // Links marked for deletion stay in the list, where a save can still find them.
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Find(TOID(301))->Verantwortlicher()->ObjectState(), posEmpty) << "Anna is Lisa's too";
    EXPECT_EQ(links.Find(TOID(303))->Verantwortlicher()->ObjectState(), posDelete) << "Bernd is Tom's only";
}

} // namespace
} // namespace verko::test
