#include "reports/FSPList.h"

#include "model/ModelTypes.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace {

// The tree's text margin on either side of a title, as the table helper measures its columns.
constexpr int cFSPTextMargin = 4;
constexpr int cFSPBezeichnungBreite = 400;

} // namespace

void tFSPList::Add(int key, int count, const QString& name, int weib) {
    tFSPData* item = Find(key);
    if (!item) {
        fList.push_back(std::make_unique<tFSPData>());
        item = fList.back().get();
        item->fSchluessel = key;
    }
    item->fAnzahl += count;
    item->fWeib += weib;
    item->fBezeichnung = name;
    std::stable_sort(fList.begin(), fList.end(),
                     [](const auto& a, const auto& b) { return a->fSchluessel < b->fSchluessel; });
}

void tFSPList::Add(int queryKind, int key, const QString& name, int fremdsprachenTyp, int belegungsArt, int weib,
                   int count) {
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

void tFSPList::ClearTree(QTreeWidget& tree) {
    tree.clear();
    Clear();
}

void tFSPList::LoadInTree(QTreeWidget& tree) const {
    tree.clear();
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);
    const QStringList titles = {QStringLiteral("Schlüssel"), QStringLiteral("Anzahl"), QStringLiteral("Weiblich"),
                                QStringLiteral("Bezeichnung")};
    tree.setColumnCount(int(titles.size()));
    tree.setHeaderLabels(titles);
    // The name column keeps its width instead of filling the rest of the tree.
    tree.header()->setStretchLastSection(false);
    const QFontMetrics metrics(tree.header()->font());
    for (int i = 0; i < 3; ++i)
        tree.setColumnWidth(i, metrics.horizontalAdvance(titles.at(i)) + 2 * cFSPTextMargin + 4);
    tree.setColumnWidth(3, cFSPBezeichnungBreite);
    QList<QTreeWidgetItem*> items;
    for (const auto& data : fList) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::number(data->fSchluessel));
        item->setText(1, QString::number(data->fAnzahl));
        item->setText(2, QString::number(data->fWeib));
        item->setText(3, data->fBezeichnung);
        for (int i = 0; i < 3; ++i)
            item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    tree.addTopLevelItems(items);
}

int tFSPList::WahlfreiSchluessel(int key) {
    if (key == 29 || key == 39)
        return 59;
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
        return QString();
    }
}
