/*
 * Turns a query result into a flat table in a tree widget. A first pass over the fields settles
 * titles, truth columns and the place of "Keine Angabe"; a second sets widths, visibility and
 * header colours. The rows are then read once from the first on, building the items and the sum
 * together, and the sum decides at the end whether its two columns stay visible. The helper keeps
 * no state between calls, but it moves the query's cursor.
 */
#include "controls/TreeTableHelper.h"

#include "db/SqlQuery.h"

#include <QtGui/QBrush>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

namespace {

constexpr int cTextMargin = 4;
constexpr int cBezeichnungBreite = 400;
// The client library's type of TINYINT; TINYINT(1) is the schema's truth value.
constexpr int cMysqlTypeTiny = 1;

bool IstWahrheitswert(const TSqlFieldType& type) {
    // A wider TINYINT such as TINYINT(4) stays a number: a 1 in it reads "1", not "Ja".
    return type.MetaTypeId == QMetaType::Bool || (type.NativeType == cMysqlTypeTiny && type.Length == 1);
}

bool IstRot(const QString& name) {
    return name.compare(QLatin1String("Keine Angabe"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("leer"), Qt::CaseInsensitive) == 0;
}

} // namespace

TTreeTableHelper& TTreeTableHelper::Instance() {
    static TTreeTableHelper helper;
    return helper;
}

void TTreeTableHelper::SetupTree(QTreeWidget& tree, TSqlQuery& dataset, int& count,
                                 const QHash<QString, QString>& displayLabels) const {
    count = 0;
    tree.clear();
    tree.setColumnCount(0);
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);

    QStringList titles;
    QList<bool> wahrheitswerte;
    int keineAngabe = -1;
    // The columns are known also when the result has no row.
    const int fields = dataset.ColumnCount();
    for (int i = 0; i < fields; ++i) {
        const QString name = dataset.FieldName(i);
        titles << displayLabels.value(name, name);
        wahrheitswerte << IstWahrheitswert(dataset.FieldType(i));
        // The first match wins; -1 means no such column, and then neither the sum nor the hiding
        // below takes place.
        if (keineAngabe < 0 && name.compare(QLatin1String("Keine Angabe"), Qt::CaseInsensitive) == 0)
            keineAngabe = i;
    }
    tree.setColumnCount(fields);
    tree.setHeaderLabels(titles);

    const QFontMetrics metrics(tree.header()->font());
    for (int i = 0; i < fields; ++i) {
        // Width, visibility and colour go by the field name, not the title, so a display label
        // does not change them.
        const QString name = dataset.FieldName(i);
        if (name.compare(QLatin1String("Bezeichnung"), Qt::CaseInsensitive) == 0)
            tree.setColumnWidth(i, cBezeichnungBreite);
        else
            tree.setColumnWidth(i, metrics.horizontalAdvance(titles.at(i)) + 2 * cTextMargin + 4);
        tree.setColumnHidden(i, name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0);
        if (IstRot(name))
            tree.headerItem()->setForeground(i, QBrush(Qt::red));
    }

    QList<QTreeWidgetItem*> items;
    for (dataset.First(); !dataset.Eof(); dataset.Next()) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < fields; ++i) {
            QString text;
            // NULL leaves the cell empty, so an unknown truth value is not shown as "Nein".
            if (!dataset.FieldIsNullByIndex(i)) {
                const QVariant value = dataset.FieldValueByIndex(i);
                text = wahrheitswerte.at(i) ? (value.toInt() != 0 ? QStringLiteral("Ja") : QStringLiteral("Nein"))
                                            : value.toString();
            }
            item->setText(i, text);
            if (IstRot(dataset.FieldName(i)))
                item->setForeground(i, QBrush(Qt::red));
        }
        if (keineAngabe >= 0) {
            count += dataset.FieldValueByIndex(keineAngabe).toInt();
            // The neighbour is added whatever its name is: 3 and 2 in one row raise count by 5.
            // When "Keine Angabe" is the last field, there is no neighbour to read.
            if (keineAngabe + 1 < fields)
                count += dataset.FieldValueByIndex(keineAngabe + 1).toInt();
        }
        items << item;
    }
    tree.addTopLevelItems(items);
    // A result without rows also ends here with count 0, so the columns are hidden then too.
    if (keineAngabe >= 0 && count == 0) {
        tree.setColumnHidden(keineAngabe, true);
        if (keineAngabe + 1 < fields)
            tree.setColumnHidden(keineAngabe + 1, true);
    }
    // Back to the first row, since the loop has left the cursor at the end.
    dataset.First();
}
