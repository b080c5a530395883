#pragma once
// Data the program ships (db/schema.sql, the update scripts in db/update, the XML schemas): next to the
// executable or in the installed share/verko folder (or the folder the environment variable VERKO_DATA_DIR
// names), never written to.
#include <QtCore/QString>
#include <QtCore/QStringList>

// Next to the executable, then the installed share/verko folder.
QStringList ProgramDataFolders();
// Where FindProgramData looks, in its order: the folder of VERKO_DATA_DIR when set, then ProgramDataFolders.
QStringList ProgramDataSearchFolders();
// The first existing file or folder of that relative name; when there is none, the name next to the executable
// (for the message that it is missing).
QString FindProgramData(const QString& relative);
