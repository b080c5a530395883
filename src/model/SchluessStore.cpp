/*
 * Keeps one program-wide store whose four lists come into being on first access, and checks
 * catalogue entries against such a list. The list headers are included here because the unique_ptr
 * members need the complete types when the store is destroyed.
 */
#include "model/SchluessStore.h"

#include "model/Dienstbezeichnung.h"
#include "model/Konfession.h"
#include "model/Land.h"
#include "model/Lehramt.h"

namespace {

std::unique_ptr<TSchluessStore>& Instanz() {
    static std::unique_ptr<TSchluessStore> store;
    return store;
}

// Later calls return the same list, so callers may keep the pointer until the store is freed.
template <class T> T* Liste(std::unique_ptr<T>& liste) {
    if (!liste)
        liste = std::make_unique<T>();
    return liste.get();
}

} // namespace

TSchluessStore::TSchluessStore() = default;

TSchluessStore::~TSchluessStore() = default;

TLaenderListe* TSchluessStore::Laender() {
    return Liste(FLaender);
}

TKonfessionenListe* TSchluessStore::Konfessionen() {
    return Liste(FKonfessionen);
}

TDienstbezeichnungenListe* TSchluessStore::Dienstbezeichnungen() {
    return Liste(FDienstbezeichnungen);
}

TLehraemterListe* TSchluessStore::Lehraemter() {
    return Liste(FLehraemter);
}

void TSchluessStore::PruefeObAusSchluess(const TtiObject* eintrag, const TtiObjectList* liste) {
    // A null pointer or an object of another class casts to nullptr, and the check then passes
    // without an exception.
    const auto* kennzahlListe = qobject_cast<const TKennzahlBezeichnungenListe*>(liste);
    const auto* kennzahlEintrag = qobject_cast<const TKennzahlBezeichnung*>(eintrag);
    if (!kennzahlListe || !kennzahlEintrag)
        return;
    if (kennzahlListe->FindByKennzahl(kennzahlEintrag->Kennzahl(), true))
        throw ESchluessException(QStringLiteral("Relevant für Statistik "));
}

TSchluessStore& SchluessStore() {
    std::unique_ptr<TSchluessStore>& store = Instanz();
    if (!store)
        store = std::make_unique<TSchluessStore>();
    return *store;
}

// Pointers taken from the store dangle afterwards; the next SchluessStore() call builds a new,
// empty one.
void FreeSchluessStore() {
    Instanz().reset();
}
