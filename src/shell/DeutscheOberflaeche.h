#pragma once
// The programs' user interface in German throughout: Qt's own texts (the file dialogs' "Suchen in", "Dateiname",
// "Abbrechen", the context menus of the edits) come from Qt's German translation, key names in menus read
// "Strg+F", and numbers and dates of Qt's widgets follow the German locale. Each of the three programs calls this
// once at its start, before it creates a window.
#include <QtCore/QString>

class QCoreApplication;

// Installs the German translation of Qt (qtbase and the modules the programs use) and sets the German locale as
// the default; true when the translation was found. Without it the programs run with Qt's English texts.
bool DeutscheOberflaecheEinrichten(QCoreApplication& app);

// The folder Qt's translations are looked up in (Qt's own translations folder).
QString QtUebersetzungsOrdner();
