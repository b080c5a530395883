/*
 * Reports version numbers, known only for the running program: a file is matched against the
 * program's own path, and the numbers are constants from the build.
 */
#include "base/FileVersion.h"

#include "VerkoVersion.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

QString RunningProgramFile() {
    // applicationFilePath() needs an application object; while there is none, the kernel's link to
    // the running file serves.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

TFileVersion ExeVersionNumbers() {
    return TFileVersion{VERKO_VERSION_MAJOR, VERKO_VERSION_MINOR, VERKO_VERSION_RELEASE, VERKO_VERSION_BUILD};
}

bool GetFileVersionNumbers(const QString& fileName, TFileVersion& version) {
    const QString file = QFileInfo(fileName).canonicalFilePath();
    // Symbolic links are resolved on both sides, so a link to the program matches too; a missing
    // file gives an empty path.
    if (file.isEmpty() || file != QFileInfo(RunningProgramFile()).canonicalFilePath())
        return false;
    version = ExeVersionNumbers();
    return true;
}

QString VersionText(const TFileVersion& v, bool withBuild) {
    if (withBuild)
        return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build);
    return QStringLiteral("%1.%2").arg(v.Major).arg(v.Minor);
}

QString GetFileVersion(const QString& fileName, bool withBuild) {
    if (!QFileInfo(fileName).isFile())
        return QString();
    TFileVersion version;
    GetFileVersionNumbers(fileName, version);
    return VersionText(version, withBuild);
}

QString GetExeVersion(bool withBuild) {
    return VersionText(ExeVersionNumbers(), withBuild);
}
