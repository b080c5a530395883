#pragma once
// TKennzahlBezeichnungenListe: a code catalogue's list, with the finders by code.
#include "model/BezeichnungenListe.h"
#include "model/KennzahlBezeichnung.h"

class TKennzahlBezeichnungenListe
    : public TTypedObjectList<TKennzahlBezeichnungenListe, TKennzahlBezeichnung, TBezeichnungenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TKennzahlBezeichnungenListe();
    ~TKennzahlBezeichnungenListe() override;

    // The first entry in list order whose code equals the text, deleted entries included, blanks not trimmed;
    // ignoreCase compares by the German rules of case (AnsiSameText), otherwise exactly.
    TKennzahlBezeichnung* FindByKennzahl(const QString& kennzahl, bool ignoreCase) const;
    // The same for code and designation both.
    TKennzahlBezeichnung* FindByKennzahlAndBezeichnung(const QString& kennzahl, const QString& bezeichnung,
                                                       bool ignoreCase) const;
};
