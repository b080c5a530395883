/*
 * Packs files into a ZIP archive and reads its comment, entry count, encryption and first entry
 * back, all through libzip. Packing builds a draft in a private folder, lets libzip write it on
 * closing, patches the comment into the finished file and only then copies the draft to the
 * target. Each reading method opens the archive for itself, so no state is kept between calls.
 * Passwords and comments are converted to Windows-1252, and failures surface as EZipError with a
 * German text.
 */
#include "persistence/ZipArchive.h"

#include "base/CodePage.h"
#include "base/ZielDatei.h"
#include "persistence/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <zip.h>

namespace {

// The library's own texts are English; the user reads these.
QString ZipErrorCodeText(int code) {
    switch (code) {
    case ZIP_ER_OK:
        return QStringLiteral("Kein Fehler");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("Mehrteilige ZIP-Archive werden nicht unterstützt");
    case ZIP_ER_RENAME:
        return QStringLiteral("Die temporäre Datei konnte nicht umbenannt werden");
    case ZIP_ER_CLOSE:
        return QStringLiteral("Das Archiv konnte nicht geschlossen werden");
    case ZIP_ER_SEEK:
        return QStringLiteral("Fehler beim Positionieren in der Datei");
    case ZIP_ER_READ:
        return QStringLiteral("Fehler beim Lesen");
    case ZIP_ER_WRITE:
        return QStringLiteral("Fehler beim Schreiben");
    case ZIP_ER_CRC:
        return QStringLiteral("Die Prüfsumme stimmt nicht");
    case ZIP_ER_ZIPCLOSED:
        return QStringLiteral("Das Archiv wurde bereits geschlossen");
    case ZIP_ER_NOENT:
        return QStringLiteral("Die Datei ist nicht vorhanden");
    case ZIP_ER_EXISTS:
        return QStringLiteral("Die Datei ist bereits vorhanden");
    case ZIP_ER_OPEN:
        return QStringLiteral("Die Datei kann nicht geöffnet werden");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("Die temporäre Datei kann nicht angelegt werden");
    case ZIP_ER_ZLIB:
        return QStringLiteral("Fehler beim Entpacken der Daten");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    case ZIP_ER_CHANGED:
        return QStringLiteral("Der Eintrag wurde geändert");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Das Kompressionsverfahren wird nicht unterstützt");
    case ZIP_ER_EOF:
        return QStringLiteral("Die Datei endet vorzeitig");
    case ZIP_ER_INVAL:
        return QStringLiteral("Ungültiges Argument");
    case ZIP_ER_NOZIP:
        return QStringLiteral("Die Datei ist kein ZIP-Archiv");
    case ZIP_ER_INTERNAL:
        return QStringLiteral("Interner Fehler");
    case ZIP_ER_INCONS:
        return QStringLiteral("Das ZIP-Archiv ist beschädigt");
    case ZIP_ER_REMOVE:
        return QStringLiteral("Die Datei kann nicht gelöscht werden");
    case ZIP_ER_DELETED:
        return QStringLiteral("Der Eintrag wurde gelöscht");
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("Das Verschlüsselungsverfahren wird nicht unterstützt");
    case ZIP_ER_RDONLY:
        return QStringLiteral("Das Archiv ist schreibgeschützt");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("Es wurde kein Passwort angegeben");
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("Das Passwort ist falsch");
    case ZIP_ER_OPNOTSUPP:
        return QStringLiteral("Die Operation wird nicht unterstützt");
    case ZIP_ER_INUSE:
        return QStringLiteral("Die Ressource wird noch verwendet");
    case ZIP_ER_TELL:
        return QStringLiteral("Fehler beim Bestimmen der Position in der Datei");
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Die komprimierten Daten sind ungültig");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("Der Vorgang wurde abgebrochen");
    default:
        break;
    }
    // A code without a case above still yields a message, with its number as the only clue.
    return QStringLiteral("Unbekannter ZIP-Fehler %1").arg(code);
}

QString ZipErrorText(zip_error_t* error) {
    QString text = ZipErrorCodeText(zip_error_code_zip(error));
    // The second code is an errno only for errors of the system type; for zlib errors it has
    // another meaning and would mislead. A failed open with errno 13 reads "Die Datei kann nicht
    // geöffnet werden (Systemfehler 13)".
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += QStringLiteral(" (Systemfehler %1)").arg(zip_error_code_system(error));
    return text;
}

QString ArchiveError(zip_t* archive) {
    return ZipErrorText(zip_get_error(archive));
}

// An open archive that is discarded unless closed explicitly.
class TArchive {
public:
    TArchive(const QString& fileName, int flags) {
        int code = 0;
        FArchive = zip_open(QFile::encodeName(fileName).constData(), flags, &code);
        if (!FArchive) {
            zip_error_t error;
            // For system errors this also picks up the current errno, so it has to follow the
            // failed zip_open without other system calls between.
            zip_error_init_with_code(&error, code);
            const QString text = ZipErrorText(&error);
            zip_error_fini(&error);
            throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geöffnet werden: %2").arg(fileName, text));
        }
    }
    ~TArchive() {
        // Discarding drops all pending changes, which is the way out when packing throws, and is
        // the normal end for an archive opened only to read.
        if (FArchive)
            zip_discard(FArchive);
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    zip_t* Get() const { return FArchive; }
    void Close(const QString& fileName) {
        // After a failed zip_close the handle is still valid: its error can be read for the
        // message and the destructor discards it. Only success frees the handle, hence the reset
        // to null afterwards, without which it would be released twice. The file name serves the
        // message alone, so PackFiles can pass the target's name while the draft is what gets
        // written.
        if (zip_close(FArchive) != 0)
            throw EZipError(
                QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden: %2").arg(fileName, ArchiveError(FArchive)));
        FArchive = nullptr;
    }

private:
    zip_t* FArchive = nullptr;
};

void ReportProgress(zip_t*, double done, void* state) {
    const auto* progress = static_cast<const TZipArchive::TProgress*>(state);
    // libzip reports a fraction from 0 to 1; it is cut to whole percent, so 0.257 becomes 25.
    if (progress && *progress)
        (*progress)(int(done * 100.0));
}

// libzip takes only ASCII or UTF-8 comments; the Windows archives hold Windows-1252, so the comment is written
// into the end-of-central-directory record after libzip has closed the archive.
void WriteRawComment(const QString& zipFile, const QByteArray& comment) {
    constexpr qint64 kRecordSize = 22;
    QFile file(zipFile);
    if (!file.open(QIODevice::ReadWrite) || file.size() < kRecordSize)
        throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geöffnet werden.").arg(zipFile));
    // The end record is 22 bytes long when it has no comment, so in a freshly closed archive it is
    // exactly the end of the file.
    const qint64 record = file.size() - kRecordSize;
    file.seek(record);
    const QByteArray eocd = file.read(kRecordSize);
    // Bytes 20 and 21 hold the comment's length. The signature at this spot and a length of zero
    // show that no comment is there yet; an archive that already has one is refused rather than
    // overwritten.
    if (!eocd.startsWith(QByteArrayLiteral("PK\x05\x06")) || eocd[20] != 0 || eocd[21] != 0)
        throw EZipError(QStringLiteral("ZIP-Datei %1: Kommentar kann nicht geschrieben werden.").arg(zipFile));
    // The length field has 16 bits, so a longer comment is cut to 65535 bytes.
    const QByteArray bytes = comment.left(0xFFFF);
    // Low byte first, as the ZIP format demands: 300 bytes (0x012C) are stored as 0x2C, 0x01.
    const char length[2] = {char(bytes.size() & 0xFF), char((bytes.size() >> 8) & 0xFF)};
    // The read has moved the position to the end of the file, so go back to the length field; the
    // comment then follows it directly and extends the file.
    file.seek(record + 20);
    if (file.write(length, 2) != 2 || file.write(bytes) != bytes.size() || !file.flush())
        throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden.").arg(zipFile));
}

} // namespace

void TZipArchive::Pack(const QString& sourceFile, const QString& zipFile, const QString& password,
                       const QString& comment, const TProgress& progress) {
    const QFileInfo info(sourceFile);
    // Splitting the path makes the entry's name the bare file name, without the source's folders.
    PackFiles(info.path(), {info.fileName()}, zipFile, password, comment, progress);
}

void TZipArchive::PackFiles(const QString& rootFolder, const QStringList& relativeNames, const QString& zipFile,
                            const QString& password, const QString& comment, const TProgress& progress) {
    // The library writes into a temporary file of its own beside the archive and renames it: built in a private
    // folder, so that neither an unencrypted archive nor the library's leftover is ever readable or unlisted in the
    // target's folder, and then copied into the target as a whole (TZielDatei), so that a full disk or a killed
    // run leaves an earlier archive of that name as it was.
    const TPrivaterOrdner ordner;
    const QString entwurf = ordner.DateiPfad(QStringLiteral("archiv.zip"));
    // Declared after the folder object and so destroyed before it: on an exception libzip lets go
    // of the draft first.
    TArchive archive(entwurf, ZIP_CREATE | ZIP_TRUNCATE);
    // Windows tools take the password's bytes in the ANSI code page.
    const QByteArray key = ToCp1252(password);
    const QDir root(rootFolder);
    for (const QString& relativeName : relativeNames) {
        const QString sourceFile = root.filePath(relativeName);
        zip_error_t error;
        zip_error_init(&error);
        // Start 0 and length -1 mean the whole file. Its content is read only when the archive is
        // closed, so each source file must stay in place and unchanged until then.
        zip_source_t* source = zip_source_file_create(QFile::encodeName(sourceFile).constData(), 0, -1, &error);
        if (!source) {
            const QString text = ZipErrorText(&error);
            zip_error_fini(&error);
            throw EZipError(QStringLiteral("Datei %1 kann nicht geöffnet werden: %2").arg(sourceFile, text));
        }
        zip_error_fini(&error);
        const QByteArray name = relativeName.toUtf8();
        // On success the archive takes over the source; only on failure must it be freed here.
        // Without the overwrite flag a name that occurs twice in the list fails at its second
        // entry and ends the packing.
        const zip_int64_t index = zip_file_add(archive.Get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw EZipError(QStringLiteral("ZIP-Datei %1: %2").arg(zipFile, ArchiveError(archive.Get())));
        }
        // The last argument 0 chooses deflate's default level; it does not mean uncompressed.
        zip_set_file_compression(archive.Get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        // Encryption is a property of the single entry, so it is set for each one; an empty
        // password leaves the entries unencrypted.
        if (!password.isEmpty() &&
            zip_file_set_encryption(archive.Get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, key.constData()) != 0)
            throw EZipError(QStringLiteral("ZIP-Datei %1: %2").arg(zipFile, ArchiveError(archive.Get())));
    }
    // Compression and writing happen inside Close, so the callback has to be registered before it.
    // The steps are about one percent, and the pointer to the caller's function stays valid
    // because Close runs within this call.
    if (progress)
        zip_register_progress_callback_with_state(archive.Get(), 0.01, ReportProgress, nullptr,
                                                  const_cast<TProgress*>(&progress));
    // Until here nothing has been written to the draft's path, so the comment and the copy below
    // depend on this call. For an empty list of names libzip writes no file at all, and the steps
    // below then end in an EZipError.
    archive.Close(zipFile);
    if (!comment.isEmpty())
        WriteRawComment(entwurf, ToCp1252(comment));
    QFile in(entwurf);
    if (!in.open(QIODevice::ReadOnly))
        throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden. %2").arg(zipFile, in.errorString()));
    TZielDatei ziel(zipFile);
    QFile& out = ziel.Datei();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 n = 0;
    // Copies in blocks of 64 KiB; read gives 0 at the end of the file and -1 on an error, and both
    // end the loop.
    while ((n = in.read(buffer.data(), buffer.size())) > 0) {
        if (out.write(buffer.constData(), n) != n)
            throw EZipError(
                QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden. %2").arg(zipFile, out.errorString()));
    }
    // Tells a read error from the regular end, so that a partly copied archive never reaches
    // Commit.
    if (n < 0)
        throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden. %2").arg(zipFile, in.errorString()));
    ziel.Commit();
}

QString TZipArchive::ReadComment(const QString& zipFile) {
    TArchive archive(zipFile, ZIP_RDONLY);
    int length = 0;
    // The raw flag returns the stored bytes without libzip's own guess at their encoding, matching
    // what WriteRawComment put there. The bytes belong to the archive and are copied before it is
    // discarded on return.
    const char* comment = zip_get_archive_comment(archive.Get(), &length, ZIP_FL_ENC_RAW);
    return comment ? FromCp1252(QByteArray(comment, length)) : QString();
}

int TZipArchive::EntryCount(const QString& zipFile) {
    TArchive archive(zipFile, ZIP_RDONLY);
    return int(zip_get_num_entries(archive.Get(), 0));
}

bool TZipArchive::FirstEntryEncrypted(const QString& zipFile) {
    TArchive archive(zipFile, ZIP_RDONLY);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Evaluated in this order: an empty archive gives false without a stat, and the encryption
    // method is looked at only if libzip marks that field as filled. Only entry 0 counts, so later
    // entries may differ.
    return zip_get_num_entries(archive.Get(), 0) > 0 && zip_stat_index(archive.Get(), 0, 0, &stat) == 0 &&
           (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

QString TZipArchive::ExtractFirst(const QString& zipFile, const QString& folder, const QString& password,
                                  const TProgress& progress) {
    TArchive archive(zipFile, ZIP_RDONLY);
    if (zip_get_num_entries(archive.Get(), 0) < 1)
        return QString();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.Get(), 0, ZIP_FL_ENC_GUESS, &stat) != 0)
        throw EZipError(QStringLiteral("ZIP-Datei %1: %2").arg(zipFile, ArchiveError(archive.Get())));
    // Only the base name: folders and ".." in an entry name never reach the file system.
    QString name = QString::fromUtf8(stat.name);
    // Both separators count, whatever system made the archive: for "a/b\c.txt" they are found at 1
    // and 3, so the name starts at 4 and is "c.txt". With no separator both searches give -1 and
    // the whole name stays.
    name = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    // An entry for a folder ends in a separator and leaves an empty name, so it is refused here as
    // well.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw EZipError(QStringLiteral("ZIP-Datei %1: ungültiger Dateiname im Archiv.").arg(zipFile));

    const QByteArray key = ToCp1252(password);
    // An empty password is passed as null, meaning none given, so an encrypted entry then fails to
    // open with an error instead of being tried with an empty key.
    zip_file_t* entry = zip_fopen_index_encrypted(archive.Get(), 0, 0, password.isEmpty() ? nullptr : key.constData());
    if (!entry)
        throw EZipError(ArchiveError(archive.Get()));
    const QString target = QDir(folder).filePath(name);
    QFile out(target);
    // An existing file of that name is emptied. The permissions are set before the first byte of
    // content is written, and a false from DateiPrivatMachen ends the extraction just like a
    // failed open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !DateiPrivatMachen(target)) {
        zip_fclose(entry);
        throw EZipError(QStringLiteral("Datei %1 kann nicht erstellt werden. %2").arg(target, out.errorString()));
    }
    QByteArray buffer(1 << 16, '\0');
    zip_uint64_t done = 0;
    while (true) {
        const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            // A wrong traditional password may pass the one-byte check and fail on the checksum here.
            const QString text = ZipErrorText(zip_file_get_error(entry));
            // The error belongs to the entry, so its text is taken before the entry is closed. The
            // output is closed as well before its path goes to DateiSicherLoeschen, and no path of
            // a partial file is returned.
            zip_fclose(entry);
            out.close();
            DateiSicherLoeschen(target, 1);
            throw EZipError(text);
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            // Kept now because closing the file resets its error text.
            const QString reason = out.errorString();
            zip_fclose(entry);
            out.close();
            DateiSicherLoeschen(target, 1);
            throw EZipError(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(target, reason));
        }
        done += zip_uint64_t(n);
        // Progress needs a known size above zero, which also avoids a division by zero. After
        // 65536 of 262144 bytes it reports 25.
        if (progress && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0)
            progress(int(done * 100 / stat.size));
    }
    zip_fclose(entry);
    return target;
}
