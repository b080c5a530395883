#pragma once
// TLehrerReferenz: one teacher as the person search shows it (its identifier is the teacher's), and
// TLehrerReferenzListe. Filled by the search visitor, never saved.
#include "base/DateTime.h"
#include "model/ModelTypes.h"
#include "model/TypedObjectList.h"
#include "opf/ObjectList.h"

class TLehrerReferenz : public TtiObject {
    Q_OBJECT

public:
    // Null official title, empty texts, both dates 0, gUnbestimmt, not on leave.
    Q_INVOKABLE TLehrerReferenz() = default;

    // Not filled by the search read.
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    const TOID& DienstbezeichnungId() const { return FDienstbezeichnungId; }
    TOID& DienstbezeichnungId() { return FDienstbezeichnungId; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    TDateTime Zugang() const { return fZugang; }
    void SetZugang(TDateTime value) { fZugang = value; }
    TGeschlecht Geschlecht() const { return fGeschlecht; }
    void SetGeschlecht(TGeschlecht value) { fGeschlecht = value; }
    TDateTime Abgang() const { return fAbgang; }
    void SetAbgang(TDateTime value) { fAbgang = value; }
    bool zzBeurlaubt() const { return fzzBeurlaubt; }
    void SetzzBeurlaubt(bool value) { fzzBeurlaubt = value; }
    QString AbgeordnetAn() const { return fAbgeordnetAn; }
    void SetAbgeordnetAn(const QString& value) { fAbgeordnetAn = value; }

    // The teacher's rule: a leaving date that is set, not before the arrival and before the moment compared with.
    bool IstAbgegangen() const { return IstAbgegangen(TDateTime::Now()); }
    bool IstAbgegangen(TDateTime cVglDatum) const {
        return !fAbgang.IsEmpty() && !(fAbgang < fZugang) && fAbgang < cVglDatum;
    }

private:
    QString FVornamen;
    QString FNachname;
    TOID FDienstbezeichnungId;
    QString fRufname;
    TDateTime fZugang;
    TGeschlecht fGeschlecht = gUnbestimmt;
    TDateTime fAbgang;
    bool fzzBeurlaubt = false;
    QString fAbgeordnetAn;
};

class TLehrerReferenzListe : public TTypedObjectList<TLehrerReferenzListe, TLehrerReferenz, TtiObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TLehrerReferenzListe() = default;
};
