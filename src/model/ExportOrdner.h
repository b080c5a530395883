#pragma once
// The folder the save and export dialogs start in when the command proposes no folder of its own: the user's
// documents folder, created when a fresh account has none yet (a dialog would otherwise start in the program's
// working folder). The home folder when the documents folder cannot be made.
#include <QtCore/QString>

QString StandardExportOrdner();
// The proposed file name placed in that folder unless it names a folder of its own.
QString ImStandardExportOrdner(const QString& dateiname);
// What a save dialog proposes: `name` in `ordner` when that folder exists, else in the standard folder (a name with
// a folder of its own stays as it is). An empty name takes `ersatz`, so that the dialog never proposes the folder
// itself, which Return would have saved as a file named like the folder.
QString SpeicherVorschlag(const QString& name, const QString& ersatz, const QString& ordner = QString());
