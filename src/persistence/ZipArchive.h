#pragma once
// Backups and exports in ZIP archives, through libzip: an optional password (traditional PKWARE encryption, which
// every common tool opens) and an archive comment in Windows-1252, as the archives of the Windows installations
// carry them. Entries are extracted by their base name only, so no entry name can place a
// file outside the target folder.
#include "base/Exception.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class EZipError : public Exception {
public:
    using Exception::Exception;
};

class TZipArchive {
public:
    // Percent done, 0 to 100.
    using TProgress = std::function<void(int percent)>;

    // Writes `zipFile` anew with `sourceFile` as its one entry (its base name, compressed), encrypted when
    // `password` is not empty, and the comment. The archive is built in a private folder and replaces an earlier
    // file of that name (0600) only once whole; a failure or a killed run leaves that file as it was.
    static void Pack(const QString& sourceFile, const QString& zipFile, const QString& password, const QString& comment,
                     const TProgress& progress = {});
    // Writes `zipFile` anew with the files `relativeNames` (paths below `rootFolder` with "/", which the entries
    // keep as their names), compressed, each encrypted when `password` is not empty, and the comment.
    static void PackFiles(const QString& rootFolder, const QStringList& relativeNames, const QString& zipFile,
                          const QString& password, const QString& comment, const TProgress& progress = {});
    // The archive comment, decoded from Windows-1252.
    static QString ReadComment(const QString& zipFile);
    static int EntryCount(const QString& zipFile);
    static bool FirstEntryEncrypted(const QString& zipFile);
    // Extracts the first entry into `folder` under its base name, replacing a file of that name; the file's path,
    // or an empty text when the archive holds no entry. A wrong or missing password raises EZipError.
    static QString ExtractFirst(const QString& zipFile, const QString& folder, const QString& password,
                                const TProgress& progress = {});
};
