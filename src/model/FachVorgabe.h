#pragma once
// TFachVorgabe: a subject rule of a group: every pupil of the group takes the subject for the half-years Von to
// Bis, optionally with a given teacher and foreign-language position. Its parent is the group.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TFach;
class TGruppe;
class TLehrer;
Q_MOC_INCLUDE("model/Fach.h")
Q_MOC_INCLUDE("model/Lehrer.h")

class TFachVorgabe : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int Bis READ Bis WRITE SetBis)
    Q_PROPERTY(TFach* Fach READ GetFach WRITE SetFach STORED false)
    Q_PROPERTY(int Von READ Von WRITE SetVon)
    Q_PROPERTY(TLehrer* Lehrer READ GetLehrer WRITE SetLehrer STORED false)
    Q_PROPERTY(TFremdsprachenTyp FremdsprachenTyp READ FremdsprachenTyp WRITE SetFremdsprachenTyp)

public:
    // 1 to 2, no subject, no teacher.
    Q_INVOKABLE TFachVorgabe();
    ~TFachVorgabe() override;

    int Bis() const { return FBis; }
    void SetBis(int value); // clamped as a course's
    int Von() const { return FVon; }
    void SetVon(int value); // clamped as a course's
    const TOID& FachId() const { return FFachId; }
    void SetFachId(const TOID& value) { FFachId = value; } // readers: no dirty mark
    // The subject from the school's subject list; any failure of the look-up gives nullptr.
    TFach* GetFach() const;
    void SetFach(TFach* value);
    const TOID& LehrerId() const { return FLehrerId; }
    void SetLehrerId(const TOID& value) { FLehrerId = value; } // readers: no dirty mark
    // The teacher from the application's teacher list as it stands (it is not read first).
    TLehrer* GetLehrer() const;
    void SetLehrer(TLehrer* value);
    TFremdsprachenTyp FremdsprachenTyp() const { return FFremdsprachenTyp; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache." above 5.
    void SetFremdsprachenTyp(TFremdsprachenTyp value);

    // The parent: the group whose rule list holds the rule.
    TGruppe* GetGruppe() const;

    // 1 to 2 and no subject.
    bool IsEmpty() const override;
    // Unless marked for deletion, a subject is required ("Fach"). True when errors is empty.
    bool IsValid(TtiObjectErrors& errors) const override;
    // Same subject, and this rule's period contains the other's.
    bool Erfuellt(const TFachVorgabe& andere) const;
    // Enforces this rule on the group's year records.
    void Durchsetzen(TGruppe& gruppe) const;

    std::unique_ptr<TFachVorgabe> Clone() const { return CloneAs<TFachVorgabe>(); }

protected:
    // Subject and teacher identifiers and the period.
    void AssignClassProps(const TtiObject& source) override;

private:
    int FBis = 2;
    TOID FFachId;
    int FVon = 1;
    TOID FLehrerId;
    TFremdsprachenTyp FFremdsprachenTyp = fstNichtZutreffend;
};
