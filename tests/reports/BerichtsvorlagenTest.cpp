// The report templates the program ships, each validated and prepared on the test server over one school built
// here (two groups, a branch with two courses, three teachers of whom one left, a pupil with photo and two
// guardians, a pupil without group, a school logo, a certificate running out) on the report module's view, and
// printed into a PDF whose text and page count pdftotext and pdfinfo read back.
#include "ReportsTestSupport.h"
#include "db/SqlConnection.h"
#include "db/SqlQuery.h"
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/PagePainter.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/PdfText.h"
#include "support/TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

#include <optional>

using namespace verko::test;

namespace {

// Encodes a one-colour picture in memory. The buffer writes straight into bytes, so it has to be
// open for writing before save() and the array holds the finished JPEG afterwards.
QByteArray Jpeg(QColor farbe, int breite, int hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "JPG");
    return bytes;
}

// A pupil, guardian or teacher has the Id of its person row, so 1001 is Anna Adler in person and
// in schueler. Dora Dorn has GruppeId -1 and stands for the pupils without a group. Anna alone has
// guardians. Carla's certificate ends ten days after the current date, so the expected "noch 10
// Tag(e)" holds on whatever day the test runs.
const char* const kVorlagenSchule[] = {
    "UPDATE schule SET Name = 'Lindenschule', Adresse = 'Schulweg 1', PLZ = 12345, Ort = 'Brelstad' WHERE Id = 1",
    "INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (10, 'Oberschule', 11, 'OBS')",
    "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (200, '2025/26', 1)",
    "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (210, 10, 200)",
    "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId, LehrerId1) VALUES "
    "(211, '5a', 5, 210, 3001), (212, '5b', 5, 210, NULL)",
    "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum, Geburtsort) VALUES "
    "(1001, 'Anna', 'Adler', 'w', '2014-03-04', 'Rostock'), (1002, 'Ben', 'Bauer', 'm', '2014-11-20', NULL), "
    "(1003, 'Carla', 'Cramer', 'w', '2013-01-15', NULL), (1004, 'Dora', 'Dorn', 'w', '2014-06-30', NULL), "
    "(2001, 'Eva', 'Adler', 'w', NULL, NULL), (2002, 'Max', 'Adler', 'm', NULL, NULL), "
    "(3001, 'Lena', 'Lehr', 'w', NULL, NULL), (3002, 'Bodo', 'Berg', 'm', NULL, NULL), "
    "(3003, 'Anton', 'Alt', 'm', NULL, NULL)",
    "INSERT INTO schueler (Id, Fahrschueler, LehrmittelBUT, LehrmittelBUTDatum) VALUES (1001, 0, 0, NULL), "
    "(1002, 1, 0, NULL), (1003, 0, 2, DATE_ADD(CURRENT_DATE(), INTERVAL 10 DAY)), (1004, 0, 0, NULL)",
    "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5001, 1001, 211, 0), "
    "(5002, 1002, 211, 0), (5003, 1003, 212, 0), (5004, 1004, -1, 0)",
    "INSERT INTO verantwortlicher (Id, Art, Erziehungsberechtigt, Umgangsberechtigt) VALUES (2001, 0, 1, 0), "
    "(2002, 1, 1, 0)",
    "INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (3101, 1001, 2001), "
    "(3102, 1001, 2002)",
    "INSERT INTO ort (Id, Name, PLZ) VALUES (700, 'Brelstad', '12345')",
    "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6001, 1001, 'Lindenweg 1', 1, 700), "
    "(6002, 1002, 'Birkenweg 2', 1, 700), (6003, 2001, 'Lindenweg 1', 1, 700), (6004, 2002, 'Am Hang 3', 1, 700)",
    "INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe, NurIntern) VALUES "
    "(7001, 1001, 0, '0381 111', 0, 0), (7002, 2001, 0, '0381 222', 0, 0), (7003, 2002, 0, '0381 333', 0, 0)",
    "INSERT INTO lehrer (Id, Kuerzel, Abgang) VALUES (3001, 'LEH', NULL), (3002, 'BRG', NULL), "
    "(3003, 'ALT', '2020-07-31')",
    "INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (71, 'Deutsch', 'D'), (72, 'Englisch', 'E')",
    "INSERT INTO kurs (Id, Bezeichnung, FachId, SchulgliederungId, LehrerId) VALUES (801, 'D-Kurs 5', 71, 210, 3002), "
    "(802, 'E-Kurs 5', 72, 210, 3001)",
    "INSERT INTO belegung (Id, JahrgangsdatenId, KursId, FachId) VALUES (901, 5001, 801, 71), (902, 5002, 801, 71), "
    "(903, 5003, 802, 72)",
};

QString BerichteOrdner() {
    return QStringLiteral(VERKO_BERICHTE_DIR);
}

class BerichtsvorlagenTest : public ::testing::Test {
protected:
    // Runs before each TEST_F with the fixture built anew, so rows that one test adds or changes
    // do not have to be undone for the next.
    void SetUp() override {
        qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
        for (const char* sql : kVorlagenSchule)
            db.Exec(QString::fromUtf8(sql));
        // The pictures are bound as blob parameters, which needs a query object on a connection of
        // its own; the statements above go through db as plain text.
        TSqlConnection verbindung;
        verbindung.Open(SqlParamsFor(db));
        TSqlQuery q(verbindung);
        q.SetSQL(QStringLiteral("UPDATE schule SET Logo = :Logo WHERE Id = 1"));
        q.SetParamAsBlob(QStringLiteral("Logo"), Jpeg(Qt::darkGreen, 60, 50));
        q.ExecSQL();
        // The picture has the Id of its person, so the photo belongs to Anna Adler. No other pupil
        // gets one, which matters for the count of pictures in her letter.
        q.SetSQL(QStringLiteral("INSERT INTO bild (Id, Data) VALUES (1001, :Bild)"));
        q.SetParamAsBlob(QStringLiteral("Bild"), Jpeg(Qt::darkBlue, 30, 40));
        q.ExecSQL();
        modul.SetFilterD(&filter);
    }

    // The view of the selection (a condition over the view's aliases, as the selection dialog builds it), the
    // template prepared on it and printed; the PDF's path.
    QString Drucke(const QString& vorlage, const QString& auswahl, TPageModel& seiten) {
        // Condition and order must be set before the view is opened, because the view is built
        // from them, and the view must be open before Prepare, because the templates' datasets
        // read it. Both are set on every call, so nothing carries over from an earlier case. An
        // empty condition selects without restriction.
        modul.SetBerichtsFilter(auswahl);
        modul.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname "));
        modul.OpenVerkoSQLView(false, true);
        TReportEngine engine(modul);
        engine.Prepare(TReportTemplate::LoadFromFile(QDir(BerichteOrdner()).filePath(vorlage)), seiten);
        // Only the base name is used, so "Schülerlisten/Klassenliste.fr3" becomes Klassenliste.pdf
        // directly in the temporary folder. A second print of the same template replaces the file,
        // so a caller has to read it before printing again.
        const QString pdf = dir.filePath(QFileInfo(vorlage).completeBaseName() + QStringLiteral(".pdf"));
        {
            // The inner block ends the painter first and the writer after it. Only then is the PDF
            // complete on disk and ready to be read back by the caller.
            QPdfWriter writer(pdf);
            writer.setResolution(600);
            // The writer gets no margins of its own, so positions on the sheet come from the page
            // model alone.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            TPagePainter::PaintAll(painter, writer, seiten);
        }
        // The first page as a picture for a look at the layout.
        if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT_DIR") && seiten.Count() > 0) {
            // A4 at 100 dots per inch: 210 mm / 25.4 * 100 is about 827 and 297 mm / 25.4 * 100
            // about 1169.3, rounded up to 1170.
            QImage bild(827, 1170, QImage::Format_RGB32);
            bild.fill(Qt::white);
            QPainter painter(&bild);
            // The page is laid out at 600 units per inch, and the factor 100.0 / 600 scales it to
            // the 100 dots per inch of the picture. Written as 100 / 600, the integer division
            // would give 0.
            TPagePainter::Paint(painter, seiten.Page(0), 600, 100.0 / 600);
            // The painter would otherwise stay active on the picture until the end of the block,
            // beyond the save that follows.
            painter.end();
            bild.save(qEnvironmentVariable("VERKO_SCREENSHOT_DIR") + u'/' + QFileInfo(vorlage).completeBaseName() +
                      QStringLiteral(".png"));
        }
        return pdf;
    }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    // The lambda reads db through this whenever the module asks for connection parameters, and the
    // module is given a pointer to filter. Both are declared before it, so they are built earlier
    // and destroyed later than the module; keep that order.
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    QTemporaryDir dir;
};

// Needs no database and therefore no fixture, so it sets the schema folder itself.
TEST(BerichtsvorlagenOrdnerTest, EveryShippedTemplateIsValidAndTheCatalogueHasItsVersion) {
    qputenv("VERKO_DATA_DIR", VERKO_XSD_DIR);
    QStringList vorlagen;
    QDirIterator it(BerichteOrdner(), {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        vorlagen << QDir(BerichteOrdner()).relativeFilePath(it.next());
    // The directory iterator promises no order, so the list is sorted before it is compared with
    // the sorted names below. A template added to the folder or removed from it has to be entered
    // here as well.
    vorlagen.sort();
    EXPECT_EQ(vorlagen, (QStringList{"Belegungen/Fach-Karos.fr3", "Lehrerlisten/Kollegium.fr3",
                                     "Schülerlisten/Adressen-Kontakt.fr3", "Schülerlisten/BuTUebersicht.fr3",
                                     "Schülerlisten/Geburtstagsliste.fr3", "Schülerlisten/Karos-Liste.fr3",
                                     "Schülerlisten/Klassenliste.fr3", "Texte/Schulbesuchsbescheinigung.fr3"}));
    for (const QString& vorlage : vorlagen) {
        SCOPED_TRACE(vorlage.toStdString());
        // EXPECT instead of ASSERT lets the loop go on, so one run reports every template that is
        // refused, each named by the trace.
        EXPECT_NO_THROW(TReportTemplate::LoadFromFile(QDir(BerichteOrdner()).filePath(vorlage)).Check());
    }
}

TEST_F(BerichtsvorlagenTest, EachTemplatePrintsWhatItsTitlePromisesInOrder) {
    // folge must appear in the PDF's text in the given order, while fehlt may not appear anywhere
    // in it, not even as part of a longer word. "Klasse", for instance, would also be found in
    // "Klassenliste".
    struct TFall {
        const char* vorlage;
        QString auswahl;
        int seiten;
        QStringList folge;
        QStringList fehlt; // what must not be printed
    };
    // The page counts follow from the rows of the fixture. The class list starts a page for each
    // group, the letter one for each pupil, and the course list one for each course. The birthday
    // list goes by month and not by age, so Anna's March 2014 follows Carla's January 2013. Ben
    // and Dora have no guardians, so their letters address them directly.
    const TFall faelle[] = {
        {"Schülerlisten/Klassenliste.fr3",
         " (g.Id IN (211, 212)) ",
         2,
         {"Lindenschule", "Schuljahr 2025/26", "Klassenliste 5a", "Klassenleitung: Lena Lehr", "1.", "Adler, Anna",
          "04.03.2014", "Lindenweg 1, 12345 Brelstad", "2.", "Bauer, Ben", "20.11.2014", "Birkenweg 2",
          "2 Schülerinnen und Schüler", "Seite 1 von 2", "Klassenliste 5b", "Cramer, Carla", "1 Schülerinnen",
          "Seite 2 von 2"},
         {"Dorn"}},
        {"Schülerlisten/Klassenliste.fr3",
         " (g.Id = -1) ",
         1,
         {"ohne Gruppenzugehörigkeit", "Klassenliste ohne Gruppenzugehörigkeit", "Dorn, Dora",
          "1 Schülerinnen und Schüler"},
         {"OhneGruppe", "Adler"}},
        {"Texte/Schulbesuchsbescheinigung.fr3",
         " (g.Id = -1) ",
         1,
         {"Sehr geehrte Frau Dorn,", "Dora Dorn, geboren am 30.06.2014,", "ohne Gruppenzugehörigkeit"},
         {"OhneGruppe", "Klasse"}},
        {"Schülerlisten/Karos-Liste.fr3",
         " (g.Id = 211) ",
         1,
         {"Lindenschule", "Karos-Liste 5a", "Fach:", "1.", "Adler, Anna", "2.", "Bauer, Ben", "Seite 1 von 1"},
         {"Cramer"}},
        {"Schülerlisten/Adressen-Kontakt.fr3",
         " (g.Id = -1) OR (g.Id = 211) ",
         1,
         // In the order of the selection: the pupil without group (no grade) first; the class of each pupil.
         {"Adressen und Kontakte", "Dorn, Dora", "ohne Gruppenzugehörigkeit", "Adler, Anna", "5a", "Lindenweg 1, 12345 Brelstad", "0381 111",
          "Mutter: Eva Adler", "0381 222", "Vater: Max Adler", "Am Hang 3", "0381 333", "Bauer, Ben", "5a"},
         {"Cramer"}},
        {"Schülerlisten/BuTUebersicht.fr3",
         " (sj.Id = 200) ",
         1,
         {"Bildung und Teilhabe", "Klasse 5b", "Cramer, Carla", "noch 10 Tag(e) gültig",
          "Insgesamt 1 Bescheinigung(en)"},
         {"Adler", "Bauer"}},
        {"Schülerlisten/Geburtstagsliste.fr3",
         QString(),
         1,
         {"Geburtstagsliste", "Januar", "15.01.2013", "Cramer, Carla", "März", "Adler, Anna", "Juni", "Dorn, Dora",
          "November", "Bauer, Ben"},
         {}},
        {"Texte/Schulbesuchsbescheinigung.fr3",
         " (ja.Id IN (5001, 5002)) ",
         2,
         {"Lindenschule", "Schulweg 1, 12345 Brelstad", "Frau und Herrn", "Lindenweg 1", "Schulbesuchsbescheinigung",
          "Sehr geehrte Frau Adler,", "sehr geehrter Herr Adler,", "Anna Adler, geboren am 04.03.2014 in Rostock",
          "2025/26", "Klasse 5a", "Mit freundlichen Grüßen", "Ben Bauer", "Schulbesuchsbescheinigung",
          "Sehr geehrter Herr", "Ben Bauer, geboren am 20.11.2014,"},
         {"Cramer"}},
        {"Lehrerlisten/Kollegium.fr3",
         QString(),
         1,
         {"Kollegium", "Lindenschule", "1.", "BRG", "Berg, Bodo", "2.", "LEH", "Lehr, Lena", "2 Lehrkräfte"},
         {"Alt, Anton"}},
        // Only the courses a chosen pupil is enrolled in: 5b's pupil is in the English course alone.
        {"Belegungen/Fach-Karos.fr3",
         " (g.Id = 212) ",
         1,
         {"Fach-Karos Englisch: E-Kurs 5", "Cramer, Carla", "Seite 1 von 1"},
         {"D-Kurs", "Adler"}},
        {"Belegungen/Fach-Karos.fr3",
         " (g.Id IN (211, 212)) ",
         2,
         {"Fach-Karos Deutsch: D-Kurs 5", "Lehrkraft: Bodo Berg", "Adler, Anna", "5a", "Bauer, Ben",
          "Fach-Karos Englisch: E-Kurs 5", "Lehrkraft: Lena Lehr", "Cramer, Carla", "5b"},
         {"Dorn"}},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.vorlage);
        TPageModel seiten;
        QString pdf;
        // pdf is declared outside because the macro encloses its statement in a scope of its own.
        // A failure ends the test here, as there would be no file to read.
        ASSERT_NO_THROW(pdf = Drucke(QString::fromUtf8(fall.vorlage), fall.auswahl, seiten));
        // Counts the pages in the written file and not in the model, so the painting is covered
        // along with the preparation.
        EXPECT_EQ(PdfPages(pdf), fall.seiten);
        const QString text = PdfText(pdf);
        // An empty result means that nothing from the sequence is missing; otherwise the returned
        // text shows in the failure message.
        EXPECT_EQ(FehltInFolge(text, fall.folge), QString()) << text.toStdString();
        for (const QString& nicht : fall.fehlt)
            EXPECT_FALSE(text.contains(nicht)) << nicht.toStdString();
    }
}

TEST_F(BerichtsvorlagenTest, ClassListsFollowGradeOrderAndEveryOrderOfTheDialogCountingEachPupilOnce) {
    // As text, "10a" and "12c" sort before "5a", so these groups expose an order by name instead
    // of by grade. Zoe and Carl join Anna and Ben in 5a, which makes four pupils there, and each
    // of the new groups gets one pupil so that it prints a page.
    const char* const mehr[] = {
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (213, '10a', 10, 210), "
        "(214, '12c', 12, 210), (215, '6b', 6, 210)",
        "INSERT INTO person (Id, Rufname, Nachname, Geschlecht, Geburtsdatum) VALUES "
        "(1005, 'Zoe', 'Zahn', 'w', '2013-05-05'), (1006, 'Carl', 'Abel', 'm', '2014-07-07'), "
        "(1007, 'Ida', 'Imm', 'w', NULL), (1008, 'Jan', 'Jost', 'm', NULL), (1009, 'Kim', 'Kuhn', 'w', NULL)",
        "INSERT INTO schueler (Id) VALUES (1005), (1006), (1007), (1008), (1009)",
        "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5005, 1005, 211, 0), "
        "(5006, 1006, 211, 0), (5007, 1007, 213, 0), (5008, 1008, 214, 0), (5009, 1009, 215, 0)",
        // Ben Bauer has two secondary addresses: still one pupil.
        "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6005, 1002, 'Nebenweg 1', 2, 700), "
        "(6006, 1002, 'Nebenweg 2', 2, 700)",
    };
    for (const char* sql : mehr)
        db.Exec(QString::fromUtf8(sql));
    // The same order of groups is expected for every choice, including the individual one, whose
    // sort fields name only the birth date and no group.
    const QStringList gruppen = {"Klassenliste 5a", "Klassenliste 5b", "Klassenliste 6b", "Klassenliste 10a",
                                 "Klassenliste 12c"};
    // The choices order the pupils within 5a. Sex is stored as "w" or "m", so DESC puts the girls
    // first and ASC the boys. By birth date the class runs Zoe (May 2013), Anna (March 2014), Carl
    // (July 2014), Ben (November 2014).
    const struct {
        const char* radio;
        const char* sortierung; // SortFields as the dialog writes them
        QStringList klasse5a;
    } faelle[] = {
        {"Gruppe, Nachname",
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerNachname, SchuelerRufname ",
         {"Abel, Carl", "Adler, Anna", "Bauer, Ben", "Zahn, Zoe"}},
        {"Gruppe, Vorname",
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname, SchuelerNachname ",
         {"Adler, Anna", "Bauer, Ben", "Abel, Carl", "Zahn, Zoe"}},
        {"Gruppe, weiblich",
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht DESC, SchuelerNachname, SchuelerRufname ",
         {"Adler, Anna", "Zahn, Zoe", "Abel, Carl", "Bauer, Ben"}},
        {"Gruppe, männlich",
         " GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerGeschlecht ASC, SchuelerNachname, SchuelerRufname ",
         {"Abel, Carl", "Bauer, Ben", "Adler, Anna", "Zahn, Zoe"}},
        {"Individuell", " SchuelerGeburtsdatum", {"Zahn, Zoe", "Adler, Anna", "Abel, Carl", "Bauer, Ben"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.radio);
        // The module is shared by all rounds, so each one sets its order and opens the view again
        // before the next engine reads it.
        modul.SetBerichtsFilter(QStringLiteral(" (sg.Id = 210) "));
        modul.SetSortFields(QString::fromUtf8(fall.sortierung));
        modul.OpenVerkoSQLView(false, true);
        TPageModel seiten;
        TReportEngine(modul).Prepare(
            TReportTemplate::LoadFromFile(
                QDir(BerichteOrdner()).filePath(QStringLiteral("Schülerlisten/Klassenliste.fr3"))),
            seiten);
        // Five groups of the branch give five pages. Dora has no group and falls outside the
        // condition on the branch, so she adds no sixth page. ASSERT protects the access to page 0
        // below.
        ASSERT_EQ(seiten.Count(), 5);
        QStringList koepfe;
        for (int i = 0; i < seiten.Count(); ++i)
            for (const QString& text : seiten.Page(i).Texts())
                if (text.startsWith(QStringLiteral("Klassenliste ")))
                    koepfe << text;
        // The headings were collected page by page, so their sequence is also the sequence of the
        // pages.
        EXPECT_EQ(koepfe, gruppen) << "grade before name: 5a before 10a";
        const QString seite = seiten.Page(0).Texts().join(u'\n');
        // The total is appended to the names and so has to follow them on the page. A row for each
        // of Ben's addresses would raise it above four.
        QStringList folge = fall.klasse5a;
        folge << QStringLiteral("4 Schülerinnen und Schüler");
        EXPECT_EQ(FehltInFolge(seite, folge), QString()) << seite.toStdString();
        // This counts inside the joined text of the page, so a second line for Ben would be found
        // even if the total were right.
        EXPECT_EQ(seite.count(QStringLiteral("Bauer, Ben")), 1);
    }
}

TEST_F(BerichtsvorlagenTest, TheBirthdayListHoldsTheCurrentYearOnceAPupilAndFollowsTheSelection) {
    // Anna now has two yearly records, 5001 in the current year and 5010 in a year with Aktuell =
    // 0. A list that ignored the year would print her twice.
    const char* const mehr[] = {
        // Anna Adler's record of the year before, and Ben Bauer's two secondary addresses.
        "INSERT INTO schuljahr (Id, Bezeichnung, Aktuell) VALUES (100, '2024/25', 0)",
        "INSERT INTO schulgliederung (Id, SchulformId, SchuljahrId) VALUES (110, 10, 100)",
        "INSERT INTO gruppe (Id, Bezeichnung, Jahrgangsstufe, SchulgliederungId) VALUES (111, '4a', 4, 110)",
        "INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId, Status) VALUES (5010, 1001, 111, 0)",
        "INSERT INTO adresse (Id, PersonId, Strasse, Hauptwohnsitz, OrtId) VALUES (6005, 1002, 'Nebenweg 1', 2, 700), "
        "(6006, 1002, 'Nebenweg 2', 2, 700)",
    };
    for (const char* sql : mehr)
        db.Exec(QString::fromUtf8(sql));
    // Builds the view for one selection and returns the texts of all pages in one list. No PDF is
    // written, as only the content matters here.
    const auto liste = [this](const QString& auswahl) {
        modul.SetBerichtsFilter(auswahl);
        modul.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname "));
        modul.OpenVerkoSQLView(false, true);
        TPageModel seiten;
        TReportEngine(modul).Prepare(
            TReportTemplate::LoadFromFile(QDir(BerichteOrdner()).filePath(QStringLiteral("Schülerlisten/Geburtstagsliste.fr3"))),
            seiten);
        QStringList texte;
        for (int i = 0; i < seiten.Count(); ++i)
            texte << seiten.Page(i).Texts();
        return texte;
    };
    const QStringList alle = liste(QString());
    // count on a list compares whole texts, so the name has to be printed as a text of its own,
    // surname first.
    EXPECT_EQ(alle.count(QStringLiteral("Adler, Anna")), 1) << alle.join(u'|').toStdString();
    EXPECT_EQ(alle.count(QStringLiteral("Bauer, Ben")), 1);
    // Dora's GruppeId of -1 leads to no group of the current year, yet without a selection she
    // still belongs on the list.
    EXPECT_TRUE(alle.contains(QStringLiteral("Dorn, Dora"))) << "the pupil without group";
    EXPECT_FALSE(alle.contains(QStringLiteral("4a"))) << "no record of the year before";
    // Started from a group (the dialog preselects it): that group only.
    const QStringList gruppe = liste(QStringLiteral(" (g.Id=212) "));
    // Group 212 is 5b, whose only pupil is Carla. Anna is in 211 and has to disappear, which shows
    // that the list follows the selection and not just the current year.
    EXPECT_TRUE(gruppe.contains(QStringLiteral("Cramer, Carla")));
    EXPECT_FALSE(gruppe.contains(QStringLiteral("Adler, Anna")));
}

TEST_F(BerichtsvorlagenTest, TheLetterShowsTheLogoAndThePupilsPhotoAndTheOverviewCountsAnExpiredCertificate) {
    TPageModel seiten;
    // Record 5001 is Anna, the one pupil with a photo. The path of the PDF is ignored because the
    // pictures are counted in the page model.
    Drucke(QStringLiteral("Texte/Schulbesuchsbescheinigung.fr3"), QStringLiteral(" (ja.Id = 5001) "), seiten);
    ASSERT_EQ(seiten.Count(), 1);
    int bilder = 0;
    // A page holds items of several kinds, and get_if picks out the pictures. One whose bytes
    // cannot be decoded gives a null image and is not counted, so the expected 2 also proves that
    // both blobs came back readable.
    for (const TPageItem& item : seiten.Page(0).Items())
        if (const auto* bild = std::get_if<TPagePicture>(&item))
            bilder += bild->Decode().isNull() ? 0 : 1;
    EXPECT_EQ(bilder, 2) << "the logo and the photo";

    // Without a birth date the letter says nothing of it.
    db.Exec(QStringLiteral("UPDATE person SET Geburtsdatum = NULL WHERE Id = 1003"));
    // Each print gets a new page model, so the counts and texts checked here belong to this letter
    // alone.
    TPageModel brief;
    Drucke(QStringLiteral("Texte/Schulbesuchsbescheinigung.fr3"), QStringLiteral(" (ja.Id = 5003) "), brief);
    ASSERT_EQ(brief.Count(), 1);
    const QString briefText = brief.Page(0).Texts().join(u'\n');
    // The expected sentence runs from the name straight to the school year, so the clause on the
    // birth date must go together with its comma and leave no gap.
    EXPECT_TRUE(briefText.contains(QStringLiteral("dass Carla Cramer, im Schuljahr 2025/26 die Klasse 5b unserer Schule")))
        << briefText.toStdString();
    EXPECT_FALSE(briefText.contains(QStringLiteral("geboren")));

    // Ran out five days ago; valid today (not run out); a certificate valid for a month longer is not listed.
    db.Exec(QStringLiteral("UPDATE schueler SET LehrmittelBUT = 2, LehrmittelBUTDatum = DATE_SUB(CURRENT_DATE(), "
                           "INTERVAL 5 DAY) WHERE Id = 1001"));
    db.Exec(
        QStringLiteral("UPDATE schueler SET LehrmittelBUT = 2, LehrmittelBUTDatum = CURRENT_DATE() WHERE Id = 1002"));
    // Dora is let into the selection below by g.Id = -1. That she is still absent is therefore due
    // to the 40 days and not to the choice of pupils.
    db.Exec(QStringLiteral("UPDATE schueler SET LehrmittelBUT = 2, LehrmittelBUTDatum = DATE_ADD(CURRENT_DATE(), "
                           "INTERVAL 40 DAY) WHERE Id = 1004"));
    TPageModel uebersicht;
    const QString text = PdfText(Drucke(QStringLiteral("Schülerlisten/BuTUebersicht.fr3"),
                                        QStringLiteral(" (sj.Id = 200) OR (g.Id = -1) "), uebersicht));
    // Three certificates are counted: Anna's, five days past; Ben's, ending today; and Carla's
    // from the fixture, with ten days left. They appear by class, 5a before 5b.
    EXPECT_EQ(FehltInFolge(text, {"Klasse 5a", "Adler, Anna", "abgelaufen seit 5 Tag(en)", "Bauer, Ben",
                                  "heute noch gültig", "Klasse 5b", "Cramer, Carla", "Insgesamt 3 Bescheinigung(en)"}),
              QString())
        << text.toStdString();
    // On the last day the difference is zero days, which must not be worded as expired.
    EXPECT_FALSE(text.contains(QStringLiteral("seit 0 Tag")));
    EXPECT_FALSE(text.contains(QStringLiteral("Dorn")));
}

// A report run builds the view's own helper tables only; each shipped template gets what it reads beyond them when
// it is prepared, and prints the pages of the complete build.
TEST_F(BerichtsvorlagenTest, EveryTemplatePrintsTheSamePagesInARunThatBuildsOnlyWhatItReads) {
    // The iterator gives paths that already contain the folder, so they are loaded as they are,
    // unlike the relative names in the other tests.
    QDirIterator it(BerichteOrdner(), {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList vorlagen;
    while (it.hasNext())
        vorlagen << it.next();
    // Checked before the test's own template is appended; afterwards the list could not be empty,
    // and a wrong folder would go unnoticed.
    ASSERT_FALSE(vorlagen.isEmpty());
    // The "--" after each page makes the page breaks part of the comparison, so the same texts
    // spread differently over the pages count as a difference. No selection is set in this test,
    // so both builds work on the same pupils.
    const auto seiten = [&](const QString& datei) {
        modul.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname "));
        modul.OpenVerkoSQLView(false, true);
        TPageModel model;
        TReportEngine(modul).Prepare(TReportTemplate::LoadFromFile(datei), model);
        QStringList texte;
        for (int i = 0; i < model.Count(); ++i)
            texte << model.Page(i).Texts() << QStringLiteral("--");
        return texte;
    };
    // A template of the designer's that reads a table only templates read.
    QFile eigene(dir.filePath(QStringLiteral("Erziehungsberechtigte.fr3")));
    ASSERT_TRUE(eigene.open(QIODevice::WriteOnly));
    eigene.write(QStringLiteral(
                     "<?xml version=\"1.0\"?><bericht xmlns=\"http://www.verko-schulverwaltung.de/Verkobericht\">"
                     "<seite/><datenmenge name=\"E\">SELECT v.SchuelerId, v.ix, v.Nachname FROM verko t INNER JOIN "
                     "temp_verantwortliche0 v ON v.SchuelerId = t.SchuelerId ORDER BY v.SchuelerId, v.ix</datenmenge>"
                     "<stammdaten daten=\"E\"><zeile hoehe=\"5\"><text x=\"0\" y=\"0\" breite=\"100\" "
                     "hoehe=\"5\">[E.SchuelerId] [E.ix] [E.Nachname]</text></zeile></stammdaten></bericht>")
                     .toUtf8());
    // Closing writes out what is still buffered; the loader opens the file by its name and would
    // otherwise find it incomplete.
    eigene.close();
    vorlagen << eigene.fileName();
    for (const QString& datei : vorlagen) {
        SCOPED_TRACE(datei.toStdString());
        // nullopt asks for the complete build, whose pages serve as the standard. The empty list
        // further down asks for the view's own helper tables only.
        modul.SetVerkoLeser(std::nullopt);
        modul.MyConnection().Connect();
        const QStringList komplett = seiten(datei);
        // A single blank page would give just the "--", so this keeps two such empty results from
        // passing as equal.
        EXPECT_GT(komplett.size(), 1);
        // Temporary tables belong to the server session and vanish with it. Without the
        // disconnect, the second build could read temp_verantwortliche0 left over from the first,
        // and the comparison would prove nothing.
        modul.MyConnection().Disconnect();
        modul.SetVerkoLeser(QStringList());
        modul.MyConnection().Connect();
        EXPECT_EQ(seiten(datei), komplett);
        // Ends the session again, so the next template also starts without tables from this one.
        modul.MyConnection().Disconnect();
    }
}

} // namespace
