/*
 * Implements the year record held in a pupil's own list, with its designations kept as plain
 * texts. Each setter that stores a value marks the record dirty without comparing it with the old
 * one, so setting an equal value counts as a change too. The school form is held as an identifier
 * and looked up in the application data at every call. The pupil is reached through the parent, so
 * it cannot be set here.
 */
#include "model/SchuelerJahrgangsdaten.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/Schulform.h"

TSchuelerJahrgangsdaten::TSchuelerJahrgangsdaten() = default;

TSchuelerJahrgangsdaten::~TSchuelerJahrgangsdaten() = default;

void TSchuelerJahrgangsdaten::SetSchulname(const QString& value) {
    FSchulname = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetGruppenbezeichnung(const QString& value) {
    FGruppenbezeichnung = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetSchulgliederungbezeichnung(const QString& value) {
    FSchulgliederungbezeichnung = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::SetJahrgangsstufe(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

TSchulform* TSchuelerJahrgangsdaten::GetSchulform() const {
    // A failed lookup ends here as nullptr while the identifier stays stored, so a null result
    // does not prove that no school form is set.
    try {
        return AppData().FindSchulform(FSchulformId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TSchuelerJahrgangsdaten::SetSchulform(TSchulform* value) {
    SetSchulformId(value ? value->OID() : TOID());
}

void TSchuelerJahrgangsdaten::SetSchulformId(const TOID& value) {
    FSchulformId = value;
    SetDirty(true);
}

void TSchuelerJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TJahrgangsdaten::AssignClassProps(source);
    // These members are written directly, past the setter that would mark the copy dirty. A source
    // of another type supplies only the base class's part.
    if (auto* other = qobject_cast<const TSchuelerJahrgangsdaten*>(&source)) {
        FSchulformId = other->FSchulformId;
        FExternal = other->FExternal;
        fJGStufeNull = other->fJGStufeNull;
    }
}

TSchueler* TSchuelerJahrgangsdaten::GetSchueler() const {
    return qobject_cast<TSchueler*>(GetParent(*this));
}

void TSchuelerJahrgangsdaten::SetSchueler(TSchueler*) {
    throw Exception(QStringLiteral("Ein schüler kann für diese Jahrgangsdaten nicht gesetzt werden."));
}

TGruppe* TSchuelerJahrgangsdaten::GetGruppe() const {
    // Raises instead of returning nullptr, so code working on the base type cannot probe for a
    // group with a null test.
    throw Exception(QStringLiteral("Diese Jahrgangsdaten enthalten keine Informationen über Gruppen."));
}

void TSchuelerJahrgangsdaten::SetGruppe(TGruppe*) {
    throw Exception(QStringLiteral("Diesen Jahrgangsdaten kann keine Gruppe zugewiesen werden."));
}

TSchulgliederung* TSchuelerJahrgangsdaten::GetSchulgliederung() const {
    throw Exception(QStringLiteral("Diesen Jahrgangsdaten enthalten keine Informationen über Schulgliederungen."));
}

QString TSchuelerJahrgangsdaten::GetShortCaption() const {
    const TSchueler* schueler = GetSchueler();
    return schueler ? schueler->Nachname() + QStringLiteral(", ") + schueler->Rufname() : QString();
}
