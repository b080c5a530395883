/*
 * Turns values into fixed-width bytes and collects them in a temporary file that takes the
 * target's place only at Close. The Write overloads, Skip and NewLine all end in WriteBytes, the
 * one place that touches the stream and checks for errors. A caller writes the fields in file
 * order, ends each line with NewLine and calls Close to hear of a failed commit, since the
 * destructor swallows that error.
 */
#include "reports/StatistikFileWriter.h"

#include "base/CodePage.h"
#include "base/UserInteraction.h"
#include "base/ZielDatei.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cmath>
#include <exception>

TStatistikFileWriter::TStatistikFileWriter(const QString& fileName, IUserInteraction& ui) : FFileName(fileName) {
    // Any answer but Yes throws before the temporary file is created.
    if (QFileInfo::exists(fileName) &&
        ui.Ask(QStringLiteral("Warnung"),
               QStringLiteral("Die Datei ") + fileName +
                   QStringLiteral(" existiert bereits. Möchten Sie sie überschreiben?"),
               TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Warning) != TUserAnswer::Yes)
        throw ECreationCancelled();
    try {
        FZiel = std::make_unique<TZielDatei>(fileName);
        OutStream = &FZiel->Datei();
    } catch (const Exception& e) {
        FZiel.reset();
        throw EStatistikFileError(QStringLiteral("Datei ") + fileName +
                                  QStringLiteral(" kann nicht erstellt werden. ") + e.Message());
    }
    // The destructor compares with this count instead of zero, so a writer created while another
    // exception unwinds can still close normally.
    FAusnahmen = std::uncaught_exceptions();
}

TStatistikFileWriter::~TStatistikFileWriter() {
    if (std::uncaught_exceptions() > FAusnahmen)
        return; // a run that failed: FZiel wipes the temporary file
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; a caller that cares closes explicitly.
    }
}

void TStatistikFileWriter::WriteBytes(const QByteArray& bytes) {
    // Close sets OutStream to null, which turns later writes into no-ops.
    if (!OutStream || bytes.isEmpty())
        return;
    if (OutStream->write(bytes) != bytes.size())
        throw EStatistikFileError(QStringLiteral("Fehler beim Schreiben der Datei ") + FFileName +
                                  QStringLiteral(". ") + OutStream->errorString());
}

void TStatistikFileWriter::Write(const QString& text) {
    WriteBytes(ToCp1252(text));
}

void TStatistikFileWriter::Write(const QString& text, int width) {
    QByteArray bytes = ToCp1252(text);
    // A negative width counts as 0 and writes nothing.
    if (width < 0)
        width = 0;
    if (bytes.size() > width)
        bytes.truncate(width);
    else
        bytes.append(width - bytes.size(), ' ');
    WriteBytes(bytes);
}

void TStatistikFileWriter::Write(int number, int width, bool zeroPadded) {
    const bool negative = number < 0;
    // Widened before the sign is turned, because the smallest int has no positive counterpart in
    // int.
    QByteArray digits = QByteArray::number(negative ? -qint64(number) : qint64(number));
    if (zeroPadded) {
        // The sign takes one place of the width and goes before the zeros: -5 in width 4 gives
        // "-005".
        const int room = width - (negative ? 1 : 0);
        if (digits.size() < room)
            digits.prepend(room - digits.size(), '0');
        if (negative)
            digits.prepend('-');
    } else {
        // Here the sign belongs to the number before padding: -5 in width 4 gives two blanks and
        // "-5".
        if (negative)
            digits.prepend('-');
        if (digits.size() < width)
            digits.prepend(width - digits.size(), ' ');
    }
    WriteBytes(digits);
}

void TStatistikFileWriter::Write(bool flag) {
    WriteBytes(flag ? QByteArrayLiteral("J") : QByteArrayLiteral("N"));
}

void TStatistikFileWriter::Write(TDateTime date) {
    int year = 0, month = 0, day = 0;
    date.DecodeDate(year, month, day);
    Write(day, 2, true);
    Write(month, 2, true);
    Write(year, 4, true);
}

void TStatistikFileWriter::Write(int width, double value) {
    // std::nearbyint rounds by the current mode, which is to nearest with ties to even.
    const long double tenths = std::nearbyint(static_cast<long double>(value) * 10.0L);
    // 2.25 becomes 22.5 and then 22; width 5 puts three blanks before it.
    Write(static_cast<int>(tenths), width, false);
}

void TStatistikFileWriter::Skip(int count) {
    if (count > 0)
        WriteBytes(QByteArray(count, ' '));
}

void TStatistikFileWriter::NewLine() {
    WriteBytes(QByteArrayLiteral("\r\n"));
}

void TStatistikFileWriter::Close() {
    if (!FZiel)
        return;
    // Taken out of the member first, so that after a failed Commit a second Close, also the
    // destructor's, returns at once instead of trying again.
    std::unique_ptr<TZielDatei> ziel = std::move(FZiel);
    OutStream = nullptr;
    try {
        ziel->Commit();
    } catch (const Exception& e) {
        throw EStatistikFileError(QStringLiteral("Fehler beim Schreiben der Datei ") + FFileName +
                                  QStringLiteral(". ") + e.Message());
    }
}
