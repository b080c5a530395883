#include "db/SqlError.h"
#include "opf/OpfException.h"
#include "opf/OpfLog.h"
#include "opf/OpfTestSupport.h"
#include "opf/Query.h"
#include "opf/TestObjects.h"
#include "opf/VisitorSelect.h"
#include "opf/VisitorUpdate.h"

#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// What the visitors of a case did, in order: "Insert:a", "Final:Insert:a:committed" ...
struct TProbeLog {
    QStringList Lines;
    const TestDatabase* Db = nullptr;
};

TTestItem* AsItem(TtiObject* object) {
    return qobject_cast<TTestItem*>(object);
}

class TVisProbe : public TtiVisitorUpdate {
public:
    TProbeLog* Log = nullptr;

    // Whether the item's row is visible from outside the run tells whether Final runs after the commit.
    void Final(TtiObject* visited) override {
        const bool committed =
            Log->Db
                ->Scalar(QStringLiteral("SELECT COUNT(*) FROM opf_probe WHERE Id = %1").arg(visited->OID().AsInteger()))
                .toInt() > 0;
        Log->Lines << QStringLiteral("Final:%1:%2:%3")
                          .arg(Kind(), AsItem(visited)->Name(), committed ? "committed" : "absent");
        TtiVisitorUpdate::Final(visited);
    }

protected:
    virtual QString Kind() const = 0;
    virtual TPerObjectState Handles() const = 0;
    bool AcceptsObject() override {
        TTestItem* item = AsItem(Visited());
        return item && item->ObjectState() == Handles();
    }
    void FillParams() override {
        Log->Lines << Kind() + ':' + AsItem(Visited())->Name();
        Visited()->OID().AssignToTIQuery(Query());
        if (Query().ParamNames().contains(QStringLiteral("Name")))
            Query().SetParamAsString(QStringLiteral("Name"), AsItem(Visited())->Name());
    }
};

class TVisProbeInsert : public TVisProbe {
protected:
    QString Kind() const override { return QStringLiteral("Insert"); }
    TPerObjectState Handles() const override { return posCreate; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO opf_probe (Id, Name) VALUES (:Id, :Name)"));
    }
};

class TVisProbeUpdate : public TVisProbe {
protected:
    QString Kind() const override { return QStringLiteral("Update"); }
    TPerObjectState Handles() const override { return posUpdate; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("UPDATE opf_probe SET Name = :Name WHERE Id = :Id"));
    }
};

// Fails on the item named "fail" with a statement the server rejects.
class TVisProbeFailing : public TVisProbe {
protected:
    QString Kind() const override { return QStringLiteral("Failing"); }
    TPerObjectState Handles() const override { return posCreate; }
    bool AcceptsObject() override { return TVisProbe::AcceptsObject() && AsItem(Visited())->Name() == "fail"; }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("INSERT INTO no_such_table VALUES (:Id)")); }
};

// Reads the rows of opf_probe into an unread list; records every item the walk offers it afterwards.
class TVisProbeRead : public TtiVisitorSelect {
public:
    TProbeLog* Log = nullptr;

protected:
    bool AcceptsObject() override {
        if (TTestItem* item = AsItem(Visited())) {
            Log->Lines << QStringLiteral("Offered:") + item->Name();
            return false;
        }
        return qobject_cast<TTestItemList*>(Visited()) && Visited()->ObjectState() == posEmpty;
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT Id, Name FROM opf_probe ORDER BY Id"));
    }
    void MapRowToObject() override {
        auto item = std::make_unique<TTestItem>(Query().FieldAsString(QStringLiteral("Name")));
        item->OID().AssignFromTIQuery(Query());
        item->SetObjectState(posClean);
        static_cast<TTestItemList*>(Visited())->Add(std::move(item));
    }
};

// Offered every object, accepts none: its turn never asks for a query.
class TVisAcceptsNothing : public TtiVisitorSelect {
public:
    TProbeLog* Log = nullptr;

protected:
    bool AcceptsObject() override {
        Log->Lines << QStringLiteral("Passed");
        return false;
    }
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("SELECT 1")); }
};

// Inserts like TVisProbeInsert and notes whether each object's statement goes through the query the turn used
// for the object before.
class TVisQueryPerTurn : public TVisProbeInsert {
protected:
    void PrepareStatement() override {
        TtiQuery* query = &Query();
        if (FLast)
            Log->Lines << (query == FLast ? QStringLiteral("SameQuery") : QStringLiteral("OtherQuery"));
        FLast = query;
        TVisProbeInsert::PrepareStatement();
    }

private:
    TtiQuery* FLast = nullptr;
};

class TVisNoMapping : public TtiVisitorSelect {
protected:
    void PrepareStatement() override { Query().SetSQLText(QStringLiteral("SELECT 1 AS Eins")); }
};

class VisitorManagerTest : public ::testing::Test {
protected:
    OpfTestDatabase FDb;
    TProbeLog FLog;
    TTestItemList FList;

    VisitorManagerTest() {
        FDb.Db().Exec(QStringLiteral("CREATE TABLE opf_probe (Id INT NOT NULL PRIMARY KEY, Name VARCHAR(50)) "
                                     "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
        FLog.Db = &FDb.Db();
    }

    TtiVisitorManager& Manager() { return TtiOPFManager::Get().VisitorManager(); }

    template <class T> void Register(const QString& group) {
        Manager().RegisterVisitor(group, [this] {
            auto visitor = std::make_unique<T>();
            visitor->Log = &FLog;
            return visitor;
        });
    }

    TTestItem* AddItem(const char* name, qint64 oid, TPerObjectState state) {
        TTestItem* item = FList.Add(std::make_unique<TTestItem>(QString::fromUtf8(name)));
        item->OID().SetAsInteger(oid);
        item->SetObjectState(state);
        return item;
    }

    QString Rows() const {
        QSqlQuery q(FDb.Db().Raw());
        q.exec(QStringLiteral("SELECT Id, Name FROM opf_probe ORDER BY Id"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + '=' + q.value(1).toString();
        return rows.join(' ');
    }

    QString States() const {
        QStringList states;
        for (TTestItem* item : FList)
            states << item->Name() + ':' + ObjectStateAsString(item->ObjectState());
        return states.join(' ');
    }
};

// Registration order is statement order; Final runs after the commit, once per accepted pair, in acceptance
// order; group names ignore case.
TEST_F(VisitorManagerTest, RunCommitsThenFinalsInAcceptanceOrder) {
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (2, 'b-old')"));
    FList.SetObjectState(posClean);
    AddItem("a", 1, posCreate);
    AddItem("b", 2, posUpdate);
    AddItem("c", 3, posCreate);
    AddItem("d", 4, posClean);
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    Register<TVisProbeUpdate>(QStringLiteral("test_save"));

    Manager().Execute(QStringLiteral("TEST_SAVE"), FList);

    EXPECT_EQ(FLog.Lines.join(' '), "Insert:a Insert:c Update:b "
                                    "Final:Insert:a:committed Final:Insert:c:committed Final:Update:b:committed");
    EXPECT_EQ(Rows(), "1=a 2=b 3=c");
    EXPECT_EQ(States(), "a:posClean b:posClean c:posClean d:posClean");
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
}

// A failure in visitor 3 of 4 undoes the statements of visitors 1 and 2; no Final runs, states stay, the
// exception keeps its class, and the connection is free again.
TEST_F(VisitorManagerTest, FailureRollsBackEverythingAndRunsNoFinal) {
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (2, 'b-old')"));
    AddItem("a", 1, posCreate);
    AddItem("b", 2, posUpdate);
    AddItem("fail", 3, posCreate);
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    Register<TVisProbeUpdate>(QStringLiteral("Test_Save"));
    Register<TVisProbeFailing>(QStringLiteral("Test_Save"));
    Register<TVisProbeUpdate>(QStringLiteral("Test_Save"));

    EXPECT_THROW(Manager().Execute(QStringLiteral("Test_Save"), FList), ESqlError);

    EXPECT_EQ(FLog.Lines.join(' '), "Insert:a Insert:fail Update:b Failing:fail");
    EXPECT_EQ(Rows(), "2=b-old");
    EXPECT_EQ(States(), "a:posCreate b:posUpdate fail:posCreate");
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
    Manager().UnRegisterAll();
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    Manager().Execute(QStringLiteral("Test_Save"), FList);
    EXPECT_EQ(Rows(), "1=a 2=b-old 3=fail") << "the connection serves the next run";
}

// Several start objects are one run: each visitor walks all of them in the given order before the next visitor,
// an object reachable from two starts is written once, and a failure in the last start undoes the first's rows.
TEST_F(VisitorManagerTest, SeveralStartObjectsAreOneRun) {
    TTestParent eins;
    eins.Child()->SetName(QStringLiteral("e"));
    eins.Child()->OID().SetAsInteger(1);
    eins.Child()->SetObjectState(posCreate);
    TTestParent zwei;
    zwei.Child()->SetName(QStringLiteral("z"));
    zwei.Child()->OID().SetAsInteger(2);
    zwei.Child()->SetObjectState(posCreate);
    zwei.Child()->SetBack(eins.Child());
    TTestItem* fail = AddItem("fail", 3, posCreate);
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    Register<TVisProbeFailing>(QStringLiteral("Test_Save"));

    EXPECT_THROW(Manager().Execute(QStringLiteral("Test_Save"), std::vector<TtiObject*>{&eins, nullptr, &zwei, &FList}),
                 ESqlError);
    EXPECT_EQ(FLog.Lines.join(' '), "Insert:e Insert:z Insert:fail Failing:fail");
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(eins.Child()->ObjectState(), posCreate);

    fail->SetName(QStringLiteral("f"));
    FLog.Lines.clear();
    Manager().Execute(QStringLiteral("Test_Save"), std::vector<TtiObject*>{&eins, &zwei, &eins, &FList});
    EXPECT_EQ(FLog.Lines.join(' '), "Insert:e Insert:z Insert:f "
                                    "Final:Insert:e:committed Final:Insert:z:committed Final:Insert:f:committed");
    EXPECT_EQ(Rows(), "1=e 2=z 3=f");
    EXPECT_EQ(States(), "f:posClean");
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
}

TEST_F(VisitorManagerTest, ReadAddsItemsThatTheWalkVisits) {
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (7, 'x'), (8, 'y')"));
    Register<TVisProbeRead>(QStringLiteral("Test_Read"));
    Manager().Execute(QStringLiteral("Test_Read"), FList);
    EXPECT_EQ(FLog.Lines.join(' '), "Offered:x Offered:y");
    EXPECT_EQ(States(), "x:posClean y:posClean");
    EXPECT_EQ(FList.ObjectState(), posClean) << "Final of the read list";
    EXPECT_EQ(FList.Items(1)->OID(), TOID(8));
}

// A visitor's query is made when its turn first asks for it: a reader after one whose turn made none still gets
// its own, and within a turn every object goes through the same query.
TEST_F(VisitorManagerTest, QueryIsMadeForTheTurnThatAsksForIt) {
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (7, 'x')"));
    Register<TVisAcceptsNothing>(QStringLiteral("Test_Read"));
    Register<TVisProbeRead>(QStringLiteral("Test_Read"));
    Register<TVisAcceptsNothing>(QStringLiteral("Test_Read"));
    Manager().Execute(QStringLiteral("Test_Read"), FList);
    EXPECT_EQ(FLog.Lines.join(' '), "Passed Offered:x Passed Passed");
    EXPECT_EQ(States(), "x:posClean");

    FLog.Lines.clear();
    AddItem("a", 1, posCreate);
    AddItem("b", 2, posCreate);
    Register<TVisAcceptsNothing>(QStringLiteral("Test_Save"));
    Register<TVisQueryPerTurn>(QStringLiteral("Test_Save"));
    Manager().Execute(QStringLiteral("Test_Save"), FList);
    EXPECT_EQ(FLog.Lines.join(' '), "Passed Passed Passed Passed Insert:a SameQuery Insert:b "
                                    "Final:Insert:a:committed Final:Insert:b:committed");
    EXPECT_EQ(Rows(), "1=a 2=b 7=x");
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
}

TEST_F(VisitorManagerTest, FrameworkMessages) {
    try {
        Manager().Execute(QStringLiteral("Nope"), FList);
        ADD_FAILURE() << "an unknown group must raise";
    } catch (const EtiOPFProgrammerException& e) {
        EXPECT_EQ(e.Message(), "Attempt to execute visitors for an unknown visitor group \"Nope\"");
    }
    Manager().RegisterVisitor<TVisNoMapping>(QStringLiteral("Test_Read"));
    try {
        Manager().Execute(QStringLiteral("Test_Read"), FList);
        ADD_FAILURE() << "a read visitor without MapRowToObject must raise";
    } catch (const EtiOPFProgrammerException& e) {
        EXPECT_TRUE(e.Message().startsWith("MapRowToObject has not been overridden in the concrete: "));
        EXPECT_TRUE(e.Message().endsWith("TVisNoMapping")) << e.Message().toStdString();
    }
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
}

// A catalogue read on first use, started by a getter while a save walks: it runs on a second connection in a
// transaction of its own, so it does not see the save's uncommitted row and the save's connection is never
// re-entered.
class TLazyHolder : public TtiObject {
    Q_OBJECT
    Q_PROPERTY(TTestItemList* Katalog READ Katalog)

public:
    Q_INVOKABLE TLazyHolder() = default;
    TTestItemList* KatalogList = nullptr;
    TTestItemList* Katalog() const {
        if (KatalogList->ObjectState() == posEmpty)
            TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("Test_ReadKatalog"), *KatalogList);
        return KatalogList;
    }
};

class TVisKatalogRead : public TtiVisitorSelect {
public:
    TProbeLog* Log = nullptr;

protected:
    bool AcceptsObject() override {
        return qobject_cast<TTestItemList*>(Visited()) && Visited()->ObjectState() == posEmpty;
    }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("SELECT CONNECTION_ID() AS Conn, COUNT(*) AS Anzahl FROM opf_probe"));
    }
    void MapRowToObject() override {
        Log->Lines << QStringLiteral("Katalog:conn%1:rows%2")
                          .arg(Query().FieldAsInt64(QStringLiteral("Conn")))
                          .arg(Query().FieldAsInteger(QStringLiteral("Anzahl")));
    }
};

class TVisHolderInsert : public TtiVisitorUpdate {
public:
    TProbeLog* Log = nullptr;

protected:
    bool AcceptsObject() override { return qobject_cast<TLazyHolder*>(Visited()) != nullptr; }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral("INSERT INTO opf_probe (Id, Name) VALUES (:Id, 'holder')"));
    }
    void FillParams() override {
        Log->Lines << QStringLiteral("Holder:conn%1").arg(Database().Connection().ConnectionId());
        Visited()->OID().AssignToTIQuery(Query());
    }
};

TEST_F(VisitorManagerTest, NestedRunTakesASecondConnection) {
    TTestItemList katalog;
    TLazyHolder holder;
    holder.KatalogList = &katalog;
    holder.OID().SetAsInteger(11);
    Register<TVisHolderInsert>(QStringLiteral("Test_Save"));
    Register<TVisKatalogRead>(QStringLiteral("Test_ReadKatalog"));

    Manager().Execute(QStringLiteral("Test_Save"), holder);

    ASSERT_EQ(FLog.Lines.size(), 2) << FLog.Lines.join(' ').toStdString();
    const QString outer = FLog.Lines[0].section(':', 1);
    const QString inner = FLog.Lines[1].section(':', 1, 1);
    EXPECT_NE(outer, inner) << "the nested run has a connection of its own";
    EXPECT_EQ(FLog.Lines[1].section(':', 2), "rows0") << "and does not see the outer run's uncommitted row";
    EXPECT_EQ(katalog.ObjectState(), posClean);
    EXPECT_EQ(Rows(), "11=holder");
    EXPECT_EQ(FDb.Pool().Count(), 2);
    EXPECT_EQ(FDb.Pool().BusyCount(), 0);
}

// The pool keeps idle connections, hands a busy one to nobody else, and reconnects one the server dropped, for a
// group of readers (which notices at its first statement) as for a writing group (at its transaction's start).
TEST_F(VisitorManagerTest, PoolReusesAndReconnects) {
    TtiDatabasePool& pool = FDb.Pool();
    {
        TtiDatabaseLock a(pool);
        TtiDatabaseLock b(pool);
        EXPECT_NE(&a.Database(), &b.Database());
    }
    EXPECT_EQ(pool.Count(), 2);
    Register<TVisProbeRead>(QStringLiteral("Test_Read"));
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    const auto killIdle = [&] {
        qint64 id = 0;
        {
            TtiDatabaseLock lock(pool);
            id = lock.Database().Connection().ConnectionId();
        }
        FDb.Db().Exec(QStringLiteral("KILL %1").arg(id));
    };

    killIdle();
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (5, 'e')"));
    Manager().Execute(QStringLiteral("Test_Read"), FList);
    EXPECT_EQ(States(), "e:posClean");

    killIdle();
    AddItem("n", 6, posCreate);
    Manager().Execute(QStringLiteral("Test_Save"), FList);
    EXPECT_EQ(Rows(), "5=e 6=n");
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.BusyCount(), 0);
}

// Readers run without a transaction of their own: under the session's READ COMMITTED isolation a plain read sees
// the same inside one or not. A writing group runs in one.
TEST_F(VisitorManagerTest, OnlyWritingGroupsRunInATransaction) {
    QStringList sql;
    TtiLogRoute route;
    route.Enabled = [](TtiLogSeverity severity) { return severity == lsSQL; };
    route.Write = [&sql](TtiLogSeverity, const QString& message) {
        if (message.endsWith(QStringLiteral("Trans]")))
            sql << message.mid(message.lastIndexOf('['));
        else if (!message.contains(QStringLiteral("[Params]")))
            sql << QStringLiteral("SQL");
    };
    SetLogRoute(std::move(route));
    FDb.Db().Exec(QStringLiteral("INSERT INTO opf_probe VALUES (1, 'a')"));
    Register<TVisProbeRead>(QStringLiteral("Test_Read"));
    Manager().Execute(QStringLiteral("Test_Read"), FList);
    const QString lesen = sql.join(' ');
    sql.clear();
    AddItem("b", 2, posCreate);
    Register<TVisProbeInsert>(QStringLiteral("Test_Save"));
    Manager().Execute(QStringLiteral("Test_Save"), FList);
    const QString speichern = sql.join(' ');
    SetLogRoute(DefaultLogRoute());

    EXPECT_EQ(lesen, "SQL");
    EXPECT_EQ(speichern, "[Start Trans] SQL [Commit Trans]");
    EXPECT_EQ(Rows(), "1=a 2=b");
}

} // namespace
} // namespace verko::test

#include "VisitorManagerTest.moc"
