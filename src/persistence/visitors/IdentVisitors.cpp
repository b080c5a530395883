// Ident-number sequences. The next number comes from the stored function, whose row lock makes concurrent callers
// of one year wait for each other; the run that calls it commits at once, so the number counts as used. A sequence
// row has no version column: its update is guarded by the number of rows it matched alone, and both writes only
// ever raise a sequence (GREATEST; a new year's row as an upsert), so a number another program issued after this
// one read the row is never issued again.
#include "persistence/visitors/IdentVisitors.h"

#include <QtCore/QStringList>
#include <algorithm>

#include "model/IdentFactory.h"
#include "model/IdentListe.h"
#include "model/ModelExceptions.h"
#include "persistence/VisOwnedQrySelectAbs.h"
#include "persistence/VisOwnedQryUpdateCheck.h"
#include "persistence/VisitorFactoryRegistry.h"

class TVisIdent_ReadNext : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TIdentFactory>({posEmpty}); }
    // Several numbers: one call of the function per part of a UNION ALL, each part run on its own.
    void PrepareStatement() override {
        const int anzahl = VisitedAs<TIdentFactory>()->Anzahl();
        QStringList teile;
        for (int i = 0; i < std::max(anzahl, 1); ++i)
            teile << QStringLiteral(R"(SELECT   GetUniqueIdentCount(:Jahr) IdentCount)");
        Query().SetSQLText(teile.join(QStringLiteral(" UNION ALL ")));
    }
    void FillParams() override { Query().SetParamAsString(QStringLiteral("Jahr"), VisitedAs<TIdentFactory>()->Jahr()); }
    void MapRowToObject() override {
        TIdentFactory& factory = *VisitedAs<TIdentFactory>();
        const QString zaehler =
            QStringLiteral("%1").arg(Query().FieldAsInteger(QStringLiteral("IdentCount")), 5, 10, QLatin1Char('0'));
        factory.SetIdentCount(zaehler);
        factory.AddIdentCount(zaehler);
        factory.SetObjectState(posClean);
    }
};

class TVisIdent_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TIdent>({posEmpty, posPK}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(SELECT SEQUENZ from ident WHERE JAHR= :JAHR)"));
    }
    void FillParams() override { Query().SetParamAsInteger(QStringLiteral("JAHR"), VisitedAs<TIdent>()->Jahr()); }
    void MapRowToObject() override {
        TIdent& ident = *VisitedAs<TIdent>();
        ident.SetObjectState(posClean);
        ident.SetSequenz(int(Query().FieldAsInteger(QStringLiteral("SEQUENZ"))));
        ident.SetObjectState(posClean);
    }
};

// The rows carry no identifier of their own: each is clean before its fields are set, so that no identifier is
// drawn for it.
class TVisIdentListe_Read : public TVisOwnedQrySelectAbs {
protected:
    bool AcceptsObject() override { return VisitedIs<TIdentListe>({posEmpty}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(R"(SELECT SEQUENZ, JAHR FROM ident ORDER BY JAHR)"));
    }
    void MapRowToObject() override {
        auto ident = std::make_unique<TIdent>();
        ident->SetObjectState(posClean);
        ident->SetSequenz(int(Query().FieldAsInteger(QStringLiteral("SEQUENZ"))));
        ident->SetJahr(int(Query().FieldAsInteger(QStringLiteral("JAHR"))));
        ident->SetObjectState(posClean);
        VisitedAs<TIdentListe>()->Add(std::move(ident));
    }
};

class TVisIdent_Update : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<TIdent>({posUpdate}); }
    void PrepareStatement() override {
        Query().SetSQLText(
            QStringLiteral(R"(UPDATE ident SET SEQUENZ = GREATEST(SEQUENZ, :SEQUENZ) WHERE JAHR = :JAHR)"));
    }
    void FillParams() override {
        const TIdent& ident = *VisitedAs<TIdent>();
        Query().SetParamAsInteger(QStringLiteral("SEQUENZ"), ident.Sequenz());
        Query().SetParamAsInteger(QStringLiteral("JAHR"), ident.Jahr());
    }
    void CheckRowsAffected(qint64 rowsAffected) override {
        if (rowsAffected != 1)
            throw EConcurrentDataModification(cConcurrentDataModificationText);
    }
};

class TVisIdent_Create : public TtiVisitorUpdate {
protected:
    bool AcceptsObject() override { return VisitedIs<TIdent>({posCreate}); }
    void PrepareStatement() override {
        Query().SetSQLText(QStringLiteral(
            R"(INSERT INTO ident ( Sequenz, JAHR)  VALUES (:Sequenz, :Jahr) ON DUPLICATE KEY UPDATE SEQUENZ = GREATEST(SEQUENZ, VALUES(SEQUENZ)))"));
    }
    void FillParams() override {
        const TIdent& ident = *VisitedAs<TIdent>();
        Query().SetParamAsInteger(QStringLiteral("Sequenz"), ident.Sequenz());
        Query().SetParamAsInteger(QStringLiteral("Jahr"), ident.Jahr());
    }
};

void RegisterIdentVisitorFactories(TVisitorFactoryRegistry& registry) {
    registry.Add<TVisIdent_ReadNext>(QStringLiteral("TVisIdent_ReadNext"));
    registry.Add<TVisIdent_Read>(QStringLiteral("TVisIdent_Read"));
    registry.Add<TVisIdentListe_Read>(QStringLiteral("TVisIdentListe_Read"));
    registry.Add<TVisIdent_Update>(QStringLiteral("TVisIdent_Update"));
    registry.Add<TVisIdent_Create>(QStringLiteral("TVisIdent_Create"));
}
