#pragma once
// TNachbarschulenListe: the neighbouring schools.
#include "model/BaseObjectList.h"
#include "model/Nachbarschule.h"
#include "model/TypedObjectList.h"

#include <functional>

class TNachbarschulenListe : public TTypedObjectList<TNachbarschulenListe, tNachbarschule, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TNachbarschulenListe();
    ~TNachbarschulenListe() override;

    // The first entry with that identifier, deleted ones included; nothing for the null identifier.
    tNachbarschule* Find(const TOID& oid) const;
    // The first entry for which the test holds.
    tNachbarschule* Find(const std::function<bool(const tNachbarschule*)>& test) const;
    // The first entry not marked deleted whose name equals the text, ASCII case ignored.
    tNachbarschule* FindeBySchulformName(const QString& name) const;
    // The first entry named "keine" (ASCII case ignored), deleted ones included.
    tNachbarschule* ItemKeine() const;

    // A name is allowed when it is not blank and, as given (callers trim it), begins with one of the short names
    // of the school forms (exact case) or is "Keine" in any ASCII case. Otherwise errMsg tells the rule.
    static bool IstSchulformNameErlaubt(const QString& name, QString& errMsg);
};
