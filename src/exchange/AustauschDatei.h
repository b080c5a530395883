#pragma once
// The kind of an exchange file: a ZIP container or the XML file itself. On saving, the kind follows the extension
// the user typed, so that a file named ".xml" is never a ZIP archive; on reading, a ZIP is known by its first bytes
// whatever its name.
#include <QtCore/QString>

enum class TAustauschDateiArt { Zip, Xml };

// The kind of the file to write: ".zip" or ".xml" typed (letter case ignored) decide; a name with another or no
// extension takes the kind of the chosen filter and gets its extension appended.
TAustauschDateiArt AustauschDateiArt(QString& dateiname, TAustauschDateiArt filter);

// Whether the file begins as a ZIP archive does (a local entry header, or the end record of an empty archive).
bool IstZipDatei(const QString& datei);
