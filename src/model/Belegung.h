#pragma once
// TBelegung: a pupil's enrolment in a subject (or a course of it) during one stay, an item of a year record's
// enrolment list. So far what groups and courses need of it: subject, half-years, foreign-language position and
// the two half-year marks; kinds, levels and its rows come with the year records.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TFach;

// One half-year mark; a plain value, the enrolment marks itself dirty when a mark is set.
struct TBewertung {
    TBewertungsArt Art = baKeine;
    int Wert = 0;
    bool IsSet() const { return Art != baKeine; }
    bool operator==(const TBewertung&) const = default;
};

class TBelegung : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(int Bis READ Bis WRITE SetBis)
    Q_PROPERTY(int Von READ Von WRITE SetVon)
    Q_PROPERTY(TFremdsprachenTyp FremdsprachenTyp READ FremdsprachenTyp WRITE SetFremdsprachenTyp)

public:
    Q_INVOKABLE TBelegung();
    ~TBelegung() override;

    const TOID& FachId() const { return FFachId; }
    void SetFachId(const TOID& value);
    // The subject from the school's subject list; nullptr for none or one that is not there.
    TFach* GetFach() const;
    void SetFach(TFach* value);
    int Von() const { return FVon; }
    void SetVon(int value);
    int Bis() const { return FBis; }
    void SetBis(int value);
    TFremdsprachenTyp FremdsprachenTyp() const { return FFremdsprachenTyp; }
    void SetFremdsprachenTyp(TFremdsprachenTyp value);
    // The mark of the first (0) or second (1) half-year.
    const TBewertung& Bewertung(int index) const { return FBewertung[index == 0 ? 0 : 1]; }
    void SetBewertung(int index, const TBewertung& value);
    // The designation of the enrolment's course; empty for an enrolment of a subject without course.
    virtual QString GetKursBezeichnung() const { return QString(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FFachId;
    int FBis = 2;
    int FVon = 1;
    TFremdsprachenTyp FFremdsprachenTyp = fstNichtZutreffend;
    TBewertung FBewertung[2];
};
