// The Delete key in the lists of the group, pupil, teacher and branch frames, in the program's window: with a row
// current, Entf runs the popup's removal entry; where the entry asks, No keeps the row; otherwise the row leaves the
// list and, after Ctrl+S, the database.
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
        for (const char* sql : {
                 "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS')",
                 "INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (20, 0, '2015/16', 1)",
                 "INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (21, 0, 31, 20)",
                 "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (212, '5b', 5, 21)",
                 "INSERT INTO person (Id, Rufname, Nachname, Vornamen, Geschlecht, Geburtsdatum) VALUES "
                 "(601, 'Ole', 'Christ', 'Ole', 'm', '2004-05-04'), (701, 'Vera', 'Christ', 'Vera', 'w', NULL), "
                 "(503, 'Bernd', 'Aktiv', 'Bernd', 'm', NULL)",
                 "INSERT INTO schueler (Id) VALUES (601)",
                 "INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (701, 1, 0)",
                 "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (801, 601, 701)",
                 // Vera's membership in the parents' council of 5b makes her removal ask.
                 "INSERT INTO elternschaft (Id, VerantwortlicherId, GruppeId, Funktion) VALUES (811, 701, 212, 1)",
                 "INSERT INTO lehrer (Id, Kuerzel) VALUES (503, 'AK')",
                 "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status, Klassensprecher) VALUES "
                 "(7001, 601, 212, 0, 1)",
                 "INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (802, 601, 212)",
                 "INSERT INTO kontakt (Id, PersonId, Art, Adresse) VALUES (951, 601, 0, '0815 4711'), "
                 "(952, 503, 0, '0815 4712')",
                 "INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159')",
                 "INSERT INTO adresse (Id, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
                 "(961, 601, 'Hauptstr. 1', 70, 1)",
                 "INSERT INTO befristetervorgang (Id, Vorgang, Von, Bis, SchuelerId) VALUES "
                 "(991, 'Auslandsaufenthalt', '2015-09-01', NULL, 601)",
                 "INSERT INTO fach (Id, Bezeichnung, Kennzahl, Ausgewaehlt, Fachkonferenz) VALUES "
                 "(41, 'Mathematik', '03', 1, 1)",
                 "INSERT INTO fachvorgabe (Id, FachId, GruppeId) VALUES (971, 41, 212)",
                 "INSERT INTO fachstunden (Id, FachId, Stunden, LehrerId) VALUES (981, 41, 4, 503)",
                 "INSERT INTO kurs (Id, Bezeichnung, SchulgliederungId, FachId, Von, Bis, OffenerKurs) VALUES "
                 "(901, 'M1', 21, 41, 1, 2, 0)",
                 "INSERT INTO gesamtkonferenz (Id, PersonId, SchulgliederungId) VALUES (1001, 503, 21)",
                 "INSERT INTO schulvorstand (Id, PersonId, SchulgliederungId) VALUES (1002, 503, 21)",
                 "INSERT INTO fachkonferenzteilnahme (Id, FachId, PersonId, SchulgliederungId) VALUES "
                 "(1003, 41, 503, 21)"})
            db.Exec(QString::fromLatin1(sql));
        Starten();
    }

    // Opens each page on the way from the frame to the list.
    static void SeiteDerListe(QWidget& liste) {
        for (QWidget* w = &liste; w && w->parentWidget(); w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
                tabs && tabs->indexOf(w) >= 0 && tabs->currentWidget() != w)
                HauptfensterTest::Seite(*tabs, tabs->tabText(tabs->indexOf(w)));
    }
    // The list's row is still there to be seen: the list has its rows of before and that one is not hidden.
    static bool Sichtbar(QAbstractItemView& liste, int zeile, int zeilenVorher) {
        return liste.model()->rowCount() == zeilenVorher &&
               !liste.visualRect(liste.model()->index(zeile, 0)).isEmpty();
    }
};

TEST_F(EntfInListenTest, EntfRemovesTheCurrentRowAndTheSaveDeletesItsRecord) {
    struct Fall {
        qint64 knoten; // the tree node whose frame holds the list
        const char* liste;
        const char* zaehlen; // the records the removal deletes
        bool fragt;          // the removal asks first
        int zeile = 0;       // the record's row (the subject conferences have a row for the subject above)
    } faelle[] = {
        {212, "vstKlassenkonferenz", "SELECT COUNT(*) FROM klassenkonferenz WHERE Id = 802", false},
        {212, "vstFachVorgaben", "SELECT COUNT(*) FROM fachvorgabe WHERE Id = 971", false},
        {7001, "GridKontakte", "SELECT COUNT(*) FROM kontakt WHERE Id = 951", false},
        {7001, "GridVorgang", "SELECT COUNT(*) FROM befristetervorgang WHERE Id = 991", false},
        {7001, "GridAdr", "SELECT COUNT(*) FROM adresse WHERE Id = 961", false},
        {7001, "GridVerantw", "SELECT COUNT(*) FROM schuelerverantwortlicher WHERE Id = 801", true},
        {503, "vstFachStunden", "SELECT COUNT(*) FROM fachstunden WHERE Id = 981", false},
        {503, "vstKontakte", "SELECT COUNT(*) FROM kontakt WHERE Id = 952", false},
        {21, "vstKurse", "SELECT COUNT(*) FROM kurs WHERE Id = 901", false},
        {21, "vstGesamtkonferenz", "SELECT COUNT(*) FROM gesamtkonferenz WHERE Id = 1001", false},
        {21, "vstSchulvorstand", "SELECT COUNT(*) FROM schulvorstand WHERE Id = 1002", false},
        {21, "vstFachkonferenz", "SELECT COUNT(*) FROM fachkonferenzteilnahme WHERE Id = 1003", false, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.liste);
        IDetailView* view = Waehlen(f.knoten);
        ASSERT_TRUE(view) << user.Transcript().toStdString();
        auto* liste = dynamic_cast<QWidget*>(view)->findChild<QAbstractItemView*>(QLatin1String(f.liste));
        ASSERT_TRUE(liste);
        SeiteDerListe(*liste);
        const int zeilen = liste->model()->rowCount();
        ASSERT_EQ(zeilen, f.zeile + 1);
        const QString zaehlen = QString::fromLatin1(f.zaehlen);
        // The question answered No first: the row stays. Then Yes, or no question at all: it goes.
        for (const TUserAnswer antwort : {TUserAnswer::No, TUserAnswer::Yes}) {
            if (antwort == TUserAnswer::No && !f.fragt)
                continue;
            const std::string wie = antwort == TUserAnswer::No ? "answered No" : "answered Yes";
            ClickCell(*liste, liste->model()->index(f.zeile, 0));
            ASSERT_TRUE(liste->hasFocus()) << wie;
            const size_t fragen = user.Calls().size();
            if (f.fragt)
                user.Answer(antwort);
            QTest::keyClick(liste, Qt::Key_Delete);
            EXPECT_EQ(user.Calls().size(), fragen + (f.fragt ? 1 : 0)) << wie << "\n" << user.Transcript().toStdString();
            EXPECT_EQ(Sichtbar(*liste, f.zeile, zeilen), antwort == TUserAnswer::No) << wie;
            EXPECT_EQ(Scalar(zaehlen), QStringLiteral("1")) << wie << ": nothing stored before the save";
        }
        Speichern();
        EXPECT_EQ(Scalar(zaehlen), QStringLiteral("0")) << user.Transcript().toStdString();
    }
}

} // namespace
} // namespace verko::test
