#pragma once
// TListFinder: resolves a catalogue entry from the texts of an import and, on a miss, ignores it, creates it or asks
// the user (through IUserInteraction). A created entry gets a new identifier, is added to its list, and the whole
// list is saved at once; save errors reach the caller.
#include "base/Exception.h"

#include <QtCore/QString>

class IUserInteraction;
class TBezeichnung;
class TBezeichnungenListe;
class TLehrmittelausleihe;
class TLehrmittelausleihenListe;
class TOrt;
class TOrteListe;
class TSchulform;
class TSchulformenListe;

enum TNotFoundOptions : int { nfoIgnore, nfoCreate, nfoAskUser, nfoAskWithNoToAll };

// The user answered No to all: the importing caller stops asking for the rest of its run.
class EDontAskAgain : public Exception {
public:
    EDontAskAgain() : Exception(QString()) {}
};

class TListFinder {
public:
    // By code first (code catalogues, when a code is given), then by designation; an entry is created only with a
    // code. With nfoAskWithNoToAll the answer No to all raises EDontAskAgain.
    static TBezeichnung* Find(const QString& kennzahl, const QString& bezeichnung, TNotFoundOptions options,
                              bool ignoreCase, TBezeichnungenListe& liste, IUserInteraction& ui);
    // A code-and-text element of an exchange file; a denomination's code "A" is looked up as "5".
    static TBezeichnung* FindCodeText(const QString& code, const QString& text, TBezeichnungenListe& liste,
                                      TNotFoundOptions options, bool ignoreCase, IUserInteraction& ui);
    // The school form of an exchange file: designation and code equal. Created only with nfoCreate, or with
    // nfoAskUser after a Yes.
    static TSchulform* Find(const QString& bezeichnung, int kennzahl, const QString& kuerzel, TSchulformenListe& liste,
                            TNotFoundOptions options, bool ignoreCase, IUserInteraction& ui);
    // A textbook-loan kind by designation; created as the school form is.
    static TLehrmittelausleihe* Find(const QString& bezeichnung, TLehrmittelausleihenListe& liste,
                                     TNotFoundOptions options, bool ignoreCase, IUserInteraction& ui);
    // A town: postcode exactly equal, name, town part and district equal; created as the school form is.
    static TOrt* Find(const QString& plz, const QString& name, TNotFoundOptions options, bool ignoreCase,
                      TOrteListe& liste, const QString& landkreis, const QString& ortsteil, IUserInteraction& ui);
};
