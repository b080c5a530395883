#pragma once
// TKurs: a course of a school branch. A branch's course list also holds, without owner, the open courses of the
// other branches of the same school year while it is read. So far what the branch and its copy read and write of
// a course: name, subject, level, kind and whether it is open, its branch, the comparison by content and the
// conversion of its level between the two course-level schemes.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TFach;
class TSchulgliederung;
Q_MOC_INCLUDE("model/Fach.h")

class TKurs : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(TFach* Fach READ GetFach WRITE SetFach)
    Q_PROPERTY(TKursNiveau Niveau READ Niveau WRITE SetNiveau)
    Q_PROPERTY(bool OffenerKurs READ OffenerKurs WRITE SetOffenerKurs)
    Q_PROPERTY(TBelegungsArt Art READ Art WRITE SetArt)

public:
    // Level knUnbestimmt, kind baPflicht, no subject, not open.
    Q_INVOKABLE TKurs();
    ~TKurs() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    const TOID& FachId() const { return FFachId; }
    // The subject from the school's subject list; nullptr for none or one that is not there.
    TFach* GetFach() const;
    // Stores the subject's identifier (null for nullptr) and marks the course dirty.
    void SetFach(TFach* value);
    // The subject's name; empty without subject.
    QString Fachbezeichnung() const;
    TKursNiveau Niveau() const { return FNiveau; }
    void SetNiveau(TKursNiveau value);
    bool OffenerKurs() const { return FOffenerKurs; }
    void SetOffenerKurs(bool value);
    TBelegungsArt Art() const { return FArt; }
    void SetArt(TBelegungsArt value);

    // The branch the course belongs to (its parent); nullptr for an open course of another branch.
    TSchulgliederung* GetSchulgliederung() const;

    // Same name and same subject name (a to z compared as capitals) and same kind; false for nullptr.
    bool IstGleich(const TKurs* kurs) const;
    // To the new scheme: gnd. becomes G-Kurs, erh. E-Kurs; to the old one: G-Kurs becomes gnd., E- and Z-Kurs
    // erh.; every other level stays. A change marks the course dirty.
    void ConvertNiveau(bool cNeu);
    // To the scheme the branch uses (TSchulgliederung::NeueKursNiveaus).
    void ConvertNiveau(const TSchulgliederung& schulgliederung);

    QString Caption() const override { return FBezeichnung; }

    std::unique_ptr<TKurs> Clone() const { return CloneAs<TKurs>(); }

protected:
    // The subject's identifier.
    void AssignClassProps(const TtiObject& source) override;

private:
    QString FBezeichnung;
    TOID FFachId;
    TKursNiveau FNiveau = knUnbestimmt;
    bool FOffenerKurs = false;
    TBelegungsArt FArt = baPflicht;
};
