#pragma once
// What the import from the other program needs of its two windows: the progress and log window while a run goes
// on (IHolvanImportFortschritt) and the start dialog, the main window's lock and its refresh around a run
// (IHolvanImportOberflaeche). The shell's windows implement them; tests record them.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

enum THolvanImportOption : int {
    hioVerbose,
    hioSchuldatenImportieren,
    hioLehrerImportieren,
    hioLehrerSuchen,
    hioSchuelerImportieren,
    hioSchuelerSuchen,
    hioBilderKomprimieren,
    hioReparaturModus
};

// A set of options as one byte, bit n for the option of ordinal n.
class THolvanImportOptions {
public:
    constexpr THolvanImportOptions() = default;
    constexpr explicit THolvanImportOptions(quint8 bits) : FBits(bits) {}
    constexpr THolvanImportOptions(std::initializer_list<THolvanImportOption> optionen) {
        for (THolvanImportOption option : optionen)
            FBits |= quint8(1u << option);
    }
    constexpr bool Enthaelt(THolvanImportOption option) const { return FBits & (1u << option); }
    constexpr void Setze(THolvanImportOption option, bool an) {
        FBits = an ? quint8(FBits | (1u << option)) : quint8(FBits & ~(1u << option));
    }
    constexpr quint8 AsByte() const { return FBits; }
    constexpr bool operator==(const THolvanImportOptions&) const = default;

private:
    quint8 FBits = 0;
};

enum TDataCodePage : int { dcpOEM, dcpAnsi };

class IHolvanImportFortschritt {
public:
    virtual ~IHolvanImportFortschritt() = default;

    virtual void Initialisieren() = 0;
    virtual void LogInfo(const QString& text) = 0;
    virtual void LogWarnung(const QString& text) = 0;
    virtual void Speichern() = 0;
    // The end of a run: `fehler` is false after success, else `meldung` is the failure's message. The window then
    // stays open (modally) until the user closes it.
    virtual void Fertig(bool fehler, const QString& meldung) = 0;

    virtual void SetDatei(const QString& datei) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void SetLehrer(int anzahl) = 0;
    virtual void SetSchueler(int anzahl) = 0;
    virtual void SetGelesen(int anzahl) = 0;
    virtual void SetRecordCount(int anzahl) = 0;
    virtual void SetSpeichernCount(int anzahl) = 0;
    virtual void SetJahrgaenge(int anzahl) = 0;
    virtual void SetKlassen(int anzahl) = 0;
    // The user's stop request.
    virtual bool Abbruch() const = 0;
    // Repaints and lets pending window messages run, so that the stop button can be pressed.
    virtual void NachrichtenVerarbeiten() = 0;
};

class IHolvanImportOberflaeche {
public:
    virtual ~IHolvanImportOberflaeche() = default;

    // The start dialog with these proposals; false when the user cancels. On OK the values are the user's.
    virtual bool StartDialog(QString& verzeichnis, THolvanImportOptions& optionen, TDataCodePage& codePage,
                             QStringList& dateien) = 0;
    // A new progress window, shown without waiting; the importer frees it after the run.
    virtual std::unique_ptr<IHolvanImportFortschritt> OeffneFortschritt() = 0;
    virtual void HauptfensterAktiv(bool aktiv) = 0;
    // The main window refreshes its view (the F5 of the run's end).
    virtual void Aktualisieren() = 0;
};
