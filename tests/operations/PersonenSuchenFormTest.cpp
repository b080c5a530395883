// The person search offscreen over the references of a small fixture school: a pupil with records in three school
// years and a classmate who left, two teachers, and guardians of two pupils and of a leaver only.
#include "operations/PersonenSuchenForm.h"
#include "OperationsTestSupport.h"
#include "model/LehrerReferenz.h"
#include "model/PersonenReferenzen.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"
#include "shell/DialogTestSupport.h"
#include "support/QStringPrinter.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace verko::test {
namespace {

// Fills reference lists in memory, opens the person search on them and drives it through its named
// child widgets. Pupils and teachers are handed to the form ready made, while the guardians come
// from a callback that fills the container it is given. The tests read the lists back column by
// column, so one comparison covers content and order, and then ask the form which year, group and
// person the current row stands for. Tests that send keys first wait for the window to become
// active, because only then does keyboard focus behave as for a user.
std::unique_ptr<TPersonenReferenzen> PersonenSucheSchule() {
    auto refs = std::make_unique<TPersonenReferenzen>();
    const struct {
        const char* nach;
        const char* ruf;
        const char* jahr;
        int stufe;
        qint64 jahrId, gruppeId;
        const char* gruppe;
        TJahrgangsdatenStatus status;
        bool aktuell;
    } schueler[] = {
        {"Müller", "Anna", "21/22", 5, 1, 11, "5a", jgdsVersetzung, false},
        {"Müller", "Anna", "22/23", 6, 2, 21, "6a", jgdsVersetzung, false},
        {"Müller", "Anna", "23/24", 7, 3, 31, "7a", jgdsNormal, true},
        {"Berg", "Tom", "23/24", 7, 3, 31, "7a", jgdsAbgang, true},
    };
    // A current row goes into both lists as two separate objects, since each list takes over its
    // own pointer. The full list ends with four entries, the current one with two: Anna in 7a and
    // Tom.
    for (const auto& s : schueler) {
        // The casts give both pointers the same type; a braced list in a range-for needs that.
        for (TSchuelerReferenzListe* liste :
             {static_cast<TSchuelerReferenzListe*>(refs->SchuelerReferenzen()),
              static_cast<TSchuelerReferenzListe*>(refs->SchuelerReferenzenAktuell())}) {
            if (liste == refs->SchuelerReferenzenAktuell() && !s.aktuell)
                continue;
            auto r = std::make_unique<TSchuelerReferenz>();
            // The surname is read as UTF-8 because of the ü, which Latin-1 would turn into two
            // characters.
            r->SetNachname(QString::fromUtf8(s.nach));
            r->SetRufname(QString::fromLatin1(s.ruf));
            r->SetSchuljahrBezeichnung(QString::fromLatin1(s.jahr));
            r->SetSchulformKuerzel(QStringLiteral("RS"));
            r->SetJahrgangsstufe(s.stufe);
            r->SchuljahrId() = TOID(s.jahrId);
            r->GruppeId() = TOID(s.gruppeId);
            r->SetGruppeBezeichnung(QString::fromLatin1(s.gruppe));
            r->SetStatus(s.status);
            r->SetGeschlecht(gWeiblich);
            liste->Add(std::move(r));
        }
    }
    // Zorn is added before Abel so that a sorted display differs from the order of insertion. Only
    // Abel gets a designation id, the 7 that the callback in Oeffnen knows.
    for (const auto& [nach, dienst] : {std::pair{"Zorn", qint64(0)}, std::pair{"Abel", qint64(7)}}) {
        auto l = std::make_unique<TLehrerReferenz>();
        l->SetNachname(QString::fromLatin1(nach));
        l->SetZugang(TDateTime::EncodeDate(2000, 8, 1));
        if (dienst)
            l->DienstbezeichnungId() = TOID(dienst);
        refs->LehrerReferenzen()->Add(std::move(l));
    }
    return refs;
}

// Adds one row for each pair of guardian and pupil. The two rows with id 101 are one guardian with
// two children, which the form has to fold into one entry; the only child of 102 has the status
// jgdsAbgang.
void PersonenSucheVerantwortliche(TPersonenReferenzen& refs) {
    const struct {
        qint64 id;
        const char* nach;
        const char* kind;
        const char* gruppe;
        qint64 gruppeId;
        TJahrgangsdatenStatus status;
    } zeilen[] = {
        {101, "Schmidt", "Anna", "7a", 31, jgdsNormal},
        {101, "Schmidt", "Lea", "5b", 32, jgdsNormal},
        {102, "Berg", "Tom", "7a", 31, jgdsAbgang},
    };
    for (const auto& z : zeilen) {
        auto v = std::make_unique<TVerantwortlicherReferenz>();
        v->VerantwortlicherID() = TOID(z.id);
        v->SetNachname(QString::fromLatin1(z.nach));
        v->SetSchuelerRufname(QString::fromLatin1(z.kind));
        v->SetGruppe(QString::fromLatin1(z.gruppe));
        v->GruppeID() = TOID(z.gruppeId);
        v->SetSchuljahr(QStringLiteral("23/24"));
        v->SetSchulformKuerzel(QStringLiteral("RS"));
        v->SetAktuell(true);
        v->SetSchuelerStatus(z.status);
        refs.VerantwortlicherReferenzen()->Add(std::move(v));
    }
}

class PersonenSuchenFormTest : public ::testing::Test {
protected:
    // The argument is the initial state of the check box for the current year. Each call builds
    // new references and gives them away, so forms share no data.
    std::unique_ptr<TPersonenSuchenForm> Oeffnen(bool aktuell) {
        return std::make_unique<TPersonenSuchenForm>(
            nullptr, aktuell, PersonenSucheSchule(), [](TPersonenReferenzen& r) { PersonenSucheVerantwortliche(r); },
            [](const TOID& id) { return id == TOID(7) ? QStringLiteral("Studienrat") : QString(); }, false);
    }
    // Reads the top-level rows in display order; the pupils below a guardian are child rows and do
    // not appear.
    static QStringList Spalte(QTreeWidget* liste, int spalte) {
        QStringList texte;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            texte << liste->topLevelItem(i)->text(spalte);
        return texte;
    }
};

TEST_F(PersonenSuchenFormTest, PupilsOfAllYearsOrOfTheCurrentOne) {
    auto form = Oeffnen(true);
    auto* lv = Child<QTreeWidget>(form.get(), "lvSchueler");
    auto* cb = Child<QCheckBox>(form.get(), "cbAktuellerJahrgang");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Personen suchen"));
    EXPECT_TRUE(cb->isChecked());
    EXPECT_EQ(Spalte(lv, 2), (QStringList{QStringLiteral("Berg"), QStringLiteral("Müller")}));
    // Unchecking switches to the full list: Tom's one record and Anna's three.
    cb->click();
    EXPECT_EQ(Spalte(lv, 2), (QStringList{QStringLiteral("Berg"), QStringLiteral("Müller"), QStringLiteral("Müller"),
                                          QStringLiteral("Müller")}));
    // Rows with the same name stand in ascending order of year, which the choice of row 1 as 21/22
    // further down relies on.
    EXPECT_EQ(Spalte(lv, 4).last(), QStringLiteral("23/24 RS"));
    EXPECT_FALSE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());

    // The incremental search over surname and call name.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    lv->setFocus();
    // The events are built by hand so that each carries its own text, the ü included. Both strokes
    // must add up to one search text, "mü", which finds "Müller" despite the capital letter.
    for (const auto& [taste, text] : {std::pair{Qt::Key_M, "m"}, std::pair{Qt::Key_Udiaeresis, "ü"}}) {
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(lv, &druck);
    }
    EXPECT_EQ(Child<QLabel>(form.get(), "lblSuche")->text(), QStringLiteral("mü"));
    ASSERT_NE(lv->currentItem(), nullptr);
    EXPECT_EQ(lv->currentItem()->text(2), QStringLiteral("Müller"));
    EXPECT_TRUE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
    OperationsScreenshot(*form, "PersonenSuchenForm");

    // The chosen pupil: year 21/22 of the first Müller row; the group 5a counts as complete.
    lv->setCurrentItem(lv->topLevelItem(1));
    EXPECT_EQ(form->SchuelerReferenz()->SchuljahrBezeichnung(), QStringLiteral("21/22"));
    EXPECT_EQ(form->SJID(), TOID(1));
    EXPECT_EQ(form->GruppeID(), TOID(11));
    // 5a holds a single record, with the status jgdsVersetzung.
    EXPECT_TRUE(form->GruppeKomplett());
    EXPECT_FALSE(form->Abgaenger());
    lv->setCurrentItem(lv->topLevelItem(0));
    EXPECT_TRUE(form->Abgaenger());
    EXPECT_FALSE(form->GruppeKomplett()); // Anna is still in 7a
    EXPECT_EQ(form->LehrerReferenz(), nullptr);
    Click(form.get(), "btnOK");
    EXPECT_EQ(form->result(), int(mrOk));
}

TEST_F(PersonenSuchenFormTest, TeachersAndGuardians) {
    auto form = Oeffnen(false);
    auto* tabs = Child<QTabWidget>(form.get(), "pcPersonen");
    auto* cb = Child<QCheckBox>(form.get(), "cbAktuellerJahrgang");
    EXPECT_FALSE(cb->isChecked());
    tabs->setCurrentIndex(1);
    // The year filter is locked on the teachers' page and free again on the guardians' page.
    EXPECT_FALSE(cb->isEnabled());
    auto* lvLehrer = Child<QTreeWidget>(form.get(), "lvLehrer");
    EXPECT_EQ(Spalte(lvLehrer, 2), (QStringList{QStringLiteral("Abel"), QStringLiteral("Zorn")}));
    EXPECT_EQ(Spalte(lvLehrer, 4), (QStringList{QStringLiteral("-"), QStringLiteral("-")})); // without right 3
    // Both cells read "-", yet sorting by this column turns the order round: Zorn without a
    // designation comes before Abel, who has one.
    lvLehrer->sortItems(4, Qt::AscendingOrder);
    EXPECT_EQ(Spalte(lvLehrer, 2), (QStringList{QStringLiteral("Zorn"), QStringLiteral("Abel")}));

    // The guardian of two pupils heads both; the leaver's guardian is missing.
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(cb->isEnabled());
    auto* lv = Child<QTreeWidget>(form.get(), "lvVerantwortliche");
    ASSERT_EQ(lv->topLevelItemCount(), 1);
    QTreeWidgetItem* kopf = lv->topLevelItem(0);
    EXPECT_EQ(kopf->text(1), QStringLiteral("Schmidt"));
    EXPECT_EQ(kopf->text(3), QStringLiteral("23/24 RS"));
    // The groups of the children are joined in sorted order, although 7a was added before 5b.
    EXPECT_EQ(kopf->text(4), QStringLiteral("5b,7a"));
    ASSERT_EQ(kopf->childCount(), 2);
    // A head row stands for several pupils, so it cannot be confirmed.
    lv->setCurrentItem(kopf);
    EXPECT_FALSE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    lv->setFocus();
    // Return on a head row unfolds it instead of closing the dialog.
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_TRUE(kopf->isExpanded());
    EXPECT_TRUE(form->isVisible());
    // The second child row is Lea in 5b, whose group id is 32.
    lv->setCurrentItem(kopf->child(1));
    EXPECT_TRUE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
    EXPECT_EQ(form->GruppeID(), TOID(32));
    EXPECT_FALSE(form->GruppeKomplett());
    EXPECT_EQ(form->SchuelerReferenz(), nullptr);

    // Alt+R and Alt+N sort every list, the guardians by their own names.
    QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(lv->sortColumn(), 2);
    QTest::keyClick(form.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(lv->sortColumn(), 1);
    EXPECT_EQ(lvLehrer->sortColumn(), 2);
    OperationsScreenshot(*form, "PersonenSuchenFormVerantwortliche");
}

TEST_F(PersonenSuchenFormTest, TypingSearchesAtOnceWhenTheDialogOpensAndAfterAClickOnAPage) {
    auto form = Oeffnen(false);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* lvSchueler = Child<QTreeWidget>(form.get(), "lvSchueler");
    // No setFocus here, unlike the other tests: the dialog itself must put the focus on the list.
    EXPECT_EQ(QApplication::focusWidget(), lvSchueler) << "the pupils' list has the focus";
    // What the user types goes where the focus is.
    QTest::keyClicks(QApplication::focusWidget(), "be");
    ASSERT_NE(lvSchueler->currentItem(), nullptr) << "typing selects";
    EXPECT_EQ(lvSchueler->currentItem()->text(2), QStringLiteral("Berg"));
    EXPECT_EQ(Child<QLabel>(form.get(), "lblSuche")->text(), QStringLiteral("be"));

    auto* tabs = Child<QTabWidget>(form.get(), "pcPersonen");
    // A real click on the tab, because the focus must end in the list of the new page and not stay
    // on the tab bar.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
    auto* lvLehrer = Child<QTreeWidget>(form.get(), "lvLehrer");
    EXPECT_EQ(QApplication::focusWidget(), lvLehrer);
    // Zorn is found only if the "be" typed on the first page is not carried over; "bezo" would
    // match no teacher.
    QTest::keyClicks(QApplication::focusWidget(), "zo");
    ASSERT_NE(lvLehrer->currentItem(), nullptr);
    EXPECT_EQ(lvLehrer->currentItem()->text(2), QStringLiteral("Zorn"));
    EXPECT_TRUE(Child<QPushButton>(form.get(), "btnOK")->isEnabled());
}

} // namespace
} // namespace verko::test
