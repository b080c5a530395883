#pragma once
// TVisOwnedQryUpdateCheck: the guarded save of optimistic concurrency. Its statement has the form
//   UPDATE table SET UpdateCount = :NewUpdateCount, <changed columns> WHERE (Id = :Id) AND (UpdateCount = :UpdateCount)
// FillParams binds Id, UpdateCount and NewUpdateCount (a subclass calls it first and then binds its own columns);
// when not exactly one row matched, EConcurrentDataModification ends the group run, which rolls back everything it
// wrote. After the commit Final applies the framework rule and then moves the object to the version now stored:
// UpdateCount := NewUpdateCount. The object's state is never touched before the commit, so a failed save keeps
// every change for a retry. A subclass that writes set-based (SetBased) raises the same when any row of the set
// did not match.
#include "model/BaseObject.h"
#include "opf/Query.h"
#include "opf/VisitorUpdate.h"

inline const QString cConcurrentDataModificationText = QStringLiteral(
    "Der von Ihnen bearbeitete Datensatz wurde eben von einer anderen Person verändert. Deshalb können Ihre "
    "Änderungen nicht gespeichert werden und werden verworfen. Bitte aktualisieren Sie Ihre Datenansicht indem Sie "
    "die Taste \"F5\" drücken.");

class TVisOwnedQryUpdateCheck : public TtiVisitorUpdate {
public:
    void Final(TtiObject* visited) override;

protected:
    void FillParams() override;
    void CheckRowsAffected(qint64 rowsAffected) override;
    // Set-based: every row's key and version matched.
    void CheckSetRowsAffected(qint64 rowsAffected, int rows) override;
    // The visited object as a domain object; EtiOPFProgrammerException for any other.
    TBaseObject& VisitedBaseObject() const;
};
