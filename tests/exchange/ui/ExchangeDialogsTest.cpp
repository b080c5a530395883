// The import conflict dialogs and the export progress window, offscreen: every button's answer, Esc and the close
// box, the texts with their double blanks, the fields, and the progress window's captions, prefixes and labels.
#include "exchange/VerkoXML.h"
#include "exchange/ui/ExportProgressForm.h"
#include "exchange/ui/JahrgangsdatenVorhandenForm.h"
#include "exchange/ui/SchuelerVorhandenForm.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "support/Screenshot.h"
#include "support/UserInput.h"
#include "support/WidgetTestScope.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `action` on the modal dialog as soon as it shows.
void WennSichtbar(std::function<void(QWidget&)> action) {
    // The zero timer only queues the action; it fires once an event loop runs, which here is the
    // one inside the dialog's Execute. So this has to be called before Execute, because Execute
    // does not return until the dialog is closed. The scope object is the timer's context: if it
    // is destroyed first, the action is dropped.
    QTimer::singleShot(0, &verko::test::TestScope(), [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        // ASSERT_NE returns from this lambda only, not from the test, so a missing dialog records
        // a failure and the action is skipped.
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

// The returned function keeps only the pointer to the name, so callers pass string literals, which
// outlive the timer. The name has to equal the button's Qt object name, not its caption.
std::function<void(QWidget&)> Klick(const char* name) {
    return [name](QWidget& dialog) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // click() triggers the button without mouse events, so neither the window's position nor
        // its activation matters here; MausKlick covers that path.
        button->click();
    };
}

// The button pressed with the mouse, in the shown and active dialog.
std::function<void(QWidget&)> MausKlick(const char* name) {
    return [name](QWidget& dialog) {
        verko::test::ShowActive(dialog);
        verko::test::ClickButton(dialog.findChild<QPushButton*>(QString::fromLatin1(name)));
    };
}

// Sends the key press straight to the dialog and handles it before returning, so it works without
// keyboard focus. sendEvent does not take ownership, which is why the event can live on the stack.
void Esc(QWidget& dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

// Wraps close() so that it fits the action signature; it takes the same route as the window's
// close box, through the close event.
void Schliessen(QWidget& dialog) {
    dialog.close();
}

// Looks for a line edit first and then a label with that object name. A missing widget yields a
// marker such as "<missing edtRufname>", so the list comparison fails with the name in its output
// instead of dereferencing null.
QString Text(QWidget& dialog, const char* name) {
    if (auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text();
    if (auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// Each test gets a fresh fixture. The stored pupil and the imported one differ in every field that
// is set, for example 4 March against 5 March 2010, so a dialog that swapped its two sides would
// fail the text comparison.
class ExchangeDialogsTest : public ::testing::Test {
protected:
    // Objects with an identifier of their own, so that their setters never ask the identifier generator.
    ExchangeDialogsTest() {
        FSchueler.OID().SetAsInteger(1);
        FSchueler.SetObjectState(posClean);
        FSchueler.SetRufname(QStringLiteral("Anna"));
        FSchueler.SetNachname(QStringLiteral("Muster"));
        FSchueler.SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 4));
        FSchueler.SetIdentNummer(QStringLiteral("1000001231700001"));
        // The entry is added to the document built by the member initializer, which has already
        // run when the constructor body starts.
        FXml = FVerko->Add();
        FXml->Person()->SetRufname(QStringLiteral("Anne"));
        FXml->Person()->SetNachname(QStringLiteral("Mustermann"));
        FXml->Person()->SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 5));
        FXml->SetIdentnummer(QStringLiteral("1000004711700009"));
    }
    TSchueler FSchueler;
    // Declared before FXml, so it is created earlier and released after the entry that was added
    // to it.
    IXMLVerko FVerko = NewVerko();
    IXMLSchueler FXml;
};

TEST_F(ExchangeDialogsTest, EachPupilButtonGivesItsAnswerAndEscOrTheCloseBoxAbort) {
    struct Case {
        const char* name;
        std::function<void(QWidget&)> action;
        TVorhandenBehandlung expected;
    } cases[] = {
        {"Überschreiben", Klick("btnUeberschreiben"), vbUeberschreiben},
        {"Nur Jahrgangsdaten", Klick("btnNurJahrgangsdaten"), vbNurJahrgangsdaten},
        {"Überspringen", Klick("btnUeberspringen"), vbUeberspringen},
        {"Neuer Schüler", Klick("btnNeuerSchueler"), vbNeuerSchueler},
        {"Import Abbrechen", Klick("btnAbbrechen"), vbAbort},
        {"Esc", Esc, vbAbort},
        {"close box", Schliessen, vbAbort},
    };
    // One dialog per row. The action is armed before Execute, and it must close the dialog, or
    // Execute would not return and the loop would stop there.
    for (const Case& c : cases) {
        WennSichtbar(c.action);
        EXPECT_EQ(TSchuelerVorhandenForm::Execute(FSchueler, *FXml), c.expected) << c.name;
    }
}

TEST_F(ExchangeDialogsTest, ThePupilDialogShowsBothPupilsAndItsTexts) {
    // Captured by reference, which holds because the action runs while Execute is still on the
    // stack below this variable.
    QStringList gesehen;
    WennSichtbar([&gesehen](QWidget& dialog) {
        gesehen << dialog.windowTitle();
        for (const char* name :
             {"edtNachname", "edtRufname", "edtGeburtsdatum", "edtIdentNummer", "edtXMLNachname", "edtXMLRufname",
              "edtXMLGeburtsdatum", "edtXMLIdentNummer", "lblUeberschreiben", "lblNeuerSchueler"})
            gesehen << Text(dialog, name);
        // Read directly, since Text() searches line edits and labels but not buttons.
        gesehen << dialog.findChild<QPushButton*>(QStringLiteral("btnAbbrechen"))->text();
        verko::test::Screenshot(dialog, QStringLiteral("SchuelerVorhandenForm"));
        // Klick returns a function, which is called at once. It closes the dialog after everything
        // has been read; the answer itself does not matter in this test.
        Klick("btnUeberspringen")(dialog);
    });
    TSchuelerVorhandenForm::Execute(FSchueler, *FXml);
    // The order follows the collecting above: title, the four stored fields, the four imported
    // ones, two labels, the button. The double blanks after "gefundenen." and after "neue
    // Schülerin" are part of the expected text and must not be tidied away.
    EXPECT_EQ(gesehen,
              QStringList({"Schueler(in) bereits vorhanden", "Muster", "Anna", "04.03.2010", "1000001231700001",
                           "Mustermann", "Anne", "05.03.2010", "1000004711700009",
                           "Der Schüler / die Schülerin ist identisch mit dem / der gefundenen.  Die vorhandenen Daten "
                           "werden mit den Importdaten überschrieben.",
                           "Der zu importierende Schüler / die Schülerin wird als neuer Schüler / neue Schülerin  "
                           "importiert. Dieses wird erreicht durch Vergabe einer neuen IdentNummer.",
                           "Import Abbrechen"}));
}

TEST_F(ExchangeDialogsTest, EachYearRecordButtonGivesItsAnswerAndEscOrTheCloseBoxSkip) {
    auto jgd = std::make_unique<TSchuelerJahrgangsdaten>();
    jgd->OID().SetAsInteger(2);
    jgd->SetObjectState(posClean);
    jgd->SetSchulname(QStringLiteral("GS Celle"));
    jgd->SetSchulgliederungbezeichnung(QStringLiteral("Grundschule"));
    jgd->SetGruppenbezeichnung(QStringLiteral("4a"));
    // Taken before the move, since jgd no longer holds the record afterwards. The pointer stays
    // usable as long as the pupil's list keeps the record.
    TSchuelerJahrgangsdaten* record = jgd.get();
    // Execute receives only the record, yet the dialog shows the pupil's name, so the record has
    // to be attached to the pupil first.
    FSchueler.Jahrgangsdaten()->Add(std::move(jgd));
    // Unlike in the pupil dialog, Esc and the close box do not abort here: they give the same
    // answer as btnUebergehen, so only this record is skipped.
    struct Case {
        const char* name;
        std::function<void(QWidget&)> action;
        TJahrgangsdatenBehandlung expected;
    } cases[] = {
        {"Übergehen", Klick("btnUebergehen"), jdUeberspringen},
        {"Zusätzlich importieren", Klick("btnZusaetzlich"), jdZusaetzlich},
        {"Überschreiben", Klick("btnUeberschreiben"), jdUeberschreiben},
        {"Belegungen zufügen", Klick("btnNurBelegungen"), jdNurBelegungen},
        {"Esc", Esc, jdUeberspringen},
        {"close box", Schliessen, jdUeberspringen},
    };
    for (const Case& c : cases) {
        WennSichtbar(c.action);
        EXPECT_EQ(TJahrgangsdatenVorhandenForm::Execute(*record), c.expected) << c.name;
    }

    // A second pass over the same record reads the texts, with the dialog opened once more.
    QStringList gesehen;
    WennSichtbar([&gesehen](QWidget& dialog) {
        gesehen << dialog.windowTitle();
        for (const char* name : {"edtName", "edtSchule", "edtSchulgliederung", "edtKlasse", "lblZusaetzlich"})
            gesehen << Text(dialog, name);
        verko::test::Screenshot(dialog, QStringLiteral("JahrgangsdatenVorhandenForm"));
        Klick("btnUebergehen")(dialog);
    });
    TJahrgangsdatenVorhandenForm::Execute(*record);
    EXPECT_EQ(gesehen,
              QStringList({"Jahrgangsdaten sind bereits vorhanden", "Anna  Muster", "GS Celle", "Grundschule", "4a",
                           "Die Jahrgangsdaten werden zusätzlich zu den vorhandenen Daten importiert. "
                           "Vorhandene Daten bleiben unverändert, für dieses Schuljahr liegen anschließend "
                           "zwei Datensätze vor."}))
        << "two blanks where the name suffix is missing";
}

TEST_F(ExchangeDialogsTest, TheButtonsClickedWithTheMouseAndEscapeTypedGiveTheirAnswers) {
    // The first element is spelled std::pair so that the list's type can be deduced; the remaining
    // braces then convert to it.
    for (const auto& [name, expected] : {std::pair{"btnUeberschreiben", vbUeberschreiben},
                                         {"btnNurJahrgangsdaten", vbNurJahrgangsdaten},
                                         {"btnNeuerSchueler", vbNeuerSchueler},
                                         {"btnAbbrechen", vbAbort}}) {
        WennSichtbar(MausKlick(name));
        EXPECT_EQ(TSchuelerVorhandenForm::Execute(FSchueler, *FXml), expected) << name;
    }
    WennSichtbar([](QWidget& dialog) {
        verko::test::ShowActive(dialog);
        verko::test::SaveShot(dialog, QStringLiteral("schuelervorhanden"));
        // keyClick sends a press and a release through Qt's test support, whereas Esc() sends a
        // lone press event.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(TSchuelerVorhandenForm::Execute(FSchueler, *FXml), vbAbort);

    // No school or group names are set, because this part checks only the answers.
    auto jgd = std::make_unique<TSchuelerJahrgangsdaten>();
    jgd->OID().SetAsInteger(2);
    jgd->SetObjectState(posClean);
    TSchuelerJahrgangsdaten* record = jgd.get();
    FSchueler.Jahrgangsdaten()->Add(std::move(jgd));
    for (const auto& [name, expected] : {std::pair{"btnZusaetzlich", jdZusaetzlich},
                                         {"btnNurBelegungen", jdNurBelegungen},
                                         {"btnUeberschreiben", jdUeberschreiben},
                                         {"btnUebergehen", jdUeberspringen}}) {
        WennSichtbar(MausKlick(name));
        EXPECT_EQ(TJahrgangsdatenVorhandenForm::Execute(*record), expected) << name;
    }
    WennSichtbar([](QWidget& dialog) {
        verko::test::ShowActive(dialog);
        verko::test::SaveShot(dialog, QStringLiteral("jahrgangsdatenvorhanden"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(TJahrgangsdatenVorhandenForm::Execute(*record), jdUeberspringen);
}

TEST(ExportProgressFormTest, TheLabelShowsPrefixCountMaximumAndMessage) {
    // The message stands alone only when count and maximum are both 0 and there is a message. With
    // count 3 and maximum 0 the counter is still shown, as "Exportiere 3 / 0 - x", and with no
    // message at all the prefix and "0 / 0" remain.
    struct Case {
        int count, max;
        const char* msg;
        const char* expected;
    } cases[] = {
        {0, 5, "", "Exportiere 0 / 5"},         {2, 5, "Muster, Anna", "Exportiere 2 / 5 - Muster, Anna"},
        {0, 0, "Muster, Anna", "Muster, Anna"}, {0, 0, "", "Exportiere 0 / 0"},
        {3, 0, "x", "Exportiere 3 / 0 - x"},
    };
    // LabelText is called on the class, so the wording is checked without creating a window.
    for (const Case& c : cases)
        EXPECT_EQ(
            TExportProgressForm::LabelText(QStringLiteral("Exportiere"), c.count, c.max, QString::fromUtf8(c.msg)),
            QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(ExportProgressFormTest, TheKindSetsCaptionAndPrefixAndPutsTheWaitTextInPlaceOfTheBar) {
    // The constructor's flag decides caption and prefix only while no kind is set. The rows with a
    // kind pair it with the opposite flag, so they prove that the kind wins: exporting true with
    // ieaImportProgress reads "Importiere". All four of them also expect the wait text instead of
    // the bar.
    struct Case {
        bool exporting;
        int art; // -1: none set
        const char* caption;
        const char* label;
        bool bar;
    } cases[] = {
        {true, -1, "Daten werden exportiert...", "Exportiere 1 / 3 - Muster, Anna [5a]", true},
        {false, -1, "Daten werden importiert...", "Importiere 1 / 3 - Muster, Anna [5a]", true},
        {true, ieaImportNoProgress, "Daten werden importiert...", "Importiere 1 / 3 - Muster, Anna [5a]", false},
        {false, ieaExportNoProgress, "Daten werden exportiert...", "Exportiere 1 / 3 - Muster, Anna [5a]", false},
        {true, ieaImportProgress, "Daten werden importiert...", "Importiere 1 / 3 - Muster, Anna [5a]", false},
        {false, ieaExportProgress, "Daten werden exportiert...", "Exportiere 1 / 3 - Muster, Anna [5a]", false},
    };
    for (const Case& c : cases) {
        TExportProgressForm form(nullptr, c.exporting);
        // Before any progress is reported, the label holds its preparing text whatever the
        // direction.
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblExportiere"))->text(), "Vorbereiten...");
        if (c.art >= 0)
            form.SetImportExportArt(TImportExportArt(c.art));
        // The maximum goes in before the progress call, whose label already contains it: "1 / 3".
        form.SetMax(3);
        // The two strings are joined into one message, the second in brackets: "Muster, Anna
        // [5a]".
        form.Progress2(1, QStringLiteral("Muster, Anna"), QStringLiteral("5a"));
        // isVisible() is false for every child of a hidden window, so the bar and the wait label
        // can be told apart only after show().
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption)) << c.art;
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblExportiere"))->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(form.findChild<QProgressBar*>(QStringLiteral("pgbExport"))->isVisible(), c.bar) << c.art;
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblWarten"))->isVisible(), !c.bar) << c.art;
        if (c.art == ieaExportProgress)
            verko::test::Screenshot(form, QStringLiteral("ExportProgressForm"));
    }
}

TEST(ExportProgressFormTest, TheSinkOpensAModalWindowHidesTheCursorAndFreesItAtClose) {
    TExportProgressWindow sink;
    sink.Open(true);
    // Stops the test here if Open made no form, since the lines below dereference it.
    ASSERT_NE(sink.Form(), nullptr);
    EXPECT_EQ(sink.Form()->windowModality(), Qt::ApplicationModal);
    sink.SetImportExportArt(ieaExportNoProgress);
    sink.HideCursor(true);
    // The override cursor belongs to the whole application, not to this window, so one left behind
    // would carry over into later tests.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    sink.Show();
    EXPECT_TRUE(sink.Form()->isVisible());
    // Sent directly to the form, like a key press that reached it, to see that the window stays
    // open during a run.
    Esc(*sink.Form());
    EXPECT_TRUE(sink.Form()->isVisible()) << "Esc does not end the run's window";
    sink.Close();
    // Close gives up the form, so Form() has to be asked again and no earlier pointer may be used
    // after this.
    EXPECT_EQ(sink.Form(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";
}

TEST(ExportProgressFormTest, TheExportsToOtherProgramsShowTheWindowWithTheFilesNameAndItsFirstMessage) {
    TExportFortschrittFenster fortschritt;
    // Opening also shows the window, with no separate Show() as in the sink above, and the path is
    // appended to the caption in brackets.
    fortschritt.Oeffnen(QStringLiteral("/home/schule/S_2017.DBF"));
    // This pointer is used only up to Schliessen(), after which Form() returns null.
    TExportProgressForm* form = fortschritt.Form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Daten werden exportiert... [/home/schule/S_2017.DBF]"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblExportiere"))->text(),
              QStringLiteral("Export vorbereiten..."));
    // Set before the progress call because a QProgressBar ignores values outside its range; 3 lies
    // within the 40 given here.
    fortschritt.SetMax(40);
    fortschritt.Fortschritt2(3, QStringLiteral("Hauptschule"), QStringLiteral("Muster, Anna"));
    EXPECT_EQ(form->findChild<QProgressBar*>(QStringLiteral("pgbExport"))->value(), 3);
    fortschritt.Schliessen();
    EXPECT_EQ(fortschritt.Form(), nullptr);
}

} // namespace
