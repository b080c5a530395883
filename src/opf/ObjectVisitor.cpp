/*
 * Ties a visitor to one connection for the length of its turn. SetRunContext must come before
 * Database() or Query(), which raise without it, and ClearRunContext ends the turn.
 */
#include "opf/ObjectVisitor.h"

#include "opf/Database.h"
#include "opf/OpfException.h"
#include "opf/Query.h"

TtiObjectVisitor::TtiObjectVisitor() = default;

TtiObjectVisitor::~TtiObjectVisitor() = default;

TtiDatabase& TtiObjectVisitor::Database() const {
    if (!FDatabase)
        throw EtiOPFProgrammerException(ClassName() +
                                        QStringLiteral(" has no database: it runs only in a visitor group"));
    return *FDatabase;
}

TtiQuery& TtiObjectVisitor::Query() const {
    if (!FDatabase)
        throw EtiOPFProgrammerException(ClassName() + QStringLiteral(" has no query: it runs only in a visitor group"));
    // Made once per turn, so the statement and the parameters set later reach the same query
    // object.
    if (!FQuery)
        FQuery = FDatabase->CreateQuery();
    return *FQuery;
}

void TtiObjectVisitor::SetRunContext(TtiDatabase& database, const QString& persistenceLayerName) {
    // A query belongs to the connection that created it, so the old one goes before the connection
    // changes.
    FQuery.reset();
    FDatabase = &database;
    FPersistenceLayerName = persistenceLayerName;
}

void TtiObjectVisitor::ClearRunContext() {
    FQuery.reset();
    FDatabase = nullptr;
    FPersistenceLayerName.clear();
}

void TtiObjectVisitor::FillParams() {}

void TtiObjectVisitor::CleanUp() {}
