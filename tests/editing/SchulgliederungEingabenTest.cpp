// The branch frame as the user edits its courses on the test server: a course's designation retyped in its cell
// after a double click, the edit ended with Enter, and the course row stored with the typed text.
#include "EditingDbTest.h"

#include "controls/ObjectAwareListTree.h"
#include "editing/SchulgliederungEditFrame.h"
#include "model/Kurs.h"
#include "model/KurseListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

namespace verko::test {
namespace {

// The constructor fills the tables before anything is loaded: school form 14, year 600, branch 611
// in that year, and two courses of subject 702. Gliederung() then fetches the branch through the
// application's own lists, the test puts it into the frame, edits a cell and saves, and the result
// is read back by SQL. The frame therefore works on objects read from the database, not on objects
// built by hand.
class SchulgliederungEingabenTest : public EditingDbTest {
protected:
    SchulgliederungEingabenTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schulformvorgaben (Id, Schulform) VALUES (20, 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (611, 0, 14, 600)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl, Ausgewaehlt, Fachkonferenz) VALUES "
             "(702, 'Deutsch', 'DE', 1, 0)");
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Von, Bis, FachId, SchulgliederungId, Niveau) VALUES "
             "(802, 0, 'D1', 1, 2, 702, 611, 1), (803, 0, 'D2', 1, 2, 702, 611, 1)");
    }
    // The destructor body runs before the members and the base class are destroyed, so the frame
    // lets go of the branch while everything it refers to still exists.
    ~SchulgliederungEingabenTest() override { frame.SetContent(nullptr); }

    // Each list is read only while its state is still posEmpty, so a second call uses the objects
    // already loaded.
    TSchulgliederung* Gliederung() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        return gliederungen->Find(TOID(611));
    }

    ScriptedUserInteraction user;
    // It must stay declared after user: it receives that object's address, and members are
    // destroyed in reverse order, so the frame goes first.
    TSchulgliederungEditFrame frame{&user};
};

TEST_F(SchulgliederungEingabenTest, ACourseNameRetypedInItsCellIsWhatTheSaveStores) {
    frame.SetContent(Gliederung());
    frame.resize(1000, 700);
    ShowActive(frame);
    SaveShot(frame, QStringLiteral("schulgliederung"));
    TObjectAwareVirtualStringTree& kurse = *frame.vstKurse;
    ASSERT_TRUE(kurse.isVisible()) << "the courses show on the first page";
    // The node is looked up by course id 803, so the test does not depend on the order in which
    // the list shows the courses.
    TVirtualNode* d2 = nullptr;
    for (int row = 0; row < kurse.RootNodeCount(); ++row)
        if (TKurs* kurs = frame.KursVon(kurse.GetNodeAt(row)); kurs && kurs->OID().AsInteger() == 803)
            d2 = kurse.GetNodeAt(row);
    ASSERT_TRUE(d2);
    DoubleClickCell(kurse, kurse.Model().IndexOf(d2, 0));
    RetypeIntoFocus(QStringLiteral("D3"));
    KeyIntoFocus(Qt::Key_Return);
    // Checked before saving, so a failure here points to the edit and a failure below to the
    // storing.
    EXPECT_EQ(frame.KursVon(d2)->Bezeichnung(), QStringLiteral("D3"));
    ASSERT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    // Ordered by Id, course 802 comes first and 803 second, so "D1,D3" also shows that the
    // neighbouring course kept its name.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Bezeichnung ORDER BY Id) FROM kurs"), QStringLiteral("D1,D3"));
}

} // namespace
} // namespace verko::test
