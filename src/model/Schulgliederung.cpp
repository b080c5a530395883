/*
 * Keeps one branch's lists and applies the rules that span them: limits on pupil functions,
 * course-level schemes, kinds of groups and copying into another branch. The school form is held
 * as an identifier and resolved through the application data at each use, so the code here checks
 * the result for nullptr. Several methods read a list first when it is empty, while
 * GruppenJahrgangsstufeMin, GetKursVorhanden and IsValid take the lists as they stand.
 * KopieErzeugen and AnhaengenAn share the same copy helpers and differ in whether entries the
 * target already has are skipped.
 */
#include "model/Schulgliederung.h"

#include "base/Exception.h"
#include "model/ApplicationData.h"
#include "model/FachkonferenzteilnahmenListe.h"
#include "model/GesamtkonferenzTeilnahmenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulform.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schuljahr.h"
#include "model/SchulvorstandTeilnahmenListe.h"
#include "model/Verantwortlicher.h"

#include <QtCore/QStringList>
#include <algorithm>
#include <array>

namespace {

// The limits on pupil functions that hold from school year 2011/12 on.
struct TFunktionsGrenze {
    // UTF-8 text; IsValid decodes it with QString::fromUtf8 for the message.
    const char* Name;
    // The highest count still allowed: with a limit of 2, two pupils pass and three give an error.
    int Grenze;
    bool (*Hat)(const TJGD&);
};

// Each row is counted on its own. Member and deputy of one council are different values of the
// same field, so neither uses up the other's limit.
const TFunktionsGrenze kFunktionsGrenzen[] = {
    {"Schülersprecher(in)", 2, [](const TJGD& j) { return j.Schuelersprecher() == jssSchuelersprecher; }},
    {"Kreisschülerrat/rätin", 1, [](const TJGD& j) { return j.Kreisschuelerrat() == jskrKreisschuelerrat; }},
    {"Stellv. Kreisschülerrat/rätin", 1, [](const TJGD& j) { return j.Kreisschuelerrat() == jskrStellvertreter; }},
    {"Stadtschülerrat/rätin", 1, [](const TJGD& j) { return j.Stadtschuelerrat() == jssrStadtschuelerrat; }},
    {"Stellv. Stadtschülerrat/rätin", 1, [](const TJGD& j) { return j.Stadtschuelerrat() == jssrStellvertreter; }},
};

} // namespace

// The lists exist from construction on, so the methods dereference them without a null check; an
// unread list is an empty object, not a null pointer.
TSchulgliederung::TSchulgliederung()
    : FJGDSListeForFunktionen(MakeOwned<TJGDSListeForFunktionen>()),
      FElternschaften(MakeOwned<TSchulelternschaftenListe>()),
      FFachkonferenzteilnahmen(MakeOwned<TFachkonferenzteilnahmenListe>()),
      FGesamtkonferenzteilnahmen(MakeOwned<TGesamtkonferenzTeilnahmenListe>()),
      FSchulvorstandteilnahmen(MakeOwned<TSchulvorstandTeilnahmenListe>()), FGruppen(MakeOwned<TGruppenListe>()),
      FKurse(MakeOwned<TKurseListe>()) {}

TSchulgliederung::~TSchulgliederung() = default;

TSchulform* TSchulgliederung::GetSchulform() const {
    // Answered here so that a branch without a form does not cause the school-form list to be
    // read.
    if (FSchulformId.IsNull())
        return nullptr;
    return AppData().FindSchulform(FSchulformId);
}

void TSchulgliederung::SetSchulform(TSchulform* value) {
    if (value)
        FSchulformId = value->OID();
    else
        FSchulformId.SetNull();
    // The old value is not compared, so setting the same form again also marks the branch dirty.
    SetDirty(true);
}

TSchuljahr* TSchulgliederung::GetSchuljahr() const {
    // The cast gives nullptr for a missing parent as well as for a parent of another type.
    return qobject_cast<TSchuljahr*>(GetParent(*this));
}

QString TSchulgliederung::GetBezeichnung() const {
    const TSchuljahr* schuljahr = GetSchuljahr();
    return schuljahr ? schuljahr->Bezeichnung() : QString();
}

QString TSchulgliederung::Caption() const {
    const TSchuljahr* schuljahr = GetSchuljahr();
    const TSchulform* schulform = GetSchulform();
    const QString jahr = schuljahr ? schuljahr->Caption() : QString();
    const QString form = schulform ? schulform->Bezeichnung() : QString();
    if (!jahr.isEmpty() && !form.isEmpty())
        return jahr + QStringLiteral(" - ") + form;
    // At most one of the two has text here, so joining them needs no separator.
    return jahr + form;
}

QString TSchulgliederung::GetShortCaption() const {
    const TSchulform* schulform = GetSchulform();
    return schulform ? schulform->Kuerzel() : QString();
}

bool TSchulgliederung::IstSEK2() const {
    const TSchulform* schulform = GetSchulform();
    return schulform && IstSEK2Schulform(schulform->Kennzahl());
}

bool TSchulgliederung::NeueKursNiveaus() const {
    const TSchulform* schulform = GetSchulform();
    const TSchuljahr* schuljahr = GetSchuljahr();
    // The start year decides: 2010 still uses the old scheme, 2011 is the first year of the new
    // one.
    return schulform && schuljahr && IstKursNiveauSchulform(schulform->Kennzahl()) && schuljahr->GetSchuljahr4() > 2010;
}

int TSchulgliederung::GetNiveauBezeichner(bool cbNeu, TStringList& liste) {
    // Emptied first so that the returned count covers this scheme alone.
    liste.Clear();
    if (cbNeu) {
        liste.AddObject(QStringLiteral("G-Kurs"), int(knGKurs));
        liste.AddObject(QStringLiteral("E-Kurs"), int(knEKurs));
        liste.AddObject(QStringLiteral("Z-Kurs"), int(knZKurs));
    } else {
        liste.AddObject(QStringLiteral("gnd."), int(knGrundlegend));
        liste.AddObject(QStringLiteral("erh."), int(knErhoeht));
    }
    // The undetermined level belongs to both schemes and comes last in each.
    liste.AddObject(QStringLiteral("-"), int(knUnbestimmt));
    return liste.Count();
}

int TSchulgliederung::GetNiveauBezeichner(int schulformKennzahl, int schuljahr, TStringList& liste) {
    // For a form with course levels, 2011 selects the new scheme; a two-digit 11 is below 2010 and
    // selects the old one.
    return GetNiveauBezeichner(IstKursNiveauSchulform(schulformKennzahl) && schuljahr > 2010, liste);
}

int TSchulgliederung::GetNiveauBezeichner(TStringList& liste) const {
    return GetNiveauBezeichner(NeueKursNiveaus(), liste);
}

void TSchulgliederung::ConvertKursNiveaus(bool cNeu) {
    // Converts the courses already in the list; an unread list is not read first.
    for (TKurs* kurs : *FKurse)
        if (kurs->GetSchulgliederung() == this)
            kurs->ConvertNiveau(cNeu);
}

int TSchulgliederung::GetGruppenCountOfJahrgangsstufe(int jahrgangsstufe) {
    ReadIfEmpty(*FGruppen);
    int anzahl = 0;
    for (const TGruppe* gruppe : *FGruppen)
        if (gruppe->Jahrgangsstufe() == jahrgangsstufe)
            ++anzahl;
    return anzahl;
}

int TSchulgliederung::GruppenJahrgangsstufeMin() const {
    // 100 is both the start value and the mark for no groups, so grade levels must stay below it.
    // Levels 7, 5 and 9 give 5; an empty list leaves 100 and gives 0.
    int minimum = 100;
    for (const TGruppe* gruppe : *FGruppen)
        minimum = std::min(minimum, gruppe->Jahrgangsstufe());
    return minimum == 100 ? 0 : minimum;
}

int TSchulgliederung::KlassenverbandartReset() {
    ReadIfEmpty(*FGruppen);
    const bool sek2 = IstSEK2();
    int geaendert = 0;
    for (TGruppe* gruppe : *FGruppen) {
        // Taken once before the tests, so a group goes through at most one conversion.
        const TKlassenverbandArt art = gruppe->Klassenverbandart();
        if (art == kvaSEK1 && sek2)
            gruppe->SetKlassenverbandart(kvaSEK2);
        else if ((art == kvaSEK2 || art == kvaSEK2Klassenverband) && !sek2)
            gruppe->SetKlassenverbandart(kvaSEK1);
        if (gruppe->Dirty())
            ++geaendert;
    }
    return geaendert;
}

int TSchulgliederung::Sek2KlassenverbandKleinsteJGStufeFestlegen() {
    // Has to come before the minimum is taken: GruppenJahrgangsstufeMin does not read, and would
    // give 0 for an unread list.
    ReadIfEmpty(*FGruppen);
    const int kleinste = GruppenJahrgangsstufeMin();
    int geaendert = 0;
    // All groups that share the lowest level are converted: levels 11, 11 and 12 change two
    // groups. Those that already have the kind are passed over, so a second call returns 0.
    for (TGruppe* gruppe : *FGruppen)
        if (gruppe->Jahrgangsstufe() == kleinste && gruppe->Klassenverbandart() != kvaSEK2Klassenverband) {
            gruppe->SetKlassenverbandart(kvaSEK2Klassenverband);
            ++geaendert;
        }
    return geaendert;
}

TKurs* TSchulgliederung::GetKursVorhanden(const TKurs* kurs) const {
    if (!kurs)
        return nullptr;
    // A course marked deleted does not count as present, so an append can add an equal one again.
    for (TKurs* vorhanden : *FKurse)
        if (!vorhanden->Deleted() && vorhanden->IstGleich(kurs))
            return vorhanden;
    return nullptr;
}

void TSchulgliederung::SchulgliederungFindenFkt(const TtiObject* object, bool& found) const {
    // The cast also yields nullptr for a null object, so the identifier is asked of a branch only.
    // found is set on a mismatch too, so a later call with another object resets it.
    found = qobject_cast<const TSchulgliederung*>(object) && object->OID() == OID();
}

void TSchulgliederung::ReadJGDListeForFunktionen() {
    // A list in any other state is left alone, so edits pending in it are not read over.
    const TPerObjectState state = FJGDSListeForFunktionen->ObjectState();
    if (state == posEmpty || state == posPK)
        FJGDSListeForFunktionen->Read();
}

bool TSchulgliederung::SchulgliederungsfunktionenSpeichern(QString* meldungen) {
    TtiObjectErrors errors;
    // The check covers all entries together and runs before the first write, so a broken limit
    // stops the whole save instead of leaving it half done.
    if (!IsValid(errors)) {
        if (meldungen) {
            *meldungen = errors.Text(QStringLiteral("\n"));
        }
        return false;
    }
    for (TJGD* eintrag : *FJGDSListeForFunktionen) {
        if (!eintrag->Dirty())
            continue;
        // The same year record can be loaded twice, as an entry of this list and below the groups.
        // The change goes through the group's object when there is one; otherwise that object
        // would keep the old functions, and a later save of it could write them back.
        auto* jahrgangsdaten = qobject_cast<TAktiveJahrgangsdaten*>(FindInHierarchy(*FGruppen, eintrag->OID()));
        if (!jahrgangsdaten) {
            eintrag->Save();
            continue;
        }
        // A record known only by its key is filled first; otherwise the functions would be set and
        // saved on an object whose other fields were never loaded.
        if (!ReadIfEmpty(*jahrgangsdaten) && jahrgangsdaten->ObjectState() == posPK)
            jahrgangsdaten->ReadThis();
        // Only the four function fields are carried over; the rest of the group's record stays as
        // it is.
        jahrgangsdaten->SetSchuelersprecher(eintrag->Schuelersprecher());
        jahrgangsdaten->SetKreisschuelerrat(eintrag->Kreisschuelerrat());
        jahrgangsdaten->SetStadtschuelerrat(eintrag->Stadtschuelerrat());
        jahrgangsdaten->SetLandesschuelerrat(eintrag->Landesschuelerrat());
        jahrgangsdaten->Save();
        // The other object has already written the values, so the next call must not write them
        // again. This comes after the save, so an exception there leaves the entry dirty for
        // another try.
        eintrag->SetDirty(false);
    }
    return true;
}

bool TSchulgliederung::IsValid(TtiObjectErrors& errors) const {
    // The results of the single checks are not looked at: the findings gather in errors, so the
    // user gets them all at once.
    TBaseObject::IsValid(errors);
    FKurse->IsValid(errors);
    const TSchuljahr* schuljahr = GetSchuljahr();
    const TPerObjectState state = FJGDSListeForFunktionen->ObjectState();
    // An unread list is empty and would pass as a count of zero, so the limits apply only in the
    // two states of a list that was read.
    if (schuljahr && SchuljahrNach2010(schuljahr->GetSchuljahr4()) && (state == posUpdate || state == posClean)) {
        for (const TFunktionsGrenze& grenze : kFunktionsGrenzen) {
            // Two school speakers with status jgdsNormal plus a deleted one count as 2 and pass; a
            // third with that status makes 3 and gives the error.
            int anzahl = 0;
            for (const TJGD* jgd : *FJGDSListeForFunktionen)
                if (jgd->Status() == jgdsNormal && !jgd->Deleted() && grenze.Hat(*jgd))
                    ++anzahl;
            if (anzahl > grenze.Grenze)
                errors.AddError(QStringLiteral("Schülerfunktion"),
                                QStringLiteral("Ab Schuljahr 2011/2012: Anzahl Schüler mit Funktion \"%1\" : %2. "
                                               "Erlaubt ist/sind %3 Schüler.")
                                    .arg(QString::fromUtf8(grenze.Name))
                                    .arg(anzahl)
                                    .arg(grenze.Grenze));
        }
    }
    // Entries that were in errors before the call make the result false as well.
    return errors.IsEmpty();
}

const TSchulformVorgaben* TSchulgliederung::Vorgaben() const {
    if (FSchulformId.IsNull())
        return nullptr;
    // The identifiers are compared directly, so a preset is found even when the form itself does
    // not resolve.
    for (const TSchulformVorgaben* vorgaben : *AppData().Schule()->SchulformVorgaben())
        if (vorgaben->SchulformId() == FSchulformId)
            return vorgaben;
    return nullptr;
}

bool TSchulgliederung::StellvertreterInSchuelerRat() const {
    const TSchulformVorgaben* vorgaben = Vorgaben();
    return vorgaben && vorgaben->StellVInSchuelerRat();
}

bool TSchulgliederung::StellvertreterInSchulElternRat() const {
    const TSchulformVorgaben* vorgaben = Vorgaben();
    return vorgaben && vorgaben->StellVInSchulElternRat();
}

void TSchulgliederung::GruppenElternschaftenAutoInElternratSetzen(
    std::initializer_list<TZuordnungsListenFunktion> funktionen, IUserInteraction& ui) {
    // Asked before the groups are read, so nothing is loaded when deputies do not sit in the
    // council.
    if (!StellvertreterInSchulElternRat())
        return;
    ReadIfEmpty(*FGruppen);
    for (TGruppe* gruppe : *FGruppen)
        GruppenElternschaftenAutoInElternratSetzen(funktionen, *gruppe, ui);
}

void TSchulgliederung::GruppenElternschaftenAutoInElternratSetzen(
    std::initializer_list<TZuordnungsListenFunktion> funktionen, TGruppe& gruppe, IUserInteraction& ui) {
    TGruppenelternschaftenListe& gruppenEltern = *gruppe.Elternschaften();
    ReadIfEmpty(gruppenEltern);
    // Needed before the NimmtTeil test below: against an unread council every guardian would look
    // absent and be added again.
    ReadIfEmpty(*FElternschaften);
    // The council is asked anew for each member, so a guardian who holds functions in two groups
    // joins with the first and is skipped at the second.
    for (TElternschaft* mitglied : gruppenEltern) {
        if (mitglied->Deleted() || !mitglied->Verantwortlicher() ||
            std::find(funktionen.begin(), funktionen.end(), mitglied->Funktion()) == funktionen.end() ||
            FElternschaften->NimmtTeil(mitglied->Verantwortlicher()))
            continue;
        // The council gets a copy because the group's membership goes on using its own guardian
        // object.
        FElternschaften->AddVerantwortlichen(mitglied->Verantwortlicher()->Clone(), &gruppe, ui);
    }
}

void TSchulgliederung::KurseKopieren(TSchulgliederung& ziel, bool nurFehlende) {
    ReadIfEmpty(*FKurse);
    for (const TKurs* kurs : *FKurse) {
        // An open course that gives no branch of its own is listed here but belongs to another
        // branch, so it is not copied.
        if (kurs->OffenerKurs() && !kurs->GetSchulgliederung())
            continue;
        // Copies added by this loop are seen too, so of two equal courses here only one is
        // appended.
        if (nurFehlende && ziel.KursVorhanden(kurs))
            continue;
        std::unique_ptr<TKurs> kopie = kurs->Clone();
        // Makes the clone a new object; otherwise it would stand for the source course when the
        // target is saved.
        ForceAsCreate(*kopie);
        // Source and target may use different schemes: an "erh." course of 2010 must not keep its
        // old level in a 2011 branch whose form has course levels.
        kopie->ConvertNiveau(ziel);
        ziel.Kurse()->Add(std::move(kopie));
    }
}

namespace {

// The teachers' memberships of one committee list as new memberships of the same list of another branch (guardians
// and pupils are never copied). Each copy is a clone of the membership, which holds a copy of its person and a
// subject identifier of its own, so the copy never depends on walking into the person, the subject or a group.
// Appending skips a membership equal to one the target holds that is not marked deleted (PublishedValuesEqual),
// reading the target's list first when it is unread.
// A teacher who already sits in the target's committee (for a subject conference: of that subject) is skipped as
// well: a person sits in a committee once, and the list's Add would refuse the copy.
template <class TListe, class TSitztSchon>
void ListenTeilnahmenKopieren(TListe& quelle, TListe& ziel, bool nurFehlende, TSitztSchon sitztSchon) {
    ReadIfEmpty(quelle);
    // What the target holds is compared with; an unread list would let every membership in twice.
    if (nurFehlende)
        ReadIfEmpty(ziel);
    for (const auto* teilnahme : quelle) {
        // The cast also drops a membership without a person, so the checks below can count on a
        // teacher.
        if (teilnahme->Deleted() || !qobject_cast<const TLehrer*>(teilnahme->Person()))
            continue;
        if (nurFehlende) {
            bool vorhanden = false;
            for (const auto* z : ziel)
                vorhanden = vorhanden || (!z->Deleted() && PublishedValuesEqual(*z, *teilnahme));
            if (vorhanden)
                continue;
        }
        // Asked for a new branch as well: a teacher listed twice in the source gets one copy,
        // since the first already sits in the target.
        if (sitztSchon(ziel, *teilnahme))
            continue;
        auto kopie = teilnahme->Clone();
        ForceAsCreate(*kopie);
        ziel.Add(std::move(kopie));
    }
}

// For the overall conference and the school board the person alone decides.
bool SitztSchon(const TKonferenzteilnahmenListe& ziel, const TKonferenzteilnahme& teilnahme) {
    return ziel.NimmtTeil(teilnahme.Person());
}

// The subject counts too: a teacher may sit in the conferences of two subjects, but once in each.
bool SitztSchonImFach(const TFachkonferenzteilnahmenListe& ziel, const TFachkonferenzteilnahme& teilnahme) {
    return ziel.NimmtTeil(teilnahme.Person(), teilnahme.GetFach());
}

} // namespace

void TSchulgliederung::TeilnahmenKopieren(TSchulgliederung& ziel, TSchulgliederungKopieOptionen optionen,
                                          bool nurFehlende) {
    if (optionen.Enthaelt(skoFachkonferenz))
        ListenTeilnahmenKopieren(*FFachkonferenzteilnahmen, *ziel.FFachkonferenzteilnahmen, nurFehlende,
                                 SitztSchonImFach);
    if (optionen.Enthaelt(skoGesamtkonferenz))
        ListenTeilnahmenKopieren(*FGesamtkonferenzteilnahmen, *ziel.FGesamtkonferenzteilnahmen, nurFehlende,
                                 SitztSchon);
    if (optionen.Enthaelt(skoSchulvorstand))
        ListenTeilnahmenKopieren(*FSchulvorstandteilnahmen, *ziel.FSchulvorstandteilnahmen, nurFehlende, SitztSchon);
}

std::unique_ptr<TSchulgliederung> TSchulgliederung::KopieErzeugen(TSchuljahr& zielSchuljahr,
                                                                  TSchulgliederungKopieOptionen optionen) {
    std::unique_ptr<TSchulgliederung> neu = CreateNew<TSchulgliederung>(&zielSchuljahr);
    // Must come before the courses are copied: their levels are converted to the new branch's
    // scheme, which depends on its school form and its year. The year is already known as the
    // parent.
    neu->SetSchulform(GetSchulform());
    if (optionen.Enthaelt(skoKurse))
        KurseKopieren(*neu, false);
    // A new branch holds nothing to compare with, so the search for equal entries is left out.
    TeilnahmenKopieren(*neu, optionen, false);
    return neu;
}

void TSchulgliederung::AnhaengenAn(TSchulgliederung& vorhandeneGliederung, TSchulgliederungKopieOptionen optionen) {
    // The same branch may be loaded as two objects, so the identifiers are compared too, unless
    // this one's is null. Appending to itself would add to the lists while they are being walked.
    if (&vorhandeneGliederung == this || (!OID().IsNull() && vorhandeneGliederung.OID() == OID()))
        throw Exception(QStringLiteral("Eine Schulgliederung kann nicht an sich selbst angehängt werden."));
    if (optionen.Enthaelt(skoKurse))
        KurseKopieren(vorhandeneGliederung, true);
    TeilnahmenKopieren(vorhandeneGliederung, optionen, true);
}

void TSchulgliederung::AnhaengenUndSpeichern(TSchulgliederung& vorhandeneGliederung,
                                             TSchulgliederungKopieOptionen optionen) {
    // These are the lists AnhaengenAn can add to. If it learns to fill another one, that list
    // belongs here too, or its additions would outlast a failure.
    const std::array<TtiObjectList*, 4> listen{vorhandeneGliederung.FKurse.get(),
                                               vorhandeneGliederung.FFachkonferenzteilnahmen.get(),
                                               vorhandeneGliederung.FGesamtkonferenzteilnahmen.get(),
                                               vorhandeneGliederung.FSchulvorstandteilnahmen.get()};
    // Taken before the append as the measure for what to remove afterwards. It holds plain
    // pointers; the objects stay with their lists.
    std::array<QList<TtiObject*>, 4> vorher;
    for (size_t i = 0; i < listen.size(); ++i)
        for (int k = 0; k < listen[i]->Count(); ++k)
            vorher[i] << listen[i]->Items(k);
    // After a failure each list is cleared of the additions from its end, so that a removal does
    // not shift the positions still to be checked.
    try {
        AnhaengenAn(vorhandeneGliederung, optionen);
        vorhandeneGliederung.Save();
    } catch (...) {
        // Every object the append added is new and unsaved (a failed save keeps its state): it goes again.
        for (size_t i = 0; i < listen.size(); ++i)
            for (int k = listen[i]->Count() - 1; k >= 0; --k)
                if (!vorher[i].contains(listen[i]->Items(k)))
                    listen[i]->Remove(listen[i]->Items(k));
        // Rethrown unchanged, so the caller still gets the original exception type.
        throw;
    }
}

void TSchulgliederung::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    // static_cast checks nothing, so the source must be a branch; Clone meets this by copying from
    // its own type.
    const auto& quelle = static_cast<const TSchulgliederung&>(source);
    FSchulformId = quelle.FSchulformId;
    // The contents are assigned, not the pointers, so both branches keep their own list objects.
    FElternschaften->Assign(*quelle.FElternschaften);
    FFachkonferenzteilnahmen->Assign(*quelle.FFachkonferenzteilnahmen);
    FGesamtkonferenzteilnahmen->Assign(*quelle.FGesamtkonferenzteilnahmen);
    FSchulvorstandteilnahmen->Assign(*quelle.FSchulvorstandteilnahmen);
    FKurse->Assign(*quelle.FKurse);
    FJGDSListeForFunktionen->Assign(*quelle.FJGDSListeForFunktionen);
    if (!IsAssignFlat())
        FGruppen->Assign(*quelle.FGruppen);
}
