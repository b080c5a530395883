#pragma once
// Version numbers of a program file: major, minor, release, build. The running program's numbers come from the
// build (the CMake project version); Linux files carry no version record, so any other file reports none.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

struct TFileVersion {
    quint16 Major = 0;
    quint16 Minor = 0;
    quint16 Release = 0;
    quint16 Build = 0;
};

// The full path of the running program's file.
QString RunningProgramFile();
TFileVersion ExeVersionNumbers();
// True for the running program's own file, with its numbers; false for every other file, which leaves
// `version` untouched.
bool GetFileVersionNumbers(const QString& fileName, TFileVersion& version);
// "2.11" or, with the build, "2.11.0.1"; an empty text for a missing file, zeros for a file without a record.
QString GetFileVersion(const QString& fileName, bool withBuild);
QString GetExeVersion(bool withBuild);
QString VersionText(const TFileVersion& version, bool withBuild);
