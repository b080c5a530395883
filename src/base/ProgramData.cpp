/*
 * Finds shipped data by trying a list of folders in order and taking the first in which the
 * relative name exists.
 */
#include "base/ProgramData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

QStringList ProgramDataFolders() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    // cleanPath resolves the ".." in the text: /opt/x/bin leads to /opt/x/share/verko.
    return {exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../share/verko"))};
}

QStringList ProgramDataSearchFolders() {
    QStringList folders = ProgramDataFolders();
    // A run from the build tree (and the tests) names the source folder.
    const QString named = qEnvironmentVariable("VERKO_DATA_DIR");
    if (!named.isEmpty())
        folders.prepend(named);
    return folders;
}

QString FindProgramData(const QString& relative) {
    const QStringList folders = ProgramDataSearchFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    // Nothing exists there, so callers must still expect opening this path to fail.
    return QDir(folders.value(0)).filePath(relative);
}
