/*
 * Holds a course of a school branch with its subject, teacher, half-year period, level and
 * language type, and offers checks, comparisons and display texts for it. Subject and teacher are
 * kept as identifiers and looked up through AppData on each access, so the result depends on what
 * those lists hold at the time. The setters mark the course dirty, and the two period setters also
 * clamp each end against the other. AssignClassProps goes past the setters and copies the fields
 * as they are.
 */
#include "model/Kurs.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "model/ApplicationData.h"
#include "model/FaecherListe.h"
#include "model/KursBelegungCount.h"
#include "model/KursBelegungRefListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/TextLaengen.h"

#include <algorithm>

// The value is first brought into 1 to 2 and then capped by the end, so the end stays put and the
// start gives way: with bis 1, a value of 2 becomes 1.
int KlemmeVon(int value, int bis) {
    return std::min(std::clamp(value, 1, 2), bis);
}

// The mirror image of KlemmeVon: with von 2, a value of 1 becomes 2.
int KlemmeBis(int value, int von) {
    return std::max(std::clamp(value, 1, 2), von);
}

// Both helper objects exist from construction on, so AssignClassProps can use them without a null
// test.
TKurs::TKurs()
    : FBelegungsReferenzen(MakeOwned<TKursBelegungRefListe>()), FBelegungCount(MakeOwned<TKursBelegungCount>()) {}

TKurs::~TKurs() = default;

void TKurs::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TKurs::SetBis(int value) {
    // The clamp uses the current start, so the order of the two setters matters. To move a course
    // from 1-1 to 2-2, set Bis first, because SetVon(2) would be cut back to 1; to move from 2-2
    // to 1-1, set Von first.
    FBis = KlemmeBis(value, FVon);
    SetDirty(true);
}

void TKurs::SetVon(int value) {
    FVon = KlemmeVon(value, FBis);
    SetDirty(true);
}

TFach* TKurs::GetFach() const {
    if (FFachId.IsNull())
        return nullptr;
    return AppData().Schule()->Faecher()->Find(FFachId);
}

void TKurs::SetFach(TFach* value) {
    if (value)
        FFachId = value->OID();
    else
        FFachId.SetNull();
    SetDirty(true);
    // A language type belongs to a foreign language only, so any other subject, or none, resets
    // it. SetTypID does not look at the subject, so a type set after this call stays.
    if (!value || value->Kategorie() != fkFremdsprache)
        fTypID = fstNichtZutreffend;
}

QString TKurs::Fachbezeichnung() const {
    const TFach* fach = GetFach();
    return fach ? fach->Bezeichnung() : QString();
}

void TKurs::SetSpezial(const QString& value) {
    FSpezial = value;
    SetDirty(true);
}

TLehrer* TKurs::GetLehrer() const {
    // Without teacher nothing is looked up, so that walks over courses read no teacher list for them.
    if (FLehrerId.IsNull())
        return nullptr;
    TApplicationData& appData = AppData();
    // The teacher list is read on first need and is shared through AppData, so later courses find
    // it loaded.
    if (appData.LehrerListe()->ObjectState() == posEmpty)
        appData.ReadLehrerListe();
    return appData.LehrerListe()->Find(FLehrerId);
}

void TKurs::SetLehrer(TLehrer* value) {
    if (value)
        FLehrerId = value->OID();
    else
        FLehrerId.SetNull();
    SetDirty(true);
}

void TKurs::SetTypID(TFremdsprachenTyp value) {
    // Raised before anything is stored, so the old type and the dirty state stay as they were. The
    // test relies on fstSonstige being the highest constant.
    if (int(value) > int(fstSonstige))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für den Typen einer Fremdsprache.")
                .arg(int(value)));
    fTypID = value;
    SetDirty(true);
}

void TKurs::SetNiveau(TKursNiveau value) {
    if (int(value) > int(knUnbestimmt))
        throw ERangeError(
            QStringLiteral("Der Wert %1 liegt außerhalb des gültigen Bereichs für das Niveau eines Kurses.")
                .arg(int(value)));
    FNiveau = value;
    SetDirty(true);
}

void TKurs::SetOffenerKurs(bool value) {
    FOffenerKurs = value;
    SetDirty(true);
}

void TKurs::SetArt(TBelegungsArt value) {
    FArt = value;
    SetDirty(true);
}

void TKurs::SetGrWechsel(bool value) {
    FGrWechsel = value;
    SetDirty(true);
}

void TKurs::SetWochentag(TWochentag value) {
    FWochentag = value;
    SetDirty(true);
}

TSchulgliederung* TKurs::GetSchulgliederung() const {
    // Gives nullptr when the parent is no branch, so callers test for it: GetSchulformKennzahl
    // then answers 0 and ConvertNiveau() changes nothing.
    return qobject_cast<TSchulgliederung*>(GetParent(*this));
}

int TKurs::GetSchulformKennzahl() const {
    const TSchulgliederung* schulgliederung = GetSchulgliederung();
    if (!schulgliederung || schulgliederung->SchulformId().IsNull())
        return 0;
    return int(schulgliederung->SchulformId().AsInteger());
}

QString TKurs::Caption() const {
    if (FWochentag == wtKein)
        return FBezeichnung;
    // A course named Chor whose weekday has the number 1 reads "Chor [Mo]".
    return QStringLiteral("%1 [%2]").arg(FBezeichnung, WochentagAsString());
}

QString TKurs::WochentagAsString() const {
    // Indexed by the number of the weekday, so the order must match TWochentag. SetWochentag
    // stores its value unchecked; a number outside the table gives "-".
    static const char* const kTage[] = {"-", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const int tag = int(FWochentag);
    return QString::fromLatin1(tag >= 0 && tag <= int(wtSo) ? kTage[tag] : kTage[0]);
}

QString TKurs::NiveauBezeichnungKurz() const {
    // The order must match TKursNiveau, with knUnbestimmt as the last entry; a new level needs a
    // text here and a look at the limit in SetNiveau.
    static const char* const kNiveaus[] = {"gnd.", "erh.", "G-Kurs", "E-Kurs", "Z-Kurs", "-"};
    const int niveau = int(FNiveau);
    return QString::fromLatin1(niveau >= 0 && niveau <= int(knUnbestimmt) ? kNiveaus[niveau] : "-");
}

bool TKurs::ZeitraumGleich(const TKurs* kurs) const {
    return kurs && kurs->Von() == FVon && kurs->Bis() == FBis;
}

bool TKurs::IstGleich(const TKurs* kurs) const {
    // Subjects are compared by name and not by identifier, ignoring case. Period, teacher and
    // level play no part; ZeitraumGleich covers the period.
    return kurs && SameText(FBezeichnung, kurs->Bezeichnung()) &&
           SameText(Fachbezeichnung(), kurs->Fachbezeichnung()) && FArt == kurs->Art();
}

bool TKurs::IsEmpty() const {
    // Only the full period 1 to 2 and a basic or undetermined level count as untouched, so a
    // course with nothing but a raised level is not empty. Weekday, Art and the open-course flag
    // are not looked at.
    return FBezeichnung.trimmed().isEmpty() && FFachId.IsNull() && FVon == 1 && FBis == 2 &&
           FSpezial.trimmed().isEmpty() && FLehrerId.IsNull() &&
           (FNiveau == knGrundlegend || FNiveau == knGKurs || FNiveau == knUnbestimmt);
}

bool TKurs::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    if (ObjectState() != posDelete && ObjectState() != posDeleted) {
        const bool ohneName = FBezeichnung.trimmed().isEmpty();
        // Asks for the subject itself and not just for an identifier, so the school's subject list
        // has to be available when a course is checked.
        const bool ohneFach = GetFach() == nullptr;
        // Both gaps together have a case of their own, so that the user gets one message instead
        // of two.
        if (ohneName && ohneFach)
            errors.AddError(QStringLiteral("Kurse"),
                            QStringLiteral("Kurs: Bezeichnung und Fach wurden nicht angegeben."));
        else if (ohneName)
            errors.AddError(QStringLiteral("Kurse"), QStringLiteral("Kurs: Es wurde keine Bezeichnung angegeben."));
        else if (ohneFach)
            errors.AddError(QStringLiteral("Kurse"), QStringLiteral("Kurs: Es wurde kein Fach angegeben."));
    }
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Kurs"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}

// Translates between the two level schemes; levels already in the target scheme and knUnbestimmt
// stay as they are and do not make the course dirty. The way back loses detail: a Z-Kurs becomes
// knErhoeht, and a later conversion to the new scheme turns that into an E-Kurs.
void TKurs::ConvertNiveau(bool cNeu) {
    if (cNeu) {
        if (FNiveau == knGrundlegend)
            SetNiveau(knGKurs);
        else if (FNiveau == knErhoeht)
            SetNiveau(knEKurs);
    } else {
        if (FNiveau == knGKurs)
            SetNiveau(knGrundlegend);
        else if (FNiveau == knEKurs || FNiveau == knZKurs)
            SetNiveau(knErhoeht);
    }
}

void TKurs::ConvertNiveau(const TSchulgliederung& schulgliederung) {
    ConvertNiveau(schulgliederung.NeueKursNiveaus());
}

void TKurs::ConvertNiveau() {
    if (const TSchulgliederung* schulgliederung = GetSchulgliederung())
        ConvertNiveau(*schulgliederung);
}

void TKurs::KursSuchenFkt(const TtiObject* object, bool& found) const {
    // The flag is overwritten on each call and not accumulated, so a walk over several objects has
    // to stop at the first hit or it loses the result.
    found = qobject_cast<const TKurs*>(object) && object->OID() == OID();
}

void TKurs::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // The cast is unchecked, so the source must be a TKurs.
    const auto& quelle = static_cast<const TKurs&>(source);
    FFachId = quelle.FFachId;
    FLehrerId = quelle.FLehrerId;
    // The clamping setters would bend a period copied onto a course that runs in other half-years.
    FVon = quelle.FVon;
    FBis = quelle.FBis;
    fTypID = quelle.fTypID;
    // References and count live in objects this course owns, so their contents are copied and the
    // objects themselves stay; the two courses share neither.
    FBelegungsReferenzen->Assign(*quelle.FBelegungsReferenzen);
    FBelegungszahl = quelle.FBelegungszahl;
    FBelegungCount->SetBelegungCount(quelle.FBelegungCount->BelegungCount());
    FBelUpdate = quelle.FBelUpdate;
    fNiveauInBelegungen = quelle.fNiveauInBelegungen;
    fFremdsprachentypInBelegungen = quelle.fFremdsprachentypInBelegungen;
    fLehrerInFachkonferenzen = quelle.fLehrerInFachkonferenzen;
}
