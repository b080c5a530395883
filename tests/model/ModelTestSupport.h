/*
 * Creates the probe table and registers five visitors, so that saving or reading a test object
 * ends in real SQL. A visitor takes an object by its class and its state, prepares its statement
 * and fills the parameters; the read visitors then turn each row into values and move the state
 * on. An address list goes from posEmpty to items in posPK, and an item from posPK to posClean.
 * The save and read visitors also append to one shared log, so a test can check which statements
 * ran and in which order.
 */
#pragma once
// The base-object tests' database: a probe table, save visitors that write the test domain into it, read
// visitors that read addresses back (a list by key, an address in full), and a rights provider.
#include "model/RechteProvider.h"
#include "model/TestModel.h"
#include "opf/OpfTestSupport.h"
#include "opf/Query.h"
#include "opf/VisitorSelect.h"
#include "opf/VisitorUpdate.h"

#include <QtCore/QStringList>
#include <gtest/gtest.h>

namespace verko::test {

class TTestRechte : public IRechteProvider {
public:
    explicit TTestRechte(QList<int> rights) : FRights(std::move(rights)) {}
    bool HatRecht(int right) const override { return FRights.contains(right); }

private:
    QList<int> FRights;
};

inline QString Kind(const TtiObject* object) {
    return qobject_cast<const TTestPerson*>(object) ? QStringLiteral("person") : QStringLiteral("adresse");
}

// Every statement the visitors run, "INSERT:person:Anna", "READ:adressen" ...
inline QStringList& StatementLog() {
    // An inline function's static is one object for the whole program, so the visitors and the
    // fixture see the same list. It outlives a single test, which is why the fixture clears it.
    static QStringList log;
    return log;
}

// Registered once per state. An object has one state at a time, so at most one of the three
// instances accepts it, and the template argument alone picks the SQL.
template <TPerObjectState State> class TVisProbeSave : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override {
        return (qobject_cast<TTestPerson*>(Visited()) || qobject_cast<TTestAdresse*>(Visited())) &&
               Visited()->ObjectState() == State;
    }
    void PrepareStatement() override {
        switch (State) {
        case posCreate:
            Query().SetSQLText(QStringLiteral("INSERT INTO model_probe (Id, Kind, Name) VALUES (:Id, :Kind, :Name)"));
            break;
        case posUpdate:
            Query().SetSQLText(QStringLiteral("UPDATE model_probe SET Name = :Name WHERE Id = :Id"));
            break;
        default:
            Query().SetSQLText(QStringLiteral("DELETE FROM model_probe WHERE Id = :Id"));
            break;
        }
    }
    void FillParams() override {
        // Indexed by the state's numeric value: posCreate, posUpdate and posDelete must be 2, 3
        // and 4 for the words to match the SQL. A reordered enum would log wrong verbs.
        static const char* verbs[] = {"", "", "INSERT", "UPDATE", "DELETE"};
        StatementLog() << QStringLiteral("%1:%2:%3").arg(verbs[State], Kind(Visited()), Visited()->Caption());
        Visited()->OID().AssignToTIQuery(Query());
        // The same method serves three statements: INSERT names Kind and Name, UPDATE Name, DELETE
        // neither. Asking the query first avoids setting a parameter the statement does not have.
        if (Query().ParamNames().contains(QStringLiteral("Kind")))
            Query().SetParamAsString(QStringLiteral("Kind"), Kind(Visited()));
        if (Query().ParamNames().contains(QStringLiteral("Name")))
            Query().SetParamAsString(QStringLiteral("Name"), Visited()->Caption());
    }
};

// An unread address list: one item per address row, key and street only (posPK).
class TVisProbeAdressenRead : public TtiVisitorSelect {
protected:
    bool AcceptsObject() override {
        return qobject_cast<TTestAdressen*>(Visited()) && Visited()->ObjectState() == posEmpty;
    }
    void PrepareStatement() override {
        StatementLog() << QStringLiteral("READ:adressen");
        Query().SetSQLText(QStringLiteral("SELECT Id, Name FROM model_probe WHERE Kind = 'adresse' ORDER BY Id"));
    }
    void MapRowToObject() override {
        auto adresse = std::make_unique<TTestAdresse>();
        adresse->OID().AssignFromTIQuery(Query());
        // The suffix shows where a street came from: a row "Weg 1" gives "Weg 1 (Schlüssel)" here
        // and plain "Weg 1" once the full read has replaced it.
        adresse->SetStrasse(Query().FieldAsString(QStringLiteral("Name")) + QStringLiteral(" (Schlüssel)"));
        adresse->SetObjectState(posPK);
        static_cast<TTestAdressen*>(Visited())->Add(std::move(adresse));
    }
};

// An address known by key: its full row.
class TVisProbeAdresseRead : public TtiVisitorSelect {
protected:
    bool AcceptsObject() override {
        return qobject_cast<TTestAdresse*>(Visited()) && Visited()->ObjectState() == posPK;
    }
    void PrepareStatement() override {
        StatementLog() << QStringLiteral("READ:adresse:") + Visited()->OID().AsString();
        Query().SetSQLText(QStringLiteral("SELECT Name FROM model_probe WHERE Id = :Id"));
    }
    void FillParams() override { Visited()->OID().AssignToTIQuery(Query()); }
    void MapRowToObject() override {
        auto* adresse = static_cast<TTestAdresse*>(Visited());
        adresse->SetStrasse(Query().FieldAsString(QStringLiteral("Name")));
        // Leaving posPK means this visitor no longer accepts the address, so another pass does not
        // read it again.
        adresse->SetObjectState(posClean);
    }
};

class ModelDatabaseTest : public ::testing::Test {
protected:
    OpfTestDatabase FDb;
    // Rights 1 and 3 are granted, every other number is refused.
    TTestRechte FRechte{{1, 3}};

    ModelDatabaseTest() {
        FDb.Db().Exec(QStringLiteral("CREATE TABLE model_probe (Id INT NOT NULL PRIMARY KEY, Kind VARCHAR(20), "
                                     "Name VARCHAR(50)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
        TtiOPFManager& manager = TtiOPFManager::Get();
        manager.RegSaveVisitor<TVisProbeSave<posCreate>>();
        manager.RegSaveVisitor<TVisProbeSave<posUpdate>>();
        manager.RegSaveVisitor<TVisProbeSave<posDelete>>();
        manager.RegReadVisitor<TVisProbeAdressenRead>();
        manager.RegReadVisitor<TVisProbeAdresseRead>();
        // The provider is handed over by address and belongs to this fixture, so the destructor
        // must withdraw it before the member goes.
        SetRechteProvider(&FRechte);
        StatementLog().clear();
    }
    ~ModelDatabaseTest() override {
        SetRechteProvider(nullptr);
        TTestKatalog::Global() = nullptr;
    }

    // Joined with blanks in the order run, such as "INSERT:person:Anna READ:adressen".
    QString Statements() const { return StatementLog().join(' '); }
    int Rows() const { return FDb.Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM model_probe")).toInt(); }
};

} // namespace verko::test
