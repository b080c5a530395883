/*
 * Finds or adds a place by its four texts and checks the whole list. A new place enters the list
 * only after TOrt::IsValid has passed it, so FindCreate hands out either a listed place or an
 * exception.
 */
#include "model/OrteListe.h"

#include "base/Exception.h"
#include "base/TextCase.h"

#include <QtCore/QStringList>

TOrteListe::TOrteListe() = default;

TOrteListe::~TOrteListe() = default;

TOrt* TOrteListe::FindCreate(const QString& plz, const QString& ortsname, const QString& ortsteil,
                             const QString& landkreis) {
    for (TOrt* ort : *this)
        if (ort->PLZ() == plz && AnsiSameText(ort->Ortsteil(), ortsteil) && AnsiSameText(ort->Name(), ortsname) &&
            AnsiSameText(ort->Landkreis(), landkreis))
            return ort;

    std::unique_ptr<TOrt> neu = TtiObject::CreateNew<TOrt>();
    neu->SetName(ortsname);
    neu->SetPLZ(plz);
    neu->SetLandkreis(landkreis);
    neu->SetOrtsteil(ortsteil);
    TtiObjectErrors errors;
    if (!neu->IsValid(errors)) {
        throw Exception(QStringLiteral("Angaben zu einem Ort enthielten Fehler. ") + errors.Text(QStringLiteral("\n")));
    }
    // The pointer is taken before the move, because neu is null afterwards; from then on the list
    // holds the place.
    TOrt* ort = neu.get();
    Add(std::move(neu));
    return ort;
}

bool TOrteListe::IsValid(TtiObjectErrors& errors) const {
    if (Deleted())
        return errors.IsEmpty();
    for (const TOrt* ort : *this) {
        if (ort->Deleted())
            continue;
        // TOrt::IsValid empties the list it is given, so passing errors itself would lose the
        // messages of earlier places.
        TtiObjectErrors own;
        ort->IsValid(own);
        for (const TtiObjectError& error : own)
            if (!errors.HasMessage(error.ErrorMessage))
                errors.Add(error);
    }
    return errors.IsEmpty();
}
