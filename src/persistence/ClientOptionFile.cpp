/*
 * Passes an account to the MariaDB client programs through a wiped file and builds the other
 * arguments they are started with. The constructor creates the private folder and writes the
 * quoted account into it, Argument() names the file, and the destructor wipes it, so the object
 * has to outlive the program run that reads it. The two functions at the end need no such object:
 * one locates a program, the other names host and port.
 */
#include "persistence/ClientOptionFile.h"

#include "persistence/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

TClientOptionFile::TClientOptionFile(const QString& userName, const QString& password) {
    try {
        FDir = std::make_unique<TPrivaterOrdner>();
    } catch (const Exception& e) {
        throw EClientOptionFileError(e.Message());
    }
    FFileName = FDir->DateiPfad(QStringLiteral("client.cnf"));
    QFile file(FFileName);
    // NewOnly makes the open fail when the file already exists, and the permissions are given at
    // creation, so the password does not lie in a file with wider rights even for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw EClientOptionFileError(
            QStringLiteral("Datei %1 kann nicht erstellt werden. %2").arg(FFileName, file.errorString()));
    const QString text = QStringLiteral("[client]\nuser=%1\npassword=%2\n").arg(QuoteValue(userName),
                                                                                QuoteValue(password));
    const QByteArray bytes = text.toUtf8();
    // The flush belongs to the check: write() may only fill the buffer, and a full disk then shows
    // up only when the buffer goes out.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EClientOptionFileError(
            QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(FFileName, file.errorString()));
}

TClientOptionFile::~TClientOptionFile() {
    // The wipe runs in the destructor's body because FDir, and the folder with it, is still there;
    // members are destroyed only afterwards.
    DateiSicherLoeschen(FFileName, 1);
}

QString TClientOptionFile::Argument() const {
    return QStringLiteral("--defaults-extra-file=") + FFileName;
}

QString TClientOptionFile::QuoteValue(const QString& value) {
    QString result = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '"':
            result += QLatin1String("\\\"");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        default:
            result += c;
        }
    }
    result += '"';
    return result;
}

QString FindServerProgram(const QStringList& names, const QString& folder) {
    if (!folder.isEmpty()) {
        for (const QString& name : names) {
            const QFileInfo info(QDir(folder).filePath(QStringLiteral("bin/") + name));
            if (info.isFile() && info.isExecutable())
                return info.absoluteFilePath();
        }
    }
    static const QStringList systemFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                           QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                           QStringLiteral("/usr/local/bin")};
    // Each name is tried on the search path and then in the system folders before the next name
    // gets its turn, so a first name in /usr/sbin wins over a second one on the search path.
    for (const QString& name : names) {
        QString found = QStandardPaths::findExecutable(name);
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(name, systemFolders);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QStringList ClientConnectionArguments(const QString& server, int port) {
    return {QStringLiteral("--host=") + (server.isEmpty() ? QStringLiteral("localhost") : server),
            QStringLiteral("--port=%1").arg(port), QStringLiteral("--protocol=TCP")};
}
