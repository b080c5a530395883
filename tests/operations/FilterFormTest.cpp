// The filter dialog: the classification of fields, their preset values and the content checks as tables, and the
// dialog offscreen over the report view of a school with two attribute types on the test server.
#include "operations/FilterForm.h"
#include "OperationsTestSupport.h"
#include "base/TextCase.h"
#include "controls/SortedComboBox.h"
#include "operations/FilterFelder.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QMetaType>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <map>

namespace verko::test {
namespace {

// The defaults of -1 and 0 keep most rows to the meta type alone. Only the columns in which native
// type and length decide the result pass all three values.
TSqlFieldType FilterTestTyp(int metaType, int nativeType = -1, int length = 0) {
    TSqlFieldType typ;
    typ.MetaTypeId = metaType;
    typ.NativeType = nativeType;
    typ.Length = length;
    return typ;
}

TEST(FilterFelderTest, ClassificationInItsSixSteps) {
    // SchuelerFahrschueler and GruppeJahrgang share the meta type Int and the native type 1 and
    // differ only in length: 1 is expected as a truth value, 4 as an integer. EigenschaftSonder is
    // a string column on purpose, to show that its attribute type outranks the column type.
    const std::vector<TVerkoSpalte> spalten = {
        {QStringLiteral("EigenschaftText"), FilterTestTyp(QMetaType::QString)},
        {QStringLiteral("EigenschaftJaNein"), FilterTestTyp(QMetaType::Int, 1, 1)},
        {QStringLiteral("EigenschaftZahl"), FilterTestTyp(QMetaType::Int)},
        {QStringLiteral("EigenschaftNote"), FilterTestTyp(QMetaType::Double)},
        {QStringLiteral("EigenschaftSonder"), FilterTestTyp(QMetaType::QString)},
        {QStringLiteral("SchuelerGeschlecht"), FilterTestTyp(QMetaType::QString)},
        {QStringLiteral("SchuelerNachname"), FilterTestTyp(QMetaType::QString)},
        {QStringLiteral("SchuelerFahrschueler"), FilterTestTyp(QMetaType::Int, 1, 1)},
        {QStringLiteral("GruppeJahrgang"), FilterTestTyp(QMetaType::Int, 1, 4)},
        {QStringLiteral("SchuelerAnzahl"), FilterTestTyp(QMetaType::LongLong)},
        {QStringLiteral("SchuelerGewicht"), FilterTestTyp(QMetaType::Double)},
        {QStringLiteral("SchuelerGeburtsdatum"), FilterTestTyp(QMetaType::QDate)},
        {QStringLiteral("SchuelerAenderung"), FilterTestTyp(QMetaType::QDateTime)},
        {QStringLiteral("SchuelerFoto"), FilterTestTyp(QMetaType::QByteArray)},
    };
    // The lookup answers -1 for a name that is no attribute, so the classification goes on to its
    // other steps. The numbers 0 to 3 lead to string, truth value, integer and decimal.
    // EigenschaftSonder gets 7, and the table expects fftUnbekannt for it rather than a fallback
    // to its string column.
    const auto attributTyp = [](const QString& name) {
        const std::map<QString, int> typen = {{QStringLiteral("EigenschaftText"), 0},
                                              {QStringLiteral("EigenschaftJaNein"), 1},
                                              {QStringLiteral("EigenschaftZahl"), 2},
                                              {QStringLiteral("EigenschaftNote"), 3},
                                              {QStringLiteral("EigenschaftSonder"), 7}};
        const auto it = typen.find(name);
        return it == typen.end() ? -1 : it->second;
    };
    // Several names here are missing from the columns above and are classified by name alone, such
    // as SchuelerKontaktNurIntern. GibtEsNicht matches neither a name nor a column and ends as
    // fftUnbekannt.
    const struct {
        const char* feld;
        TFilterFeldTyp typ;
    } cases[] = {
        {"EigenschaftText", fftString},
        {"EigenschaftJaNein", fftBoolean},
        {"EigenschaftZahl", fftInteger},
        {"EigenschaftNote", fftDezimal},
        {"EigenschaftSonder", fftUnbekannt},
        {"SchuelerGeschlecht", fftAufzaehlung},
        {"Verantw3Art", fftAufzaehlung}, // no column of the view, classified by its name all the same
        {"JahrgangsdatenStatus", fftAufzaehlung},
        {"JahrgangsdatenProfil", fftReferenz},
        {"SchuelerAbschlussKennzahl", fftReferenz},
        {"SchuelerStaatsangehoerigkeitIso", fftRefUndString},
        {"LernmittelausleiheBezeichnung", fftRefUndString},
        {"SchuelerKontaktBerichtsStufe", fftInteger},
        {"SchuelerKontaktNurIntern", fftBoolean},
        {"SchuelerBefrVorgangBis", fftDatum},
        {"SchuelerBefrVorgangVon", fftDatum},
        {"SchuelerBefrVorgangVorgang", fftString},
        {"SchuelerNachname", fftString},
        {"schuelergeschlecht", fftString}, // the lists compare exactly, the columns without letter case
        {"SchuelerFahrschueler", fftBoolean},
        {"GruppeJahrgang", fftInteger},
        {"SchuelerAnzahl", fftInteger},
        {"SchuelerGewicht", fftDezimal},
        {"SchuelerGeburtsdatum", fftDatum},
        {"SchuelerAenderung", fftDatum},
        {"SchuelerFoto", fftUnbekannt},
        {"GibtEsNicht", fftUnbekannt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterFeldKlassifizieren(QString::fromLatin1(c.feld), spalten, attributTyp), c.typ) << c.feld;
}

// Joins the entries as text=value with a bar between them, so one string comparison covers the
// labels, the stored numbers and their order. A blank label with value 0 becomes "=0", and an
// empty list becomes an empty string.
QString VorgabenText(const TFilterVorgaben& werte) {
    QStringList teile;
    for (const TFilterVorgabe& w : werte)
        teile << QStringLiteral("%1=%2").arg(w.Text).arg(w.Wert);
    return teile.join(QLatin1Char('|'));
}

TEST(FilterFelderTest, PresetValuesOfTheEnumerations) {
    // The stored value is not the position in the list: SchuelerWohnsitz runs 1, 2, 0, so its
    // first entry stores 1. SchuelerNachname stands for a field without presets and expects an
    // empty list.
    const struct {
        const char* feld;
        const char* werte;
    } cases[] = {
        {"JahrgangsdatenStatus",
         "Normal=0|Versetzung=1|Überspringen=2|Aufrücken=3|Abgang=4|Nichtversetzung=5|Wiederholung=6|Zurücktreten=7|"
         "Übergang=8|Überweisung=9|Wechseln der Gruppe=10|Übergang innerhalb der Schule=11|"
         "Überweisung innerhalb der Schule=12"},
        {"SchuelerEmpfehlung", "Keine=0|Hauptschule=1|Realschule=2|Gymnasium=3"},
        {"SchuelerTrendEmpfehlung", "Keine=0|Hauptschule=1|Realschule=2|Gymnasium=3"},
        {"Verantw2Geschlecht", "=0|männlich=1|weiblich=2"},
        {"VerantwArt", "Mutter=0|Vater=1|Großmutter=2|Großvater=3|Schwester=4|Bruder=5|Tante=6|Onkel=7|Vormund=8|"
                       "Jugendamt=9|Sonstige=10|Pflegemutter=11|Pflegevater=12|Stiefmutter=13|Stiefvater=14|"
                       "Gastmutter=15|Gastvater=16"},
        {"SchuelerWohnsitz", "Hauptwohnsitz=1|Zweitwohnsitz=2|weitere Adresse=0"},
        {"JahrgangsdatenKlassensprecher", "=0|Klassensprecher(in)=1|Stellv. Klassensprecher(in)=2"},
        {"JahrgangsdatenKreisschuelerrat", "=0|Kreisschülerrat/rätin=1|Stellv. Kreisschülerrat/rätin=2"},
        {"JahrgangsdatenSchuelersprecher", "=0|Schülersprecher(in)=1|Stellv. Schülersprecher(in)=2"},
        {"JahrgangsdatenStadtschuelerrat", "=0|Stadtschülerrat/rätin=1|Stellv. Stadtschülerrat/rätin=2"},
        {"SchuelerNachname", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VorgabenText(FilterVorgabewerte(QString::fromLatin1(c.feld))), QString::fromUtf8(c.werte)) << c.feld;
    // Ja comes first but stores 1, so index and value run in opposite directions here. Code that
    // wrote the index instead of the value would swap the two answers.
    EXPECT_EQ(VorgabenText(FilterWahrheitswerte()), QStringLiteral("Ja=1|Nein=0"));
}

TEST(FilterFelderTest, ContentChecksInTheGermanFormat) {
    // An empty third column means the text is accepted. The integers are checked at the 32-bit
    // limits: -2147483648 just fits, 2147483648 is one too large. Blank content passes for
    // integers and dates, and 31.02.2017 is refused as a date but accepted as a string, so the
    // field type alone picks the check.
    const struct {
        TFilterFeldTyp typ;
        const char* text;
        const char* fehler;
    } cases[] = {
        {fftInteger, "42", ""},
        {fftInteger, "-2147483648", ""},
        {fftInteger, "2147483648", "\"2147483648\" ist keine gültige Ganzzahl"},
        {fftInteger, "12,5", "\"12,5\" ist keine gültige Ganzzahl"},
        {fftInteger, "   ", ""},
        {fftInteger, "", ""},
        {fftDezimal, "12,5", ""},
        {fftDezimal, "-3", ""},
        {fftDezimal, "zwölf", "\"zwölf\" ist keine gültige Dezimalzahl"},
        {fftDatum, "28.02.2017", ""},
        {fftDatum, "1.3.17", ""},
        {fftDatum, "31.02.2017",
         "\"31.02.2017\" ist kein gültiges Datum. Bitte verwenden Sie das Format \"TT.MM.JJJJ\"."},
        {fftDatum, " ", ""},
        {fftString, "31.02.2017", ""},
        {fftRefUndString, "irgendwas", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterInhaltFehler(c.typ, QString::fromUtf8(c.text)), QString::fromUtf8(c.fehler)) << c.text;
}

class FilterFormTest : public ::testing::Test {
protected:
    // The attribute types must be in the table before the form is built, or its field list could
    // lack EigenschaftHobby and EigenschaftSchwimmer. Hobby has type 0, a text, and Schwimmer type
    // 1, a truth value; the tests below rely on both.
    FilterFormTest() {
        report.db.Exec(QStringLiteral("INSERT INTO attributtyp (Id, Bezeichnung, Typ, Vorgabewert, Deleted) VALUES "
                                      "(9001, 'Hobby', 0, '', 0), (9002, 'Schwimmer', 1, 'False', 0)"));
        form = std::make_unique<TFilterForm>(nullptr, report.modul, katalog, ui);
    }

    // Builds the object name from kind and row, so "cbFeld" and 1 give "cbFeld1". Rows count from
    // 1 while the clauses of a TFilter count from 0, so row i + 1 belongs to clause i.
    TSortedComboBox* Box(const char* art, int zeile) {
        return Child<TSortedComboBox>(form.get(),
                                      QStringLiteral("%1%2").arg(QLatin1String(art)).arg(zeile).toLatin1().constData());
    }
    // Chooses the field as the user does.
    void WaehleFeld(int zeile, const char* feld) {
        TSortedComboBox* box = Box("cbFeld", zeile);
        const int index = box->findText(QString::fromLatin1(feld));
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps index -1
        // from being set and signalled as a choice.
        ASSERT_GE(index, 0) << feld;
        box->setCurrentIndex(index);
        // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is sent by hand after the index is set.
        Q_EMIT box->activated(index);
    }
    // Works like WaehleFeld, but the entries depend on the field: an enumeration offers only equal
    // and unequal. The field of the row therefore has to be chosen first, or the entry added by
    // hand.
    void WaehleOperation(int zeile, const QString& name) {
        TSortedComboBox* box = Box("cbOperation", zeile);
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    static QStringList Texte(QComboBox* box) {
        QStringList texte;
        for (int i = 0; i < box->count(); ++i)
            texte << box->itemText(i);
        return texte;
    }

    // The form is declared last because members are destroyed in reverse order: it goes before the
    // module, the catalogue and the interaction that were passed to it.
    OperationsReportModul report;
    FilterTestKatalog katalog;
    ScriptedUserInteraction ui;
    std::unique_ptr<TFilterForm> form;
};

TEST_F(FilterFormTest, FieldListOfTheView) {
    const QStringList felder = Texte(Box("cbFeld", 1));
    for (const char* feld : {"SchuelerNachname", "SchuelerGeschlecht", "JahrgangsdatenProfil", "EigenschaftHobby",
                             "EigenschaftSchwimmer", "SchuelerKontaktBerichtsStufe", "SchuelerKontaktNurIntern",
                             "SchuelerBefrVorgangBis", "SchuelerBefrVorgangVon", "SchuelerBefrVorgangVorgang"})
        EXPECT_TRUE(felder.contains(QString::fromLatin1(feld))) << feld;
    EXPECT_FALSE(felder.contains(QStringLiteral("SchuelerBild")));
    // Compares each name with its predecessor; a result of 0 is allowed, so names that compare as
    // equal do not fail.
    for (int i = 1; i < felder.size(); ++i)
        EXPECT_LE(AnsiCompareText(felder[i - 1], felder[i]), 0) << felder[i].toStdString();
    // The four rows must offer the same fields in the same order, so the check of row 1 holds for
    // the others too.
    for (int zeile = 2; zeile <= 4; ++zeile)
        EXPECT_EQ(Texte(Box("cbFeld", zeile)), felder) << zeile;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Filter"));
    // No field is preselected, which keeps an untouched row from becoming a clause.
    EXPECT_EQ(Box("cbFeld", 1)->currentIndex(), -1);
}

TEST_F(FilterFormTest, ChoosingFieldsAndComparisons) {
    // An enumeration: its comparisons and values; weiblich is stored as 2.
    WaehleFeld(1, "SchuelerGeschlecht");
    EXPECT_EQ(Texte(Box("cbOperation", 1)),
              (QStringList{TFilter::GetOpName(opGleich), TFilter::GetOpName(opUngleich)}));
    // The first comparison is preselected along with the field. That is why clause 0 is later
    // expected with opGleich although the test never chooses a comparison in this row.
    EXPECT_EQ(Box("cbOperation", 1)->currentIndex(), 0);
    EXPECT_EQ(Texte(Box("cbOperand", 1)),
              (QStringList{QString(), QStringLiteral("männlich"), QStringLiteral("weiblich")}));
    EXPECT_FALSE(Box("cbOperand", 1)->isEditable());
    // Index 2 is weiblich, after the blank entry and männlich. No activated signal is sent here,
    // yet the clause must receive the value 2, so writing back has to work from the state of the
    // box.
    Box("cbOperand", 1)->setCurrentIndex(2);

    // A catalogue reference: "ist leer" clears the chosen profile.
    WaehleFeld(2, "JahrgangsdatenProfil");
    EXPECT_EQ(Texte(Box("cbOperand", 2)), (QStringList{QStringLiteral("Musik"), QStringLiteral("Sport")}));
    // A reference has no blank entry, so the first catalogue entry is chosen at once. This gives
    // "ist leer" something to clear in the next step.
    EXPECT_EQ(Box("cbOperand", 2)->currentText(), QStringLiteral("Musik"));
    WaehleOperation(2, TFilter::GetOpName(opLeer));
    EXPECT_EQ(Box("cbOperand", 2)->currentIndex(), -1);

    // A name or free text, with its suggestions; an attribute column of truth values.
    WaehleFeld(3, "SchuelerStaatsangehoerigkeit");
    EXPECT_TRUE(Box("cbOperand", 3)->isEditable());
    EXPECT_EQ(Texte(Box("cbOperand", 3)).size(), 2);
    // In an editable box the text itself counts: the clause is expected to hold "Deutsch" both as
    // content and as display value.
    Box("cbOperand", 3)->setEditText(QStringLiteral("Deutsch"));
    WaehleFeld(4, "EigenschaftSchwimmer");
    // Nothing is picked in this row. The expected clause, content 1 and display Ja, comes from the
    // preselected first entry.
    EXPECT_EQ(Texte(Box("cbOperand", 4)), (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    OperationsScreenshot(*form, "FilterForm");

    TFilter filter;
    // Set to false beforehand, so that the true read after writing back can only come from the
    // form.
    filter.SetUnd(false);
    form->Zurueckschreiben(filter);
    EXPECT_TRUE(filter.Und());
    // Content and display part ways for coded fields: the enumeration stores 2 and shows weiblich.
    // The attribute field is written under its long name, Eigenschaft: "Schwimmer", not under the
    // column name EigenschaftSchwimmer that the list shows.
    const struct {
        const char* feldname;
        TFilterFeldTyp typ;
        TOperation op;
        const char* inhalt;
        const char* anzeige;
    } erwartet[] = {
        {"SchuelerGeschlecht", fftAufzaehlung, opGleich, "2", "weiblich"},
        {"JahrgangsdatenProfil", fftReferenz, opLeer, "", ""},
        {"SchuelerStaatsangehoerigkeit", fftRefUndString, opGleich, "Deutsch", "Deutsch"},
        {"Eigenschaft: \"Schwimmer\"", fftBoolean, opGleich, "1", "Ja"},
    };
    for (int i = 0; i < 4; ++i) {
        const TFilterKlausel& k = filter.GetFilterKlausel(i);
        EXPECT_EQ(k.Feldname(), QString::fromUtf8(erwartet[i].feldname)) << i;
        EXPECT_EQ(k.FeldTyp(), erwartet[i].typ) << i;
        EXPECT_EQ(k.Vergleich(), erwartet[i].op) << i;
        EXPECT_EQ(k.Inhalt(), QString::fromUtf8(erwartet[i].inhalt)) << i;
        EXPECT_EQ(k.AnzeigeWert(), QString::fromUtf8(erwartet[i].anzeige)) << i;
    }

    // A comparison without a field is refused; "Alles Löschen" empties every row.
    Click(form.get(), "btnAllesLoeschen");
    // The entry is added by hand so that WaehleOperation finds it in a row that has no field.
    Box("cbOperation", 1)->addItem(TFilter::GetOpName(opGleich), int(opGleich));
    WaehleOperation(1, TFilter::GetOpName(opGleich));
    // Exactly one call also proves that none of the choices before raised a message. It has to be
    // an ASSERT, since the next line reads the first element.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, QStringLiteral("Der Feldname ist leer."));
    EXPECT_EQ(Box("cbOperation", 1)->currentIndex(), -1);
    // The same filter still holds the four clauses from above, so empty results show that writing
    // back overwrites old clauses as well.
    form->Zurueckschreiben(filter);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(filter.GetFilterKlausel(i).IsEmpty()) << i;
        EXPECT_TRUE(Box("cbOperand", i + 1)->isEditable()) << i;
    }
}

TEST_F(FilterFormTest, FilledFromAFilterAndWrittenBackAfterOk) {
    TFilter filter;
    filter.SetUnd(false);
    filter.SetMitAbgaengern(true);
    // Each clause has its own purpose: an attribute under its long name, a field the view lacks, a
    // coded value with a comparison other than the preselected one, and a date. No display value
    // is set, so the form has to find männlich for the stored 1 itself.
    const struct {
        const char* feld;
        TOperation op;
        TFilterFeldTyp typ;
        const char* inhalt;
    } klauseln[] = {
        {"Eigenschaft: \"Hobby\"", opEnthaelt, fftString, "Schach"},
        {"GibtEsNicht", opGleich, fftString, "x"}, // the view no longer offers it
        {"SchuelerGeschlecht", opUngleich, fftAufzaehlung, "1"},
        {"SchuelerGeburtsdatum", opGroesserAls, fftDatum, "01.08.2010"},
    };
    for (int i = 0; i < 4; ++i) {
        TFilterKlausel& k = filter.GetFilterKlausel(i);
        k.SetFeldname(QString::fromUtf8(klauseln[i].feld));
        k.SetVergleich(klauseln[i].op);
        k.SetFeldTyp(klauseln[i].typ);
        k.SetInhalt(QString::fromUtf8(klauseln[i].inhalt));
    }

    // The handler has to be registered before ShowModal, which returns only once the dialog is
    // closed.
    OnModal([this](QDialog* dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "rbOder")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "cbAbgaenger")->isChecked());
        EXPECT_EQ(Box("cbFeld", 1)->currentText(), QStringLiteral("EigenschaftHobby"));
        EXPECT_EQ(Box("cbOperation", 1)->currentText(), TFilter::GetOpName(opEnthaelt));
        EXPECT_EQ(Box("cbOperand", 1)->currentText(), QStringLiteral("Schach"));
        // The unknown field leaves its row without a choice, and so clause 1 comes back empty
        // after Ok.
        EXPECT_EQ(Box("cbFeld", 2)->currentIndex(), -1);
        EXPECT_EQ(Box("cbOperand", 3)->currentText(), QStringLiteral("männlich"));
        EXPECT_EQ(Box("cbOperation", 3)->currentText(), TFilter::GetOpName(opUngleich));
        EXPECT_EQ(Box("cbOperand", 4)->currentText(), QStringLiteral("01.08.2010"));

        // An impossible date: the message when the box is left, the focus back, and "Ok" does not close.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        TSortedComboBox* datum = Box("cbOperand", 4);
        // The box needs the focus first, because only then does moving it to rbUnd count as
        // leaving the box.
        datum->setFocus();
        datum->lineEdit()->setText(QStringLiteral("31.02.2017"));
        Child<QWidget>(dialog, "rbUnd")->setFocus();
        ASSERT_EQ(ui.Calls().size(), 1u);
        EXPECT_EQ(ui.Calls()[0].text, QStringLiteral("\"31.02.2017\" ist kein gültiges Datum. Bitte verwenden Sie "
                                                     "das Format \"TT.MM.JJJJ\"."));
        EXPECT_EQ(QApplication::focusWidget(), datum);
        // The whole text is selected, so the next key typed replaces the wrong date.
        EXPECT_EQ(datum->lineEdit()->selectedText(), QStringLiteral("31.02.2017"));
        // Ok checks the content once more: the count of messages goes from 1 to 2 and the dialog
        // stays open.
        Click(dialog, "btnOk");
        EXPECT_EQ(ui.Calls().size(), 2u);
        EXPECT_TRUE(dialog->isVisible());

        // A blank content passes; then "Ok" closes.
        datum->lineEdit()->setText(QStringLiteral("  "));
        Click(dialog, "btnOk");
        EXPECT_EQ(ui.Calls().size(), 2u);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Ok did not close";
            // Without this the dialog would stay open and ShowModal would never return, so a
            // failure would hang the test run.
            dialog->reject();
        }
    });
    EXPECT_EQ(form->ShowModal(filter), int(mrOk));
    EXPECT_FALSE(filter.Und());
    EXPECT_TRUE(filter.MitAbgaengern());
    EXPECT_EQ(filter.GetFilterKlausel(0).Feldname(), QStringLiteral("Eigenschaft: \"Hobby\""));
    EXPECT_EQ(filter.GetFilterKlausel(0).Inhalt(), QStringLiteral("Schach"));
    // Ok removes the clause with the unknown field from the filter instead of keeping it unseen.
    EXPECT_TRUE(filter.GetFilterKlausel(1).IsEmpty());
    EXPECT_EQ(filter.GetFilterKlausel(1).Feldname(), QString());
    EXPECT_EQ(filter.GetFilterKlausel(2).Inhalt(), QStringLiteral("1"));
    // Only the content 1 was put in at the start; the display value was added by the round trip
    // through the form.
    EXPECT_EQ(filter.GetFilterKlausel(2).AnzeigeWert(), QStringLiteral("männlich"));
    EXPECT_EQ(filter.GetFilterKlausel(3).FeldTyp(), fftDatum);
    // The two blanks come back as typed: they pass the check as empty but are not trimmed.
    EXPECT_EQ(filter.GetFilterKlausel(3).Inhalt(), QStringLiteral("  "));
}

TEST_F(FilterFormTest, CancelLeavesTheFilterAlone) {
    TFilter filter;
    filter.GetFilterKlausel(0).SetFeldname(QStringLiteral("SchuelerNachname"));
    filter.GetFilterKlausel(0).SetVergleich(opBeginntMit);
    filter.GetFilterKlausel(0).SetInhalt(QStringLiteral("M"));
    OnModal([this](QDialog* dialog) {
        // The rows are emptied first, so that a cancel that wrote back would lose the clause and
        // be noticed.
        Click(dialog, "btnAllesLoeschen");
        EXPECT_EQ(Box("cbFeld", 1)->currentIndex(), -1);
        PressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(form->ShowModal(filter), int(mrCancel));
    EXPECT_EQ(filter.GetFilterKlausel(0).Feldname(), QStringLiteral("SchuelerNachname"));
    EXPECT_EQ(filter.GetFilterKlausel(0).Inhalt(), QStringLiteral("M"));
}

TEST_F(FilterFormTest, AFieldChosenByKeysAndADateTypedBecomeTheClauseOfTheClickedOk) {
    TFilter filter;
    OnModal([this](QDialog* dialog) {
        // Keys go to the widget with the focus, so the window must be active before anything is
        // typed.
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("filter"));
        // The focus starts in the first field list; typing the name's beginning chooses the field.
        TypeIntoFocus(QStringLiteral("SchuelerGeburtsd"));
        EXPECT_EQ(Box("cbFeld", 1)->currentText(), QStringLiteral("SchuelerGeburtsdatum"));
        KeyIntoFocus(Qt::Key_Tab);
        // The second Tab is needed because there is one stop between the field list and the
        // operand.
        KeyIntoFocus(Qt::Key_Tab);
        // The focus may be on the box itself or on a child such as its line edit; both count as
        // having arrived.
        EXPECT_TRUE(Box("cbOperand", 1)->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == Box("cbOperand", 1));
        TypeIntoFocus(QStringLiteral("01.08.2010"));
        ClickButton(Child<QPushButton>(dialog, "btnOk"));
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Ok did not close: " << ui.Transcript().toStdString();
            dialog->reject();
        }
    });
    EXPECT_EQ(form->ShowModal(filter), int(mrOk));
    const TFilterKlausel& klausel = filter.GetFilterKlausel(0);
    EXPECT_EQ(klausel.Feldname(), QStringLiteral("SchuelerGeburtsdatum"));
    EXPECT_EQ(klausel.FeldTyp(), fftDatum);
    EXPECT_EQ(klausel.Inhalt(), QStringLiteral("01.08.2010"));
    // A valid date must pass without a message; the transcript shows what was asked if it does
    // not.
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
