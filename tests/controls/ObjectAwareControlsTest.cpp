// The object awareness controller and its single-value controls, driven offscreen against a test class with one
// published property of each kind: what each control shows of each kind (or the exact error), when it writes,
// the comparison marks, the combo boxes per kind, and the registration rules.
#include "controls/ControlExit.h"
#include "controls/ControlTestSupport.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareLabel.h"
#include "controls/ObjectAwarenessController.h"
#include "controls/PaletteColor.h"
#include "opf/ObjectList.h"
#include "opf/PropertyTestObject.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace verko::test {
namespace {

// Builds the full text a control must raise when it can't read its property: %1 is the field name,
// %2 the inner reason. Both go into one arg call, so a percent sign in the inner text isn't taken
// for a placeholder. The tests compare whole strings, so wording and punctuation have to match
// exactly.
QString ReadError(const QString& field, const QString& inner) {
    return QStringLiteral("Es ist ein Fehler beim Lesen des Wertes der Eigenschaft %1 aufgetreten. %2")
        .arg(field, inner);
}

// Counterpart of ReadError for a setter that refuses a value; the inner text is the message the
// test object's setter raises.
QString WriteError(const QString& field, const QString& inner) {
    return QStringLiteral("Es ist ein Fehler beim Setzen des Wertes für die Eigenschaft %1 aufgetreten. %2")
        .arg(field, inner);
}

const QString kUnusable = QStringLiteral("Die Eigenschaftsart ist nicht verwendbar.");

// Some controls wrap the reason twice, so LongRead("Zahl") is the read sentence for Zahl, then the
// same sentence again, then kUnusable. The tables use it for the memo, the float and currency
// edits and the combo boxes; the text edit, integer edit and plain label wrap once.
QString LongRead(const QString& field) {
    return ReadError(field, ReadError(field, kUnusable));
}

// A key pressed as a direct call of the widget's event handler: what it raises reaches the test, not Qt's event
// dispatch.
void PressKeyDirect(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // QWidget redeclares event as protected while QObject has it public, so the cast opens the
    // call; being virtual, it still runs the widget's own handler.
    static_cast<QObject&>(target).event(&press);
}

// The user's choice of an item (-1: none) from the list.
void Choose(QComboBox& box, int index) {
    // Changing the index alone doesn't emit activated; Qt keeps that signal for a user's choice.
    // The index has to be set first, so that slots of activated already find the new selection.
    box.setCurrentIndex(index);
    Q_EMIT box.activated(index);
}

// Fixture shared by all tests here: one window, one controller, and one object with a known value
// in each property. Members are built in the order of declaration, so the window exists before the
// controller and the line edit that take its address. They go in reverse order, so the controller
// is gone before the window deletes the controls still in it.
class ObjectAwareTest : public ::testing::Test {
public:
    ObjectAwareTest() : controller(&window), partner(QStringLiteral("Berta")), other(&window) {
        object.SetZahl(42);
        object.SetFarbe(tfBlau);
        object.SetAktiv(true);
        object.SetAnteil(1.5);
        object.SetDatum(TDateTime::EncodeDate(2018, 2, 1));
        // The raw value counts ten-thousandths: 12500 is 1.25, which the currency edit shows as
        // "1,25".
        object.SetBetrag(Currency::FromRaw(12500));
        object.SetName(QStringLiteral("Anna"));
        object.SetPartner(&partner);
        // Larger than a 32-bit integer can hold (2147483647), so the integer edit has to refuse
        // this property while the label can still show it.
        object.SetGross(Q_INT64_C(5000000000));
        // The setters above count as writes too; after this reset, Writes() counts only what
        // happens in the test.
        object.ResetWrites();
        // A widget must be visible to take the focus, and this one is where the tests move it to
        // make a control exit.
        other.show();
    }
    // The interaction object is a static setting of the number edits, so it outlives a single
    // test. TearDown clears it again before the fixture destroys the user member it points to.
    void SetUp() override { TCustomNumberEdit::SetUserInteraction(&user); }
    void TearDown() override { TCustomNumberEdit::SetUserInteraction(nullptr); }

    // A control of the window, registered with the controller and bound to the property.
    template <class T> T& Bound(const QString& field, TObjectAwarenessController* to = nullptr) {
        // The window owns the control, so the reference stays valid until the window goes or a
        // test deletes the control itself.
        auto* control = new T(&window);
        control->show();
        control->SetController(to ? to : &controller);
        // The field name comes last: if the controller already has a data object, this call reads
        // the property at once and can raise the binding error.
        control->SetFieldName(field);
        return *control;
    }
    // Binds a control, loads the fixture's object and gives the control the focus as the Tab key
    // would. Calling it a second time in a test binds the same object again, which also reloads
    // the controls made earlier.
    template <class T> T& Focused(const QString& field) {
        T& control = Bound<T>(field);
        controller.SetDataObject(&object);
        control.setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        return control;
    }

    ScriptedUserInteraction user;
    TActiveWindow window;
    TObjectAwarenessController controller;
    TPropertyTestObject partner;
    TPropertyTestObject object;
    QLineEdit other;
};

// One control bound to one property: what it shows, or the message binding raises.
TEST_F(ObjectAwareTest, EachControlShowsTheKindsItAcceptsAndNamesTheOthers) {
    using Shown = std::function<QString(QWidget&)>;
    // The readers cast without a check, so each row of the table below must pair a reader with a
    // control of the matching Qt base class.
    const auto edit = [](QWidget& w) { return static_cast<QLineEdit&>(w).text(); };
    const auto memo = [](QWidget& w) { return static_cast<QPlainTextEdit&>(w).toPlainText(); };
    const auto label = [](QWidget& w) { return static_cast<QLabel&>(w).text(); };
    const auto box = [](QWidget& w) { return static_cast<QCheckBox&>(w).isChecked() ? "ticked" : "not ticked"; };
    using Make = std::function<QWidget*(ObjectAwareTest&, const QString&)>;
    const Make textEdit = [](ObjectAwareTest& t, const QString& f) { return &t.Bound<TObjectAwareLabeledEdit>(f); };
    const Make intEdit = [](ObjectAwareTest& t, const QString& f) { return &t.Bound<TObjectAwareLabeledIntEdit>(f); };
    const Make floatEdit = [](ObjectAwareTest& t, const QString& f) {
        auto& e = t.Bound<TObjectAwareLabeledFloatEdit>(f);
        // Set while no object is bound, so the first value already appears with two decimals: 1.5
        // becomes "1,50", whereas the plain label shows "1,5".
        e.SetPrecision(2);
        return &e;
    };
    const Make currEdit = [](ObjectAwareTest& t, const QString& f) {
        auto& e = t.Bound<TObjectAwareLabeledCurrEdit>(f);
        e.SetPrecision(2);
        return &e;
    };
    const Make memoEdit = [](ObjectAwareTest& t, const QString& f) { return &t.Bound<TObjectAwareMemo>(f); };
    const Make checkBox = [](ObjectAwareTest& t, const QString& f) { return &t.Bound<TObjectAwareCheckBox>(f); };
    const Make plainLabel = [](ObjectAwareTest& t, const QString& f) { return &t.Bound<TObjectAwareLabel>(f); };
    const Make labeledLabel = [](ObjectAwareTest& t, const QString& f) {
        return &t.Bound<TObjectAwareLabeledLabel>(f);
    };
    const Make datePicker = [](ObjectAwareTest& t, const QString& f) {
        return &t.Bound<TObjectAwareLabeledDateTimePicker>(f);
    };
    // One row per pairing of control and property. The rows show that kinds may cross: the float
    // edit shows the date 1 February 2018 as its day number 43132, and the check box is ticked for
    // the integer 42.
    const struct {
        const char* control;
        Make make;
        Shown shown;
        const char* field;
        QString expected; // the value shown, or the error
        bool error;
    } cases[] = {
        {"text edit", textEdit, edit, "Name", QStringLiteral("Anna"), false},
        {"text edit", textEdit, edit, "Zahl", ReadError("Zahl", kUnusable), true},
        {"text edit", textEdit, edit, "Fehlt", ReadError("Fehlt", "Eigenschaft Fehlt existiert nicht"), true},
        {"memo", memoEdit, memo, "Name", QStringLiteral("Anna"), false},
        {"memo", memoEdit, memo, "Zahl", LongRead("Zahl"), true},
        {"integer edit", intEdit, edit, "Zahl", QStringLiteral("42"), false},
        {"integer edit", intEdit, edit, "Gross", ReadError("Gross", kUnusable), true},
        {"float edit", floatEdit, edit, "Anteil", QStringLiteral("1,50"), false},
        {"float edit", floatEdit, edit, "Datum", QStringLiteral("43132,00"), false},
        {"float edit", floatEdit, edit, "Name", LongRead("Name"), true},
        {"currency edit", currEdit, edit, "Betrag", QStringLiteral("1,25"), false},
        {"currency edit", currEdit, edit, "Zahl", LongRead("Zahl"), true},
        {"check box", checkBox, box, "Aktiv", QStringLiteral("ticked"), false},
        {"check box", checkBox, box, "Zahl", QStringLiteral("ticked"), false},
        {"label", plainLabel, label, "Anteil", QStringLiteral("1,5"), false},
        {"label", plainLabel, label, "Gross", QStringLiteral("5000000000"), false},
        {"label", plainLabel, label, "Aktiv", ReadError("Aktiv", kUnusable), true},
        {"labelled label", labeledLabel, label, "Name", QStringLiteral("Anna"), false},
        {"labelled label", labeledLabel, label, "Zahl", QStringLiteral("42"), false},
        {"date edit", datePicker, edit, "Datum", QStringLiteral("01.02.2018"), false},
    };
    for (const auto& c : cases) {
        QWidget* control = c.make(*this, QString::fromLatin1(c.field));
        // Deletes the control at the end of each round. A control left registered would be asked
        // again in the next round, and one that refuses its property would raise its error there
        // too.
        std::unique_ptr<QWidget> owned(control);
        // Each round starts with no object bound, so this call is what makes the control read its
        // property.
        const QString raised = Raised([&] { controller.SetDataObject(&object); });
        const std::string what = std::string(c.control) + " on " + c.field;
        if (c.error) {
            EXPECT_EQ(raised, c.expected) << what;
        } else {
            EXPECT_EQ(raised, QString()) << what;
            EXPECT_EQ(c.shown(*control), c.expected) << what;
            EXPECT_TRUE(control->isEnabled()) << what;
        }
        // Unbinding is checked for the error rows as well: a control whose binding failed must
        // also end up disabled and empty.
        controller.SetDataObject(nullptr);
        EXPECT_FALSE(control->isEnabled()) << what << ": unbound controls are disabled";
        // The empty value depends on the control: no text, zero, zero with the set precision, or
        // no tick.
        EXPECT_TRUE(c.shown(*control) == QString() || c.shown(*control) == QStringLiteral("0") ||
                    c.shown(*control) == QStringLiteral("0,00") || c.shown(*control) == QStringLiteral("not ticked"))
            << what << ": shows its empty value, not " << c.shown(*control).toStdString();
        // The count is never reset inside the loop, so a write in one round would fail this round
        // and the later ones.
        EXPECT_EQ(object.Writes(), 0) << what << ": binding writes nothing";
    }
}

// What the user changed reaches the object by name, through the setter; each write fires OnAfterDataChanged.
TEST_F(ObjectAwareTest, UserChangesAreWrittenByName) {
    auto& name = Bound<TObjectAwareLabeledEdit>(QStringLiteral("Name"));
    auto& zahl = Bound<TObjectAwareLabeledIntEdit>(QStringLiteral("Zahl"));
    auto& anteil = Bound<TObjectAwareLabeledFloatEdit>(QStringLiteral("Anteil"));
    auto& betrag = Bound<TObjectAwareLabeledCurrEdit>(QStringLiteral("Betrag"));
    // Bound to the same property as the text edit above. Its write must not fire the text edit's
    // signal, which is why changes ends at 1.
    auto& memo = Bound<TObjectAwareMemo>(QStringLiteral("Name"));
    auto& datum = Bound<TObjectAwareLabeledDateTimePicker>(QStringLiteral("Datum"));
    int changes = 0;
    QObject::connect(&name, &TObjectAwareLabeledEdit::OnAfterDataChanged, [&] { ++changes; });
    controller.SetDataObject(&object);

    const struct {
        const char* what;
        QWidget* control;
        QString typed;
        // Evaluated only after the exit, so it sees the object as the control left it. Typed "3,5"
        // must arrive as raw 35000, and "3.4.19" as 3 April 2019.
        std::function<bool()> written;
    } cases[] = {
        {"text edit", &name, QStringLiteral("Bea"), [&] { return object.Name() == QStringLiteral("Bea"); }},
        {"integer edit", &zahl, QStringLiteral("-7"), [&] { return object.Zahl() == -7; }},
        {"float edit", &anteil, QStringLiteral("2,25"), [&] { return object.Anteil() == 2.25; }},
        {"currency edit", &betrag, QStringLiteral("3,5"), [&] { return object.Betrag() == Currency::FromRaw(35000); }},
        {"memo", &memo, QStringLiteral("Cleo"), [&] { return object.Name() == QStringLiteral("Cleo"); }},
        {"date edit", &datum, QStringLiteral("3.4.19"),
         [&] { return object.Datum() == TDateTime::EncodeDate(2019, 4, 3); }},
    };
    for (const auto& c : cases) {
        c.control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // The date edit is a line edit as well, so the memo is the only row that takes the other
        // branch. Selecting everything makes the typed text replace the old value.
        if (auto* line = qobject_cast<QLineEdit*>(c.control))
            line->selectAll();
        else
            static_cast<QPlainTextEdit*>(c.control)->selectAll();
        // Earlier rows have already written, so each row measures from its own starting count.
        const int before = object.Writes();
        TypeText(*c.control, c.typed);
        EXPECT_EQ(object.Writes(), before) << c.what << ": nothing is written while typing";
        // Taking the focus away is what commits the text; exactly one more write has to follow.
        MoveFocus(other);
        EXPECT_TRUE(c.written()) << c.what;
        EXPECT_EQ(object.Writes(), before + 1) << c.what;
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(ObjectAwareTest, TheTextEditWritesOnlyAtItsMoments) {
    auto& edit = Focused<TObjectAwareLabeledEdit>(QStringLiteral("Name"));
    QStringList events;
    // Logs the property as it stands when the signal fires, which makes the order of OnExit and
    // the write visible in the list.
    QObject::connect(&edit, &TObjectAwareLabeledEdit::OnExit, [&] { events << "exit:" + object.Name(); });
    QObject::connect(&edit, &TObjectAwareLabeledEdit::OnAfterDataChanged, [&] { events << "changed"; });

    // OnExit fires on every real exit, even without a change; only the write and
    // OnAfterDataChanged depend on typed text.
    MoveFocus(other);
    EXPECT_EQ(object.Writes(), 0) << "leaving without typing writes nothing";
    EXPECT_EQ(events, QStringList{"exit:Anna"});

    edit.setFocus(Qt::TabFocusReason);
    TypeText(edit, QStringLiteral("x"));
    PressKey(edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("Anna")) << "Escape shows the object's value again";

    // Puts the cursor behind "Anna" and drops any selection, so that typing appends and gives
    // "Annalena".
    edit.setCursorPosition(4);
    TypeText(edit, QStringLiteral("lena"));
    // Both events are sent to the edit without moving the focus. They stand for switching windows
    // and opening a popup, and the typed text must stay pending through both.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&edit, &out);
    }
    EXPECT_EQ(object.Writes(), 0) << "another window or a popup is no exit";

    // Enter runs the same steps as an exit but leaves the focus in place: OnExit first, while the
    // object still holds "Anna", then the write, then the change signal.
    PressKey(edit, Qt::Key_Return);
    EXPECT_EQ(object.Name(), QStringLiteral("Annalena"));
    EXPECT_TRUE(edit.hasFocus()) << "Enter keeps the focus";
    EXPECT_EQ(events, (QStringList{"exit:Anna", "exit:Anna", "changed"})) << "OnExit sees the old value";

    // A refused write keeps the typed text modified, so each exit tries again.
    edit.selectAll();
    TypeText(edit, TPropertyTestObject::kVerbotenerName);
    const QString refused = WriteError("Name", TPropertyTestObject::kNameFehler);
    // Raised twice on purpose: if the first refusal cleared the modified flag, the second exit
    // would pass silently and the typed text would never be written.
    EXPECT_EQ(Raised([&] { SendControlExit(edit); }), refused);
    EXPECT_EQ(Raised([&] { SendControlExit(edit); }), refused);
    EXPECT_EQ(object.Name(), QStringLiteral("Annalena"));
    // One more letter turns the refused name into an accepted one, so the next exit writes it
    // without an error.
    TypeText(edit, QStringLiteral("e"));
    EXPECT_EQ(Raised([&] { SendControlExit(edit); }), QString());
    EXPECT_EQ(object.Name(), QStringLiteral("verbotene"));

    // Rebinding discards typed text.
    TypeText(edit, QStringLiteral("zzz"));
    // The object is taken away and set again so that the edit reloads; the pending "zzz" is
    // neither written nor kept.
    controller.SetDataObject(nullptr);
    controller.SetDataObject(&object);
    EXPECT_EQ(edit.text(), QStringLiteral("verbotene"));
    EXPECT_FALSE(edit.isModified());
}

TEST_F(ObjectAwareTest, NumberEditsCommitBeforeTheyWriteAndWriteOnceOnEnter) {
    auto& edit = Focused<TObjectAwareLabeledIntEdit>(QStringLiteral("Zahl"));
    edit.selectAll();
    TypeText(edit, QStringLiteral("13"));
    // The setter refuses 13. The key goes straight to the widget so that the error reaches Raised
    // instead of passing through Qt's dispatch.
    EXPECT_EQ(Raised([&] { PressKeyDirect(edit, Qt::Key_Enter); }),
              WriteError("Zahl", TPropertyTestObject::kZahlFehler));
    EXPECT_TRUE(edit.isModified()) << "the next exit tries again";
    edit.selectAll();
    TypeText(edit, QStringLiteral("14"));
    PressKey(edit, Qt::Key_Enter);
    EXPECT_EQ(object.Zahl(), 14);
    // The refused 13 doesn't count, and Enter wrote 14 once: committing the number and writing it
    // must not add up to two writes.
    EXPECT_EQ(object.Writes(), 1);
    EXPECT_TRUE(user.Calls().empty()) << user.Transcript().toStdString();

    PressKey(edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("14"));

    // The range message comes first; the last accepted value is what the exit writes.
    auto& anteil = Focused<TObjectAwareLabeledFloatEdit>(QStringLiteral("Anteil"));
    // The object's 1.5 lies inside the range 1 to 2, so only the typed 5 breaks it and the upper
    // limit's message is expected.
    anteil.SetMaxValue(2);
    anteil.SetMinValue(1);
    anteil.selectAll();
    TypeText(anteil, QStringLiteral("5"));
    SendControlExit(anteil);
    EXPECT_EQ(user.Texts(TUserCallKind::Error), QStringList{QStringLiteral("Wert muss kleiner oder gleich 2 sein.")});
    // The 5 never reaches the object: the edit returns to its last accepted value, 1.5, before the
    // exit writes.
    EXPECT_DOUBLE_EQ(object.Anteil(), 1.5);
}

TEST_F(ObjectAwareTest, MemoWritesOnEnterWithoutTheLineBreakAndUndoesOnEscape) {
    auto& memo = Focused<TObjectAwareMemo>(QStringLiteral("Name"));
    // Typing then appends: the memo shows "Annax", and undoing that one step brings back "Anna".
    memo.moveCursor(QTextCursor::End);
    TypeText(memo, QStringLiteral("x"));
    PressKey(memo, Qt::Key_Escape);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Anna")) << "Escape undoes the last step";
    TypeText(memo, QStringLiteral("!"));
    // The carriage return is passed as the key's text so that the memo also inserts its line
    // break. The write happens before that, so the property gets "Anna!" while the memo ends up
    // with "Anna!" and a new line.
    PressKey(memo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(object.Name(), QStringLiteral("Anna!"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Anna!\n"));
    EXPECT_TRUE(memo.Modified()) << "the line break makes the memo modified again";
}

TEST_F(ObjectAwareTest, CheckBoxWritesAfterTheUsersClickOnly) {
    QLabel caption(QStringLiteral("&Aktiv"), &window);
    auto& box = Bound<TObjectAwareCheckBox>(QStringLiteral("Aktiv"));
    box.SetLabelControl(&caption);
    int clicks = 0;
    QObject::connect(&box, &TObjectAwareCheckBox::OnClick, [&] {
        ++clicks;
        // Checked inside the signal: the click has already cleared the tick, yet the property must
        // still hold its old value.
        EXPECT_TRUE(object.Aktiv()) << "OnClick comes before the write";
    });
    controller.SetDataObject(&object);
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(caption.isEnabled());
    EXPECT_EQ(caption.buddy(), &box);
    box.setChecked(false);
    EXPECT_TRUE(object.Aktiv()) << "a programmatic change writes nothing";
    // Ticks the box again so that the click below clears it; otherwise the click would lead back
    // to true and a missing write would go unnoticed.
    box.setChecked(true);
    box.click();
    EXPECT_FALSE(object.Aktiv());
    EXPECT_EQ(clicks, 1);

    TPropertyTestObject second;
    second.SetAktiv(true);
    // The box is unticked by now and the second object holds true, so binding really changes the
    // tick and would show an unwanted OnClick.
    controller.SetDataObject(&second);
    EXPECT_EQ(clicks, 1) << "binding fires no OnClick";
    controller.SetDataObject(nullptr);
    EXPECT_FALSE(caption.isEnabled()) << "the label follows the box";
}

TEST_F(ObjectAwareTest, ComparisonMarksComeAndGoWithTheCopy) {
    auto& text = Bound<TObjectAwareLabeledEdit>(QStringLiteral("Name"));
    auto& number = Bound<TObjectAwareLabeledIntEdit>(QStringLiteral("Zahl"));
    text.Comparison().SetHint(QStringLiteral("Rufname"));
    // Taken before anything is marked, for comparison once the marks are gone.
    const QColor normal = PaletteColor(text, QPalette::Text);
    controller.SetDataObject(&object);

    auto copy = object.CloneAs<TPropertyTestObject>();
    // The controller gets a plain pointer while the test keeps ownership, so the copy has to stay
    // alive until it is taken away below.
    controller.SetDataObjectCopy(copy.get());
    EXPECT_FALSE(text.Comparison().Marked()) << "equal values are not marked";

    copy->SetName(QStringLiteral("anna"));
    copy->SetZahl(5);
    object.SetZahl(7);
    // Reload first, compare second: the number edit must show the object's 7 before it is held
    // against the copy's 5. The hint then names the copy's value.
    controller.SetData();
    controller.SetDataCopy();
    EXPECT_TRUE(text.Comparison().Marked()) << "texts compare with case";
    EXPECT_EQ(PaletteColor(text, QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(text.toolTip(), QStringLiteral("Rufname")) << "a hint of its own stays";
    EXPECT_EQ(PaletteColor(number, QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(number.toolTip(), QStringLiteral("5"));

    // The shown text now equals the copy's, but comparing again only ever adds marks; taking the
    // copy away is what clears them.
    text.setText(QStringLiteral("anna"));
    controller.SetDataCopy();
    EXPECT_TRUE(text.Comparison().Marked()) << "marks stay until the copy goes";

    controller.SetDataObjectCopy(nullptr);
    EXPECT_FALSE(text.Comparison().Marked());
    EXPECT_EQ(PaletteColor(text, QPalette::Text), normal);
    EXPECT_EQ(text.toolTip(), QString()) << "the hint goes with the mark, also one of its own";
    EXPECT_EQ(number.toolTip(), QString());
}

// A control that counts what the controller asks of it.
class TCountingControl : public IObjectAwareControl {
public:
    // Only stores the pointer and doesn't register itself, so the test decides how often the
    // control is added.
    void SetController(TObjectAwarenessController* value) override { FController = value; }
    TObjectAwarenessController* GetController() const override { return FController; }
    void SetData() override { ++data; }
    void SetDataCopy() override { ++copies; }
    int data = 0;
    int copies = 0;

private:
    TObjectAwarenessController* FController = nullptr;
};

TEST_F(ObjectAwareTest, TheControllerKeepsItsControlsInOrderAndForgetsWhatGoes) {
    TCountingControl counting;
    EXPECT_EQ(controller.LabelColor(), QColor(Qt::black));
    controller.Add(&counting);
    controller.Add(&counting);
    controller.SetDataObject(&object);
    EXPECT_EQ(counting.data, 2) << "a control added twice is asked twice";
    // One round of SetDataCopy for two registrations; the object serves as its own copy because
    // only the calls are counted.
    controller.SetDataObjectCopy(&object);
    EXPECT_EQ(counting.copies, 2);
    EXPECT_EQ(counting.data, 2) << "the copy does not reload";
    // Removes one registration per call, so a control added twice has to be removed twice. This
    // matters here because the counting control lives on the stack.
    controller.Remove(&counting);
    EXPECT_EQ(controller.Controls().size(), 1u);
    controller.Remove(&counting);

    auto* edit = new TObjectAwareLabeledEdit(&window);
    edit->SetController(&controller);
    EXPECT_FALSE(edit->isEnabled()) << "no field: unbound";
    // The controller already holds an object, so naming the field is enough to load the value
    // without another SetData.
    edit->SetFieldName(QStringLiteral("Name"));
    EXPECT_EQ(edit->text(), QStringLiteral("Anna")) << "a new field name reads at once";
    delete edit;
    EXPECT_TRUE(controller.Controls().empty()) << "a control that goes unregisters";

    // Held separately so that it can be destroyed while the label, which belongs to the window,
    // lives on.
    auto early = std::make_unique<TObjectAwarenessController>();
    auto& label = Bound<TObjectAwareLabel>(QStringLiteral("Name"), early.get());
    early.reset();
    EXPECT_EQ(label.Controller(), nullptr) << "a controller that goes is forgotten";
    label.SetController(&controller);
    EXPECT_EQ(controller.Controls().size(), 1u);

    // Label colours: the controls that use them take the controller's at the next SetData.
    QLabel caption(&window);
    auto& box = Bound<TObjectAwareComboBox>(QStringLiteral("Farbe"));
    box.SetLabelControl(&caption);
    auto& date = Bound<TObjectAwareLabeledDateTimePicker>(QStringLiteral("Datum"));
    // Setting the colour alone touches no label; the caption must still differ until the controls
    // are next asked for their data.
    controller.SetLabelColor(Qt::darkBlue);
    EXPECT_NE(PaletteColor(caption, QPalette::WindowText), QColor(Qt::darkBlue));
    controller.SetData();
    EXPECT_EQ(PaletteColor(caption, QPalette::WindowText), QColor(Qt::darkBlue));
    EXPECT_EQ(PaletteColor(*date.EditLabel(), QPalette::WindowText), QColor(Qt::darkBlue));
}

// Adds a filled box for the enumeration property and a way to catch binding errors of boxes that
// don't accept a kind.
class ComboBoxTest : public ObjectAwareTest {
protected:
    template <class T> T& FarbBox() {
        auto& box = Bound<T>(QStringLiteral("Farbe"));
        // Added in neither alphabetical nor reverse order. Sorted, the box holds blau at 0, Grün
        // at 1 and Rot at 2; the tests below choose by these positions, not by ordinals.
        box.AddItem(QStringLiteral("Rot"), int(tfRot));
        box.AddItem(QStringLiteral("Grün"), int(tfGruen));
        box.AddItem(QStringLiteral("blau"), int(tfBlau));
        return box;
    }
    // The message binding a new box to the field raises; the box is left unbound.
    template <class T> QString BindingError(const QString& field) {
        auto& box = Bound<T>(QString());
        // Raises only if the controller already has a data object, so a test must bind one before
        // calling this.
        const QString raised = Raised([&] { box.SetFieldName(field); });
        // Without the field name, the rejected box has nothing to read and can't raise again at
        // the test's later SetData calls.
        box.SetFieldName(QString());
        return raised;
    }
    static QStringList Texts(const QComboBox& box) {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }
};

TEST_F(ComboBoxTest, EnumerationItemsSortedSelectedByOrdinalAndWrittenOnTheUsersChoice) {
    auto& box = FarbBox<TObjectAwareComboBox>();
    EXPECT_EQ(Texts(box), (QStringList{"blau", "Grün", "Rot"})) << "sorted ignoring case";
    QStringList seen;
    QObject::connect(&box, &TObjectAwareComboBox::OnChange, [&] { seen << QString::number(object.Farbe()); });
    controller.SetDataObject(&object);
    EXPECT_EQ(box.currentText(), QStringLiteral("blau"));

    box.setCurrentIndex(2);
    EXPECT_EQ(object.Writes(), 0) << "a selection by program code is not written";
    Choose(box, 1);
    EXPECT_EQ(object.Farbe(), tfGruen);
    EXPECT_EQ(seen, QStringList{"1"}) << "the unlabelled box writes before its OnChange";

    // An ordinal that no item carries. Nothing is selected, and choosing nothing afterwards must
    // leave the property at 7.
    object.SetFarbe(TTestFarbe(7));
    controller.SetData();
    EXPECT_EQ(box.currentIndex(), -1) << "no item of that ordinal";
    object.ResetWrites();
    Choose(box, -1);
    EXPECT_EQ(object.Writes(), 0) << "no selection writes nothing";

    auto& labelled = FarbBox<TObjectAwareLabeledComboBox>();
    controller.SetDataObject(&object);
    QObject::connect(&labelled, &TObjectAwareLabeledComboBox::OnChange,
                     [&] { seen << QString::number(object.Farbe()); });
    Choose(labelled, 2);
    EXPECT_EQ(object.Farbe(), tfRot);
    // The property still held 7 when OnChange fired and became tfRot only afterwards, the reverse
    // of the unlabelled box.
    EXPECT_EQ(seen.last(), QStringLiteral("7")) << "the labelled box fires OnChange before it writes";
}

TEST_F(ComboBoxTest, StringAndClassProperties) {
    auto& names = Bound<TObjectAwareLabeledComboBox>(QStringLiteral("Name"));
    names.setEditable(true);
    names.AddItem(QStringLiteral("Bea"));
    names.AddItem(QStringLiteral("Cleo"));
    controller.SetDataObject(&object);
    EXPECT_EQ(names.currentIndex(), -1);
    EXPECT_EQ(names.currentText(), QStringLiteral("Anna")) << "a value not among the items is shown as text";
    MoveFocus(other);
    EXPECT_EQ(object.Writes(), 0) << "leaving it unchanged writes nothing";
    names.setFocus(Qt::TabFocusReason);
    names.lineEdit()->selectAll();
    TypeText(names, QStringLiteral("cl"));
    // Compared without case because the completed text may keep the small letters typed; the
    // property must still get the item's own spelling, "Cleo".
    EXPECT_EQ(names.currentText().compare(QStringLiteral("Cleo"), Qt::CaseInsensitive), 0) << "completed inline";
    EXPECT_EQ(object.Name(), QStringLiteral("Cleo")) << "the completed text is written";
    EXPECT_EQ(BindingError<TObjectAwareComboBox>(QStringLiteral("Name")), LongRead("Name"))
        << "the unlabelled box takes no strings";

    TPropertyTestObject gleich(QStringLiteral("Berta (Liste)"));
    TPropertyTestObject cleo(QStringLiteral("Cleo"));
    // Two different objects share the identifier 501, so the box can find the partner's entry only
    // by identifier, not by address.
    partner.OID().SetAsInteger(501);
    gleich.OID().SetAsInteger(501);
    cleo.OID().SetAsInteger(502);
    auto& partners = Bound<TObjectAwareLabeledComboBox>(QStringLiteral("Partner"));
    partners.AddObject(cleo.Caption(), &cleo);
    controller.SetData();
    EXPECT_EQ(partners.currentIndex(), -1);
    EXPECT_EQ(partners.placeholderText(), QStringLiteral("Berta")) << "the caption of an object not among the items";
    partners.AddObject(gleich.Caption(), &gleich);
    // An entry without an object, for the property to fall back on when it is nil.
    partners.AddItem(QString());
    controller.SetData();
    EXPECT_EQ(partners.currentText(), QStringLiteral("Berta (Liste)")) << "the item with the same identifier";
    Choose(partners, partners.findText(QStringLiteral("Cleo")));
    EXPECT_EQ(object.Partner(), &cleo);
    // Unlike in the enumeration box, having no selection is a value here: it writes nil.
    Choose(partners, -1);
    EXPECT_EQ(object.Partner(), nullptr) << "no selection writes nil in a class box";
    controller.SetData();
    EXPECT_EQ(partners.currentText(), QString()) << "nil selects the item without object";

    EXPECT_EQ(BindingError<TObjectAwareLabeledComboBox>(QStringLiteral("Zahl")), LongRead("Zahl"));
}

TEST_F(ComboBoxTest, TheExtendedBoxRefillsWhenItOpensAndTheListIsWideEnough) {
    TtiObjectList liste;
    // The two entries live on the stack, so the list must not delete them.
    liste.SetOwnsObjects(false);
    TPropertyTestObject a(QStringLiteral("Zora")), b(QStringLiteral("Adam"));
    liste.Add(&a);
    liste.Add(&b);
    auto& box = Bound<TObjectAwareLabeledComboBoxEx>(QStringLiteral("Partner"));
    box.SetObjects(&liste);
    box.SetShowLeerEintrag(true);
    controller.SetDataObject(&object);
    EXPECT_EQ(box.count(), 0) << "the list is read when it opens";
    // Opening fills the box and closing keeps the entries, so they can still be chosen by
    // position: the empty one at 0, Adam at 1, Zora at 2.
    box.showPopup();
    box.hidePopup();
    EXPECT_EQ(Texts(box), (QStringList{"", "Adam", "Zora"}));
    Choose(box, 2);
    EXPECT_EQ(object.Partner(), &a);
    Choose(box, 0);
    EXPECT_EQ(object.Partner(), nullptr) << "the empty entry writes nil";

    const QString lang = QStringLiteral("Ein sehr langer Eintrag, der nicht in das Feld passt");
    auto& wide = Bound<TObjectAwareComboBox>(QStringLiteral("Farbe"));
    // Much narrower than the entry, so the width of the list has to come from the text and not
    // from the box.
    wide.resize(60, wide.height());
    wide.AddItem(lang, 0);
    controller.SetData();
    EXPECT_EQ(wide.view()->minimumWidth(), QFontMetrics(wide.font()).horizontalAdvance(lang) + 22);
}

TEST_F(ObjectAwareTest, TheDateEditWritesValidDatesOnItsExit) {
    auto& date = Focused<TObjectAwareLabeledDateTimePicker>(QStringLiteral("Datum"));
    date.selectAll();
    // A day that doesn't exist: the exit raises the message and the object keeps its date.
    TypeText(date, QStringLiteral("31.02.2018"));
    EXPECT_EQ(Raised([&] { SendControlExit(date); }), QStringLiteral("Ungültiges Datum: \"31.02.2018\""));
    EXPECT_EQ(object.Writes(), 0);
    date.selectAll();
    // Digits without separators are read as day, month and year; after the exit the edit shows
    // them with dots.
    TypeText(date, QStringLiteral("15032018"));
    SendControlExit(date);
    EXPECT_EQ(object.Datum(), TDateTime::EncodeDate(2018, 3, 15));
    EXPECT_EQ(date.text(), QStringLiteral("15.03.2018"));

    object.SetDatum(TDateTime());
    controller.SetData();
    EXPECT_EQ(date.text(), QStringLiteral("00.00.0000")) << "no date: the blank date while focused";
    date.SetZeroDateIsValid(false);
    // With the zero date forbidden, reading the same empty date again raises, wrapped once in the
    // read error.
    EXPECT_EQ(Raised([&] { controller.SetData(); }),
              ReadError("Datum", QStringLiteral("Ungültiges Datum: 00.00.0000")));
    // Must succeed even though the last read failed; otherwise a bad date would leave the
    // controller tied to its object.
    EXPECT_EQ(Raised([&] { controller.SetDataObject(nullptr); }), QString()) << "unbinding always works";
}

} // namespace
} // namespace verko::test
