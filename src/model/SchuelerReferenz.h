/*
 * Carries one search hit as a flat row of texts, keys and enum values. It holds no pointer to the
 * group, branch or school year it names, only their identifiers and display texts, so a row can be
 * shown without loading those objects. The setters merely store their value and leave the object
 * state alone. The two list types add no data or behaviour and differ only in their type.
 */
#pragma once
// TSchuelerReferenz: one year record of a pupil as the person search shows it (its identifier is the pupil's), and
// its lists: TSchuelerReferenzListe, and TSchuelerReferenzAktuellListe, into which the search reads only the year
// records of the current school year. Filled by the search visitors, never saved.
#include "model/ModelTypes.h"
#include "model/TypedObjectList.h"
#include "opf/ObjectList.h"

class TSchuelerReferenz : public TtiObject {
    Q_OBJECT

public:
    // Null identifiers, empty texts, grade level -1, gUnbestimmt, jgdsNormal.
    Q_INVOKABLE TSchuelerReferenz() = default;

    const TOID& JahrgangsdatenId() const { return FJahrgangsdatenId; }
    // The identifiers have no setters; whoever fills the row writes through this reference, which
    // is valid only as long as the row lives. The same holds for the other non-const identifier
    // getters.
    TOID& JahrgangsdatenId() { return FJahrgangsdatenId; }
    QString GruppeBezeichnung() const { return FGruppeBezeichnung; }
    void SetGruppeBezeichnung(const QString& value) { FGruppeBezeichnung = value; }
    const TOID& GruppeId() const { return FGruppeId; }
    TOID& GruppeId() { return FGruppeId; }
    QString SchulformKuerzel() const { return FSchulformKuerzel; }
    void SetSchulformKuerzel(const QString& value) { FSchulformKuerzel = value; }
    const TOID& SchulgliederungId() const { return FSchulgliederungId; }
    TOID& SchulgliederungId() { return FSchulgliederungId; }
    QString SchuljahrBezeichnung() const { return FSchuljahrBezeichnung; }
    void SetSchuljahrBezeichnung(const QString& value) { FSchuljahrBezeichnung = value; }
    const TOID& SchuljahrId() const { return FSchuljahrId; }
    TOID& SchuljahrId() { return FSchuljahrId; }
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    int Jahrgangsstufe() const { return FJahrgangsstufe; }
    void SetJahrgangsstufe(int value) { FJahrgangsstufe = value; }
    QString KlassenLehrer() const { return fKlassenlehrer; }
    void SetKlassenLehrer(const QString& value) { fKlassenlehrer = value; }
    TGeschlecht Geschlecht() const { return fGeschlecht; }
    void SetGeschlecht(TGeschlecht value) { fGeschlecht = value; }
    TJahrgangsdatenStatus Status() const { return fStatus; }
    void SetStatus(TJahrgangsdatenStatus value) { fStatus = value; }

private:
    TOID FJahrgangsdatenId;
    QString FGruppeBezeichnung;
    TOID FGruppeId;
    QString FSchulformKuerzel;
    TOID FSchulgliederungId;
    QString FSchuljahrBezeichnung;
    TOID FSchuljahrId;
    QString FVornamen;
    QString FNachname;
    QString fRufname;
    // -1 means that no grade was filled in. It is kept apart from 0, which occurs in year records:
    // the admission takes a normal record of grade 0 for a placeholder.
    int FJahrgangsstufe = -1;
    QString fKlassenlehrer;
    // Enum members get no value by themselves, so without these two initialisers a row not yet
    // filled would hold indeterminate values.
    TGeschlecht fGeschlecht = gUnbestimmt;
    TJahrgangsdatenStatus fStatus = jgdsNormal;
};

class TSchuelerReferenzListe : public TTypedObjectList<TSchuelerReferenzListe, TSchuelerReferenz, TtiObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerReferenzListe() = default;
};

// Being derived from the general list, it also passes any type test for that one, so code that
// treats the two differently has to test for this type first.
class TSchuelerReferenzAktuellListe : public TSchuelerReferenzListe {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuelerReferenzAktuellListe() = default;
};
