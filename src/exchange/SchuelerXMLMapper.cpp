/*
 * Carries a student with guardians, time-limited entries and yearly records between the object
 * model and the XML exchange elements, in both directions. For export, ObjToXML walks the loaded
 * lists and fills elements, leaving out deleted entries. For import, XMLToObj lets Abbilden change
 * the student in memory, saves it, and only then moves the number sequence on. Abbilden runs in
 * numbered steps and looks texts and codes up in the catalogues shared through AppData, while the
 * import context supplies the user dialogue, the decisions on duplicates and the hooks for the
 * guardian search. Lists are read before they are walked, matched or extended.
 */
#include "exchange/SchuelerXMLMapper.h"
#include "model/ModelExceptions.h"
#include "opf/ObjectErrors.h"
#include <QtCore/QStringList>

#include "exchange/JahrgangsdatenXMLMapper.h"
#include "exchange/PersonXMLMapper.h"
#include "model/AbschlussArt.h"
#include "model/ApplicationData.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/Herkunft.h"
#include "model/Ident.h"
#include "model/IdentFactory.h"
#include "model/JGDSonderpaed.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/ListFinder.h"
#include "model/Nachbarschule.h"
#include "model/NachbarschulenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schulform.h"
#include "model/SchulformenListe.h"
#include "model/Sprache.h"
#include "model/Verantwortlicher.h"
#include "model/VorhandenenVerantwortlichenFindenListe.h"

namespace {

// A null entry leaves the element untouched, so nothing is written for a value the student does
// not have.
void KennzahltextToXML(const IXMLKennzahltext& xml, const TKennzahlBezeichnung* eintrag) {
    if (!eintrag)
        return;
    xml->SetText(eintrag->Bezeichnung());
    xml->SetKennzahl(eintrag->Kennzahl());
}

// The finder's result is cast without a check, so T has to be the class of the entries that
// `liste` holds. The element is dereferenced at once: callers test it for null first. `options`
// tells the finder how to treat a text it cannot find, and differs from catalogue to catalogue.
template <class T>
T* NachKennzahltext(const IXMLKennzahltext& xml, TBezeichnungenListe& liste, TNotFoundOptions options,
                    IUserInteraction& ui) {
    return static_cast<T*>(TListFinder::FindCodeText(xml->Kennzahl(), xml->Text(), liste, options, true, ui));
}

// Both fields are written, but the import below takes only the school name back and finds the
// school by it.
void NachbarschuleToXML(const IXMLNachBarSchule& xml, const tNachbarschule* schule) {
    if (!schule)
        return;
    xml->SetSchulformname(schule->SchulFormName());
    xml->SetVonnach(schule->VonNach());
}

// The neighbouring school by its whole name, and only when none has that name by the name up to its first blank
// (older files). Null for an empty name and when nothing fits.
tNachbarschule* NachbarschuleVonName(const QString& name) {
    TNachbarschulenListe& liste = *AppData().NachbarschulenListe();
    if (tNachbarschule* schule = liste.FindeBySchulformName(name))
        return schule;
    // The blank must lie behind the first character: "Realschule Nord" has it at index 10 and is
    // searched again as "Realschule", while a name without a blank (-1) or with a leading one (0)
    // gets no second search.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank > 0 ? liste.FindeBySchulformName(name.left(blank)) : nullptr;
}

// An empty name never reaches the setter, so the stored school stays. A name that fits no school
// does reach it, with null, and clears the value. The setter runs inside the try block too, so an
// exception from it is swallowed just like one from the search.
template <class Setter> void NachbarschuleFromXML(const QString& name, Setter set) {
    if (name.isEmpty())
        return;
    try {
        tNachbarschule* schule = NachbarschuleVonName(name);
        set(schule);
    } catch (const Exception&) {
        // a failure while reading leaves the value as it was
    }
}

// `gesetzt` says whether the file holds a number, not whether a country was found. Callers assign
// the result only when it is true: a missing element or an empty number keeps the stored country,
// while a given number sets whatever the search returns, null included.
TLandIso* LandNachKennzahl(const IXMLKennzahltext& xml, bool& gesetzt) {
    gesetzt = xml && !xml->Kennzahl().isEmpty();
    return gesetzt ? AppData().LaenderIso()->FindByLandKennzahl(xml->Kennzahl()) : nullptr;
}

// Step 18: every guardian of the file, reused when one with its names and one of its addresses is stored.
void VerantwortlicheFromXML(TSchueler& schueler, const IXMLVerantwortliche& xml, TXMLImportKontext& kontext) {
    TSchuelerVerantwortlicherListe& liste = *schueler.Verantwortliche();
    ReadIfEmpty(liste);
    if (!xml)
        return;
    for (int i = 0; i < xml->Count(); ++i) {
        IXMLVerantwortlicher element = xml->Get(i);
        IXMLPerson person = element->Person();
        std::unique_ptr<TVerantwortlicher> verantwortlicher;
        // The addresses are tried in file order until one yields a guardian: with three addresses
        // and a hit on the second, the third is not searched. Without a person or addresses there
        // is no search, and a new guardian is created below.
        if (IXMLAdressen adressen = person ? person->Adressen() : nullptr)
            for (int a = 0; a < adressen->Count() && !verantwortlicher; ++a) {
                IXMLAdresse adresse = adressen->Get(a);
                const IXMLOrt ort = adresse->Ort();
                const QString plz = ort ? ort->Plz() : QString();
                // This optional hook runs ahead of both kinds of lookup, with the same four values
                // that they get.
                if (kontext.VorVerantwortlichenSuche)
                    kontext.VorVerantwortlichenSuche(person->Nachname(), person->Rufname(), adresse->Strasse(), plz);
                // The advance lookup has three outcomes. False means it has no answer, and the
                // single search runs. True with an identifier means the guardian is known. True
                // with a null identifier means none is stored for this address, so the single
                // search is spared and the next address follows.
                TOID vorab;
                if (kontext.VerantwortlicherVorab &&
                    kontext.VerantwortlicherVorab(person->Nachname(), person->Rufname(), adresse->Strasse(), plz,
                                                  vorab)) {
                    if (!vorab.IsNull()) {
                        // what the single search returns: the guardian by its identifier, still to be read
                        verantwortlicher = std::make_unique<TVerantwortlicher>();
                        verantwortlicher->OID() = vorab;
                    }
                } else {
                    verantwortlicher = TVorhandenenVerantwortlichenFindenListe::Finden(
                        person->Nachname(), person->Rufname(), adresse->Strasse(), plz);
                }
            }
        // Reported before the link check, so the hook also hears of guardians this student is
        // already linked to.
        if (verantwortlicher && kontext.VerantwortlicherGefunden)
            kontext.VerantwortlicherGefunden(verantwortlicher->OID());
        if (verantwortlicher) {
            TVerantwortlicherXMLMapper::XMLToObj(*verantwortlicher, element, true, kontext);
        } else {
            verantwortlicher = TtiObject::CreateNew<TVerantwortlicher>();
            TVerantwortlicherXMLMapper::XMLToObj(*verantwortlicher, element, false, kontext);
        }
        // The guardian found above is an object of its own, not the one a stored link holds, so
        // the two can only be compared by identifier. Guardians linked earlier in this loop are in
        // the list as well, which keeps one that the file names twice from being linked twice.
        bool verbunden = false;
        for (const TSchuelerVerantwortlicher* link : liste)
            if (link->Verantwortlicher() && link->Verantwortlicher()->OID() == verantwortlicher->OID()) {
                verbunden = true;
                break;
            }
        if (verbunden)
            continue; // the stored link keeps its guardian as stored; the file's changes are dropped
        // Ownership passes in two steps: the link takes over the guardian, then the list takes
        // over the link. Neither local pointer may be used afterwards.
        auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>(&liste);
        link->SetVerantwortlicher(std::move(verantwortlicher));
        liste.Add(std::move(link));
    }
}

// Step 22: the file's records; only the records stored before are matched. The result is the last record mapped.
TSchuelerJahrgangsdaten* JahrgangsdatenFromXML(TSchueler& schueler, const IXMLJahrgangsdatenliste& xml,
                                               TXMLImportKontext& kontext) {
    TSchuelerJahrgangsdatenListe& liste = *schueler.Jahrgangsdaten();
    // Taken before the loop, because the loop itself adds to the list. With 3 stored records only
    // indexes 0 to 2 are compared; a record added from this file at index 3 cannot be taken for a
    // stored one, even if the next element has the same names. The caller must have read the list
    // before, or stored records would go unnoticed.
    const int vorhanden = liste.Count();
    TSchuelerJahrgangsdaten* zuletzt = nullptr;
    for (int i = 0; i < xml->Count(); ++i) {
        IXMLJahrgangsdaten element = xml->Get(i);
        TSchuelerJahrgangsdaten* treffer = TSchuelerXMLMapper::SucheJahrgangsdaten(element, liste, vorhanden);
        // Without a match the record is always added. The decision is asked for only when there is
        // a match, so the two cases that write to `treffer` cannot meet a null pointer.
        TJahrgangsdatenBehandlung behandlung = jdZusaetzlich;
        if (treffer)
            behandlung = kontext.Entscheidung.JahrgangsdatenVorhanden(*treffer);
        switch (behandlung) {
        // A skipped record leaves `zuletzt` at the record mapped before it.
        case jdUeberspringen:
            break;
        case jdZusaetzlich: {
            auto neu = TtiObject::CreateNew<TSchuelerJahrgangsdaten>(&liste);
            TJahrgangsdatenXMLMapper::XMLToObj(*neu, element, false, kontext);
            // The plain pointer has to be fetched before the move empties `neu`. It stays usable
            // because only the ownership changes hands, not the object's place in memory.
            zuletzt = neu.get();
            liste.Add(std::move(neu));
            break;
        }
        case jdUeberschreiben:
            TJahrgangsdatenXMLMapper::XMLToObj(*treffer, element, false, kontext);
            zuletzt = treffer;
            break;
        // Differs from overwriting only in the flag handed to the mapper; the record counts as the
        // last one mapped here too.
        case jdNurBelegungen:
            TJahrgangsdatenXMLMapper::XMLToObj(*treffer, element, true, kontext);
            zuletzt = treffer;
            break;
        }
    }
    // Null when the file's list is empty or each of its records was skipped.
    return zuletzt;
}

} // namespace

// Counterpart of XMLToObj. Optional references are tested before their element is asked for, so
// the getter of an element is not called for a value the student lacks.
void TSchuelerXMLMapper::ObjToXML(const IXMLSchueler& AXMLSchueler, TSchueler* ASchueler) {
    if (!ASchueler || !AXMLSchueler)
        return;
    const IXMLSchueler& xml = AXMLSchueler;
    TSchueler& s = *ASchueler;
    TPersonXMLMapper::ObjToXML(xml->Person(), &s);
    xml->SetIdentnummer(s.IdentNummer());
    xml->SetFoerderbedarfab(s.FoerderbedarfAb());
    xml->SetAufnahmedatum(s.Aufnahmedatum());
    xml->SetAbgangsdatum(s.Abgangsdatum());
    xml->SetVonschule(s.VonSchule());
    xml->SetNachschule(s.NachSchule());
    if (const TAbschlussArt* abschluss = s.Abschluss())
        KennzahltextToXML(xml->Abschluss(), abschluss);
    xml->SetBerufswunsch(s.Berufswunsch());
    xml->SetErsteinschulJahr(s.ErstEinschulJahr());
    if (const TKrankenkasse* kasse = s.Krankenkasse())
        xml->SetKrankenkasse(kasse->Bezeichnung());
    if (const TLandIso* land = s.Geburtsland())
        TLandIsoXMLMapper::ObjToXML(xml->Geburtslandiso(), land);
    xml->SetZuzugsjahr(s.Zuzugsjahr());
    if (const TSprache* sprache = s.Verkehrssprache())
        KennzahltextToXML(xml->Verkehrssprache(), sprache);
    xml->SetTrendempfehlung(TEmpfehlung(s.TrendEmpfehlung()));
    xml->SetEmpfehlung(TEmpfehlung(s.Empfehlung()));
    if (const tNachbarschule* schule = s.ElternEntscheidung())
        NachbarschuleToXML(xml->Elternentscheidungneu(), schule);
    if (const tNachbarschule* schule = s.ElternWunsch())
        NachbarschuleToXML(xml->Elternwunschneu(), schule);
    if (const TKonfession* konfession = s.Konfession())
        KennzahltextToXML(xml->Konfession(), konfession);
    xml->SetGeburtsort(s.Geburtsort());
    xml->SetVersbemerkung(s.Bemerkungen());
    if (const TLandIso* land = s.Staatsangehoerigkeit())
        TLandIsoXMLMapper::ObjToXML(xml->Staatsangehoerigkeitiso(), land);
    TSchuelerVerantwortlicherListe& verantwortliche = *s.Verantwortliche();
    // The list may not have been read yet; walking it unread would export a student without
    // guardians.
    ReadIfEmpty(verantwortliche);
    IXMLVerantwortliche xmlVerantwortliche = xml->Verantwortliche();
    for (const TSchuelerVerantwortlicher* link : verantwortliche)
        if (!link->Deleted() && link->Verantwortlicher())
            TVerantwortlicherXMLMapper::ObjToXML(xmlVerantwortliche->Add(), link->Verantwortlicher());
    TBefristeterVorgangXMLMapper::ObjToXML(xml->Befristetevorgaenge(), s.BefristeteVorgaenge());
    if (const THerkunft* herkunft = s.Herkunft())
        KennzahltextToXML(xml->Herkunft(), herkunft);
    // The import finds the school type again by these same three values, so they belong together.
    if (const TSchulform* schulform = s.NachSchulform()) {
        IXMLSchulform element = xml->Nachschulform();
        element->SetBezeichnung(schulform->Bezeichnung());
        element->SetKennzahl(schulform->Kennzahl());
        element->SetKuerzel(schulform->Kuerzel());
    }
    TSchuelerJahrgangsdatenListe& jahrgangsdaten = *s.Jahrgangsdaten();
    ReadIfEmpty(jahrgangsdaten);
    IXMLJahrgangsdatenliste xmlJahrgangsdaten = xml->Jahrgangsdatenliste();
    // The order of the list is kept in the file. It matters for the import, which takes the
    // previous school from the last record.
    for (TSchuelerJahrgangsdaten* jgd : jahrgangsdaten)
        if (!jgd->Deleted())
            TJahrgangsdatenXMLMapper::ObjToXML(xmlJahrgangsdaten->Add(), jgd);
}

// The complete import of one student: mapping, saving, number sequence. An exception from the
// mapping leaves before the save, and one from the save leaves the sequence as it was.
void TSchuelerXMLMapper::XMLToObj(TSchueler& ASchueler, const IXMLSchueler& AXMLSchueler, bool cStammdaten,
                                  TXMLImportKontext& AKontext, bool IdentUebernehmen) {
    if (!AXMLSchueler)
        return;
    const bool identUebernommen = Abbilden(ASchueler, AXMLSchueler, cStammdaten, AKontext, IdentUebernehmen);
    ASchueler.Save(true); // 24
    // Only a number taken from the file can be ahead of the sequence. It is adjusted after the
    // save, so it follows numbers that are really stored.
    if (identUebernommen) // 25
        TIdent::UpdateSequenceByIdentnummer(ASchueler.IdentNummer());
}

// Maps without saving the student. The result tells whether the file's identification number was
// taken over; a caller that uses this method directly has to save and then update the sequence
// itself, as XMLToObj does. With `cStammdaten` false, steps 1 to 18 are left out and only steps 19
// to 23 run.
bool TSchuelerXMLMapper::Abbilden(TSchueler& ASchueler, const IXMLSchueler& AXMLSchueler, bool cStammdaten,
                                  TXMLImportKontext& AKontext, bool IdentUebernehmen) {
    if (!AXMLSchueler)
        return false;
    const IXMLSchueler& xml = AXMLSchueler;
    TSchueler& s = ASchueler;
    TApplicationData& appData = AppData();
    IUserInteraction& ui = AKontext.UI;
    bool identUebernommen = false;
    if (cStammdaten) {
        TPersonXMLMapper::XMLToObj(s, xml->Person(), false, AKontext); // 1
        // Needs both the caller's permission and a valid number; otherwise the student keeps the
        // present one and the sequence is left alone.
        if (const QString ident = xml->Identnummer(); IdentUebernehmen && TIdentFactory::IsValidIdentNummer(ident)) {
            s.SetIdentNummer(ident); // 2
            identUebernommen = true;
        }
        s.SetFoerderbedarfAb(xml->Foerderbedarfab()); // 3
        s.SetAufnahmedatum(xml->Aufnahmedatum());
        s.SetAbgangsdatum(xml->Abgangsdatum());
        // The previous school comes from the last yearly record, not from the element that
        // ObjToXML fills for it: with 3 records, Get(2) supplies the name. Without records the
        // stored value stays.
        if (IXMLJahrgangsdatenliste liste = xml->Jahrgangsdatenliste(); liste && liste->Count() > 0) // 4
            s.SetVonSchule(liste->Get(liste->Count() - 1)->Schulname());
        s.SetNachSchule(xml->Nachschule());                // 5
        if (IXMLKennzahltext abschluss = xml->Abschluss()) // 6
            s.SetAbschluss(NachKennzahltext<TAbschlussArt>(abschluss, *appData.Abschlussarten(), nfoAskUser, ui));
        s.SetBerufswunsch(xml->Berufswunsch()); // 7
        s.SetErstEinschulJahr(xml->ErsteinschulJahr());
        const QString kasse = xml->Krankenkasse(); // 8
        // An empty name clears the health insurer, unlike the catalogue values nearby, which stay
        // as they are when their element is missing.
        s.SetKrankenkasse(kasse.isEmpty() ? nullptr
                                          : static_cast<TKrankenkasse*>(TListFinder::Find(
                                                QString(), kasse, nfoIgnore, true, *appData.Krankenkassen(), ui)));
        bool gesetzt = false; // 9
        if (IXMLLandIso iso = xml->Geburtslandiso()) {
            // Starts with the stored country, because the mapper replaces the pointer only on a
            // hit. If neither code nor text is found, the same country is set again.
            TLandIso* land = s.Geburtsland();
            TLandIsoXMLMapper::XMLToObj(land, iso);
            // The code in the file decides whether this element counts. Without one, the country
            // number of the other element is tried below.
            if (!iso->Code().isEmpty()) {
                s.SetGeburtsland(land);
                gesetzt = true;
            }
        }
        if (!gesetzt) {
            TLandIso* land = LandNachKennzahl(xml->Geburtsland(), gesetzt);
            if (gesetzt)
                s.SetGeburtsland(land);
        }
        s.SetZuzugsjahr(xml->Zuzugsjahr()); // 10
        // The number "000" is passed over like a missing element, so the stored language is kept
        // and no catalogue entry is created for it.
        if (IXMLKennzahltext sprache = xml->Verkehrssprache(); sprache && sprache->Kennzahl() != QLatin1String("000"))
            s.SetVerkehrssprache(NachKennzahltext<TSprache>(sprache, *appData.Sprachen(), nfoCreate, ui)); // 11
        s.SetTrendEmpfehlung(xml->Trendempfehlung());                                                      // 12
        // Steps 12 and 13: the second recommendation falls back to the preschool one when the file
        // holds empfKeine, so a real value always wins over the fallback.
        s.SetEmpfehlung(xml->Empfehlung() != empfKeine ? xml->Empfehlung() : xml->Vorschuleempf());        // 13
        NachbarschuleFromXML(xml->ElternentscheidungneuSchulformname(),                                    // 14
                             [&s](tNachbarschule* schule) { s.SetElternEntscheidung(schule); });
        NachbarschuleFromXML(xml->ElternwunschneuSchulformname(),
                             [&s](tNachbarschule* schule) { s.SetElternWunsch(schule); });
        if (IXMLKennzahltext konfession = xml->Konfession()) // 15
            s.SetKonfession(NachKennzahltext<TKonfession>(konfession, *appData.Konfessionen(), nfoAskUser, ui));
        s.SetGeburtsort(xml->Geburtsort()); // 16
        s.SetBemerkungen(xml->Versbemerkung());
        // The flag still carries the outcome of step 9 and must be reset, or a country of birth
        // that was set would suppress the number lookup for the nationality.
        gesetzt = false; // 17
        if (IXMLLandIso iso = xml->Staatsangehoerigkeitiso()) {
            TLandIso* land = s.Staatsangehoerigkeit();
            TLandIsoXMLMapper::XMLToObj(land, iso);
            // Here the country held after the mapping is tested, not the code in the file as in
            // step 9. A nationality found by its text alone therefore counts, and so does a stored
            // one that the mapper left in place.
            if (land && !land->Code().isEmpty()) {
                s.SetStaatsangehoerigkeit(land);
                gesetzt = true;
            }
        }
        if (!gesetzt) {
            TLandIso* land = LandNachKennzahl(xml->Staatsangehoerigkeit(), gesetzt);
            if (gesetzt)
                s.SetStaatsangehoerigkeit(land);
        }
        VerantwortlicheFromXML(s, xml->Verantwortliche(), AKontext); // 18
    }
    // From here on the steps run with or without the master data.
    TBefristeterVorgangXMLMapper::XMLToObj(*s.BefristeteVorgaenge(), xml->Befristetevorgaenge()); // 19
    if (IXMLKennzahltext herkunft = xml->Herkunft())                                              // 20
        s.SetHerkunft(NachKennzahltext<THerkunft>(herkunft, *appData.Herkuenfte(), nfoIgnore, ui));
    if (IXMLSchulform schulform = xml->Nachschulform()) // 21
        s.SetNachSchulform(TListFinder::Find(schulform->Bezeichnung(), schulform->Kennzahl(), schulform->Kuerzel(),
                                             *appData.Schulformen(), nfoIgnore, true, ui));
    // Has to come before the matching, which compares the file only with records already in the
    // list.
    ReadIfEmpty(*s.Jahrgangsdaten()); // 22
    if (IXMLJahrgangsdatenliste liste = xml->Jahrgangsdatenliste()) {
        TSchuelerJahrgangsdaten* zuletzt = JahrgangsdatenFromXML(s, liste, AKontext);
        // Runs after the file's records are mapped, and also when that list is empty. The special
        // needs of the last mapped record are then carried over to the record returned here;
        // deleted entries and those without a reference are left out. If no record was mapped,
        // nothing is carried over.
        TSchuelerJahrgangsdaten* aktuell = s.CreateNewJGD(); // 23
        if (zuletzt)
            for (const TJGDSonderpaed* bedarf : *zuletzt->JGDSonderpaedListe())
                if (!bedarf->Deleted() && bedarf->Sonderpaed())
                    aktuell->JGDSonderpaedListe()->AddSonderpaed(bedarf->Sonderpaed());
    }
    // A text the columns cannot hold refuses the record before anything of it is written.
    if (TtiObjectErrors laengen; !s.TexteMitFamiliePassen(laengen)) {
        // The student in memory already has the file's values at this point. The exception only
        // keeps them from being saved, so the caller should not go on using the object as if it
        // were unchanged.
        throw ETextZuLang(QStringLiteral("Der Schüler \"%1\" wurde nicht importiert:\r%2")
                              .arg(s.Caption(), laengen.Text(QStringLiteral("\r"))));
    }
    return identUebernommen;
}

// The first record whose two names both equal those of the element, compared exactly and with
// case. Two empty names match a record whose names are both empty. `MaxEntries` limits the search
// to the front of the list; a value above the count does no harm, since the count bounds the loop
// as well.
TSchuelerJahrgangsdaten* TSchuelerXMLMapper::SucheJahrgangsdaten(const IXMLJahrgangsdaten& AXMLJahrgangsdaten,
                                                                 TSchuelerJahrgangsdatenListe& AJahrgangsdatenListe,
                                                                 int MaxEntries) {
    if (!AXMLJahrgangsdaten)
        return nullptr;
    const QString gliederung = AXMLJahrgangsdaten->Schulgliederungsbezeichnung();
    const QString gruppe = AXMLJahrgangsdaten->Gruppenbezeichnung();
    for (int i = 0; i < MaxEntries && i < AJahrgangsdatenListe.Count(); ++i) {
        TSchuelerJahrgangsdaten* jgd = AJahrgangsdatenListe.Items(i);
        if (jgd->Schulgliederungbezeichnung() == gliederung && jgd->Gruppenbezeichnung() == gruppe)
            return jgd;
    }
    return nullptr;
}

void TVerantwortlicherXMLMapper::ObjToXML(const IXMLVerantwortlicher& AXMLVerantwortlicher,
                                          TVerantwortlicher* AVerantwortlicher) {
    if (!AVerantwortlicher || !AXMLVerantwortlicher)
        return;
    TPersonXMLMapper::ObjToXML(AXMLVerantwortlicher->Person(), AVerantwortlicher);
    AXMLVerantwortlicher->SetErziehungsberechtigt(AVerantwortlicher->Erziehungsberechtigt());
    AXMLVerantwortlicher->SetUmgangsberechtigt(AVerantwortlicher->Umgangsberechtigt());
    AXMLVerantwortlicher->SetArt(AVerantwortlicher->Art());
}

// `bAppend` affects only the personal data, whose mapper receives it. The two entitlements and the
// kind are overwritten from the file in either case, also for a guardian that was already stored.
void TVerantwortlicherXMLMapper::XMLToObj(TVerantwortlicher& AVerantwortlicher,
                                          const IXMLVerantwortlicher& AXMLVerantwortlicher, bool bAppend,
                                          TXMLImportKontext& AKontext) {
    if (!AXMLVerantwortlicher)
        return;
    TPersonXMLMapper::XMLToObj(AVerantwortlicher, AXMLVerantwortlicher->Person(), bAppend, AKontext);
    AVerantwortlicher.SetErziehungsberechtigt(AXMLVerantwortlicher->Erziehungsberechtigt());
    AVerantwortlicher.SetUmgangsberechtigt(AXMLVerantwortlicher->Umgangsberechtigt());
    AVerantwortlicher.SetArt(AXMLVerantwortlicher->Art());
}

// Accepts a null list, so ObjToXML of the student can pass its list on without testing it.
void TBefristeterVorgangXMLMapper::ObjToXML(const IXMLbefristetevorgaenge& AXMLBefristeteVorgaenge,
                                            TBefristeteVorgaengeListe* ABefristeteVorgaenge) {
    if (!ABefristeteVorgaenge || !AXMLBefristeteVorgaenge)
        return;
    ReadIfEmpty(*ABefristeteVorgaenge);
    for (const TBefristeterVorgang* vorgang : *ABefristeteVorgaenge) {
        if (vorgang->Deleted())
            continue;
        IXMLBefristeterVorgang xml = AXMLBefristeteVorgaenge->Add();
        xml->SetVorgang(vorgang->Vorgang());
        xml->SetVon(vorgang->Von());
        xml->SetBis(vorgang->Bis());
    }
}

// Each entry of the file is added as a new one behind those already there; no comparison takes
// place. A missing element changes nothing.
void TBefristeterVorgangXMLMapper::XMLToObj(TBefristeteVorgaengeListe& ABefristeteVorgaenge,
                                            const IXMLbefristetevorgaenge& AXMLBefristeteVorgaenge) {
    if (!AXMLBefristeteVorgaenge)
        return;
    // Reading comes first: an entry added to an unread list would make it non-empty, and a later
    // ReadIfEmpty would then no longer fetch the stored ones.
    ReadIfEmpty(ABefristeteVorgaenge);
    for (int i = 0; i < AXMLBefristeteVorgaenge->Count(); ++i) {
        IXMLBefristeterVorgang xml = AXMLBefristeteVorgaenge->Get(i);
        auto vorgang = TtiObject::CreateNew<TBefristeterVorgang>(&ABefristeteVorgaenge);
        vorgang->SetVorgang(xml->Vorgang());
        vorgang->SetVon(xml->Von());
        vorgang->SetBis(xml->Bis());
        ABefristeteVorgaenge.Add(std::move(vorgang));
    }
}

// Code and name are both written, because the import falls back on the name when it does not know
// the code.
void TLandIsoXMLMapper::ObjToXML(const IXMLLandIso& AXMLLandIso, const TLandIso* ALandIso) {
    if (!ALandIso || !AXMLLandIso)
        return;
    AXMLLandIso->SetCode(ALandIso->Code());
    AXMLLandIso->SetText(ALandIso->Bezeichnung());
}

// The caller's pointer is replaced only on a hit, so it must be initialised beforehand, and its
// old value afterwards means that nothing was found or that the same country was found again.
void TLandIsoXMLMapper::XMLToObj(TLandIso*& ALandIso, const IXMLLandIso& AXMLLandIso) {
    if (!AXMLLandIso)
        return;
    TLaenderIsoListe& liste = *AppData().LaenderIso();
    const QString code = AXMLLandIso->Code();
    TLandIso* land = code.isEmpty() ? nullptr : liste.FindByCode(code);
    // The name is tried both for an empty code and for an unknown one: an element with an unknown
    // code and the text "Frankreich" is still resolved if the list has that name.
    if (!land) {
        try {
            // An exception from the search by name counts as no hit, so one unknown country does
            // not stop the import of the student.
            land = liste.FindByBezeichnung(AXMLLandIso->Text());
        } catch (const Exception&) {
            land = nullptr;
        }
    }
    if (land)
        ALandIso = land;
}
