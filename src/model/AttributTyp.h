#pragma once
// TAttributTyp: a pupil attribute the school defines itself (designation, kind of value, default). Every pupil
// holds one value per type that is not deleted; the values are stored as text whatever the kind. Types are
// deleted logically and stay in the school's list; a deleted type that the school frame revives keeps its stored
// fields (the save only clears its Deleted column).
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

// Longest identifier a designation may give: reports name the field "Eigenschaft" followed by it.
inline constexpr int cAttributBezeichnungMaxIdentLaenge = 53;

class TAttributTyp : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(int Typ READ TypAsInt WRITE SetTypAsInt)
    Q_PROPERTY(QString Vorgabewert READ Vorgabewert WRITE SetVorgabewert)

public:
    // Empty designation and default, kind attString, not to be revived.
    Q_INVOKABLE TAttributTyp();
    ~TAttributTyp() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    TAttributTypTyp Typ() const { return FTyp; }
    // A kind above attFloat raises ERangeError and keeps the old kind.
    void SetTyp(int value);
    int TypAsInt() const { return int(FTyp); }
    void SetTypAsInt(int value) { SetTyp(value); }
    QString Vorgabewert() const { return FVorgabeWert; }
    void SetVorgabewert(const QString& value);

    // Set on a deleted type that the next save is to revive instead of writing its fields.
    bool fUndelete = false;

    QString Caption() const override { return FBezeichnung; }
    // Designation and default blank, kind attString.
    bool IsEmpty() const override;
    // Unless marked for deletion: a designation is required, and its identifier form must fit the report field.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TAttributTyp> Clone() const { return CloneAs<TAttributTyp>(); }

private:
    QString FBezeichnung;
    TAttributTypTyp FTyp = attString;
    QString FVorgabeWert;
};
