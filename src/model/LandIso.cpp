/*
 * Keeps an ISO country's texts and the identifier of the statistics country it is counted as. The
 * country itself is not held: GetLand looks it up on each call, and Caption builds on that result.
 * Setters mark the entry dirty even when the value stays the same.
 */
#include "model/LandIso.h"

#include "model/ApplicationData.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QScopedValueRollback>

TLandIso::TLandIso() {
    if (TLand* deutschland = AppData().Laender()->GetDeutschland())
        FLandID = deutschland->OID();
}

TLandIso::~TLandIso() = default;

void TLandIso::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TLandIso::SetBezeichnung2(const QString& value) {
    FBezeichnung2 = value;
    SetDirty(true);
}

void TLandIso::SetCode(const QString& value) {
    FCode = value;
    SetDirty(true);
}

TLand* TLandIso::GetLand() const {
    // The stand-in asks the list for its Ungeklaert entry, which looks at the land of every entry again; while it
    // does, a lookup that fails once more gives nothing instead of starting the stand-in over.
    static bool inFallback = false;
    try {
        return AppData().FindLand(FLandID);
    } catch (const std::exception&) {
        if (inFallback)
            return nullptr;
        // Resets the flag on every way out, including a throw from the list.
        const QScopedValueRollback<bool> guard(inFallback, true);
        try {
            TLandIso* ungeklaert = AppData().LaenderIso()->Ungeklaert();
            // Comparing identifiers as well as pointers also catches another object standing for
            // the same entry.
            if (!ungeklaert || ungeklaert == this || ungeklaert->OID() == OID())
                return nullptr;
            return ungeklaert->GetLand();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
}

void TLandIso::SetLand(TLand* land) {
    if (land)
        FLandID = land->OID();
    else
        FLandID.SetNull();
    SetDirty(true);
}

QString TLandIso::Caption() const {
    // The blank at the end of the pattern stays: "A", "B" and code "C" give "A/B  - C", with two
    // blanks before the dash.
    QString caption =
        FBezeichnung2.isEmpty() ? FBezeichnung : QStringLiteral("%1/%2 ").arg(FBezeichnung2, FBezeichnung);
    if (TLand* land = GetLand())
        return QStringLiteral("%1 - %2 [%3 - %4]").arg(caption, FCode, land->Caption(), land->Kennzahl());
    return QStringLiteral("%1 - %2").arg(caption, FCode);
}

bool TLandIso::IsEmpty() const {
    return FBezeichnung.trimmed().isEmpty() && FBezeichnung2.trimmed().isEmpty() && FCode.trimmed().isEmpty();
}

// Copies the identifier itself, so copying needs no catalogue lookup and keeps an identifier the
// catalogue does not know.
void TLandIso::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    if (auto* other = qobject_cast<const TLandIso*>(&source))
        FLandID = other->FLandID;
}

bool TLandIso::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Land"), {"Code", "Bezeichnung"}), errors);
    return errors.IsEmpty();
}
