#pragma once
// The field catalogue: every field a record filter can name, with its place in the pupil SQL, and the names under
// which the report view, the exports and the photo file names know it. Column and table names of filter SQL come
// only from here.
#include "model/FilterTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringView>
#include <array>

struct TTempFieldDef {
    QStringView srcTab;      // the table
    QStringView Prefix;      // the table alias in the pupil SQL
    QStringView srcFld;      // the column; "_..." names a computed field
    QStringView srcAlias;    // the column used in conditions instead of srcFld, when set
    QStringView VerkoAlias;  // the field's name, first lookup key
    QStringView VerkoAlias2; // a second name (the generic guardian names), second lookup key
    QStringView HolvanAlias; // the column name in the other school program's files (export header)
    TMyFieldType MyFieldType;
    TVergleichsType VglType;
    int bWhereJoin;         // 1: the field needs a join of its own
    QStringView strWhere;   // extra condition; "%s" and "%0:s" stand for Prefix
    QStringView strExample; // sample value for the file-name preview
    bool dateExample;       // the sample is a date (shown as today)
};

constexpr int TempFieldDefCount = 158;
extern const std::array<TTempFieldDef, TempFieldDefCount> TempFieldDefs;

// The catalogue lookup: the first row whose VerkoAlias equals the name, or whose VerkoAlias2 equals a non-empty
// name, both ignoring ASCII letter case; with onlyWhereJoin only rows with bWhereJoin 1 count. nullptr when none.
const TTempFieldDef* FindTempFieldDef(QStringView name, bool onlyWhereJoin = false);
// The row number of a definition of TempFieldDefs.
int TempFieldDefIndex(const TTempFieldDef& def);
