#pragma once
// The state changes that frames and routines ask for by name, so that no caller sets a framework state directly:
// reading an object by its identifier or again, letting a list be read anew on its next use, taking values the
// database already holds, bringing back an entry marked deleted, and taking back a change made in the program.
#include "opf/ObjectState.h"
#include "opf/Oid.h"

#include <functional>
#include <memory>

class TtiObject;
class TtiObjectList;

// An object known by its identifier only, or one to be read again, is read in full from its row.
void VollstaendigLesen(TtiObject& objekt);
// The object takes the identifier and is read in full from the row of it.
void NachKennungLesen(TtiObject& objekt, const TOID& id);
// A fresh object of class T read in full from the row with the identifier.
template <class T>
std::unique_ptr<T> NachKennungGelesen(const TOID& id) {
    auto objekt = std::make_unique<T>();
    NachKennungLesen(*objekt, id);
    return objekt;
}
// What an earlier read brought is dropped (a list's items go) and the object is read anew.
void NeuLesen(TtiObject& objekt);
// The list's items go and the list counts as unread: its next use reads it again.
void LesenVerwerfen(TtiObjectList& liste);
// Runs `aenderung`, which sets values the database holds already (written by statements of their own); the object's
// state, and with it whether it counts as changed, stays as it was.
void GespeichertUebernehmen(TtiObject& objekt, const std::function<void()>& aenderung);
// An entry marked deleted is kept after all: its next save writes it as an update.
void Reaktivieren(TtiObject& objekt);
// The object stands for a row the database holds, or is a stand-in whose values are never written (a copy of a
// stored person held by a membership, an entry of a key store): it counts as read and unchanged, so that saving
// what holds it writes nothing of it.
void AlsUnveraendertFuehren(TtiObject& objekt);
// A copy held as a row still to be written, with the identifier it was copied with: the save of what holds it
// inserts it.
void AlsNeuFuehren(TtiObject& objekt);
// A read object the tree lets go keeps its identifier only (posPK): its next use reads it fresh, and what it held
// is not kept in memory. A new object that was never stored keeps its state, having no row to read.
void NurKennungBehalten(TtiObject& objekt);
// A list of a new object filled by its read with what a new row starts with (one value per attribute type with the
// type's default): the read runs as for a new owner, and the list stays new, so that its save inserts the entries.
void NeuVorbelegen(TtiObjectList& liste);
// A change made in the program is taken back: `zuruecknehmen` puts the old values back (a deletion mark needs none)
// and the object's state returns to `vorher`, the one it had before the change, so that it counts as changed only
// if it did then.
void AenderungZuruecknehmen(TtiObject& objekt, TPerObjectState vorher, const std::function<void()>& zuruecknehmen = {});
