#pragma once
// One pupil of an exchange file with everything that belongs to it, in both directions; the guardians, the
// time-limited procedures and the country elements beside it. The import decides which catalogue entry, which
// stored guardian and which stored year record an element stands for. Stateless; the first argument is the
// target of the copy.
#include "exchange/ImportExportTypes.h"
#include "exchange/VerkoXML.h"

class TBefristeteVorgaengeListe;
class TLandIso;
class TSchueler;
class TSchuelerJahrgangsdaten;
class TSchuelerJahrgangsdatenListe;
class TVerantwortlicher;

class TSchuelerXMLMapper {
public:
    static void ObjToXML(const IXMLSchueler& AXMLSchueler, TSchueler* ASchueler);
    // cStammdaten: master data and year records, else only the year records and what is always added (the
    // time-limited procedures, origin, next school form). IdentUebernehmen false (a pupil imported as new after
    // "Neuer Schüler"): the file's ident number is not taken; the pupil gets a new one when it is saved. Saves the
    // pupil with all it owns; catalogue entries created on the way are saved through their catalogues at once.
    static void XMLToObj(TSchueler& ASchueler, const IXMLSchueler& AXMLSchueler, bool cStammdaten,
                         TXMLImportKontext& AKontext, bool IdentUebernehmen = true);
    // The same up to the save: the pupil mapped and its texts checked against the columns (ETextZuLang), not saved.
    // True when the file's ident number was taken, so that the sequence is raised to it once the pupil is saved.
    static bool Abbilden(TSchueler& ASchueler, const IXMLSchueler& AXMLSchueler, bool cStammdaten,
                         TXMLImportKontext& AKontext, bool IdentUebernehmen = true);
    // The first of the first MaxEntries records with the element's branch and group designation (both exactly).
    static TSchuelerJahrgangsdaten* SucheJahrgangsdaten(const IXMLJahrgangsdaten& AXMLJahrgangsdaten,
                                                        TSchuelerJahrgangsdatenListe& AJahrgangsdatenListe,
                                                        int MaxEntries);
};

class TVerantwortlicherXMLMapper {
public:
    static void ObjToXML(const IXMLVerantwortlicher& AXMLVerantwortlicher, TVerantwortlicher* AVerantwortlicher);
    static void XMLToObj(TVerantwortlicher& AVerantwortlicher, const IXMLVerantwortlicher& AXMLVerantwortlicher,
                         bool bAppend, TXMLImportKontext& AKontext);
};

class TBefristeterVorgangXMLMapper {
public:
    static void ObjToXML(const IXMLbefristetevorgaenge& AXMLBefristeteVorgaenge,
                         TBefristeteVorgaengeListe* ABefristeteVorgaenge);
    // Appends every procedure of the file; stored ones stay.
    static void XMLToObj(TBefristeteVorgaengeListe& ABefristeteVorgaenge,
                         const IXMLbefristetevorgaenge& AXMLBefristeteVorgaenge);
};

class TLandIsoXMLMapper {
public:
    static void ObjToXML(const IXMLLandIso& AXMLLandIso, const TLandIso* ALandIso);
    // ALandIso becomes the ISO country of the element's code (ignoring case), else of its text as first or second
    // designation; unchanged when there is none.
    static void XMLToObj(TLandIso*& ALandIso, const IXMLLandIso& AXMLLandIso);
};
