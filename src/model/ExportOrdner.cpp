/*
 * Works out the path a file dialog proposes. SpeicherVorschlag settles the name and tries the
 * caller's folder, then falls back to ImStandardExportOrdner, which takes its folder from
 * StandardExportOrdner.
 */
#include "model/ExportOrdner.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

QString StandardExportOrdner() {
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds for a folder that already exists, so the one call both tests and
    // creates it.
    if (!dokumente.isEmpty() && QDir().mkpath(dokumente))
        return dokumente;
    return QDir::homePath();
}

QString ImStandardExportOrdner(const QString& dateiname) {
    if (!dateiname.isEmpty() && (QFileInfo(dateiname).isAbsolute() || dateiname.contains(u'/')))
        return dateiname;
    return QDir(StandardExportOrdner()).filePath(dateiname);
}

QString SpeicherVorschlag(const QString& name, const QString& ersatz, const QString& ordner) {
    const QString datei = name.trimmed().isEmpty() ? ersatz : name;
    if (!ordner.isEmpty() && QDir(ordner).exists() && !QFileInfo(datei).isAbsolute())
        return QDir(ordner).filePath(datei);
    return ImStandardExportOrdner(datei);
}
