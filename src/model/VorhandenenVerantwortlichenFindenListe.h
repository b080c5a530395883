#pragma once
// TVorhandenenVerantwortlichenFindenListe: an existing guardian with exactly the given surname, first name used,
// street and postcode, reused when pupils are imported. The list creates and owns its guardians.
#include "model/PersonenListe.h"
#include "model/Verantwortlicher.h"

#include <memory>
#include <vector>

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

    // Several searches in one statement: for each, the identifier of the guardian Finden would return with its four
    // texts, or a null identifier when there is none.
    struct TSuche {
        QString Nachname;
        QString Rufname;
        QString Strasse;
        QString PLZ;
    };
    static std::vector<TOID> AlleFinden(const std::vector<TSuche>& suchen);
    // Set while AlleFinden reads: the searches, and the reader's answer for the search at `nr`.
    const std::vector<TSuche>& Suchen() const { return FSuchen; }
    void SetTreffer(std::size_t nr, const TOID& id) {
        if (nr < FTreffer.size())
            FTreffer[nr] = id;
    }

private:
    QString FNachname;
    QString FVornamen;
    QString fRufname;
    QString FStrasse;
    QString FPLZ;
    std::vector<TSuche> FSuchen;
    std::vector<TOID> FTreffer;
};
