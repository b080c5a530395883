#pragma once
// TVorhandenenVerantwortlichenFindenListe: an existing guardian with exactly the given surname, first name used,
// street and postcode, reused when pupils are imported. The list creates and owns its guardians.
#include "model/PersonenListe.h"
#include "model/Verantwortlicher.h"

#include <memory>

class TVorhandenenVerantwortlichenFindenListe
    : public TTypedObjectList<TVorhandenenVerantwortlichenFindenListe, TVerantwortlicher, TPersonenListe> {
    Q_OBJECT

public:
    Q_INVOKABLE TVorhandenenVerantwortlichenFindenListe() = default;

    // The search fields; Vornamen is not used by the search.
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

    // The first such guardian, carrying only its identifier, for the caller to keep; nullptr when there is none.
    // A guardian without address is never found. Failures reach the caller.
    static std::unique_ptr<TVerantwortlicher> Finden(const QString& nachname, const QString& rufname,
                                                     const QString& strasse, const QString& plz);

private:
    QString FNachname;
    QString FVornamen;
    QString fRufname;
    QString FStrasse;
    QString FPLZ;
};
