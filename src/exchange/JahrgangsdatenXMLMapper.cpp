/*
 * Copies a pupil's year record between the model and the elements of an exchange file.
 * TJahrgangsdatenXMLMapper copies the record's own values and hands its two lists to the other
 * mappers. Export writes catalogue entries as designations, for school forms and subjects also as
 * keys; import searches the catalogues of AppData() for them, so its result depends on what these
 * hold at that time. In adding mode import leaves the record's own values alone and goes straight
 * to the lists.
 */
#include "exchange/JahrgangsdatenXMLMapper.h"

#include "model/ApplicationData.h"
#include "model/Belegung.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Foerderung.h"
#include "model/GespeicherteBelegung.h"
#include "model/JGDSonderpaed.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ListFinder.h"
#include "model/ObjectHelpers.h"
#include "model/Profil.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/Sonderpaed.h"

namespace {

// An empty designation means no entry and is not searched for. The cast is unchecked, so T must be
// the class of the entries that the list holds.
template <class T, class L> T* NachBezeichnung(const QString& bezeichnung, L& liste, IUserInteraction& ui) {
    if (bezeichnung.isEmpty())
        return nullptr;
    return static_cast<T*>(TListFinder::Find(QString(), bezeichnung, nfoIgnore, true, liste, ui));
}

} // namespace

void TJahrgangsdatenXMLMapper::ObjToXML(const IXMLJahrgangsdaten& AXMLJahrgangsdaten,
                                        TSchuelerJahrgangsdaten* AJahrgangsdaten) {
    if (!AJahrgangsdaten || !AXMLJahrgangsdaten)
        return;
    const IXMLJahrgangsdaten& xml = AXMLJahrgangsdaten;
    TSchuelerJahrgangsdaten& jgd = *AJahrgangsdaten;
    xml->SetSchulname(jgd.Schulname());
    xml->SetSchulgliederungsbezeichnung(jgd.Schulgliederungbezeichnung());
    // Without a school form nothing is written to the element; the other optional parts below are
    // handled alike.
    if (const TSchulform* schulform = jgd.Schulform()) {
        IXMLKennzahltext element = xml->Schulform();
        element->SetKennzahl(QString::number(schulform->Kennzahl()));
        element->SetText(schulform->Bezeichnung());
    }
    xml->SetGruppenbezeichnung(jgd.Gruppenbezeichnung());
    xml->SetJahrgangsstufe(jgd.Jahrgangsstufe());
    // The four offices are written twice: here as booleans, true for exactly one value of the
    // enumeration, and below as the enumeration value itself. Import reads the second form, so a
    // value that the boolean turns into false still survives the way there and back.
    xml->SetKlassensprecher(jgd.Klassensprecher() == jgkKlassensprecher);
    xml->SetStadtschuelerrat(jgd.Stadtschuelerrat() == jssrStadtschuelerrat);
    xml->SetSchuelersprecher(jgd.Schuelersprecher() == jssSchuelersprecher);
    xml->SetKreisschuelerrat(jgd.Kreisschuelerrat() == jskrKreisschuelerrat);
    xml->SetJgdklassensprecher(jgd.Klassensprecher());
    xml->SetJgdstadtschuelerrat(jgd.Stadtschuelerrat());
    xml->SetJgdschuelersprecher(jgd.Schuelersprecher());
    xml->SetJgdkreisschuelerrat(jgd.Kreisschuelerrat());
    // The four lending values are written together or not at all. An entry whose LeihtAus() is
    // false is left out just like a missing one, even if an amount is recorded.
    if (const TLehrmittelausleihe* ausleihe = jgd.Lehrmittelausleihe(); ausleihe && ausleihe->LeihtAus()) {
        xml->SetLehrmittelausleiheart(ausleihe->Bezeichnung());
        xml->SetLehrmittelbezahlt(jgd.LehrmittelBezahlt());
        xml->SetLehrmittelgezahlterbetrag(jgd.LehrmittelGezahlterBetrag());
        xml->SetLehrmittelausleiheDatum(jgd.LehrmittelausleiheDatum());
    }
    // The start date has a meaning only with the entry it belongs to, so both depend on the same
    // test.
    if (const TFoerderung* foerderung = jgd.Foerderung()) {
        xml->SetFoerderung(foerderung->Bezeichnung());
        xml->SetFoerderungab(jgd.FoerderungAb());
    }
    if (const TProfil* profil = jgd.Profil())
        xml->SetProfil(profil->Bezeichnung());
    if (const TProfil* profil = jgd.Profil2())
        xml->SetProfil2(profil->Bezeichnung());
    xml->SetStatus(jgd.Status());
    xml->SetEnddatum(jgd.EndDatum());
    xml->SetFoerderbedarfdeutschab(jgd.FoerderbedarfDeutschAb());
    // Both list mappers return at once on a null list or element, so neither call needs a test
    // here.
    TBelegungenXMLMapper::ObjToXML(xml->Belegungen(), jgd.Belegungen());
    TSonderpaedBedarfeXMLMapper::ObjToXML(xml->Sonderpaedbedarfe(), jgd.JGDSonderpaedListe());
}

void TJahrgangsdatenXMLMapper::XMLToObj(TSchuelerJahrgangsdaten& AJahrgangsdaten,
                                        const IXMLJahrgangsdaten& AXMLJahrgangsdaten, bool BelegungenZufuegen,
                                        TXMLImportKontext& AKontext) {
    if (!AXMLJahrgangsdaten)
        return;
    const IXMLJahrgangsdaten& xml = AXMLJahrgangsdaten;
    TSchuelerJahrgangsdaten& jgd = AJahrgangsdaten;
    // This block is the whole difference for the record's own values; the two list mappers below
    // it run in both modes.
    if (!BelegungenZufuegen) {
        TApplicationData& appData = AppData();
        jgd.SetSchulname(xml->Schulname());
        jgd.SetSchulgliederungbezeichnung(xml->Schulgliederungsbezeichnung());
        TSchulformenListe* schulformen = appData.Schulformen();
        // The search goes by Kennzahl alone and does not use the element's text. When no entry
        // matches, the record keeps the school form it had, whereas an empty Foerderung or Profil
        // below sets null.
        if (IXMLKennzahltext schulform = xml->Schulform(); schulform && schulformen && schulformen->Count() > 0) {
            const int kennzahl = schulform->Kennzahl().toInt(); // no number counts as 0
            for (TSchulform* eintrag : *schulformen)
                if (eintrag->Kennzahl() == kennzahl) {
                    jgd.SetSchulform(eintrag);
                    break;
                }
        }
        jgd.SetGruppenbezeichnung(xml->Gruppenbezeichnung());
        jgd.SetJahrgangsstufe(xml->Jahrgangsstufe());
        // The enumeration values are read, not the booleans that ObjToXML writes beside them,
        // which cannot tell apart the values they show as false.
        jgd.SetKlassensprecher(xml->Jgdklassensprecher());
        jgd.SetStadtschuelerrat(xml->Jgdstadtschuelerrat());
        jgd.SetSchuelersprecher(xml->Jgdschuelersprecher());
        jgd.SetKreisschuelerrat(xml->Jgdkreisschuelerrat());
        const QString ausleihe = xml->Lehrmittelausleiheart();
        // An empty text clears the entry without a search. Precondition from here on: AppData()
        // holds the lending, Foerderung and Profil lists, which are dereferenced even when the
        // text is empty for the latter two.
        jgd.SetLehrmittelausleihe(ausleihe.isEmpty() ? nullptr
                                                     : TListFinder::Find(ausleihe, *appData.Lehrmittelausleihen(),
                                                                         nfoIgnore, true, AKontext.UI));
        jgd.SetFoerderung(NachBezeichnung<TFoerderung>(xml->Foerderung(), *appData.FoerderungenListe(), AKontext.UI));
        jgd.SetProfil(NachBezeichnung<TProfil>(xml->Profil(), *appData.ProfilListe(), AKontext.UI));
        jgd.SetProfil2(NachBezeichnung<TProfil>(xml->Profil2(), *appData.ProfilListe(), AKontext.UI));
        jgd.SetLehrmittelBezahlt(xml->Lehrmittelbezahlt());
        jgd.SetLehrmittelGezahlterBetrag(xml->Lehrmittelgezahlterbetrag());
        jgd.SetLehrmittelausleiheDatum(xml->LehrmittelausleiheDatum());
        jgd.SetFoerderungAb(xml->Foerderungab());
        const TDateTime ende = xml->Enddatum();
        // Status and end date are set as a pair: the file's status counts only together with the
        // file's date. A record read as jgdsNormal without a date therefore does not stay normal.
        if (!ende.IsEmpty()) {
            jgd.SetStatus(xml->Status());
            jgd.SetEndDatum(ende);
        } else {
            jgd.SetStatus(jgdsUebergang);
            jgd.SetEndDatum(TDateTime::Today());
        }
        jgd.SetFoerderbedarfDeutschAb(xml->Foerderbedarfdeutschab());
    }
    if (IXMLBelegungen belegungen = xml->Belegungen())
        TBelegungenXMLMapper::XMLToObj(*jgd.Belegungen(), belegungen, BelegungenZufuegen);
    // This mapper takes no mode: it adds entries and removes none, also when the enrolments are
    // being replaced.
    if (IXMLJahrgangsdaten_sonderpaedbedarfe bedarfe = xml->Sonderpaedbedarfe())
        TSonderpaedBedarfeXMLMapper::XMLToObj(*jgd.JGDSonderpaedListe(), bedarfe);
}

void TBelegungenXMLMapper::ObjToXML(const IXMLBelegungen& AXMLBelegungen, TBelegungenListe* ABelegungen) {
    if (!ABelegungen || !AXMLBelegungen)
        return;
    // Comes before the loop, so that entries it reads in are exported too.
    ReadIfEmpty(*ABelegungen);
    for (TBelegung* belegung : *ABelegungen) {
        // Deleted enrolments stay in the list as marked entries, for example those that XMLToObj
        // has replaced, and must not get into the file.
        if (belegung->Deleted())
            continue;
        IXMLBelegung xml = AXMLBelegungen->Add();
        IXMLKennzahltext fach = xml->Fach();
        // With a subject both key and designation are written; without one just the text, and
        // import then has to find the subject by that text.
        if (const TFach* eintrag = belegung->GetFach()) {
            fach->SetKennzahl(eintrag->Kennzahl());
            fach->SetText(eintrag->Bezeichnung());
        } else {
            fach->SetText(belegung->GetFachbezeichnung());
        }
        xml->SetKurs(belegung->GetKursbezeichnung());
        xml->SetNiveau(belegung->Niveau());
        xml->SetVon(belegung->Von());
        xml->SetBis(belegung->Bis());
        xml->SetBelegungsart(belegung->Art());
        // The model counts the two gradings from 0, the file from 1: Bewertung(0) goes to
        // Bewertung1 and Bewertung(1) to Bewertung2.
        IXMLBewertung bewertung1 = xml->Bewertung1();
        bewertung1->SetArt(belegung->Bewertung(0).Art());
        bewertung1->SetWert(belegung->Bewertung(0).Wert());
        IXMLBewertung bewertung2 = xml->Bewertung2();
        bewertung2->SetArt(belegung->Bewertung(1).Art());
        bewertung2->SetWert(belegung->Bewertung(1).Wert());
        xml->SetFremdsprachentyp(belegung->FremdsprachenTyp());
    }
}

// Marks the old enrolments unless Zufuegen is set, then builds a new one for each element whose
// subject is found. Enrolments already in the list are not compared, so in adding mode an equal
// one is added beside them.
void TBelegungenXMLMapper::XMLToObj(TBelegungenListe& ABelegungen, const IXMLBelegungen& AXMLBelegungen,
                                    bool Zufuegen) {
    if (!AXMLBelegungen)
        return;
    // Must come before the marking and the adding: entries read in later would escape the deletion
    // mark, and a list that has just received an entry no longer counts as empty.
    ReadIfEmpty(ABelegungen);
    // Entries are marked and not taken out here. Counting down keeps the remaining indexes valid
    // even if marking should shorten the list.
    if (!Zufuegen)
        for (int i = ABelegungen.Count() - 1; i >= 0; --i)
            ABelegungen.Items(i)->SetDeleted(true);
    TSchule* schule = AppData().Schule();
    // Without a school there are no subjects to search, so no enrolment of the file finds one and
    // each is skipped.
    TFaecherListe* faecher = schule ? schule->Faecher() : nullptr;
    for (int i = 0; i < AXMLBelegungen->Count(); ++i) {
        IXMLBelegung xml = AXMLBelegungen->Get(i);
        IXMLKennzahltext fach = xml->Fach();
        TFach* gefunden = nullptr;
        if (faecher && fach) {
            // An empty key (an enrolment written without subject) names no subject by key.
            const QString kennzahl = fach->Kennzahl();
            // The key is tried on the whole list before the designation is tried at all. For key
            // "D" and text "Deutsch", a subject with key "D" wins even if one called "Deutsch"
            // stands before it. Within each pass the first match counts.
            if (!kennzahl.isEmpty())
                for (TFach* eintrag : *faecher)
                    if (eintrag->Kennzahl() == kennzahl) {
                        gefunden = eintrag;
                        break;
                    }
            if (!gefunden)
                for (TFach* eintrag : *faecher)
                    if (eintrag->Bezeichnung() == fach->Text()) {
                        gefunden = eintrag;
                        break;
                    }
        }
        // Tested before the object is created, so a skipped enrolment leaves nothing behind in the
        // list.
        if (!gefunden)
            continue;
        auto belegung = TtiObject::CreateNew<TGespeicherteBelegung>(&ABelegungen);
        belegung->SetFach(gefunden);
        belegung->SetKursBezeichnung(xml->Kurs());
        belegung->SetNiveau(xml->Niveau());
        belegung->SetVon(xml->Von());
        belegung->SetBis(xml->Bis());
        belegung->SetArt(xml->Belegungsart());
        // A missing grading element leaves the new enrolment's own initial grading in place.
        if (IXMLBewertung bewertung = xml->Bewertung1())
            belegung->SetBewertung(0, TBewertung(bewertung->Art(), bewertung->Wert()));
        if (IXMLBewertung bewertung = xml->Bewertung2())
            belegung->SetBewertung(1, TBewertung(bewertung->Art(), bewertung->Wert()));
        belegung->SetFremdsprachenTyp(xml->Fremdsprachentyp());
        // The move hands the enrolment over to the list, so all its values are set before and the
        // local pointer must not be used afterwards.
        ABelegungen.Add(std::move(belegung));
    }
}

void TSonderpaedBedarfeXMLMapper::ObjToXML(const IXMLJahrgangsdaten_sonderpaedbedarfe& AXMLSonderpaedBedarfe,
                                           TJGDSonderpaedListe* cJGDSonderpaedListe) {
    if (!cJGDSonderpaedListe || !AXMLSonderpaedBedarfe)
        return;
    ReadIfEmpty(*cJGDSonderpaedListe);
    // Left out are deleted entries and entries that point to no catalogue entry, which would have
    // no designation to write.
    for (const TJGDSonderpaed* eintrag : *cJGDSonderpaedListe)
        if (!eintrag->Deleted())
            if (const TSonderpaed* sonderpaed = eintrag->Sonderpaed())
                AXMLSonderpaedBedarfe->Add(sonderpaed->Bezeichnung());
}

void TSonderpaedBedarfeXMLMapper::XMLToObj(TJGDSonderpaedListe& cJGDSonderpaedListe,
                                           const IXMLJahrgangsdaten_sonderpaedbedarfe& AXMLSonderpaedBedarfe) {
    if (!AXMLSonderpaedBedarfe)
        return;
    // Without the catalogue no text can be resolved, so the pupil's list stays as it is.
    TSonderpaedListe* katalog = AppData().SonderpaedListe();
    if (!katalog)
        return;
    for (int i = 0; i < AXMLSonderpaedBedarfe->Count(); ++i) {
        const QString text = AXMLSonderpaedBedarfe->Get(i);
        // The first catalogue entry with this designation is taken and the search stops, so a
        // designation occurring twice in the catalogue adds one entry per text.
        for (TSonderpaed* eintrag : *katalog)
            if (eintrag->Bezeichnung() == text) {
                cJGDSonderpaedListe.AddSonderpaed(eintrag);
                break;
            }
    }
}
