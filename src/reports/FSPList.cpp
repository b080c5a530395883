/*
 * Sums counts per key in a list ordered by key. The longer Add only decides which key and name a
 * row is counted under, then passes it to the shorter one, which finds or creates the item, adds
 * to its totals and restores the order.
 */
#include "reports/FSPList.h"

#include "model/ModelTypes.h"

#include <algorithm>

void tFSPList::Add(int key, int count, const QString& name, int weib) {
    tFSPData* item = Find(key);
    if (!item) {
        // The list holds pointers, so sorting moves these and not the items: `item` here, and
        // pointers given out by Find or Item, stay valid until Clear or the end of the list.
        // Indexes, however, can shift when a new key is added.
        fList.push_back(std::make_unique<tFSPData>());
        item = fList.back().get();
        item->fSchluessel = key;
    }
    // Counts add up over calls, while the name is replaced, so the last call for a key decides it.
    item->fAnzahl += count;
    item->fWeib += weib;
    item->fBezeichnung = name;
    std::stable_sort(fList.begin(), fList.end(),
                     [](const auto& a, const auto& b) { return a->fSchluessel < b->fSchluessel; });
}

void tFSPList::Add(int queryKind, int key, const QString& name, int fremdsprachenTyp, int belegungsArt, int weib,
                   int count) {
    // All conditions must hold; otherwise the row is counted under its own key and name.
    if (queryKind == 1 && belegungsArt == baWahlfrei &&
        (fremdsprachenTyp == fstZweite || fremdsprachenTyp == fstDritte)) {
        const int code = WahlfreiSchluessel(key);
        Add(code, count, WahlfreiBezeichnung(code), weib);
        return;
    }
    Add(key, count, name, weib);
}

tFSPData* tFSPList::Find(int key) const {
    for (const auto& item : fList) {
        if (item->fSchluessel == key)
            return item.get();
    }
    return nullptr;
}

tFSPData* tFSPList::Item(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return fList[std::size_t(index)].get();
}

int tFSPList::WahlfreiSchluessel(int key) {
    if (key == 29 || key == 39)
        return 59;
    // Key 21 gives "21" and so 41, key 5 becomes "05" and gives 45. The padding guarantees that
    // position 1 exists.
    const QString text = QString::number(key).rightJustified(2, u'0');
    return 40 + text.at(1).digitValue();
}

QString tFSPList::WahlfreiBezeichnung(int code) {
    switch (code) {
    case 41:
        return QStringLiteral("Wahlunterr. (AG) - Englisch");
    case 42:
        return QStringLiteral("Wahlunterr. (AG) - Französisch");
    case 43:
        return QStringLiteral("Wahlunterr. (AG) - Latein");
    case 44:
        return QStringLiteral("Wahlunterr. (AG) - Russisch");
    case 45:
        return QStringLiteral("Wahlunterr. (AG) - Spanisch");
    case 46:
        return QStringLiteral("Wahlunterr. (AG) - Griechisch");
    case 47:
        return QStringLiteral("Wahlunterr. (AG) - Niederländisch");
    case 48:
        return QStringLiteral("Wahlunterr. (AG) - Italienisch");
    case 49:
        return QStringLiteral("Wahlunterr. (AG) - Chinesisch");
    case 59:
        return QStringLiteral("Wahlunterr. (AG) - Sonstige");
    default:
        // Also reached by code 40, which WahlfreiSchluessel gives for a key such as 20.
        return QString();
    }
}
