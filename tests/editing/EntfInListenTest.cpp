// The Delete key in the lists of the group and pupil frames, in the program's window: with a row current, Entf runs
// the popup's removal entry; the row leaves the list and, after Ctrl+S, the database.
#include "HauptfensterTest.h"

#include "shell/DialogTestSupport.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTabWidget>

#include <string>

namespace verko::test {
namespace {

class EntfInListenTest : public HauptfensterTest {
protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        db.Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')");
        db.Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)");
        db.Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)");
        db.Exec("INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '5b', 5, 21)");
        db.Exec("INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                "(601, 'Ole', 'Christ', 'Ole', 'm', '2004-05-04')");
        db.Exec("INSERT INTO schueler (Id) VALUES (601)");
        db.Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher) VALUES "
                "(7001, 601, 212, 0, 1)");
        db.Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (802, 601, 212)");
        db.Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (951, 601, 0, '0815 4711')");
        db.Exec("INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
                "(991, 'Auslandsaufenthalt', '2015-09-01', NULL, 601)");
        Starten();
    }

    // Opens each page on the way from the frame to the list.
    static void SeiteDerListe(QWidget& liste) {
        for (QWidget* w = &liste; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
                tabs && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w)
                HauptfensterTest::Seite(*tabs, tabs->tabText(tabs->indexOf(w)));
    }
};

TEST_F(EntfInListenTest, EntfRemovesTheCurrentRowAndTheSaveDeletesItsRecord) {
    struct Fall {
        qint64 knoten; // the tree node whose frame holds the list
        const char* liste;
        const char* zaehlen; // the records the removal deletes
    } faelle[] = {
        {212, "vstKlassenkonferenz", "SELECT COUNT(*) FROM klassenkonferenz WHERE Id = 802"},
        {7001, "GridKontakte", "SELECT COUNT(*) FROM kontakt WHERE Id = 951"},
        {7001, "GridVorgang", "SELECT COUNT(*) FROM befristetervorgang WHERE Id = 991"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.liste);
        IDetailView* view = Waehlen(f.knoten);
        ASSERT_TRUE(view) << user.Transcript().toStdString();
        auto* liste = dynamic_cast<QWidget*>(view)->findChild<QAbstractItemView*>(QLatin1String(f.liste));
        ASSERT_TRUE(liste);
        SeiteDerListe(*liste);
        ASSERT_EQ(liste->model()->rowCount(), 1);
        ClickCell(*liste, liste->model()->index(0, 0));
        ASSERT_TRUE(liste->hasFocus());
        QTest::keyClick(liste, Qt::Key_Delete);
        EXPECT_TRUE(liste->model()->rowCount() == 0 || liste->visualRect(liste->model()->index(0, 0)).isEmpty())
            << "the row is gone from the list";
        EXPECT_EQ(Scalar(QString::fromLatin1(f.zaehlen)), QStringLiteral("1")) << "nothing stored before the save";
        Speichern();
        EXPECT_EQ(Scalar(QString::fromLatin1(f.zaehlen)), QStringLiteral("0")) << user.Transcript().toStdString();
    }
}

} // namespace
} // namespace verko::test
