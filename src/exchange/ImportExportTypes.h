#pragma once
// What the exchange file mapper needs from the user interface, as interfaces of its own, so that the mapping
// stays free of widgets: the answers of the two import conflict questions and the progress display. The dialogs
// and the progress window implement them (src/exchange/ui); tests script them.
#include "opf/Oid.h"

#include <QtCore/QString>
#include <functional>

class TJahrgangsdaten;
class TSchueler;
class TXMLSchueler;

// The kind of progress display of a write or an import.
enum TImportExportArt { ieaImportNoProgress, ieaExportNoProgress, ieaImportProgress, ieaExportProgress };

// What happens to a pupil of the file whose ident number is already stored.
enum TVorhandenBehandlung { vbUeberschreiben, vbNurJahrgangsdaten, vbUeberspringen, vbNeuerSchueler, vbAbort };

// What happens to a year record of the file that matches a stored record of the pupil.
enum TJahrgangsdatenBehandlung { jdUeberspringen, jdZusaetzlich, jdUeberschreiben, jdNurBelegungen };

class IImportEntscheidung {
public:
    virtual ~IImportEntscheidung() = default;
    // ASchueler: the stored pupil; AXMLSchueler: the file's element.
    virtual TVorhandenBehandlung SchuelerVorhanden(const TSchueler& ASchueler, const TXMLSchueler& AXMLSchueler) = 0;
    // AJahrgangsdaten: the stored record the file's record matched.
    virtual TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten& AJahrgangsdaten) = 0;
};

// The progress window of one write or import: opened at its start, closed at its end (also after a failure).
// While it is open the program's other windows take no input.
class IExportProgress {
public:
    virtual ~IExportProgress() = default;
    // AExporting: caption and label prefix of an export, else of an import.
    virtual void Open(bool AExporting) = 0;
    virtual void SetImportExportArt(TImportExportArt AArt) = 0;
    // Makes the window visible (only for more than one pupil).
    virtual void Show() = 0;
    virtual void SetMax(int AValue) = 0;
    virtual void Progress(int AValue, const QString& AMsg) = 0;
    virtual void Progress2(int AValue, const QString& AMsg, const QString& AMsg2) = 0;
    // Hides the mouse cursor (true) for the kinds without progress, and shows it again (false).
    virtual void HideCursor(bool AHide) = 0;
    virtual void Close() = 0;
};

// No window at all: the tool, the converter's batch runs and tests that do not look at the progress.
class TNoExportProgress : public IExportProgress {
public:
    void Open(bool) override {}
    void SetImportExportArt(TImportExportArt) override {}
    void Show() override {}
    void SetMax(int) override {}
    void Progress(int, const QString&) override {}
    void Progress2(int, const QString&, const QString&) override {}
    void HideCursor(bool) override {}
    void Close() override {}
};

class IUserInteraction;

// What the import mappers ask: the catalogue questions go to the user interaction, the year-record conflict to
// the decider.
struct TXMLImportKontext {
    TXMLImportKontext(IUserInteraction& ui, IImportEntscheidung& entscheidung) : UI(ui), Entscheidung(entscheidung) {}
    IUserInteraction& UI;
    IImportEntscheidung& Entscheidung;
    // Called before a stored guardian is looked for by names and one address, and with the identifier of the one
    // found before it is read: an import that holds pupils back to save them together saves them first when one
    // of their guardians could be meant.
    std::function<void(const QString& nachname, const QString& rufname, const QString& strasse, const QString& plz)>
        VorVerantwortlichenSuche;
    std::function<void(const TOID& id)> VerantwortlicherGefunden;
    // True when the answer of that search is known already (looked up with others in one statement): the guardian's
    // identifier, or a null one when there is none.
    std::function<bool(const QString& nachname, const QString& rufname, const QString& strasse, const QString& plz,
                       TOID& treffer)>
        VerantwortlicherVorab;
};
