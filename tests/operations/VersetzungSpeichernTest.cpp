// What the promotion wizard's save stores, offscreen on the test server, for a class of 25 pupils with history
// (an earlier year's records and enrolments, enrolments with and without a course, special needs, a guardian in the
// class's parent body, the pupil in the class conference, names and remarks with quotes, backslashes and line
// breaks): the rows written set-based are those the same run stores row by row, column for column and with the
// same identifiers; a group's run takes as many statements for six of its pupils as for all 25; and a row the
// server refuses leaves every table as it was, with the message the row-by-row run gives.
#include "OperationsTestSupport.h"
#include "operations/VersetzungsForm.h"
#include "persistence/CatalogueDbTest.h"

#include "controls/DateEdit.h"
#include "controls/SortedComboBox.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "operations/VersetzungsRegeln.h"
#include "opf/OPFManager.h"
#include "opf/OidGenerator.h"
#include "opf/VisitorUpdate.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TabellenStand.h"
#include "support/UserInput.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <optional>

namespace verko::test {
namespace {

constexpr int kSchueler = 25;

// How the class leaves its group in a case.
enum class TZiel {
    NeueGruppeNaechstesJahr, // "Versetzung" into a new group 8a of the next year
    GruppeGleichesJahr,      // "Wechseln der Gruppe" into 7b of the same branch: the memberships end
    Abgang,                  // "Abgang" to another school
};

struct TFall {
    const char* Name;
    TZiel Ziel;
};

constexpr TFall kFaelle[] = {
    {"promotion into a new group of the next year", TZiel::NeueGruppeNaechstesJahr},
    {"change into another group of the same year", TZiel::GruppeGleichesJahr},
    {"leaving the school", TZiel::Abgang},
};

// School year 10 (2014/15) with group 111 (6a), school year 20 (2015/16, running) with branch 21 (Hauptschule,
// number 3), its course 2101 (Maths, taken along on a change) and the groups 211 (7a, with the rule German) and
// 212 (7b), school year 30 (2016/17) with branch 31 and no groups. Pupil i (1001..1025) was in 6a a year earlier
// (record 3000 + i with an enrolment; every third repeated), is in 7a now (record 5000 + i) with an enrolment in
// the course and one in German without a course (grades on the first), every second with special needs, with a
// guardian (2000 + i) who sits in 7a's parent body, and sits in 7a's class conference himself.
class VersetzungSpeichernTest : public CatalogueDbTest {
protected:
    VersetzungSpeichernTest() {
        const TestServer& server = Db().Server();
        TOptions& options = Options();
        options.SetServerName(server.host);
        options.SetServerPort(server.port);
        options.SetDatabaseName(Db().Name());
        options.SetUserName(server.user);
        options.SetUserPassword(server.password);

        Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (31, 'Hauptschule', 3, 'HS'), "
             "(32, 'Gymnasium', 16, 'GY')");
        Exec("INSERT INTO schuljahr (Id, UpdateCount, Bezeichnung, Aktuell) VALUES (10, 0, '2014/15', 0), "
             "(20, 0, '2015/16', 1), (30, 0, '2016/17', 0)");
        Exec("INSERT INTO schulgliederung (Id, UpdateCount, SchulformId, SchuljahrId) VALUES (11, 0, 31, 10), "
             "(21, 0, 31, 20), (31, 0, 31, 30)");
        Exec("INSERT INTO gruppe (Id, UpdateCount, Bezeichnung, Jahrgangsstufe, SchulgliederungId, Kombiklasse, "
             "Klassenverbandart) VALUES (111, 0, '6a', 6, 11, 0, 0), (211, 0, '7a', 7, 21, 0, 0), "
             "(212, 0, '7b', 7, 21, 0, 0)");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (41, 'Deutsch', 'D'), (42, 'Mathematik', 'M')");
        Exec("INSERT INTO fachvorgabe (Id, FachId, Von, Bis, GruppeId) VALUES (801, 41, 1, 2, 211)");
        Exec("INSERT INTO kurs (Id, UpdateCount, Bezeichnung, Bis, Von, FachId, TypId, SchulgliederungId, Niveau, "
             "OffenerKurs, Art, GrWechsel, Wochentag) VALUES (2101, 0, 'M-Kurs', 2, 1, 42, 0, 21, 1, 0, 0, 1, 0)");
        for (int i = 1; i <= kSchueler; ++i) {
            const int s = 1000 + i;
            Exec(QStringLiteral("INSERT INTO person (Id, UpdateCount, Rufname, Vornamen, Nachname, Geschlecht, "
                                "Geburtsdatum) VALUES (%1, %2, 'Kind %3', 'Kim Lou', '%4', '%5', '2009-0%6-1%6')")
                     .arg(s)
                     .arg(i % 4)
                     .arg(i)
                     .arg(i % 5 == 0 ? QStringLiteral("O''Neill\\\\Groß") : QStringLiteral("Müller %1").arg(i))
                     .arg(i % 2 ? 'm' : 'w')
                     .arg(1 + i % 9));
            Exec(QStringLiteral("INSERT INTO schueler (Id, Wiederholer, Bemerkungen, Aufnahmedatum, HerkunftId) "
                                "VALUES (%1, '%2', 'Zeile eins\\r\\nZeile \"zwei\" : %3', '2010-08-0%4', %5)")
                     .arg(s)
                     .arg(i % 3 == 0 ? QStringLiteral("6") : QString())
                     .arg(i)
                     .arg(1 + i % 7)
                     .arg(i % 2 ? QStringLiteral("99006") : QStringLiteral("NULL")));
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, EndDatum) "
                                "VALUES (%1, 1, %2, 111, %3, '2015-07-31')")
                     .arg(3000 + i)
                     .arg(s)
                     .arg(i % 3 == 0 ? 6 : 1));
            Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, UpdateCount, SchuelerId, GruppeId, Status, "
                                "Klassensprecher, LehrmittelBezahlt, LehrmittelGezahlterBetrag, FoerderungAb) VALUES "
                                "(%1, %2, %3, 211, 0, %4, %5, %6, %7)")
                     .arg(5000 + i)
                     .arg(i % 3)
                     .arg(s)
                     .arg(i == 1 ? 1 : 0)
                     .arg(i % 2)
                     .arg(i % 2 ? QStringLiteral("12.35") : QStringLiteral("0"))
                     .arg(i % 4 == 0 ? QStringLiteral("'2015-09-01'") : QStringLiteral("NULL")));
            Exec(QStringLiteral("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId) VALUES "
                                "(%1, 0, %2, 1, 2, 41)")
                     .arg(16000 + i)
                     .arg(3000 + i));
            Exec(QStringLiteral("INSERT INTO belegung (Id, UpdateCount, JahrgangsdatenId, Von, Bis, FachId, KursId, "
                                "Niveau, BewertungsArt1, BewertungsWert1) VALUES (%1, 0, %2, 1, 2, NULL, 2101, 1, "
                                "NULL, NULL), (%3, %4, %2, 1, 2, 41, NULL, 0, 1, %5)")
                     .arg(17000 + i)
                     .arg(5000 + i)
                     .arg(18000 + i)
                     .arg(i % 2)
                     .arg(1 + i % 6));
            if (i % 2 == 0)
                Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES (%1, %2, "
                                    "99101)")
                         .arg(19000 + i)
                         .arg(5000 + i));
            Exec(QStringLiteral("INSERT INTO person (Id, Rufname, Nachname, Geschlecht) VALUES (%1, 'Eltern %2', "
                                "'Müller %2', 'w')")
                     .arg(2000 + i)
                     .arg(i));
            Exec(QStringLiteral("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Art) VALUES (%1, 1, 0)")
                     .arg(2000 + i));
            Exec(QStringLiteral("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
                                "(%1, %2, %3)")
                     .arg(2500 + i)
                     .arg(s)
                     .arg(2000 + i));
            Exec(QStringLiteral("INSERT INTO elternschaft (Id, UpdateCount, Von, Funktion, VerantwortlicherId, "
                                "GruppeId) VALUES (%1, %2, '2015-08-01', %3, %4, 211)")
                     .arg(6000 + i)
                     .arg(i % 2)
                     .arg(i % 3)
                     .arg(2000 + i));
            Exec(QStringLiteral("INSERT INTO klassenkonferenz (Id, UpdateCount, PersonId, GruppeId, Von, Funktion) "
                                "VALUES (%1, 0, %2, 211, '2015-08-01', %3)")
                     .arg(7000 + i)
                     .arg(s)
                     .arg(i % 2));
        }
        // Every table as the fixture left it, to start each run from.
        for (const QString& tabelle : Tabellen())
            Exec(QStringLiteral("CREATE TABLE kopie_%1 AS SELECT * FROM %1").arg(tabelle));
    }

    QStringList Tabellen() const {
        QStringList tabellen;
        QSqlQuery query(Db().Raw());
        EXPECT_TRUE(query.exec(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")));
        while (query.next())
            if (!query.value(0).toString().startsWith(QLatin1String("kopie_")))
                tabellen << query.value(0).toString();
        return tabellen;
    }

    // Every row of every table, each column, in the order of the first column (the key).
    QStringList Inhalt() const {
        QStringList inhalt;
        for (const QString& tabelle : Tabellen()) {
            QSqlQuery query(Db().Raw());
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabelle)))
                << query.lastError().text().toStdString();
            while (query.next()) {
                QStringList zellen;
                for (int i = 0; i < query.record().count(); ++i)
                    zellen << query.record().fieldName(i) + QLatin1Char('=') +
                                  (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
                inhalt << tabelle + QStringLiteral(": ") + zellen.join(QLatin1Char('|'));
            }
        }
        return inhalt;
    }

    // The school as the fixture made it, the identifier generator's table included, the program's data and the
    // generator's blocks forgotten: the next run hands out the same identifiers.
    void Zuruecksetzen() {
        for (const QString& tabelle : Tabellen()) {
            Exec(QStringLiteral("DELETE FROM %1").arg(tabelle));
            Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM kopie_%1").arg(tabelle));
        }
        FreeAppData();
        TtiOPFManager::Get().OIDGenerator().Reset();
        AppData().LehrerListe()->SetObjectState(posClean);
        VersetzungsEinstellungen() = TVersetzungsEinstellungen();
    }

    template <class T> static T* Kind(QWidget& form, const char* name) {
        T* kind = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }

    struct TLauf {
        int Anweisungen = 0; // the framework's statements of the run, from opening the wizard
        QStringList Fehler;  // the error messages shown
        int Ergebnis = 0;
    };

    // The main window's group 7a, the wizard opened on it, the first `anzahl` pupils chosen, the case's kind, target
    // and dates, "Wechseln"; with `trigger` (its event and condition) a trigger that refuses those rows during
    // the run.
    TLauf Versetzen(const TFall& fall, int anzahl, const char* trigger = nullptr) {
        Zuruecksetzen();
        if (trigger)
            Exec(QStringLiteral("CREATE TRIGGER verweigert %1 SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; "
                                "END IF")
                     .arg(QLatin1String(trigger)));
        ScriptedUserInteraction ui;
        TAssistentUmgebung umgebung;
        umgebung.Ui = &ui;
        umgebung.Params = [this] { return SqlParamsFor(Db()); };
        umgebung.Meldungsliste = [](QWidget*, const QStringList&, const QString&, int) { return int(mrOk); };
        umgebung.MeldungslisteOKAbbrechen = umgebung.Meldungsliste;
        TSchuljahrListe* jahre = AppData().SchuljahrListe();
        jahre->Read();
        TSchulgliederungsListe* gliederungen = jahre->Find(TOID(20))->Schulgliederungen();
        gliederungen->Read(false);
        TGruppenListe* gruppen = gliederungen->Find(TOID(21))->Gruppen();
        gruppen->Read();
        TGruppe& gruppe = *gruppen->Find(TOID(211));
        gruppe.Jahrgangsdaten()->Read();

        TLauf lauf;
        ClearLog();
        TVersetzungsForm form(nullptr, umgebung);
        form.Oeffnen(gruppe);
        ShowActive(form);
        auto* quelle = Kind<QTreeWidget>(form, "SrcList");
        if (anzahl == kSchueler) {
            ClickButton(Kind<QPushButton>(form, "btnAlleHinzufuegen"));
        } else {
            ClickCell(*quelle, quelle->model()->index(0, 0));
            ClickCell(*quelle, quelle->model()->index(anzahl - 1, 0), Qt::ShiftModifier);
            ClickButton(Kind<QPushButton>(form, "btnHinzufuegen"));
        }
        EXPECT_EQ(Kind<QTreeWidget>(form, "DstList")->topLevelItemCount(), anzahl) << fall.Name;
        ClickButton(Kind<QPushButton>(form, "btnWeiter"));
        auto* art = Kind<TSortedComboBox>(form, "cbUebergangsArt");
        const TJahrgangsdatenStatus status = fall.Ziel == TZiel::NeueGruppeNaechstesJahr ? jgdsVersetzung
                                             : fall.Ziel == TZiel::GruppeGleichesJahr    ? jgdsGruppenwechsel
                                                                                         : jgdsAbgang;
        art->setCurrentIndex(art->findData(int(status)));
        Kind<TDateEdit>(form, "dtpWechselDatum")
            ->SetDate(fall.Ziel == TZiel::GruppeGleichesJahr ? TDateTime::EncodeDate(2016, 2, 1)
                                                             : TDateTime::EncodeDate(2016, 8, 1));
        ClickButton(Kind<QPushButton>(form, "btnWeiter"));
        if (fall.Ziel == TZiel::Abgang) {
            Kind<TSortedComboBox>(form, "cbNachschule")->setEditText(QStringLiteral("GY Musterstadt"));
            Kind<TDateEdit>(form, "dtpAbgangsdatum")->SetDate(TDateTime::EncodeDate(2016, 6, 30));
        } else if (fall.Ziel == TZiel::NeueGruppeNaechstesJahr) {
            ClickButton(Kind<QRadioButton>(form, "rbNeueGruppe"));
        } else {
            ClickButton(Kind<QCheckBox>(form, "cbHoehereSchuljahre"));
            ClickButton(Kind<QCheckBox>(form, "cbAktuellesSchuljahr"));
            KlickeEintrag(*Kind<QListWidget>(form, "SchulgliederungListe"), 0);
            ClickButton(Kind<QRadioButton>(form, "rbVorhandeneGruppe"));
            auto* ziele = Kind<QListWidget>(form, "GruppenListe");
            EXPECT_EQ(ListenTexte(*ziele), QStringList{QStringLiteral("7b")}) << fall.Name;
            KlickeEintrag(*ziele, 0);
        }
        EXPECT_TRUE(Kind<QPushButton>(form, "btnWechseln")->isEnabled()) << fall.Name;
        try {
            form.Wechseln();
        } catch (const std::exception&) {
            // The wizard passes the failure on after its message, as it does to the main window.
        }
        lauf.Ergebnis = form.result();
        lauf.Fehler = ui.Texts(TUserCallKind::Error);
        // Every statement the framework sent, reads and writes; the identifier generator's blocks of a hundred are
        // not the run's own (another program may take the next).
        static const QRegularExpression anweisung(QStringLiteral(R"(^\w*Query\w*: (?!\[Params\]))"));
        for (const QString& zeile : SqlLog())
            if (anweisung.match(zeile).hasMatch() && !zeile.contains(QLatin1String("next_oid")))
                ++lauf.Anweisungen;
        if (trigger)
            Exec("DROP TRIGGER verweigert");
        return lauf;
    }
};

TEST_F(VersetzungSpeichernTest, TheSetBasedSaveStoresWhatTheRowByRowSaveStores) {
    for (const TFall& fall : kFaelle) {
        std::optional<TtiRowByRowScope> zeilenweise;
        zeilenweise.emplace();
        const TLauf einzeln = Versetzen(fall, kSchueler);
        const QStringList erwartet = Inhalt();
        zeilenweise.reset();
        const TLauf mengenweise = Versetzen(fall, kSchueler);
        EXPECT_EQ(einzeln.Ergebnis, int(mrOk)) << fall.Name << ": " << einzeln.Fehler.join(' ').toStdString();
        EXPECT_EQ(mengenweise.Ergebnis, int(mrOk)) << fall.Name << ": " << mengenweise.Fehler.join(' ').toStdString();
        const QStringList gespeichert = Inhalt();
        EXPECT_EQ(gespeichert.size(), erwartet.size()) << fall.Name;
        for (qsizetype i = 0; i < std::min(gespeichert.size(), erwartet.size()); ++i)
            if (gespeichert[i] != erwartet[i]) {
                ADD_FAILURE() << fall.Name << "\n  row by row: " << erwartet[i].toStdString()
                              << "\n  set-based:  " << gespeichert[i].toStdString();
                break;
            }
        EXPECT_LT(mengenweise.Anweisungen, einzeln.Anweisungen) << fall.Name << ": rows joined";
    }
}

TEST_F(VersetzungSpeichernTest, AGroupsRunTakesAsManyStatementsForSixPupilsAsForTwentyFive) {
    for (const TFall& fall : kFaelle) {
        const TLauf sechs = Versetzen(fall, 6);
        const TLauf alle = Versetzen(fall, kSchueler);
        EXPECT_EQ(sechs.Ergebnis, int(mrOk)) << fall.Name;
        EXPECT_EQ(alle.Ergebnis, int(mrOk)) << fall.Name;
        EXPECT_EQ(sechs.Anweisungen, alle.Anweisungen) << fall.Name;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE GruppeId = 211 AND Status <> 0"),
                  QString::number(kSchueler))
            << fall.Name << ": every pupil's record changed";
    }
}

// A trigger refuses the row of the seventh pupil in one of the tables the save writes: the run ends with the
// wizard's message naming what the row-by-row run names, and every table is as before the run.
TEST_F(VersetzungSpeichernTest, ARefusedRowLeavesEveryTableAsItWas) {
    const struct {
        const char* name;
        const char* trigger;
    } faelle[] = {
        {"the new year record", "BEFORE INSERT ON jahrgangsdaten FOR EACH ROW IF NEW.SchuelerId = 1007 THEN"},
        {"the old year record", "BEFORE UPDATE ON jahrgangsdaten FOR EACH ROW IF OLD.Id = 5007 THEN"},
        {"the pupil's person row", "BEFORE UPDATE ON person FOR EACH ROW IF OLD.Id = 1007 THEN"},
        {"the pupil row", "BEFORE UPDATE ON schueler FOR EACH ROW IF OLD.Id = 1007 THEN"},
        {"a copied enrolment", "BEFORE INSERT ON belegung FOR EACH ROW IF NEW.KursBezeichnung IS NULL AND "
                               "NEW.FachId = 41 AND NEW.BewertungsWert1 = 2 THEN"},
    };
    const TFall& fall = kFaelle[0];
    const QStringList vorher = TabellenStand(Db(), {QStringLiteral("next_oid")});
    for (const auto& f : faelle) {
        std::optional<TtiRowByRowScope> zeilenweise;
        zeilenweise.emplace();
        const TLauf einzeln = Versetzen(fall, kSchueler, f.trigger);
        zeilenweise.reset();
        EXPECT_EQ(TabellenStand(Db(), {QStringLiteral("next_oid")}), vorher) << f.name << ", row by row";
        const TLauf mengenweise = Versetzen(fall, kSchueler, f.trigger);
        EXPECT_EQ(TabellenStand(Db(), {QStringLiteral("next_oid")}), vorher) << f.name << ", set-based";
        EXPECT_EQ(einzeln.Ergebnis, int(mrAbort)) << f.name;
        EXPECT_EQ(mengenweise.Ergebnis, int(mrAbort)) << f.name;
        ASSERT_EQ(mengenweise.Fehler.size(), 1) << f.name;
        EXPECT_TRUE(mengenweise.Fehler.first().startsWith(
            QStringLiteral("Bei dem Gruppenwechsel ist ein Fehler aufgetreten.\r\n")))
            << f.name;
        EXPECT_EQ(mengenweise.Fehler, einzeln.Fehler) << f.name;
    }
}

} // namespace
} // namespace verko::test
