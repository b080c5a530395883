#pragma once
// TLehrer: a teacher or other member of staff, a person with what the school office keeps about them. A teacher
// owns the hours it teaches per subject and school-form preset (FachStunden, published, so the walk reads and
// saves it with the teacher) and the school forms it is deployed in (EinsatzInListe, not published: read and saved
// only through the list's own Read and Save). Official title, teaching qualification and subjects are
// references by identifier.
#include "model/Person.h"

class TDienstbezeichnung;
class TEinsatzInListe;
class TFach;
class TFachStundenListe;
class TLehramt;

class TLehrer : public TPerson {
    Q_OBJECT
    Q_PROPERTY(TDienstbezeichnung* Dienstbezeichnung READ Dienstbezeichnung WRITE SetDienstbezeichnung STORED false)
    Q_PROPERTY(TLehramt* Lehramt READ Lehramt WRITE SetLehramt STORED false)
    Q_PROPERTY(TDateTime Zugang READ Zugang WRITE SetZugang)
    Q_PROPERTY(TDateTime Abgang READ Abgang WRITE SetAbgang)
    Q_PROPERTY(QString Grund READ Grund WRITE SetGrund)
    Q_PROPERTY(QString AbgeordnetAn READ AbgeordnetAn WRITE SetAbgeordnetAn)
    Q_PROPERTY(bool ZZBeurlaubt READ ZZBeurlaubt WRITE SetZZBeurlaubt)
    Q_PROPERTY(QString Kuerzel READ Kuerzel WRITE SetKuerzel)
    Q_PROPERTY(TFach* Fach1 READ Fach1 WRITE SetFach1 STORED false)
    Q_PROPERTY(TFach* Fach2 READ Fach2 WRITE SetFach2 STORED false)
    Q_PROPERTY(TFach* Fach3 READ Fach3 WRITE SetFach3 STORED false)
    Q_PROPERTY(double Regelstunden READ Regelstunden WRITE SetRegelstunden)
    Q_PROPERTY(double Mehrunterricht READ Mehrunterricht WRITE SetMehrunterricht)
    Q_PROPERTY(double ArbZeitKontoPlus READ ArbZeitKontoPlus WRITE SetArbZeitKontoPlus)
    Q_PROPERTY(double ArbZeitKontoMinus READ ArbZeitKontoMinus WRITE SetArbZeitKontoMinus)
    Q_PROPERTY(double StdAndereSchule READ StdAndereSchule WRITE SetStdAndereSchule)
    Q_PROPERTY(double StdUnterrichtHier READ StdUnterrichtHier WRITE SetStdUnterrichtHier)
    Q_PROPERTY(bool Neuaufnahme READ Neuaufnahme WRITE SetNeuaufnahme)
    Q_PROPERTY(TFachStundenListe* FachStunden READ FachStunden)
    Q_PROPERTY(double Ermaessigung READ Ermaessigung WRITE SetErmaessigung)
    Q_PROPERTY(QString Personalnummer READ Personalnummer WRITE SetPersonalnummer)
    Q_PROPERTY(bool Probezeit READ Probezeit WRITE SetProbezeit)
    Q_PROPERTY(bool Beamter READ Beamter WRITE SetBeamter)
    Q_PROPERTY(bool Lehrkraft READ Lehrkraft WRITE SetLehrkraft)
    Q_PROPERTY(QString Funktion READ Funktion WRITE SetFunktion)
    Q_PROPERTY(QString Bemerkung READ Bemerkung WRITE SetBemerkung)
    Q_MOC_INCLUDE("model/Dienstbezeichnung.h")
    Q_MOC_INCLUDE("model/Fach.h")
    Q_MOC_INCLUDE("model/FachStundenListe.h")
    Q_MOC_INCLUDE("model/Lehramt.h")

public:
    // Newly admitted teaching staff: Neuaufnahme and Lehrkraft set, every other flag cleared, both dates 0, all
    // hour figures 0, empty texts, no references; both owned lists empty.
    Q_INVOKABLE TLehrer();
    ~TLehrer() override;

    // The catalogue entries with the stored identifiers; nullptr when there is none or the lookup fails. The
    // setters store the entry's identifier (null for nullptr).
    TDienstbezeichnung* Dienstbezeichnung() const;
    void SetDienstbezeichnung(TDienstbezeichnung* value);
    TLehramt* Lehramt() const;
    void SetLehramt(TLehramt* value);
    const TOID& DienstbezeichnungId() const { return FDienstbezeichnungId; }
    const TOID& LehramtId() const { return FLehramtId; }
    // Read visitors: the stored identifiers as they are.
    void SetDienstbezeichnungId(const TOID& value);
    void SetLehramtId(const TOID& value);

    // 0 is the empty date.
    TDateTime Zugang() const { return FZugang; }
    void SetZugang(TDateTime value);
    TDateTime Abgang() const { return FAbgang; }
    void SetAbgang(TDateTime value);
    // Reason for leaving.
    QString Grund() const { return FGrund; }
    void SetGrund(const QString& value);
    // Where the teacher is seconded to; not empty means seconded.
    QString AbgeordnetAn() const { return FAbgeordnetAn; }
    void SetAbgeordnetAn(const QString& value);
    bool ZZBeurlaubt() const { return FZZBeurlaubt; }
    void SetZZBeurlaubt(bool value);
    // Unique among the teachers that are not deleted; stored as given (blanks are trimmed only in the row).
    QString Kuerzel() const { return FKuerzel; }
    void SetKuerzel(const QString& value);

    // Subjects 1 to 3 (index 0 to 2): entries of the school's subject list; nullptr when there is none or the
    // lookup fails. The setter stores the identifier (null for nullptr).
    TFach* GetFach(int index) const;
    void SetFach(int index, TFach* value);
    // The identifier of subject index + 1 itself.
    const TOID& GetFachId(int index) const;
    // Read visitors: the stored identifier as it is.
    void SetFachId(int index, const TOID& value);
    TFach* Fach1() const { return GetFach(0); }
    void SetFach1(TFach* value) { SetFach(0, value); }
    TFach* Fach2() const { return GetFach(1); }
    void SetFach2(TFach* value) { SetFach(1, value); }
    TFach* Fach3() const { return GetFach(2); }
    void SetFach3(TFach* value) { SetFach(2, value); }
    const TOID& FachId1() const { return FFaecherId[0]; }
    const TOID& FachId2() const { return FFaecherId[1]; }
    const TOID& FachId3() const { return FFaecherId[2]; }

    double Regelstunden() const { return FRegelstunden; }
    void SetRegelstunden(double value);
    double Mehrunterricht() const { return FMehrunterricht; }
    void SetMehrunterricht(double value);
    double ArbZeitKontoPlus() const { return FArbZeitKontoPlus; }
    void SetArbZeitKontoPlus(double value);
    double ArbZeitKontoMinus() const { return FArbZeitKontoMinus; }
    void SetArbZeitKontoMinus(double value);
    double StdAndereSchule() const { return FStdAndereSchule; }
    void SetStdAndereSchule(double value);
    double StdUnterrichtHier() const { return FStdUnterrichtHier; }
    void SetStdUnterrichtHier(double value);
    bool Neuaufnahme() const { return FNeuaufnahme; }
    void SetNeuaufnahme(bool value);
    TFachStundenListe* FachStunden() const { return FFachStunden.get(); }
    double Ermaessigung() const { return FErmaessigung; }
    void SetErmaessigung(double value);
    QString Personalnummer() const { return FPersonalnummer; }
    void SetPersonalnummer(const QString& value);
    bool Probezeit() const { return FProbezeit; }
    void SetProbezeit(bool value);
    bool Beamter() const { return FBeamter; }
    void SetBeamter(bool value);
    // Teaching staff (true) or other staff.
    bool Lehrkraft() const { return FLehrkraft; }
    void SetLehrkraft(bool value);
    QString Funktion() const { return FFunktion; }
    void SetFunktion(const QString& value);
    QString Bemerkung() const { return FBemerkung; }
    void SetBemerkung(const QString& value);
    TEinsatzInListe* EinsatzInListe() const { return FEinsatzInListe.get(); }

    // "AkadTitel Rufname AdelsTitel Namenszusatz Nachname", each non-empty one followed by a blank, trimmed.
    QString Fullname() const;
    // Abgang is set, not before Zugang, and before the moment compared with (time of day included).
    bool IstAbgegangen(TDateTime cVglDatum) const;
    bool IstAbgegangen() const;
    // Whether the navigation tree shows the teacher: never one marked for deletion; with cAbgaengerAusblenden
    // (the application data's switch) not one on leave, seconded or gone.
    bool Sichtbar(bool cAbgaengerAusblenden) const;
    // The person's checks; then, unless marked for deletion, a short name is required and must not be held by
    // another teacher that is not deleted (asked of the database: KuerzelVergeben, which raises when it cannot
    // tell); then the subject hours, whatever the state.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TLehrer> Clone() const { return CloneAs<TLehrer>(); }

protected:
    // The person's copy, then the identifiers of title, qualification and subjects, then both owned lists.
    void AssignClassProps(const TtiObject& source) override;

private:
    double FArbZeitKontoPlus = 0;
    TOID FFaecherId[3];
    double FStdAndereSchule = 0;
    bool FNeuaufnahme = true;
    QString FKuerzel;
    TOID FLehramtId;
    double FStdUnterrichtHier = 0;
    double FArbZeitKontoMinus = 0;
    double FMehrunterricht = 0;
    QString FAbgeordnetAn;
    std::unique_ptr<TFachStundenListe> FFachStunden;
    QString FGrund;
    TOID FDienstbezeichnungId;
    TDateTime FZugang;
    TDateTime FAbgang;
    double FRegelstunden = 0;
    bool FZZBeurlaubt = false;
    double FErmaessigung = 0;
    bool FProbezeit = false;
    bool FBeamter = false;
    QString FBemerkung;
    bool FLehrkraft = true;
    QString FFunktion;
    QString FPersonalnummer;
    std::unique_ptr<TEinsatzInListe> FEinsatzInListe;
};
