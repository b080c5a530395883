#pragma once
// The person of an exchange file and what hangs below it, in both directions: names and birth data, addresses
// with their places, the photo and the contacts. Stateless; the first argument is the target of the copy.
#include "exchange/ImportExportTypes.h"
#include "exchange/VerkoXML.h"

class TAdressenListe;
class TBild;
class TKontakteListe;
class TOrt;
class TPerson;

class TPersonXMLMapper {
public:
    static void ObjToXML(const IXMLPerson& AXMLPerson, TPerson* APerson);
    // bAppend: a person already stored: read completely unless it is new; only the contacts are merged. Otherwise
    // names, birth data, addresses, photo and contacts are replaced.
    static void XMLToObj(TPerson& APerson, const IXMLPerson& AXMLPerson, bool bAppend, TXMLImportKontext& AKontext);
};

class TAdressenXMLMapper {
public:
    static void ObjToXML(const IXMLAdressen& AXMLAdressen, TAdressenListe* AAdressen);
    // Replaces the addresses; one without a place of non-empty name is dropped. Places not in the catalogue are
    // created there (saved through the catalogue at once) without asking when OrtNeuAutoAnlegen is set, else
    // after the user's Yes.
    static void XMLToObj(TAdressenListe& AAdressen, const IXMLAdressen& AXMLAdressen, TXMLImportKontext& AKontext);
};

class TOrtXMLMapper {
public:
    static void ObjToXML(const IXMLOrt& AXMLOrt, const TOrt* AOrt);
};

class TBildXMLMapper {
public:
    // Both take the person element that holds `bild`.
    static void ObjToXML(const IXMLPerson& AXMLPerson, TBild* ABild);
    // The photo becomes the kind its first bytes show (JPEG or bitmap); EInvalidGraphic for anything else.
    // Without `bild` a photo loses its picture.
    static void XMLToObj(TBild& ABild, const IXMLPerson& AXMLPerson, const QString& APersonId);
};

class TKontakteXMLMapper {
public:
    static void ObjToXML(const IXMLKontakte& AXMLKontakte, TKontakteListe* AKontakte);
    // bAbgleich: merge (a stored contact of the same text, case-sensitive, and kind takes only the main-contact
    // flag), else replace. "Unbekannter Typ für Kontakt." for a kind outside the four.
    static void XMLToObj(TKontakteListe& AKontakte, const IXMLKontakte& AXMLKontakte, bool bAbgleich);
};
