/*
 * Turns typed settings into text rows of one table and back, with a cache in between. Getters and
 * setters go through Entry, which answers from the cache of the current FMitarbeiter or has
 * ReadRow load the row. A setter then lets the cached entry compare the new value with the held
 * one, and calls WriteRow only when the entry is marked modified. ReadRow, WriteRow and Delete
 * begin with CheckConnection, so a dropped session is reopened there. Cache and table share the
 * text forms, so the Try functions must read whatever the setters produce.
 */
#include "model/Config.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/StringList.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <QtCore/QBuffer>

namespace {

// The longest text, in UTF-16 units, that WriteString puts into WertString alone; it has to match
// the width of that column.
constexpr int kWertStringLength = 50;

// Surrounding blanks are accepted, so " 12 " gives 12. "1,5" or an empty text fails and sets value
// to 0, so callers go by the result and not by the value.
bool TryInteger(const QString& text, int& value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// The number is tried before the words: "-1" and "2" are true, "0" is false. Any other text fails
// and leaves value as it was.
bool TryBoolean(const QString& text, bool& value) {
    int number = 0;
    if (TryInteger(text, number)) {
        value = number != 0;
        return true;
    }
    if (SameText(text, QStringLiteral("True")) || SameText(text, QStringLiteral("False"))) {
        value = SameText(text, QStringLiteral("True"));
        return true;
    }
    return false;
}

// Rows the Windows program wrote hold the date alone for midnight, and the date with the time otherwise.
bool TryDateTime(const QString& text, TDateTime& value) {
    return TDateTime::TryParseGermanDate(text, value);
}

// Stands in for a date that cannot be read, so that callers of AsDateTime need no separate error
// path.
TDateTime EarliestDate() {
    return TDateTime::EncodeDate(100, 1, 1);
}

} // namespace

// --- tConfigContainerData --------------------------------------------------------------------------------------

int tConfigContainerData::AsInteger() const {
    int value = 0;
    return TryInteger(data, value) ? value : 0;
}

bool tConfigContainerData::AsBoolean() const {
    bool value = false;
    return TryBoolean(data, value) && value;
}

double tConfigContainerData::AsFloat() const {
    double value = 0;
    return TryStrToFloatGerman(data, value) ? value : 0;
}

TDateTime tConfigContainerData::AsDateTime() const {
    TDateTime value;
    return TryDateTime(data, value) ? value : EarliestDate();
}

// Takes over a new text unless the caller found the value unchanged. An equal value keeps the text
// as it was read, and modified is set here but never cleared, so an entry once changed stays
// marked.
void tConfigContainerData::Replace(const QString& text, bool same) {
    if (!same) {
        data = text;
        modified = true;
    }
    known = true;
}

// The test for known matters: an entry without a row also holds an empty text, and setting "" on
// it must still count as a change.
void tConfigContainerData::SetAsString(const QString& value) {
    Replace(value, known && data == value);
}

// Compares numbers and not texts: a stored "007" equals 7, stays as it is and causes no write.
void tConfigContainerData::SetAsInteger(int value) {
    int held = 0;
    Replace(QString::number(value), known && TryInteger(data, held) && held == value);
}

// A stored "-1" equals true here, so setting true on it changes nothing. A real change is held as
// a word, which TryBoolean reads as well as the number.
void tConfigContainerData::SetAsBoolean(bool value) {
    bool held = false;
    Replace(value ? QStringLiteral("True") : QStringLiteral("False"), known && TryBoolean(data, held) && held == value);
}

// Equal texts count as equal values even when reading the text back gives a slightly different
// number; otherwise a value that loses digits in its text would be marked as changed on each set.
void tConfigContainerData::SetAsFloat(double value) {
    double held = 0;
    const QString text = tConfig::FloatText(value);
    Replace(text, known && (data == text || (TryStrToFloatGerman(data, held) && held == value)));
}

// The text holds whole seconds, so comparing it first lets a value that differs from the held one
// only by a fraction of a second pass as unchanged.
void tConfigContainerData::SetAsDateTime(TDateTime value) {
    TDateTime held;
    const QString text = tConfig::DateTimeText(value);
    Replace(text, known && (data == text || (TryDateTime(data, held) && held == value)));
}

// --- tConfigContainer ------------------------------------------------------------------------------------------

tConfigContainerData* tConfigContainer::Find(const QString& name) {
    const auto it = FItems.find(AnsiUpperCase(name));
    return it == FItems.end() ? nullptr : &it.value();
}

// Creates an entry with known false when the name is new, and returns the present one otherwise.
tConfigContainerData& tConfigContainer::Add(const QString& name) {
    return FItems[AnsiUpperCase(name)];
}

void tConfigContainer::Remove(const QString& name) {
    FItems.remove(AnsiUpperCase(name));
}

// --- tConfig ---------------------------------------------------------------------------------------------------

tConfig::tConfig(const TSqlConnectionParams& params, IUserInteraction* ui, int mitarbeiter)
    : FParams(params), FUi(ui), FConnection(std::make_unique<TSqlConnection>()), FMitarbeiter(mitarbeiter) {
    FConnection->Open(FParams);
    if (!FConnection->IsOpen())
        throw Exception(QStringLiteral("Keine Datenbankverbindung"));
}

tConfig::~tConfig() = default;

QString tConfig::FloatText(double value) {
    return FloatToStrGerman(value);
}

// As the Windows world's DateTimeToStr: the time of day only when it is not midnight.
QString tConfig::DateTimeText(TDateTime value) {
    QString text = value.ToDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QTime time = value.ToTime();
    if (time != QTime(0, 0))
        text += QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm:ss"));
    return text;
}

// SplitStringListText is the inverse; both must keep the same delimiter, or lists already stored
// fall apart differently.
QString tConfig::StringListText(const QStringList& value) {
    return TStringList::JoinDelimited(value, QLatin1Char(';'));
}

QStringList tConfig::SplitStringListText(const QString& text) {
    return TStringList::SplitDelimited(text, QLatin1Char(';'));
}

// Tests an open connection with a real statement, as IsOpen alone does not show a session the
// server has ended. Each call on an open connection thus costs one round trip. Only ESqlError is
// caught; other exceptions reach the caller.
bool tConfig::CheckConnection() {
    if (FConnection->IsOpen()) {
        // The server drops sessions that were idle too long; the client notices only on the next statement.
        try {
            TSqlQuery ping(*FConnection);
            ping.SetSQL(QStringLiteral("SELECT 1"));
            ping.Open();
            return true;
        } catch (const ESqlError&) {
            // Closed first, so that the Open below starts a new session instead of meeting the
            // dead one.
            FConnection->Close();
        }
    }
    try {
        FConnection->Open(FParams);
        if (FConnection->IsOpen())
            return true;
    } catch (const ESqlError&) {
        // Reported below, as a connection that did not open.
    }
    const QString text = QStringLiteral("Fehler beim verbinden mit der Datenbank.");
    if (FUi)
        FUi->Warn(QString(), text);
    else
        TLogger::Get(QStringLiteral("ObjectModel")).Warn(text);
    return false;
}

// Finds or loads the entry for the current FMitarbeiter. A name without a row is cached too, with
// known false, so later calls do not query the table again for it.
tConfigContainerData& tConfig::Entry(const QString& name) {
    tConfigContainer& cache = FCaches[FMitarbeiter];
    if (tConfigContainerData* entry = cache.Find(name))
        return *entry;
    // Added before the read so that ReadRow can fill it in place, which is why a failing read has
    // to take it out again.
    tConfigContainerData& entry = cache.Add(name);
    try {
        ReadRow(name, entry);
    } catch (...) {
        // A failed read must not leave an empty value that later reads would take for the stored one.
        cache.Remove(name);
        throw;
    }
    return entry;
}

// Without a row the entry keeps known false, by which the Read methods decide to use their
// default.
void tConfig::ReadRow(const QString& name, tConfigContainerData& entry) {
    if (!CheckConnection())
        return;
    TSqlQuery query(*FConnection);
    query.SetSQL(QStringLiteral("select Eigenschaft, Mitarbeiter, WertString, WertLong from konfig where "
                                "Eigenschaft = :Eigenschaft and Mitarbeiter = :Mitarbeiter; "));
    query.SetParamAsString(QStringLiteral("Eigenschaft"), name);
    query.SetParamAsInteger(QStringLiteral("Mitarbeiter"), FMitarbeiter);
    query.Open();
    if (query.Eof())
        return;
    // Short values live in WertString, long ones whole in WertLong.
    const QString wertString = query.FieldAsString(QStringLiteral("WertString"));
    const QString wertLong = query.FieldAsString(QStringLiteral("WertLong"));
    // The longer text wins. A value of 120 characters has 50 in WertString and 120 in WertLong, so
    // WertLong is taken; a value of 10 characters has an empty WertLong, so WertString is.
    entry.data = wertLong.size() >= wertString.size() ? wertLong : wertString;
    entry.modified = false;
    entry.known = true;
}

// Sets both columns on each write. When a short value replaces a long one, the old WertLong must
// be emptied, or ReadRow would pick it as the longer text.
void tConfig::WriteRow(const QString& name, const QString& wertString, const QString& wertLong) {
    if (!CheckConnection())
        return;
    TSqlQuery exists(*FConnection);
    exists.SetSQL(QStringLiteral(
        "select Eigenschaft from konfig where Eigenschaft = :Eigenschaft and Mitarbeiter = :Mitarbeiter; "));
    exists.SetParamAsString(QStringLiteral("Eigenschaft"), name);
    exists.SetParamAsInteger(QStringLiteral("Mitarbeiter"), FMitarbeiter);
    exists.Open();
    TSqlQuery write(*FConnection);
    // An existing row is updated and a missing one inserted, both with the same four parameters,
    // so the binding below serves either statement.
    if (!exists.Eof())
        write.SetSQL(QStringLiteral("Update konfig set WertString = :WertString, WertLong = :WertLong where "
                                    "Eigenschaft = :Eigenschaft and Mitarbeiter = :Mitarbeiter; "));
    else
        write.SetSQL(QStringLiteral("insert ignore Into konfig ( Eigenschaft, Mitarbeiter, WertString, WertLong ) "
                                    "Values ( :Eigenschaft, :Mitarbeiter, :WertString, :WertLong ) "));
    write.SetParamAsString(QStringLiteral("Eigenschaft"), name);
    write.SetParamAsInteger(QStringLiteral("Mitarbeiter"), FMitarbeiter);
    write.SetParamAsString(QStringLiteral("WertString"), wertString);
    write.SetParamAsString(QStringLiteral("WertLong"), wertLong);
    write.ExecSQL();
}

// 50 units still fit into WertString alone; from 51 on the whole value goes to WertLong and its
// beginning to WertString.
void tConfig::WriteString(const QString& name, const QString& value) {
    if (value.size() <= kWertStringLength) {
        WriteRow(name, value, QString());
        return;
    }
    // The column counts characters, not UTF-16 units: never cut a surrogate pair.
    const int cut = value.at(kWertStringLength - 1).isHighSurrogate() ? kWertStringLength - 1 : kWertStringLength;
    WriteRow(name, value.left(cut), value);
}

QString tConfig::Read(const QString& name, const QString& defaultValue) {
    tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        entry.SetAsString(defaultValue);
    return entry.AsString();
}

// The default is put in through the setter and so marks the entry modified. After Read(name, 5)
// without a row the cache holds "5", and a later SetAsInteger(name, 5) writes the row although the
// value is equal.
int tConfig::Read(const QString& name, int defaultValue) {
    tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        entry.SetAsInteger(defaultValue);
    return entry.AsInteger();
}

bool tConfig::Read(const QString& name, bool defaultValue) {
    tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        entry.SetAsBoolean(defaultValue);
    return entry.AsBoolean();
}

double tConfig::Read(const QString& name, double defaultValue) {
    tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        entry.SetAsFloat(defaultValue);
    // A default also comes back through its text form, so it is returned just as a later
    // GetAsFloat returns it.
    return entry.AsFloat();
}

TDateTime tConfig::ReadDate(const QString& name, TDateTime defaultValue) {
    tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        entry.SetAsDateTime(defaultValue);
    return entry.AsDateTime();
}

QString tConfig::GetAsString(const QString& name) {
    return Entry(name).AsString();
}

int tConfig::GetAsInteger(const QString& name) {
    return Entry(name).AsInteger();
}

bool tConfig::GetAsBoolean(const QString& name) {
    return Entry(name).AsBoolean();
}

double tConfig::GetAsFloat(const QString& name) {
    return Entry(name).AsFloat();
}

TDateTime tConfig::GetDateTime(const QString& name) {
    return Entry(name).AsDateTime();
}

QStringList tConfig::GetAsStringList(const QString& name) {
    const tConfigContainerData& entry = Entry(name);
    // Tests known instead of splitting the empty text, so that a missing row surely gives a list
    // without items.
    return entry.known ? SplitStringListText(entry.data) : QStringList();
}

std::unique_ptr<QBuffer> tConfig::GetAsStream(const QString& name) {
    const tConfigContainerData& entry = Entry(name);
    if (!entry.known)
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    // The data must be set before open, because QBuffer ignores setData while it is open. Writing
    // to the buffer changes neither the cache nor the row; that takes SetAsStream.
    stream->setData(ToCp1252(entry.data));
    stream->open(QIODevice::ReadWrite);
    return stream;
}

// Entry loads the stored value even when the caller only wants to write, so that there is
// something to compare with. As modified stays set, each set after the first change writes the row
// again.
void tConfig::SetAsString(const QString& name, const QString& value) {
    tConfigContainerData& entry = Entry(name);
    entry.SetAsString(value);
    if (entry.modified)
        WriteString(name, value);
}

void tConfig::SetAsInteger(const QString& name, int value) {
    tConfigContainerData& entry = Entry(name);
    entry.SetAsInteger(value);
    if (entry.modified)
        WriteRow(name, QString::number(value), QString());
}

// The row gets "-1" or "0" while the cache holds "True" or "False"; TryBoolean reads both alike,
// so a value means the same before and after a reload.
void tConfig::SetAsBoolean(const QString& name, bool value) {
    tConfigContainerData& entry = Entry(name);
    entry.SetAsBoolean(value);
    if (entry.modified)
        WriteRow(name, value ? QStringLiteral("-1") : QStringLiteral("0"), QString());
}

void tConfig::SetAsFloat(const QString& name, double value) {
    tConfigContainerData& entry = Entry(name);
    entry.SetAsFloat(value);
    if (entry.modified)
        WriteRow(name, FloatText(value), QString());
}

void tConfig::SetDateTime(const QString& name, TDateTime value) {
    tConfigContainerData& entry = Entry(name);
    entry.SetAsDateTime(value);
    if (entry.modified)
        WriteRow(name, DateTimeText(value), QString());
}

void tConfig::SetAsStringList(const QString& name, const QStringList& value) {
    SetAsString(name, StringListText(value));
}

// Bytes become text one for one through Windows-1252 and then follow the string rules, including
// the split at 50 characters. GetAsStream converts back with the same code page.
void tConfig::SetAsStream(const QString& name, const QByteArray& value) {
    SetAsString(name, FromCp1252(value));
}

// False means either that no row matched or that there was no connection; the latter has been
// reported by CheckConnection.
bool tConfig::Delete(const QString& name) {
    if (!CheckConnection())
        return false;
    TSqlQuery query(*FConnection);
    query.SetSQL(
        QStringLiteral("Delete from konfig where Eigenschaft = :Eigenschaft and Mitarbeiter = :Mitarbeiter; "));
    query.SetParamAsString(QStringLiteral("Eigenschaft"), name);
    query.SetParamAsInteger(QStringLiteral("Mitarbeiter"), FMitarbeiter);
    return query.ExecSQL() > 0;
}
