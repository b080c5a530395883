#pragma once
// Where the person search's choice lies in the navigation tree: the view changes the tree needs before it can show
// the person (A everything, B leavers shown, C the filter off) and the path to the person's node as pairs of class
// name and identifier from the top. The class names are those the model's classes report (TtiObject::ClassName).
#include "opf/Oid.h"

#include <QtCore/QString>
#include <utility>
#include <vector>

// What the search dialog handed back after OK. The reference identifiers: for a pupil those of its year record
// (SchuljahrId ... JahrgangsdatenId, with -1 or null for a pupil without group), for a guardian those of the
// pupil's year record that the guardian reference names.
struct TPersonenSuchErgebnis {
    enum TArt { Keine, Schueler, Lehrer, Verantwortlicher };
    TArt Art = Keine;
    TOID PersonId; // the pupil or the teacher
    TOID SchuljahrId, SchulgliederungId, GruppeId, JahrgangsdatenId;
    TOID SJID, SGID;
    bool Abgaenger = false;
    bool GruppeKomplett = false;
};

// The view as the options and the application data hold it.
struct TSuchAnsicht {
    int Ansicht = 0; // TNavigationTreeContent::ErmittleAnsicht
    QString Schuljahr, Schulgliederung;
    TOID AktuellesSchuljahr;
};

// The identifiers of the list nodes the path passes.
struct TSuchPfadKontext {
    TOID Schule, SchuljahrListe, SchuelerOhneZuordnungListe, LehrerListe;
};

enum TAnsichtsAenderung : unsigned {
    aaKeine = 0,
    aaAllesZeigen = 1,     // A: no school year, no branch
    aaAbgaengerZeigen = 2, // B: leavers shown
    aaFilterAus = 4,       // C: the record filter switched off
};

using TSuchPfad = std::vector<std::pair<QString, TOID>>;

// A valid identifier that is not -1 (the group of pupils without group).
bool SuchIdGesetzt(const TOID& id);
// The changes the choice needs in the current view (A by the kind of person and the view, B for a leaver whose
// whole group was not asked for).
unsigned PersonenSuchAenderungen(const TPersonenSuchErgebnis& ergebnis, const TSuchAnsicht& ansicht);
// The path to the person's node in the view that holds after the changes.
TSuchPfad PersonenSuchPfadFuer(const TPersonenSuchErgebnis& ergebnis, int ansicht, const TSuchPfadKontext& kontext);
