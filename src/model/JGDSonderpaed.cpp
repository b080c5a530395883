/*
 * Keeps a kind of special needs by identifier and looks the object up in the application data on
 * each call, so no pointer to a catalogue entry is held. Caption builds on that lookup and has to
 * cope with nullptr.
 */
#include "model/JGDSonderpaed.h"

#include "model/ApplicationData.h"
#include "model/Sonderpaed.h"

TJGDSonderpaed::TJGDSonderpaed() = default;

TJGDSonderpaed::~TJGDSonderpaed() = default;

TSonderpaed* TJGDSonderpaed::Sonderpaed() const {
    // An entry without a kind needs no catalogue access.
    if (FSonderpaedID.IsNull())
        return nullptr;
    try {
        return AppData().FindSonderpaed(FSonderpaedID);
    } catch (const std::exception&) {
        // A catalogue that cannot be read leaves the entry without kind, as a kind missing from it does.
        return nullptr;
    }
}

void TJGDSonderpaed::SetSonderpaed(TSonderpaed* value) {
    if (value)
        FSonderpaedID = value->OID();
    else
        FSonderpaedID.SetNull();
    SetDirty(true);
}

QString TJGDSonderpaed::Caption() const {
    const TSonderpaed* sonderpaed = Sonderpaed();
    return sonderpaed ? sonderpaed->Caption() : QString();
}

void TJGDSonderpaed::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // Copies the identifier directly, as SetSonderpaed would look up nothing but mark the entry
    // dirty.
    if (const auto* quelle = qobject_cast<const TJGDSonderpaed*>(&source))
        FSonderpaedID = quelle->FSonderpaedID;
}
