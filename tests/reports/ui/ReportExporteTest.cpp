// "Daten bereitstellen" and the photo export of the report selection dialog offscreen on the test server, with
// scripted answers: the encoding question, the save dialog's settings per run kind, the plain CSV, the ZIP with and
// without password (the intermediate CSV gone), a cancelled password, the pupil-transport road without the dialog
// (and without right 3), the photo export button, and the real save dialog as the program sets it up.
#include "reports/ui/ReportExporte.h"
#include "ReportErstellenTestSupport.h"
#include "base/CodePage.h"
#include "base/FileVersion.h"
#include "model/Filter.h"
#include "opf/Oid.h"
#include "persistence/ZipArchive.h"
#include "reports/ui/ReportErstellenForm.h"
#include "shell/DialogTestSupport.h"
#include "shell/ProgressDialog.h"
#include "support/FileBytes.h"
#include "support/SchulnummerOption.h"
#include "support/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace verko::test {
namespace {

// Drives the data and photo export of the report selection dialog from the button click to the
// written file, with scripted answers to its questions. The fixture fills the test database, gives
// the exporter these scripted dialogs and hooks the exporter into the form. A test first queues
// its answers, then opens the form and clicks in it; the export runs while the form is still open
// and calls back into the scripts, which record what they were asked. Afterwards the test compares
// the records, the form's result and the files. The last two tests need no database and look at
// the real save dialog, the ZIP decision and the progress window.
class ScriptedReportExportDialoge : public IReportExportDialoge {
public:
    bool Speichern(QWidget*, TReportExportSpeichern& dialog) override {
        // The copy is taken before the answer overwrites name and filter, so Gezeigt holds what
        // the program proposed and not what the script chose.
        Gezeigt.push_back(dialog);
        if (Datei.isEmpty())
            return false;
        dialog.Dateiname = Datei;
        dialog.FilterIndex = Filter;
        return true;
    }
    int InputPassword(QWidget*, const QString& purpose, QString& password) override {
        Passwortfragen << purpose;
        // The password is handed over whatever the answer is; the returned number decides whether
        // it counts.
        password = Passwort;
        return PasswortAntwort;
    }
    void MeldeExport(QWidget*, const QString& caption, const QString& fileName, bool mitFotos,
                     const QString& bilanz) override {
        Meldungen << QStringLiteral("%1|%2|%3").arg(caption, fileName, mitFotos ? "Fotos" : "Daten");
        Bilanzen << bilanz;
    }
    // Opening records the maximum and closing records "zu", while single steps leave no trace.
    // {"5", "zu"} thus means one window, set up for five photos and closed again.
    void FortschrittZeigen(QWidget*, int maximum) override { Fortschritt << QString::number(maximum); }
    void FortschrittSetzen(int) override {}
    void FortschrittSchliessen() override { Fortschritt << QStringLiteral("zu"); }

    QString Datei; // the file chosen; empty: cancelled
    // 1 stands for the ZIP filter and 2 for the CSV filter, in the order of the real dialog's
    // list.
    int Filter = 1;
    // In these tests 1 encrypts the ZIP with Passwort, 5 writes it without a password and 2
    // cancels the export.
    int PasswortAntwort = 5;
    QString Passwort;
    std::vector<TReportExportSpeichern> Gezeigt;
    QStringList Passwortfragen;
    QStringList Meldungen;
    QStringList Bilanzen;
    QStringList Fortschritt;
};

// Compared as a whole, including the line breaks and the blank after the last full stop.
const char* const kUnicodeFrage = "Sind Sie sicher, dass das Programm, das diese Exportdatei weiterverarbeiten soll, "
                                  "fremdsprachige Sonderzeichen (Unicode) verarbeiten kann?\nBei \"Ja\" wird im "
                                  "\"Unicode-Format\" (UTF8) exportiert.\nBei \"Nein\" wird im \"Ansi-Format\" (wie "
                                  "bisher) exportiert. ";

// Members are built in the order of their declaration, before the constructor body runs. The
// database therefore stands above the options, the module and the two configurations that connect
// to it, and moving it down would break them.
class ReportExporteTest : public ::testing::Test {
protected:
    ReportExporteTest() {
        ReportErstellenSchule(db);
        modul.SetFilterD(&filter);
        // The two folders differ so that the tests can tell which option the proposed folder came
        // from: "serien" for mail merge data, "fotos" for photos.
        Options().SetSerienBriefPath(ordner.filePath("serien"));
        Options().SetFotoExportDir(ordner.filePath("fotos"));
        TReportExportUmgebung umgebung;
        umgebung.Dialoge = &dialoge;
        // The name holds a colon and a backslash, which cannot stand in a Windows file name; the
        // transport test expects an underscore for each.
        umgebung.Schulname = [] { return QStringLiteral("Schule am: Bach\\Nord"); };
        // A fixed day keeps file names with a date predictable: 5 January 2024 becomes 20240105,
        // with the zeros filled in.
        umgebung.Heute = [] { return TDateTime::EncodeDate(2024, 1, 5); };
        exporte = std::make_unique<TReportExporte>(umgebung);
        // The hook is static and both lambdas hold this fixture, so it has to be set anew for each
        // test object and cleared when that object goes.
        TReportErstellenForm::SetExporte({[this](TReportErstellenForm& f) { return exporte->DatenBereitstellen(f); },
                                          [this](TReportErstellenForm& f) { return exporte->FotosExportieren(f); }});
    }
    // Without clearing, a form opened after this test would call through a dangling fixture
    // pointer.
    ~ReportExporteTest() override { TReportErstellenForm::SetExporte({}); }

    std::unique_ptr<TReportErstellenForm> Formular(TReportArt art) {
        TReportErstellenUmgebung umgebung;
        umgebung.Ui = &ui;
        umgebung.Global = &global;
        umgebung.Benutzer = &benutzer;
        umgebung.Rechte = &rechte;
        // 200 is the year 23/24, the one the school fixture marks as current.
        umgebung.LaufendesSchuljahrId = [] { return qint64(200); };
        umgebung.Testdaten = [this] { return SqlParamsFor(db); };
        auto form = std::make_unique<TReportErstellenForm>(nullptr, modul, umgebung);
        form->SetReportArt(art);
        // From here on the module reads the filter of this form and no longer the fixture's own.
        // With two forms alive, as in the photo test, the one made last counts.
        modul.SetFilterD(&form->FilterR());
        return form;
    }
    // The first pass on branch 210 (all its groups) with `schritte` while the dialog shows; cancelled when they
    // leave it open.
    int Zeige(TReportErstellenForm& form, const std::function<void(TReportErstellenForm&)>& schritte) {
        // Registered before ShowModal, because that call returns only after the dialog has closed.
        // The steps run while it is open.
        OnModal([&](QDialog* dialog) {
            schritte(form);
            // A finished export has already closed the dialog and set its result. Rejecting only a
            // visible dialog keeps that result, and still prevents the test from hanging when the
            // steps leave it open.
            if (dialog->isVisible())
                dialog->reject();
        });
        return form.ShowModal(nullptr, &gliederung210, nullptr, nullptr, QString(), false);
    }
    QString Datei(const QString& name) const { return ordner.filePath(name); }

    // Comes back in the comment of the ZIP file as "Schulnummer=4711".
    SchulnummerOption schulnummer{QStringLiteral("4711")};
    TestDatabase db;
    ReportErstellenOptionen optionen{db};
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
    tConfig global{SqlParamsFor(db), nullptr};
    tConfig benutzer{SqlParamsFor(db), nullptr, 7};
    // Right 3 is the one "Daten bereitstellen" depends on; the transport test takes it away and
    // keeps 4.
    ReportErstellenRechte rechte{{3, 4}};
    ScriptedUserInteraction ui;
    ScriptedReportExportDialoge dialoge;
    // Declared below the scripted dialogs and so destroyed before them, since it works with a
    // pointer to them.
    std::unique_ptr<TReportExporte> exporte;
    QTemporaryDir ordner;
    const TOID gliederung210{210};
};

TEST_F(ReportExporteTest, MailMergeDataAsAPlainCSVFile) {
    auto form = Formular(raNormal);
    // Yes chooses UTF-8, which shows in the "(UTF8)" of the dialog title; No leads to "(ANSI)" in
    // the next test.
    ui.Answer(TUserAnswer::Yes);
    dialoge.Datei = Datei("Serienbriefdaten.csv");
    dialoge.Filter = 2;
    EXPECT_EQ(Zeige(*form, [](TReportErstellenForm& f) { Click(&f, "btnDatenBereitstellen"); }),
              TReportErstellenForm::mrExportFertig);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("CSV-Export in UTF8"));
    EXPECT_EQ(ui.Calls()[0].text, QString::fromUtf8(kUnicodeFrage));
    EXPECT_EQ(ui.Calls()[0].buttons, TUserAnswer::Yes | TUserAnswer::No);
    EXPECT_EQ(ui.Calls()[0].messageKind, TUserMessageKind::Warning);
    ASSERT_EQ(dialoge.Gezeigt.size(), 1u);
    const TReportExportSpeichern& d = dialoge.Gezeigt[0];
    EXPECT_EQ(d.Titel, QStringLiteral("Serienbriefdaten exportieren (UTF8)"));
    EXPECT_EQ(d.Ordner, Datei("serien"));
    EXPECT_EQ(d.Dateiname, QStringLiteral("Serienbriefdaten.csv"));
    EXPECT_EQ(d.DefaultExt, QStringLiteral("zip"));
    // The dialog opens on the ZIP filter although the proposed name ends in .csv. The plain file
    // comes about because the script answers with filter 2.
    EXPECT_EQ(d.FilterIndex, 1);
    EXPECT_EQ(dialoge.Passwortfragen, QStringList()) << "no password for a plain CSV";
    EXPECT_EQ(dialoge.Meldungen, QStringList({"CSV-Export|" + Datei("Serienbriefdaten.csv") + "|Daten"}));

    // The branch's five pupils under the other program's names, in UTF-8.
    const QStringList zeilen = QString::fromUtf8(ReadAll(Datei("Serienbriefdaten.csv")).mid(3))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 6);
    EXPECT_TRUE(zeilen[0].startsWith("KLASSE;ABGANG_DAT;ABSCHLUSS;")) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith("8a;")) << zeilen[1].toStdString();
}

TEST_F(ReportExporteTest, AFreeListInAZipWithAndWithoutPassword) {
    auto form = Formular(raFreieListe);
    // One answer for each of the three runs below: the encoding question comes up again every
    // time, even in the run that is then cancelled at the password.
    ui.Answer(TUserAnswer::No).Answer(TUserAnswer::No).Answer(TUserAnswer::No);
    dialoge.Datei = Datei("Liste 8a.zip");
    dialoge.PasswortAntwort = 1;
    dialoge.Passwort = QStringLiteral("geheim1");
    int ergebnis = Zeige(*form, [](TReportErstellenForm& f) {
        // The heading becomes the proposed file name: "Liste 8a" gives "Liste 8a.zip".
        Child<QLineEdit>(&f, "edUeberschrift")->setText(QStringLiteral("Liste 8a"));
        Click(&f, "btnDatenBereitstellen");
    });
    EXPECT_EQ(ergebnis, TReportErstellenForm::mrExportFertig);
    const TReportExportSpeichern& d = dialoge.Gezeigt.at(0);
    EXPECT_EQ(d.Titel, QStringLiteral(" (ANSI)")) << "a free list's dialog has no title of its own";
    EXPECT_EQ(d.Dateiname, QStringLiteral("Liste 8a.zip"));
    EXPECT_EQ(dialoge.Passwortfragen, QStringList({"CSV-Export"}));
    EXPECT_EQ(dialoge.Meldungen, QStringList({"CSV-Export|" + Datei("Liste 8a.zip") + "|Daten"}));
    // The folder lists nothing but the archive, so the CSV packed into it must have been removed
    // by the time the export ends.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList({"Liste 8a.zip"}))
        << "the intermediate CSV is gone";
    EXPECT_TRUE(TZipArchive::FirstEntryEncrypted(Datei("Liste 8a.zip")));
    EXPECT_EQ(TZipArchive::ReadComment(Datei("Liste 8a.zip")),
              QStringLiteral("CSV-Export: Liste 8a.csv\r\nVerko-Version=%1\r\nDB-Version=2.12\r\nSchulnummer=4711")
                  .arg(GetExeVersion(true)));
    // Unpacked into a second folder, so that the extracted CSV does not mix with the export's own
    // files.
    QTemporaryDir aus;
    const QString csv = TZipArchive::ExtractFirst(Datei("Liste 8a.zip"), aus.path(), QStringLiteral("geheim1"));
    EXPECT_EQ(QFileInfo(csv).fileName(), QStringLiteral("Liste 8a.csv"));
    // No field is checked in a new list: an empty header and five empty lines for the branch's five pupils.
    EXPECT_EQ(ReadAll(csv), QByteArray("\r\n").repeated(6));

    // Without a password the archive is plain; a cancelled password writes nothing and keeps the dialog open.
    dialoge.PasswortAntwort = 5;
    dialoge.Meldungen.clear();
    ergebnis = Zeige(*form, [](TReportErstellenForm& f) {
        // The second entry of the field list is SchuelerNachname, as the header in the expected
        // bytes shows.
        Child<QListWidget>(&f, "fldList")->item(1)->setCheckState(Qt::Checked);
        Click(&f, "btnDatenBereitstellen");
    });
    EXPECT_EQ(ergebnis, TReportErstellenForm::mrExportFertig);
    EXPECT_FALSE(TZipArchive::FirstEntryEncrypted(Datei("Liste 8a.zip")));
    const QString offen = TZipArchive::ExtractFirst(Datei("Liste 8a.zip"), aus.path(), QString());
    // Alt is missing because group 7a belongs to branch 110, and Gast because his year record
    // names no real group.
    EXPECT_EQ(ReadAll(offen), QByteArray("SchuelerNachname\r\nBau\r\nCal\r\nDorn\r\nEsser\r\nFink\r\n"));

    dialoge.PasswortAntwort = 2;
    dialoge.Datei = Datei("Abgebrochen.zip");
    dialoge.Meldungen.clear();
    ergebnis = Zeige(*form, [](TReportErstellenForm& f) {
        Click(&f, "btnDatenBereitstellen");
        // Has to be checked inside the steps: once they return, Zeige rejects the open dialog
        // itself, and that is where the mrCancel below comes from.
        EXPECT_TRUE(f.isVisible()) << "a cancelled password leaves the dialog open";
    });
    EXPECT_EQ(ergebnis, mrCancel);
    EXPECT_FALSE(QFileInfo::exists(Datei("Abgebrochen.zip")));
    EXPECT_EQ(dialoge.Meldungen, QStringList());
}

TEST_F(ReportExporteTest, ThePupilTransportRoadWithoutTheDialog) {
    // Makes Ben the one commuting pupil of the branch; the other four must not appear in the file.
    db.Exec(QStringLiteral("UPDATE schueler SET Fahrschueler = 1 WHERE Id = 1002"));
    auto form = Formular(raWegmatrix);
    form->SetSchuljahrWegmatrix(QStringLiteral("2324"));
    dialoge.Datei = Datei("weg.csv");
    dialoge.Filter = 2;
    // No question: UTF-8 without asking; the dialog never shows.
    EXPECT_EQ(form->ShowModal(nullptr, &gliederung210, nullptr, nullptr, QString(), false), mrCancel);
    EXPECT_TRUE(ui.Calls().empty());
    ASSERT_EQ(dialoge.Gezeigt.size(), 1u);
    const TReportExportSpeichern& d = dialoge.Gezeigt[0];
    EXPECT_EQ(d.Titel, QStringLiteral("Schülerbeförderung-Export (UTF8)"));
    // School name, year and day joined by underscores, with colon and backslash replaced: "Schule
    // am: Bach\Nord", "2324" and 5 January 2024.
    EXPECT_EQ(d.Dateiname, QStringLiteral("Schule am_ Bach_Nord_2324_20240105.csv"));
    EXPECT_EQ(d.DefaultExt, QStringLiteral("csv"));
    // Here the dialog starts on CSV with the matching extension, unlike the other exports, which
    // start on ZIP.
    EXPECT_EQ(d.FilterIndex, 2);
    EXPECT_EQ(dialoge.Meldungen, QStringList({"CSV-Export|" + Datei("weg.csv") + "|Daten"}));
    const QByteArray bytes = ReadAll(Datei("weg.csv"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "SchulformKuerzel;GruppeBezeichnung;SchuelerNachname;SchuelerRufname;"))
        << bytes.toStdString();
    // This export writes the pupils' names in capitals, Bau as BAU and Ben as BEN, while the group
    // keeps its "8a".
    EXPECT_TRUE(bytes.contains("\r\nOBS;8a;BAU;BEN;")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("CAL;")) << "only commuting pupils";

    // Without right 3 "Daten bereitstellen" does nothing: the entry ends with result 2 and writes nothing.
    EXPECT_EQ(WegmatrixExportName(QStringLiteral("Schule"), QString(), TDateTime::EncodeDate(2024, 12, 31)),
              QStringLiteral("Schule_20241231"));
    rechte.Rechte = {4};
    dialoge.Gezeigt.clear();
    auto ohneRecht = Formular(raWegmatrix);
    EXPECT_EQ(ohneRecht->ShowModal(nullptr, &gliederung210, nullptr, nullptr, QString(), false), mrCancel);
    // This is the check that counts, because mrCancel is also the result of the successful run
    // above.
    EXPECT_TRUE(dialoge.Gezeigt.empty());
}

TEST_F(ReportExporteTest, ThePhotoExportButton) {
    auto form = Formular(raFotoExport);
    form->SetFotoExport(true);
    ui.Answer(TUserAnswer::Yes);
    // Chosen without an extension. With filter 2 the export adds .csv itself, so the message and
    // the file name "Fotos.csv".
    dialoge.Datei = Datei("Fotos");
    dialoge.Filter = 2;
    // In photo mode the OK button starts the export too; the second half reaches it through "Daten
    // bereitstellen".
    EXPECT_EQ(Zeige(*form, [](TReportErstellenForm& f) { Click(&f, "btnOK"); }), TReportErstellenForm::mrExportFertig);
    ASSERT_EQ(dialoge.Gezeigt.size(), 1u);
    const TReportExportSpeichern& d = dialoge.Gezeigt[0];
    EXPECT_EQ(d.Titel, QStringLiteral("Fotos exportieren (UTF8)"));
    EXPECT_EQ(d.Ordner, Datei("fotos"));
    EXPECT_EQ(d.Dateiname, QStringLiteral("Fotos"));
    EXPECT_EQ(d.DefaultExt, QStringLiteral("zip"));
    EXPECT_EQ(dialoge.Passwortfragen, QStringList()) << "no ZIP, no password";
    // The maximum of 5 is the number of pupils in branch 210, counted although none of them has a
    // photo.
    EXPECT_EQ(dialoge.Fortschritt, QStringList({"5", "zu"}));
    EXPECT_EQ(dialoge.Meldungen, QStringList({"Foto-Export|" + Datei("Fotos.csv") + "|Fotos"}));
    // The photo mode's field list, then the photo's file; the fixture has no photos.
    const QByteArray bytes = ReadAll(Datei("Fotos.csv"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "SchuelerNachname;SchuelerRufname;SchuelerGeburtsdatum;"))
        << bytes.toStdString();
    // "Fotodatei" is the last column of the header, and the first pupil's row follows directly.
    EXPECT_TRUE(bytes.contains(";Fotodatei\r\nBau;Ben;")) << bytes.toStdString();

    // In ZIP mode the password question names the photo export.
    auto zweites = Formular(raFotoExport);
    zweites->SetFotoExport(true);
    ui.Answer(TUserAnswer::No);
    dialoge.Datei = Datei("Fotos.zip");
    dialoge.Filter = 1;
    dialoge.Meldungen.clear();
    EXPECT_EQ(Zeige(*zweites, [](TReportErstellenForm& f) { Click(&f, "btnDatenBereitstellen"); }),
              TReportErstellenForm::mrExportFertig);
    EXPECT_EQ(dialoge.Passwortfragen, QStringList({"Foto-Export"}));
    EXPECT_EQ(dialoge.Meldungen, QStringList({"Foto-Export|" + Datei("Fotos.zip") + "|Fotos"}));
    // The single entry is the CSV, since there are no photos to pack. The password answer is still
    // the default 5, so the archive is plain.
    EXPECT_EQ(TZipArchive::EntryCount(Datei("Fotos.zip")), 1);
}

TEST(ReportExporteDialog, TheSaveDialogAsTheProgramShowsIt) {
    QTemporaryDir ordner;
    TReportExportSpeichern d;
    d.Titel = QStringLiteral("Serienbriefdaten exportieren (UTF8)");
    d.Ordner = ordner.path();
    d.Dateiname = QStringLiteral("Serienbriefdaten.csv");
    d.DefaultExt = QStringLiteral("zip");
    d.FilterIndex = 1;
    QFileDialog dialog;
    // Forces Qt's own widget dialog, which can be shown and captured offscreen; a native one
    // belongs to the platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ReportExportDialogEinrichten(dialog, d);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgExportCSV"));
    EXPECT_EQ(dialog.windowTitle(), d.Titel);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(ordner.path()).absolutePath());
    EXPECT_EQ(dialog.nameFilters(), QStringList({"ZIP-Datei (*.zip *.ZIP)", "CSV-Datei (*.csv *.CSV)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("ZIP-Datei (*.zip *.ZIP)"));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("zip"));
    // The option is a negative one: false means the dialog asks before it replaces an existing
    // file.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.selectNameFilter(QStringLiteral("CSV-Datei (*.csv *.CSV)"));
    // selectNameFilter does not send this signal, which Qt emits when a user picks a filter. It is
    // sent by hand to run the handler that moves the default suffix from zip to csv.
    Q_EMIT dialog.filterSelected(QStringLiteral("CSV-Datei (*.csv *.CSV)"));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("csv"));
    dialog.show();
    verko::test::Screenshot(dialog, QStringLiteral("dlgExportCSV"));

    // ZIP mode needs both the ZIP filter and a name ending in .zip, in either case. A .csv name
    // under the ZIP filter, or a .zip name under the CSV filter, gives a plain file.
    const struct {
        int filter;
        const char* datei;
        bool zip;
    } cases[] = {{1, "a.zip", true}, {1, "a.ZIP", true}, {1, "a.csv", false}, {2, "a.zip", false}};
    for (const auto& c : cases) {
        TReportExportSpeichern s;
        s.FilterIndex = c.filter;
        s.Dateiname = QString::fromLatin1(c.datei);
        EXPECT_EQ(ReportExportZipModus(s), c.zip) << c.datei << " " << c.filter;
    }
}

TEST(ReportExporteDialog, TheProgressWindowOfThePhotoExport) {
    const auto dialoge = ReportExportDialogeDesProgramms();
    QWidget besitzer;
    dialoge->FortschrittZeigen(&besitzer, 5);
    // The window is found as a child of its owner. It can be visible although the owner is never
    // shown, because it is a window of its own.
    TProgressDialog* fenster = besitzer.findChild<TProgressDialog*>();
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Fotos werden exportiert..."));
    EXPECT_TRUE(fenster->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Child<QPushButton>(fenster, "btnAbbrechen")->isVisible()) << "the export cannot be cancelled";
    EXPECT_EQ(fenster->Max(), 5);
    dialoge->FortschrittSetzen(3);
    EXPECT_EQ(fenster->Position(), 3);
    EXPECT_EQ(Child<QLabel>(fenster, "lblProzent")->text(), QStringLiteral("3 von 5 Fotos exporiert"));
    verko::test::Screenshot(*fenster, QStringLiteral("fortschritt-fotoexport"));
    // A QPointer turns null when its object is destroyed. No event loop runs between closing and
    // the check, so the window must be deleted at once; the plain pointer may not be used after
    // that.
    const QPointer<TProgressDialog> weg(fenster);
    dialoge->FortschrittSchliessen();
    EXPECT_TRUE(weg.isNull()) << "closed and freed";
    dialoge->FortschrittSetzen(4); // after closing: nothing left to move
}

} // namespace
} // namespace verko::test
