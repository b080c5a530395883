#pragma once
// TAktiveJahrgangsdaten: a year record as seen from its group, an item of the group's year-record list. So far
// what the groups need of it: the group's grade level and kind of class as the function-list readers deliver
// them, the level inside a combined class, and the enforcement of a subject rule on its enrolments.
#include "model/Jahrgangsdaten.h"
#include "model/VersetzungsOptionen.h"

#include <memory>

class TFachVorgabe;
class TGruppe;

class TAktiveJahrgangsdaten : public TJahrgangsdaten {
    Q_OBJECT

public:
    // JGDStufe 0, kvaUnbekannt.
    Q_INVOKABLE TAktiveJahrgangsdaten();
    ~TAktiveJahrgangsdaten() override;

    int JGDStufe() const { return fJGDStufe; }
    void SetJGDStufe(int value) { fJGDStufe = value; }
    TKlassenverbandArt Klassenverbandart() const { return fKlassenverbandart; }
    void SetKlassenverbandart(TKlassenverbandArt value) { fKlassenverbandart = value; }
    // The pupil's level inside a combined class or entry stage.
    int JahrgangsstufeKombi() const { return FJahrgangsstufe; }
    void SetJahrgangsstufeKombi(int value);

    // The group whose list holds the record; nullptr without one.
    TGruppe* GetGruppe() const;

    // Adds an enrolment of the rule's subject (with its foreign-language position) for the half-years of the
    // rule that no enrolment of that subject covers yet. Nothing for a rule without subject or marked deleted.
    void FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe);

    // The new record for the pupil of source in the target group: a new object (new identifier, posCreate) of
    // status jgdsNormal with the target's kind of class and grade level. The caller owns it and adds it to the
    // target group's list. The take-overs the options name (pupil, enrolments, functions, loans, memberships)
    // come with the pupils' records.
    static std::unique_ptr<TAktiveJahrgangsdaten> JahrgangsdatenVersetzen(const TJahrgangsdaten& source,
                                                                          TGruppe& zielGruppe,
                                                                          TJahrgangsdatenStatus status,
                                                                          TVersetzungsOptionen optionen);

    std::unique_ptr<TAktiveJahrgangsdaten> Clone() const { return CloneAs<TAktiveJahrgangsdaten>(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    int fJGDStufe = 0;
    TKlassenverbandArt fKlassenverbandart = kvaUnbekannt;
};
