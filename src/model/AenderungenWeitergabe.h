#pragma once
// TAenderungenWeitergabe: before a changed pupil is saved, its changes are offered to the family: a changed address
// to the guardian addresses that were equal to the old one, a changed surname or name suffix to the guardians and
// to their other pupils (the siblings). Each offer is a question; nothing changes without Yes. Guardian changes go
// into the guardian objects (saved with the pupil); a sibling is saved at once through a pupil object of its own,
// and a failing sibling save reaches the caller. Guardians of the kinds legal guardian, youth office and foster
// parent never take part in the name offer. No widgets: the questions go through IUserInteraction.
#include <QtCore/QString>
#include <functional>
#include <vector>

class IUserInteraction;
class TAdresse;
class TOID;
class TSchueler;
class TVerantwortlicher;
class TVerantwortlicherSchuelerRef;

class TAenderungenWeitergabe {
public:
    // `kopie` is the pupil as last loaded or saved; none of the three is owned.
    TAenderungenWeitergabe(TSchueler& schueler, const TSchueler& kopie, IUserInteraction& user);

    // Every address in list order, then the name.
    void Ausfuehren();
    void AdresseAnVerantwortlicheUebertragen(TAdresse& adresse);
    void NamensaenderungUebertragen();
    // A guardian took the pupil's name (the guardian grid shows it after a refill).
    bool VerantwortlicheGeaendert() const { return FVerantwortlicheGeaendert; }

    // The kinds that never take part in the name offer.
    static bool VonNamensaenderungAusgenommen(int art);
    // Saves the sibling with the pupil's surname and suffix; by default a pupil object of its own is read by the
    // identifier, renamed, saved and freed (the model's objects of the sibling are not touched).
    std::function<void(const TOID& geschwister, const QString& nachname, const QString& namenszusatz)>
        GeschwisterSpeichern;

private:
    QString NamensFragen(const QString& nachname, const QString& namenszusatz) const;
    void GeschwisterFragen(TVerantwortlicher& verantwortlicher);

    TSchueler& FSchueler;
    const TSchueler& FKopie;
    IUserInteraction& FUser;
    std::vector<qint64> FBehandelt;
    bool FVerantwortlicheGeaendert = false;
};
