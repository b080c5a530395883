#pragma once
// What the converter takes from its surroundings: the CSV file named on its command line and the program version
// it writes into the exchange files.
#include <QtCore/QString>
#include <QtCore/QStringList>

// The first argument (after the program's own name), in order, that names an existing file; empty when none does.
QString CSVDateiAusArgumenten(const QStringList& arguments);

// The major.minor version of the main program "Verko" in `ordner`; when it is missing or carries no version (a
// program file of Linux has no version record), the converter's own major.minor version.
QString KonverterProgrammversion(const QString& ordner);
