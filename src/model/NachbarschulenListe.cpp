/*
 * Looks up neighbouring schools by walking the list and checks which names a school may bear. The
 * lookups differ in how they treat entries marked deleted: FindeBySchulformName passes over them,
 * while the others return them too. A caller that needs a living entry must therefore test
 * Deleted() itself.
 */
#include "model/NachbarschulenListe.h"

#include "base/TextCase.h"

#include <QtCore/QStringList>

TNachbarschulenListe::TNachbarschulenListe() = default;

TNachbarschulenListe::~TNachbarschulenListe() = default;

tNachbarschule* TNachbarschulenListe::Find(const TOID& oid) const {
    if (oid.IsNull())
        return nullptr;
    // The qualified call reaches the base class; a plain Find(oid) would call this method again
    // without end.
    return TTypedObjectList::Find(oid);
}

tNachbarschule* TNachbarschulenListe::Find(const std::function<bool(const tNachbarschule*)>& test) const {
    for (tNachbarschule* schule : *this)
        if (test(schule))
            return schule;
    return nullptr;
}

tNachbarschule* TNachbarschulenListe::FindeBySchulformName(const QString& name) const {
    for (tNachbarschule* schule : *this)
        if (!schule->Deleted() && SameText(schule->SchulFormName(), name))
            return schule;
    return nullptr;
}

tNachbarschule* TNachbarschulenListe::ItemKeine() const {
    for (tNachbarschule* schule : *this)
        if (SameText(schule->SchulFormName(), QStringLiteral("keine")))
            return schule;
    return nullptr;
}

bool TNachbarschulenListe::IstSchulformNameErlaubt(const QString& name, QString& errMsg) {
    static const QStringList kuerzel = {QStringLiteral("GS"),   QStringLiteral("HS"),  QStringLiteral("RS"),
                                        QStringLiteral("GYM"),  QStringLiteral("IGS"), QStringLiteral("KGS"),
                                        QStringLiteral("KITA"), QStringLiteral("OBS"), QStringLiteral("BBS"),
                                        QStringLiteral("SKG")};
    bool erlaubt = false;
    if (!name.trimmed().isEmpty()) {
        // The prefix alone decides: "GYM Nord" and "GSNord" pass, while "gym Nord" and " GS" with
        // a leading blank are refused.
        for (const QString& k : kuerzel)
            if (name.startsWith(k))
                erlaubt = true;
        if (SameText(name, QStringLiteral("Keine")))
            erlaubt = true;
    }
    if (erlaubt) {
        errMsg.clear();
        return true;
    }
    errMsg = QStringLiteral("Der Schulformname muss mit BBS, GS, GYM, HS, IGS, KGS, KITA, OBS, RS oder SKG beginnen.");
    return false;
}
