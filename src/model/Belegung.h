#pragma once
// TBelegung: a pupil's enrolment in a subject, or a course of it, during one stay: an item of a year record's
// enrolment list. It covers the half-years Von to Bis (each 1 or 2, Von never above Bis), has a kind, a level, a
// foreign-language position and one mark per half-year. The two kinds of year record have their own kind of
// enrolment: TAktiveBelegung (may refer to a course of the branch) and TGespeicherteBelegung (keeps the course as a
// stored designation).
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TBelegung;
class TFach;
class TJahrgangsdaten;
class TStringList;
Q_MOC_INCLUDE("model/Fach.h")

// One half-year mark. The two marks of an enrolment are owned by it and mark it dirty when set; a mark made
// without owner (or copied) is a plain value that marks nothing.
class TBewertung {
public:
    // baKeine and 0 unless given.
    TBewertung(TBewertungsArt art = baKeine, int wert = 0) : FArt(art), FWert(wert) {}
    explicit TBewertung(TBelegung* owner) : FOwner(owner) {}
    // A copy holds kind and value only: it has no owner.
    TBewertung(const TBewertung& other) : FArt(other.FArt), FWert(other.FWert) {}
    // Assign: kind and value, no dirty marking; the owner stays.
    TBewertung& operator=(const TBewertung& other) {
        Assign(other);
        return *this;
    }

    TBewertungsArt Art() const { return FArt; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für die Art einer Bewertung." above 3 (nothing
    // changes); baKeine and baBefreit clear the value.
    void SetArt(TBewertungsArt value);
    int Wert() const { return FWert; }
    void SetWert(int value);
    bool IsSet() const { return FArt != baKeine; }
    void Assign(const TBewertung& source) {
        FArt = source.FArt;
        FWert = source.FWert;
    }
    bool operator==(const TBewertung& other) const { return FArt == other.FArt && FWert == other.FWert; }

private:
    void MarkOwnerDirty();

    TBewertungsArt FArt = baKeine;
    int FWert = 0;
    TBelegung* FOwner = nullptr; // not owned: the enrolment holding the mark
};

class TBelegung : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TFach* Fach READ GetFach WRITE SetFach STORED false)
    Q_PROPERTY(int Bis READ Bis WRITE SetBis)
    Q_PROPERTY(int Von READ Von WRITE SetVon)
    Q_PROPERTY(QString Kursbezeichnung READ GetKursbezeichnung)
    Q_PROPERTY(QString KursCaption READ GetKursCaption)
    Q_PROPERTY(QString Fachbezeichnung READ GetFachbezeichnung)
    Q_PROPERTY(TFachKategorie FachKategorie READ GetFachKategorie)
    Q_PROPERTY(TFremdsprachenTyp FremdsprachenTyp READ FremdsprachenTyp WRITE SetFremdsprachenTyp)
    Q_PROPERTY(TBelegungsArt Art READ Art WRITE SetArt)
    Q_PROPERTY(TKursNiveau Niveau READ Niveau WRITE SetNiveau)

public:
    // No subject, half-years 1 to 2, baPflicht, knGrundlegend, fstNichtZutreffend, two empty marks.
    Q_INVOKABLE TBelegung();
    ~TBelegung() override;

    // The stored subject identifier as it is, resolved or not.
    const TOID& FachId() const { return FFachId; }
    // Stores the identifier without looking it up; marks dirty.
    void SetFachId(const TOID& value);
    // The subject from the school's subject list; nullptr for none, one that is not there, or a lookup that fails.
    virtual TFach* GetFach() const;
    // Stores the subject's identifier (null for nullptr) and marks dirty.
    virtual void SetFach(TFach* value);
    int Von() const { return FVon; }
    // Limited to 1..2, then to at most Bis; marks dirty.
    virtual void SetVon(int value);
    int Bis() const { return FBis; }
    // Limited to 1..2, then to at least Von; marks dirty.
    virtual void SetBis(int value);
    TFremdsprachenTyp FremdsprachenTyp() const { return FFremdsprachenTyp; }
    void SetFremdsprachenTyp(TFremdsprachenTyp value);
    TBelegungsArt Art() const { return FArt; }
    void SetArt(TBelegungsArt value);
    TKursNiveau Niveau() const { return FNiveau; }
    void SetNiveau(TKursNiveau value);

    // The mark of the first (0) or second (1) half-year; any other index raises EtiOPFProgrammerException.
    TBewertung& Bewertung(int index);
    const TBewertung& Bewertung(int index) const;
    // Kind and value of the mark copied as they are; marks dirty.
    void SetBewertung(int index, const TBewertung& value);

    // Empty here; the kinds of enrolment tell their course.
    virtual QString GetKursbezeichnung() const;
    virtual QString GetKursCaption() const;
    virtual QString GetLehrerCaption() const;
    // The subject's name; empty without subject.
    virtual QString GetFachbezeichnung() const;
    // The subject's category; fkSonstige without subject.
    virtual TFachKategorie GetFachKategorie() const;
    // The record whose list holds the enrolment; nullptr outside a record's list.
    TJahrgangsdaten* GetJahrgangsdaten() const;

    // Kursbezeichnung when it is not empty, otherwise Fachbezeichnung.
    QString Caption() const override;

    // Empties the list and adds the six level designations in level order, each with its level as the item's
    // object; the count (6).
    static int GetNiveauBezeichner(TStringList& cstrlBezeichner);
    // The designation of the enrolment's level: "gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-".
    QString NiveauBezeichnungKurz() const;
    // To the new scheme (cNeu): gnd. becomes G-Kurs, erh. E-Kurs; to the old one: G-Kurs and undetermined become
    // gnd., E- and Z-Kurs erh.; every other level stays. Each change goes through SetNiveau.
    virtual void ConvertNiveau(bool cNeu);

    std::unique_ptr<TBelegung> Clone() const { return CloneAs<TBelegung>(); }

protected:
    // The subject identifier, the half-years as they are and both marks.
    void AssignClassProps(const TtiObject& source) override;

private:
    TOID FFachId;
    int FBis = 2;
    int FVon = 1;
    TBewertung FBewertung[2];
    TFremdsprachenTyp FFremdsprachenTyp = fstNichtZutreffend;
    TBelegungsArt FArt = baPflicht;
    TKursNiveau FNiveau = knGrundlegend;
};
