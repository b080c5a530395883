#pragma once
// The two commands of the main window's school-branch and school-year popups that export to the other program:
// "Schulgliederung im DBF-Format (Holvan) exportieren..." and "Lernmittel (ausleihe.csv/.dbf/.mdb/.accdb)
// exportieren...". The window hands in the popup's node object and its own steps (changes check, frame release,
// refresh), so that the commands stay free of the window's classes.
#include "exchange/ExportZiel.h"

#include <functional>

class IUserInteraction;
class TtiObject;

struct TExportBefehlUmgebung {
    IUserInteraction& UI;
    IExportDateiAuswahl& Dateien;
    IExportFortschritt& Fortschritt;
    // The changes check of the detail frame: false ends the command.
    std::function<bool()> AenderungenPruefen;
    // The frame release before the export (cdvOther, frame freed): false exports nothing.
    std::function<bool()> FrameFreigeben;
    // The window's refresh with flushed data.
    std::function<void()> Aktualisieren;
};

// The node's branch or school year is exported; the refresh follows in every case, also after a failure (which
// goes on to the caller) and when nothing was exported. A node of another kind exports nothing.
void actHolvanExportExecute(TtiObject* knoten, TExportBefehlUmgebung& umgebung);
// After the changes check the same with the lending export; the refresh follows only when the frame release
// succeeded (then also after a failure).
void actHolvanLehrmittelExportExecute(TtiObject* knoten, TExportBefehlUmgebung& umgebung);
