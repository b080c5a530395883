#pragma once
// tConfig: a store of settings that belong to the database rather than to a workstation, as name-value rows of
// table `konfig` (Eigenschaft, Mitarbeiter, WertString, WertLong). `Mitarbeiter` names the store: 0 the global
// rows, a program user's identifier that user's rows, 1 the rows of the administrators' role. Each store keeps a
// connection of its own and a cache of the values it has read or written; names compare without regard to case.
//
// The cache is kept per Mitarbeiter: a store that is switched to another user (MitarbeiterConfig after a new
// login) neither answers from nor compares against the values of the user before.
//
// Texts in the table: integers in decimal, Booleans "-1"/"0", floats and date-times in the German format fixed in
// code ("1,5", "01.08.2024 10:30:00"), string lists joined by ";" with quotes where needed, streams as their bytes
// in Windows-1252. Strings (string lists and streams are strings too) longer than 50 characters are written whole
// to WertLong and with their first 50 characters to WertString.
#include "base/DateTime.h"
#include "db/SqlConnection.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class IUserInteraction;
class QBuffer;

// A cached value: the text as the table holds it (Booleans set here are held as "True"/"False"), and whether it
// was set to something else than what was read.
struct tConfigContainerData {
    QString data;
    bool modified = false;
    bool known = false; // read from a row, or set since; false: no row was found

    QString AsString() const { return data; }
    int AsInteger() const;        // 0 for a text that is no integer
    bool AsBoolean() const;       // an integer (0 false) or True/False in any case; anything else false
    double AsFloat() const;       // 0 for an unreadable text
    TDateTime AsDateTime() const; // 1 January 100 for an unreadable text

    // Each marks the entry modified only when the new value differs from the value held.
    void SetAsString(const QString& value);
    void SetAsInteger(int value);
    void SetAsBoolean(bool value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);

private:
    void Replace(const QString& text, bool same);
};

// The cache of one Mitarbeiter, keyed by the upper-cased property name.
class tConfigContainer {
public:
    tConfigContainerData* Find(const QString& name);
    tConfigContainerData& Add(const QString& name);
    void Remove(const QString& name);

private:
    QHash<QString, tConfigContainerData> FItems;
};

class tConfig {
public:
    // Opens the connection at once: ESqlError when it cannot be made, "Keine Datenbankverbindung" when it reports
    // no error but is not open. `ui` shows the warning of a connection lost for good; may be null (then logged).
    tConfig(const TSqlConnectionParams& params, IUserInteraction* ui, int mitarbeiter = 0);
    ~tConfig();
    tConfig(const tConfig&) = delete;
    tConfig& operator=(const tConfig&) = delete;

    int Mitarbeiter() const { return FMitarbeiter; }
    void SetMitarbeiter(int value) { FMitarbeiter = value; }

    // The stored value; without a row the default, which is then held for later reads (and not written).
    QString Read(const QString& name, const QString& defaultValue);
    QString Read(const QString& name, const char* defaultValue) { return Read(name, QString::fromUtf8(defaultValue)); }
    int Read(const QString& name, int defaultValue);
    bool Read(const QString& name, bool defaultValue);
    double Read(const QString& name, double defaultValue);
    TDateTime ReadDate(const QString& name, TDateTime defaultValue);

    // The stored value; without a row: "", 0, false, 0, 1 January 100, an empty list, nullptr.
    QString GetAsString(const QString& name);
    int GetAsInteger(const QString& name);
    bool GetAsBoolean(const QString& name);
    double GetAsFloat(const QString& name);
    TDateTime GetDateTime(const QString& name);
    QStringList GetAsStringList(const QString& name);
    // A new buffer over the stored bytes, owned by the caller; nullptr when nothing is stored.
    std::unique_ptr<QBuffer> GetAsStream(const QString& name);

    // Write the row unless the value equals the one read and was never changed.
    void SetAsString(const QString& name, const QString& value);
    void SetAsInteger(const QString& name, int value);
    void SetAsBoolean(const QString& name, bool value);
    void SetAsFloat(const QString& name, double value);
    void SetDateTime(const QString& name, TDateTime value);
    void SetAsStringList(const QString& name, const QStringList& value);
    void SetAsStream(const QString& name, const QByteArray& value);

    // Deletes the row of this store; true when there was one. The cached value stays.
    bool Delete(const QString& name);

    // Reconnects a connection that is closed or lost; false with the warning "Fehler beim verbinden mit der
    // Datenbank." when that fails.
    bool CheckConnection();

    // The texts the table holds for values of the other kinds.
    static QString FloatText(double value);
    static QString DateTimeText(TDateTime value);
    static QString StringListText(const QStringList& value);
    static QStringList SplitStringListText(const QString& text);

private:
    tConfigContainerData& Entry(const QString& name);
    void ReadRow(const QString& name, tConfigContainerData& entry);
    void WriteRow(const QString& name, const QString& wertString, const QString& wertLong);
    void WriteString(const QString& name, const QString& value);

    TSqlConnectionParams FParams;
    IUserInteraction* FUi;
    std::unique_ptr<TSqlConnection> FConnection;
    int FMitarbeiter;
    QHash<int, tConfigContainer> FCaches;    // per Mitarbeiter
};
