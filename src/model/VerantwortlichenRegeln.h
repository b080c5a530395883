#pragma once
// The rules of a pupil's guardians that the guardian grid applies, without widgets: how many of them hold custody,
// the new guardian a user starts from, and the removal of a guardian with the check of the memberships that go with
// it (the question goes through IUserInteraction).
#include <memory>

class IUserInteraction;
class TSchueler;
class TVerantwortlicher;

namespace VerantwortlichenRegeln {

// The linked guardians (neither link nor guardian deleted) that hold custody.
int AnzahlErziehungsberechtigte(const TSchueler& schueler);

// A new guardian for the pupil: its surname, a copy of each of its main residences, the father when the first
// linked guardian is the mother, and no custody when two guardians already hold it.
std::unique_ptr<TVerantwortlicher> NeuerVerantwortlicher(const TSchueler& schueler);

// Marks the link of the pupil to the guardian deleted. A guardian of other pupils too is only unlinked; one who is
// the pupil's alone takes his memberships (parent bodies, conferences, school board) with him, which the user is
// asked about first ("Nein" keeps the link). False when the link stays (none, or "Nein").
bool VerantwortlichenEntfernen(TSchueler& schueler, TVerantwortlicher& verantwortlicher, IUserInteraction& user);

} // namespace VerantwortlichenRegeln
