#pragma once
// TJGDListe: a list of light year records for editing pupil functions, with the counts the checks of the
// upper-secondary representatives need.
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/JGD.h"

class TJGDListe : public TTypedObjectList<TJGDListe, TJGD, TAktiveJahrgangsdatenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TJGDListe();
    ~TJGDListe() override;

    // Adds without enforcing subject rules; the result is the index.
    int Add(std::unique_ptr<TJGD> item);
    // Records not marked deleted, of status jgdsNormal and of that group level (JGDStufe).
    int GetCountOfJahrgangsstufe(int cJahrgangsstufe) const;
    // One representative per 20 such records, at least one: GetCountOfJahrgangsstufe div 20 + 1.
    int GetAnzahlVertreterSek2Max(int cJahrgangsstufe) const;
    // Records with a group function, kvaSEK2Klassenverband and that level; deleted ones included.
    int GetAnzahlVertreterSek2(int cJahrgangsstufe) const;
    // Not empty, and every record marked deleted or of a status other than jgdsNormal.
    bool SindAlleAbgegangen() const;
};
