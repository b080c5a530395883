#include "base/Log.h"

#include "base/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/fileappender.h>
#include <log4cxx/helpers/properties.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>
#include <log4cxx/mdc.h>
#include <log4cxx/propertyconfigurator.h>
#include <log4cxx/rolling/rollingfileappender.h>
#include <log4cxx/spi/loggerrepository.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TProperty = std::pair<QString, QString>;

// The operation context lives in the mapped context under this key, so that a pattern shows an empty text outside
// any context (the nested context of log4cxx would show "null").
const std::string kContextKey = "verko.context";

// Everything off and no appenders: an unconfigured program prints nothing, not even log4cxx's
// "no appender" warning.
void SwitchOff() {
    // The reset comes first: it puts the root logger back to its default level, which would undo
    // an Off set before it.
    log4cxx::LogManager::resetConfiguration();
    log4cxx::LogManager::getRootLogger()->setLevel(log4cxx::Level::getOff());
}

// Runs SwitchOff once per process, whichever thread comes first. It must never run after a
// configuration is in place, because it would take the appenders away again.
void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, SwitchOff);
}

// The conversion does not depend on the process locale, so umlauts survive under a plain C locale
// too.
std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The file as written on Windows (Windows-1252), or UTF-8 when it is valid UTF-8.
QString DecodeFile(const QByteArray& bytes) {
    // Decoding serves as the test. "für" in Windows-1252 holds the byte FC, which UTF-8 does not
    // allow, so the text falls back to Windows-1252; plain ASCII reads the same either way.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromCp1252(bytes) : text;
}

// Keeps the pairs in file order, repeated keys included; when they are set one by one later, the
// last value of a key wins.
QList<TProperty> ParseProperties(const QString& text) {
    QList<TProperty> result;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('!') || line.startsWith(';'))
            continue;
        // Only the first "=" separates, so a value may hold more of them: "a=b=c" gives the key
        // "a" and the value "b=c".
        const qsizetype eq = line.indexOf('=');
        // Covers a line without "=" (-1) and one with an empty key (0); both are skipped without
        // an error.
        if (eq <= 0)
            continue;
        result.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return result;
}

// The keys are lower case because Translate lowers the class name before it looks it up. A class
// missing here makes its appender drop out, together with its options and its mentions in the
// logger lines.
const QHash<QString, QString>& AppenderClasses() {
    static const QHash<QString, QString> classes = {
        {QStringLiteral("tlogfileappender"), QStringLiteral("org.apache.log4j.FileAppender")},
        {QStringLiteral("tlogrollingfileappender"), QStringLiteral("org.apache.log4j.RollingFileAppender")},
        // The debugger output of the Windows world; here the nearest is standard error.
        {QStringLiteral("tlogodsappender"), QStringLiteral("org.apache.log4j.ConsoleAppender")},
        {QStringLiteral("tlogstreamappender"), QStringLiteral("org.apache.log4j.ConsoleAppender")},
    };
    return classes;
}

// Looked up in lower case as well. For a layout missing here Translate writes no layout line, but
// the appender itself stays.
const QHash<QString, QString>& LayoutClasses() {
    static const QHash<QString, QString> classes = {
        {QStringLiteral("tlogpatternlayout"), QStringLiteral("org.apache.log4j.PatternLayout")},
        {QStringLiteral("tlogsimplelayout"), QStringLiteral("org.apache.log4j.SimpleLayout")},
        {QStringLiteral("tloghtmllayout"), QStringLiteral("org.apache.log4j.HTMLLayout")},
        {QStringLiteral("tlogxmllayout"), QStringLiteral("org.apache.log4j.xml.XMLLayout")},
    };
    return classes;
}

// Appender options by their log4d names (lower case) and the log4cxx names.
const QHash<QString, QString>& AppenderOptions() {
    // An option missing here is dropped by Translate. The values go over unchanged, so only
    // options whose values log4cxx reads in the same form belong in this table.
    static const QHash<QString, QString> options = {
        {QStringLiteral("filename"), QStringLiteral("File")},
        {QStringLiteral("append"), QStringLiteral("Append")},
        {QStringLiteral("threshold"), QStringLiteral("Threshold")},
        {QStringLiteral("maxfilesize"), QStringLiteral("MaxFileSize")},
        {QStringLiteral("maxbackupindex"), QStringLiteral("MaxBackupIndex")},
        {QStringLiteral("immediateflush"), QStringLiteral("ImmediateFlush")},
    };
    return options;
}

// A date format of the Windows world (FormatDateTime: dd.mm.yyyy hh:nn:ss.zzz) in the Java form log4cxx reads
// (dd.MM.yyyy HH:mm:ss.SSS). "m" is the month except after an hour or before seconds, as there.
QString TranslateDateFormat(const QString& format) {
    // "dd.mm.yyyy hh:nn" becomes "dd.MM.yyyy HH:mm": the first "mm" follows no hour and the next
    // letter is "y", so it is the month, while "nn" is minutes in any place.
    QString out;
    QString literal; // letters must be quoted in the Java form
    // Literal letters are gathered and quoted in one go. Two quoted pieces side by side, 'a''b',
    // would mean a, an apostrophe and b in the Java form.
    const auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            out += '\'' + literal.replace('\'', QStringLiteral("''")) + '\'';
            literal.clear();
        }
    };
    const auto put = [&](const QString& token) {
        flushLiteral();
        out += token;
    };
    bool afterHour = false;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        qsizetype run = 1;
        // A run is the same letter repeated without regard to case, so "DD" and "dd" count alike;
        // its length picks the form.
        while (i + run < n && format[i + run].toLower() == lower)
            ++run;
        // Quoted text is taken over without its quotes and skips the letter rules. Without a
        // closing quote the rest of the format is literal, and i ends beyond n, which stops the
        // loop.
        if (c == '"' || c == '\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            literal += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lower == 'y') {
            put(run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        } else if (lower == 'm') {
            // Looks past separators to the next letter: in "mm:ss" that is "s", so "mm" is minutes
            // even without an hour before it. Three or more "m" are the month in any case.
            qsizetype next = i + run;
            while (next < n && !format[next].isLetter())
                ++next;
            const bool minutes = run <= 2 && (afterHour || (next < n && format[next].toLower() == 's'));
            if (minutes)
                put(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            else
                put(QString(std::min<qsizetype>(run, 4), 'M'));
        } else if (lower == 'n') {
            put(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
        } else if (lower == 'd') {
            // The length decides: "d" and "dd" are the day, "ddd" the short and "dddd" the full
            // weekday name, and five or more the whole date in the fixed German form.
            if (run >= 5)
                put(QStringLiteral("dd.MM.yyyy"));
            else if (run == 4)
                put(QStringLiteral("EEEE"));
            else if (run == 3)
                put(QStringLiteral("EEE"));
            else
                put(QString(run, 'd'));
        } else if (lower == 'h') {
            // The 24-hour form, whatever else the format holds.
            put(run == 1 ? QStringLiteral("H") : QStringLiteral("HH"));
        } else if (lower == 's') {
            put(run == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
        } else if (lower == 'z') {
            put(run >= 3 ? QStringLiteral("SSS") : QStringLiteral("S"));
        } else if (lower == 'c' && run == 1) {
            put(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        } else if (lower == 't') {
            put(run == 1 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        } else if (c == '/') {
            // "/" stands for the date separator in the Windows format, and here it is fixed to the
            // German dot.
            put(QStringLiteral("."));
        } else if (c.isLetter()) {
            // A letter without a meaning in the source format must not reach the Java form bare,
            // where it could be a pattern letter.
            literal += format.mid(i, run);
        } else {
            put(format.mid(i, run));
        }
        // Only letters change the flag, so the ":" in "hh:mm" does not make it forget the hour.
        // After the minutes it is false again, and a later "mm" can be the month.
        if (c.isLetter())
            afterHour = lower == 'h';
        i += run;
    }
    // Literal text at the very end has no following token that would write it out.
    flushLiteral();
    return out;
}

// A log4d conversion pattern in log4cxx's terms: %d without a format shows the German date and time, a format in
// braces is translated; %x shows the TLogContext; %e (the exception of an event) has no counterpart and is dropped.
QString TranslatePattern(const QString& pattern) {
    // "%-5p %d{hh:nn} %x%n" becomes "%-5p %d{HH:mm} %X{verko.context}%n"; what stands between the
    // conversions is copied as it is.
    QString out;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        // Steps over the width and alignment, such as "-5" or "-5.10", to the conversion letter.
        qsizetype j = i + 1;
        while (j < n && (pattern[j] == '-' || pattern[j] == '.' || pattern[j].isDigit()))
            ++j;
        // The pattern ends before a conversion letter, so the remainder is kept as text and j is
        // not used as an index.
        if (j >= n) {
            out += pattern.mid(i);
            break;
        }
        const QString modifier = pattern.mid(i + 1, j - i - 1);
        const QChar conversion = pattern[j];
        if (conversion == 'd') {
            QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
            qsizetype end = j + 1;
            if (end < n && pattern[end] == '{') {
                const qsizetype close = pattern.indexOf('}', end);
                // Without a closing brace the default format stays, and the "{" and what follows
                // are copied as ordinary text.
                if (close > end) {
                    format = TranslateDateFormat(pattern.mid(end + 1, close - end - 1));
                    end = close + 1;
                }
            }
            out += '%' + modifier + QStringLiteral("d{") + format + '}';
            i = end;
        } else if (conversion == 'e') {
            i = j + 1;
        } else if (conversion == 'x') {
            out += '%' + modifier + QStringLiteral("X{") + QString::fromStdString(kContextKey) + '}';
            i = j + 1;
        } else {
            // Also takes "%%" over whole: the second "%" counts as the conversion, so it does not
            // start a new one.
            out += '%' + modifier + conversion;
            i = j + 1;
        }
    }
    return out;
}

// "LEVEL, A1, A2" without the appenders that were left out.
QString FilterAppenderList(const QString& value, const QSet<QString>& kept) {
    // With only A1 kept, "DEBUG, A1, ODS" becomes "DEBUG, A1".
    QStringList parts = value.split(',');
    QStringList result;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const QString part = parts[k].trimmed();
        // The first part is the level and stays even when it is empty; otherwise ", A1" would turn
        // into "A1" and the appender would be read as a level.
        if (k == 0 || kept.contains(part.toLower()))
            result << part;
    }
    return result.join(QStringLiteral(", "));
}

// Works in two passes, because a logger line may name an appender whose own line comes further
// down. The output keeps the order of the input.
QList<TProperty> Translate(const QList<TProperty>& input) {
    static const QString kAppender = QStringLiteral("log4d.appender.");
    static const QString kLogger = QStringLiteral("log4d.logger.");
    static const QString kAdditivity = QStringLiteral("log4d.additivity.");

    // First the appenders that can be built here, by their lower-case names.
    QSet<QString> kept;
    for (const auto& [key, value] : input) {
        if (!key.startsWith(kAppender, Qt::CaseInsensitive))
            continue;
        const QString name = key.mid(kAppender.size());
        // Only the line that names the class has no further dot; "log4d.appender.A1.layout" is an
        // option and does not decide whether A1 is kept.
        if (!name.contains('.') && AppenderClasses().contains(value.toLower()))
            kept.insert(name.toLower());
    }

    QList<TProperty> out;
    for (const auto& [key, value] : input) {
        const QString lower = key.toLower();
        if (lower == QStringLiteral("log4d.rootlogger")) {
            out.append({QStringLiteral("log4j.rootLogger"), FilterAppenderList(value, kept)});
        } else if (lower.startsWith(kLogger)) {
            // Cut from the key as written, not from its lower-case copy, because log4cxx tells
            // logger names apart by case.
            out.append({QStringLiteral("log4j.logger.") + key.mid(kLogger.size()), FilterAppenderList(value, kept)});
        } else if (lower.startsWith(kAdditivity)) {
            out.append({QStringLiteral("log4j.additivity.") + key.mid(kAdditivity.size()), value});
        } else if (lower == QStringLiteral("log4d.threshold")) {
            out.append({QStringLiteral("log4j.threshold"), value});
        } else if (lower == QStringLiteral("log4d.debug")) {
            out.append({QStringLiteral("log4j.debug"), value});
        } else if (lower.startsWith(kAppender)) {
            const QString rest = key.mid(kAppender.size());
            const qsizetype dot = rest.indexOf('.');
            const QString name = dot < 0 ? rest : rest.left(dot);
            // Options of an appender that was left out go with it, so log4cxx does not get
            // settings for an appender without a class.
            if (!kept.contains(name.toLower()))
                continue;
            const QString base = QStringLiteral("log4j.appender.") + name;
            const QString option = dot < 0 ? QString() : rest.mid(dot + 1).toLower();
            if (option.isEmpty()) {
                const QString cls = AppenderClasses().value(value.toLower());
                out.append({base, cls});
                // Messages are UTF-8 whatever the process locale says.
                out.append({base + QStringLiteral(".Encoding"), QStringLiteral("UTF-8")});
                // Standard error, so that log lines do not mix with what the program writes to
                // standard output.
                if (cls.endsWith(QStringLiteral("ConsoleAppender")))
                    out.append({base + QStringLiteral(".Target"), QStringLiteral("System.err")});
            } else if (option == QStringLiteral("layout")) {
                const QString cls = LayoutClasses().value(value.toLower());
                if (!cls.isEmpty())
                    out.append({base + QStringLiteral(".layout"), cls});
            } else if (option == QStringLiteral("layout.pattern")) {
                out.append({base + QStringLiteral(".layout.ConversionPattern"), TranslatePattern(value)});
            } else if (AppenderOptions().contains(option)) {
                out.append({base + '.' + AppenderOptions().value(option), value});
            }
            // Filters, error handlers and options without counterpart are left out.
        }
        // Renderers and logger factories have no counterpart: messages arrive as text.
    }
    return out;
}

// A file appender of the translated properties.
struct TLogDatei {
    QString Pfad;         // absolute, as log4cxx resolves it from the working folder
    int Kopien = 0;       // a rolling appender's numbered copies
    bool Benutzt = false; // named by a logger: log4cxx opens it
};

// Reads the translated pairs, not the log4d text, so the names and defaults here are log4cxx's.
// Appenders without a file, or without a path for it, are left out.
QList<TLogDatei> LogDateien(const QList<TProperty>& properties) {
    static const QString kAppender = QStringLiteral("log4j.appender.");
    struct TEintrag {
        bool Datei = false;
        bool Rollend = false;
        QString Pfad;
        // -1 means that no number was given, which is not the same as a configured 0.
        int Kopien = -1;
    };
    // Gathered by appender first, since the path or the number of copies may stand before the line
    // with the class. Names are lowered, as in the set of used ones.
    std::map<QString, TEintrag> eintraege;
    QSet<QString> benutzt;
    for (const auto& [key, value] : properties) {
        if (key == QStringLiteral("log4j.rootLogger") || key.startsWith(QStringLiteral("log4j.logger."))) {
            const QStringList teile = value.split(',');
            // Starts at 1 because part 0 is the level.
            for (qsizetype k = 1; k < teile.size(); ++k)
                benutzt.insert(teile[k].trimmed().toLower());
            continue;
        }
        if (!key.startsWith(kAppender))
            continue;
        const QString rest = key.mid(kAppender.size());
        const qsizetype dot = rest.indexOf('.');
        TEintrag& eintrag = eintraege[(dot < 0 ? rest : rest.left(dot)).toLower()];
        const QString option = dot < 0 ? QString() : rest.mid(dot + 1);
        if (option.isEmpty()) {
            // "RollingFileAppender" ends in "FileAppender" too, so a rolling appender sets both
            // flags.
            eintrag.Datei = value.endsWith(QStringLiteral("FileAppender"));
            eintrag.Rollend = value.endsWith(QStringLiteral("RollingFileAppender"));
        } else if (option == QStringLiteral("File")) {
            eintrag.Pfad = value;
        } else if (option == QStringLiteral("MaxBackupIndex")) {
            eintrag.Kopien = value.toInt();
        }
    }
    QList<TLogDatei> dateien;
    for (const auto& [name, eintrag] : eintraege) {
        if (!eintrag.Datei || eintrag.Pfad.isEmpty())
            continue;
        // log4cxx's rolling appender keeps one copy unless told otherwise.
        const int kopien = eintrag.Rollend ? (eintrag.Kopien < 0 ? 1 : eintrag.Kopien) : 0;
        dateien.append({QFileInfo(eintrag.Pfad).absoluteFilePath(), kopien, benutzt.contains(name)});
    }
    return dateien;
}

// Guards the handler and the flag below, since logging calls can fail in several threads at once.
std::mutex gAusfallMutex;
std::function<void(const QString&)> gAusfallMeldung;
bool gAusfallGemeldet = false;

// log4cxx reports the system's error number as "status code = N".
QString AusfallGrund(int fehler) {
    // An error number without a text of its own gives an empty reason, and the message then goes
    // out without one.
    switch (fehler) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll.");
    case EFBIG:
        return QStringLiteral("Die Datei hat die größte erlaubte Größe erreicht.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner der Datei ist nicht vorhanden.");
    default:
        return QString();
    }
}

// Reads the number out of the exception's text: "status code = 28" is ENOSPC on Linux and gives
// the text for a full disk. Without such a number the reason is empty.
QString AusfallGrund(const char* text) {
    const QRegularExpressionMatch treffer =
        QRegularExpression(QStringLiteral("status code = (\\d+)")).match(QString::fromUtf8(text));
    return treffer.hasMatch() ? AusfallGrund(treffer.captured(1).toInt()) : QString();
}

void ProtokollAusfall(const QString& datei, const QString& grund) noexcept {
    std::function<void(const QString&)> meldung;
    {
        const std::lock_guard<std::mutex> lock(gAusfallMutex);
        // Without a handler the flag stays unset, so a failure nobody heard of does not count as
        // reported.
        if (gAusfallGemeldet || !gAusfallMeldung)
            return;
        // Set before the handler runs: if the handler logs and that fails as well, the call ends
        // above instead of starting over.
        gAusfallGemeldet = true;
        // Copied so that the handler runs without the lock. It may show a dialog, log, or set
        // another handler without blocking on the mutex.
        meldung = gAusfallMeldung;
    }
    QString text =
        QStringLiteral("Die Protokolldatei \"%1\" kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(datei));
    if (!grund.isEmpty())
        text += u' ' + grund;
    text += QStringLiteral("\r\nDas Programm arbeitet weiter; was nicht geschrieben werden kann, fehlt im Protokoll.");
    try {
        meldung(text);
    } catch (...) {
        // The message is a courtesy: logging must not fail because of it.
    }
}

// log4cxx's class macros name its helpers without their namespace.
namespace helpers = log4cxx::helpers;

// Stands in for an appender of the configuration: a failure of the appender's file (log4cxx raises an
// IOException on every write to a full disk) is reported once and the logging call returns normally; the other
// appenders of the event still get it. A rolling appender's fresh file becomes private after each rollover.
class TAusfallsicheresAppender : public log4cxx::AppenderSkeleton {
public:
    // The macro's class object creates instances through the default constructor; such an instance
    // wraps nothing, hence the null checks on FInnen below.
    DECLARE_LOG4CXX_OBJECT(TAusfallsicheresAppender)
    BEGIN_LOG4CXX_CAST_MAP()
    LOG4CXX_CAST_ENTRY(TAusfallsicheresAppender)
    LOG4CXX_CAST_ENTRY_CHAIN(AppenderSkeleton)
    END_LOG4CXX_CAST_MAP()

    TAusfallsicheresAppender() = default;
    explicit TAusfallsicheresAppender(log4cxx::AppenderPtr innen) : FInnen(std::move(innen)) {
        setName(FInnen->getName());
        FBezeichnung = QString::fromStdString(FInnen->getName());
        if (const auto datei = std::dynamic_pointer_cast<log4cxx::FileAppender>(FInnen)) {
            // Made absolute once, so that a later change of the working folder does not point the
            // message or the permission check at another file. Appenders without a file go by
            // their name.
            FBezeichnung = QFileInfo(QString::fromStdString(datei->getFile())).absoluteFilePath();
            FRollend = std::dynamic_pointer_cast<log4cxx::rolling::RollingFileAppender>(FInnen) != nullptr;
        }
    }

    void close() override {
        if (FInnen)
            FInnen->close();
    }
    // The wrapped appender does the formatting with its own layout.
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool& pool) override {
        if (!FInnen)
            return;
        try {
            // Goes through doAppend, so the wrapped appender's own threshold and filters still
            // apply.
            FInnen->doAppend(event, pool);
        } catch (const std::exception& e) {
            ProtokollAusfall(FBezeichnung, AusfallGrund(e.what()));
        } catch (...) {
            ProtokollAusfall(FBezeichnung, QString());
        }
        // Checked after each event, because the rollover happens inside the call above and is not
        // announced here.
        if (FRollend) {
            // log4cxx creates the new file with the process's default permissions.
            struct stat st {};
            const QByteArray pfad = QFile::encodeName(FBezeichnung);
            // 077 masks the bits of group and others: 0644 leaves 044 and is tightened, 0600
            // leaves 0 and needs no chmod.
            if (::stat(pfad.constData(), &st) == 0 && (st.st_mode & 077) != 0)
                ::chmod(pfad.constData(), 0600);
        }
    }

private:
    log4cxx::AppenderPtr FInnen;
    QString FBezeichnung;
    bool FRollend = false;
};

// Existing log files lose every bit but the owner's; `anlegen`: a file a logger will open is created 0600 first,
// so that log4cxx opens an existing private file instead of creating one with the default permissions.
QStringList LogDateienPrivat(const QList<TLogDatei>& dateien, bool anlegen) {
    // Collects the files found to exist, copies included; configured files that are not there are
    // missing from the result.
    QStringList pfade;
    for (const TLogDatei& datei : dateien) {
        const QByteArray pfad = QFile::encodeName(datei.Pfad);
        if (anlegen && datei.Benutzt) {
            // O_APPEND without O_TRUNC leaves existing content alone; whether the log starts
            // afresh is up to the appender's Append option when log4cxx opens it.
            const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (fd < 0) {
                // A missing folder or a refused access shows up here, before the first message is
                // logged; the remaining files are still handled.
                ProtokollAusfall(datei.Pfad, AusfallGrund(errno));
            } else {
                ::fchmod(fd, 0600);
                ::close(fd);
            }
        }
        QStringList alle{datei.Pfad};
        // With two copies for "a.log" the list is "a.log", "a.log.1" and "a.log.2", the names the
        // rolling appender gives them.
        for (int k = 1; k <= datei.Kopien; ++k)
            alle << datei.Pfad + u'.' + QString::number(k);
        for (const QString& p : alle) {
            if (QFileInfo(p).isFile()) {
                ::chmod(QFile::encodeName(p).constData(), 0600);
                pfade << p;
            }
        }
    }
    return pfade;
}

// Every appender the configuration attached, in its stand-in; an appender of several loggers gets one stand-in.
void AppenderAbsichern() {
    std::map<const log4cxx::Appender*, log4cxx::AppenderPtr> stellvertreter;
    log4cxx::LoggerList logger = log4cxx::LogManager::getCurrentLoggers();
    logger.push_back(log4cxx::LogManager::getRootLogger());
    for (const log4cxx::LoggerPtr& l : logger) {
        for (const log4cxx::AppenderPtr& appender : l->getAllAppenders()) {
            if (std::dynamic_pointer_cast<TAusfallsicheresAppender>(appender))
                continue;
            log4cxx::AppenderPtr& vertreter = stellvertreter[appender.get()];
            if (!vertreter)
                vertreter = std::make_shared<TAusfallsicheresAppender>(appender);
            l->removeAppender(appender);
            l->addAppender(vertreter);
        }
    }
}

} // namespace

IMPLEMENT_LOG4CXX_OBJECT(TAusfallsicheresAppender)

TLogger TLogger::Get(const QString& name) {
    // Must come before the first logger is used, so that a program without a configuration stays
    // silent. log4cxx keeps one logger per name, so a TLogger fetched before ConfigureLogging
    // follows the new settings too.
    EnsureInitialised();
    return TLogger(log4cxx::Logger::getLogger(Utf8(name)));
}

QString TLogger::Name() const {
    return QString::fromStdString(FLogger->getName());
}

// Lets a caller skip the work of building a message that the logger would drop.
bool TLogger::IsDebugEnabled() const {
    return FLogger->isDebugEnabled();
}

bool TLogger::IsInfoEnabled() const {
    return FLogger->isInfoEnabled();
}

void TLogger::Debug(const QString& message) const {
    // Asked before the conversion, so a message of a level that is off costs no UTF-8 copy; the
    // other levels do the same.
    if (FLogger->isDebugEnabled())
        FLogger->debug(Utf8(message));
}

void TLogger::Info(const QString& message) const {
    if (FLogger->isInfoEnabled())
        FLogger->info(Utf8(message));
}

void TLogger::Warn(const QString& message) const {
    if (FLogger->isWarnEnabled())
        FLogger->warn(Utf8(message));
}

void TLogger::Error(const QString& message) const {
    if (FLogger->isErrorEnabled())
        FLogger->error(Utf8(message));
}

void TLogger::Fatal(const QString& message) const {
    if (FLogger->isFatalEnabled())
        FLogger->fatal(Utf8(message));
}

// Remembers the text in force and appends to it: "Import" and then "Datei 3" inside it show
// "Import Datei 3". The mapped context belongs to the thread, so another thread does not see it.
TLogContext::TLogContext(const QString& context) : FOuter(log4cxx::MDC::get(kContextKey)) {
    const std::string inner = Utf8(context);
    log4cxx::MDC::put(kContextKey, FOuter.empty() ? inner : FOuter + ' ' + inner);
}

TLogContext::~TLogContext() {
    // Puts back the text from before the constructor, so contexts must end in the reverse order of
    // their start, as local variables do. With no outer text the entry is removed.
    if (FOuter.empty())
        log4cxx::MDC::remove(kContextKey);
    else
        log4cxx::MDC::put(kContextKey, FOuter);
}

// The same translation as in ConfigureLogging, returned as "key=value" lines; it touches neither
// log4cxx nor any file.
QStringList TranslateLog4DProperties(const QString& text) {
    QStringList lines;
    for (const auto& [key, value] : Translate(ParseProperties(text)))
        lines << key + '=' + value;
    return lines;
}

bool ConfigureLogging(const QString& fileName) {
    // Uses up the one-time SwitchOff now; if it first ran in a later TLogger::Get, it would wipe
    // the configuration made here.
    EnsureInitialised();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // An earlier configuration is switched off as well, so after false nothing is logged.
        SwitchOff();
        return false;
    }
    const QList<TProperty> translated = Translate(ParseProperties(DecodeFile(file.readAll())));
    log4cxx::helpers::Properties properties;
    for (const auto& [key, value] : translated)
        properties.setProperty(Utf8(key), Utf8(value));
    log4cxx::LogManager::resetConfiguration();
    LogDateienPrivat(LogDateien(translated), true);
    log4cxx::PropertyConfigurator::configure(properties);
    AppenderAbsichern();
    return true;
}

void SetLogFailureHandler(std::function<void(const QString&)> handler) {
    const std::lock_guard<std::mutex> lock(gAusfallMutex);
    gAusfallMeldung = std::move(handler);
    // A new handler is told of the next failure even if the previous one already had its message.
    gAusfallGemeldet = false;
}

// Changes permissions only: it creates no file and leaves the running log configuration as it is.
// A configuration that cannot be opened gives an empty list.
QStringList MakeLogFilesPrivate(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return LogDateienPrivat(LogDateien(Translate(ParseProperties(DecodeFile(file.readAll())))), false);
}
