#pragma once
// The text of one value of the report view, as the free list, the CSV exports, photo file names and templates
// print it: NULL and the zero date (the server's 0000-00-00, 1899-12-30 at midnight) are empty; a date
// "dd.MM.yyyy", with a time of day "dd.MM.yyyy hh:mm:ss"; decimals with "," and no grouping; truth values "Wahr" and
// "Falsch"; texts as stored. A truth-value column arrives from the server as a small integer: `truthValue` says
// that the column is one (any value but 0 is "Wahr").
#include <QtCore/QString>
#include <QtCore/QVariant>

QString ViewValueText(const QVariant& value, bool truthValue = false);
