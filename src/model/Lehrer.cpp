/*
 * Holds a staff member's data on top of TPerson's and derives from it the full name and whether
 * the person has left, is shown or is valid. Title, qualification and subjects are kept as
 * identifiers and looked up at each call, so a getter can give nullptr while its identifier is
 * still set. Setters store the value and mark the teacher dirty without comparing it with the old
 * one. IsValid may query the database through KuerzelVergeben, so it can throw as well as report
 * errors.
 */
#include "model/Lehrer.h"

#include "model/ApplicationData.h"
#include "model/Dienstbezeichnung.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/Lehramt.h"
#include "model/LehrerRoutinen.h"
#include "model/Schule.h"

namespace {

// The bound 3 is the size of FFaecherId and must change together with it and with the loop in
// AssignClassProps.
bool GueltigerFachIndex(int index) {
    return index >= 0 && index < 3;
}

void SetzeOID(TOID& ziel, const TtiObject* eintrag) {
    if (eintrag)
        ziel = eintrag->OID();
    else
        ziel.SetNull();
}

} // namespace

// Both lists exist from construction on, so the code that validates or assigns them needs no null
// check.
TLehrer::TLehrer() : FFachStunden(MakeOwned<TFachStundenListe>()), FEinsatzInListe(MakeOwned<TEinsatzInListe>()) {}

TLehrer::~TLehrer() = default;

TDienstbezeichnung* TLehrer::Dienstbezeichnung() const {
    try {
        return AppData().FindDienstbezeichnung(FDienstbezeichnungId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TLehrer::SetDienstbezeichnung(TDienstbezeichnung* value) {
    SetzeOID(FDienstbezeichnungId, value);
    SetDirty(true);
}

TLehramt* TLehrer::Lehramt() const {
    try {
        return AppData().FindLehramt(FLehramtId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TLehrer::SetLehramt(TLehramt* value) {
    SetzeOID(FLehramtId, value);
    SetDirty(true);
}

void TLehrer::SetDienstbezeichnungId(const TOID& value) {
    FDienstbezeichnungId = value;
    SetDirty(true);
}

void TLehrer::SetLehramtId(const TOID& value) {
    FLehramtId = value;
    SetDirty(true);
}

void TLehrer::SetZugang(TDateTime value) {
    FZugang = value;
    SetDirty(true);
}

void TLehrer::SetAbgang(TDateTime value) {
    FAbgang = value;
    SetDirty(true);
}

void TLehrer::SetGrund(const QString& value) {
    FGrund = value;
    SetDirty(true);
}

void TLehrer::SetAbgeordnetAn(const QString& value) {
    FAbgeordnetAn = value;
    SetDirty(true);
}

void TLehrer::SetZZBeurlaubt(bool value) {
    FZZBeurlaubt = value;
    SetDirty(true);
}

void TLehrer::SetKuerzel(const QString& value) {
    FKuerzel = value;
    SetDirty(true);
}

TFach* TLehrer::GetFach(int index) const {
    // An unset subject returns here, before the school's subject list is touched.
    if (!GueltigerFachIndex(index) || FFaecherId[index].IsNull())
        return nullptr;
    try {
        return AppData().Schule()->Faecher()->Find(FFaecherId[index]);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TLehrer::SetFach(int index, TFach* value) {
    // A wrong index is ignored silently, and the teacher does not become dirty.
    if (!GueltigerFachIndex(index))
        return;
    SetzeOID(FFaecherId[index], value);
    SetDirty(true);
}

const TOID& TLehrer::GetFachId(int index) const {
    // The result is a reference, so the null identifier for a wrong index must outlive the call.
    static const TOID keine;
    return GueltigerFachIndex(index) ? FFaecherId[index] : keine;
}

void TLehrer::SetFachId(int index, const TOID& value) {
    if (!GueltigerFachIndex(index))
        return;
    FFaecherId[index] = value;
    SetDirty(true);
}

void TLehrer::SetRegelstunden(double value) {
    FRegelstunden = value;
    SetDirty(true);
}

void TLehrer::SetMehrunterricht(double value) {
    FMehrunterricht = value;
    SetDirty(true);
}

void TLehrer::SetArbZeitKontoPlus(double value) {
    FArbZeitKontoPlus = value;
    SetDirty(true);
}

void TLehrer::SetArbZeitKontoMinus(double value) {
    FArbZeitKontoMinus = value;
    SetDirty(true);
}

void TLehrer::SetStdAndereSchule(double value) {
    FStdAndereSchule = value;
    SetDirty(true);
}

void TLehrer::SetStdUnterrichtHier(double value) {
    FStdUnterrichtHier = value;
    SetDirty(true);
}

void TLehrer::SetNeuaufnahme(bool value) {
    FNeuaufnahme = value;
    SetDirty(true);
}

void TLehrer::SetErmaessigung(double value) {
    FErmaessigung = value;
    SetDirty(true);
}

void TLehrer::SetPersonalnummer(const QString& value) {
    FPersonalnummer = value;
    SetDirty(true);
}

void TLehrer::SetProbezeit(bool value) {
    FProbezeit = value;
    SetDirty(true);
}

void TLehrer::SetBeamter(bool value) {
    FBeamter = value;
    SetDirty(true);
}

void TLehrer::SetLehrkraft(bool value) {
    FLehrkraft = value;
    SetDirty(true);
}

void TLehrer::SetFunktion(const QString& value) {
    FFunktion = value;
    SetDirty(true);
}

void TLehrer::SetBemerkung(const QString& value) {
    FBemerkung = value;
    SetDirty(true);
}

QString TLehrer::Fullname() const {
    QString name;
    for (const QString& teil : {AkadTitel(), Rufname(), AdelsTitel(), Namenszusatz(), Nachname()})
        if (!teil.isEmpty())
            name += teil + QLatin1Char(' ');
    return name.trimmed();
}

bool TLehrer::IstAbgegangen(TDateTime cVglDatum) const {
    // Both comparisons matter at their edges: with Zugang 100 and Abgang 200 the teacher is still
    // there at 200 and gone at 200.5. An Abgang of 90 lies before Zugang and never counts as gone.
    return !FAbgang.IsEmpty() && FAbgang >= FZugang && FAbgang < cVglDatum;
}

bool TLehrer::IstAbgegangen() const {
    return IstAbgegangen(TDateTime::Now());
}

bool TLehrer::Sichtbar(bool cAbgaengerAusblenden) const {
    if (Deleted())
        return false;
    if (cAbgaengerAusblenden && (FZZBeurlaubt || !FAbgeordnetAn.isEmpty() || IstAbgegangen()))
        return false;
    return true;
}

bool TLehrer::IsValid(TtiObjectErrors& errors) const {
    TPerson::IsValid(errors);
    if (!Deleted()) {
        // Despite its name, KuerzelVergeben returns true when the short name is free. The
        // teacher's own identifier is passed so that its stored row is no conflict; -1 stands for
        // a teacher without an identifier.
        if (FKuerzel.isEmpty())
            errors.AddError(QStringLiteral("Kürzel"), QStringLiteral("Lehrer : Es wurde kein Kürzel angegeben."));
        else if (!KuerzelVergeben(OID().IsNull() ? -1 : int(OID().AsInteger()), FKuerzel))
            errors.AddError(QStringLiteral("Kürzel"),
                            QStringLiteral("Lehrer: Das Kürzel \"%1\" ist schon vergeben.").arg(FKuerzel));
    }
    FFachStunden->IsValid(errors);
    return errors.IsEmpty();
}

// Adds the identifiers and the owned lists to the base copy; plain fields such as FKuerzel are
// left to the base class. A source that is not a TLehrer gives only the base part.
void TLehrer::AssignClassProps(const TtiObject& source) {
    TPerson::AssignClassProps(source);
    auto* other = qobject_cast<const TLehrer*>(&source);
    if (!other)
        return;
    FDienstbezeichnungId = other->FDienstbezeichnungId;
    FLehramtId = other->FLehramtId;
    for (int i = 0; i < 3; ++i)
        FFaecherId[i] = other->FFaecherId[i];
    // Assigns the contents into this teacher's own lists, so each object keeps the lists it owns.
    FFachStunden->Assign(*other->FFachStunden);
    FEinsatzInListe->Assign(*other->FEinsatzInListe);
}
