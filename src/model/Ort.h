#pragma once
// TOrt: a place (postcode, town, part of town, county) that addresses point to. Deleting a place marks its row
// deleted; the place stays in the list.
#include "model/BaseObject.h"

class TOrt : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Landkreis READ Landkreis WRITE SetLandkreis)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Ortsteil READ Ortsteil WRITE SetOrtsteil)
    Q_PROPERTY(QString PLZ READ PLZ WRITE SetPLZ)

public:
    Q_INVOKABLE TOrt();
    ~TOrt() override;

    QString Landkreis() const { return FLandkreis; }
    void SetLandkreis(const QString& value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    QString Ortsteil() const { return FOrtsteil; }
    void SetOrtsteil(const QString& value);
    QString PLZ() const { return FPLZ; }
    void SetPLZ(const QString& value);

    // "PLZ Name", then " (Ortsteil)" and " (Landkreis)" for each that is not empty (blanks count as text).
    QString Caption() const override;
    // True when all four texts hold nothing but blanks.
    bool IsEmpty() const override;
    // Empties errors, then, unless marked for deletion: a postcode and a town are required.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TOrt> Clone() const { return CloneAs<TOrt>(); }

private:
    QString FLandkreis;
    QString FName;
    QString FOrtsteil;
    QString FPLZ;
};
