#pragma once
// TKursBelegungRef: one enrolment as its course sees it, for the course's pupil list: the pupil's names and
// gender, the group, the half-years and the level. Its identifier is the enrolment's; deleting it deletes the
// enrolment. Every field is set directly, without dirty marking.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TKursBelegungRef : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString JGDID READ JGDID WRITE SetJGDID)
    Q_PROPERTY(QString GruppenName READ GruppenName WRITE SetGruppenName)
    Q_PROPERTY(QString Nachname READ Nachname WRITE SetNachname)
    Q_PROPERTY(QString Vornamen READ Vornamen WRITE SetVornamen)
    Q_PROPERTY(QString Rufname READ Rufname WRITE SetRufname)
    Q_PROPERTY(int Von READ Von WRITE SetVon)
    Q_PROPERTY(int Bis READ Bis WRITE SetBis)
    Q_PROPERTY(TGeschlecht Geschlecht READ Geschlecht WRITE SetGeschlecht)
    Q_PROPERTY(TKursNiveau Niveau READ Niveau WRITE SetNiveau)

public:
    Q_INVOKABLE TKursBelegungRef();
    ~TKursBelegungRef() override;

    // The year record's identifier as text.
    QString JGDID() const { return FJGDID; }
    void SetJGDID(const QString& value) { FJGDID = value; }
    QString GruppenName() const { return FGruppenName; }
    void SetGruppenName(const QString& value) { FGruppenName = value; }
    QString Nachname() const { return FNachname; }
    void SetNachname(const QString& value) { FNachname = value; }
    QString Vornamen() const { return FVornamen; }
    void SetVornamen(const QString& value) { FVornamen = value; }
    QString Rufname() const { return fRufname; }
    void SetRufname(const QString& value) { fRufname = value; }
    int Von() const { return fVon; }
    void SetVon(int value) { fVon = value; }
    int Bis() const { return fBis; }
    void SetBis(int value) { fBis = value; }
    TGeschlecht Geschlecht() const { return fGeschlecht; }
    void SetGeschlecht(TGeschlecht value) { fGeschlecht = value; }
    TKursNiveau Niveau() const { return fNiveau; }
    void SetNiveau(TKursNiveau value) { fNiveau = value; }

    // Find method: found when the object is an enrolment with this reference's identifier.
    void FindeBelegung(const TtiObject* AObject, bool& AFound) const;
    // The designation of the level: "gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-".
    QString NiveauBezeichnungKurz() const;

private:
    QString FJGDID;
    QString FGruppenName;
    QString FNachname;
    QString FVornamen;
    QString fRufname;
    int fVon = 0;
    int fBis = 0;
    TGeschlecht fGeschlecht = gUnbestimmt;
    TKursNiveau fNiveau = knGrundlegend;
};
