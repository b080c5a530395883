#pragma once
// TApplicationData: the object model's application-wide data, reached through AppData(). It holds, each in a part
// of its own: the catalogues with the school and its sites (TKatalogDaten), the program users and their rights
// (TBenutzerDaten, through which it is the program's rights provider), the record filter with its scripts
// (TFilterSkripte) and the loading and writing of photos (TFotoDaten); and itself the school years, the teachers,
// the pupils without a group, the read modes and the run-time switches. The accessors of the parts' functions
// stay here under their old names, so that callers can move to the parts one by one.
//
// Everything here runs on the user-interface thread.
#include "base/DateTime.h"
#include "base/Log.h"
#include "db/SqlConnection.h"
#include "model/BenutzerDaten.h"
#include "model/FilterSkripte.h"
#include "model/FotoDaten.h"
#include "model/KatalogDaten.h"
#include "model/RechteProvider.h"
#include "opf/Oid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TLehrerListe;
class TLehrerListeSichtbar;
class TSchuljahr;
class TSchuljahrListe;
class TSchuelerOhneZuordnungListe;
class TGruppe;
class TStringList;

// How deep a read goes; the read visitors ask the application data for each.
enum class ELesemodus {
    // Persons are read as full editable records (with their own lists); off while a year's branches are read for
    // the navigation tree only.
    PersonEditable,
    // The course-list reader goes on below the courses; off, it ends its walk after the list.
    NachKursWeiter,
    // The single-group reader goes on below the group; off, it ends its walk after the group.
    NachGruppeWeiter,
    // The addresses and contacts of persons are read along.
    AdressenKontakte,
};

// The right check that TBaseObject::Save asks: made the program's provider when it is created and none is set yet
// (a test or a tool that installs its own keeps it), given up again when it is freed.
class TApplicationData : public IRechteProvider {
public:
    // Reads nothing: every list is read on first use.
    TApplicationData();
    ~TApplicationData() override;
    TApplicationData(const TApplicationData&) = delete;
    TApplicationData& operator=(const TApplicationData&) = delete;

    // The parts.
    TKatalogDaten& KatalogDaten() { return *FKatalogDaten; }
    TBenutzerDaten& BenutzerDaten() { return *FBenutzerDaten; }
    TFilterSkripte& FilterSkripte() { return *FFilterSkripte; }
    const TFilterSkripte& FilterSkripte() const { return *FFilterSkripte; }
    const TFotoDaten& FotoDaten() const { return *FFotoDaten; }

    // The catalogues (TKatalogDaten).
    TSprachenListe* Sprachen() { return FKatalogDaten->Sprachen(); }
    TLaenderListe* Laender() { return FKatalogDaten->Laender(); }
    TLaenderIsoListe* LaenderIso() { return FKatalogDaten->LaenderIso(); }
    TKonfessionenListe* Konfessionen() { return FKatalogDaten->Konfessionen(); }
    TKrankenkassenListe* Krankenkassen() { return FKatalogDaten->Krankenkassen(); }
    TOrteListe* Orte() { return FKatalogDaten->Orte(); }
    TFoerderungenListe* FoerderungenListe() { return FKatalogDaten->FoerderungenListe(); }
    TProfilListe* ProfilListe() { return FKatalogDaten->ProfilListe(); }
    TSonderpaedListe* SonderpaedListe() { return FKatalogDaten->SonderpaedListe(); }
    TDienstbezeichnungenListe* Dienstbezeichnungen() { return FKatalogDaten->Dienstbezeichnungen(); }
    TAbschlussArtenListe* Abschlussarten() { return FKatalogDaten->Abschlussarten(); }
    TSchulformenListe* Schulformen() { return FKatalogDaten->Schulformen(); }
    TSchulformVorgabensListe* SchulformVorgabensListe() { return FKatalogDaten->SchulformVorgabensListe(); }
    THerkuenfteListe* Herkuenfte() { return FKatalogDaten->Herkuenfte(); }
    TLehraemterListe* Lehraemter() { return FKatalogDaten->Lehraemter(); }
    TNachbarschulenListe* NachbarschulenListe() { return FKatalogDaten->NachbarschulenListe(); }
    TLehrmittelausleihenListe* Lehrmittelausleihen() { return FKatalogDaten->Lehrmittelausleihen(); }
    TStandortListe* StandortListe() { return FKatalogDaten->StandortListe(); }
    TSchule* Schule() { return FKatalogDaten->Schule(); }

    // All school years, created empty with the application data (owning its years) and read by its users, or by
    // AktuellesSchuljahr when it is still unread.
    TSchuljahrListe* SchuljahrListe() { return FSchuljahrListe.get(); }
    // The running school year: the first year with the running flag, else the one with the greatest start year
    // (the first among equals); nullptr without years. Reads the list when it is unread.
    TSchuljahr* AktuellesSchuljahr();
    // The same year only when it carries the flag, else nullptr.
    TSchuljahr* SchuljahrAktuellGesetzt();

    // The pupils without a group, and those the CSV import builds; created empty with the application data (owning
    // their pupils) and filled by their users; Flush empties them.
    TSchuelerOhneZuordnungListe* SchuelerListe() { return FSchuelerListe.get(); }
    TSchuelerOhneZuordnungListe* SchuelerListeTemp() { return FSchuelerListeTemp.get(); }

    // The read modes the read visitors ask; each is on unless a TLesemodus scope switches it for one read.
    bool PersonEditable() const { return FPersonEditable; }
    bool NachKursWeiter() const { return FNachKursWeiter; }
    bool NachGruppeWeiter() const { return FNachGruppeWeiter; }
    bool AdressenKontakte() const { return FAdressenKontakte; }

    // Every teacher of the database, deleted ones included (posDeleted); created empty with the application data
    // (owning its teachers). ReadLehrerListe reads it with keys only ("StandardTask_ReadPK") and rebuilds the
    // visible list.
    TLehrerListe* LehrerListe() { return FLehrerListe.get(); }
    void ReadLehrerListe();
    // The teachers the navigation tree shows (TLehrer::Sichtbar with AbgaengerAusblenden), in list order; not
    // owning them. Rebuilt when still unread.
    TLehrerListeSichtbar* LehrerListeSichtbar();
    // Empties the visible list, reads the teacher list when it is unread, and takes every visible teacher.
    void AktualisiereLehrerListeSichtbar();
    // The option of the same name: teachers on leave, seconded or gone are hidden.
    bool AbgaengerAusblenden() const;
    // The grade level of the upper-school export, changed from the main window; 10 at start.
    int OberstufenExportJahrgang() const { return FOberstufenExportJahrgang; }
    void SetOberstufenExportJahrgang(int value) { FOberstufenExportJahrgang = value; }

    // The group of the pupils without a group: created on first use, never saved, identifier -1, posClean, no
    // branch.
    TGruppe* NullGruppe();

    // The application's record filter and its scripts per list kind (TFilterSkripte).
    TFilter& Filter() { return FFilterSkripte->Filter(); }
    bool FilterAktiv() const { return FFilterSkripte->FilterAktiv(); }
    void SetFilterAktiv(bool value) { FFilterSkripte->SetFilterAktiv(value); }
    QString GetFilterSchulgliederung() const { return FFilterSkripte->GetFilterSchulgliederung(); }
    QString GetFilterGruppen() const { return FFilterSkripte->GetFilterGruppen(); }
    QString GetFilterGruppeNull() const { return FFilterSkripte->GetFilterGruppeNull(); }
    QString GetFilterJahrgangsdaten() const { return FFilterSkripte->GetFilterJahrgangsdaten(); }
    QString GetFilterSchuelerOhnegruppe() const { return FFilterSkripte->GetFilterSchuelerOhnegruppe(); }
    QString GetFilterKursJahrgangsdaten() const { return FFilterSkripte->GetFilterKursJahrgangsdaten(); }
    QString GetFilterKursBelegungCount() const { return FFilterSkripte->GetFilterKursBelegungCount(); }
    QString GetFilterKursBelegungCount2() const { return FFilterSkripte->GetFilterKursBelegungCount2(); }
    QString GetFilterSchuelerFotosLoeschen() const { return FFilterSkripte->GetFilterSchuelerFotosLoeschen(); }
    static QString GetFilterBefristeteVorgaenge_Schuljahr() {
        return TFilterSkripte::GetFilterBefristeteVorgaenge_Schuljahr();
    }
    static QString GetFilterBefristeteVorgaenge_SchulGliederung() {
        return TFilterSkripte::GetFilterBefristeteVorgaenge_SchulGliederung();
    }
    static QString GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe() {
        return TFilterSkripte::GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
    }
    static QString GetFilterBefristeteVorgaenge_Gruppe() { return TFilterSkripte::GetFilterBefristeteVorgaenge_Gruppe(); }
    static QString GetFilterBefristeteVorgaenge_Kurs() { return TFilterSkripte::GetFilterBefristeteVorgaenge_Kurs(); }
    static QString GetFilterBefristeteVorgaenge_Kurs2() { return TFilterSkripte::GetFilterBefristeteVorgaenge_Kurs2(); }

    // The entry with that identifier of the catalogue (TKatalogDaten).
    TSprache* FindSprache(const TOID& oid) { return FKatalogDaten->FindSprache(oid); }
    TLand* FindLand(const TOID& oid) { return FKatalogDaten->FindLand(oid); }
    TLandIso* FindLandIso(const TOID& oid) { return FKatalogDaten->FindLandIso(oid); }
    TKonfession* FindKonfession(const TOID& oid) { return FKatalogDaten->FindKonfession(oid); }
    TKrankenkasse* FindKrankenkasse(const TOID& oid) { return FKatalogDaten->FindKrankenkasse(oid); }
    TOrt* FindOrt(const TOID& oid) { return FKatalogDaten->FindOrt(oid); }
    TFoerderung* FindFoerderung(const TOID& oid) { return FKatalogDaten->FindFoerderung(oid); }
    TProfil* FindProfil(const TOID& oid) { return FKatalogDaten->FindProfil(oid); }
    TSonderpaed* FindSonderpaed(const TOID& oid) { return FKatalogDaten->FindSonderpaed(oid); }
    TDienstbezeichnung* FindDienstbezeichnung(const TOID& oid) { return FKatalogDaten->FindDienstbezeichnung(oid); }
    TAbschlussArt* FindAbschlussArt(const TOID& oid) { return FKatalogDaten->FindAbschlussArt(oid); }
    TSchulform* FindSchulform(const TOID& oid) { return FKatalogDaten->FindSchulform(oid); }
    TSchulformVorgaben* FindSchulformVorgaben(const TOID& oid) { return FKatalogDaten->FindSchulformVorgaben(oid); }
    THerkunft* FindHerkunft(const TOID& oid) { return FKatalogDaten->FindHerkunft(oid); }
    TLehramt* FindLehramt(const TOID& oid) { return FKatalogDaten->FindLehramt(oid); }
    TLehrmittelausleihe* FindLehrmittelausleihe(const TOID& oid) { return FKatalogDaten->FindLehrmittelausleihe(oid); }
    tNachbarschule* FindNachbarschule(const TOID& oid) { return FKatalogDaten->FindNachbarschule(oid); }

    // Program users and their rights (TBenutzerDaten).
    tBenutzerListe* Benutzerliste() { return FBenutzerDaten->Benutzerliste(); }
    tRollenListe* Rollen() { return FBenutzerDaten->Rollen(); }
    void LeseBenutzerliste() { FBenutzerDaten->LeseBenutzerliste(); }
    int ConnectBenutzer() { return FBenutzerDaten->ConnectBenutzer(); }
    tBenutzer* Benutzer() const { return FBenutzerDaten->Benutzer(); }
    const TOID& BenutzerOID() const { return FBenutzerDaten->BenutzerOID(); }
    const QString& BenutzerPasswort() const { return FBenutzerDaten->BenutzerPasswort(); }
    void SetBenutzerPasswort(const QString& value) { FBenutzerDaten->SetBenutzerPasswort(value); }
    tRechteListe* Rechte() { return FBenutzerDaten->Rechte(); }
    bool HatRecht(int recht) const override { return FBenutzerDaten->HatRecht(recht); }
    bool RechtErlaubt(int tag) const { return FBenutzerDaten->RechtErlaubt(tag); }
    tConfig& Config() { return FBenutzerDaten->Config(); }
    tConfig& ConfigMitarbeiter() { return FBenutzerDaten->ConfigMitarbeiter(); }
    tConfig& ConfigRolle() { return FBenutzerDaten->ConfigRolle(); }

    // Run-time switches, kept for the process only.
    // The wait cursor while data are loaded: on when a command-line argument is "/mouseon" (any case).
    bool ShowMouseWhileLoading() const { return FShowMouseWhileLoading; }
    void SetShowMouseWhileLoading(bool value) { FShowMouseWhileLoading = value; }
    // The dates the promotion and admission dialogs propose and store the user's last choice back into; the
    // moment the application data were created.
    TDateTime GlobalWechseldatum() const { return FGlobalWechseldatum; }
    void SetGlobalWechseldatum(TDateTime value) { FGlobalWechseldatum = value; }
    TDateTime GlobalAbgangsdatum() const { return FGlobalAbgangsdatum; }
    void SetGlobalAbgangsdatum(TDateTime value) { FGlobalAbgangsdatum = value; }
    TDateTime GlobalAufnahmeDatum() const { return FGlobalAufnahmeDatum; }
    void SetGlobalAufnahmeDatum(TDateTime value) { FGlobalAufnahmeDatum = value; }
    // Close without the confirmation question (after the logged-in user's own account was changed).
    bool VerkoBeendenOhneNachfragen() const { return FVerkoBeendenOhneNachfragen; }
    void SetVerkoBeendenOhneNachfragen(bool value) { FVerkoBeendenOhneNachfragen = value; }
    // The exchange format's address mapper creates missing towns without asking (the CSV import's switch).
    bool OrtNeuAutoAnlegen() const { return FOrtNeuAutoAnlegen; }
    void SetOrtNeuAutoAnlegen(bool value) { FOrtNeuAutoAnlegen = value; }
    // How many report help identifiers FindBerichtsHilfeID found and did not find; the main window resets them.
    int BerichtsHilfeGefunden() const { return FBerichtsHilfeGefunden; }
    int BerichtsHilfeNichtGefunden() const { return FBerichtsHilfeNichtGefunden; }
    void ResetBerichtsHilfeZaehler() { FBerichtsHilfeGefunden = FBerichtsHilfeNichtGefunden = 0; }
    // The object model's logger, "ObjectModel".
    TLogger Log() const;

    // Reads the report help identifiers (lines HELP_<name>=<number>) from "BerichtshilfeID.txt" in `verzeichnis`
    // when the file is there; AppData does it with the options' ReportPath when it creates the singleton.
    void LadeBerichtsHilfeIDs(const QString& verzeichnis);
    // The help context number of a report file: its name without extension, "-" and "_" removed, looked up as
    // "HELP_<name>" without regard to case; 0 when there is none or its value is no integer. Counts either way.
    int FindBerichtsHilfeID(const QString& berichtsDatei);

    // "Version <program version with release and build>/<database major>.<minor>", the database's version read
    // from its `info` row; just "Version <program version>" when that read fails.
    QString VersionAsString() const;
    QString VersionAsString(const TSqlConnectionParams& params) const;
    // The same read on an open connection of the caller's (the report view's session), which saves a connect.
    QString VersionAsString(TSqlConnection& connection) const;

    // Photos (TFotoDaten), gated by the logged-in user's rights.
    void LoadFoto(const QString& datei, TPerson& person, IUserInteraction& ui, IBildKomprimierung* komprimierung,
                  const std::function<void(const QImage&)>& anzeigen = {}) {
        FFotoDaten->LoadFoto(datei, person, ui, komprimierung, anzeigen);
    }
    void ExportFoto(const QString& pfadOhneEndung, const TPerson& person, IUserInteraction& ui) {
        FFotoDaten->ExportFoto(pfadOhneEndung, person, ui);
    }

    // Frees the catalogue lists and the school and empties the school years (unread again), so that the next use
    // reads them again (before imports, restores and on refresh), and forgets the cached rights. With users: also
    // the program users and roles.
    void Flush(bool mitBenutzern = false);

    // Takes over a catalogue list or the school built elsewhere (TKatalogDaten::Uebernehmen).
    void Uebernehmen(std::unique_ptr<TtiObject> objekt);

private:
    friend class TLesemodus;
    bool& Modus(ELesemodus modus);

    std::unique_ptr<TKatalogDaten> FKatalogDaten;
    std::unique_ptr<TBenutzerDaten> FBenutzerDaten;
    std::unique_ptr<TFilterSkripte> FFilterSkripte;
    std::unique_ptr<TFotoDaten> FFotoDaten;
    std::unique_ptr<TSchuljahrListe> FSchuljahrListe;
    std::unique_ptr<TSchuelerOhneZuordnungListe> FSchuelerListe, FSchuelerListeTemp;
    std::unique_ptr<TGruppe> FNullGruppe;
    bool FPersonEditable = true;
    bool FNachKursWeiter = true;
    bool FNachGruppeWeiter = true;
    bool FAdressenKontakte = true;
    int FOberstufenExportJahrgang = 10;
    std::unique_ptr<TLehrerListe> FLehrerListe;
    std::unique_ptr<TLehrerListeSichtbar> FLehrerListeSichtbar;
    bool FShowMouseWhileLoading = false;
    TDateTime FGlobalWechseldatum, FGlobalAbgangsdatum, FGlobalAufnahmeDatum;
    bool FVerkoBeendenOhneNachfragen = false;
    bool FOrtNeuAutoAnlegen = false;
    int FBerichtsHilfeGefunden = 0;
    int FBerichtsHilfeNichtGefunden = 0;
    std::unique_ptr<TStringList> FBerichtsHilfeIDs;
};

// The singleton, created on first use.
TApplicationData& AppData();

// A read mode switched for one scope: sets the mode of the singleton and puts back the value it found when the
// scope ends, also when the read in it throws; nested scopes restore in turn. A scope must not outlive the
// application data (FreeAppData inside it is a fault).
class TLesemodus {
public:
    TLesemodus(ELesemodus modus, bool wert);
    ~TLesemodus();
    TLesemodus(const TLesemodus&) = delete;
    TLesemodus& operator=(const TLesemodus&) = delete;

private:
    bool& FModus;
    const bool FVorher;
};
// Frees the singleton and the settings stores (log-off, change of database); the next AppData() builds a fresh one,
// so no list and no cached setting survives.
void FreeAppData();
