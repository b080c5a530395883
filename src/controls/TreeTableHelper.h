#pragma once
// TTreeTableHelper: shows the rows of a query as a table in a tree widget, the way the review dialogs of the
// statistics exports present what will be written. One column per field, titled with its display label and as wide
// as its title; "Id" is hidden, "Bezeichnung" is 400 pixels wide; "Keine Angabe" and "leer" are shown in red, and
// the values of "Keine Angabe" and of the column after it are summed into a count, both columns hidden when that
// sum is 0; truth values read "Ja" or "Nein".
#include <QtCore/QHash>
#include <QtCore/QString>

class QTreeWidget;
class TSqlQuery;

class TTreeTableHelper {
public:
    // The one helper, made on first use.
    static TTreeTableHelper& Instance();

    // Clears the tree and its columns and fills it from the query's rows, from the first on. `count` is set to the
    // sum described above (0 without a "Keine Angabe" column). `displayLabels` renames fields (name -> title).
    void SetupTree(QTreeWidget& tree, TSqlQuery& dataset, int& count,
                   const QHash<QString, QString>& displayLabels = {}) const;

private:
    TTreeTableHelper() = default;
};
