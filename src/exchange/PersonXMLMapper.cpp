/*
 * Walks the exchange elements and the object model side by side, field by field, with the person
 * mapper handing the addresses, photo and contacts to the mappers further down. On export, list
 * items marked for deletion are left out. On import, a replaced list has its old items marked
 * deleted before new ones are added, so a later save can carry out both; the person itself is not
 * saved here. A null element or object on entry means nothing to copy, and the mapper returns
 * without a change.
 */
#include "exchange/PersonXMLMapper.h"

#include "base/Exception.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/ListFinder.h"
#include "model/ObjectHelpers.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/Person.h"

namespace {

// Lists still unread are read before they are written out.
// Marks every item of an owned list for deletion (never-stored items drop out at once).
void AlleLoeschen(TtiObjectList& liste) {
    // Runs from the end because a never-stored item leaves the list as soon as it is marked. Going
    // forward, removing item 0 of three would move the second into its place and the loop would
    // skip it.
    for (int i = liste.Count() - 1; i >= 0; --i)
        liste.Items(i)->SetDeleted(true);
}

const QString cUnbekannterKontakt = QStringLiteral("Unbekannter Typ für Kontakt.");

// Gives one message for both kinds of bad input: a type the element cannot convert, and a valid
// enum value outside the four that NeuerKontakt can build.
TKontaktArt KontaktArt(const TXMLKontakt& kontakt) {
    TKontaktArt art;
    try {
        art = kontakt.Typ();
    } catch (const EConvertError&) {
        throw Exception(cUnbekannterKontakt);
    }
    if (art != kaTelefon && art != kaEMail && art != kaBank && art != kaFax)
        throw Exception(cUnbekannterKontakt);
    return art;
}

// Creates the subclass that fits the kind. The caller owns the contact until it passes it to Add.
std::unique_ptr<TKontakt> NeuerKontakt(TKontaktArt art, TKontakteListe& liste) {
    switch (art) {
    case kaTelefon:
        return TtiObject::CreateNew<TTelefonKontakt>(&liste);
    case kaEMail:
        return TtiObject::CreateNew<TEMailKontakt>(&liste);
    case kaBank:
        return TtiObject::CreateNew<TBankKontakt>(&liste);
    case kaFax:
        return TtiObject::CreateNew<TFaxKontakt>(&liste);
    }
    // Reached only for a kind outside the four cases, which KontaktArt has already refused.
    throw Exception(cUnbekannterKontakt);
}

} // namespace

void TPersonXMLMapper::ObjToXML(const IXMLPerson& AXMLPerson, TPerson* APerson) {
    if (!APerson || !AXMLPerson)
        return;
    AXMLPerson->SetRufname(APerson->Rufname());
    // Left empty because the name goes out as `rufname`; the import looks at `vorname` only when
    // `rufname` is empty.
    AXMLPerson->SetVorname(QString());
    AXMLPerson->SetVornamen(APerson->Vornamen());
    AXMLPerson->SetNachname(APerson->Nachname());
    AXMLPerson->SetAdelstitel(APerson->AdelsTitel());
    AXMLPerson->SetAkadtitel(APerson->AkadTitel());
    AXMLPerson->SetNamenszusatz(APerson->Namenszusatz());
    AXMLPerson->SetGeburtsdatum(APerson->Geburtsdatum());
    AXMLPerson->SetGeschlecht(APerson->Geschlecht());
    TAdressenXMLMapper::ObjToXML(AXMLPerson->Adressen(), APerson->Adressen());
    TBildXMLMapper::ObjToXML(AXMLPerson, APerson->Bild());
    TKontakteXMLMapper::ObjToXML(AXMLPerson->Kontakte(), APerson->Kontakte());
}

void TPersonXMLMapper::XMLToObj(TPerson& APerson, const IXMLPerson& AXMLPerson, bool bAppend,
                                TXMLImportKontext& AKontext) {
    if (!AXMLPerson)
        return;
    if (bAppend) {
        // The merge compares against the contacts in memory, so a stored person must be loaded
        // with its children first. Otherwise a contact it already has would look missing and be
        // added again. A new person has no stored row to read.
        if (APerson.ObjectState() != posCreate) {
            APerson.Read();
            APerson.EnsureChildrenLoaded();
        }
        if (IXMLKontakte kontakte = AXMLPerson->Kontakte())
            TKontakteXMLMapper::XMLToObj(*APerson.Kontakte(), kontakte, true);
        return;
    }
    // Older files carry the first name in `vorname`.
    APerson.SetRufname(AXMLPerson->Vorname());
    // A filled `rufname` wins: `vorname` "Anna" with `rufname` "Anni" gives "Anni", and with an
    // empty `rufname` it stays "Anna".
    if (!AXMLPerson->Rufname().isEmpty())
        APerson.SetRufname(AXMLPerson->Rufname());
    APerson.SetVornamen(AXMLPerson->Vornamen());
    APerson.SetNachname(AXMLPerson->Nachname());
    // `titel` is used only when `adelstitel` is empty.
    APerson.SetAdelsTitel(AXMLPerson->Adelstitel().isEmpty() ? AXMLPerson->Titel() : AXMLPerson->Adelstitel());
    APerson.SetAkadTitel(AXMLPerson->Akadtitel());
    APerson.SetNamenszusatz(AXMLPerson->Namenszusatz());
    APerson.SetGeburtsdatum(AXMLPerson->Geburtsdatum());
    APerson.SetGeschlecht(AXMLPerson->Geschlecht());
    // When replacing, a missing element counts as an empty list. The mapper returns early on a
    // null element, so the old addresses have to be marked here.
    if (IXMLAdressen adressen = AXMLPerson->Adressen())
        TAdressenXMLMapper::XMLToObj(*APerson.Adressen(), adressen, AKontext);
    else
        AlleLoeschen(*APerson.Adressen());
    // With no picture object on the person, the photo in the file is passed over.
    if (APerson.Bild())
        TBildXMLMapper::XMLToObj(*APerson.Bild(), AXMLPerson, APerson.OID().AsString());
    if (IXMLKontakte kontakte = AXMLPerson->Kontakte())
        TKontakteXMLMapper::XMLToObj(*APerson.Kontakte(), kontakte, false);
    else
        AlleLoeschen(*APerson.Kontakte());
}

void TAdressenXMLMapper::ObjToXML(const IXMLAdressen& AXMLAdressen, TAdressenListe* AAdressen) {
    if (!AAdressen || !AXMLAdressen)
        return;
    ReadIfEmpty(*AAdressen);
    for (TAdresse* adresse : *AAdressen) {
        if (adresse->Deleted())
            continue;
        IXMLAdresse xml = AXMLAdressen->Add();
        // Only 1 and 2 have a flag. Any other number, say 3, is written with both flags false and
        // comes back as 0.
        xml->SetHauptwohnsitz(adresse->WohnsitzNr() == 1);
        xml->SetZweitwohnsitz(adresse->WohnsitzNr() == 2);
        xml->SetOpnv(adresse->OPNV());
        // The street is written only beside a named place, since the import drops an address
        // without one.
        bool mitOrt = false;
        if (const TOrt* ort = adresse->Ort()) {
            IXMLOrt xmlOrt = xml->Ort();
            TOrtXMLMapper::ObjToXML(xmlOrt, ort);
            mitOrt = !xmlOrt->Name().isEmpty();
        }
        xml->SetStrasse(mitOrt ? adresse->Strasse() : QString());
    }
}

void TAdressenXMLMapper::XMLToObj(TAdressenListe& AAdressen, const IXMLAdressen& AXMLAdressen,
                                  TXMLImportKontext& AKontext) {
    if (!AXMLAdressen)
        return;
    // Must come before the loop; afterwards it would mark the new addresses too.
    AlleLoeschen(AAdressen);
    for (int i = 0; i < AXMLAdressen->Count(); ++i) {
        IXMLAdresse xml = AXMLAdressen->Get(i);
        auto adresse = TtiObject::CreateNew<TAdresse>(&AAdressen);
        // If both flags are set, the main residence wins and the number is 1.
        adresse->SetWohnsitzNr(xml->Hauptwohnsitz() ? 1 : xml->Zweitwohnsitz() ? 2 : 0);
        adresse->SetOPNV(xml->Opnv());
        // Stays null when the address has no `ort` element, which leads to the drop below. The
        // unfinished address is then freed by its unique_ptr.
        TOrt* ort = nullptr;
        if (IXMLOrt xmlOrt = xml->Ort()) {
            TApplicationData& appData = AppData();
            ort = TListFinder::Find(xmlOrt->Plz(), xmlOrt->Name(), appData.OrtNeuAutoAnlegen() ? nfoCreate : nfoAskUser,
                                    true, *appData.Orte(), xmlOrt->Landkreis(), xmlOrt->Ortsteil(), AKontext.UI);
        }
        if (!ort || ort->Name().isEmpty())
            continue; // an address without place is dropped
        adresse->SetOrt(ort);
        adresse->SetStrasse(xml->Strasse());
        AAdressen.Add(std::move(adresse));
    }
}

void TOrtXMLMapper::ObjToXML(const IXMLOrt& AXMLOrt, const TOrt* AOrt) {
    if (!AOrt || !AXMLOrt)
        return;
    // District and, below, the part of the place are set only when filled; name and postcode are
    // set even when empty.
    if (!AOrt->Landkreis().isEmpty())
        AXMLOrt->SetLandkreis(AOrt->Landkreis());
    AXMLOrt->SetName(AOrt->Name());
    if (!AOrt->Ortsteil().isEmpty())
        AXMLOrt->SetOrtsteil(AOrt->Ortsteil());
    AXMLOrt->SetPlz(AOrt->PLZ());
}

void TBildXMLMapper::ObjToXML(const IXMLPerson& AXMLPerson, TBild* ABild) {
    if (!ABild || !AXMLPerson)
        return;
    // A photo is read with its person's row and has no read of its own: one left empty there has no row, and a
    // read of it would only run every reader of the framework over it, once for each person of the file.
    // The stored bytes are the picture's own stream form: a JPEG stays JPEG, a bitmap a bitmap.
    if (!ABild->HasData())
        return;
    AXMLPerson->Bild()->SetText(EncodeBildText(ABild->Data()));
}

void TBildXMLMapper::XMLToObj(TBild& ABild, const IXMLPerson& AXMLPerson, const QString& APersonId) {
    if (!AXMLPerson)
        return;
    // Clearing is for a missing element only; one that is present goes to the decoder whatever its
    // text.
    if (IXMLBild bild = AXMLPerson->Bild()) {
        TBildHelper::ReadFromStream(DecodeBildText(bild->Text()), ABild, APersonId);
        return;
    }
    if (ABild.HasData())
        ABild.Clear();
}

void TKontakteXMLMapper::ObjToXML(const IXMLKontakte& AXMLKontakte, TKontakteListe* AKontakte) {
    if (!AKontakte || !AXMLKontakte)
        return;
    ReadIfEmpty(*AKontakte);
    for (TKontakt* kontakt : *AKontakte) {
        if (kontakt->Deleted())
            continue;
        IXMLKontakt xml = AXMLKontakte->Add();
        xml->SetTyp(kontakt->Art());
        xml->SetText(kontakt->Adresse());
        xml->SetHauptkontakt(kontakt->Hauptkontakt());
    }
}

void TKontakteXMLMapper::XMLToObj(TKontakteListe& AKontakte, const IXMLKontakte& AXMLKontakte, bool bAbgleich) {
    if (!AXMLKontakte)
        return;
    if (!bAbgleich)
        AlleLoeschen(AKontakte);
    for (int i = 0; i < AXMLKontakte->Count(); ++i) {
        IXMLKontakt xml = AXMLKontakte->Get(i);
        // Checked before anything is matched or created, so a contact of unknown kind never
        // reaches the list.
        const TKontaktArt art = KontaktArt(*xml);
        const QString text = xml->Text();
        if (bAbgleich) {
            TKontakt* vorhanden = nullptr;
            // The search also covers contacts added earlier in this loop, so the same contact
            // twice in a file is added once when merging; when replacing, both are added. Deleted
            // ones do not match, so such a contact is created anew.
            for (TKontakt* kontakt : AKontakte)
                if (!kontakt->Deleted() && kontakt->Adresse() == text && kontakt->Art() == art) {
                    vorhanden = kontakt;
                    break;
                }
            if (vorhanden) {
                // The file's flag overwrites the stored one in both directions, so false takes the
                // main-contact mark away. Stored contacts the file does not mention stay as they
                // are.
                vorhanden->SetHauptkontakt(xml->Hauptkontakt());
                continue;
            }
        }
        std::unique_ptr<TKontakt> kontakt = NeuerKontakt(art, AKontakte);
        kontakt->SetAdresse(text);
        kontakt->SetHauptkontakt(xml->Hauptkontakt());
        AKontakte.Add(std::move(kontakt));
    }
}
