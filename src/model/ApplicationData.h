#pragma once
// TApplicationData: the object model's application-wide data, reached through AppData(). It owns the lists that
// the whole program shares (the catalogues, the school with the presets of its school forms, school years and
// teachers), the program users and roles, the logged-in user with the cached numbers of his rights, and decides
// every rights question.
//
// Each catalogue list is created (owning its entries) and read when it is first asked for, and kept until Flush
// or FreeAppData; a read that fails reaches the caller, and the list it created stays (empty), so the next call
// does not read again. Objects that refer to catalogue entries hold identifiers and resolve them through the Find
// functions, which use an index per list instead of walking it on every lookup; deleted entries are found too.
//
// Everything here runs on the user-interface thread.
#include "base/DateTime.h"
#include "base/Log.h"
#include "db/SqlConnection.h"
#include "model/RechteProvider.h"
#include "opf/Oid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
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
class TLehrerListe;
class TLehrerListeSichtbar;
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
class TSchuljahr;
class TSchuljahrListe;
class TSchuelerOhneZuordnungListe;
class TSonderpaed;
class TSonderpaedListe;
class TSprache;
class TSprachenListe;
class TStandortListe;
class IBildKomprimierung;
class IUserInteraction;
class QImage;
class TFilter;
class TGruppe;
class TPerson;
class TStringList;
class tConfig;
class TtiObject;
class tBenutzer;
class tBenutzerListe;
class tNachbarschule;
class tRechteListe;
class tRollenListe;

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

    // The catalogues. The family lists read through "BezeichnungTask_Read", the others through
    // "StandardTask_Read". Three are mended once after their first read (old codes of earlier catalogues):
    // Konfessionen, SonderpaedListe and Schulformen.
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
    // The school's sites, read on first use ("StandardTask_Read").
    TStandortListe* StandortListe();
    // The school, read on first use ("StandardTask_Read") with the lists it owns (attribute types, subjects,
    // presets).
    TSchule* Schule();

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

    // The application's record filter; while it is active, the read visitors of branches, groups, year records and
    // enrolments and the counts run its statements in place of their own.
    TFilter& Filter() { return *FFilter; }
    bool FilterAktiv() const;
    void SetFilterAktiv(bool value);
    // The filter's script of each list kind (the list's own parameters, SchuljahrId ..., are bound by the caller,
    // the filter's by TFilter::BindParams); empty while the filter is inactive, so that no caller runs the
    // statement of a filter the user switched off.
    QString GetFilterSchulgliederung() const;
    QString GetFilterGruppen() const;
    QString GetFilterGruppeNull() const;
    QString GetFilterJahrgangsdaten() const;
    QString GetFilterSchuelerOhnegruppe() const;
    QString GetFilterKursJahrgangsdaten() const;
    QString GetFilterKursBelegungCount() const;
    QString GetFilterKursBelegungCount2() const;
    QString GetFilterSchuelerFotosLoeschen() const;
    // The fixed conditions that drop pupils away today, whether or not the filter is active.
    static QString GetFilterBefristeteVorgaenge_Schuljahr();
    static QString GetFilterBefristeteVorgaenge_SchulGliederung();
    static QString GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
    static QString GetFilterBefristeteVorgaenge_Gruppe();
    static QString GetFilterBefristeteVorgaenge_Kurs();
    static QString GetFilterBefristeteVorgaenge_Kurs2();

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

    // Program users and their rights. The user list and the roles read through "BenutzerTask_Read"; the roles once,
    // when the list is still unread.
    tBenutzerListe* Benutzerliste() { return FBenutzerliste.get(); }
    tRollenListe* Rollen();
    // Reads the roles when they are unread, reads the user list again and lets the rights be read again.
    void LeseBenutzerliste();
    // Logs in the program user named in the options (BenutzerName, the name without regard to case, and
    // BenutzerPassword, compared exactly): the user's identifier; 0 when no user has that name or the password
    // differs; -2 when the user's stored password is empty (such a user never logs in). The login stamps LastLogin
    // and saves the user first; only when that succeeded is he the logged-in user, with his identifier in the
    // options' BenutzerID.
    int ConnectBenutzer();
    // The logged-in user of the user list; nullptr while nobody is logged in.
    tBenutzer* Benutzer() const;
    const TOID& BenutzerOID() const { return FBenutzerOID; }
    // The logged-in user's password in clear text, set at login and when he changes it.
    const QString& BenutzerPasswort() const { return FBenutzerPasswort; }
    void SetBenutzerPasswort(const QString& value) { FBenutzerPasswort = value; }
    // The logged-in user's rights, read when unread, and now the cached right numbers; nullptr without a logged-in
    // user.
    tRechteListe* Rechte();
    // Whether the logged-in user holds the right with exactly this number (right 1 is not all rights here); false
    // while nobody is logged in. Answers from the cached numbers once they are read.
    bool HatRecht(int recht) const override;
    // The rule by which commands, frames and dialogs are gated (::RechtErlaubt with this provider): an item with this
    // Tag may stay enabled when the tag is 0, or the user holds right 1 or the right of that number. SetzeRecht in
    // the shell applies it to widgets, actions and menus.
    bool RechtErlaubt(int tag) const;

    // The settings stores: the global one; the logged-in user's; the one of his role. The last two are the global
    // store while nobody is logged in.
    tConfig& Config();
    tConfig& ConfigMitarbeiter();
    tConfig& ConfigRolle();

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

    // Loads a picture file into the person's picture (right 3 needed, else the warning and nothing changes):
    // ".jpg"/".jpeg" under 200 KB (204800 bytes) as they are, larger ones and ".bmp" files through `komprimierung`
    // (may be null: nothing is compressed); a bitmap the user does not compress stays a bitmap when it is under
    // 200 KB, anything else over the limit is refused with a message and leaves the person without picture.
    // Other formats Qt reads become JPEG; an unreadable file raises "Unbekanntes Grafikformat." with the formats
    // and changes nothing; later failures empty the picture and are raised. `anzeigen` (may be empty) gets it.
    void LoadFoto(const QString& datei, TPerson& person, IUserInteraction& ui, IBildKomprimierung* komprimierung,
                  const std::function<void(const QImage&)>& anzeigen = {});
    // Writes the person's picture to `pfadOhneEndung` + ".jpg" or ".bmp" after asking before overwriting; needs
    // right 3 for a person with a picture; a person without one gives nothing. A file that cannot be written
    // raises.
    void ExportFoto(const QString& pfadOhneEndung, const TPerson& person, IUserInteraction& ui);

    // Frees the catalogue lists and the school and empties the school years (unread again), so that the next use
    // reads them again (before imports, restores and on refresh), and forgets the cached rights. With users: also
    // the program users and roles.
    void Flush(bool mitBenutzern = false);

    // Takes over a catalogue list or the school built elsewhere (tests, an import that fills a catalogue in
    // memory) in place of the one the next use would read; it counts as read. Raises for any other class.
    void Uebernehmen(std::unique_ptr<TtiObject> objekt);

private:
    friend class TLesemodus;
    bool& Modus(ELesemodus modus);

    struct TKataloge;
    std::unique_ptr<TKataloge> FKataloge;
    std::unique_ptr<TSchuljahrListe> FSchuljahrListe;
    std::unique_ptr<TSchuelerOhneZuordnungListe> FSchuelerListe, FSchuelerListeTemp;
    std::unique_ptr<TFilter> FFilter;
    std::unique_ptr<TGruppe> FNullGruppe;
    bool FPersonEditable = true;
    bool FNachKursWeiter = true;
    bool FNachGruppeWeiter = true;
    bool FAdressenKontakte = true;
    int FOberstufenExportJahrgang = 10;
    std::unique_ptr<TLehrerListe> FLehrerListe;
    std::unique_ptr<TLehrerListeSichtbar> FLehrerListeSichtbar;
    std::unique_ptr<tBenutzerListe> FBenutzerliste;
    std::unique_ptr<tRollenListe> FRollen;
    TOID FBenutzerOID;
    QString FBenutzerPasswort;
    // The decimal identifiers of the logged-in user's rights, once read.
    QStringList FRechteCache;
    bool FRechteGelesen = false;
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
// Frees the singleton (log-off, change of database); the next AppData() builds a fresh one, so no list survives.
void FreeAppData();
