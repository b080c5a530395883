/*
 * Lets the user choose the folder, the year file, the options and the code page of an import, and
 * hands them out once the dialog was accepted. Each change of the folder text checks the folder
 * and refills the year list, and both steps decide whether the start button is enabled. Folder and
 * options are stored only when the import is started, while the selected files and the code page
 * are read straight from the widgets. Callers therefore set folder and options before exec and
 * read the results after it, while the dialog still exists.
 */
#include "exchange/ui/HolvanImportForm.h"

#include "exchange/HolvanImporter.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The box is created without a parent; adding it to the layout of a group box makes it a child of
// that group box, which then deletes it.
QCheckBox* NeueBox(const QString& text, const QString& name) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

} // namespace

THolvanImportForm::THolvanImportForm(QWidget* parent, TZusatzWarnung zusatzWarnung)
    : QDialog(parent), FZusatzWarnung(std::move(zusatzWarnung)) {
    setObjectName(QStringLiteral("HolvanImportForm"));
    setWindowTitle(QStringLiteral("Holvan-Daten importieren"));
    auto* layout = new QVBoxLayout(this);

    auto* erklaerung = new QLabel(QStringLiteral(
        "Hier können Sie den Datenbestand von Holvan für Windows ab v3.98 für die Verwendung mit Verko importieren. "
        "Aufgrund der unterschiedlichen Strukturen der Programme, ist dieser Vorgang gewissen Einschränkungen "
        "unterworfen. Bitte lesen Sie dazu auch den entsprechenden Abschnitt in der Dokumentation."));
    erklaerung->setObjectName(QStringLiteral("lblErklaerung"));
    erklaerung->setWordWrap(true);
    layout->addWidget(erklaerung);

    auto* verzeichnisZeile = new QHBoxLayout;
    auto* lblVerzeichnis = new QLabel(QStringLiteral("Holvan-&Verzeichnis"));
    edtHolvanVerzeichnis = new QLineEdit;
    edtHolvanVerzeichnis->setObjectName(QStringLiteral("edtHolvanVerzeichnis"));
    // The "&" in the label's text works as a shortcut only through the buddy: it moves the focus
    // to the edit.
    lblVerzeichnis->setBuddy(edtHolvanVerzeichnis);
    btnVerzeichnisWahl = new QPushButton(QStringLiteral("…"));
    btnVerzeichnisWahl->setObjectName(QStringLiteral("btnVerzeichnisWahl"));
    // Push buttons are wide by default. The limit is the width of two ellipses in the current font
    // plus 16 pixels, so 24 pixels of text would allow 40.
    btnVerzeichnisWahl->setMaximumWidth(btnVerzeichnisWahl->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    verzeichnisZeile->addWidget(lblVerzeichnis);
    verzeichnisZeile->addWidget(edtHolvanVerzeichnis, 1);
    verzeichnisZeile->addWidget(btnVerzeichnisWahl);
    layout->addLayout(verzeichnisZeile);

    lblVerzeichnisUngueltig = new QLabel(QStringLiteral("Verzeichnis existiert nicht!"));
    lblVerzeichnisUngueltig->setObjectName(QStringLiteral("lblVerzeichnisUngueltig"));
    lblVerzeichnisUngueltig->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(lblVerzeichnisUngueltig);

    auto* mitte = new QHBoxLayout;
    auto* dateien = new QGroupBox(QStringLiteral("&Dateien"));
    dateien->setObjectName(QStringLiteral("grpDateien"));
    auto* dateienLayout = new QVBoxLayout(dateien);
    auto* lblJahrgaenge = new QLabel(QStringLiteral("Folgende Jahrgänge importieren:"));
    lbxJahrgaenge = new QListWidget;
    lbxJahrgaenge->setObjectName(QStringLiteral("lbxJahrgaenge"));
    // With single selection ImportFiles returns at most one name, although its type is a list.
    lbxJahrgaenge->setSelectionMode(QAbstractItemView::SingleSelection);
    lblJahrgaenge->setBuddy(lbxJahrgaenge);
    dateienLayout->addWidget(lblJahrgaenge);
    dateienLayout->addWidget(lbxJahrgaenge);
    mitte->addWidget(dateien, 1);

    auto* rechts = new QVBoxLayout;
    auto* optionen = new QGroupBox(QStringLiteral("Optionen"));
    optionen->setObjectName(QStringLiteral("grpOptionen"));
    auto* optionenLayout = new QVBoxLayout(optionen);
    cbxLehrer = NeueBox(QStringLiteral("&Lehrer(innen) importieren"), QStringLiteral("cbxLehrerImportieren"));
    cbxSchueler = NeueBox(QStringLiteral("&Schüler(innen) importieren"), QStringLiteral("cbxSchuelerImportieren"));
    cbxVerbose = NeueBox(QStringLiteral("Ausführliche &Meldungen anzeigen"), QStringLiteral("cbxVerbose"));
    cbxReparatur = NeueBox(QStringLiteral("&Reparatur-Import"), QStringLiteral("cbxReparaturImport"));
    for (QCheckBox* box : {cbxLehrer, cbxSchueler, cbxVerbose, cbxReparatur})
        optionenLayout->addWidget(box);
    rechts->addWidget(optionen);

    auto* codepage = new QGroupBox(QStringLiteral("Codepage"));
    codepage->setObjectName(QStringLiteral("rgCodepage"));
    auto* codepageLayout = new QHBoxLayout(codepage);
    rbOEM = new QRadioButton(QStringLiteral("OEM"));
    rbOEM->setObjectName(QStringLiteral("rbOEM"));
    rbANSI = new QRadioButton(QStringLiteral("ANSI"));
    rbANSI->setObjectName(QStringLiteral("rbANSI"));
    // Radio buttons with the same parent exclude each other, so one of the two is always checked
    // from here on and CodePage needs to test only one of them.
    rbANSI->setChecked(true);
    codepageLayout->addWidget(rbOEM);
    codepageLayout->addWidget(rbANSI);
    rechts->addWidget(codepage);
    rechts->addStretch(1);
    mitte->addLayout(rechts);
    layout->addLayout(mitte, 1);

    auto* knoepfe = new QHBoxLayout;
    auto* btnGrid = new QPushButton(QStringLiteral("Grid"));
    btnGrid->setObjectName(QStringLiteral("btnGrid"));
    btnGrid->hide();
    btnStarten = new QPushButton(QStringLiteral("Import starten"));
    btnStarten->setObjectName(QStringLiteral("btnStarten"));
    btnStarten->setDefault(true);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    knoepfe->addWidget(btnGrid);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnStarten);
    knoepfe->addWidget(btnAbbrechen);
    layout->addLayout(knoepfe);

    connect(edtHolvanVerzeichnis, &QLineEdit::textChanged, this, &THolvanImportForm::VerzeichnisGeaendert);
    connect(btnVerzeichnisWahl, &QPushButton::clicked, this, &THolvanImportForm::VerzeichnisWaehlen);
    // Connected to clicked and not to toggled, since clicked comes only from the user. Presetting
    // the box in SetImportOptions, or taking the tick back after a refusal, must not bring up the
    // warning.
    connect(cbxReparatur, &QCheckBox::clicked, this, &THolvanImportForm::ReparaturGeklickt);
    connect(btnStarten, &QPushButton::clicked, this, &THolvanImportForm::Starten);
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edtHolvanVerzeichnis, btnVerzeichnisWahl);
    setTabOrder(btnVerzeichnisWahl, lbxJahrgaenge);
    setTabOrder(lbxJahrgaenge, cbxLehrer);
    setTabOrder(cbxLehrer, cbxSchueler);
    setTabOrder(cbxSchueler, cbxVerbose);
    setTabOrder(cbxVerbose, cbxReparatur);
    setTabOrder(cbxReparatur, rbOEM);
    setTabOrder(rbOEM, rbANSI);
    setTabOrder(rbANSI, btnStarten);
    setTabOrder(btnStarten, btnAbbrechen);
    resize(560, 360);
    // The edit is still empty here, so the dialog starts with the red note, an empty list and a
    // disabled start button until a folder is set.
    PruefeVerzeichnis();
    FuelleJahrgaenge();
}

void THolvanImportForm::SetImportDir(const QString& value) {
    FImportDir = value;
    // A changed text emits textChanged, which refills the year list through VerzeichnisGeaendert.
    // An unchanged text emits nothing, so the folder is checked explicitly afterwards.
    edtHolvanVerzeichnis->setText(value);
    PruefeVerzeichnis();
}

void THolvanImportForm::SetImportOptions(THolvanImportOptions value) {
    // The whole set is kept, because Starten changes only the options it has boxes for; the others
    // come back to the caller unchanged.
    FImportOptions = value;
    cbxVerbose->setChecked(value.Enthaelt(hioVerbose));
    cbxLehrer->setChecked(value.Enthaelt(hioLehrerImportieren));
    cbxSchueler->setChecked(value.Enthaelt(hioSchuelerImportieren));
    cbxReparatur->setChecked(value.Enthaelt(hioReparaturModus));
}

QStringList THolvanImportForm::ImportFiles() const {
    QStringList dateien;
    for (const QListWidgetItem* item : lbxJahrgaenge->selectedItems())
        dateien << item->text();
    return dateien;
}

TDataCodePage THolvanImportForm::CodePage() const {
    return rbOEM->isChecked() ? dcpOEM : dcpAnsi;
}

bool THolvanImportForm::PruefeVerzeichnis() {
    const QString text = edtHolvanVerzeichnis->text();
    // A relative name is resolved against the program's current directory. The start button is
    // enabled here on the strength of the folder alone; whether it holds year files is decided by
    // FuelleJahrgaenge, which therefore has to run after this check.
    const bool existiert = !text.isEmpty() && QFileInfo(text).isDir();
    btnStarten->setEnabled(existiert);
    lblVerzeichnisUngueltig->setVisible(!existiert);
    return existiert;
}

void THolvanImportForm::showEvent(QShowEvent* event) {
    // Reads the list again at each showing, so that the start button depends on the files found
    // and not just on the folder check with which SetImportDir ends.
    FuelleJahrgaenge();
    QDialog::showEvent(event);
}

void THolvanImportForm::FuelleJahrgaenge() {
    lbxJahrgaenge->clear();
    const QStringList dateien =
        PruefeVerzeichnis() ? THolvanImporter::JahrgangsDateien(edtHolvanVerzeichnis->text()) : QStringList();
    lbxJahrgaenge->addItems(dateien);
    // An existing folder without year files also ends here: the red note stays hidden, but the
    // start button that the folder check has just enabled is disabled again.
    if (dateien.isEmpty()) {
        lbxJahrgaenge->setEnabled(false);
        btnStarten->setEnabled(false);
        return;
    }
    lbxJahrgaenge->setCurrentRow(0);
    // The first file is preselected, so that an import started at once has a year to work on.
    lbxJahrgaenge->item(0)->setSelected(true);
    lbxJahrgaenge->setEnabled(true);
    btnStarten->setEnabled(true);
}

void THolvanImportForm::VerzeichnisGeaendert() {
    // Runs on each keystroke. While a path is being typed it often names no folder yet; the list
    // is then emptied so that no files of the previous folder stay selectable. The check itself
    // has already disabled the start button.
    if (PruefeVerzeichnis()) {
        FuelleJahrgaenge();
    } else {
        lbxJahrgaenge->clear();
        lbxJahrgaenge->setEnabled(false);
    }
}

void THolvanImportForm::VerzeichnisWaehlen() {
    const QString gewaehlt = QFileDialog::getExistingDirectory(this, QStringLiteral("Holvan-Verzeichnis auswählen"),
                                                               edtHolvanVerzeichnis->text());
    // The result is empty when the user cancels, and the old path then stays. Otherwise setting
    // the text triggers the check and the refill through textChanged. On Windows "C:/Holvan" is
    // entered as "C:\Holvan".
    if (!gewaehlt.isEmpty())
        edtHolvanVerzeichnis->setText(QDir::toNativeSeparators(gewaehlt));
}

void THolvanImportForm::ReparaturGeklickt(bool an) {
    // The parameter is the state after the click. Without a warning function the repair import
    // counts as refused, so it can't be switched on unasked.
    if (an &&
        !(FZusatzWarnung && FZusatzWarnung(QStringLiteral("Reparatur-Import"),
                                           QStringLiteral("Der Reparatur-Import sorgt für den nachträglichen "
                                                          "Import der Bilder, sowie die Korrektur fehlerhaft "
                                                          "importierter Fremdsprachenbelegungen.\rDieser "
                                                          "nachträgliche Import erfordert etwas mehr Zeit, als "
                                                          "es bei dem ursprünglichen Import der Fall war.\r\r"
                                                          "Vor dem Ausführen des Reparatur-Imports sollte in "
                                                          "jedem Fall eine Datensicherung vorgenommen werden.")))) {
        cbxReparatur->setChecked(false);
        return;
    }
    // In repair mode both boxes show the partial state and are locked. Angehakt counts that state
    // as not ticked, so Starten turns off the teacher and pupil options and leaves the repair
    // option on. Switching repair off ticks both boxes, whatever they showed before.
    for (QCheckBox* box : {cbxLehrer, cbxSchueler}) {
        box->setTristate(an);
        box->setCheckState(an ? Qt::PartiallyChecked : Qt::Checked);
        box->setEnabled(!an);
    }
}

bool THolvanImportForm::Angehakt(const QCheckBox* box) {
    // isChecked is also true for a partially checked box, so the exact state is compared.
    return box->checkState() == Qt::Checked;
}

void THolvanImportForm::Starten() {
    // The folder may have been removed since the last change of the text, so it is checked once
    // more before anything is stored.
    if (!PruefeVerzeichnis())
        return;
    QString verzeichnis = edtHolvanVerzeichnis->text();
    // Trailing separators of either kind are cut, so "C:\Holvan\\" becomes "C:\Holvan". The size
    // test keeps a lone "/", which would otherwise turn into an empty path.
    while (verzeichnis.size() > 1 &&
           (verzeichnis.endsWith(QLatin1Char('/')) || verzeichnis.endsWith(QLatin1Char('\\'))))
        verzeichnis.chop(1);
    // Folder and options are taken over only here; after a cancel the getters still return what
    // the setters stored.
    FImportDir = verzeichnis;
    FImportOptions.Setze(hioVerbose, Angehakt(cbxVerbose));
    // The teacher box also decides whether teachers are matched: without it a second run adds every teacher again.
    FImportOptions.Setze(hioLehrerImportieren, Angehakt(cbxLehrer));
    FImportOptions.Setze(hioLehrerSuchen, Angehakt(cbxLehrer));
    FImportOptions.Setze(hioSchuelerImportieren, Angehakt(cbxSchueler));
    FImportOptions.Setze(hioReparaturModus, Angehakt(cbxReparatur));
    accept();
}
