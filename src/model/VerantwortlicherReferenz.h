#pragma once
// TVerantwortlicherReferenz: one pupil-guardian link combined with one year record of the pupil that lies in a
// group, as the person search shows it (its identifier is the link's), and TVerantwortlichenReferenzListe. Filled
// by the search visitor, never saved.
#include "model/BaseObjectList.h"
#include "model/ModelTypes.h"
#include "model/TypedObjectList.h"
#include "opf/ObjectList.h"

class TVerantwortlicherReferenz : public TtiObject {
    Q_OBJECT

public:
    // Null identifiers, empty texts, StatusNormal set, not current, gUnbestimmt twice, jgdsNormal.
    Q_INVOKABLE TVerantwortlicherReferenz() = default;

    // The guardian's; not filled by the search read.
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    const TOID& SchuelerID() const { return FSchuelerID; }
    TOID& SchuelerID() { return FSchuelerID; }
    QString Schuljahr() const { return fSchuljahr; }
    void SetSchuljahr(const QString& value) { fSchuljahr = value; }
    QString SchulformKuerzel() const { return fSchulformKuerzel; }
    void SetSchulformKuerzel(const QString& value) { fSchulformKuerzel = value; }
    // Not filled by the search read.
    bool StatusNormal() const { return fStatusNormal; }
    void SetStatusNormal(bool value) { fStatusNormal = value; }
    QString SchuelerVornamen() const { return fSchuelerVorname; }
    void SetSchuelerVornamen(const QString& value) { fSchuelerVorname = value; }
    QString SchuelerNachname() const { return fSchuelerNachname; }
    void SetSchuelerNachname(const QString& value) { fSchuelerNachname = value; }
    QString Gruppe() const { return fGruppe; }
    void SetGruppe(const QString& value) { fGruppe = value; }
    const TOID& GruppeID() const { return fGruppeID; }
    TOID& GruppeID() { return fGruppeID; }
    const TOID& JahrgangsdatenID() const { return fJahrgangsdatenID; }
    TOID& JahrgangsdatenID() { return fJahrgangsdatenID; }
    const TOID& SchulgliederungID() const { return fSchulgliederungID; }
    TOID& SchulgliederungID() { return fSchulgliederungID; }
    const TOID& SchuljahrID() const { return fSchuljahrID; }
    TOID& SchuljahrID() { return fSchuljahrID; }
    // The year record's school year is the current one.
    bool Aktuell() const { return fAktuell; }
    void SetAktuell(bool value) { fAktuell = value; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    QString SchuelerRufname() const { return fSchuelerRufname; }
    void SetSchuelerRufname(const QString& value) { fSchuelerRufname = value; }
    TGeschlecht Geschlecht() const { return fGeschlecht; }
    void SetGeschlecht(TGeschlecht value) { fGeschlecht = value; }
    TGeschlecht SchuelerGeschlecht() const { return fSchuelerGeschlecht; }
    void SetSchuelerGeschlecht(TGeschlecht value) { fSchuelerGeschlecht = value; }
    TJahrgangsdatenStatus SchuelerStatus() const { return fSchuelerStatus; }
    void SetSchuelerStatus(TJahrgangsdatenStatus value) { fSchuelerStatus = value; }
    // Not filled by the search read.
    QString GruppenListe() const { return fGruppenListe; }
    void SetGruppenListe(const QString& value) { fGruppenListe = value; }
    const TOID& VerantwortlicherID() const { return FVerantwortlicherID; }
    TOID& VerantwortlicherID() { return FVerantwortlicherID; }
    // Not filled by the search read.
    QString SchulformKuerzelListe() const { return FSchulformKuerzelListe; }
    void SetSchulformKuerzelListe(const QString& value) { FSchulformKuerzelListe = value; }

private:
    QString FVornamen;
    QString FNachname;
    TOID FSchuelerID;
    QString fSchuljahr;
    QString fSchulformKuerzel;
    bool fStatusNormal = true;
    QString fSchuelerVorname;
    QString fSchuelerNachname;
    QString fGruppe;
    TOID fGruppeID;
    TOID fJahrgangsdatenID;
    TOID fSchulgliederungID;
    TOID fSchuljahrID;
    bool fAktuell = false;
    QString fRufname;
    QString fSchuelerRufname;
    TGeschlecht fGeschlecht = gUnbestimmt;
    TGeschlecht fSchuelerGeschlecht = gUnbestimmt;
    TJahrgangsdatenStatus fSchuelerStatus = jgdsNormal;
    QString fGruppenListe;
    TOID FVerantwortlicherID;
    QString FSchulformKuerzelListe;
};

// The five search fields are not used by the search read.
class TVerantwortlichenReferenzListe
    : public TTypedObjectList<TVerantwortlichenReferenzListe, TVerantwortlicherReferenz, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TVerantwortlichenReferenzListe() = default;

    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    QString Strasse() const { return FStrasse; }
    void SetStrasse(const QString& value) { FStrasse = value; }
    QString PLZ() const { return FPLZ; }
    void SetPLZ(const QString& value) { FPLZ = value; }

private:
    QString FNachname;
    QString FVornamen;
    QString fRufname;
    QString FStrasse;
    QString FPLZ;
};
