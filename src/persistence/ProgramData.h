#pragma once
// Data the program ships (db/schema.sql, the update scripts in db/update): next to the executable or in the
// installed share/verko folder (or the folder the environment variable VERKO_DATA_DIR names), never written to.
#include <QtCore/QString>

// The first existing file or folder of that relative name; when there is none, the name next to the executable
// (for the message that it is missing).
QString FindProgramData(const QString& relative);
