#pragma once
// TtiObjectVisitor: a visitor of a group run that talks to the database. The visitor manager gives it the run's
// connection for its turn; the query of its own on that connection is made when the turn first asks for it and
// lives until the turn ends. Its families: TtiVisitorSelect (one
// statement that returns rows) and TtiVisitorUpdate (one statement that changes rows).
#include "opf/Visitor.h"

#include <memory>

class TtiDatabase;
class TtiQuery;

class TtiObjectVisitor : public TtiVisitor {
public:
    TtiObjectVisitor();
    ~TtiObjectVisitor() override;

    // The connection and the query of the current group run; outside a run they raise EtiOPFProgrammerException.
    TtiDatabase& Database() const;
    TtiQuery& Query() const;
    const QString& PersistenceLayerName() const { return FPersistenceLayerName; }

    // Set by the visitor manager for the visitor's turn and cleared (with the turn's query) when it ends.
    void SetRunContext(TtiDatabase& database, const QString& persistenceLayerName);
    void ClearRunContext();

protected:
    // Puts the statement into Query(); may set FContinueVisiting false to handle only this object.
    virtual void PrepareStatement() = 0;
    // Sets the statement's parameters from Visited(); default nothing.
    virtual void FillParams();
    // Runs after the statement; default nothing.
    virtual void CleanUp();

private:
    TtiDatabase* FDatabase = nullptr;
    mutable std::unique_ptr<TtiQuery> FQuery;
    QString FPersistenceLayerName;
};
