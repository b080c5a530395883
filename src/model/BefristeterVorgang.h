#pragma once
// TBefristeterVorgang: a dated note on a pupil (a stay abroad, a leave ...), from Von to Bis. A procedure whose
// text holds one of the absence words marks the pupil as currently absent while it runs; that one rule
// (IstAktuellAbgaengerRelevant) also decides the counts and the filter texts that hide absent pupils.
#include "base/DateTime.h"
#include "model/BaseObject.h"

class TSchueler;

class TBefristeterVorgang : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TDateTime Bis READ Bis WRITE SetBis)
    Q_PROPERTY(TDateTime Von READ Von WRITE SetVon)
    Q_PROPERTY(QString Vorgang READ Vorgang WRITE SetVorgang)

public:
    // Von today (no time), Bis empty, no text.
    Q_INVOKABLE TBefristeterVorgang();
    ~TBefristeterVorgang() override;

    TDateTime Bis() const { return FmBis; }
    // Never before Von: the later of Von and the value.
    void SetBis(TDateTime value);
    TDateTime Von() const { return FmVon; }
    void SetVon(TDateTime value);
    QString Vorgang() const { return FVorgang; }
    void SetVorgang(const QString& value);

    // No text, Von today, no Bis.
    bool IsEmpty() const override;
    // The absence words the text holds, in the words' own order, joined with "/"; empty when none.
    QString BefristungsWort() const;
    // Not empty and its text holds an absence word.
    bool IstAbgaengerRelevant() const;
    // Relevant, not marked for deletion, and today lies in Von .. Bis in whole days (an empty Bis: the day of Von
    // only).
    bool IstAktuellAbgaengerRelevant() const;
    // The same on a given day, for the rule's own tests and for callers that must agree on one day.
    bool IstAktuellAbgaengerRelevant(TDateTime heute) const;

    // The same rule as an SQL condition on a row of `befristetervorgang` under the alias, for the statements that
    // leave currently absent pupils out: the words compared with only a to z in either case, the days cut from
    // the stored dates, a missing start as the empty date and a missing or earlier end as the start, as the
    // readers load them.
    static QString AktuellAbgaengerRelevantSQL(const QString& alias);

    // The pupil the procedure is stored for: its parent object. Raises "Ungültige Typumwandlung" when that is no pupil.
    TSchueler& Schueler() const;

private:
    TDateTime FmBis;
    TDateTime FmVon;
    QString FVorgang;
};
