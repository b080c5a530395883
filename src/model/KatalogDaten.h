#pragma once
// TKatalogDaten: the catalogues the whole program shares (languages, countries, denominations, towns, support kinds
// ...), the school's sites and the school itself, each created and read when it is first asked for and kept until
// Leeren. A read that fails reaches the caller, and the list it created stays (empty), so the next call does not read
// again. Objects that refer to catalogue entries hold identifiers and resolve them through the Find functions, which
// use an index per list instead of walking it on every lookup; deleted entries are found too.
// TApplicationData owns one and hands its lists out through the accessors of the same names.
#include <memory>

class TAbschlussArt;
class TAbschlussArtenListe;
class TDienstbezeichnung;
class TDienstbezeichnungenListe;
class TFoerderung;
class TFoerderungenListe;
class THerkuenfteListe;
class THerkunft;
class TKonfession;
class TKonfessionenListe;
class TKrankenkasse;
class TKrankenkassenListe;
class TLaenderIsoListe;
class TLaenderListe;
class TLand;
class TLandIso;
class TLehraemterListe;
class TLehramt;
class TLehrmittelausleihe;
class TLehrmittelausleihenListe;
class TNachbarschulenListe;
class TOID;
class TOrt;
class TOrteListe;
class TProfil;
class TProfilListe;
class TSchule;
class TSchulform;
class TSchulformVorgaben;
class TSchulformVorgabensListe;
class TSchulformenListe;
class TSonderpaed;
class TSonderpaedListe;
class TSprache;
class TSprachenListe;
class TStandortListe;
class TtiObject;
class tNachbarschule;

class TKatalogDaten {
public:
    // Reads nothing.
    TKatalogDaten();
    ~TKatalogDaten();
    TKatalogDaten(const TKatalogDaten&) = delete;
    TKatalogDaten& operator=(const TKatalogDaten&) = delete;

    // The family lists read through "BezeichnungTask_Read", the others through "StandardTask_Read". Three are mended
    // once after their first read (old codes of earlier catalogues): Konfessionen, SonderpaedListe and Schulformen.
    TSprachenListe* Sprachen();
    TLaenderListe* Laender();
    TLaenderIsoListe* LaenderIso();
    TKonfessionenListe* Konfessionen();
    TKrankenkassenListe* Krankenkassen();
    TOrteListe* Orte();
    TFoerderungenListe* FoerderungenListe();
    TProfilListe* ProfilListe();
    TSonderpaedListe* SonderpaedListe();
    TDienstbezeichnungenListe* Dienstbezeichnungen();
    TAbschlussArtenListe* Abschlussarten();
    TSchulformenListe* Schulformen();
    TSchulformVorgabensListe* SchulformVorgabensListe();
    THerkuenfteListe* Herkuenfte();
    TLehraemterListe* Lehraemter();
    TNachbarschulenListe* NachbarschulenListe();
    TLehrmittelausleihenListe* Lehrmittelausleihen();
    // The school's sites ("StandardTask_Read").
    TStandortListe* StandortListe();
    // The school ("StandardTask_Read") with the lists it owns (attribute types, subjects, presets).
    TSchule* Schule();

    // The entry with that identifier of the catalogue (read on first use); nullptr for the null identifier and for
    // one that is not there.
    TSprache* FindSprache(const TOID& oid);
    TLand* FindLand(const TOID& oid);
    TLandIso* FindLandIso(const TOID& oid);
    TKonfession* FindKonfession(const TOID& oid);
    TKrankenkasse* FindKrankenkasse(const TOID& oid);
    TOrt* FindOrt(const TOID& oid);
    TFoerderung* FindFoerderung(const TOID& oid);
    TProfil* FindProfil(const TOID& oid);
    TSonderpaed* FindSonderpaed(const TOID& oid);
    TDienstbezeichnung* FindDienstbezeichnung(const TOID& oid);
    TAbschlussArt* FindAbschlussArt(const TOID& oid);
    TSchulform* FindSchulform(const TOID& oid);
    TSchulformVorgaben* FindSchulformVorgaben(const TOID& oid);
    THerkunft* FindHerkunft(const TOID& oid);
    TLehramt* FindLehramt(const TOID& oid);
    TLehrmittelausleihe* FindLehrmittelausleihe(const TOID& oid);
    tNachbarschule* FindNachbarschule(const TOID& oid);

    // Frees every list and the school, so that the next use reads them again.
    void Leeren();

    // Takes over a catalogue list or the school built elsewhere (tests, an import that fills a catalogue in memory)
    // in place of the one the next use would read; it counts as read. Raises for any other class.
    void Uebernehmen(std::unique_ptr<TtiObject> objekt);

private:
    struct TListen;
    std::unique_ptr<TListen> FListen;
};
