#pragma once
// TKurs: a course of a school branch: a named course of a subject with teacher, level, enrolment kind, weekday and
// the half-years it runs in (Von to Bis, each 1 or 2, Von <= Bis, kept so by the setters). A branch's course list
// also holds, without owner, the open courses of the other branches of the same school year while it is read.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TFach;
class TKursBelegungCount;
class TKursBelegungRefListe;
class TLehrer;
class TSchulgliederung;
Q_MOC_INCLUDE("model/Fach.h")
Q_MOC_INCLUDE("model/KursBelegungRefListe.h")
Q_MOC_INCLUDE("model/Lehrer.h")

class TKurs : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(int Bis READ Bis WRITE SetBis)
    Q_PROPERTY(TFach* Fach READ GetFach WRITE SetFach STORED false)
    Q_PROPERTY(QString Spezial READ Spezial WRITE SetSpezial)
    Q_PROPERTY(int Von READ Von WRITE SetVon)
    Q_PROPERTY(TLehrer* Lehrer READ GetLehrer WRITE SetLehrer STORED false)
    Q_PROPERTY(TFremdsprachenTyp TypID READ TypID WRITE SetTypID)
    Q_PROPERTY(TKursNiveau Niveau READ Niveau WRITE SetNiveau)
    Q_PROPERTY(TKursBelegungRefListe* BelegungsReferenzen READ BelegungsReferenzen)
    Q_PROPERTY(bool OffenerKurs READ OffenerKurs WRITE SetOffenerKurs)
    Q_PROPERTY(TBelegungsArt Art READ Art WRITE SetArt)
    Q_PROPERTY(bool GrWechsel READ GrWechsel WRITE SetGrWechsel)
    Q_PROPERTY(TWochentag Wochentag READ GetWochentag WRITE SetWochentag)

public:
    // Half-years 1 to 2, level knUnbestimmt, kind baPflicht, no subject, teacher or weekday, not open.
    Q_INVOKABLE TKurs();
    ~TKurs() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    int Bis() const { return FBis; }
    // Clamped to 1..2, then to at least Von.
    void SetBis(int value);
    int Von() const { return FVon; }
    // Clamped to 1..2, then to at most Bis.
    void SetVon(int value);
    const TOID& FachId() const { return FFachId; }
    // The readers' way in: stores the identifier without marking the course dirty.
    void SetFachId(const TOID& value) { FFachId = value; }
    // The subject from the school's subject list; nullptr for none or one that is not there.
    TFach* GetFach() const;
    // Stores the subject's identifier (null for nullptr) and marks the course dirty; a course of no subject or of
    // one that is no foreign language loses its foreign-language position.
    void SetFach(TFach* value);
    // The subject's name; empty without subject.
    QString Fachbezeichnung() const;
    QString Spezial() const { return FSpezial; }
    void SetSpezial(const QString& value);
    const TOID& LehrerId() const { return FLehrerId; }
    void SetLehrerId(const TOID& value) { FLehrerId = value; }
    // The teacher from the application's teacher list, which is read first when it is still unread.
    TLehrer* GetLehrer() const;
    void SetLehrer(TLehrer* value);
    TFremdsprachenTyp TypID() const { return fTypID; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache." above 5.
    void SetTypID(TFremdsprachenTyp value);
    TKursNiveau Niveau() const { return FNiveau; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für das Niveau eines Kurses." above 5.
    void SetNiveau(TKursNiveau value);
    TKursBelegungRefListe* BelegungsReferenzen() const { return FBelegungsReferenzen.get(); }
    bool OffenerKurs() const { return FOffenerKurs; }
    void SetOffenerKurs(bool value);
    TBelegungsArt Art() const { return FArt; }
    void SetArt(TBelegungsArt value);
    bool GrWechsel() const { return FGrWechsel; }
    void SetGrWechsel(bool value);
    TWochentag GetWochentag() const { return FWochentag; }
    void SetWochentag(TWochentag value);
    // The number of enrolments the course-list read counted; setting it marks nothing dirty.
    int Belegungszahl() const { return FBelegungszahl; }
    void SetBelegungszahl(int value) { FBelegungszahl = value; }
    TKursBelegungCount* BelegungCount() const { return FBelegungCount.get(); }

    // What the branch's save still has to write into the course's enrolments: the half-years, the level, the
    // foreign-language type. The branch editor and the save set them; the save clears each once it is stored, so a
    // failed step is written by the next save. A copy of the course keeps them.
    bool FBelUpdate = false;
    bool fNiveauInBelegungen = false;
    bool fFremdsprachentypInBelegungen = false;
    // The same for an open course: its teacher's membership in the subject conferences of the year's other branches.
    bool fLehrerInFachkonferenzen = false;

    // The branch the course belongs to (its parent); nullptr for an open course of another branch.
    TSchulgliederung* GetSchulgliederung() const;
    // The branch's school-form identifier as a number; 0 without branch or school form.
    int GetSchulformKennzahl() const;

    // The name, followed by " [Di]" and so on when a weekday is set.
    QString Caption() const override;
    // "-", "Mo" ... "So"; "-" for any other value.
    QString WochentagAsString() const;
    // "gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-".
    QString NiveauBezeichnungKurz() const;
    // A course with the same half-years.
    bool ZeitraumGleich(const TKurs* kurs) const;
    // Same name and same subject name (a to z compared as capitals) and same kind; false for nullptr.
    bool IstGleich(const TKurs* kurs) const;
    // Blank name and Spezial, no subject or teacher, 1 to 2, and a G-, gnd. or undetermined level.
    bool IsEmpty() const override;
    // Framework checks; unless marked for deletion, a name and a subject are required (under "Kurse").
    bool IsValid(TtiObjectErrors& errors) const override;

    // To the new scheme: gnd. becomes G-Kurs, erh. E-Kurs; to the old one: G-Kurs becomes gnd., E- and Z-Kurs
    // erh.; every other level stays. A change marks the course dirty.
    void ConvertNiveau(bool cNeu);
    // To the scheme the branch uses (TSchulgliederung::NeueKursNiveaus).
    void ConvertNiveau(const TSchulgliederung& schulgliederung);
    // For the course's own branch; nothing without one.
    void ConvertNiveau();

    // Find method: found when the object is a course with this course's identifier.
    void KursSuchenFkt(const TtiObject* object, bool& found) const;

    // Framework copy with Belegungszahl and the enrolment count.
    std::unique_ptr<TKurs> Clone() const { return CloneAs<TKurs>(); }

protected:
    // Subject and teacher identifiers, the enrolment references, Belegungszahl and the enrolment count.
    void AssignClassProps(const TtiObject& source) override;

private:
    QString FBezeichnung;
    int FBis = 2;
    TOID FFachId;
    QString FSpezial;
    int FVon = 1;
    TOID FLehrerId;
    TFremdsprachenTyp fTypID = fstNichtZutreffend;
    TKursNiveau FNiveau = knUnbestimmt;
    std::unique_ptr<TKursBelegungRefListe> FBelegungsReferenzen;
    bool FOffenerKurs = false;
    TBelegungsArt FArt = baPflicht;
    bool FGrWechsel = false;
    int FBelegungszahl = 0;
    std::unique_ptr<TKursBelegungCount> FBelegungCount;
    TWochentag FWochentag = wtKein;
};

// The half-year clamping the courses and the subject rules share.
int KlemmeVon(int value, int bis);
int KlemmeBis(int value, int von);
