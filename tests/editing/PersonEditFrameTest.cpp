// The person frame (through the guardian frame, its descendant without further contact behaviour): both contact
// orders, the one main contact per kind on selection, the IBAN conversion routes against a small bank-code file,
// saving and discarding (a discarded new person's address grid shows the restored addresses), the M and W keys,
// and the rights; the guardian frame's kind that sets the sex.
#include "EditingDbTest.h"
#include "Lesefolge.h"

#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareListTree.h"
#include "editing/AdressenGrid.h"
#include "editing/KontaktRegeln.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/AdressenListe.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Verantwortlicher.h"
#include "model/VerkoIBAN.h"
#include "shell/MainView.h"
#include "support/BankCodeFile.h"
#include "support/ScriptedUserInteraction.h"

#include "base/StringList.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace verko::test {
namespace {

// Identifiers unique over all kinds, as the generator gives them: the contact tree finds its rows by them.
qint64 naechsteKontaktId = 900;

// Builds a contact of the kind TKind that looks like one read from the database. The counter gives
// the first contact made the Id 900, the next 901 and so on, across the tests of one run. The
// caller owns the result through the base class pointer, so it can go into a guardian's contact
// list or be compared directly.
template <class TKind> std::unique_ptr<TKontakt> Kontakt(const QString& text, int stufe, bool haupt = false) {
    auto kontakt = std::make_unique<TKind>();
    kontakt->OID().SetAsInteger(naechsteKontaktId++);
    kontakt->SetAdresse(text);
    kontakt->SetBerichtsstufe(stufe);
    kontakt->SetHauptkontakt(haupt);
    // Set last, so that the contact counts as unchanged whatever the setters above did to its
    // state.
    kontakt->SetObjectState(posClean);
    return kontakt;
}

// Each case is built so that the weaker criteria speak for the other side. In the first, b is the
// pupil's own contact and has the smaller text "a", yet a wins with level 1 against 2. In the
// fourth, plain character codes would put "Berta@x" first, because 'B' is 66 and 'a' is 97;
// ignoring case, "anna@x" comes first.
TEST(KontaktRegeln, ThePupilGridSortsByLevelThenOwnContactsThenText) {
    struct TFall {
        const char* name;
        int stufeA;
        bool eigenA;
        const char* textA;
        int stufeB;
        bool eigenB;
        const char* textB;
        int erwartet; // sign
    } faelle[] = {
        {"the lower level first", 1, false, "z", 2, true, "a", -1},
        {"equal levels: the pupil's own contact first", 3, true, "z", 3, false, "a", -1},
        {"equal levels: a guardian's contact after the pupil's", 3, false, "a", 3, true, "z", 1},
        {"then the texts ignoring case", 0, true, "anna@x", 0, true, "Berta@x", -1},
        {"the same contact data compare equal", 0, false, "0511", 0, false, "0511", 0},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto a = Kontakt<TTelefonKontakt>(QString::fromUtf8(f.textA), f.stufeA);
        auto b = Kontakt<TTelefonKontakt>(QString::fromUtf8(f.textB), f.stufeB);
        const int result = TKontaktRegeln::VergleichSchuelerGrid(*a, f.eigenA, *b, f.eigenB);
        // Reduces the result to -1, 0 or 1, since a comparison may return a number of another
        // size: 7 becomes 1 - 0 = 1, and -7 becomes 0 - 1 = -1.
        EXPECT_EQ((result > 0) - (result < 0), f.erwartet);
    }
}

// The main mark outranks the level: a main contact of level 9 still comes before an ordinary one
// of level 0. The level decides only between contacts with the same mark, so main contacts of
// levels 5 and 1 compare as 1, the lower level first.
TEST(KontaktRegeln, ThePersonTreePutsMainContactsFirstThenReportLevelsAsNumbers) {
    struct TFall {
        const char* name;
        bool hauptA;
        int stufeA;
        bool hauptB;
        int stufeB;
        int erwartet;
    } faelle[] = {
        {"a main contact before any other", true, 9, false, 0, -1},
        {"the lower level first", false, 2, false, 9, -1},
        {"among main contacts by level", true, 5, true, 1, 1},
        {"equal compare equal", false, 3, false, 3, 0},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The texts "a" and "b" differ in every case, also in the one that expects 0, so this
        // order takes no account of the text.
        auto a = Kontakt<TTelefonKontakt>(QStringLiteral("a"), f.stufeA, f.hauptA);
        auto b = Kontakt<TTelefonKontakt>(QStringLiteral("b"), f.stufeB, f.hauptB);
        const int result = TKontaktRegeln::VergleichPersonBaum(*a, *b);
        EXPECT_EQ((result > 0) - (result < 0), f.erwartet);
    }
}

// The same records as the bank-details dialog's tests. Setting the switch drops the shared service, so each case
// reads the file it names.
QString BankCodeFixtureFile() {
    // Both statics live until the program ends. The folder is created first, because the path
    // below is computed from it; the file is written once, on the first call, and later calls
    // return the same path.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("blz.txt"));
        // Two records share the bank code 37040044 and differ in the second field, so a lookup by
        // the code meets more than one candidate. The code 50010517 is also the one inside the
        // IBAN that a case below enters by hand.
        WriteBankCodeFile(file, {
                                    BankRecord("37040044", '1', "Beispielbank Köln", "50447", "Köln", "COBADEFFXXX", "1"),
                                    BankRecord("37040044", '2', "Beispielbank Köln Süd", "50667", "Köln", "", "2"),
                                    BankRecord("50010517", '1', "Musterbank Frankfurt", "60628", "Frankfurt",
                                               "INGDDEFF", "3"),
                                });
        return file;
    }();
    return path;
}

// The switch is static state of TVerkoIBAN: the path stays in force until another call replaces
// it.
void BankCodeFixture() {
    TVerkoIBAN::SetBLZFileSwitch(BankCodeFixtureFile());
}

// Runs BankZuIBAN on one contact per case and checks three things: the text the contact ends with,
// whether the dialog was asked, and what the user was told. A German IBAN is DE, two check digits,
// the eight-digit bank code and the account number filled up to ten digits, so account 532013000
// at 37040044 gives DE89 37040044 0532013000. An account number of eleven digits has no room in
// it, hence the refusal of 12345678901.
TEST(KontaktRegeln, TheConversionRoutesOfBothFrames) {
    BankCodeFixture();
    struct TFall {
        const char* name;
        const char* text;
        TKontaktRegeln::TFormular formular;
        std::optional<QString> dialog; // the IBAN the dialog hands back, or cancelled
        // Kept apart from the dialog's answer, because an empty answer has two uses: it stands for
        // a cancelled dialog, and it fills the cases in which no dialog may appear.
        bool dialogErwartet;
        const char* nachher;
        const char* meldung; // the start of the message, or none
    } faelle[] = {
        {"a recognised account becomes its IBAN", "Kto 532013000 BLZ 37040044", TKontaktRegeln::TFormular::Person,
         std::nullopt, false, "DE89370400440532013000", nullptr},
        {"a text that already is an IBAN only tells so", "DE89370400440532013000", TKontaktRegeln::TFormular::Person,
         std::nullopt, false, "DE89370400440532013000", "DE89370400440532013000 ist bereits korrekte IBAN"},
        {"an unrecognisable text asks the person frame's user to enter it by hand", "Sparbuch",
         TKontaktRegeln::TFormular::Person, QStringLiteral("DE02500105170137075030"), true, "DE02500105170137075030",
         "Keine BLZ erkannt.\r\nBitte manuell eingeben!"},
        {"the pupil frame words it for the dialog; cancelling changes nothing", "Sparbuch",
         TKontaktRegeln::TFormular::Schueler, std::nullopt, true, "Sparbuch",
         "Keine BLZ erkannt.\r\nBitte im folgenden Dialog manuell eingeben!"},
        {"a bank code without account number leaves the text as it was", "BLZ 37040044",
         TKontaktRegeln::TFormular::Person, std::nullopt, false, "BLZ 37040044", nullptr},
        {"an account number of eleven digits is refused, the dialog follows", "Kto 12345678901 BLZ 37040044",
         TKontaktRegeln::TFormular::Schueler, std::nullopt, true, "Kto 12345678901 BLZ 37040044",
         "Die Kontonummer \"12345678901\" hat mehr als 10 Stellen.\r\nBitte im folgenden Dialog manuell eingeben!"},
        // Without the bank-code file (the switch names a missing one): the incomplete installation is told, and
        // the IBAN can still be entered in the dialog, in both frames.
        {"no bank-code file, pupil frame", "Kto 532013000 BLZ 37040044", TKontaktRegeln::TFormular::Schueler,
         QStringLiteral("DE89370400440532013000"), true, "DE89370400440532013000",
         "Datei mit den Bankleitzahlen nicht gefunden: \"%BLZ%\"\r\nDie Verko-Installation ist "
         "unvollständig."},
        {"no bank-code file, person frame", "Kto 532013000 BLZ 37040044", TKontaktRegeln::TFormular::Person,
         std::nullopt, true, "Kto 532013000 BLZ 37040044",
         "Datei mit den Bankleitzahlen nicht gefunden: \"%BLZ%\"\r\nDie Verko-Installation ist "
         "unvollständig."},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The case's name decides here: one that begins with "no bank-code file" runs against a
        // missing path. Renaming such a case would silently give it the fixture file.
        const bool ohneDatei = QString::fromUtf8(f.name).startsWith(QStringLiteral("no bank-code file"));
        // Set anew for each case, so that a case after one with the missing path would not inherit
        // it.
        TVerkoIBAN::SetBLZFileSwitch(ohneDatei ? QStringLiteral("/nicht/da/blz.txt") : BankCodeFixtureFile());
        ScriptedUserInteraction user;
        auto kontakt = Kontakt<TBankKontakt>(QString::fromUtf8(f.text), 0);
        bool dialogGezeigt = false;
        QString alterText;
        // The callback takes the place of the input dialog. It records that it was called and with
        // which text, then hands back the case's answer. The locals it captures by reference are
        // read right after the call, so it has to run before BankZuIBAN returns.
        TKontaktRegeln::BankZuIBAN(*kontakt, f.formular, user, [&](const QString& alt) {
            dialogGezeigt = true;
            alterText = alt;
            return f.dialog;
        });
        // Checked in every case, also where nothing may change: after a cancelled dialog the
        // contact still has to hold its original text.
        EXPECT_EQ(kontakt->Adresse(), QString::fromUtf8(f.nachher));
        EXPECT_EQ(dialogGezeigt, f.dialogErwartet);
        if (f.dialogErwartet) {
            EXPECT_EQ(alterText, QString::fromUtf8(f.text)) << "the dialog starts from the old text";
        }
        // A null message means that the user may be told nothing at all. Otherwise exactly one
        // call is expected; the size is asserted first because the next check reads the first
        // entry.
        if (f.meldung) {
            ASSERT_EQ(user.Calls().size(), 1u) << user.Transcript().toStdString();
            // The message names the file the service looked for.
            EXPECT_EQ(user.Calls()[0].text,
                      QString::fromUtf8(f.meldung).replace(QStringLiteral("%BLZ%"), TVerkoIBAN::SharedBLZFile()));
        } else {
            EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();
        }
    }
    // The switch outlives this test, so the path of the last case is taken out again before other
    // tests run in the same process.
    TVerkoIBAN::SetBLZFileSwitch(QString());
}

// Stands in for the main window and counts what a frame reports after saving. Two counters keep
// the first storing of a new object apart from the storing of an existing one.
class TMainViewStub : public IMainView {
public:
    void NewContentStored(IDetailView*) override { ++NeuGespeichert; }
    void ContentStored(IDetailView*) override { ++Gespeichert; }
    void SetClientCaption(const QString&) override {}
    QString GetClientCaption() override { return QString(); }
    // Hands out a reference to the member, so the stub has to live as long as the caller uses the
    // list.
    TStringList& GetActiveColumns() override { return Spalten; }
    bool GetAutoSave() override { return false; }
    bool CheckDetailViewModified() override { return true; }
    TStringList Spalten;
    int NeuGespeichert = 0;
    int Gespeichert = 0;
};

// Gives each test a guardian frame that is already shown, on top of the database set up by the
// base class. The frame is a member and outlives the guardian a test creates as a local, so the
// tests end with SetVerantwortlicher(nullptr); otherwise the frame would be left with a pointer to
// a destroyed object.
class PersonEditFrameTest : public EditingDbTest {
protected:
    PersonEditFrameTest() : frame(&user) {
        frame.resize(560, 440);
        frame.show();
    }
    // A stored guardian: read lists, two telephone contacts marked main, one e-mail marked main, one address.
    std::unique_ptr<TVerantwortlicher> Gespeichert() {
        // Two telephone contacts are both marked main, a state that the frame resolves as soon as
        // one of them gets the focus. Tests that must not meet this change have to remove one mark
        // first.
        auto v = std::make_unique<TVerantwortlicher>();
        v->OID().SetAsInteger(500);
        v->SetNachname(QStringLiteral("Meyer"));
        v->SetRufname(QStringLiteral("Anna"));
        v->Kontakte()->Add(Kontakt<TTelefonKontakt>(QStringLiteral("0511 1"), 1, true));
        v->Kontakte()->Add(Kontakt<TTelefonKontakt>(QStringLiteral("0511 2"), 2, true));
        v->Kontakte()->Add(Kontakt<TEMailKontakt>(QStringLiteral("anna@example.org"), 3, true));
        auto adresse = std::make_unique<TAdresse>();
        adresse->OID().SetAsInteger(501);
        adresse->SetStrasse(QStringLiteral("Weg 1"));
        adresse->SetObjectState(posClean);
        v->Adressen()->Add(std::move(adresse));
        // Runs after the lists are filled, so that adding the entries does not leave them looking
        // changed. The vector's explicit type brings both lists to their common base class.
        for (TtiObject* liste : std::vector<TtiObject*>{v->Kontakte(), v->Adressen()})
            liste->SetObjectState(posClean);
        // Comes last for the same reason: tests that check for changes need a guardian that starts
        // out clean.
        v->SetObjectState(posClean);
        return v;
    }
    // Searches by object because the tree sorts its rows, so a contact's index in the list says
    // nothing about its row. It looks through the top level and gives nullptr when the object has
    // no node there.
    TVirtualNode* KnotenVon(TObjectAwareVirtualStringTree& tree, TtiObject* objekt) {
        for (int row = 0; row < tree.RootNodeCount(); ++row)
            if (tree.GetNodeObject(tree.GetNodeAt(row)) == objekt)
                return tree.GetNodeAt(row);
        return nullptr;
    }

    // Declared before the frame, which receives its address in the constructor: members are built
    // in this order and destroyed in reverse, so the frame does not outlive it.
    ScriptedUserInteraction user;
    TVerantwortlicherEditFrame frame;
};

// Moves the focus from contact to contact and watches the marks. At the start the two telephone
// contacts (levels 1 and 2) and the e-mail contact (level 3) are all main, so the level alone
// decides which row comes first.
TEST_F(PersonEditFrameTest, SelectingAMainContactTakesTheMarkFromTheOthersOfItsKind) {
    auto v = Gespeichert();
    frame.SetVerantwortlicher(v.get());
    auto* tree = frame.findChild<TObjectAwareVirtualStringTree*>(QStringLiteral("vstKontakte"));
    ASSERT_TRUE(tree);
    TKontakt* zweites = v->Kontakte()->Items(1);
    EXPECT_EQ(tree->GetNodeObject(tree->GetFirstVisible()), v->Kontakte()->Items(0)) << "main contacts by level";
    // The focus alone is enough to move the mark; the row is not selected here.
    tree->SetFocusedNode(KnotenVon(*tree, zweites));
    EXPECT_FALSE(v->Kontakte()->Items(0)->Hauptkontakt());
    EXPECT_TRUE(zweites->Hauptkontakt());
    EXPECT_TRUE(v->Kontakte()->Items(2)->Hauptkontakt()) << "an e-mail contact is of another kind";
    // Comparing the whole list also proves that the user is told once, not once per contact.
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Bisheriger Hauptkontakt der gleichen Art ist kein Hauptkontakt mehr")});

    // The e-mail address follows the focused contact; the guardian frame's own command the selected one.
    EXPECT_TRUE(frame.Mail().isEmpty());
    TVirtualNode* mailKnoten = KnotenVon(*tree, v->Kontakte()->Items(2));
    // Focus and selection are set separately because they feed different things: Mail() goes by
    // the focused contact, the guardian frame's command by the selected one.
    tree->SetFocusedNode(mailKnoten);
    tree->SetSelected(mailKnoten, true);
    EXPECT_EQ(frame.Mail(), QStringLiteral("anna@example.org"));
    // Called directly in place of opening the popup, to bring the commands' state up to date with
    // the selection.
    frame.AktualisiereKontaktePopupVerantwortlicher();
    EXPECT_TRUE(frame.actEMailSchreiben->isEnabled());
    // Not the action checked one line above: this name has no "t" after "ac". The guardian frame
    // shows its own command and hides this one.
    EXPECT_FALSE(frame.findChild<QAction*>(QStringLiteral("acEMailSchreiben"))->isVisible());
    EXPECT_EQ(user.Calls().size(), 1u) << "no second message: the other e-mail contacts are no main contacts";
    frame.SetVerantwortlicher(nullptr);
}

// The new contact is appended, so with three contacts present it gets index 3, wherever the tree
// sorts its row.
TEST_F(PersonEditFrameTest, ANewContactIsEditedAtOnceAndARemovedOneHidden) {
    auto v = Gespeichert();
    frame.SetVerantwortlicher(v.get());
    auto* tree = frame.findChild<TObjectAwareVirtualStringTree*>(QStringLiteral("vstKontakte"));
    frame.findChild<QAction*>(QStringLiteral("actFaxKontaktHinzufuegen"))->trigger();
    ASSERT_EQ(v->Kontakte()->Count(), 4);
    TKontakt* fax = v->Kontakte()->Items(3);
    EXPECT_EQ(fax->Art(), kaFax);
    EXPECT_EQ(fax->ObjectState(), posCreate);
    EXPECT_TRUE(tree->IsEditing());
    EXPECT_EQ(tree->EditColumn(), 0);
    EXPECT_EQ(tree->GetNodeObject(tree->EditNodePtr()), fax);
    // Closes the open cell editor without taking over its text, before the test goes on with
    // another row.
    tree->CancelEditNode();

    tree->SetSelected(KnotenVon(*tree, v->Kontakte()->Items(0)), true);
    // A telephone contact is selected, so the refresh has to leave the conversion to an IBAN
    // disabled.
    frame.AktualisiereKontaktePopup();
    EXPECT_FALSE(frame.findChild<QAction*>(QStringLiteral("actBankToIBANConvert"))->isEnabled());
    frame.findChild<QAction*>(QStringLiteral("actKontaktEntfernen"))->trigger();
    // Removing only marks the contact as deleted. It keeps its index 0 in the list and its node in
    // the tree, which is why both can still be looked up here; the node is merely hidden.
    EXPECT_TRUE(v->Kontakte()->Items(0)->Deleted());
    EXPECT_FALSE(tree->IsVisible(KnotenVon(*tree, v->Kontakte()->Items(0))));
    frame.SetVerantwortlicher(nullptr);
}

// Discarding puts back the copy the frame took when it was given the guardian. That copy had no
// address, so the added one leaves the list, and the grid has to follow from one row to none or it
// would show an address that no longer exists.
TEST_F(PersonEditFrameTest, DiscardingANewPersonShowsTheRestoredAddresses) {
    auto v = TtiObject::CreateNew<TVerantwortlicher>();
    // Both lists are marked clean although the guardian is new, so that they count as read and
    // empty.
    v->Adressen()->SetObjectState(posClean);
    v->Kontakte()->SetObjectState(posClean);
    frame.SetVerantwortlicher(v.get());
    auto* grid = frame.findChild<TAdressenGrid*>(QStringLiteral("GridAdr"));
    grid->AdresseHinzufuegenAction->trigger();
    ASSERT_EQ(grid->Zeilen(), 1);
    // Reports the street for row 0 straight to the grid, in place of typing it into the cell.
    grid->StrasseGeaendert(0, QStringLiteral("Neuer Weg"));
    frame.Zuruecksetzen();
    EXPECT_EQ(v->Adressen()->Count(), 0) << "the copy had no address";
    EXPECT_EQ(grid->Zeilen(), 0) << "the grid keeps no row of an address the restore removed";
    // Discarding does not turn a new guardian into a stored one; it can still be filled in and
    // saved.
    EXPECT_TRUE(frame.IstNeu());
    frame.SetVerantwortlicher(nullptr);
}

// Saves three times: without a name, which fails; with a name, which stores a new person; and with
// a changed name, which updates the stored one. The state decides which of the main view's two
// notifications is sent.
TEST_F(PersonEditFrameTest, SavingValidatesThenStoresAndTellsTheMainView) {
    TMainViewStub main;
    frame.SetMainView(&main);
    auto v = TtiObject::CreateNew<TVerantwortlicher>();
    v->Adressen()->SetObjectState(posClean);
    v->Kontakte()->SetObjectState(posClean);
    frame.SetVerantwortlicher(v.get());
    EXPECT_FALSE(frame.Speichern());
    ASSERT_EQ(user.Texts(TUserCallKind::Error).size(), 1);
    EXPECT_TRUE(user.Texts(TUserCallKind::Error)[0].contains(QStringLiteral("Nachname"))) << user.Transcript().toStdString();
    // A refused save must leave the state at posCreate, or the next attempt would no longer be
    // treated as storing a new person.
    EXPECT_EQ(v->ObjectState(), posCreate);

    v->SetNachname(QStringLiteral("Meyer"));
    v->SetRufname(QStringLiteral("Anna"));
    EXPECT_TRUE(frame.Speichern());
    EXPECT_EQ(main.NeuGespeichert, 1);
    // Asks the database itself, so the check does not depend on what the object in memory says.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Nachname FROM person WHERE Id = %1").arg(v->OID().AsInteger())),
              QStringLiteral("Meyer"));
    EXPECT_FALSE(frame.IstGeaendert());
    // The copy is what a later discard goes back to. After a save it has to hold the saved name,
    // not the empty one from before.
    EXPECT_EQ(frame.PersonKopie()->Nachname(), QStringLiteral("Meyer")) << "a new copy";

    v->SetNachname(QStringLiteral("Schulz"));
    EXPECT_TRUE(frame.Speichern());
    // A total of 1 after two successful saves shows that they were not both reported this way: the
    // first went to NeuGespeichert.
    EXPECT_EQ(main.Gespeichert, 1);
    frame.SetVerantwortlicher(nullptr);
}

// Both the guardian and the displayed text are checked after M, since the key has to change the
// two together. W then replaces a sex that is already set.
TEST_F(PersonEditFrameTest, KeysMAndWSetTheSex) {
    auto v = Gespeichert();
    frame.SetVerantwortlicher(v.get());
    QWidget* box = frame.Geschlecht();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_M);
    EXPECT_EQ(v->Geschlecht(), gMaennlich);
    EXPECT_EQ(frame.Geschlecht()->currentText(), QStringLiteral("männlich"));
    QTest::keyClick(box, Qt::Key_W);
    EXPECT_EQ(v->Geschlecht(), gWeiblich);
    frame.SetVerantwortlicher(nullptr);
}

TEST_F(PersonEditFrameTest, TheKindSetsTheSexAndTheListIsAlphabetical) {
    // Indexed by the numeric value of the kind, not by its place in the combo box, which is sorted
    // by text.
    const TGeschlecht erwartet[17] = {gWeiblich,  gMaennlich, gWeiblich,  gMaennlich, gWeiblich,  gMaennlich,
                                      gWeiblich,  gMaennlich, gUnbestimmt, gUnbestimmt, gUnbestimmt, gWeiblich,
                                      gMaennlich, gWeiblich,  gMaennlich, gWeiblich,  gMaennlich};
    for (int art = 0; art < 17; ++art)
        EXPECT_EQ(TVerantwortlicherEditFrame::GeschlechtDerArt(art), erwartet[art]) << art;

    TObjectAwareLabeledComboBox* arten = frame.oacbVerantwortlichenArt;
    ASSERT_EQ(arten->count(), 17);
    EXPECT_EQ(arten->itemText(0), QStringLiteral("Bruder"));
    EXPECT_EQ(arten->itemText(16), QStringLiteral("Vormund"));
    // Sorting separates an entry's position from its value, so the value travels in the item data.
    // Looking up the text by that value has to lead back to the entry's own text.
    for (int i = 0; i < arten->count(); ++i)
        EXPECT_EQ(TVerantwortlicherEditFrame::ArtTexte().at(arten->itemData(i).toInt()), arten->itemText(i))
            << "each entry keeps its own value";

    auto v = Gespeichert();
    frame.SetVerantwortlicher(v.get());
    arten->setFocus();
    // Looked up by text, because the position depends on the alphabetical order.
    const int stiefvater = arten->findText(QStringLiteral("Stiefvater"));
    arten->setCurrentIndex(stiefvater);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // sends the signal itself.
    Q_EMIT arten->activated(stiefvater);
    EXPECT_TRUE(v->Dirty());
    EXPECT_EQ(v->Art(), vaStiefVater);
    EXPECT_EQ(v->Geschlecht(), gMaennlich);
    EXPECT_EQ(frame.Geschlecht()->currentText(), QStringLiteral("männlich"));
    const int jugendamt = arten->findText(QStringLiteral("Jugendamt"));
    arten->setCurrentIndex(jugendamt);
    Q_EMIT arten->activated(jugendamt);
    // The sex was männlich from the choice before. A new kind overwrites it, even with
    // gUnbestimmt, and does not just fill in a missing value.
    EXPECT_EQ(v->Geschlecht(), gUnbestimmt);
    frame.SetVerantwortlicher(nullptr);
}

TEST_F(PersonEditFrameTest, WithoutTheWriteRightEveryCommandIsHidden) {
    // The right is withdrawn before the frame under test is built. The fixture's own frame already
    // exists at this point, so the test makes a second one.
    FRechte.Granted = false;
    TVerantwortlicherEditFrame leser(&user);
    for (const char* name : {"AdresseHinzufuegenAction", "AdresseEntfernenAction", "OrtBearbeitenAction",
                             "actTelefonKontaktHinzufuegen", "actBankToIBANConvert", "actKontaktEntfernen"}) {
        auto* action = leser.findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
        EXPECT_FALSE(action->isVisible()) << name;
    }
    auto v = Gespeichert();
    // A definite sex gives the attempts below something to change. The state is set to clean
    // afterwards, so that Dirty() at the end speaks for those attempts alone.
    v->SetGeschlecht(gWeiblich);
    v->SetObjectState(posClean);
    leser.SetVerantwortlicher(v.get());
    auto* tree = leser.findChild<TObjectAwareVirtualStringTree*>(QStringLiteral("vstKontakte"));
    EXPECT_FALSE(tree->CanEdit(tree->GetFirstVisible(), 0));

    // The editors show the guardian and take nothing, also the choices that enable themselves for new data;
    // their texts stay selectable.
    leser.resize(560, 440);
    leser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&leser));
    // The fixture's frame is shown as well; making this window the active one lets the focus and
    // the keys go to its editors.
    QApplication::setActiveWindow(&leser);
    auto* nachname = leser.findChild<QLineEdit*>(QStringLiteral("oaeNachname"));
    ASSERT_TRUE(nachname);
    nachname->setFocus();
    // With the cursor at the end, accepted keys would turn "Meyer" into "Meyerxy".
    QTest::keyClick(nachname, Qt::Key_End);
    QTest::keyClicks(nachname, QStringLiteral("xy"));
    EXPECT_EQ(nachname->text(), QStringLiteral("Meyer"));
    nachname->selectAll();
    EXPECT_EQ(nachname->selectedText(), QStringLiteral("Meyer"));
    for (const char* name : {"oacbGeschlecht", "oacbVerantwortlichenArt"}) {
        SCOPED_TRACE(name);
        auto* box = leser.findChild<QComboBox*>(QLatin1String(name));
        ASSERT_TRUE(box);
        const QString vorher = box->currentText();
        box->setFocus();
        // Down and End change the entry of a closed combo box and a click opens its list, so the
        // three cover both ways to a new choice.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_End);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->view()->isVisible()) << "no list opens";
        EXPECT_EQ(box->currentText(), vorher);
    }
    auto* check = leser.findChild<QCheckBox*>(QStringLiteral("oacbErziehungsberechtigt"));
    ASSERT_TRUE(check);
    // The state is remembered, not assumed, so the check holds whichever way the box starts.
    const bool angehakt = check->isChecked();
    QTest::mouseClick(check, Qt::LeftButton);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(check->isChecked(), angehakt);
    // The object is checked besides the editors: a change that reached the guardian without being
    // displayed would show here.
    EXPECT_FALSE(v->Dirty());
    EXPECT_EQ(v->Geschlecht(), gWeiblich);
    leser.SetVerantwortlicher(nullptr);
}

// At the program's default window size every page shows all its controls and Tab follows the reading order.
TEST_F(PersonEditFrameTest, TabFollowsTheReadingOrderOnEveryPage) {
    auto v = Gespeichert();
    // One main contact of each kind, as the frame keeps them: entering the list selects one, and a second main
    // telephone would lose its mark there (a change the frame tells, not one Tab makes).
    v->Kontakte()->Items(1)->SetHauptkontakt(false);
    // Taking the mark away was itself a change. The contact, its list and the guardian are set
    // back to clean, because the checks below ask whether the frame counts as changed.
    for (TtiObject* o : std::vector<TtiObject*>{v->Kontakte()->Items(1), v->Kontakte(), v.get()})
        o->SetObjectState(posClean);
    frame.SetVerantwortlicher(v.get());
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* seiten = frame.findChild<QTabWidget*>(QStringLiteral("pcPerson"));
    ASSERT_TRUE(seiten);
    // The helper receives the frame, its pages and a callback that tells whether the frame counts
    // as changed. It returns its findings as texts, so an empty list means success, and a failure
    // prints them one per line.
    const QStringList fehler =
        LesefolgeFehler(frame, *seiten, QStringLiteral("person"), [&] { return frame.IstGeaendert(); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    EXPECT_FALSE(frame.IstGeaendert()) << "Tab changes nothing";
    frame.SetVerantwortlicher(nullptr);
}

} // namespace
} // namespace verko::test
