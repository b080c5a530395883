#pragma once
// TtiObjectVisitor: a visitor of a group run that talks to the database. The visitor manager gives it the run's
// connection and, for its turn, a query of its own on that connection. Its families: TtiVisitorSelect (one
// statement that returns rows) and TtiVisitorUpdate (one statement that changes rows).
#include "opf/Visitor.h"

class TtiDatabase;
class TtiQuery;

class TtiObjectVisitor : public TtiVisitor {
public:
    // The connection and the query of the current group run; outside a run they raise EtiOPFProgrammerException.
    TtiDatabase& Database() const;
    TtiQuery& Query() const;
    const QString& PersistenceLayerName() const { return FPersistenceLayerName; }

    // Set by the visitor manager for the visitor's turn (nullptr afterwards).
    void SetRunContext(TtiDatabase* database, TtiQuery* query, const QString& persistenceLayerName);

protected:
    // Puts the statement into Query(); may set FContinueVisiting false to handle only this object.
    virtual void PrepareStatement() = 0;
    // Sets the statement's parameters from Visited(); default nothing.
    virtual void FillParams();
    // Runs after the statement; default nothing.
    virtual void CleanUp();

private:
    TtiDatabase* FDatabase = nullptr;
    TtiQuery* FQuery = nullptr;
    QString FPersistenceLayerName;
};
