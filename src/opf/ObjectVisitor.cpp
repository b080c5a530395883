#include "opf/ObjectVisitor.h"

#include "opf/OpfException.h"
#include "opf/Query.h"

TtiDatabase& TtiObjectVisitor::Database() const {
    if (!FDatabase)
        throw EtiOPFProgrammerException(ClassName() +
                                        QStringLiteral(" has no database: it runs only in a visitor group"));
    return *FDatabase;
}

TtiQuery& TtiObjectVisitor::Query() const {
    if (!FQuery)
        throw EtiOPFProgrammerException(ClassName() + QStringLiteral(" has no query: it runs only in a visitor group"));
    return *FQuery;
}

void TtiObjectVisitor::SetRunContext(TtiDatabase* database, TtiQuery* query, const QString& persistenceLayerName) {
    FDatabase = database;
    FQuery = query;
    FPersistenceLayerName = persistenceLayerName;
}

void TtiObjectVisitor::FillParams() {}

void TtiObjectVisitor::CleanUp() {}
