/*
 * Asks each procedure whether it makes the pupil absent today, and turns the answers into a flag
 * or into a text to append to a caption.
 */
#include "model/BefristeteVorgaengeListe.h"

#include "base/StringList.h"

TBefristeteVorgaengeListe::TBefristeteVorgaengeListe() = default;

TBefristeteVorgaengeListe::~TBefristeteVorgaengeListe() = default;

bool TBefristeteVorgaengeListe::IstAktuellAbgaenger() const {
    for (const TBefristeterVorgang* vorgang : *this)
        if (vorgang->IstAktuellAbgaengerRelevant())
            return true;
    return false;
}

QString TBefristeteVorgaengeListe::AktuellAbgaengerGrund() const {
    TStringList worte;
    for (const TBefristeterVorgang* vorgang : *this) {
        if (!vorgang->IstAktuellAbgaengerRelevant())
            continue;
        // One procedure can name several words, joined with "/"; they stay a single entry, so the
        // singular form below is still chosen for it.
        const QString wort = vorgang->BefristungsWort();
        if (!wort.isEmpty())
            worte.Add(wort);
    }
    if (worte.Count() == 0)
        return QString();
    if (worte.Count() == 1)
        return QStringLiteral(" (%1 %2)").arg(QStringLiteral("Befr. Vorgang: "), worte[0]);
    return QStringLiteral(" (%1 %2)").arg(QStringLiteral("Befr. Vorgänge: "), worte.CommaText());
}
