#pragma once
// A pupil's year record of an exchange file and its course enrolments and special needs, in both directions.
// Stateless; the first argument is the target of the copy.
#include "exchange/ImportExportTypes.h"
#include "exchange/VerkoXML.h"

class TBelegungenListe;
class TJahrgangsdaten;
class TJGDSonderpaedListe;
class TSchuelerJahrgangsdaten;

class TJahrgangsdatenXMLMapper {
public:
    static void ObjToXML(const IXMLJahrgangsdaten& AXMLJahrgangsdaten, TSchuelerJahrgangsdaten* AJahrgangsdaten);
    // BelegungenZufuegen: the record's own values stay, the file's enrolments and special needs are added;
    // otherwise the values are taken over and the enrolments replaced. A record without end date in the file (an
    // open record of the sending school) becomes "Übergang" ending today.
    static void XMLToObj(TSchuelerJahrgangsdaten& AJahrgangsdaten, const IXMLJahrgangsdaten& AXMLJahrgangsdaten,
                         bool BelegungenZufuegen, TXMLImportKontext& AKontext);
};

class TBelegungenXMLMapper {
public:
    static void ObjToXML(const IXMLBelegungen& AXMLBelegungen, TBelegungenListe* ABelegungen);
    // The subject is the school's subject of the same key, else of the same designation (both exactly); an
    // enrolment without one is dropped.
    static void XMLToObj(TBelegungenListe& ABelegungen, const IXMLBelegungen& AXMLBelegungen, bool Zufuegen);
};

class TSonderpaedBedarfeXMLMapper {
public:
    static void ObjToXML(const IXMLJahrgangsdaten_sonderpaedbedarfe& AXMLSonderpaedBedarfe,
                         TJGDSonderpaedListe* cJGDSonderpaedListe);
    // Each text names a special-needs catalogue entry by its designation exactly; texts without one are dropped.
    static void XMLToObj(TJGDSonderpaedListe& cJGDSonderpaedListe,
                         const IXMLJahrgangsdaten_sonderpaedbedarfe& AXMLSonderpaedBedarfe);
};
