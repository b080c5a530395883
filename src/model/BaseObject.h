#pragma once
// TBaseObject: the base of every domain object. On top of the framework object it carries the row version of
// optimistic concurrency (UpdateCount, with NewUpdateCount always UpdateCount + 1), the moment of the last save
// that left it clean, the write-right check before a save, dirty marking that is off while the object is being
// copied, a flat copy that leaves large child lists out, marking deleted that spares lists and drops never-stored
// objects at once, and loading on demand of everything it owns.
//
// Property setters of domain classes store the value and then call SetDirty(true), whether or not the value
// changed. Classes with large child lists skip them in AssignClassProps while IsAssignFlat() is true.
#include "base/DateTime.h"
#include "opf/Object.h"

#include <QtCore/QStringList>

// The tag of the constructors that make an object for a reader to fill, without the defaults of a new object that
// the read sets anyway (TSchueler(TZumLesen)).
struct TZumLesen {};

class TBaseObject : public TtiObject {
    Q_OBJECT

public:
    // posEmpty, no owner, null identifier, UpdateCount 0, NewUpdateCount 1, UpdateTime 0.
    Q_INVOKABLE TBaseObject();
    ~TBaseObject() override;

    qint64 UpdateCount() const { return FUpdateCount; }
    qint64 NewUpdateCount() const { return FNewUpdateCount; }
    // UpdateCount := value, NewUpdateCount := value + 1: read visitors with the row's version, guarded update
    // visitors after the commit with NewUpdateCount.
    void SetUpdateCount(qint64 value);
    TDateTime UpdateTime() const { return FUpdateTime; }
    QString ShortCaption() const { return GetShortCaption(); }
    // Whether the object holds nothing the user entered; the list trees drop such rows when the user leaves them.
    // Classes that can be empty say so; by default an object is not.
    virtual bool IsEmpty() const { return false; }

    // Marks this object and the non-list objects it owns (posCreate -> posDeleted, any other state but posDeleted
    // -> posDelete); lists keep their state, objects owned by others are not touched. False, or an object that
    // counts as deleted already: nothing.
    void SetDeleted(bool value) override;
    // Ignored while Assign runs; otherwise the framework's rule.
    void SetDirty(bool value) override;
    // Requires right 3 (EBenutzerKeinSchreibrechtError "Fehler: Benutzer hat keine Schreibrechte", nothing
    // written), runs "StandardTask_Save", and stamps UpdateTime when the object was dirty and now is not.
    void Save() override;
    // The same over several objects as one save run in one transaction (TtiVisitorManager, several starts), in the
    // given order; null entries are skipped and an object reached twice is written once. After a failure nothing
    // is written and every object keeps its state. UpdateTime is stamped on each TBaseObject that was dirty and
    // now is not.
    static void Save(const std::vector<TtiObject*>& objects);
    // The same run with the visitors of several save groups (the program's and the designation catalogues'), for a
    // change that spans both, such as an import: all of it in one transaction or nothing.
    static void Save(const std::vector<TtiObject*>& objects, const QStringList& gruppen);
    // The source must be a TBaseObject of a compatible class. Setters the copy calls do not change the state; the
    // target ends with the source's identifier, state, UpdateCount and NewUpdateCount.
    void Assign(const TtiObject& source) override;
    // Default: Caption. A shorter text for trees and sorting.
    virtual QString GetShortCaption() const;
    // Assign with IsAssignFlat() set, so that large child lists are left as they are.
    virtual void AssignFlat(const TtiObject& source);

    QString DirtyAsString() const; // "Dirty" or "Clean"
    // Reads every owned list and owned object that is unread (a list in posEmpty) or read by key only (posPK),
    // then what those reads produced, never entering posDeleted objects.
    void EnsureChildrenLoaded();
    // A statement outside the persistence visitors deleted the object's row: the object is gone (posDeleted) and no
    // save writes it.
    void AlsGeloeschtMarkieren();
    // A statement outside the visitors changed the object's row, or its row version: an object held as read
    // (posClean) is read again by its key when next used (posPK); a changed, new or deleted one keeps its state.
    void ZumNeulesenMarkieren();
    // An object marked for deletion in the program comes back as it is stored: its row is saved as changed
    // (posUpdate), so that the save writes its values back instead of deleting it.
    void Reaktivieren();

protected:
    bool IsAssignFlat() const { return FAssignFlat; }
    bool InAssignment() const { return FInAssignment; }
    // The framework's CreateNew, then the lists the new object owns count as read (posClean), so that a read of
    // the new object never asks the database for them.
    void InitNew(TtiObject* owner, const QString& databaseName, const QString& layerName) override;

private:
    bool FAssignFlat = false;
    bool FInAssignment = false;
    qint64 FUpdateCount = 0;
    qint64 FNewUpdateCount = 1;
    TDateTime FUpdateTime;
};
