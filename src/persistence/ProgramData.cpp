/*
 * Finds shipped data by trying the program's data folders in order until one holds the name.
 */
#include "persistence/ProgramData.h"

#include "model/VerkoIBAN.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

QString FindProgramData(const QString& relative) {
    const QStringList folders = TVerkoIBAN::ProgramDataFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    // For an empty list, value(0) gives an empty string, where at(0) would assert.
    return QDir(folders.value(0)).filePath(relative);
}
