#pragma once
// TSchluessStore: the entries of the state's key catalogue file while they are imported and edited. It never reads
// them from the database: the key-catalogue import fills the lists, and the catalogue editors check against them
// before an entry is edited or deleted, since the statistics rely on those entries.
#include "base/Exception.h"

#include <memory>

class TDienstbezeichnungenListe;
class TKonfessionenListe;
class TLaenderListe;
class TLehraemterListe;
class TtiObject;
class TtiObjectList;

class ESchluessException : public Exception {
public:
    using Exception::Exception;
};

class TSchluessStore {
public:
    TSchluessStore();
    ~TSchluessStore();

    // Each created empty on first access; the store owns them and their entries.
    TLaenderListe* Laender();
    TKonfessionenListe* Konfessionen();
    TDienstbezeichnungenListe* Dienstbezeichnungen();
    TLehraemterListe* Lehraemter();

    // ESchluessException "Relevant für Statistik " when the list holds code entries, the entry has a code, and the
    // list holds that code (case ignored). Nothing when either is missing.
    static void PruefeObAusSchluess(const TtiObject* eintrag, const TtiObjectList* liste);

private:
    std::unique_ptr<TLaenderListe> FLaender;
    std::unique_ptr<TKonfessionenListe> FKonfessionen;
    std::unique_ptr<TDienstbezeichnungenListe> FDienstbezeichnungen;
    std::unique_ptr<TLehraemterListe> FLehraemter;
};

// The store, created on first use; FreeSchluessStore frees it (the main window at its end).
TSchluessStore& SchluessStore();
void FreeSchluessStore();
