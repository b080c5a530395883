/*
 * Loads the bank-code file, checks every line and keeps the lines in memory, where searches
 * compare fixed column ranges. Autoscan clears the earlier results, cuts the text into digit runs
 * and passes them to FillBankenListe, which collects the matching lines and sets bank code and
 * account number. IBAN() computes its value from these two only when asked; FIBANGesetzt marks it
 * as current, and both setters clear that flag. The shared service is built on first use from a
 * switch stored apart from it, so the switch has to be set first to take effect on that load.
 */
#include "model/VerkoIBAN.h"

#include "base/FileHelpers.h"
#include "base/ProgramData.h"
#include "model/IBAN.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr int BLZLength = 8;
constexpr int BICStart = 139; // 0-based: characters 140 to 150
constexpr int BICLength = 11;

bool IsFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Held outside the service so that the switch is known while no instance exists; SharedBLZFile can
// then name the file without loading it.
QString& SharedSwitch() {
    static QString fileName;
    return fileName;
}

std::unique_ptr<TVerkoIBAN>& SharedInstance() {
    static std::unique_ptr<TVerkoIBAN> instance;
    return instance;
}

// The central bank's records are 168 characters wide; the searches read the bank code and the BIC by position, so
// a line of another width or without a bank code would give wrong banks instead of none.
constexpr int RecordLength = 168;

// The line as a message can show it: control characters (a UTF-16 file read as ANSI is full of NULs) as "?",
// at most 60 characters.
QString Zeigbar(const QString& line) {
    // Only the shown part is cleaned, while the length test below uses the whole line: a line of
    // 168 characters gives 60 characters and "...".
    QString text = line.left(60);
    for (QChar& c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('?');
    return line.size() > 60 ? text + QStringLiteral("...") : text;
}

// Refuses lines that are not the central bank's records, naming the file and the first bad line.
void PruefeBLZZeilen(const QString& file, const QStringList& lines) {
    if (lines.isEmpty())
        throw EBLZFileUngueltig(QStringLiteral("Die Datei mit den Bankleitzahlen \"%1\" ist leer.").arg(file));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QString fehler;
        // The width is tested first because the digit test reads the first eight characters
        // through iterators and would run past the end of a shorter line.
        if (line.size() != RecordLength)
            fehler = QStringLiteral("hat %1 statt %2 Zeichen").arg(line.size()).arg(RecordLength);
        else if (!std::all_of(line.begin(), line.begin() + BLZLength,
                              [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            fehler = QStringLiteral("beginnt nicht mit einer achtstelligen Bankleitzahl");
        // The first bad line ends the check, and i + 1 makes its number count from 1. The reason
        // and the line's text are filled in by one call of arg with two values, so a "%1" inside
        // the file's text is not taken for a placeholder.
        if (!fehler.isEmpty())
            throw EBLZFileUngueltig(
                QStringLiteral("Die Datei \"%1\" ist keine Bankleitzahlendatei der Deutschen Bundesbank: Zeile %2 %3:"
                               "\r\n%4")
                    .arg(file)
                    .arg(i + 1)
                    .arg(fehler, Zeigbar(line)));
    }
}

} // namespace

TVerkoIBAN::TVerkoIBAN(const QString& blzFileSwitch, const QStringList& programFolders)
    : FBLZFileSwitch(blzFileSwitch), FProgramFolders(programFolders) {
    const QString file = BLZFile();
    // FindBLZFile also returns a path when nothing was found, so existence has to be tested here
    // before reading.
    if (!IsFile(file))
        throw EBLZFileNotFound(QStringLiteral("Datei mit den Bankleitzahlen nicht gefunden: \"%1\"").arg(file));
    FLines = ReadTextFileLines(file);
    PruefeBLZZeilen(file, FLines);
}

QStringList TVerkoIBAN::ProgramDataFolders() {
    return ::ProgramDataFolders();
}

void TVerkoIBAN::SetBLZFileSwitch(const QString& fileName) {
    SharedSwitch() = fileName;
    // Destroys the held service: references obtained from VerkoIBAN() before this call must not be
    // used afterwards, and its bank code, account number and lists are gone.
    SharedInstance().reset();
}

QString TVerkoIBAN::BLZFileSwitchFromArguments(const QStringList& arguments) {
    // A single argument cannot be both the switch and its file name.
    if (arguments.size() < 2)
        return QString();
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (arguments[i].compare(QLatin1String("/blz"), Qt::CaseInsensitive) == 0)
            return i + 1 < arguments.size() ? arguments[i + 1] : QString();
    return QString();
}

// The switch wins over the default name, first as given, then in the folders in their order. A
// switch that names no existing file is passed over silently, and the default file is searched
// instead.
QString TVerkoIBAN::FindBLZFile(const QString& blzFileSwitch, const QStringList& programFolders) {
    if (!blzFileSwitch.isEmpty()) {
        if (IsFile(blzFileSwitch))
            return QFileInfo(blzFileSwitch).absoluteFilePath();
        for (const QString& folder : programFolders) {
            const QString candidate = QDir(folder).filePath(blzFileSwitch);
            if (IsFile(candidate))
                return candidate;
        }
    }
    const QString defaultName = QLatin1String(DefaultBLZFileName);
    for (const QString& folder : programFolders) {
        const QString candidate = QDir(folder).filePath(defaultName);
        if (IsFile(candidate))
            return candidate;
    }
    // Named in the first folder when no folder has it, so that the message shows where it was expected.
    return QDir(programFolders.value(0)).filePath(defaultName);
}

QString TVerkoIBAN::BLZFile() {
    // Only the path is renewed here. FLines keeps the lines read at creation, even when another
    // file is found now.
    if (!IsFile(FBLZFile))
        FBLZFile = FindBLZFile(FBLZFileSwitch, FProgramFolders);
    return FBLZFile;
}

QString TVerkoIBAN::SharedBLZFile() {
    if (SharedInstance())
        return SharedInstance()->BLZFile();
    return FindBLZFile(SharedSwitch(), ProgramDataFolders());
}

void TVerkoIBAN::SetBLZ(const QString& value) {
    // Keeps only the digits 0 to 9, so "370 400 44" is stored as "37040044". Clearing the flag
    // makes the next IBAN() compute with the new code.
    FBLZ = NurZiffern(value);
    FIBANGesetzt = false;
}

void TVerkoIBAN::SetKontonummer(const QString& value) {
    FKontonummer = NurZiffern(value);
    FIBANGesetzt = false;
}

QString TVerkoIBAN::IBAN() {
    // BankToIBAN may throw; the flag is then still false, so the next call tries again instead of
    // returning an old IBAN as current.
    if (!FIBANGesetzt && !FBLZ.isEmpty() && !FKontonummer.isEmpty()) {
        FIBAN = BankToIBAN(FBLZ, FKontonummer);
        FIBANGesetzt = true;
    }
    return FIBAN;
}

void TVerkoIBAN::SetIBAN(const QString& value) {
    // The test comes before any assignment, so a refused text leaves the stored IBAN as it was.
    // Bank code and account number are not derived from the new IBAN.
    if (!value.isEmpty() && !CheckIBAN(value, false))
        throw EIBANError(QStringLiteral("IBAN %1 ungültig").arg(value));
    FIBAN = value;
    // An empty text leaves the flag false, so IBAN() computes again if bank code and account
    // number are both present.
    FIBANGesetzt = !value.isEmpty();
}

QString TVerkoIBAN::BIC() const {
    if (FBankenListe.isEmpty())
        return {};
    return FBankenListe.first().mid(BICStart, BICLength);
}

QString TVerkoIBAN::BankToIBAN(const QString& blz, const QString& konto) {
    const TIBANMetrics de = TIBAN::MetricsFor(QStringLiteral("DE"));
    // A shorter account number is accepted, whereas the bank code below must have exactly the
    // given length.
    if (konto.size() > de.nLenKTO)
        throw EIBANError(QStringLiteral("Die Kontonummer \"%1\" hat mehr als %2 Stellen.").arg(konto).arg(de.nLenKTO));
    if (blz.size() != de.nLenBLZ)
        throw EIBANError(QStringLiteral("Die Bankleitzahl \"%1\" hat nicht %2 Stellen.").arg(blz).arg(de.nLenBLZ));
    TIBAN iban;
    iban.SetBankCode(blz);
    iban.SetBankAccount(konto);
    iban.SetCountry(QStringLiteral("DE"));
    return iban.IBAN();
}

bool TVerkoIBAN::CheckIBAN(const QString& text, bool split) {
    if (!split)
        return TIBAN::checkIban(text);
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        if (TIBAN::checkIban(part.trimmed().remove(QLatin1Char(' '))))
            return true;
    }
    return false;
}

bool TVerkoIBAN::Autoscan(const QString& text, bool split) {
    // Everything is cleared before the search, so results of an earlier text cannot mix with this
    // one. If FillBankenListe throws, whatever it had filled in by then remains.
    FNummernListe.clear();
    FBankenListe.clear();
    FKontonummer.clear();
    FBLZ.clear();
    FIBAN.clear();
    FIBANGesetzt = false;
    if (text.isEmpty())
        return false;
    // With "37040044, 12345" and a file that lists 37040044, the first run sets the bank code and
    // the second becomes the account number.
    if (split) {
        ConvertStrToNumbers(text, QLatin1Char(','), &FNummernListe);
        FillBankenListe(FBankenListe, FNummernListe, QString(), bsaBLZ);
    } else {
        // FNummernListe is empty here. A text without digits gives an empty search value, so no
        // line is searched for and FillBankenListe throws "Keine BLZ erkannt.".
        FillBankenListe(FBankenListe, FNummernListe, NurZiffern(text), bsaBLZ);
    }
    return !FBankenListe.isEmpty();
}

QStringList TVerkoIBAN::MatchingLines(const QString& value, TBankSearchArt kind) const {
    QStringList result;
    for (const QString& line : FLines) {
        // The BIC column is padded, so it is trimmed before comparing; the search value is
        // compared as it stands and must come without blanks.
        const bool match =
            kind == bsaBLZ ? line.left(BLZLength) == value : line.mid(BICStart, BICLength).trimmed() == value;
        if (match && !result.contains(line))
            result.append(line);
    }
    return result;
}

int TVerkoIBAN::FillBankenListe(QStringList& bankList, const QStringList& numbers, const QString& searchValue,
                                TBankSearchArt kind) {
    bool blzSet = false;
    // Several lines can share a bank code or BIC. All go into the list once, but the first in file
    // order supplies the bank code.
    auto take = [&](const QStringList& lines) {
        for (const QString& line : lines) {
            if (!bankList.contains(line))
                bankList.append(line);
        }
        if (!blzSet && !lines.isEmpty()) {
            SetBLZ(lines.first().left(BLZLength));
            blzSet = true;
        }
    };

    QString konto;
    bool kontoFound = false;
    // With a search value the numbers are ignored and the account number stays untouched.
    if (!searchValue.isEmpty()) {
        take(MatchingLines(searchValue, kind));
    } else {
        bool matched = false;
        for (const QString& number : numbers) {
            const QStringList lines = MatchingLines(number, kind);
            if (!lines.isEmpty()) {
                // Runs are counted, not banks: the same bank code written twice in the text is
                // ambiguous too.
                if (matched)
                    throw EIBANError(kind == bsaBLZ ? QStringLiteral("Keine eindeutige Erkennung der BLZ möglich.")
                                                    : QStringLiteral("Keine eindeutige Erkennung der BIC möglich."));
                matched = true;
                take(lines);
            } else {
                // At most one run may match no line. In "37040044, 12345, 678" the 12345 is taken
                // as the account number and 678 raises the error.
                if (kontoFound)
                    throw EIBANError(QStringLiteral("Keine eindeutige Erkennung einer Kontonummer möglich."));
                konto = number;
                kontoFound = true;
            }
        }
    }
    // Tested before the account number is stored, so a number without a bank does not replace the
    // present one.
    if (bankList.isEmpty())
        throw EIBANError(QStringLiteral("Keine BLZ erkannt."));
    if (kontoFound)
        SetKontonummer(konto);
    return static_cast<int>(bankList.size());
}

int TVerkoIBAN::ConvertStrToNumbers(const QString& text, QChar separator, QStringList* list) {
    Q_UNUSED(separator); // a non-digit like any other: it ends the current run
    QStringList& target = list ? *list : FNummernListe;
    QString number;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
        } else if (c != QLatin1Char(' ')) {
            // Neighbouring separators yield no empty entries. Since blanks do not end a run, "370
            // 400 44/123" gives "37040044" and "123", but "37040044 123" gives the single run
            // "37040044123".
            if (!number.isEmpty())
                target.append(number);
            number.clear();
        }
    }
    // A run that reaches the end of the text has no character after it to end it, so it is added
    // here.
    if (!number.isEmpty())
        target.append(number);
    return static_cast<int>(target.size());
}

QString TVerkoIBAN::NurZiffern(const QString& text) {
    QString result;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result += c;
    }
    return result;
}

TVerkoIBAN& VerkoIBAN() {
    std::unique_ptr<TVerkoIBAN>& instance = SharedInstance();
    if (!instance)
        instance = std::make_unique<TVerkoIBAN>(SharedSwitch());
    return *instance;
}
