#pragma once
// TAktiveJahrgangsdatenListe: the year records of a group (the pupils in it), owned by the group.
#include "model/AktiveJahrgangsdaten.h"
#include "model/JahrgangsdatenListe.h"

class TFachVorgabe;

class TAktiveJahrgangsdatenListe
    : public TTypedObjectList<TAktiveJahrgangsdatenListe, TAktiveJahrgangsdaten, TJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TAktiveJahrgangsdatenListe();
    ~TAktiveJahrgangsdatenListe() override;

    // The owning group's kind of class; setting it marks nothing dirty.
    TKlassenverbandArt Klassenverbandart() const { return fKlassenverbandart; }
    void SetKlassenverbandart(TKlassenverbandArt value) { fKlassenverbandart = value; }

    // The framework's read; after a full read of the unread list, the pupils of the records read there and the
    // records' special-needs lists, for the whole list at once (model/ListenPersonen.h). A record only refers to its
    // pupil, so no walk reads the pupil through it.
    void Read() override;
    // The framework's key-only read; a group's unread list in a branch's group list is read with the unread lists of
    // all the branch's groups in one run ("ListenTask_ReadPK"), and when every branch of the school year has its
    // groups read, with those of all the year's groups, so that the tree, which captions them all, sends one
    // statement per school year instead of one per group. While the record filter is active each group reads alone.
    void ReadPK() override;

    using TTypedObjectList::Add;
    // Adds the record; with vorgabenDurchsetzen the owning group's subject rules (read first when unread) that
    // are not marked deleted are enforced on it, in list order. The result is the record's index.
    int Add(std::unique_ptr<TAktiveJahrgangsdaten> item, bool vorgabenDurchsetzen);
    // The rule on every record of the list, in list order; nothing for a rule marked deleted.
    void FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe);
    // Reads the enrolments of the group's stored records whose enrolments are unread, all in one run
    // ("BelegungenTask_Read": one statement for the group), the branch's courses they refer to first. Nothing for a
    // list that belongs to no group or has no unread enrolments.
    void BelegungenLesen();
    // Whether an enrolment of a record has a first or second mark; the list and the enrolments are read first
    // where they are unread.
    bool BewertungenVorhanden();

private:
    TKlassenverbandArt fKlassenverbandart = kvaSEK1;
};
