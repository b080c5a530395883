/*
 * Decides whether a dated note makes a pupil absent on a given day, once in memory and once as an
 * SQL condition. Both forms draw on the same word list, AbwesenheitsWorte, so a change to the rule
 * has to be made in both. The setters only store and mark dirty, apart from the limit on Bis.
 */
#include "model/BefristeterVorgang.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "model/ModelHelpers.h"
#include "model/Schueler.h"

#include <algorithm>

TBefristeterVorgang::TBefristeterVorgang() : FmVon(TDateTime::Today()) {}

TBefristeterVorgang::~TBefristeterVorgang() = default;

void TBefristeterVorgang::SetBis(TDateTime value) {
    // The limit uses the Von held at this moment, so Von is to be set first. With Von on 10 May, a
    // Bis of 3 May is stored as 10 May.
    FmBis = std::max(FmVon, value);
    SetDirty(true);
}

void TBefristeterVorgang::SetVon(TDateTime value) {
    FmVon = value;
    SetDirty(true);
}

void TBefristeterVorgang::SetVorgang(const QString& value) {
    FVorgang = value;
    SetDirty(true);
}

bool TBefristeterVorgang::IsEmpty() const {
    return FVorgang.trimmed().isEmpty() && FmVon == TDateTime::Today() && FmBis == TDateTime();
}

QString TBefristeterVorgang::BefristungsWort() const {
    const QString text = UpperCase(FVorgang);
    QString result;
    for (const QString& wort : AbwesenheitsWorte()) {
        if (!text.contains(UpperCase(wort)))
            continue;
        result = result.isEmpty() ? wort : QStringLiteral("%1/%2").arg(result, wort);
    }
    return result;
}

bool TBefristeterVorgang::IstAbgaengerRelevant() const {
    return !IsEmpty() && IstAbwesenheitsVorgang(FVorgang);
}

bool TBefristeterVorgang::IstAktuellAbgaengerRelevant() const {
    return IstAktuellAbgaengerRelevant(TDateTime::Today());
}

bool TBefristeterVorgang::IstAktuellAbgaengerRelevant(TDateTime heute) const {
    if (Deleted() || !IstAbgaengerRelevant())
        return false;
    // Times are cut off so that whole days are compared: for 1 to 5 March, the 1st, 3rd and 5th
    // match and the 6th does not. An empty Bis lies before the current day, which leaves only the
    // first comparison to match.
    const TDateTime von = FmVon.DatePart();
    const TDateTime bis = FmBis.DatePart();
    const TDateTime tag = heute.DatePart();
    return tag == von || tag == bis || (von < tag && bis > tag);
}

QString TBefristeterVorgang::AktuellAbgaengerRelevantSQL(const QString& alias) {
    QStringList muster;
    // Each word becomes a pattern with both cases of its plain letters, so "Kur" would give
    // "[Kk][Uu][Rr]"; the words are then joined as alternatives.
    for (const QString& wort : AbwesenheitsWorte()) {
        QString zeichen;
        for (const QChar c : wort) {
            if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                zeichen += QStringLiteral("[%1%2]").arg(c.toUpper(), c.toLower());
            else
                zeichen += c;
        }
        muster << zeichen;
    }
    // A binary collation keeps every other letter (the umlaut) case-sensitive, as the model's capitalising does.
    // The dates come first: the server stops at the first false term, and most stored procedures are over (every
    // past year's), so the pattern is matched only against the few that run today.
    return QStringLiteral("date(ifnull(%1.Von, '1899-12-30')) <= curdate() and curdate() <= "
                          "greatest(date(ifnull(%1.Von, '1899-12-30')), date(ifnull(%1.Bis, '1899-12-30'))) and "
                          "(%1.Vorgang COLLATE utf8mb4_bin REGEXP '%2')")
        .arg(alias, muster.join(QLatin1Char('|')));
}

TSchueler& TBefristeterVorgang::Schueler() const {
    // The way up is procedure, list, pupil. A missing list ends in the same exception as a wrong
    // owner, so the reference returned always points to a pupil.
    const TtiObject* list = Owner();
    auto* schueler = qobject_cast<TSchueler*>(list ? list->Owner() : nullptr);
    if (!schueler)
        throw Exception(QStringLiteral("Ungültige Typumwandlung"));
    return *schueler;
}
