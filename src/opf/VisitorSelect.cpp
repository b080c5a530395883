/*
 * Runs one statement per accepted object and hands its rows to the subclass hooks.
 */
#include "opf/VisitorSelect.h"

#include "opf/OpfException.h"
#include "opf/Query.h"

void TtiVisitorSelect::Execute(TtiObject*) {
    PrepareStatement();
    FillParams();
    TtiQuery& query = Query();
    if (StreamsRows())
        query.OpenStreamed();
    else
        query.Open();
    try {
        while (!query.Eof() && query.ContinueScan()) {
            BeforeRow();
            MapRowToObject();
            AfterRow();
            query.Next();
        }
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
    // Not reached when a hook throws; an early stop by ContinueScan still gets here.
    CleanUp();
}

void TtiVisitorSelect::BeforeRow() {}

// Raises on the first row, so an empty result hides a missing override.
void TtiVisitorSelect::MapRowToObject() {
    throw EtiOPFProgrammerException(QStringLiteral("MapRowToObject has not been overridden in the concrete: ") +
                                    ClassName());
}

void TtiVisitorSelect::AfterRow() {}
