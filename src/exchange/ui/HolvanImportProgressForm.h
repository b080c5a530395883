#pragma once
// THolvanImportProgressForm: the progress and log window of the import from the other program: state, file,
// bar and counters while the run goes on, a coloured log of its info and warning lines, the warnings written to a
// file on the desktop at the end, the log saved as text or RTF, and the user's stop request for the importer.
// Shown without waiting during the run; its Fertig shows it modally until the user closes it.
#include "base/Log.h"
#include "exchange/HolvanImportFortschritt.h"

#include <QtWidgets/QDialog>

#include <functional>

class IUserInteraction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

class THolvanImportProgressForm : public QDialog, public IHolvanImportFortschritt {
    Q_OBJECT

public:
    THolvanImportProgressForm(QWidget* parent, IUserInteraction& ui);

    void Initialisieren() override;
    void LogInfo(const QString& text) override;
    void LogWarnung(const QString& text) override;
    void Speichern() override;
    void Fertig(bool fehler, const QString& meldung) override;

    void SetDatei(const QString& datei) override;
    void SetProgress(int position) override;
    void SetLehrer(int anzahl) override;
    void SetSchueler(int anzahl) override;
    void SetGelesen(int anzahl) override;
    void SetRecordCount(int anzahl) override { fRecordCount = anzahl; }
    void SetSpeichernCount(int anzahl) override { fSpeichernCount = anzahl; }
    void SetJahrgaenge(int anzahl) override { FJahrgaenge = anzahl; }
    void SetKlassen(int anzahl) override { FKlassen = anzahl; }
    bool Abbruch() const override { return FAbbruch; }
    void NachrichtenVerarbeiten() override;

    int Warnungen() const { return FWarnungen; }
    const QStringList& WarnungenTexte() const { return FWarnungenTexte; }
    // "Holvan-Import_Warnungen_" + time stamp + ".txt" goes here; the desktop folder unless a test sets another.
    void SetDesktopOrdner(const QString& ordner) { FDesktopOrdner = ordner; }
    QString WarnungenDatei() const { return FWarnungenDatei; }
    // How Fertig shows the window at the end; exec() unless a test sets another.
    void SetModalAnzeige(std::function<void()> anzeige) { FModalAnzeige = std::move(anzeige); }
    // The log as plain text (Windows-1252, CR LF) or as RTF.
    void ProtokollSpeichern(const QString& datei, bool rtf);
    // yyMMdd_HHmmss of the local time.
    static QString Zeitstempel();

    void reject() override;

private:
    void Zeile(const QString& text, const QColor& farbe, bool fett);
    void ProtokollSpeichernKlick();
    void SchreibeWarnungen();

    IUserInteraction& FUI;
    TLogger FLog;
    int fRecordCount = 0, fSpeichernCount = 0, FWarnungen = 0, FJahrgaenge = 0, FKlassen = 0;
    bool FAbbruch = false;
    bool FFertig = false;
    QStringList FWarnungenTexte;
    QString FDesktopOrdner;
    QString FWarnungenDatei;
    std::function<void()> FModalAnzeige;
    QLabel* lblImportDatei;
    QLabel* lblDateiName;
    QProgressBar* pgbGesamt;
    QLabel* lblWarnungen;
    QLabel* lblLehrer;
    QLabel* lblSchueler;
    QLabel* lblGelesen;
    QTextEdit* redLog;
    QPushButton* btnProtokollSpeichern;
    QPushButton* btnAbbrechen;
    QPushButton* btnFertig;
};
