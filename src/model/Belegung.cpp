/*
 * Holds an enrolment's period, kind, level and two marks, and keeps each within its range as it is
 * set. Changes made through setters end in SetDirty, and a mark reaches it through the pointer to
 * its enrolment. The subject is kept as an identifier and looked up in the school's list at each
 * use, so name, category and caption follow that list. Copying bypasses the setters for the period
 * and the marks.
 */
#include "model/Belegung.h"

#include "base/Exception.h"
#include "base/StringList.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Kurs.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "opf/OpfException.h"

void TBewertung::SetArt(TBewertungsArt value) {
    if (int(value) > int(baUnbekannt))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für die Art einer Bewertung.")
                .arg(int(value)));
    FArt = value;
    if (value == baKeine || value == baBefreit)
        FWert = 0;
    MarkOwnerDirty();
}

void TBewertung::SetWert(int value) {
    FWert = value;
    MarkOwnerDirty();
}

void TBewertung::MarkOwnerDirty() {
    // Marks made on their own or by copying have no owner, and setting them must not reach any
    // enrolment.
    if (FOwner)
        FOwner->SetDirty(true);
}

// Both elements are built in place. Going through TBewertung's copy constructor would lose the
// owner, and setting a mark would then no longer make the enrolment dirty.
TBelegung::TBelegung() : FBewertung{TBewertung(this), TBewertung(this)} {}

TBelegung::~TBelegung() = default;

void TBelegung::SetFachId(const TOID& value) {
    FFachId = value;
    SetDirty(true);
}

TFach* TBelegung::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    try {
        TSchule* schule = AppData().Schule();
        return schule ? schule->Faecher()->Find(FFachId) : nullptr;
    } catch (const Exception&) {
        // A failed lookup counts as no subject, so captions and categories fall back to their
        // defaults instead of raising.
        return nullptr;
    }
}

void TBelegung::SetFach(TFach* value) {
    SetFachId(value ? value->OID() : TOID());
}

void TBelegung::SetVon(int value) {
    // The order of the two setters matters: from 1..1, SetVon(2) stores 1 because Bis is still 1.
    // To reach 2..2, set Bis first.
    FVon = KlemmeVon(value, FBis);
    SetDirty(true);
}

void TBelegung::SetBis(int value) {
    FBis = KlemmeBis(value, FVon);
    SetDirty(true);
}

void TBelegung::SetFremdsprachenTyp(TFremdsprachenTyp value) {
    if (int(value) > int(fstSonstige))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache.")
                .arg(int(value)));
    FFremdsprachenTyp = value;
    SetDirty(true);
}

void TBelegung::SetArt(TBelegungsArt value) {
    if (int(value) > int(baFoerder))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für eine Art einer Belegung.")
                .arg(int(value)));
    FArt = value;
    SetDirty(true);
}

void TBelegung::SetNiveau(TKursNiveau value) {
    if (int(value) > int(knUnbestimmt))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für das Niveau eines Kurses.")
                .arg(int(value)));
    FNiveau = value;
    SetDirty(true);
}

TBewertung& TBelegung::Bewertung(int index) {
    if (index != 0 && index != 1)
        throw EtiOPFProgrammerException(QStringLiteral("Eine Belegung hat keine Bewertung %1.").arg(index));
    return FBewertung[index];
}

const TBewertung& TBelegung::Bewertung(int index) const {
    // Reuses the index check of the other overload, which changes nothing itself, so casting const
    // away has no effect on the object.
    return const_cast<TBelegung*>(this)->Bewertung(index);
}

void TBelegung::SetBewertung(int index, const TBewertung& value) {
    // Assign copies without marking and leaves the mark's owner in place, hence the explicit
    // SetDirty after it.
    Bewertung(index).Assign(value);
    SetDirty(true);
}

QString TBelegung::GetKursbezeichnung() const {
    return QString();
}

QString TBelegung::GetKursCaption() const {
    return QString();
}

QString TBelegung::GetLehrerCaption() const {
    return QString();
}

QString TBelegung::GetFachbezeichnung() const {
    const TFach* fach = GetFach();
    return fach ? fach->Bezeichnung() : QString();
}

TFachKategorie TBelegung::GetFachKategorie() const {
    const TFach* fach = GetFach();
    return fach ? fach->Kategorie() : fkSonstige;
}

TJahrgangsdaten* TBelegung::GetJahrgangsdaten() const {
    return qobject_cast<TJahrgangsdaten*>(GetParent(*this));
}

QString TBelegung::Caption() const {
    // The getter is virtual, so a derived enrolment that names its course gets that as its caption
    // without overriding this method.
    const QString kurs = GetKursbezeichnung();
    return kurs.isEmpty() ? GetFachbezeichnung() : kurs;
}

int TBelegung::GetNiveauBezeichner(TStringList& cstrlBezeichner) {
    cstrlBezeichner.Clear();
    // Relies on the levels being consecutive, with knUnbestimmt last; a level added behind it
    // would be left out here and refused by SetNiveau.
    for (int niveau = int(knGrundlegend); niveau <= int(knUnbestimmt); ++niveau)
        cstrlBezeichner.AddObject(KursNiveauCaption(TKursNiveau(niveau)), niveau);
    return cstrlBezeichner.Count();
}

QString TBelegung::NiveauBezeichnungKurz() const {
    return KursNiveauCaption(FNiveau);
}

void TBelegung::ConvertNiveau(bool cNeu) {
    if (cNeu) {
        if (FNiveau == knGrundlegend)
            SetNiveau(knGKurs);
        else if (FNiveau == knErhoeht)
            SetNiveau(knEKurs);
    } else {
        // Four levels fall onto two, so converting back and forth does not restore everything: a
        // Z-Kurs becomes erh. and then returns as an E-Kurs.
        if (FNiveau == knGKurs || FNiveau == knUnbestimmt)
            SetNiveau(knGrundlegend);
        else if (FNiveau == knEKurs || FNiveau == knZKurs)
            SetNiveau(knErhoeht);
    }
}

void TBelegung::AssignClassProps(const TtiObject& source) {
    // Has to run first, so that the direct assignments below replace what the setters limited.
    // With Bis set before Von, a 2..2 target copying 1..1 would otherwise end as 1..2.
    TBaseObject::AssignClassProps(source);
    const auto& quelle = static_cast<const TBelegung&>(source);
    FFachId = quelle.FFachId;
    // The limiting setters the simple copy went through would bend a period that does not overlap the old one.
    FVon = quelle.FVon;
    FBis = quelle.FBis;
    // Assign leaves each mark's owner alone, so the copied marks still report to this enrolment
    // and not to the source.
    FBewertung[0].Assign(quelle.FBewertung[0]);
    FBewertung[1].Assign(quelle.FBewertung[1]);
}
