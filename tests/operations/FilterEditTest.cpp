// The stored-filter manager against table `filter` on the test server: choosing and showing a stored filter, new,
// edit, rename, save as, delete, import and export with scripted answers, and the rights of its context menu.
#include "operations/FilterEdit.h"
#include "OperationsTestSupport.h"
#include "controls/SortedComboBox.h"
#include "model/FilterXML.h"
#include "model/RechteProvider.h"
#include "shell/DialogTestSupport.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Exercises the stored-filter manager on a real filter table: the form is opened over a report
// module, driven by its methods or widgets, and judged by what it shows and what the table holds.
// Each question is answered from a script, so names and answers are queued before the call that
// asks for them, and a handler for a modal dialog is registered before the call that opens it. The
// file name for import and export is whatever datei holds at that moment. The user rights and the
// data folder are global state, which two helpers replace and put back.
class FilterEditRechte : public IRechteProvider {
public:
    // The provider in force is remembered before this object takes its place. Instances can
    // therefore be nested, as in the context menu test, as long as they end in reverse order.
    explicit FilterEditRechte(bool schreiben) : FSchreiben(schreiben), FVorher(RechteProvider()) {
        SetRechteProvider(this);
    }
    ~FilterEditRechte() override { SetRechteProvider(FVorher); }
    // Right 3 alone can be granted, and just when writing is allowed; any other right is refused.
    bool HatRecht(int right) const override { return right == 3 && FSchreiben; }

private:
    bool FSchreiben;
    const IRechteProvider* FVorher;
};

// The program data folder with filter.xsd, for the schema check of a stored document.
class FilterEditSchemaOrdner {
public:
    // The old value is saved in the initializer, before the body overwrites it.
    FilterEditSchemaOrdner() : FVorher(qgetenv("VERKO_DATA_DIR")) {
        qputenv("VERKO_DATA_DIR", SourcePath(QStringLiteral("xsd")).toUtf8());
    }
    // An empty old value is treated as unset, so the variable is removed instead of being left
    // behind empty.
    ~FilterEditSchemaOrdner() {
        if (FVorher.isEmpty())
            qunsetenv("VERKO_DATA_DIR");
        else
            qputenv("VERKO_DATA_DIR", FVorher);
    }

private:
    QByteArray FVorher;
};

class FilterEditTest : public ::testing::Test {
protected:
    // The rows are written through the same table and document code that the manager uses, so the
    // tests start from content it can read. The order of appending fixes the order of the Ids:
    // Jungen, Namen, Alle.
    FilterEditTest() {
        // Three stored filters, made as the manager stores them.
        TFilterTabelle& tabelle = report.modul.tblFilter();
        tabelle.Open();
        TFilter jungen;
        Klausel(jungen, 0, "SchuelerGeschlecht", opGleich, fftAufzaehlung, "1", "männlich");
        // This flag makes the form show its leavers label for Jungen; Namen keeps the default and
        // does not show it.
        jungen.SetMitAbgaengern(true);
        tabelle.Append(QStringLiteral("Jungen"), Dokument(jungen));
        TFilter zwei;
        zwei.SetUnd(false);
        Klausel(zwei, 0, "SchuelerNachname", opBeginntMit, fftString, "M", "M");
        // Clause 1 is left empty between 0 and 2. The list is later expected to show two lines
        // without a gap.
        Klausel(zwei, 2, "SchuelerVornamen", opEnthaelt, fftString, "an", "an");
        tabelle.Append(QStringLiteral("Namen"), Dokument(zwei));
        tabelle.Append(QStringLiteral("Alle"), Dokument(TFilter()));
        tabelle.Close();
    }

    // A clause holds the value to compare with and, apart from it, the text for the user, such as
    // "1" and "männlich". Both are read as UTF-8 because of the umlauts.
    static void Klausel(TFilter& filter, int i, const char* feld, TOperation op, TFilterFeldTyp typ, const char* inhalt,
                        const char* anzeige) {
        TFilterKlausel& k = filter.GetFilterKlausel(i);
        k.SetFeldname(QString::fromLatin1(feld));
        k.SetVergleich(op);
        k.SetFeldTyp(typ);
        k.SetInhalt(QString::fromUtf8(inhalt));
        k.SetAnzeigeWert(QString::fromUtf8(anzeige));
    }
    // Turns a filter into the text kept in the table: it is saved into a memory buffer and the
    // bytes are then converted.
    static QString Dokument(const TFilter& filter) {
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        filter.SaveToStream(puffer);
        return FilterDocumentToText(puffer.data());
    }
    // The names of table `filter` in the order of their rows.
    QString Zeilen() {
        // Ordering by Id shows a renamed filter at its old place and a new one at the end. The bar
        // separates the names.
        return report.db
            .Scalar(QStringLiteral("SELECT GROUP_CONCAT(Bezeichnung ORDER BY Id SEPARATOR '|') FROM filter"))
            .toString();
    }
    // Gives each visible clause as "field/comparison/value", for example "SchuelerNachname/beginnt
    // mit/M".
    QStringList Liste() {
        auto* lv = Child<QTreeWidget>(form.get(), "lvFilter");
        QStringList zeilen;
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            zeilen << lv->topLevelItem(i)->text(0) + QLatin1Char('/') + lv->topLevelItem(i)->text(1) +
                          QLatin1Char('/') + lv->topLevelItem(i)->text(2);
        return zeilen;
    }
    QString Name() { return form->AktiverFilter(); }
    bool Gewaehlt() { return Child<TSortedComboBox>(form.get(), "cbFilter")->currentIndex() >= 0; }
    // The file question returns datei at the time of the call, so a test may change it while the
    // form is open. The assignment builds the new form before it deletes an old one; tests that
    // open a second form therefore reset the first.
    void Oeffnen() {
        form = std::make_unique<TformFilterEdit>(nullptr, report.modul, ui, katalog,
                                                 [this](QWidget*, bool) { return datei; });
    }

    // The order of the members matters: folder and rights are in place before the module and the
    // form, and the form is declared last, so it is destroyed first, while the objects it refers
    // to still exist.
    FilterEditSchemaOrdner schema;
    FilterEditRechte rechte{true};
    OperationsReportModul report;
    FilterTestKatalog katalog;
    ScriptedUserInteraction ui;
    QTemporaryDir ordner;
    QString datei;
    std::unique_ptr<TformFilterEdit> form;
};

TEST_F(FilterEditTest, ChoosingAStoredFilterShowsItsClauses) {
    Oeffnen();
    auto* cb = Child<TSortedComboBox>(form.get(), "cbFilter");
    // The form works on the module's own filter object, not on a copy, so a choice made here is at
    // once the filter of the module.
    EXPECT_EQ(&report.modul.FilterD(), &form->FilterE());
    EXPECT_EQ(form->FilterE().FilterOrt(), ffoFilterEdit);
    ASSERT_EQ(cb->count(), 3);
    // The box sorts by name, so Alle comes first although it was stored last.
    EXPECT_EQ(cb->itemText(0), QStringLiteral("Alle"));
    EXPECT_EQ(cb->itemText(2), QStringLiteral("Namen"));
    EXPECT_FALSE(Gewaehlt());
    EXPECT_FALSE(Child<QPushButton>(form.get(), "btnOk")->isEnabled());

    form->SetAktiverFilter(QStringLiteral("Namen"));
    // Loading passes without a message, so the stored document was accepted.
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
    EXPECT_EQ(Name(), QStringLiteral("Namen"));
    EXPECT_TRUE(Child<QPushButton>(form.get(), "btnOk")->isEnabled());
    EXPECT_EQ(Liste(), (QStringList{QStringLiteral("SchuelerNachname/beginnt mit/M"),
                                    QStringLiteral("SchuelerVornamen/enthält/an")}));
    EXPECT_FALSE(Child<QLabel>(form.get(), "lblLogic")->isHidden());
    // The word comes from SetUnd(false). It is shown here because two clauses have to be joined.
    EXPECT_EQ(Child<QLabel>(form.get(), "lblLogicValue")->text(), QStringLiteral("ODER"));
    EXPECT_TRUE(Child<QLabel>(form.get(), "lblAbgaenger")->isHidden());
    EXPECT_FALSE(form->FilterE().Conditions().isEmpty());

    // A user's choice in the box loads as well; one clause: no conjunction shown.
    cb->setCurrentIndex(cb->findText(QStringLiteral("Jungen")));
    EXPECT_EQ(Liste(), (QStringList{QStringLiteral("SchuelerGeschlecht/ist gleich/männlich")}));
    EXPECT_TRUE(Child<QLabel>(form.get(), "lblLogic")->isHidden());
    EXPECT_EQ(Child<QLabel>(form.get(), "lblLogicValue")->text(), QString());
    EXPECT_FALSE(Child<QLabel>(form.get(), "lblAbgaenger")->isHidden());
    form->show();
    OperationsScreenshot(*form, "FilterEdit");
    form->hide();

    // An unknown name selects nothing; the shown filter stays.
    form->SetAktiverFilter(QStringLiteral("Gibt es nicht"));
    EXPECT_FALSE(Gewaehlt());
    EXPECT_FALSE(Child<QPushButton>(form.get(), "btnOk")->isEnabled());

    // "&Aktivieren" hands the name back.
    form->SetAktiverFilter(QStringLiteral("Alle"));
    // ShowModal blocks until the dialog ends, so the click has to be arranged beforehand.
    OnModal([](QDialog* dialog) { Click(dialog, "btnOk"); });
    EXPECT_EQ(form->ShowModal(), int(mrOk));
    EXPECT_EQ(Name(), QStringLiteral("Alle"));
}

TEST_F(FilterEditTest, NewFilterEditedAndStoredUnderANameAskedFor) {
    // Both settings of Hide are tried. A new filter includes leavers exactly when the program does
    // not hide them, which is what the check box shows when the editor opens.
    for (const bool ausblenden : {false, true}) {
        report.environment.Hide = ausblenden;
        Oeffnen();
        // A filter with a clause is chosen first, to show that the new one starts empty: the field
        // box in the editor has index -1.
        form->SetAktiverFilter(QStringLiteral("Jungen"));
        // A blank name is refused and asked again.
        const QString name = ausblenden ? QStringLiteral("Mädchen ohne Abgänger") : QStringLiteral("Mädchen");
        // Two answers are queued: the blank one draws a warning and a second question, which then
        // receives the real name.
        ui.EnterText(QStringLiteral("  ")).EnterText(name);
        OnModal([ausblenden](QDialog* dialog) {
            EXPECT_EQ(Child<QCheckBox>(dialog, "cbAbgaenger")->isChecked(), !ausblenden);
            auto* feld = Child<TSortedComboBox>(dialog, "cbFeld1");
            EXPECT_EQ(feld->currentIndex(), -1);
            feld->setCurrentIndex(feld->findText(QStringLiteral("SchuelerGeschlecht")));
            // Setting the index from code does not emit activated, which Qt keeps for choices by
            // the user. It is emitted by hand so that the editor reacts to the new field.
            Q_EMIT feld->activated(feld->currentIndex());
            // Index 2 is the entry shown as "weiblich"; index 1, used further down, is "männlich".
            Child<TSortedComboBox>(dialog, "cbOperand1")->setCurrentIndex(2);
            Click(dialog, "btnOk");
        });
        form->NeuerFilter();
        // The last call is the question for the name, so it is asked after the editor has been
        // confirmed.
        EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Filtername"));
        EXPECT_EQ(Name(), name);
        EXPECT_TRUE(Gewaehlt());
        EXPECT_EQ(Liste(), (QStringList{QStringLiteral("SchuelerGeschlecht/ist gleich/weiblich")}));
        // The form goes before the next round changes the setting and opens another one.
        form.reset();
    }
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Namen|Alle|Mädchen|Mädchen ohne Abgänger"));
    int warnungen = 0;
    for (const TUserCall& c : ui.Calls())
        warnungen += c.text == QStringLiteral("Der Filtername muss mindestens aus einem Zeichen bestehen.");
    // One blank name was entered in each of the two rounds.
    EXPECT_EQ(warnungen, 2);

    // The stored document reads back into a filter with the clause.
    Oeffnen();
    form->SetAktiverFilter(QStringLiteral("Mädchen"));
    // The table keeps the value "2", not the word "weiblich" that the list shows.
    EXPECT_EQ(form->FilterE().GetFilterKlausel(0).Inhalt(), QStringLiteral("2"));
    EXPECT_TRUE(form->FilterE().MitAbgaengern());
    form->SetAktiverFilter(QStringLiteral("Mädchen ohne Abgänger"));
    EXPECT_FALSE(form->FilterE().MitAbgaengern());

    // Editing a selected filter stores it under its name without asking; cancelling stores nothing.
    OnModal([](QDialog* dialog) {
        Child<TSortedComboBox>(dialog, "cbOperand1")->setCurrentIndex(1);
        Click(dialog, "btnOk");
    });
    form->FilterBearbeiten();
    // The second edit is left by Escape. The form is then built anew, so the value checked below
    // comes from the table and not from what the old form still held.
    OnModal([](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); });
    form->FilterBearbeiten();
    form.reset();
    Oeffnen();
    form->SetAktiverFilter(QStringLiteral("Mädchen ohne Abgänger"));
    EXPECT_EQ(form->FilterE().GetFilterKlausel(0).AnzeigeWert(), QStringLiteral("männlich"));
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Namen|Alle|Mädchen|Mädchen ohne Abgänger"));
}

TEST_F(FilterEditTest, RenameAndSaveAs) {
    Oeffnen();
    form->SetAktiverFilter(QStringLiteral("Jungen"));
    ui.EnterText(QStringLiteral("Buben"));
    form->FilterUmbenennen();
    // Renaming proposes the current name, unlike saving under a new name, which starts with an
    // empty input.
    EXPECT_EQ(ui.Calls().back().proposal, QStringLiteral("Jungen"));
    EXPECT_EQ(Name(), QStringLiteral("Buben"));
    // The new name stands in the old place, so the row was changed and not replaced by another
    // one.
    EXPECT_EQ(Zeilen(), QStringLiteral("Buben|Namen|Alle"));

    // Save as: the input starts empty; an existing name fails and the previous entry is selected again.
    ui.EnterText(QStringLiteral("Alle"));
    form->FilterSpeichernUnter();
    // The last call is the error message, so the question for the name is the one before it.
    EXPECT_EQ(ui.Calls()[ui.Calls().size() - 2].proposal, QString());
    EXPECT_EQ(ui.Calls().back().kind, TUserCallKind::Error);
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Ein Filter mit dem Namen Alle existiert bereits."));
    EXPECT_EQ(Name(), QStringLiteral("Buben"));
    // Also one-character names are refused.
    ui.EnterText(QStringLiteral("B"));
    form->FilterSpeichernUnter();
    ui.EnterText(QStringLiteral("B"));
    form->FilterSpeichernUnter();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Ein Filter mit dem Namen B existiert bereits."));
    EXPECT_EQ(Name(), QStringLiteral("B"));
    // Cancelled: nothing stored, the entry selected again.
    ui.EnterText(QString(), false);
    form->FilterSpeichernUnter();
    EXPECT_EQ(Name(), QStringLiteral("B"));
    EXPECT_EQ(Zeilen(), QStringLiteral("Buben|Namen|Alle|B"));
    // A name longer than its column is refused by name and asked for again; cancelled, nothing is stored.
    ui.EnterText(QString(256, u'n'));
    ui.EnterText(QString(), false);
    form->FilterSpeichernUnter();
    EXPECT_TRUE(ui.Texts(TUserCallKind::Warn)
                    .contains(QStringLiteral("Filter: Der Text im Feld \"Filtername\" ist 256 Zeichen lang, erlaubt "
                                             "sind höchstens 255 Zeichen.")));
    EXPECT_EQ(Zeilen(), QStringLiteral("Buben|Namen|Alle|B"));

    // Rename to another stored filter's name is not refused.
    form->SetAktiverFilter(QStringLiteral("Namen"));
    ui.EnterText(QStringLiteral("Alle"));
    form->FilterUmbenennen();
    EXPECT_EQ(Zeilen(), QStringLiteral("Buben|Alle|Alle|B"));

    // A stored filter another user deleted meanwhile.
    form->SetAktiverFilter(QStringLiteral("Buben"));
    report.db.Exec(QStringLiteral("DELETE FROM filter WHERE Bezeichnung = 'Buben'"));
    form->Speichern(false);
    EXPECT_EQ(ui.Calls().back().text,
              QStringLiteral("Der Filter Buben kann in der Datenbank nicht mehr gefunden werden."));
}

TEST_F(FilterEditTest, Delete) {
    Oeffnen();
    // Without a selection there is a message and no question, so no answer is queued here.
    form->FilterLoeschen();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Es ist kein Filter zum Löschen ausgewählt."));

    form->SetAktiverFilter(QStringLiteral("Namen"));
    // No keeps the row; the same call answered with Yes removes it.
    ui.Answer(TUserAnswer::No);
    form->FilterLoeschen();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Wollen Sie wirklich den Filter \"Namen\" löschen?"));
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Namen|Alle"));
    ui.Answer(TUserAnswer::Yes);
    form->FilterLoeschen();
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Alle"));
    // After the deletion the selection, the clause list and the filter object are all empty, so
    // the deleted filter does not stay in effect.
    EXPECT_FALSE(Gewaehlt());
    EXPECT_TRUE(Liste().isEmpty());
    EXPECT_TRUE(form->FilterE().GetFilterKlausel(0).IsEmpty());

    form->SetAktiverFilter(QStringLiteral("Jungen"));
    // The row is removed past the form, which still has Jungen selected. The question is asked as
    // usual, and the missing row is noticed afterwards.
    report.db.Exec(QStringLiteral("DELETE FROM filter WHERE Bezeichnung = 'Jungen'"));
    ui.Answer(TUserAnswer::Yes);
    form->FilterLoeschen();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Ein Filter mit dem Namen Jungen existiert nicht mehr."));
    // Alle is left as the one entry, so the box drops the vanished filter even though this form
    // did not delete it.
    EXPECT_EQ(Child<TSortedComboBox>(form.get(), "cbFilter")->count(), 1);
}

TEST_F(FilterEditTest, ExportAndImport) {
    Oeffnen();
    form->SetAktiverFilter(QStringLiteral("Namen"));
    datei = ordner.filePath(QStringLiteral("namen.vlx"));
    form->FilterExportieren();
    ASSERT_TRUE(QFile::exists(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first export is kept to compare it byte for byte after the refused overwrite.
    const QByteArray erster = f.readAll();
    f.close();
    EXPECT_TRUE(erster.contains("SchuelerVornamen"));

    // An existing file: No writes nothing, Yes replaces it.
    form->SetAktiverFilter(QStringLiteral("Jungen"));
    ui.Answer(TUserAnswer::No);
    form->FilterExportieren();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Ein Filter mit dem angegebenen Namen existiert bereits. Wollen "
                                                     "Sie ihn überschreiben?"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), erster);
    f.close();
    ui.Answer(TUserAnswer::Yes);
    // From here on namen.vlx holds the filter Jungen in spite of its name, which explains the
    // clause expected after the import.
    form->FilterExportieren();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("SchuelerGeschlecht"));
    f.close();

    // Import: a missing file, then the exported one, which is stored only by a later save as.
    datei = ordner.filePath(QStringLiteral("fehlt.vlx"));
    form->FilterImportieren();
    EXPECT_EQ(ui.Calls().back().text, QStringLiteral("Eine Datei mit dem angegebenen Namen exitiert nicht."));
    datei = ordner.filePath(QStringLiteral("namen.vlx"));
    // Alle has no clauses, so the clause seen after the import can come from the file alone.
    form->SetAktiverFilter(QStringLiteral("Alle"));
    form->FilterImportieren();
    // An imported filter has no name in the table yet, so nothing is selected in the box although
    // the clause is shown and can be saved.
    EXPECT_FALSE(Gewaehlt());
    EXPECT_EQ(Liste(), (QStringList{QStringLiteral("SchuelerGeschlecht/ist gleich/männlich")}));
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Namen|Alle"));
    ui.EnterText(QStringLiteral("Importiert"));
    form->FilterSpeichernUnter();
    EXPECT_EQ(Zeilen(), QStringLiteral("Jungen|Namen|Alle|Importiert"));
}

// Builds a document with an older content by replacing text in a current one: the value 5 becomes
// "A" and its display text "Islam". Loading it by name must turn the "A" back into 5, both in the
// filter and in the table.
TEST_F(FilterEditTest, LoadingAStoredFilterByNameRewritesOldContent) {
    TFilter alt;
    Klausel(alt, 0, "SchuelerKonfessionKennzahl", opGleich, fftString, "5", "5");
    QString dokument = Dokument(alt);
    // Without this check a changed document format would make the replacement miss, and the test
    // would succeed with a 5 that was never rewritten.
    ASSERT_TRUE(dokument.contains(QStringLiteral("<inhalt>5</inhalt>")));
    dokument.replace(QStringLiteral("<inhalt>5</inhalt>"), QStringLiteral("<inhalt>A</inhalt>"));
    dokument.replace(QStringLiteral("<anzeigewert>5</anzeigewert>"),
                     QStringLiteral("<anzeigewert>Islam</anzeigewert>"));
    TFilterTabelle& tabelle = report.modul.tblFilter();
    tabelle.Open();
    tabelle.Append(QStringLiteral("Alt"), dokument);

    TFilter filter;
    // An unknown name gives false and no message, as the empty list of calls at the end confirms.
    EXPECT_FALSE(GespeichertenFilterLaden(tabelle, QStringLiteral("Gibt es nicht"), filter, ui));
    ASSERT_TRUE(GespeichertenFilterLaden(tabelle, QStringLiteral("Alt"), filter, ui));
    EXPECT_EQ(filter.GetFilterKlausel(0).Inhalt(), QStringLiteral("5"));
    // The column is read by a query of its own, which proves that loading wrote the corrected
    // document back.
    const QString gespeichert =
        report.db.Scalar(QStringLiteral("SELECT Text FROM filter WHERE Bezeichnung = 'Alt'")).toString();
    EXPECT_TRUE(gespeichert.contains(QStringLiteral("<inhalt>5</inhalt>"))) << gespeichert.toStdString();
    tabelle.Close();
    EXPECT_TRUE(ui.Calls().empty()) << ui.Transcript().toStdString();
}

TEST_F(FilterEditTest, ContextMenuNeedsTheWriteRight) {
    for (const bool schreiben : {true, false}) {
        // This provider replaces the one of the fixture for one round and is in place before the
        // form is built.
        FilterEditRechte recht(schreiben);
        Oeffnen();
        form->show();
        auto* menu = Child<QMenu>(form.get(), "pmFilter");
        QStringList texte;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // Delete and export have no shortcut, so their texts end with the equals sign.
            texte << a->text() + QLatin1Char('=') + a->shortcut().toString();
            EXPECT_EQ(a->isEnabled(), schreiben) << a->text().toStdString();
        }
        EXPECT_EQ(texte.join(QLatin1Char('|')),
                  QStringLiteral("Neuer Filter=Ctrl+N|Filter bearbeiten...=Ctrl+E|Filter umbenennen ...=Ctrl+U|"
                                 "Filter speichern unter ...=Ctrl+S|Filter löschen=|Filter importieren...=Ctrl+I|"
                                 "Filter exportieren="));
        // The form belongs to the fixture and would outlive the provider of this round, so it is
        // destroyed first.
        form.reset();
    }
}

TEST_F(FilterEditTest, AFilterChosenByTypingItsNameIsActivatedByEnter) {
    Oeffnen();
    OnModal([this](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("filterverwaltung"));
        // The focus starts in the filter box.
        TypeIntoFocus(QStringLiteral("Ju"));
        EXPECT_EQ(Liste(), (QStringList{QStringLiteral("SchuelerGeschlecht/ist gleich/männlich")}));
        KeyIntoFocus(Qt::Key_Return);
        // If Enter did not close the dialog, the failure is recorded and the dialog rejected;
        // otherwise ShowModal would not return and the test would hang.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Enter is not \"&Aktivieren\"";
            dialog->reject();
        }
    });
    EXPECT_EQ(form->ShowModal(), int(mrOk));
    EXPECT_EQ(Name(), QStringLiteral("Jungen"));
}

} // namespace
} // namespace verko::test
