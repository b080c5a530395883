#pragma once
// TtiVisitorUpdate: the save family. On each accepted object: PrepareStatement, FillParams, ExecSQL (logged with
// its parameters), CheckRowsAffected with the rows affected when the query reports them, then CleanUp. Object
// states change only in Final, after the group run committed: a save visitor that changes the state of its object
// on the way raises EtiOPFProgrammerException, because a rolled-back run would leave that object looking saved and
// a retry would never write it.
//
// While a TMehrzeiligeInserts lives on the thread, a visitor whose statement is one plain INSERT of one row
// (Mehrzeilig) keeps the rendered row instead and sends the rows of its turn as multi-row INSERTs when the turn
// ends (GesammelteSenden): a run over many objects then costs one statement per table, not one per row. A
// multi-row INSERT stores all its rows or none, so the rows-affected check of each row is not needed.
#include "opf/ObjectVisitor.h"

#include <QtCore/QString>

class TtiVisitorUpdate : public TtiObjectVisitor {
public:
    void Execute(TtiObject* visited) final;
    // Sends the rows collected so far; the visitor manager calls it at the end of the visitor's turn.
    void GesammelteSenden();

protected:
    // Default nothing; the guarded update raises when not exactly one row changed.
    virtual void CheckRowsAffected(qint64 rowsAffected);
    // True for a visitor whose statement is "INSERT INTO table (columns) VALUES (values)" for one row.
    virtual bool Mehrzeilig() const { return false; }

private:
    // The rendered statement's part up to VALUES, and the rows collected for it.
    QString FPraefix;
    QString FZeilen;
    qsizetype FAnzahl = 0;
};

// The scope in which the save runs of this thread send their rows as multi-row INSERTs.
class TMehrzeiligeInserts {
public:
    TMehrzeiligeInserts();
    ~TMehrzeiligeInserts();
    TMehrzeiligeInserts(const TMehrzeiligeInserts&) = delete;
    TMehrzeiligeInserts& operator=(const TMehrzeiligeInserts&) = delete;
    static bool Aktiv();
};
