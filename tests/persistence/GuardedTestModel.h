/*
 * Drives one small entry class through the reading and saving steps that the guarded-save tests
 * run. The reader fills an empty list with entries, and the save visitors then pick entries by
 * object state, so one run over a list inserts, updates and deletes as each entry needs. The
 * update and the delete rely on the row version loaded with the entry, so an entry has to carry
 * the stored version before it is saved. A recording visitor keeps its notes in a static list
 * shared by all runs.
 */
#pragma once
// A catalogue-like test domain on the table `profil` (Id, UpdateCount, Deleted, Bezeichnung) and the visitors
// that read and save it the way the program's visitors do: a list reader, a plain insert, the guarded update and
// the guarded logical delete.
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"
#include "opf/Query.h"
#include "opf/VisitorUpdate.h"
#include "persistence/VisOwnedQryDeleteLogical.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"

#include <QtCore/QStringList>

namespace verko::test {

class TTestEintrag : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)

public:
    Q_INVOKABLE TTestEintrag() = default;
    QString Bezeichnung() const { return FBezeichnung; }
    // Marks the entry dirty even if the value is unchanged, so code that loads an entry has to set
    // the object state afterwards.
    void SetBezeichnung(const QString& value) {
        FBezeichnung = value;
        SetDirty(true);
    }
    QString Caption() const override { return FBezeichnung; }

private:
    QString FBezeichnung;
};

class TTestEintragListe : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TTestEintragListe() = default;
    // The cast is unchecked, so the list may hold nothing but TTestEintrag objects.
    TTestEintrag* Items(int index) const { return static_cast<TTestEintrag*>(TtiObjectList::Items(index)); }
};

class TVisTestEintraege_Read : public TVisOwnedQrySelectAbs {
protected:
    // Accepts only a list in state posEmpty. A list that has been read is posClean and is not
    // filled a second time.
    bool AcceptsObject() override { return VisitedIs<TTestEintragListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(R"(SELECT Id, UpdateCount, Deleted, Bezeichnung FROM profil ORDER BY Id)");
    }
    void MapRowToObject() override {
        auto item = NewItemFromRow<TTestEintrag>();
        item->SetBezeichnung(Query().FieldAsString(QStringLiteral("Bezeichnung")));
        // Has to follow SetBezeichnung(), which has just marked the item dirty; otherwise each
        // freshly read entry would count as changed. A row with Deleted set becomes posDeleted
        // here.
        item->SetObjectState(ItemStateFromRow(true));
        VisitedAs<TTestEintragListe>()->Add(std::move(item));
    }
};

class TVisTestEintrag_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<TTestEintrag>({posCreate}); }
    void PrepareStatement() override {
        // Deleted is not named, so a new row takes the column's default.
        Query().SetSQLText(
            R"(INSERT INTO profil (Id, UpdateCount, Bezeichnung) VALUES (:Id, :UpdateCount, :Bezeichnung))");
    }
    void FillParams() override {
        auto* eintrag = VisitedAs<TTestEintrag>();
        eintrag->OID().AssignToTIQuery(Query());
        Query().SetParamAsInteger(QStringLiteral("UpdateCount"), eintrag->UpdateCount());
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), eintrag->Bezeichnung());
    }
};

class TVisTestEintrag_Update : public TVisOwnedQryUpdateCheck {
protected:
    bool AcceptsObject() override { return VisitedIs<TTestEintrag>({posUpdate}); }
    void PrepareStatement() override {
        // The old version in the WHERE clause is the guard. For an entry read at version 7 this
        // sets 8 where the version is still 7; if another save got there first, no row matches.
        Query().SetSQLText(R"(UPDATE profil SET UpdateCount = :NewUpdateCount, Bezeichnung = :Bezeichnung
                              WHERE (Id = :Id) AND (UpdateCount = :UpdateCount))");
    }
    void FillParams() override {
        // The base has to bind the Id and both versions, since only Bezeichnung is bound here.
        TVisOwnedQryUpdateCheck::FillParams();
        Query().SetParamAsString(QStringLiteral("Bezeichnung"), VisitedAs<TTestEintrag>()->Bezeichnung());
    }
};

class TVisTestEintrag_Delete : public TVisOwnedQryDeleteLogical {
protected:
    bool AcceptsObject() override { return VisitedIs<TTestEintrag>({posDelete}); }
    QString TableName() const override { return QStringLiteral("profil"); }
};

// The fault the framework refuses: a save visitor that marks its object saved while binding.
class TVisTestEintrag_CleanWhileBinding : public TVisTestEintrag_Update {
protected:
    void FillParams() override {
        TVisTestEintrag_Update::FillParams();
        Visited()->SetObjectState(posClean);
    }
};

// Notes the state of every entry it meets, in walk order ("Anna:posDelete").
class TVisTestStates : public TtiVisitor {
public:
    // The static list outlives a run and a test, so it must be cleared before its content is
    // checked.
    static QStringList& Seen() {
        static QStringList seen;
        return seen;
    }

protected:
    // Tests the type alone, so entries in any state are noted, unchanged ones included.
    bool AcceptsObject() override { return VisitedAs<TTestEintrag>() != nullptr; }
    void Execute(TtiObject* visited) override {
        Seen() << visited->Caption() + QLatin1Char(':') + ObjectStateAsString(visited->ObjectState());
    }
};

} // namespace verko::test
