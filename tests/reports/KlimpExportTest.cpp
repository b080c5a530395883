// KLIMP.TXT from a fixture school on the test server, compared byte for byte with a file written by hand from the
// layout; the working table's rows; the reporting window on three days.
#include "KlimpSchule.h"
#include "controls/TreeTableHelper.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Options.h"
#include "reports/KlimpDaten.h"
#include "reports/StatistikFileWriter.h"
#include "reports/ui/KlimpDatenForm.h"
#include "reports/ui/StatistikDatenModul.h"
#include "shell/DialogTestSupport.h"
#include "shell/ProgressDialog.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SchulnummerOption.h"
#include "support/Screenshot.h"
#include "support/ScriptedUserInteraction.h"
#include "support/UserInput.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <map>

namespace verko::test {
namespace {

// The day is passed to the export as an argument, so the counts of moves do not depend on the
// clock of the machine that runs the tests.
const TDateTime kHeute = TDateTime::EncodeDate(2017, 11, 15);

class KlimpExportTest : public ::testing::Test {
protected:
    // FDb and FUser are declared before FModul and so exist when the module is built and outlive
    // it. The connection parameters are given as a function, to be asked for when the module wants
    // them.
    KlimpExportTest() : FModul(Options(), &FUser, [this] { return SqlParamsFor(FDb); }) {
        for (const char* sql : kSchule)
            FDb.Exec(QString::fromUtf8(sql));
        // Stands in for the folder choice. The counter lets the tests tell a run that ended before
        // this question from one that ended after it.
        FModul.FolderDialog = [this](const QString&, const QString&) {
            ++FOrdnerGefragt;
            return FTransfer.path();
        };
        // The review comes after other dialogs (the half-year choice): it is waited for by its name.
        QObject::connect(&FReviewWaechter, &QTimer::timeout, [this] {
            // The cast gives null for a different modal dialog or for none; the tick then does
            // nothing and the next one looks again.
            auto* dialog = qobject_cast<TKlimpDatenForm*>(QApplication::activeModalWidget());
            if (!dialog || !FReview)
                return;
            ++FReviewGezeigt;
            // The handler is taken out and FReview emptied before the call. The timer can tick
            // again while the handler works in the dialog, and would otherwise start it a second
            // time.
            const auto review = std::move(FReview);
            FReview = nullptr;
            review(dialog);
        });
        // The timer has to run before KlimpExport is called, because that call does not return
        // until the modal review has ended. Its ticks are delivered by the event loop of the
        // dialog.
        FReviewWaechter.start(5);
    }

    // The review, when it is shown, is given to `review`, which must end it.
    void BeiReview(std::function<void(TKlimpDatenForm*)> review) { FReview = std::move(review); }
    // One call serves one review. A test that runs the export twice and sees the review both times
    // has to call this twice.
    void BeiReviewKlicke(const char* button) {
        BeiReview([button](TKlimpDatenForm* dialog) { Click(dialog, button); });
    }

    QString Datei() const { return FTransfer.filePath(QStringLiteral("KLIMP.TXT")); }

    SchulnummerOption FSchulnummer{QStringLiteral("4711")};
    TestDatabase FDb;
    ScriptedUserInteraction FUser;
    TStatistikDatenModul FModul;
    QTemporaryDir FTransfer;
    int FOrdnerGefragt = 0;
    int FReviewGezeigt = 0;
    std::function<void(TKlimpDatenForm*)> FReview;
    // Declared last and therefore destroyed first, so no tick can reach FReview or the other
    // members once they are gone.
    QTimer FReviewWaechter;
};

// The way without a hitch: review, save button, folder, file, message. No question is expected,
// because the fixture has the year before and the transfer folder is still empty.
TEST_F(KlimpExportTest, WritesTheFileOfTheFixtureSchool) {
    BeiReviewKlicke("btnSpeichern");
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    EXPECT_EQ(FReviewGezeigt, 1);
    EXPECT_EQ(ReadAll(Datei()).toStdString(),
              ReadAll(QStringLiteral(VERKO_REPORTS_FIXTURES "/KLIMP.TXT")).toStdString());
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform),
              QStringList({QStringLiteral("Die Klassendaten für das Schuljahr 17/18 wurden nach ") + Datei() +
                           QStringLiteral(" exportiert.")}));
    EXPECT_TRUE(FUser.Texts(TUserCallKind::Ask).isEmpty());
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
}

// Two ends at different depths. Cancel in the review returns normally before the folder is asked
// for; a declined overwrite comes after the folder choice and leaves KlimpExport as an exception.
TEST_F(KlimpExportTest, TheReviewEndsWithoutAFileOnCancelAndOnADeclinedOverwrite) {
    BeiReviewKlicke("btnAbbrechen");
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    EXPECT_EQ(FReviewGezeigt, 1);
    EXPECT_EQ(FOrdnerGefragt, 0);
    EXPECT_FALSE(QFile::exists(Datei()));

    QFile alt(Datei());
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    // The answer must be queued before the run, since the question is put while KlimpExport is
    // still working.
    FUser.Answer(TUserAnswer::No);
    BeiReviewKlicke("btnSpeichern");
    EXPECT_THROW(FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute),
                 ECreationCancelled);
    // The count covers both runs: the cancelled one added nothing, the second one added 1.
    EXPECT_EQ(FOrdnerGefragt, 1);
    EXPECT_EQ(ReadAll(Datei()), QByteArray("alt"));
    EXPECT_TRUE(FUser.Texts(TUserCallKind::Inform).isEmpty());
    // The exception passes through the export, and the progress dialog must be hidden on that way
    // too.
    EXPECT_FALSE(FModul.ProgressDialog().isVisible());
    // The group query is closed: the working table is built anew by the next run.
    EXPECT_FALSE(FModul.KlimpDaten().qryKlimpMain().Active());
}

TEST_F(KlimpExportTest, WithoutThePreviousYearTheRunAsksFirstAndNoEndsIt) {
    // The rows that point to year 30 are deleted before the year itself.
    FDb.Exec(QStringLiteral("DELETE FROM schulgliederung WHERE SchuljahrId = 30"));
    FDb.Exec(QStringLiteral("DELETE FROM schuljahr WHERE Id = 30"));
    FUser.Answer(TUserAnswer::No);
    // This handler is not used by the first run, which ends before a review opens. It stays in
    // place and cancels the review of the second run, so it is not set again there.
    BeiReviewKlicke("btnAbbrechen");
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    EXPECT_EQ(FReviewGezeigt, 0);
    EXPECT_EQ(FOrdnerGefragt, 0);
    EXPECT_FALSE(QFile::exists(Datei()));
    EXPECT_EQ(FUser.Texts(TUserCallKind::Ask),
              QStringList({QStringLiteral(
                  "Das Schuljahr \"17/18\" ist als das \"Laufende Schuljahr\" markiert. Es liegen jedoch keine "
                  "Daten für das vorangegangene Schuljahr \"16/17\" vor. Stellen Sie sicher, dass das laufende "
                  "Schuljahr korrekt gewählt ist! Wenn Sie fortfahren werden die Angaben zur Herkunft der "
                  "Schülerinnen und Schüler ausschließlich aus den Einträgen erzeugt, die Sie unter \"Allgemein 2\" "
                  "mit dem Feld \"Herkunft (für Statistik)\" gewählt haben. \r\rMöchten Sie fortfahren?")}));

    // Yes goes on to the review.
    FUser.Answer(TUserAnswer::Yes);
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    EXPECT_EQ(FReviewGezeigt, 1);
    EXPECT_FALSE(QFile::exists(Datei()));

    // The previous year's name in the form of the running year's.
    const std::pair<const char*, const char*> namen[] = {
        {"17/18", "16/17"}, {"2017/2018", "2016/2017"}, {"00/01", "99/00"}, {"1999/2000", "1998/1999"}};
    // Both halves go down by one and keep their number of digits: "00/01" becomes "99/00", while
    // "1999/2000" becomes "1998/1999".
    for (const auto& [sj, vorjahr] : namen)
        EXPECT_EQ(KlimpVorjahresName(QString::fromLatin1(sj)), QString::fromLatin1(vorjahr)) << sj;
}

// The new year has neither school sections nor groups, so the group query finds no row. The dialog
// still opens, but with its lists and the save button disabled.
TEST_F(KlimpExportTest, AYearWithoutPresentPupilsShowsTheNoticeAndNoSave) {
    FDb.Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (40, '18/19', 0)"));
    // The flags start with the opposite of what is expected. If the review did not run, the checks
    // below would fail and not pass by chance.
    bool liste = true, seiten = true, hinweis = true, speichern = true, notiz = false;
    QString text;
    BeiReview([&](TKlimpDatenForm* dialog) {
        liste = Child<QTreeWidget>(dialog, "vstKlassen")->isEnabled();
        seiten = Child<QTabWidget>(dialog, "pcKlassenDetails")->isEnabled();
        hinweis = Child<QLabel>(dialog, "lbExportHint")->isVisible();
        speichern = Child<QPushButton>(dialog, "btnSpeichern")->isEnabled();
        notiz = Child<QWidget>(dialog, "pnlKeineKlassen")->isVisible();
        text = Child<QLabel>(dialog, "lbKeineKlassen")->text();
        {
            // The picture vanishes with its temporary folder. What remains of the step is that the
            // dialog has to paint itself in its empty state.
            QTemporaryDir shots;
            dialog->grab().save(shots.filePath(QStringLiteral("klimp_leer.png")));
        }
        // The handler has to end the dialog, here with Escape, or KlimpExport would not return.
        PressKey(dialog, Qt::Key_Escape);
    });
    FModul.KlimpExport(QStringLiteral("18/19"), QStringLiteral("2018/2019"), 2, kHeute);
    EXPECT_EQ(FReviewGezeigt, 1);
    EXPECT_TRUE(notiz);
    EXPECT_EQ(text, QStringLiteral("Keine Gruppendaten für das Schuljahr 18/19 vorhanden."));
    EXPECT_FALSE(liste);
    EXPECT_FALSE(seiten);
    EXPECT_FALSE(hinweis);
    EXPECT_FALSE(speichern);
    EXPECT_EQ(FOrdnerGefragt, 0);
}

// Goes through the menu action, which opens the half-year dialog before the review. OnModal
// answers the first one; the timer of the fixture skips it and waits for the TKlimpDatenForm.
TEST_F(KlimpExportTest, TheCommandAsksForTheHalfYearAndWritesTheFile) {
    QString titel;
    OnModal([&titel](QDialog* dialog) {
        titel = dialog->windowTitle();
        Child<QRadioButton>(dialog, "rbHalbjahr1")->setChecked(true);
        Click(dialog, "btOK");
    });
    BeiReviewKlicke("btnSpeichern");
    FModul.actKlimp->trigger();
    EXPECT_EQ(titel, QStringLiteral("Halbjahr 2017/2018"));
    // Today's reporting window leaves out the fixture's moves, so only the head of the file is fixed.
    const QByteArray inhalt = ReadAll(FTransfer.filePath(QStringLiteral("KLIMP.TXT")));
    // After the header line come school form 01, the group "3k" filled up to ten places, site 0,
    // the flags JJNJ, a blank, grade 03 and the count 2 in four places. The school number 4711 is
    // filled up to five digits.
    EXPECT_TRUE(inhalt.startsWith("HDR.KLIMP.04711\r\n013k        0JJNJ JG03   2")) << inhalt.left(60).toStdString();
    EXPECT_EQ(inhalt.count("\r\n"), 2);
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1);
}

// The texts of a table's rows, its cells joined by blanks.
QStringList KlimpZeilenTexte(const QTreeWidget* tree) {
    QStringList zeilen;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList zellen;
        // Hidden columns are read as well, which is why the texts begin with the Id. An empty cell
        // leaves two blanks in a row, as in "121 01 3  3k", where Abw-Stufe is empty.
        for (int c = 0; c < tree->columnCount(); ++c)
            zellen << tree->topLevelItem(i)->text(c);
        zeilen << zellen.join(u' ');
    }
    return zeilen;
}

// Takes the titles from the header item, hidden columns included, so the positions agree with
// those of the cell texts above.
QStringList KlimpSpalten(const QTreeWidget* tree) {
    QStringList spalten;
    for (int c = 0; c < tree->columnCount(); ++c)
        spalten << tree->headerItem()->text(c);
    return spalten;
}

// What the detail pages show for the row in focus.
struct TKlimpSeiten {
    // The texts of the religion labels in the order of the dialog's lbReligion. In the three rows
    // tested they add up to the group's Anzahl: 2, 5 and 1.
    QStringList religion;
    QStringList weitere, herkunft, staaten, sprachen, geburt, zusatz;
    bool keineHerkunft = false, keineStaaten = false, keineSprachen = false;
    // Lets a whole set of pages be compared at once; PrintTo below makes a difference readable.
    bool operator==(const TKlimpSeiten&) const = default;
};

// Reads the pages directly from their widgets, whichever tab is in front. The result is a copy, so
// it can be checked after the dialog has gone.
TKlimpSeiten LiesKlimpSeiten(TKlimpDatenForm* dialog) {
    TKlimpSeiten s;
    for (QLabel* wert : dialog->lbReligion)
        s.religion << wert->text();
    s.weitere = KlimpZeilenTexte(dialog->vstWeitereJahrgangsdaten);
    s.herkunft = KlimpZeilenTexte(dialog->vstHerkunft);
    s.staaten = KlimpZeilenTexte(dialog->vstStaatsangehoerigkeiten);
    s.sprachen = KlimpZeilenTexte(dialog->vstFremdsprachen);
    s.geburt = KlimpZeilenTexte(dialog->vstGeburtsjahrgaenge);
    s.zusatz = KlimpZeilenTexte(dialog->vstZusaetzlicheJahrgangsdaten);
    // isHidden is asked and not isVisible: a panel on a tab that is not in front counts as not
    // visible even when it was switched on.
    s.keineHerkunft = !dialog->pnlKeineHerkunft->isHidden();
    s.keineStaaten = !dialog->pnlKeineStaatsangehoerigkeiten->isHidden();
    s.keineSprachen = !dialog->pnlKeineFremdsprachen->isHidden();
    return s;
}

// GoogleTest finds this function through the namespace of TKlimpSeiten, so it has to stay in the
// same one. Without it a failed comparison would print raw bytes.
void PrintTo(const TKlimpSeiten& s, std::ostream* os) {
    for (const QStringList* l : {&s.religion, &s.weitere, &s.herkunft, &s.staaten, &s.sprachen, &s.geburt, &s.zusatz})
        *os << "[" << l->join(u'|').toStdString() << "] ";
    *os << s.keineHerkunft << s.keineStaaten << s.keineSprachen;
}

TEST_F(KlimpExportTest, TheReviewShowsTheGroupsAndTheDetailsOfTheRowInFocus) {
    // Two enrolments of 606 in a course whose subject has no language of their type: one warning per refill.
    FDb.Exec(QStringLiteral("INSERT INTO kurs (Id, FachId, SchulgliederungId, Bezeichnung) VALUES (403, 107, 11, "
                            "'E-Kurs')"));
    // Both enrolments belong to year record 506 and have a course but no subject of their own,
    // with language types 2 and 3. Two faulty enrolments in one course must still give a single
    // warning.
    FDb.Exec(QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursId, Von, Bis, Art, "
                            "FremdsprachenTyp) VALUES (713, 506, NULL, 403, 1, 2, 0, 2), (714, 506, NULL, 403, 1, 1, "
                            "0, 3)"));
    QString titel, hinweis, hinweisStil, seite;
    QStringList spalten, zeilen, seitenTitel, fspSpalten;
    QList<bool> versteckt;
    int fehler = -1, warnungenNachSechs = -1, warnungenGleicheZeile = -1, warnungenZurueck = -1;
    bool gleichBehalten = false, speichernStandard = false;
    int fspBezeichnungBreite = 0;
    TKlimpSeiten drei, fuenf, sechs;
    // The handler only collects values; the checks follow after the export has returned. A failing
    // check therefore cannot leave the modal dialog open.
    BeiReview([&](TKlimpDatenForm* dialog) {
        titel = dialog->windowTitle();
        auto* klassen = Child<QTreeWidget>(dialog, "vstKlassen");
        spalten = KlimpSpalten(klassen);
        for (int c = 0; c < klassen->columnCount(); ++c)
            versteckt << klassen->isColumnHidden(c);
        zeilen = KlimpZeilenTexte(klassen);
        fehler = dialog->fRelFehlerCount;
        hinweis = Child<QLabel>(dialog, "lbExportHint")->text();
        hinweisStil = dialog->lbExportHint->styleSheet();
        auto* seiten = Child<QTabWidget>(dialog, "pcKlassenDetails");
        seite = seiten->currentWidget()->objectName();
        for (int i = 0; i < seiten->count(); ++i)
            seitenTitel << seiten->tabText(i);
        speichernStandard = dialog->btnSpeichern->isDefault();
        // No row has been chosen yet, so this also shows that the dialog opens with the first row
        // in focus and its details filled.
        drei = LiesKlimpSeiten(dialog);
        verko::test::Screenshot(*dialog, QStringLiteral("i62_klimp"));

        // Changing the current item is what refills the detail pages. Row 1 is 5a with grade 5,
        // row 2 the same group with grade 6.
        klassen->setCurrentItem(klassen->topLevelItem(1));
        fuenf = LiesKlimpSeiten(dialog);
        seiten->setCurrentWidget(dialog->tsFremdsprachen);
        verko::test::Screenshot(*dialog, QStringLiteral("i62_klimp_fsp"));
        fspSpalten = KlimpSpalten(dialog->vstFremdsprachen);
        fspBezeichnungBreite = dialog->vstFremdsprachen->columnWidth(3);
        seiten->setCurrentWidget(dialog->tsWeitereJahrgangsdaten);
        verko::test::Screenshot(*dialog, QStringLiteral("i62_klimp_wjg"));
        klassen->setCurrentItem(klassen->topLevelItem(2));
        sechs = LiesKlimpSeiten(dialog);
        warnungenNachSechs = int(FUser.Texts(TUserCallKind::Warn).size());
        // The same row again: nothing is refilled.
        dialog->lbReligion[0]->setText(QStringLiteral("x"));
        // Setting the same item again would emit nothing, so the signal is sent by hand. The "x"
        // planted in the label survives only if the handler sees that the row is unchanged.
        Q_EMIT klassen->currentItemChanged(klassen->topLevelItem(2), klassen->topLevelItem(2));
        gleichBehalten = dialog->lbReligion[0]->text() == QLatin1String("x");
        warnungenGleicheZeile = int(FUser.Texts(TUserCallKind::Warn).size());
        // Another row and back: refilled, and the warning comes again.
        klassen->setCurrentItem(klassen->topLevelItem(0));
        // Row 0 has no faulty course, so leaving and returning adds one warning: the count goes
        // from 1 to 2.
        klassen->setCurrentItem(klassen->topLevelItem(2));
        warnungenZurueck = int(FUser.Texts(TUserCallKind::Warn).size());
        PressKey(dialog, Qt::Key_Escape);
    });
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    // Asserted and not just expected, because all the variables below are filled in the review and
    // mean nothing if it did not open.
    ASSERT_EQ(FReviewGezeigt, 1);

    EXPECT_EQ(titel, QStringLiteral("Statistik-Daten der Gruppen (2017/2018 - 1. Halbjahr)"));
    EXPECT_EQ(spalten, QStringList({"Id",
                                    "Schulform",
                                    "Jahrgangsstufe",
                                    "Abw-Stufe",
                                    "Gruppe",
                                    "StandortNr",
                                    "Päd. Einheit",
                                    "Eingangsstufe",
                                    "Integrationsklasse",
                                    "Sprachlernklasse",
                                    "Anzahl",
                                    "Weiblich",
                                    "Evangelisch",
                                    "Katholisch",
                                    "Islamisch",
                                    "Sonstige",
                                    "Konfessionslos",
                                    "Keine Angabe",
                                    "leer",
                                    "Abgaenger"}));
    // Besides the Id no column is hidden. "Keine Angabe" and "leer" are shown because pupils fall
    // into them.
    QList<bool> erwartetVersteckt(spalten.size(), false);
    erwartetVersteckt[0] = true;
    EXPECT_EQ(versteckt, erwartetVersteckt);
    // Group 5a gives two rows, one for each grade among its pupils, with Abw-Stufe holding that
    // grade. Yes and no columns are shown as "Ja" and "Nein", though the query delivers 1 and 0.
    EXPECT_EQ(zeilen, QStringList({"121 01 3  3k 0 Ja Ja Nein Ja 2 1 0 0 0 0 0 1 1 0",
                                   "111 12 5 5 5a 2 Nein Nein Ja Nein 5 3 2 1 1 1 0 0 0 1",
                                   "111 12 5 6 5a 2 Nein Nein Ja Nein 1 1 0 0 0 0 1 0 0 0"}));
    // The sum over the rows of "Keine Angabe" and "leer": 1 + 1 from 3k and nothing from the two
    // rows of 5a.
    EXPECT_EQ(fehler, 2);
    EXPECT_EQ(hinweis, QStringLiteral("Die Religionsstatistik wird fehlerhaft sein. Bei 2 Schüler(n) muss die "
                                      "Religionszugehörigkeit noch geklärt werden, da \"Keine Angabe\" gewählt bzw. "
                                      "nichts eingetragen wurde!  Vgl. zusätzliche rot markierte Spalten."));
    EXPECT_TRUE(hinweisStil.contains(QLatin1String("red")) && hinweisStil.contains(QLatin1String("bold")));
    EXPECT_EQ(seite, QStringLiteral("tsReligion"));
    EXPECT_EQ(seitenTitel, QStringList({"&Religionsunterricht", "&Weitere Jahrgangsdaten", "&Herkunfts-Schulformen",
                                        "&Staatsangehörigkeiten", "&Fremdsprachen", "&Geburtsjahrgänge",
                                        "Zusätzliche Jahrgangsdaten"}));
    EXPECT_TRUE(speichernStandard);
    EXPECT_EQ(fspSpalten, QStringList({"Schlüssel", "Anzahl", "Weiblich", "Bezeichnung"}));
    EXPECT_EQ(fspBezeichnungBreite, 400);

    // The page lists its eight codes even when their count is 0. "hö" and "HÖ" are two codes that
    // differ in case alone: the row of grade 5 has 1 under "HÖ", the row of grade 6 has 1 under
    // "hö".
    const QStringList zusatzLeer = {"ES 0", "GE 0", "hö 0", "HÖ 0", "KM 0", "LE 0", "SE 0", "SR 0"};
    TKlimpSeiten erwartetDrei;
    erwartetDrei.religion = QStringList({"1", "0", "0", "0", "0", "0", "1"});
    erwartetDrei.weitere = QStringList({"0 0 0 0 0 0 0 0 0"});
    erwartetDrei.herkunft = QStringList({"14 1 0"});
    erwartetDrei.keineStaaten = true;
    erwartetDrei.keineSprachen = true;
    erwartetDrei.geburt = QStringList({"2009 2 1"});
    erwartetDrei.zusatz = zusatzLeer;
    EXPECT_EQ(drei, erwartetDrei);

    TKlimpSeiten erwartetFuenf;
    erwartetFuenf.religion = QStringList({"1", "1", "1", "0", "1", "1", "0"});
    erwartetFuenf.weitere = QStringList({"3 2 2 1 1 1 1 1 1"});
    erwartetFuenf.herkunft = QStringList({"01 2 1", "03 1 1", "14 1 1", "60 1 0"});
    erwartetFuenf.staaten = QStringList({"163 2 1 Türkei"});
    erwartetFuenf.sprachen =
        QStringList({"1 2 1 Englisch", "42 1 0 Wahlunterr. (AG) - Französisch", "63 1 0 Türkisch"});
    // The birth years account for the whole row: 1 + 4 pupils make the Anzahl of 5, and 1 + 2 make
    // the Weiblich of 3.
    erwartetFuenf.geburt = QStringList({"2005 1 1", "2006 4 2"});
    erwartetFuenf.zusatz = QStringList({"ES 1", "GE 1", "hö 0", "HÖ 1", "KM 1", "LE 0", "SE 1", "SR 1"});
    EXPECT_EQ(fuenf, erwartetFuenf);

    // The row of grade 6 counts only the pupil of that grade.
    TKlimpSeiten erwartetSechs;
    erwartetSechs.religion = QStringList({"0", "0", "0", "1", "0", "0", "0"});
    erwartetSechs.weitere = QStringList({"1 1 0 0 0 0 0 0 0"});
    erwartetSechs.keineHerkunft = true;
    erwartetSechs.staaten = QStringList({"163 1 1 Türkei"});
    erwartetSechs.keineSprachen = true;
    erwartetSechs.geburt = QStringList({"2005 1 1"});
    erwartetSechs.zusatz = QStringList({"ES 0", "GE 0", "hö 1", "HÖ 0", "KM 0", "LE 1", "SE 0", "SR 0"});
    EXPECT_EQ(sechs, erwartetSechs);

    // The text is compared character by character, with the quotes around the course name and the
    // blank before the closing one.
    const QString warnung = QStringLiteral("Die Fremdsprachenstatistik wird fehlerhaft sein.\r\nFür den Sprachkurs "
                                           "\"Kurs \"E-Kurs\" \" wurde nachträglich ein ungültiges Fach gewählt.");
    EXPECT_EQ(warnungenNachSechs, 1);
    EXPECT_TRUE(gleichBehalten);
    EXPECT_EQ(warnungenGleicheZeile, 1);
    EXPECT_EQ(warnungenZurueck, 2);
    EXPECT_EQ(FUser.Texts(TUserCallKind::Warn), QStringList({warnung, warnung}));
    EXPECT_EQ(FOrdnerGefragt, 0);
}

TEST_F(KlimpExportTest, WithEveryDenominationKnownTheHintIsBlueAndTheRedColumnsHidden) {
    // These two pupils are the ones counted under "Keine Angabe" and "leer". With a denomination
    // for both the error count is 0, and the hint changes its text and colour.
    FDb.Exec(QStringLiteral("UPDATE person SET KonfessionId = 5 WHERE Id IN (607, 608)"));
    QString hinweis, stil;
    QList<bool> versteckt;
    BeiReview([&](TKlimpDatenForm* dialog) {
        hinweis = dialog->lbExportHint->text();
        stil = dialog->lbExportHint->styleSheet();
        for (int c = 0; c < dialog->vstKlassen->columnCount(); ++c)
            versteckt << dialog->vstKlassen->isColumnHidden(c);
        Click(dialog, "btnAbbrechen");
    });
    FModul.KlimpExport(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    EXPECT_EQ(hinweis, QStringLiteral(
                           "Die obenstehenden Daten können nun für die Verwendung durch Quendra  exportiert werden."));
    EXPECT_TRUE(stil.contains(QLatin1String("blue")));
    // Has to hold before the positions are read. 17 is "Keine Angabe", 18 is "leer", and 19,
    // "Abgaenger", must stay visible beside them.
    ASSERT_EQ(versteckt.size(), 20);
    EXPECT_TRUE(versteckt[0]);
    EXPECT_TRUE(versteckt[17]);
    EXPECT_TRUE(versteckt[18]);
    EXPECT_FALSE(versteckt[19]);
}

// Works on the data object without the dialog. Vorbereiten sets year, half-year and day, and
// OeffneGruppen then opens the query that is walked here.
TEST_F(KlimpExportTest, TheWorkingTableHasOneRowPerGroupAndGrade) {
    TKlimpDaten& daten = FModul.KlimpDaten();
    daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    daten.OeffneGruppen();
    TSqlQuery& q = daten.qryKlimpMain();
    QStringList zeilen;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList felder;
        // NULL is written as "-" to keep it apart from an empty text: Abw-Stufe is NULL for 3k,
        // but 5 and 6 for the two rows of 5a.
        for (int i = 0; i < q.ColumnCount(); ++i)
            felder << (q.FieldIsNullByIndex(i) ? QStringLiteral("-") : q.FieldValueByIndex(i).toString());
        zeilen << felder.join(u' ');
    }
    // Id Schulform Jahrgangsstufe Abw-Stufe Gruppe StandortNr Päd.Einheit Eingangsstufe Integrationsklasse
    // Sprachlernklasse Anzahl Weiblich Evangelisch Katholisch Islamisch Sonstige Konfessionslos KeineAngabe leer
    // Abgaenger; 5a's record of 607 without grade and not present gives no row.
    EXPECT_EQ(zeilen,
              QStringList({"121 01 3 - 3k 0 1 1 0 1 2 1 0 0 0 0 0 1 1 0", "111 12 5 5 5a 2 0 0 1 0 5 3 2 1 1 1 0 0 0 1",
                           "111 12 5 6 5a 2 0 0 1 0 1 1 0 0 0 0 1 0 0 0"}));
    EXPECT_EQ(q.FieldName(6), QStringLiteral("Päd. Einheit"));

    // As the review shows it: "Id" hidden, the pupils without denomination summed; the birth years under "Jahrgang".
    QTreeWidget tree;
    int ohneKonfession = -1;
    // SetupTree fills the tree and hands back the pupils without denomination through its third
    // argument. It starts at -1 here, so the 2 must have been written by the call.
    TTreeTableHelper::Instance().SetupTree(tree, q, ohneKonfession);
    EXPECT_TRUE(tree.isColumnHidden(0));
    EXPECT_EQ(ohneKonfession, 2);
    // 3k has no grade in Abw-Stufe, and 0 stands for that in the second argument.
    daten.OeffneZaehlungen(121, 0);
    TTreeTableHelper::Instance().SetupTree(tree, daten.qryGeburtsjahrgaenge(), ohneKonfession,
                                           TKlimpDaten::GeburtsjahrgaengeLabels());
    EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("Jahrgang"));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("2009"));

    // The query has to be opened before its field is read. The count of 1 is the fixture's year
    // 16/17, the one that the pattern "%16/%" is meant to find.
    daten.qryTestLetztesSchuljahr().Open();
    EXPECT_EQ(daten.qryTestLetztesSchuljahr().FieldAsInteger(QStringLiteral("Anzahl")), 1);
    EXPECT_EQ(daten.VorjahresMuster(), QStringLiteral("%16/%"));
}

// Groups whose year records keep no grade (NULL), grade 0, the group's grade mixed with none, and a combined class
// 3/4: a record without grade is in its group's grade, and each record is counted in exactly one block, by the
// group query and by the selections of the block alike.
TEST_F(KlimpExportTest, EachYearRecordCountsInExactlyOneBlock) {
    // Each group covers one case: 131 has records without grade, 132 mixes none with 5, 133 has
    // grade 0, and 134 is a combined class whose own grade is 3.
    FDb.Exec(QStringLiteral(
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID, Integrationsklasse, "
        "Kombiklasse, Eingangsstufe, Sprachlernklasse) VALUES (131, '1n', 1, 12, NULL, 0, 0, 0, 0), "
        "(132, '5m', 5, 11, NULL, 0, 0, 0, 0), (133, 'E0', 1, 12, NULL, 0, 0, 1, 0), (134, '3/4', 3, 12, NULL, 0, 1, "
        "0, 0)"));
    FDb.Exec(QStringLiteral("INSERT INTO person (Id, Geschlecht, Geburtsdatum) VALUES (651, 'w', '2011-01-01'), "
                            "(652, 'm', NULL), (653, 'w', '2007-01-01'), (654, 'm', '2007-02-02'), "
                            "(655, 'w', '2006-03-03'), (656, 'm', '2012-01-01'), (657, 'w', '2012-02-02'), "
                            "(658, 'm', '2009-01-01'), (659, 'w', '2008-01-01'), (660, 'm', '2008-02-02'), "
                            "(661, 'w', '2010-01-01')"));
    FDb.Exec(QStringLiteral("INSERT INTO schueler (Id) VALUES (651), (652), (653), (654), (655), (656), (657), (658), "
                            "(659), (660), (661)"));
    // Record 553 has no grade and joins grade 5 of its group, which makes 3 there. Record 561 has
    // grade 0 in the combined class and goes to that group's grade 3, so grades 3 and 4 get two
    // records each.
    FDb.Exec(
        QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Jahrgangsstufe, Status) VALUES "
                       "(551, 651, 131, NULL, 0), (552, 652, 131, NULL, 0), "
                       "(553, 653, 132, NULL, 0), (554, 654, 132, 5, 0), (555, 655, 132, 5, 0), "
                       "(556, 656, 133, 0, 0), (557, 657, 133, 0, 0), "
                       "(558, 658, 134, 3, 0), (559, 659, 134, 4, 0), (560, 660, 134, 4, 0), (561, 661, 134, 0, 0)"));

    TKlimpDaten& daten = FModul.KlimpDaten();
    daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, kHeute);
    daten.OeffneGruppen();
    TSqlQuery& q = daten.qryKlimpMain();
    std::map<QString, QStringList> bloecke; // group name: "JG<grade>:<present>/<born>" per block
    for (q.First(); !q.Eof(); q.Next()) {
        // Zeile reads the row on which the group query stands, so it has to be called before Next.
        // Groups below 131 belong to the fixture school and are left out.
        const TKlimpZeile zeile = daten.Zeile();
        if (zeile.GruppeId < 131)
            continue;
        // Block delivers the counts of the group and grade opened last, hence this call for every
        // row. For a row without Abw-Stufe the value passed on has to be the 0 that means no grade
        // of its own.
        daten.OeffneZaehlungen(zeile.GruppeId, q.FieldAsInteger(QStringLiteral("Abw-Stufe")));
        int geboren = 0;
        // Pupil 652 has no birth date and still has to appear in GEB under an empty year;
        // otherwise 1n would read 2/1 and not 2/2.
        for (const TKlimpEintrag& jahr : daten.Block().GEB)
            geboren += jahr.Anzahl;
        // The first number comes from the group query, the second from the selections of the
        // block. A record counted in two blocks, in none, or by just one of the two ways would
        // make the texts differ.
        bloecke[zeile.Gruppe]
            << QStringLiteral("JG%1:%2/%3").arg(zeile.Stufe, 2, 10, QLatin1Char('0')).arg(zeile.Anzahl).arg(geboren);
    }
    const std::map<QString, QStringList> erwartet = {
        {QStringLiteral("1n"), {QStringLiteral("JG01:2/2")}},
        {QStringLiteral("5m"), {QStringLiteral("JG05:3/3")}},
        {QStringLiteral("E0"), {QStringLiteral("JG01:2/2")}},
        {QStringLiteral("3/4"), {QStringLiteral("JG03:2/2"), QStringLiteral("JG04:2/2")}},
    };
    EXPECT_EQ(bloecke, erwartet);
}

TEST_F(KlimpExportTest, LeaversAndArrivalsCountInTheReportingWindowOfTheDay) {
    struct Tag {
        TDateTime heute;
        int gy, igs;   // 5a grade 5: the leaver to a grammar school, the arrival from an IGS
        int obs, foes; // 5a grade 6
    };
    // Days in November and January find the moves of the fixture, the day in May before the school
    // year finds none. The same data object is prepared anew for each day, so nothing may be left
    // over from the day before.
    const Tag tage[] = {{kHeute, 1, 1, 1, 1},
                        {TDateTime::EncodeDate(2018, 1, 20), 1, 1, 1, 1},
                        {TDateTime::EncodeDate(2017, 5, 10), 0, 0, 0, 0},
                        {TDateTime::EncodeDate(2017, 11, 1), 1, 1, 1, 1}};
    TKlimpDaten& daten = FModul.KlimpDaten();
    for (const Tag& tag : tage) {
        daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), 1, tag.heute);
        daten.OeffneZaehlungen(111, 5);
        // Copied before the next OeffneZaehlungen replaces the counts; the two grades of 5a are
        // compared side by side below.
        const TKlimpBlock fuenf = daten.Block();
        daten.OeffneZaehlungen(111, 6);
        const TKlimpBlock sechs = daten.Block();
        const std::string tagText = tag.heute.ToDate().toString(Qt::ISODate).toStdString();
        // The indices count from 0: WJG[14] is the fifteenth number after the tag WJG in the file,
        // and WJG[21] the last of its 22.
        EXPECT_EQ(fuenf.WJG[14], tag.gy) << tagText;
        EXPECT_EQ(fuenf.WJG[20], tag.igs) << tagText;
        EXPECT_EQ(sechs.ZJG[0], tag.obs) << tagText;
        EXPECT_EQ(sechs.WJG[21], tag.foes) << tagText;
    }
}

// Beside the fixture school: four more groups of this year with 48 pupils whose careers run through the year
// before (groups of the previous grade or the same one, repeating or not, two records of which the later counts,
// a stay at another school without group, with and without end date), through a year two back that must not count,
// and through a second record of this year (the latest stay of the year counts); denominations, countries,
// recommendations, religion and language enrolments, special needs and moves in the window vary by pupil.
void BaueVerlauf(TestDatabase& db) {
    // The year two back gets a section and, below, a group 512 of its own, so that records from it
    // are complete and are left out because of their year alone.
    db.Exec(QStringLiteral("INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (50, '15/16', 0)"));
    db.Exec(QStringLiteral("INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (51, 1, 50)"));
    // Groups 131 to 134 hang on this year's sections 11 and 12, while 313 and 322 hang on sections
    // 31 and 32 of the year before. Groups 312 and 321, used further down, are not added here and
    // must come from the fixture school.
    db.Exec(QStringLiteral(
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, StandortID, Integrationsklasse, "
        "Kombiklasse, Eingangsstufe, Sprachlernklasse) VALUES (131, '6b', 6, 11, NULL, 0, 0, 0, 0), "
        "(132, '7c', 7, 11, 801, 0, 0, 0, 1), (133, '2a', 2, 12, NULL, 0, 0, 1, 0), (134, '5b', 5, 11, NULL, 1, 0, 0, 0), "
        "(313, '6b', 6, 31, NULL, 0, 0, 0, 0), (322, '1a', 1, 32, NULL, 0, 0, 0, 0), (512, '5x', 5, 51, NULL, 0, 0, 0, 0)"));
    struct TGruppe {
        // vorgruppe is the group of the year before for a pupil who moved up, wiederholgruppe the
        // one for a repeater. Some groups use the same one for both.
        int id, stufe, vorgruppe, wiederholgruppe;
    };
    const TGruppe gruppen[] = {{131, 6, 312, 313}, {132, 7, 313, 313}, {133, 2, 322, 322}, {134, 5, 321, 312}};
    const char* const vonSchulen[] = {"GS Nord", "HS West", "AUSLAND Polen", "Kita Mond", "FÖS Hof", "SPÄTAUS x"};
    const char* const faecher[] = {"101", "102", "103", "104", "105", "NULL"};
    QStringList personen, schueler, jahre, belegungen, sonder;
    for (int i = 0; i < 48; ++i) {
        const int p = 700 + i;
        const TGruppe& g = gruppen[i % 4];
        // The group changes with each pupil and the career after every four, so each of the 16
        // pairs comes up three times among the 48. Pupil 21, for example, is in 7c (21 % 4 = 1)
        // with career 1 (5 % 4). Career 3 gets no record of the year before.
        const int verlauf = (i / 4) % 4;
        // Day and month are put together from digits: pupil 12 gets 2005, month 1 + 12 % 9 = 4 and
        // day 12, that is 2005-04-12. The month stays within 1 to 9 and the day within 10 to 19,
        // so the date is valid for any pupil.
        personen << QStringLiteral("(%1, '%2', %3, %4, '%5-0%6-1%7')")
                        .arg(p)
                        .arg(i % 2 ? "m" : "w")
                        .arg(i % 7 == 6 ? QStringLiteral("NULL") : QString::number(i % 6 + 1))
                        .arg(i % 5 == 0 ? 2 : (i % 11 == 3 ? 3 : 1))
                        .arg(2005 + i % 4)
                        .arg(1 + i % 9)
                        .arg(i % 10);
        // Sets the next school and the leaving date together, for pupils 7, 17, 27, 37 and 47.
        // Arrivals are chosen by i % 10 == 2, so no pupil has both.
        const bool imFenster = i % 10 == 7;
        schueler << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8)")
                        .arg(p)
                        .arg(i % 5)
                        .arg(i % 17 == 0 ? QStringLiteral("1") : QStringLiteral("NULL"))
                        .arg(i % 8 == 3 ? QStringLiteral("99060") : (i % 13 == 5 ? QStringLiteral("99004") : "NULL"))
                        .arg(QLatin1Char('\'') + QString::fromUtf8(vonSchulen[i % 6]) + QLatin1Char('\''))
                        .arg(imFenster ? QStringLiteral("'RS Ost'") : QStringLiteral("NULL"))
                        .arg(i % 10 == 2 ? QStringLiteral("'2017-09-12'") : QStringLiteral("NULL"))
                        .arg(imFenster ? QStringLiteral("'2017-10-12'") : QStringLiteral("NULL"));
        // NULL leaves the grade to the group, and a grade one above it puts the pupil in another
        // block of the same group: pupil 11 sits in 5b with grade 6. The test for NULL comes first
        // and wins for pupil 0, who meets both conditions.
        const QString eigeneStufe =
            i % 7 == 0 ? QStringLiteral("NULL") : QString::number(i % 11 == 0 ? g.stufe + 1 : g.stufe);
        // The record ids are built as a base plus i. With 48 pupils the bases 8000, 8100 up to
        // 8400 cannot run into each other, and the enrolments can refer to 8000 + i.
        jahre << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                     .arg(8000 + i)
                     .arg(p)
                     .arg(g.id)
                     .arg(eigeneStufe)
                     .arg(i % 13 == 0 ? 4 : 0)
                     .arg(i % 13 == 0 ? QStringLiteral("'2017-10-20'") : QStringLiteral("NULL"))
                     .arg(i % 6 == 1 ? QStringLiteral("'2017-08-01'") : QStringLiteral("NULL"));
        if (i % 9 == 0) // moved within the year: the later stay's repetition counts
            jahre << QStringLiteral("(%1, %2, 111, NULL, %3, '2017-09-0%4', NULL)").arg(8100 + i).arg(p).arg(5 + i % 3).arg(
                         1 + i % 8);
        if (verlauf == 0) {
            // Within this career only pupils 0, 16 and 32 meet the condition, all of them in 6b.
            // They come from group 313 with statuses 5, 6 and 7; the others come from vorgruppe
            // with status 1.
            const bool wiederholt = i % 8 == 0;
            jahre << QStringLiteral("(%1, %2, %3, NULL, %4, '2017-07-15', NULL)")
                         .arg(8200 + i)
                         .arg(p)
                         .arg(wiederholt ? g.wiederholgruppe : g.vorgruppe)
                         .arg(wiederholt ? 5 + i % 3 : 1);
        } else if (verlauf == 1) {
            // A stay at another school, kept without group, with or without end date.
            jahre << QStringLiteral("(%1, %2, NULL, %3, %4, %5, NULL)")
                         .arg(8200 + i)
                         .arg(p)
                         .arg(g.stufe - 1)
                         .arg(i % 3 == 0 ? 6 : 2)
                         .arg(i % 2 ? QStringLiteral("NULL") : QStringLiteral("'2017-07-10'"));
        } else if (verlauf == 2) {
            // Both records end in the year before. The later one, with status 7 or 3, has to win
            // over status 0 from January; taking the wrong one changes the origin keys.
            jahre << QStringLiteral("(%1, %2, %3, NULL, 0, '2017-01-31', NULL)").arg(8200 + i).arg(p).arg(g.vorgruppe)
                  << QStringLiteral("(%1, %2, %3, NULL, %4, '2017-07-15', NULL)")
                         .arg(8300 + i)
                         .arg(p)
                         .arg(g.wiederholgruppe)
                         .arg(i % 2 ? 7 : 3);
        }
        if (i % 6 == 0) // two years back: counts for nothing
            jahre << QStringLiteral("(%1, %2, 512, NULL, 6, '2016-07-15', NULL)").arg(8400 + i).arg(p);
        // Pupils with i % 6 == 5 get an enrolment with neither subject nor course. Bis is 1 for
        // all of 6b (i % 4 == 0) and 2 for the rest, so the two half-years need not give the same
        // file.
        belegungen << QStringLiteral("(%1, %2, %3, NULL, 1, %4, 0, 0)")
                          .arg(9000 + i)
                          .arg(8000 + i)
                          .arg(QString::fromLatin1(faecher[i % 6]))
                          .arg(i % 4 == 0 ? 1 : 2);
        if (i % 3 == 0)
            belegungen << QStringLiteral("(%1, %2, 107, NULL, 1, 2, 0, 1)").arg(9100 + i).arg(8000 + i);
        if (i % 5 == 1)
            belegungen << QStringLiteral("(%1, %2, NULL, %3, 1, 2, %4, %5)")
                              .arg(9200 + i)
                              .arg(8000 + i)
                              .arg(i % 2 ? 401 : 402)
                              .arg(i % 3)
                              .arg(i % 2 ? 0 : 2);
        if (i % 7 == 2)
            belegungen << QStringLiteral("(%1, %2, 109, NULL, 1, 2, 0, 0)").arg(9300 + i).arg(8000 + i);
        if (i % 4 == 1)
            sonder << QStringLiteral("(%1, %2, %3)").arg(100 + i).arg(8000 + i).arg(99101 + i % 7);
    }
    // The order follows the references: persons, then pupils with the same ids, their year
    // records, and last the enrolments and special needs that point to those records.
    db.Exec(QStringLiteral("INSERT INTO person (Id, Geschlecht, KonfessionId, StaatsangehoerigkeitId, Geburtsdatum) "
                           "VALUES ") +
            personen.join(u','));
    db.Exec(QStringLiteral("INSERT INTO schueler (Id, Empfehlung, VerkehrsspracheId, HerkunftId, VonSchule, "
                           "NachSchule, Aufnahmedatum, Abgangsdatum) VALUES ") +
            schueler.join(u','));
    db.Exec(QStringLiteral("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Jahrgangsstufe, Status, EndDatum, "
                           "FoerderbedarfDeutschAb) VALUES ") +
            jahre.join(u','));
    // A record without group has no section to take its year from, so the year is written into the
    // record itself; "2016/2017" fits the pattern "%16/%". The update has to follow the insert
    // above and touches any record without group.
    db.Exec(QStringLiteral("UPDATE jahrgangsdaten SET Schulgliederungbezeichnung = '2016/2017', Schulform = 2 "
                           "WHERE GruppeId IS NULL"));
    db.Exec(QStringLiteral("INSERT INTO belegung (Id, JahrgangsdatenId, FachId, KursId, Von, Bis, Art, "
                           "FremdsprachenTyp) VALUES ") +
            belegungen.join(u','));
    db.Exec(QStringLiteral("INSERT INTO jgdsonderpaed (Id, JahrgangsdatenID, SonderpaedID) VALUES ") +
            sonder.join(u','));
}

// The file of a school with careers over three years and six groups, byte for byte as the statements over the
// career view wrote it (kept in golden/).
TEST_F(KlimpExportTest, TheFileOfGroupsWithCareersOverThreeYearsStaysAsItWas) {
    BaueVerlauf(FDb);
    TKlimpDaten& daten = FModul.KlimpDaten();
    // Vorbereiten is called again on the same data object, so the second file also shows that
    // nothing of the first half-year stays behind.
    for (int h : {1, 2}) {
        daten.Vorbereiten(QStringLiteral("17/18"), QStringLiteral("2017/2018"), h, kHeute);
        // A name of its own for each half-year keeps the writer from finding an existing file and
        // asking about it.
        const QString datei = FTransfer.filePath(QStringLiteral("KLIMP_H%1.TXT").arg(h));
        {
            TStatistikFileWriter writer(datei, FUser);
            SchreibeKlimpDatei(daten, writer, QStringLiteral("04711"));
            // Closed explicitly before the file is read back for the comparison.
            writer.Close();
        }
        const QString golden = QStringLiteral(VERKO_REPORTS_FIXTURES "/../golden/KLIMP_verlauf_H%1.TXT").arg(h);
        EXPECT_EQ(ReadAll(datei).toStdString(), ReadAll(golden).toStdString()) << "half-year " << h;
    }
}

// Repeats the command with real mouse and key events in place of direct calls, and so covers the
// focus and the default button as well.
TEST_F(KlimpExportTest, TheClickedHalfYearAndEnterInTheReviewWriteTheFile) {
    OnModal([](QDialog* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("halbjahr"));
        ClickButton(Child<QRadioButton>(dialog, "rbHalbjahr1"));
        ClickButton(Child<QPushButton>(dialog, "btOK"));
    });
    int zeile = -1;
    BeiReview([&zeile](TKlimpDatenForm* dialog) {
        ShowActive(*dialog);
        SaveShot(*dialog, QStringLiteral("klimp"));
        auto* klassen = Child<QTreeWidget>(dialog, "vstKlassen");
        int spalte = 0;
        // A hidden column has no cell to click. The Id in column 0 is hidden, so the click goes to
        // column 1.
        while (klassen->isColumnHidden(spalte))
            ++spalte;
        ClickCell(*klassen, klassen->model()->index(1, spalte));
        zeile = klassen->indexOfTopLevelItem(klassen->currentItem());
        // The key goes to the widget that has the focus after the click, as it would for a user.
        // From there Enter has to reach the save button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog->isVisible()) {
            // If Enter did not save, the dialog is rejected by hand, so that the test fails and
            // does not hang in the modal loop.
            ADD_FAILURE() << "Enter is not \"Speichern\"";
            dialog->reject();
        }
    });
    FModul.actKlimp->trigger();
    EXPECT_EQ(zeile, 1) << "the click moves the focus row";
    const QByteArray inhalt = ReadAll(FTransfer.filePath(QStringLiteral("KLIMP.TXT")));
    EXPECT_TRUE(inhalt.startsWith("HDR.KLIMP.04711\r\n013k")) << inhalt.left(60).toStdString();
    EXPECT_EQ(FUser.Texts(TUserCallKind::Inform).size(), 1) << FUser.Transcript().toStdString();
}

} // namespace
} // namespace verko::test
