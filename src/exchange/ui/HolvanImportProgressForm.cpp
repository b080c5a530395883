/*
 * Shows the state, the counts and a coloured log of a running import, and keeps the window open at
 * the end until the user closes it. The importer drives it by calls on the same thread:
 * Initialisieren first, then log lines and counts, at last Fertig. A stop is only a flag that the
 * user's click sets and that the importer has to query. Log lines go both to the text field and to
 * the log file's logger; warnings are also collected and written as a text file after a successful
 * run.
 */
#include "exchange/ui/HolvanImportProgressForm.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "exchange/ui/RtfSchreiber.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtGui/QTextCursor>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Replaces an existing file and throws when opening, writing or flushing fails. The flush matters
// because QFile buffers: an error such as a full disk would otherwise first occur when the
// destructor closes the file, where it can't be reported.
void SchreibeDatei(const QString& datei, const QByteArray& inhalt) {
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size() || !f.flush())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(datei, f.errorString()));
}

} // namespace

THolvanImportProgressForm::THolvanImportProgressForm(QWidget* parent, IUserInteraction& ui)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FUI(ui),
      FLog(TLogger::Get(QStringLiteral("HolvanImport"))),
      FDesktopOrdner(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)) {
    // A desktop without its folder (no desktop session) has the home folder in its place.
    if (!QFileInfo(FDesktopOrdner).isDir())
        FDesktopOrdner = QDir::homePath();
    setObjectName(QStringLiteral("HolvanImportProgressForm"));
    setWindowTitle(QStringLiteral("Holvan-Daten importieren"));
    // Kept as a function so that the final display can be exchanged; Fertig returns at once when
    // it is empty.
    FModalAnzeige = [this] { exec(); };
    auto* layout = new QVBoxLayout(this);

    auto* status = new QGridLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:")), 0, 0);
    lblImportDatei = new QLabel(QStringLiteral("Importiere Datei"));
    lblImportDatei->setObjectName(QStringLiteral("lblImportDatei"));
    lblDateiName = new QLabel;
    lblDateiName->setObjectName(QStringLiteral("lblDateiName"));
    auto* zustand = new QHBoxLayout;
    zustand->addWidget(lblImportDatei);
    zustand->addWidget(lblDateiName, 1);
    status->addLayout(zustand, 0, 1);
    pgbGesamt = new QProgressBar;
    pgbGesamt->setObjectName(QStringLiteral("pgbGesamt"));
    pgbGesamt->setRange(0, 100);
    pgbGesamt->setValue(0);
    status->addWidget(pgbGesamt, 1, 0, 1, 2);
    lblWarnungen =
        new QLabel(QStringLiteral("Warnungen sind vorhanden. Bitte beachten Sie die Ausgabe im Fenster unten!"));
    lblWarnungen->setObjectName(QStringLiteral("lblWarnungen"));
    lblWarnungen->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblWarnungen->setWordWrap(true);
    lblWarnungen->hide();
    status->addWidget(lblWarnungen, 2, 0, 1, 2);
    status->addWidget(new QLabel(QStringLiteral("Lehrer(innen)")), 3, 0);
    lblLehrer = new QLabel;
    lblLehrer->setObjectName(QStringLiteral("lblLehrer"));
    status->addWidget(lblLehrer, 3, 1);
    status->addWidget(new QLabel(QStringLiteral("Schüler(innen)")), 4, 0);
    lblSchueler = new QLabel;
    lblSchueler->setObjectName(QStringLiteral("lblSchueler"));
    status->addWidget(lblSchueler, 4, 1);
    lblGelesen = new QLabel;
    lblGelesen->setObjectName(QStringLiteral("lblGelesen"));
    lblGelesen->hide();
    status->addWidget(lblGelesen, 5, 1);
    status->setColumnStretch(1, 1);
    layout->addLayout(status);

    redLog = new QTextEdit;
    redLog->setObjectName(QStringLiteral("redLog"));
    redLog->setReadOnly(true);
    redLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redLog->setLineWrapMode(QTextEdit::WidgetWidth);
    layout->addWidget(redLog, 1);

    auto* knoepfe = new QHBoxLayout;
    btnProtokollSpeichern = new QPushButton(QStringLiteral("Protokoll &speichern..."));
    btnProtokollSpeichern->setObjectName(QStringLiteral("btnProtokollSpeichern"));
    btnProtokollSpeichern->hide();
    btnAbbrechen = new QPushButton(QStringLiteral("Ab&brechen"));
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnFertig = new QPushButton(QStringLiteral("&Fertig"));
    btnFertig->setObjectName(QStringLiteral("btnFertig"));
    btnFertig->setEnabled(false);
    knoepfe->addWidget(btnProtokollSpeichern);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnAbbrechen);
    knoepfe->addWidget(btnFertig);
    layout->addLayout(knoepfe);

    // The click does not stop anything itself, it only leaves the request for the importer. The
    // button is disabled so that the user sees the request was taken and can't repeat it.
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] {
        FAbbruch = true;
        btnAbbrechen->setEnabled(false);
    });
    connect(btnFertig, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnProtokollSpeichern, &QPushButton::clicked, this, &THolvanImportProgressForm::ProtokollSpeichernKlick);
    SetLehrer(0);
    SetSchueler(0);
    resize(620, 480);
}

void THolvanImportProgressForm::reject() {
    // No close box: the window ends with its finish button. Escape during the run asks to stop, as
    // "Ab&brechen" does.
    if (btnAbbrechen->isVisible() && btnAbbrechen->isEnabled())
        btnAbbrechen->click();
}

void THolvanImportProgressForm::NachrichtenVerarbeiten() {
    repaint();
    // The import occupies the window's thread, so clicks on the stop button get through only while
    // events are processed here.
    QCoreApplication::processEvents();
}

void THolvanImportProgressForm::Zeile(const QString& text, const QColor& farbe, bool fett) {
    // Writes through a cursor of its own placed at the end, so a line is appended there even if
    // the user has clicked or selected something higher up in the log.
    QTextCursor cursor(redLog->document());
    cursor.movePosition(QTextCursor::End);
    // Colour and weight are set for each line; otherwise the text would take over the format
    // before it, and an information line after a warning would be red as well.
    QTextCharFormat format;
    format.setForeground(farbe);
    format.setFontWeight(fett ? QFont::Bold : QFont::Normal);
    // An empty document already has one block, so the first line uses it; a new block would leave
    // a blank line at the top.
    if (!redLog->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
    redLog->setTextCursor(cursor);
    redLog->ensureCursorVisible();
}

void THolvanImportProgressForm::LogInfo(const QString& text) {
    Zeile(QStringLiteral("INFO: ") + text, palette().color(QPalette::Text), false);
    FLog.Info(text);
}

void THolvanImportProgressForm::LogWarnung(const QString& text) {
    // Kept without the "WARNUNG: " prefix, because these texts become the lines of the warnings
    // file.
    FWarnungenTexte << text;
    Zeile(QStringLiteral("WARNUNG: ") + text, Qt::red, false);
    FLog.Warn(text);
    ++FWarnungen;
}

void THolvanImportProgressForm::SetDatei(const QString& datei) {
    // An empty name clears only the file name and leaves the current state text standing.
    if (!datei.isEmpty())
        lblImportDatei->setText(QStringLiteral("Importieren von "));
    lblDateiName->setText(datei);
}

void THolvanImportProgressForm::SetProgress(int position) {
    // The bar ignores values outside 0 to 100, so a position of 104 is shown as 100 and not
    // dropped.
    pgbGesamt->setValue(qBound(0, position, 100));
}

void THolvanImportProgressForm::SetLehrer(int anzahl) {
    lblLehrer->setText(QStringLiteral("%1 Lehrer(innen) importiert").arg(anzahl));
}

void THolvanImportProgressForm::SetSchueler(int anzahl) {
    // A set save count takes precedence over the record count: 5 with a save count of 20 reads
    // "5/20 Schüler(innen) gespeichert", even if the record count is known. Without either total
    // only the number itself is shown.
    if (fSpeichernCount > 0)
        lblSchueler->setText(QStringLiteral("%1/%2 Schüler(innen) gespeichert").arg(anzahl).arg(fSpeichernCount));
    else if (fRecordCount <= 0)
        lblSchueler->setText(QStringLiteral("%1 Schüler(innen) importiert").arg(anzahl));
    else
        lblSchueler->setText(QStringLiteral("%1/%2 Schüler(innen) importiert").arg(anzahl).arg(fRecordCount));
}

void THolvanImportProgressForm::SetGelesen(int anzahl) {
    lblGelesen->setVisible(fRecordCount > 0);
    lblGelesen->setText(QStringLiteral("%1/%2 Schüler(innen) gelesen").arg(anzahl).arg(fRecordCount));
}

void THolvanImportProgressForm::Initialisieren() {
    // Clears a stop request left from an earlier run, which would otherwise end the new one, and
    // makes the button usable again.
    FAbbruch = false;
    btnAbbrechen->setEnabled(true);
    lblImportDatei->setText(QStringLiteral("Initialisieren..."));
    lblDateiName->clear();
    repaint();
}

void THolvanImportProgressForm::Speichern() {
    lblImportDatei->setText(QStringLiteral("Speichere Daten..."));
    lblDateiName->clear();
    repaint();
}

// Ends the run for good and, through the modal display, returns only after the user has closed the
// window. The warnings note and the warnings file belong to the successful end; after a failure
// the warnings stand in the log alone.
void THolvanImportProgressForm::Fertig(bool fehler, const QString& meldung) {
    FFertig = true;
    btnAbbrechen->setEnabled(false);
    btnFertig->setEnabled(true);
    lblDateiName->clear();
    if (fehler) {
        lblImportDatei->setText(QStringLiteral("Fehler"));
        btnFertig->setText(QStringLiteral("Schließen"));
        Zeile(QStringLiteral("FEHLER: ") + meldung, Qt::red, true);
        Zeile(QStringLiteral("Import abgebrochen"), Qt::red, true);
        FLog.Error(meldung);
        FLog.Error(QStringLiteral("Import abgebrochen"));
    } else {
        lblImportDatei->setText(QStringLiteral("Fertig"));
        Zeile(QStringLiteral("Import erfolgreich abgeschlossen"), QColor(0, 128, 0), false);
        if (FWarnungen > 0) {
            Zeile(FWarnungen == 1 ? QStringLiteral("1 Warnung ist vorhanden")
                                  : QStringLiteral("%1 Warnungen sind vorhanden").arg(FWarnungen),
                  Qt::red, false);
            lblWarnungen->show();
            SchreibeWarnungen();
        }
    }
    btnProtokollSpeichern->setVisible(!redLog->document()->isEmpty());
    btnFertig->setDefault(true);
    btnFertig->setFocus();
    if (FModalAnzeige)
        FModalAnzeige();
}

void THolvanImportProgressForm::SchreibeWarnungen() {
    // Errors are caught here because the import itself has succeeded and Fertig still has to set
    // its buttons and show the window.
    try {
        FWarnungenDatei =
            QDir(FDesktopOrdner)
                .filePath(QStringLiteral("Holvan-Import_Warnungen_") + Zeitstempel() + QStringLiteral(".txt"));
        // Each warning ends with a Windows line break, the last one too: "A" and "B" become
        // "A\r\nB\r\n".
        SchreibeDatei(FWarnungenDatei, ToCp1252(FWarnungenTexte.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    } catch (const Exception& e) {
        // The member must not name a file that could not be written.
        FWarnungenDatei.clear();
        FUI.Error(QString(), QStringLiteral("Die vom Import generierten Dateien konnten nicht auf dem Desktop "
                                            "gespeichert werden.\r\n") +
                                 e.Message());
    }
}

QString THolvanImportProgressForm::Zeitstempel() {
    // Year, month and day come first, so names sort by time within a century, and there is no
    // colon, which Windows does not allow in file names.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_HHmmss"));
}

// Writes the log either as RTF from the document or as plain text in code page 1252, where the
// colours are lost. Write errors go to the caller as exceptions.
void THolvanImportProgressForm::ProtokollSpeichern(const QString& datei, bool rtf) {
    if (rtf) {
        SchreibeDatei(datei, RtfAusDokument(*redLog->document()));
        return;
    }
    QString text = redLog->toPlainText();
    // toPlainText separates lines by "\n" alone, so the breaks are widened before the final one is
    // added.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    SchreibeDatei(datei, ToCp1252(text + QStringLiteral("\r\n")));
}

void THolvanImportProgressForm::ProtokollSpeichernKlick() {
    const QString txt = QStringLiteral("Nur Text (*.txt)");
    const QString rtf = QStringLiteral("Rich-Text-Format (*.rtf)");
    QFileDialog dialog(this, QStringLiteral("Importprotokoll speichern"), FDesktopOrdner,
                       txt + QStringLiteral(";;") + rtf);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Holvan-Import_") + Zeitstempel());
    // The proposed name has no extension, so the dialog appends the default suffix. It has to
    // follow the chosen filter, or an RTF log would be saved as ".txt".
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, rtf](const QString& filter) {
        dialog.setDefaultSuffix(filter == rtf ? QStringLiteral("rtf") : QStringLiteral("txt"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        // The chosen filter decides the format, not the extension the user types.
        ProtokollSpeichern(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == rtf);
    } catch (const Exception& e) {
        FUI.Error(QString(), e.Message());
    }
}
