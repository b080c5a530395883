// The export selection window offscreen over a branch on the test server: the grade entries, the leavers checked
// on choosing a grade, sorting, the popup's enabling and selection by status, and the identifiers handed to the
// export command.
#include "exchange/ui/ExportForm.h"
#include "persistence/CatalogueDbTest.h"
#include "support/UserInput.h"

#include "model/AktiveJahrgangsdaten.h"
#include "model/Schueler.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/ResDataModule.h"
#include "support/Screenshot.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Branch 21 has the groups 5a, 10a and 5b in this order. 5a: Anna (normal), Ben (leaving), Cem (status 1); 5b:
// dora (status 11), Emil (status 6, next school "RS Nord"); 10a: Finn (leaving).
class ExportFormTest : public CatalogueDbTest {
protected:
    // Builds the data from the top down: school year 20 holds branch 21, which holds the three
    // groups, and jahrgangsdaten ties each pupil to a group and a status. Then it reads the branch
    // through the application data, as the form expects a loaded object, and shows the form over
    // it.
    ExportFormTest() {
        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        // 10a stands between the two groups of grade 5, so a form that only joined neighbouring
        // groups would show three grade entries instead of two.
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (211, 0, '5a', 5, 21, 0, 0), (212, 0, '10a', 10, 21, 0, 0), "
             "(213, 0, '5b', 5, 21, 0, 0)");
        // "dora dahl" is in lower case so that a sort that minds case would put her after Eck.
        Exec("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (1001, 'Anna', 'Adler', 'w'), "
             "(1002, 'Ben', 'Berg', 'm'), (1003, 'Cem', 'Cakir', 'm'), (1004, 'dora', 'dahl', 'w'), "
             "(1005, 'Emil', 'Eck', 'm'), (1006, 'Finn', 'Fuchs', 'm')");
        // Only Emil has a next school. His status is not that of a leaver, so the school alone
        // must not get his box checked.
        Exec("INSERT INTO schueler (Id, NachSchule) VALUES (1001, ''), (1002, ''), (1003, ''), (1004, ''), "
             "(1005, 'RS Nord'), (1006, '')");
        Exec("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status) VALUES "
             "(5001, 0, 1001, 211, 0), (5002, 0, 1002, 211, 4), (5003, 0, 1003, 211, 1), (5004, 0, 1004, 213, 11), "
             "(5005, 0, 1005, 213, 6), (5006, 0, 1006, 212, 4)");
        // Each list is read before Find() is called on it: first the years, then the branches of
        // the year found.
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        jahre->Read();
        TSchuljahr* jahr = jahre->Find(TOID(20));
        jahr->Schulgliederungen()->Read();
        gliederung = jahr->Schulgliederungen()->Find(TOID(21));
        // Takes the place of the export command and only records its arguments. Entry i of exporte
        // and entry i of namen belong to the same call.
        form = std::make_unique<TExportForm>(
            [this](const std::vector<TOID>& ids, const QString& name) {
                exporte.push_back(ids);
                namen << name;
            });
        form->Fuellen(*gliederung);
        form->show();
    }
    // Finds a child of the form by object name. A missing one is reported with its name, but the
    // null pointer still goes back to the caller.
    template <class T> T* Kind(const char* name) {
        T* kind = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }
    // Setting the row signals the change before it returns, so the pupils can be read right after.
    // Setting the row that is already current signals nothing; to have a grade read again, a test
    // must go to another row first.
    void WaehleStufe(int row) { Kind<QListWidget>("lbJahrgangsstufen")->setCurrentRow(row); }
    // "name [x] status" per row, in list order.
    QStringList Zeilen() {
        QStringList zeilen;
        auto* lv = Kind<QTreeWidget>("lvSchueler");
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lv->topLevelItem(i);
            // The columns are name, group, status and next school. A normal pupil without a next
            // school leaves both last fields empty, as in "Adler, Anna [ ] 5a||".
            zeilen << QStringLiteral("%1 %2 %3|%4|%5")
                          .arg(item->text(0), item->checkState(0) == Qt::Checked ? "[x]" : "[ ]", item->text(1),
                               item->text(2), item->text(3));
        }
        return zeilen;
    }
    // Names with a checked box, from top to bottom of the list, so the result also depends on the
    // current sorting.
    QStringList Gecheckt() {
        QStringList namen;
        auto* lv = Kind<QTreeWidget>("lvSchueler");
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            if (lv->topLevelItem(i)->checkState(0) == Qt::Checked)
                namen << lv->topLevelItem(i)->text(0);
        return namen;
    }
    // The menu entries are looked up below the popup. Unlike Kind this records no failure for a
    // wrong name, and the callers use the pointer at once.
    QAction* Eintrag(const char* name) { return Kind<QMenu>("pmSchueler")->findChild<QAction*>(name); }

    TSchulgliederung* gliederung = nullptr;
    std::unique_ptr<TExportForm> form;
    std::vector<std::vector<TOID>> exporte;
    QStringList namen;
};

TEST_F(ExportFormTest, OneEntryPerGradeHoldingItsGroups) {
    EXPECT_EQ(form->windowTitle(), "Schüler exportieren");
    EXPECT_EQ(form->property("HelpContext").toInt(), 43);
    auto* lb = Kind<QListWidget>("lbJahrgangsstufen");
    // Three groups give two entries, because 5a and 5b share grade 5.
    ASSERT_EQ(lb->count(), 2);
    EXPECT_EQ(lb->item(0)->text(), "Jahrgangstufe 05");
    EXPECT_EQ(lb->item(1)->text(), "Jahrgangstufe 10");
    // No grade is chosen on opening, so the pupil list stays empty until a test picks one.
    EXPECT_EQ(Kind<QTreeWidget>("lvSchueler")->topLevelItemCount(), 0);
    // Grades below 10 get a leading zero, so 9 becomes "09" while 13 stays as it is.
    const struct {
        int stufe;
        const char* text;
    } texte[] = {{1, "Jahrgangstufe 01"}, {9, "Jahrgangstufe 09"}, {13, "Jahrgangstufe 13"}};
    for (const auto& t : texte)
        EXPECT_EQ(TExportForm::JahrgangsstufenText(t.stufe), t.text);
}

TEST_F(ExportFormTest, ChoosingAGradeListsItsGroupsPupilsWithTheLeaversChecked) {
    WaehleStufe(0);
    // Both groups of grade 5 are listed and Finn of 10a is not. Only Ben, with status 4, starts
    // checked. "dahl" stands between "Cakir" and "Eck", so the first order already ignores case.
    EXPECT_EQ(Zeilen(), (QStringList{"Adler, Anna [ ] 5a||", "Berg, Ben [x] 5a|Abgang|", "Cakir, Cem [ ] 5a|Versetzung|",
                                     "dahl, dora [ ] 5b|Übergang innerhalb der Schule|",
                                     "Eck, Emil [ ] 5b|Wiederholung|RS Nord"}));
    auto* lv = Kind<QTreeWidget>("lvSchueler");
    // QIcon has no comparison of its own. Copies of one icon share the cache key, so equal keys
    // mean that the row shows the very icon the data module hands out.
    EXPECT_EQ(lv->topLevelItem(1)->icon(0).cacheKey(), TResDataModule::Common(16).cacheKey());
    EXPECT_EQ(lv->topLevelItem(2)->icon(0).cacheKey(), TResDataModule::Common(13).cacheKey());
    // Records read anew: a record changed in the database meanwhile shows its new status.
    Exec("UPDATE jahrgangsdaten SET Status = 4 WHERE Id = 5006");
    // Ben was listed as a leaver before this change. If the form kept its first records, his box
    // would still be checked when grade 5 is chosen again.
    Exec("UPDATE jahrgangsdaten SET Status = 0 WHERE Id = 5002");
    WaehleStufe(1);
    EXPECT_EQ(Zeilen(), (QStringList{"Fuchs, Finn [x] 10a|Abgang|"}));
    WaehleStufe(0);
    EXPECT_EQ(Gecheckt(), QStringList{});
    verko::test::Screenshot(*form, QStringLiteral("ExportForm"));
}

TEST_F(ExportFormTest, AColumnClickSortsWithoutCaseAndASecondTurnsTheDirection) {
    WaehleStufe(0);
    auto* header = Kind<QTreeWidget>("lvSchueler")->header();
    // Cuts each row down to its first two words, "Adler, Anna [ ] 5a||" to "Adler, Anna". This
    // works because every name in the fixture has one word before and one after the comma.
    const auto namenSpalte = [this] {
        QStringList s;
        for (const QString& z : Zeilen())
            s << z.section(' ', 0, 1);
        return s;
    };
    EXPECT_EQ(namenSpalte(), (QStringList{"Adler, Anna", "Berg, Ben", "Cakir, Cem", "dahl, dora", "Eck, Emil"}));
    // Emits the header's signal directly, without a mouse. The list already stands in ascending
    // order by name, so the first click on this column turns it round.
    header->sectionClicked(0);
    EXPECT_EQ(namenSpalte(), (QStringList{"Eck, Emil", "dahl, dora", "Cakir, Cem", "Berg, Ben", "Adler, Anna"}));
    // A column that was not the sort column before starts in ascending order, although the name
    // column was descending.
    header->sectionClicked(2);
    EXPECT_EQ(namenSpalte().first(), "Adler, Anna"); // empty status first
    // "Übergang innerhalb der Schule" has to come before this one. By plain character codes Ü lies
    // after W and dora would be last, so the comparison must follow the rules of the language.
    EXPECT_EQ(namenSpalte().last(), "Eck, Emil");     // "Wiederholung"
    header->sectionClicked(2);
    EXPECT_EQ(namenSpalte().first(), "Eck, Emil");
}

TEST_F(ExportFormTest, ThePopupEnablesTheStatusesPresentAndSelectsByExactStatus) {
    QMenu* popup = Kind<QMenu>("pmSchueler");
    QStringList captions;
    for (QAction* a : popup->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Alle auswählen", "Keine auswählen", "-", "Versetzte auswählen",
                                     "Überspringende auswählen", "Aufgerückte auswählen", "-",
                                     "Nicht-Versezte auswählen", "Wiederholende auswählen", "Zurückgetretene auswählen",
                                     "-", "Übergegangene auswählen", "Überwiesene auswählen", "-",
                                     "Abgegangene auswählen"}));
    // With no pupils listed the entries for a status are disabled, even before the popup has been
    // opened.
    EXPECT_FALSE(Eintrag("miVersetzte")->isEnabled());

    WaehleStufe(0);
    // Called directly, as no menu is really opened. The enabling is worked out at this moment from
    // the pupils then in the list.
    form->pmSchuelerPopup();
    QStringList frei;
    for (QAction* a : popup->actions())
        if (!a->isSeparator() && a->isEnabled())
            frei << a->objectName();
    // Grade 5 holds the statuses 0, 4, 1, 11 and 6. They enable Abgegangene (4), Versetzte (1),
    // Übergegangene (11) and Wiederholende (6); the normal status 0 has no entry. The two general
    // entries are enabled as well.
    EXPECT_EQ(frei, (QStringList{"miAlleAuswaehlen", "miKeineAuswaehlen", "miVersetzte", "miWiederholende",
                                 "miUebergegangene", "miAbgegangene"}));

    // Status 11 enables "Übergegangene" but that entry selects status 8 only.
    Eintrag("miKeineAuswaehlen")->trigger();
    Eintrag("miUebergegangene")->trigger();
    EXPECT_EQ(Gecheckt(), QStringList{});
    Eintrag("miWiederholende")->trigger();
    Eintrag("miVersetzte")->trigger();
    // The entries add to the boxes already checked and clear none. Cem comes first although the
    // repeaters were selected first, because the names are collected in list order.
    EXPECT_EQ(Gecheckt(), (QStringList{"Cakir, Cem", "Eck, Emil"}));
    Eintrag("miAbgegangene")->trigger();
    EXPECT_EQ(Gecheckt(), (QStringList{"Berg, Ben", "Cakir, Cem", "Eck, Emil"}));
    Eintrag("miAlleAuswaehlen")->trigger();
    EXPECT_EQ(Gecheckt().size(), 5);

    // The tags number the menu entries and are not the stored status values: tag 9 is the leavers'
    // entry, while the fixture stores 4 for a pupil shown as "Abgang".
    const struct {
        int tag;
        TJahrgangsdatenStatus status;
    } tags[] = {{1, jgdsVersetzung},      {2, jgdsUeberspringen}, {3, jgdsAufruecken},     {4, jgdsNichtVersetzung},
                {5, jgdsWiederholung},    {6, jgdsZuruecktreten}, {7, jgdsUebergang},      {8, jgdsUeberweisung},
                {9, jgdsAbgang}};
    for (const auto& t : tags)
        EXPECT_EQ(TExportForm::StatusZuTag(t.tag), t.status) << t.tag;
}

TEST_F(ExportFormTest, ExportHandsTheCheckedPupilsInListOrderAndStaysOpen) {
    auto* exportieren = Kind<QPushButton>("btnExportieren");
    exportieren->click(); // no grade chosen: an empty set
    WaehleStufe(0);
    // Row 4 is Emil. Ben needs no click, as his box is checked from the start.
    Kind<QTreeWidget>("lvSchueler")->topLevelItem(4)->setCheckState(0, Qt::Checked);
    exportieren->click();
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(exporte.size(), 2u);
    EXPECT_TRUE(exporte[0].empty());
    // The identifiers are those of the pupils, 1002 and 1005, not those of their jahrgangsdaten
    // rows, 5002 and 5005.
    EXPECT_EQ(exporte[1], (std::vector<TOID>{TOID(1002), TOID(1005)}));
    EXPECT_EQ(namen, (QStringList{"", ""}));

    // "Schließen" (and Escape) close with OK and let go of the grade lists.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers the key straight to the form and returns when it has been handled,
    // whatever widget has the focus.
    QApplication::sendEvent(form.get(), &esc);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(Kind<QListWidget>("lbJahrgangsstufen")->count(), 0);
}

TEST_F(ExportFormTest, TheGradeAndTheBoxesClickedAreWhatTheButtonExports) {
    ShowActive(*form);
    auto* stufen = Kind<QListWidget>("lbJahrgangsstufen");
    ClickCell(*stufen, stufen->model()->index(0, 0));
    auto* lv = Kind<QTreeWidget>("lvSchueler");
    ASSERT_EQ(lv->topLevelItemCount(), 5) << "the click on the grade lists its pupils";
    SaveShot(*form, QStringLiteral("export"));
    // Turns the order to Eck, dahl, Cakir, Berg, Adler; the row numbers clicked next refer to this
    // order.
    ClickHeader(*lv->header(), 0);
    ASSERT_EQ(lv->topLevelItem(0)->text(0), QStringLiteral("Eck, Emil")) << "the click turns the direction";
    // Emil in row 0 is unchecked and becomes checked; Berg in row 3 starts checked as a leaver,
    // and the click clears him.
    ClickCheckBox(*lv, lv->model()->index(0, 0));
    ClickCheckBox(*lv, lv->model()->index(3, 0));
    EXPECT_EQ(Gecheckt(), (QStringList{"Eck, Emil"})) << "Berg's box was cleared";
    ClickButton(Kind<QPushButton>("btnExportieren"));
    ASSERT_EQ(exporte.size(), 1u);
    // Only Emil is left, so the export takes the boxes as they stand at the click and not the
    // first proposal of the form.
    EXPECT_EQ(exporte[0], (std::vector<TOID>{TOID(1005)}));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace verko::test
