// The group frame as the user fills it on the test server: the designation and the grade level typed key by key,
// the combined-class box clicked off with the question answered, and the group row stored with what was typed.
#include "EditingDbTest.h"

#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareEdit.h"
#include "editing/GruppeEditFrame.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

namespace verko::test {
namespace {

// The seeded rows form a chain that Gruppe() walks down by identifier: year 600, branch 611, group
// 621. The group starts as '5a', grade 5, combined class 1, so each of the three values differs
// from what the test enters.
class GruppeEingabenTest : public EditingDbTest {
protected:
    GruppeEingabenTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kuerzel, Kennzahl) VALUES (14, 'Realschule', 'RS', 14)");
        Exec("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (600, '2024/25', 1)");
        Exec("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (611, 14, 600)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, SchulgliederungId, Jahrgangsstufe, Kombiklasse) "
             "VALUES (621, 0, '5a', 611, 5, 1)");
    }
    // This body runs before the members and the base part are destroyed, so the frame lets go of
    // the group while the fixture is still whole.
    ~GruppeEingabenTest() override { frame.SetContent(nullptr); }

    // A list is read just when it is still posEmpty, so a second call would return the same
    // objects. The results of Find for 600 and 611 are used unchecked and rely on the
    // constructor's rows.
    TGruppe* Gruppe() {
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        if (jahre->ObjectState() == posEmpty)
            jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(600))->Schulgliederungen();
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(611))->Gruppen();
        if (gruppen->ObjectState() == posEmpty)
            gruppen->Read();
        return gruppen->Find(TOID(621));
    }

    // Declared before the frame, which takes its address; members are destroyed in reverse order,
    // so the frame goes first.
    ScriptedUserInteraction user;
    TGruppeEditFrame frame{&user};
};

TEST_F(GruppeEingabenTest, TypedFieldsAndTheClickedBoxAreWhatTheSaveStores) {
    TGruppe* gruppe = Gruppe();
    frame.SetContent(gruppe);
    frame.resize(900, 600);
    ShowActive(frame);
    SaveShot(frame, QStringLiteral("gruppe"));
    ClickAndType(frame.findChild<TObjectAwareLabeledEdit*>("oaeBezeichnung"), QStringLiteral("5c"));
    ClickAndType(frame.findChild<TObjectAwareLabeledIntEdit*>("oaeJahrgangsstufe"), QStringLiteral("7"));
    KeyIntoFocus(Qt::Key_Tab);
    EXPECT_EQ(gruppe->Bezeichnung(), QStringLiteral("5c"));
    EXPECT_EQ(gruppe->Jahrgangsstufe(), 7) << "the whole typed number, not a part of it";
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    user.Answer(TUserAnswer::Yes);
    ClickButton(frame.findChild<TObjectAwareCheckBox*>("oacbKombiklasse"));
    EXPECT_FALSE(gruppe->Kombiklasse());
    ASSERT_TRUE(frame.Speichern()) << user.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT CONCAT(Bezeichnung, '|', Jahrgangsstufe, '|', Kombiklasse) FROM gruppe WHERE Id = 621"),
              QStringLiteral("5c|7|0"));
}

} // namespace
} // namespace verko::test
