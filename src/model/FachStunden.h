#pragma once
// TFachStunden: the weekly hours a teacher teaches in one subject for one school-form preset. Subject and preset
// are entries of the school's lists (TSchule::Faecher, TSchule::SchulformVorgaben), referred to by identifier.
#include "model/BaseObject.h"

class TFach;
class TLehrer;
class TSchulformVorgaben;

class TFachStunden : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TFach* Fach READ Fach WRITE SetFachObjekt STORED false)
    Q_PROPERTY(double Stunden READ Stunden WRITE SetStunden)
    Q_PROPERTY(TSchulformVorgaben* SchulformVorgabe READ SchulformVorgabe WRITE SetSchulformVorgabe STORED false)
    Q_MOC_INCLUDE("model/Fach.h")
    Q_MOC_INCLUDE("model/SchulformVorgaben.h")

public:
    // No subject, no preset, 0 hours.
    Q_INVOKABLE TFachStunden();
    ~TFachStunden() override;

    // The subject of the school's list with the stored identifier; nullptr when there is none or the lookup
    // fails. The setter stores the identifier (null for nullptr) and marks dirty.
    TFach* Fach() const { return GetFach(); }
    virtual TFach* GetFach() const;
    virtual void SetFach(TFach* value);
    double Stunden() const { return FStunden; }
    void SetStunden(double value);
    // The same over the school's presets.
    TSchulformVorgaben* SchulformVorgabe() const;
    void SetSchulformVorgabe(TSchulformVorgaben* value);
    const TOID& FachId() const { return FFachId; }
    const TOID& SchulformVorgabeID() const { return FSchulformVorgabeID; }

    // The teacher that holds the list; raises "Ungültige Typumwandlung" when the item's parent is no teacher.
    TLehrer* Lehrer() const;
    // The subject's designation, "" without subject; the preset's (its school form's short name), "" without.
    QString Fachbezeichnung() const { return GetFachbezeichnung(); }
    QString SchulformVorgabeBezeichnung() const { return GetSchulformVorgabeBezeichnung(); }
    virtual QString GetFachbezeichnung() const;
    virtual QString GetSchulformVorgabeBezeichnung() const;

    // 0 hours and neither subject nor preset designation (trimmed).
    bool IsEmpty() const override;
    // Empties errors; unless marked for deletion, an item without subject is an error on "Fach".
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TFachStunden> Clone() const { return CloneAs<TFachStunden>(); }

protected:
    // Both identifiers by value.
    void AssignClassProps(const TtiObject& source) override;

private:
    // The property's writer: Q_PROPERTY needs a non-virtual name of its own.
    void SetFachObjekt(TFach* value) { SetFach(value); }

    TOID FFachId;
    double FStunden = 0;
    TOID FSchulformVorgabeID;
};
