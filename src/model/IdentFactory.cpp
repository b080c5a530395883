/*
 * Issues ident numbers by running the IdentTask_ReadNext visitors on a temporary factory and
 * joining prefix, year and count. Every issue uses a fresh factory, so no counts carry over
 * between calls.
 */
#include "model/IdentFactory.h"

#include "model/Options.h"
#include "opf/OPFManager.h"

#include <QtCore/QDate>
#include <algorithm>

// "yy" keeps a leading zero, which the fixed two-character year in the number needs.
TIdentFactory::TIdentFactory()
    : FJahr(QDate::currentDate().toString(QStringLiteral("yy"))), FIdentCount(QStringLiteral("0")) {}

TIdentFactory::~TIdentFactory() = default;

bool TIdentFactory::IsValidIdentNummer(const QString& AIdentNummer) {
    // 16 is 4 + 5 + 2 + 5: "1000", school number, year and sequence. Only the form is checked, not
    // whether the prefix is this school's.
    if (AIdentNummer.size() != 16 && AIdentNummer.size() != 14)
        return false;
    for (const QChar c : AIdentNummer)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString TIdentFactory::SchulPraefix() {
    return QStringLiteral("1000") + Options().Schulnummer().rightJustified(5, QLatin1Char('0'));
}

QString TIdentFactory::GetUniqueIdent() {
    TIdentFactory factory;
    factory.SetObjectState(posEmpty);
    TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("IdentTask_ReadNext"), factory);
    return SchulPraefix() + factory.FJahr + factory.FIdentCount;
}

QStringList TIdentFactory::GetUniqueIdents(int anzahl) {
    // Returns before the visitors run, so no sequence number is used up.
    if (anzahl <= 0)
        return {};
    TIdentFactory factory;
    factory.FAnzahl = anzahl;
    factory.SetObjectState(posEmpty);
    TtiOPFManager::Get().ExecuteVisitorGroup(QStringLiteral("IdentTask_ReadNext"), factory);
    QStringList zaehler = factory.FIdentCounts;
    // Compared as numbers, because as text "100000" would sort before "99999".
    std::sort(zaehler.begin(), zaehler.end(), [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    const QString praefix = SchulPraefix() + factory.FJahr;
    QStringList idents;
    for (const QString& z : zaehler)
        idents << praefix + z;
    return idents;
}
