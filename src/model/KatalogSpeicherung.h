#pragma once
// The save of a catalogue dialog: its lists in order, each in one transaction of its own, which writes every changed
// entry and ends with nothing of that list stored at the first entry the database refuses.
#include "model/SpeicherErgebnis.h"

#include <QtCore/QString>
#include <vector>

class TtiObjectList;

class TKatalogSpeicherung {
public:
    // Adds a list (not owned) to the save; `was` names it for the office ("Schulformen").
    TKatalogSpeicherung& Liste(TtiObjectList& liste, const QString& was);

    // Saves the lists in order. A failure of the first raises (nothing is stored then); a failure of a later one
    // ends the run: the outcome names the lists stored, the failed one and those after it, and these keep their
    // changes for the next save.
    TSpeicherErgebnis Ausfuehren() const;

private:
    struct TListe {
        TtiObjectList* Liste;
        QString Was;
    };
    std::vector<TListe> FListen;
};
