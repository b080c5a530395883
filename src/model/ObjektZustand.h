#pragma once
// The state changes that frames and routines ask for by name, so that no caller sets a framework state directly:
// reading an object again, letting a list be read anew on its next use, taking values the database already holds,
// and bringing back an entry marked deleted.
#include <functional>

class TtiObject;
class TtiObjectList;

// An object known by its identifier only, or one to be read again, is read in full from its row.
void VollstaendigLesen(TtiObject& objekt);
// What an earlier read brought is dropped (a list's items go) and the object is read anew.
void NeuLesen(TtiObject& objekt);
// The list's items go and the list counts as unread: its next use reads it again.
void LesenVerwerfen(TtiObjectList& liste);
// Runs `aenderung`, which sets values the database holds already (written by statements of their own); the object's
// state, and with it whether it counts as changed, stays as it was.
void GespeichertUebernehmen(TtiObject& objekt, const std::function<void()>& aenderung);
// An entry marked deleted is kept after all: its next save writes it as an update.
void Reaktivieren(TtiObject& objekt);
