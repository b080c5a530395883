/*
 * Looks up two start values on disk, each with a fallback instead of an error: an empty string
 * when no argument is a file, the running program's own version when "Verko" yields none.
 */
#include "csvkonverter/KonverterStart.h"

#include "base/FileVersion.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

QString CSVDateiAusArgumenten(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (QFileInfo(arguments.at(i)).isFile())
            return arguments.at(i);
    return {};
}

QString KonverterProgrammversion(const QString& ordner) {
    const QString version = GetFileVersion(QDir(ordner).filePath(QStringLiteral("Verko")), false);
    if (version.isEmpty() || version == QLatin1String("0.0"))
        return GetExeVersion(false);
    return version;
}
