#pragma once
// TIdentFactory: issues pupil ident numbers and checks them. A number is "1000", the school number padded with "0"
// to five characters (a longer one stays whole), the two-digit year of issue and the year's sequence number with at
// least five digits. The sequence lives in the database (table ident, advanced by the stored function
// GetUniqueIdentCount), so a number counts as used as soon as it is issued, whatever happens to the pupil.
#include "model/BaseObject.h"

#include <QtCore/QStringList>

class TIdentFactory : public TBaseObject {
    Q_OBJECT

public:
    // The current two-digit year, count "0".
    Q_INVOKABLE TIdentFactory();
    ~TIdentFactory() override;

    QString Jahr() const { return FJahr; }
    QString IdentCount() const { return FIdentCount; }
    // The reader of the next number; it does not mark the factory dirty.
    void SetIdentCount(const QString& value) { FIdentCount = value; }
    // How many numbers one run of the reader issues (1 unless GetUniqueIdents asks more), and all it issued.
    int Anzahl() const { return FAnzahl; }
    const QStringList& IdentCounts() const { return FIdentCounts; }
    void AddIdentCount(const QString& value) { FIdentCounts << value; }

    // Digits only, 16 characters long (or 14, an older form).
    static bool IsValidIdentNummer(const QString& AIdentNummer);
    // Runs "IdentTask_ReadNext" (its own transaction, committed at once) and joins the number. A failure of the
    // stored function reaches the caller; no number is issued then.
    static QString GetUniqueIdent();
    // `anzahl` numbers in one statement, ascending: the numbers that many calls of GetUniqueIdent would issue.
    static QStringList GetUniqueIdents(int anzahl);
    // "1000" and the school number of the options padded with "0" to five characters: the part every number of
    // this school begins with.
    static QString SchulPraefix();

private:
    QString FJahr;
    QString FIdentCount;
    int FAnzahl = 1;
    QStringList FIdentCounts;
};
