/*
 * Builds the settings dialog page by page, fills its fields from a TOptions object and writes the
 * edited values back. The constructor only creates widgets; Laden copies the options into them and
 * lets CheckRechte lock pages according to the user's rights, so it has to run before the dialog
 * is shown. Changing the tab leads to SeiteGewechselt, which asks for confirmation and returns to
 * the first page if it is declined. OkClick validates, transfers and saves. Page numbers are
 * shared knowledge: the explanation texts, the rights check and the return to page 0 all rely on
 * the order in which the constructor adds the pages.
 */
#include "shell/OptionenForm.h"

#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "shell/FrameProxyConf.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SchulnummerDialog.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// Indexed by the tab's position, so the entries must stay in the order of the Seite calls in the
// constructor: entry 2 belongs to the database connection, entry 6 to the school. Entry 0 is null
// because SeiteGewechselt returns before reading it. A page added without a text at the end of the
// list would open without a question, and one inserted in the middle would shift the texts after
// it.
const char* const kErklaerungen[] = {
    nullptr,
    "Im Folgenden können Optionen zur Anmeldung geändert werden. Änderungen betreffen den Datenschutz und sollten "
    "daher mit Bedacht erfolgen.",
    "Die folgenden Einstellungen legen die Anbindung zur Datenbank fest. Änderungen sollten daher mit Bedacht "
    "erfolgen.",
    "Die folgenden Einstellungen definieren den Pfad zur Datenbankapplikation und legen fest wie diese ausgeführt "
    "wird. Änderungen sollten daher mit Bedacht erfolgen.",
    "Die folgenden Einstellungen betreffen die Konfiguration der Verko-Internetverbindung. Änderungen sollten mit "
    "Bedacht erfolgen.",
    "Die folgenden Einstellungen betreffen weitere Optionen. Änderungen sollten mit Bedacht erfolgen.",
    "Die Schulnummer bestimmt die Identnummern neuer Schüler, die Namen der Statistikdateien und die Angaben der "
    "Datensicherungen. Änderungen sollten daher mit Bedacht erfolgen.",
};

} // namespace

// Keeps a reference to `options`, which must therefore outlive the dialog. No option is read here:
// until Laden runs, the fields are empty or hold widget defaults.
TOptionenForm::TOptionenForm(TOptions& options, QWidget* owner, IUserInteraction* ui)
    : TModalDialog(owner), FOptions(options), FUi(ui), FWarnung(&TZusatzWarnungForm::ZeigeZusatzWarnung) {
    setObjectName("OptionenForm");
    setWindowTitle(QStringLiteral("Einstellungen"));
    setProperty("HelpContext", 8);
    // FUi is what the other methods use. It points either to the caller's object, which is not
    // owned, or to the message box version held by FOwnUi, so it is not null from here on.
    if (!FUi) {
        FOwnUi = std::make_unique<TMessageBoxUserInteraction>(this);
        FUi = FOwnUi.get();
    }
    auto* layout = new QVBoxLayout(this);
    pcOptionen = new QTabWidget(this);
    pcOptionen->setObjectName("pcOptionen");
    pcOptionen->setUsesScrollButtons(false);
    layout->addWidget(pcOptionen, 1);

    // Each Seite call appends a page, so this one becomes index 0, and the last argument is the
    // right that opens it. CheckRechte addresses pages 2, 3 and 6 by number; moving a block in
    // this constructor means adapting those numbers and the explanation texts.
    QWidget* seite = Seite(QStringLiteral("tsBerichte"), QStringLiteral("Datenpfade &1"), 4);
    auto* pfade = new QFormLayout(seite);
    pfade->setRowWrapPolicy(QFormLayout::WrapAllRows);
    edtReportPath = Ordner(seite, pfade, QStringLiteral("&Vorlagenverzeichnis"), "edtReportPath",
                           QStringLiteral("Vorlagenverzeichnis auswählen"));
    edtCustomReportPath = Ordner(seite, pfade, QStringLiteral("Verzeichnis für &Eigene Berichte"),
                                 "edtCustomReportPath", QStringLiteral("Verzeichnis für Eigene Berichte auswählen"));
    edtBackupPath = Ordner(seite, pfade, QStringLiteral("Verzeichnis für Sicherungen der &Datenbank"), "edtBackupPath",
                           QStringLiteral("Verzeichnis für Sicherung der Datenbank auswählen"));
    edtSerienBriefPath = Ordner(seite, pfade, QStringLiteral("Verzeichnis für &Serienbriefdaten"), "edtSerienBriefPath",
                                QStringLiteral("Verzeichnis für Serienbriefdaten auswählen"));
    edtFotoExportDir = Ordner(seite, pfade, QStringLiteral("Verzeichnis für Export von Schüler&fotos"),
                              "edtFotoExportDir", QStringLiteral("Verzeichnis für Export von Schülerfotos auswählen"));

    seite = Seite(QStringLiteral("tsAnmeldung"), QStringLiteral("Anmeldung &2"), 4);
    auto* anmeldung = new QVBoxLayout(seite);
    cbStoreBenutzerPassword = new QCheckBox(QStringLiteral("Kennwort &speichern"), seite);
    cbStoreBenutzerPassword->setObjectName("cbStoreBenutzerPassword");
    cbBenutzerAutoLogon = new QCheckBox(QStringLiteral("automatisches &Anmelden"), seite);
    cbBenutzerAutoLogon->setObjectName("cbBenutzerAutoLogon");
    anmeldung->addWidget(cbStoreBenutzerPassword);
    anmeldung->addWidget(cbBenutzerAutoLogon);
    anmeldung->addStretch();

    seite = Seite(QStringLiteral("tsVerbindung"), QStringLiteral("Datenbankverbindung &3"), 1);
    auto* verbindung = new QFormLayout(seite);
    verbindung->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Names the field and puts a label with it into the form. The buddy is what makes the "&" in
    // the label work: Alt with the marked letter moves the focus to the field, while a label
    // without a buddy would show the ampersand as text.
    auto zeile = [](QWidget* parent, QFormLayout* form, QWidget* feld, const QString& label, const char* name) {
        feld->setObjectName(QString::fromLatin1(name));
        auto* text = new QLabel(label, parent);
        text->setBuddy(feld);
        form->addRow(text, feld);
    };
    edtServerName = new QLineEdit(seite);
    zeile(seite, verbindung, edtServerName, QStringLiteral("Datenbank&rechner"), "edtServerName");
    edtServerPort = new QSpinBox(seite);
    edtServerPort->setRange(0, 99999);
    edtServerPort->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtServerPort->setMaximumWidth(100);
    zeile(seite, verbindung, edtServerPort, QStringLiteral("&Schnittstelle"), "edtServerPort");
    edtDatabaseName = new QLineEdit(seite);
    zeile(seite, verbindung, edtDatabaseName, QStringLiteral("Datenbank&name"), "edtDatabaseName");
    edtUserName = new QLineEdit(seite);
    zeile(seite, verbindung, edtUserName, QStringLiteral("Datenbank&benutzer"), "edtUserName");

    seite = Seite(QStringLiteral("tsDatenbank"), QStringLiteral("Datenbankserver &4"), 1);
    auto* datenbank = new QFormLayout(seite);
    datenbank->setRowWrapPolicy(QFormLayout::WrapAllRows);
    cbDatabaseIsService = new QCheckBox(QStringLiteral("Datenbank ist als &Dienst eingerichtet"), seite);
    cbDatabaseIsService->setObjectName("cbDatabaseIsService");
    datenbank->addRow(cbDatabaseIsService);
    edtDatabasePath = new QLineEdit(seite);
    zeile(seite, datenbank, edtDatabasePath, QStringLiteral("Datenbank&pfad"), "edtDatabasePath");

    seite = Seite(QStringLiteral("tsInternet"), QStringLiteral("Internetverbindung"), 11);
    auto* internet = new QVBoxLayout(seite);
    frameProxyConf1 = new TframeProxyConf(seite);
    frameProxyConf1->setObjectName("frameProxyConf1");
    frameProxyConf1->OptionenBeschriftung();
    internet->addWidget(frameProxyConf1);

    // Tag 0 means that no right is needed, so CheckRechte leaves this page open for every user. It
    // still has an explanation text, so opening it asks the question like the other pages after
    // the first.
    seite = Seite(QStringLiteral("tsOptionen"), QStringLiteral("Protokolldaten"), 0);
    auto* optionen = new QVBoxLayout(seite);
    auto* datenschutz = new QGroupBox(QStringLiteral("Datenschutz"), seite);
    datenschutz->setObjectName("gbDatenschutz");
    auto* gruppe = new QVBoxLayout(datenschutz);
    auto* monate = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Protokolldaten"), datenschutz);
    seLogBereinigenMonate = new QSpinBox(datenschutz);
    seLogBereinigenMonate->setObjectName("seLogBereinigenMonate");
    // The spin box forces every value into 2 to 24, including those set by code. The 6 below only
    // holds until Laden puts in the stored value.
    seLogBereinigenMonate->setRange(2, 24);
    seLogBereinigenMonate->setValue(6);
    label->setBuddy(seLogBereinigenMonate);
    monate->addWidget(label);
    monate->addWidget(seLogBereinigenMonate);
    monate->addWidget(new QLabel(QStringLiteral(" Monate aufbewahren"), datenschutz));
    monate->addStretch();
    gruppe->addLayout(monate);
    auto* hinweis1 = new QLabel(
        QStringLiteral("(Alle Einträge der Protokolltabelle LOG, die älter sind, werden automatisch gelöscht.)"),
        datenschutz);
    hinweis1->setWordWrap(true);
    gruppe->addWidget(hinweis1);
    cbLogMitsichern = new QCheckBox(QStringLiteral("Protokolltabelle mitsichern"), datenschutz);
    cbLogMitsichern->setObjectName("cbLogMitsichern");
    gruppe->addWidget(cbLogMitsichern);
    auto* hinweis2 = new QLabel(
        QStringLiteral("(Wenn markiert, enthält eine Datensicherung auch die Protokolltabelle LOG.)"), datenschutz);
    hinweis2->setWordWrap(true);
    gruppe->addWidget(hinweis2);
    optionen->addWidget(datenschutz);
    optionen->addStretch();

    // The school's number, which an installation would set: kept in the global file for every program.
    seite = Seite(QStringLiteral("tsSchule"), QStringLiteral("Schule"), 1);
    auto* schule = new QFormLayout(seite);
    schule->setRowWrapPolicy(QFormLayout::WrapAllRows);
    edtSchulnummer = new QLineEdit(seite);
    TSchulnummerDialog::NurZiffern(*edtSchulnummer);
    edtSchulnummer->setMaximumWidth(120);
    zeile(seite, schule, edtSchulnummer, QStringLiteral("Schul&nummer"), "edtSchulnummer");
    auto* hinweis3 = new QLabel(QStringLiteral("(Nur Ziffern. Sie gilt für alle Benutzer dieses Rechners und für "
                                               "Verko-Tool und CSV-Konverter.)"),
                                seite);
    hinweis3->setWordWrap(true);
    schule->addRow(hinweis3);

    // Unlike the cancel button, this one is not made by AddResultButton: OkClick decides itself
    // whether to call done, so that a refused folder leaves the dialog open with the entries
    // intact.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    QPushButton* abbrechen = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(abbrechen);
    layout->addLayout(ButtonRow({ok, abbrechen}));
    connect(ok, &QPushButton::clicked, this, &TOptionenForm::OkClick);
    // Connected only after all pages exist, because adding the first tab already changes the
    // current index and would otherwise call the slot during construction.
    connect(pcOptionen, &QTabWidget::currentChanged, this, &TOptionenForm::SeiteGewechselt);
    // 680 is a lower limit for the width: a hint of 600 gives 680, a hint of 800 stays 800. The
    // height follows the hint.
    resize(std::max(sizeHint().width(), 680), sizeHint().height());
}

// Defined here and not in the header because FOwnUi's deleter needs the complete IUserInteraction,
// which the header only declares.
TOptionenForm::~TOptionenForm() = default;

// The right is stored as the dynamic property "Tag" on the page widget, from where CheckRechte
// reads it back. The tab widget takes ownership of the page, and the caller only has to put a
// layout on it.
QWidget* TOptionenForm::Seite(const QString& name, const QString& caption, int tag) {
    auto* seite = new QWidget(pcOptionen);
    seite->setObjectName(name);
    seite->setProperty("Tag", tag);
    pcOptionen->addTab(seite, caption);
    return seite;
}

// Adds a row with a path field and a "..." button that opens a folder dialog titled `caption`.
// Returns the field, so that the caller can keep it for Laden and OkClick.
QLineEdit* TOptionenForm::Ordner(QWidget* seite, QFormLayout* layout, const QString& label, const char* name,
                                 const QString& caption) {
    auto* edit = new QLineEdit(seite);
    edit->setObjectName(QString::fromLatin1(name));
    auto* knopf = new QPushButton(QStringLiteral("..."), seite);
    // Swaps the three-letter prefix of the field's name: "edtReportPath" loses "edt" and the
    // button becomes "btnReportPath". A name without a prefix of that length would lose real
    // letters.
    knopf->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name).mid(3));
    // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
    // Enter key from Ok when they get the focus.
    knopf->setAutoDefault(false);
    knopf->setFixedWidth(32);
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(edit);
    reihe->addWidget(knopf);
    auto* text = new QLabel(label, seite);
    text->setBuddy(edit);
    layout->addRow(text, reihe);
    // The lambda runs long after this method has returned, so it copies `caption` and the field
    // pointer instead of referring to the parameters. The folder dialog starts at the path in the
    // field, or at "/" if that is empty. Cancelling yields an empty string, which leaves the field
    // as it was. On Windows a choice of C:/Daten/Berichte is entered as C:\Daten\Berichte.
    connect(knopf, &QPushButton::clicked, this, [this, edit, caption] {
        const QString start = edit->text().isEmpty() ? QStringLiteral("/") : edit->text();
        const QString ordner = QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
        if (!ordner.isEmpty())
            edit->setText(QDir::toNativeSeparators(ordner));
    });
    return edit;
}

// Laden has to come before exec, since the constructor leaves the fields unfilled. The result is
// that of the modal loop, mrOk once OkClick has gone through.
int TOptionenForm::Execute(QWidget* owner) {
    TOptionenForm dialog(Options(), owner);
    dialog.Laden();
    return dialog.exec();
}

// Overwrites whatever the fields hold, so calling it again discards unsaved entries. The rights
// are checked before the proxy frame loads, so the frame already knows its admin mode by then.
void TOptionenForm::Laden() {
    fbAdmin = false;
    FWechsel = true;
    pcOptionen->setCurrentIndex(0);
    FWechsel = false;
    edtReportPath->setText(FOptions.ReportPath());
    edtCustomReportPath->setText(FOptions.CustomReportPath());
    edtBackupPath->setText(FOptions.BackupPath());
    edtSerienBriefPath->setText(FOptions.SerienBriefPath());
    edtFotoExportDir->setText(FOptions.FotoExportDir());
    cbStoreBenutzerPassword->setChecked(FOptions.StoreBenutzerPassword());
    cbBenutzerAutoLogon->setChecked(FOptions.BenutzerAutoLogon());
    edtServerName->setText(FOptions.ServerName());
    edtServerPort->setValue(FOptions.ServerPort());
    edtDatabaseName->setText(FOptions.DatabaseName());
    edtUserName->setText(FOptions.UserName());
    cbDatabaseIsService->setChecked(FOptions.DatabaseIsService());
    edtDatabasePath->setText(FOptions.DatabasePath());
    // The spin edit itself shows at least 2.
    seLogBereinigenMonate->setValue(std::clamp(FOptions.LogBereinigenMonate(), 0, 24));
    cbLogMitsichern->setChecked(FOptions.LogMitsichern());
    edtSchulnummer->setText(FOptions.Schulnummer());
    CheckRechte();
    frameProxyConf1->Laden();
}

// Right 1 opens every page; otherwise a page opens by the right in its Tag, or freely with Tag 0.
// A user who has only right 4 gets pages 0, 1 and 5, while 2, 3, 4 and 6 stay locked.
void TOptionenForm::CheckRechte() {
    fbAdmin = AppData().HatRecht(1);
    for (int i = 0; i < pcOptionen->count(); ++i) {
        const int tag = pcOptionen->widget(i)->property("Tag").toInt();
        const bool frei = tag == 0 || fbAdmin || AppData().HatRecht(tag);
        pcOptionen->setTabEnabled(i, frei);
    }
    // Stricter than the page itself: right 1 or right 11 alone opens the internet page, but admin
    // mode in the frame takes both.
    frameProxyConf1->SetAdminModus(AppData().HatRecht(1) && AppData().HatRecht(11));
    // The fields follow the state of their page, taken from the tab and not computed again from
    // the rights. OkClick relies on this for the school number, which it ignores while the field
    // is disabled.
    const bool verbindung = pcOptionen->isTabEnabled(2);
    for (QWidget* feld : {static_cast<QWidget*>(edtServerName), static_cast<QWidget*>(edtServerPort),
                          static_cast<QWidget*>(edtDatabaseName), static_cast<QWidget*>(edtUserName)})
        feld->setEnabled(verbindung);
    cbDatabaseIsService->setEnabled(pcOptionen->isTabEnabled(3));
    edtDatabasePath->setEnabled(pcOptionen->isTabEnabled(3));
    edtSchulnummer->setEnabled(pcOptionen->isTabEnabled(6));
}

// Runs when the new page is already current, so declining means going back and not staying.
// Nothing remembers an earlier consent: returning to a page asks again. There are seven texts, so
// indexes 1 to 6 can ask; page 0, disabled pages and switches made while FWechsel is set pass
// silently.
void TOptionenForm::SeiteGewechselt(int index) {
    if (FWechsel || index <= 0 || index >= int(std::size(kErklaerungen)) || !pcOptionen->isTabEnabled(index))
        return;
    // Any result other than mrOk counts as a refusal, including closing the question. FWechsel
    // marks the switch back as the dialog's own.
    if (FWarnung(QStringLiteral("Experten Optionen"), QString::fromUtf8(kErklaerungen[index])) != mrOk) {
        FWechsel = true;
        pcOptionen->setCurrentIndex(0);
        FWechsel = false;
    }
}

// The folder check comes before the first setter, so a refusal leaves FOptions untouched and only
// the proxy settings are saved. Otherwise changed values go into FOptions, the options are written
// if needed, the proxy frame saves and the dialog closes with mrOk.
void TOptionenForm::OkClick() {
    const QString vorlagen = edtReportPath->text();
    // The empty text needs its own test because QDir takes an empty path as the current directory,
    // which would pass as existing.
    if (vorlagen.isEmpty() || !QDir(vorlagen).exists()) {
        FUi->Error(QString(), QStringLiteral("Das Vorlagenverzeichnis\r\n\"") + vorlagen +
                                  QStringLiteral("\" \r\nexistiert nicht! Bitte wählen \r\nSie einen korrektes "
                                                 "Verzeichnis!"));
        // The refused field lies on page 0, so that page is brought forward before the field gets
        // the focus; Ok may have been pressed on another page.
        FWechsel = true;
        pcOptionen->setCurrentIndex(0);
        FWechsel = false;
        edtReportPath->setFocus();
        frameProxyConf1->Speichern();
        return;
    }
    // These two are handed over without comparison. A stored 0 appears as 2 in the spin box, and
    // therefore reaches the options as 2 even if the user never opened the page.
    FOptions.SetLogBereinigenMonate(seLogBereinigenMonate->value());
    FOptions.SetLogMitsichern(cbLogMitsichern->isChecked());
    // Calls the setter only if the field differs from the stored value. Fields on locked pages go
    // through the same comparison: they still hold what Laden put there, so they normally compare
    // equal and nothing is set.
    auto text = [](QLineEdit* edit, const QString& wert, auto setzen) {
        if (edit->text() != wert)
            setzen(edit->text());
    };
    text(edtReportPath, FOptions.ReportPath(), [this](const QString& v) { FOptions.SetReportPath(v); });
    text(edtCustomReportPath, FOptions.CustomReportPath(),
         [this](const QString& v) { FOptions.SetCustomReportPath(v); });
    text(edtBackupPath, FOptions.BackupPath(), [this](const QString& v) { FOptions.SetBackupPath(v); });
    text(edtSerienBriefPath, FOptions.SerienBriefPath(), [this](const QString& v) { FOptions.SetSerienBriefPath(v); });
    text(edtFotoExportDir, FOptions.FotoExportDir(), [this](const QString& v) { FOptions.SetFotoExportDir(v); });
    text(edtServerName, FOptions.ServerName(), [this](const QString& v) { FOptions.SetServerName(v); });
    text(edtDatabaseName, FOptions.DatabaseName(), [this](const QString& v) { FOptions.SetDatabaseName(v); });
    text(edtUserName, FOptions.UserName(), [this](const QString& v) { FOptions.SetUserName(v); });
    text(edtDatabasePath, FOptions.DatabasePath(), [this](const QString& v) { FOptions.SetDatabasePath(v); });
    if (edtServerPort->value() != FOptions.ServerPort())
        FOptions.SetServerPort(edtServerPort->value());
    if (cbStoreBenutzerPassword->isChecked() != FOptions.StoreBenutzerPassword())
        FOptions.SetStoreBenutzerPassword(cbStoreBenutzerPassword->isChecked());
    if (cbBenutzerAutoLogon->isChecked() != FOptions.BenutzerAutoLogon())
        FOptions.SetBenutzerAutoLogon(cbBenutzerAutoLogon->isChecked());
    if (cbDatabaseIsService->isChecked() != FOptions.DatabaseIsService())
        FOptions.SetDatabaseIsService(cbDatabaseIsService->isChecked());
    // The number reaches the global file at once: the tool and the converter read it from there.
    const bool schulnummer = edtSchulnummer->isEnabled() && edtSchulnummer->text() != FOptions.Schulnummer();
    if (schulnummer)
        FOptions.SetSchulnummer(edtSchulnummer->text());
    // A new school number forces the write even if Changed reports nothing. `schulnummer` is
    // determined before SetSchulnummer is called, because afterwards field and option could no
    // longer be told apart.
    if (FOptions.Changed() || schulnummer)
        FOptions.Write();
    frameProxyConf1->Speichern();
    done(mrOk);
}
