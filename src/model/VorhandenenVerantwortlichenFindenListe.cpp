/*
 * Searches existing guardians through a temporary list: the search values go into its fields, Read
 * runs the search, and the result is taken out before the list is destroyed.
 */
#include "model/VorhandenenVerantwortlichenFindenListe.h"

std::unique_ptr<TVerantwortlicher> TVorhandenenVerantwortlichenFindenListe::Finden(const QString& nachname,
                                                                                   const QString& rufname,
                                                                                   const QString& strasse,
                                                                                   const QString& plz) {
    TVorhandenenVerantwortlichenFindenListe liste;
    liste.FNachname = nachname;
    liste.fRufname = rufname;
    liste.FStrasse = strasse;
    liste.FPLZ = plz;
    liste.Read();
    if (liste.IsEmpty())
        return nullptr;
    // Extract passes ownership out of the list, so the guardian outlives it.
    std::unique_ptr<TtiObject> erster = liste.Extract(liste.First());
    return std::unique_ptr<TVerantwortlicher>(static_cast<TVerantwortlicher*>(erster.release()));
}

std::vector<TOID> TVorhandenenVerantwortlichenFindenListe::AlleFinden(const std::vector<TSuche>& suchen) {
    if (suchen.empty())
        return {};
    TVorhandenenVerantwortlichenFindenListe liste;
    liste.FSuchen = suchen;
    // One null identifier per search must exist before Read, because SetTreffer ignores positions
    // beyond the vector; entry i answers search i.
    liste.FTreffer.assign(suchen.size(), TOID());
    liste.Read();
    return liste.FTreffer;
}
