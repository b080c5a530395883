#include "persistence/ZipArchive.h"

#include "base/CodePage.h"
#include "persistence/FileUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <iterator>
#include <zip.h>

namespace {

// The library's messages are English; the user reads the program's German text for its error code.
QString ZipErrorText(zip_error_t* error) {
    static const char* const texte[] = {
        "Kein Fehler",
        "Mehrteilige ZIP-Archive werden nicht unterstützt",
        "Die temporäre Datei kann nicht umbenannt werden",
        "Das ZIP-Archiv kann nicht geschlossen werden",
        "Fehler beim Positionieren in der Datei",
        "Fehler beim Lesen der Datei",
        "Fehler beim Schreiben der Datei",
        "Die Prüfsumme (CRC) stimmt nicht",
        "Das ZIP-Archiv wurde bereits geschlossen",
        "Die Datei existiert nicht",
        "Die Datei existiert bereits",
        "Die Datei kann nicht geöffnet werden",
        "Die temporäre Datei kann nicht angelegt werden",
        "Fehler beim Entpacken der Daten",
        "Nicht genügend Arbeitsspeicher",
        "Der Eintrag wurde geändert",
        "Das Kompressionsverfahren wird nicht unterstützt",
        "Unerwartetes Dateiende",
        "Ungültiges Argument",
        "Die Datei ist kein ZIP-Archiv",
        "Interner Fehler",
        "Das ZIP-Archiv ist beschädigt",
        "Die Datei kann nicht gelöscht werden",
        "Der Eintrag wurde gelöscht",
        "Das Verschlüsselungsverfahren wird nicht unterstützt",
        "Das ZIP-Archiv ist schreibgeschützt",
        "Es wurde kein Passwort angegeben",
        "Das Passwort ist falsch",
        "Der Vorgang wird nicht unterstützt",
        "Die Datei wird noch verwendet",
        "Fehler beim Bestimmen der Position in der Datei",
        "Die komprimierten Daten sind ungültig",
        "Der Vorgang wurde abgebrochen",
    };
    const int code = zip_error_code_zip(error);
    QString text = code >= 0 && code < int(std::size(texte)) ? QString::fromUtf8(texte[code])
                                                            : QStringLiteral("ZIP-Fehler %1").arg(code);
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
            zip_error_init_with_code(&error, code);
            const QString text = ZipErrorText(&error);
            zip_error_fini(&error);
            throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geöffnet werden: %2").arg(fileName, text));
        }
    }
    ~TArchive() {
        if (FArchive)
            zip_discard(FArchive);
    }
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    zip_t* Get() const { return FArchive; }
    void Close(const QString& fileName) {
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
    const qint64 record = file.size() - kRecordSize;
    file.seek(record);
    const QByteArray eocd = file.read(kRecordSize);
    if (!eocd.startsWith(QByteArrayLiteral("PK\x05\x06")) || eocd[20] != 0 || eocd[21] != 0)
        throw EZipError(QStringLiteral("ZIP-Datei %1: Kommentar kann nicht geschrieben werden.").arg(zipFile));
    const QByteArray bytes = comment.left(0xFFFF);
    const char length[2] = {char(bytes.size() & 0xFF), char((bytes.size() >> 8) & 0xFF)};
    file.seek(record + 20);
    if (file.write(length, 2) != 2 || file.write(bytes) != bytes.size() || !file.flush())
        throw EZipError(QStringLiteral("ZIP-Datei %1 kann nicht geschrieben werden.").arg(zipFile));
}

} // namespace

void TZipArchive::Pack(const QString& sourceFile, const QString& zipFile, const QString& password,
                       const QString& comment, const TProgress& progress) {
    const QFileInfo info(sourceFile);
    PackFiles(info.path(), {info.fileName()}, zipFile, password, comment, progress);
}

void TZipArchive::PackFiles(const QString& rootFolder, const QStringList& relativeNames, const QString& zipFile,
                            const QString& password, const QString& comment, const TProgress& progress) {
    QFile::remove(zipFile);
    TArchive archive(zipFile, ZIP_CREATE | ZIP_TRUNCATE);
    // Windows tools take the password's bytes in the ANSI code page.
    const QByteArray key = ToCp1252(password);
    const QDir root(rootFolder);
    for (const QString& relativeName : relativeNames) {
        const QString sourceFile = root.filePath(relativeName);
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_file_create(QFile::encodeName(sourceFile).constData(), 0, -1, &error);
        if (!source) {
            const QString text = ZipErrorText(&error);
            zip_error_fini(&error);
            throw EZipError(QStringLiteral("Datei %1 kann nicht geöffnet werden: %2").arg(sourceFile, text));
        }
        zip_error_fini(&error);
        const QByteArray name = relativeName.toUtf8();
        const zip_int64_t index = zip_file_add(archive.Get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw EZipError(QStringLiteral("ZIP-Datei %1: %2").arg(zipFile, ArchiveError(archive.Get())));
        }
        zip_set_file_compression(archive.Get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        if (!password.isEmpty() &&
            zip_file_set_encryption(archive.Get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, key.constData()) != 0)
            throw EZipError(QStringLiteral("ZIP-Datei %1: %2").arg(zipFile, ArchiveError(archive.Get())));
    }
    if (progress)
        zip_register_progress_callback_with_state(archive.Get(), 0.01, ReportProgress, nullptr,
                                                  const_cast<TProgress*>(&progress));
    archive.Close(zipFile);
    if (!comment.isEmpty())
        WriteRawComment(zipFile, ToCp1252(comment));
}

QString TZipArchive::ReadComment(const QString& zipFile) {
    TArchive archive(zipFile, ZIP_RDONLY);
    int length = 0;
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
    name = name.mid(qMax(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw EZipError(QStringLiteral("ZIP-Datei %1: ungültiger Dateiname im Archiv.").arg(zipFile));

    const QByteArray key = ToCp1252(password);
    zip_file_t* entry = zip_fopen_index_encrypted(archive.Get(), 0, 0, password.isEmpty() ? nullptr : key.constData());
    if (!entry)
        throw EZipError(ArchiveError(archive.Get()));
    const QString target = QDir(folder).filePath(name);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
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
            zip_fclose(entry);
            out.close();
            DateiSicherLoeschen(target, 1);
            throw EZipError(text);
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            const QString reason = out.errorString();
            zip_fclose(entry);
            out.close();
            DateiSicherLoeschen(target, 1);
            throw EZipError(QStringLiteral("Datei %1 kann nicht geschrieben werden. %2").arg(target, reason));
        }
        done += zip_uint64_t(n);
        if (progress && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0)
            progress(int(done * 100 / stat.size));
    }
    zip_fclose(entry);
    return target;
}
