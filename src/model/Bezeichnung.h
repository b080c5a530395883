#pragma once
// TBezeichnung: an entry of a designation catalogue (health insurance funds, kinds of support, profiles, kinds of
// special needs). Catalogue entries are never removed from the database: deleting one marks its row deleted, and
// the entry stays in its list so that records that point to it still show its designation.
#include "model/BaseObject.h"

// The visitor groups of the catalogue family; their entries and lists read and save only through these.
inline const QString cBezeichnungTaskRead = QStringLiteral("BezeichnungTask_Read");
inline const QString cBezeichnungTaskSave = QStringLiteral("BezeichnungTask_Save");

class TBezeichnung : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)

public:
    Q_INVOKABLE TBezeichnung();
    ~TBezeichnung() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);

    QString Caption() const override { return FBezeichnung; }
    // True when the designation holds nothing but blanks.
    bool IsEmpty() const override;
    // Empties errors, then: unless marked for deletion, a designation of blanks only is an error.
    bool IsValid(TtiObjectErrors& errors) const override;
    // "BezeichnungTask_Read" and "BezeichnungTask_Save". Unlike TBaseObject::Save no right is checked and
    // UpdateTime is not stamped: the catalogue editors offer saving only to users with the write right.
    void Read() override;
    void Save() override;

    std::unique_ptr<TBezeichnung> Clone() const { return CloneAs<TBezeichnung>(); }

private:
    QString FBezeichnung;
};
