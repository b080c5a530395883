#include "model/ApplicationData.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"
#include "model/AbschlussArt.h"
#include "model/BenutzerListe.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/BildKomprimierung.h"
#include "model/ConfigStores.h"
#include "model/Dienstbezeichnung.h"
#include "model/DirectConnection.h"
#include "model/Filter.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/Herkunft.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/LehrerListeSichtbar.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/NachbarschulenListe.h"
#include "model/OIDIndex.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/OrteListe.h"
#include "model/Person.h"
#include "model/Profil.h"
#include "model/RechteListe.h"
#include "model/RollenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/SchuljahrListe.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"
#include "model/StandortListe.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace {

// One limit for photos stored as they are: under 200 KB, in bytes.
constexpr qint64 kFotoGrenze = cBildGrenze;
constexpr int kFotoGrenzeKB = int(cBildGrenze / 1024);
constexpr int kRechtSchreiben = 3;

bool MouseOnArgument() {
    if (!QCoreApplication::instance())
        return false;
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments)
        if (argument.compare(QLatin1String("/mouseon"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One lazily read list (or the school) with the index of its items.
template <class T> struct TKatalog {
    using TListe = T;
    std::unique_ptr<T> Liste;
    TOIDIndex Index;

    void Reset(std::unique_ptr<T> liste = nullptr) {
        Liste = std::move(liste);
        Index.Clear();
    }
};

// The repairs of old codes, run once after a catalogue's first read.

// An old denomination code; the saves of single entries may fail without harm.
void KonfessionenReparieren(TKonfessionenListe& liste) {
    for (TKonfession* konfession : liste) {
        if (konfession->Kennzahl() != QStringLiteral("A"))
            continue;
        konfession->SetKennzahl(QStringLiteral("5"));
        try {
            konfession->Save();
        } catch (const std::exception&) {
        }
    }
}

void SonderpaedReparieren(TSonderpaedListe& liste) {
    bool geaendert = false;
    for (TSonderpaed* sonderpaed : liste) {
        if (sonderpaed->Bezeichnung() == QStringLiteral("GB")) {
            sonderpaed->SetBezeichnung(QStringLiteral("GE"));
            geaendert = true;
        } else if (sonderpaed->Bezeichnung() == QStringLiteral("SP")) {
            sonderpaed->SetBezeichnung(QStringLiteral("SR"));
            geaendert = true;
        }
    }
    if (geaendert)
        liste.Save();
}

// Saved as any school form is, so only a user with the write right mends the row; otherwise the save fails and the
// form keeps the mended short name in memory only.
void SchulformenReparieren(TSchulformenListe& liste) {
    for (TSchulform* form : liste) {
        if (form->Kuerzel() != QStringLiteral("FÖS GB"))
            continue;
        form->SetKuerzel(QStringLiteral("FÖS GE"));
        try {
            form->Save();
        } catch (const std::exception&) {
        }
    }
}

std::unique_ptr<TApplicationData>& Instance() {
    static std::unique_ptr<TApplicationData> instance;
    return instance;
}

} // namespace

struct TApplicationData::TKataloge {
    TKatalog<TSprachenListe> Sprachen;
    TKatalog<TLaenderListe> Laender;
    TKatalog<TLaenderIsoListe> LaenderIso;
    TKatalog<TKonfessionenListe> Konfessionen;
    TKatalog<TKrankenkassenListe> Krankenkassen;
    TKatalog<TOrteListe> Orte;
    TKatalog<TFoerderungenListe> FoerderungenListe;
    TKatalog<TProfilListe> ProfilListe;
    TKatalog<TSonderpaedListe> SonderpaedListe;
    TKatalog<TDienstbezeichnungenListe> Dienstbezeichnungen;
    TKatalog<TAbschlussArtenListe> Abschlussarten;
    TKatalog<TSchulformenListe> Schulformen;
    TKatalog<TSchulformVorgabensListe> SchulformVorgabensListe;
    TKatalog<THerkuenfteListe> Herkuenfte;
    TKatalog<TLehraemterListe> Lehraemter;
    TKatalog<TNachbarschulenListe> NachbarschulenListe;
    TKatalog<TLehrmittelausleihenListe> Lehrmittelausleihen;
    TKatalog<TStandortListe> StandortListe;
    TKatalog<TSchule> Schule;

    template <class F> void ForEach(F&& f) {
        f(Sprachen);
        f(Laender);
        f(LaenderIso);
        f(Konfessionen);
        f(Krankenkassen);
        f(Orte);
        f(FoerderungenListe);
        f(ProfilListe);
        f(SonderpaedListe);
        f(Dienstbezeichnungen);
        f(Abschlussarten);
        f(Schulformen);
        f(SchulformVorgabensListe);
        f(Herkuenfte);
        f(Lehraemter);
        f(NachbarschulenListe);
        f(Lehrmittelausleihen);
        f(StandortListe);
        f(Schule);
    }

    // The field is set before the read, so that a read that fails leaves the created list for later calls, and a
    // lookup made while the read runs (a new ISO country asks for Germany) finds the list being read.
    template <class T> T* Get(TKatalog<T>& katalog, void (*reparieren)(T&) = nullptr) {
        if (!katalog.Liste) {
            katalog.Reset(std::make_unique<T>());
            katalog.Liste->Read();
            if (reparieren)
                reparieren(*katalog.Liste);
        }
        return katalog.Liste.get();
    }

    template <class TEintrag, class T>
    TEintrag* Find(TKatalog<T>& katalog, const TOID& oid, void (*reparieren)(T&) = nullptr) {
        if (oid.IsNull())
            return nullptr;
        T* liste = Get(katalog, reparieren);
        return static_cast<TEintrag*>(katalog.Index.Find(*liste, oid));
    }
};

TApplicationData::TApplicationData()
    : FKataloge(std::make_unique<TKataloge>()), FSchuljahrListe(std::make_unique<TSchuljahrListe>()),
      FSchuelerListe(std::make_unique<TSchuelerOhneZuordnungListe>()),
      FSchuelerListeTemp(std::make_unique<TSchuelerOhneZuordnungListe>()),
      FFilter(std::make_unique<TFilter>(ffoApplication)), FLehrerListe(std::make_unique<TLehrerListe>()),
      FLehrerListeSichtbar(std::make_unique<TLehrerListeSichtbar>()),
      FBenutzerliste(std::make_unique<tBenutzerListe>()), FRollen(std::make_unique<tRollenListe>()),
      FShowMouseWhileLoading(MouseOnArgument()), FGlobalWechseldatum(TDateTime::Now()),
      FGlobalAbgangsdatum(FGlobalWechseldatum), FGlobalAufnahmeDatum(FGlobalWechseldatum),
      FBerichtsHilfeIDs(std::make_unique<TStringList>()) {
    if (!RechteProvider())
        SetRechteProvider(this);
}

TApplicationData::~TApplicationData() {
    if (RechteProvider() == this)
        SetRechteProvider(nullptr);
}

TSprachenListe* TApplicationData::Sprachen() {
    return FKataloge->Get(FKataloge->Sprachen);
}

TLaenderListe* TApplicationData::Laender() {
    return FKataloge->Get(FKataloge->Laender);
}

TLaenderIsoListe* TApplicationData::LaenderIso() {
    return FKataloge->Get(FKataloge->LaenderIso);
}

TKonfessionenListe* TApplicationData::Konfessionen() {
    return FKataloge->Get(FKataloge->Konfessionen, &KonfessionenReparieren);
}

TKrankenkassenListe* TApplicationData::Krankenkassen() {
    return FKataloge->Get(FKataloge->Krankenkassen);
}

TOrteListe* TApplicationData::Orte() {
    return FKataloge->Get(FKataloge->Orte);
}

TFoerderungenListe* TApplicationData::FoerderungenListe() {
    return FKataloge->Get(FKataloge->FoerderungenListe);
}

TProfilListe* TApplicationData::ProfilListe() {
    return FKataloge->Get(FKataloge->ProfilListe);
}

TSonderpaedListe* TApplicationData::SonderpaedListe() {
    return FKataloge->Get(FKataloge->SonderpaedListe, &SonderpaedReparieren);
}

TDienstbezeichnungenListe* TApplicationData::Dienstbezeichnungen() {
    return FKataloge->Get(FKataloge->Dienstbezeichnungen);
}

TAbschlussArtenListe* TApplicationData::Abschlussarten() {
    return FKataloge->Get(FKataloge->Abschlussarten);
}

TSchulformenListe* TApplicationData::Schulformen() {
    return FKataloge->Get(FKataloge->Schulformen, &SchulformenReparieren);
}

TSchulformVorgabensListe* TApplicationData::SchulformVorgabensListe() {
    return FKataloge->Get(FKataloge->SchulformVorgabensListe);
}

THerkuenfteListe* TApplicationData::Herkuenfte() {
    return FKataloge->Get(FKataloge->Herkuenfte);
}

TLehraemterListe* TApplicationData::Lehraemter() {
    return FKataloge->Get(FKataloge->Lehraemter);
}

TNachbarschulenListe* TApplicationData::NachbarschulenListe() {
    return FKataloge->Get(FKataloge->NachbarschulenListe);
}

TLehrmittelausleihenListe* TApplicationData::Lehrmittelausleihen() {
    return FKataloge->Get(FKataloge->Lehrmittelausleihen);
}

TStandortListe* TApplicationData::StandortListe() {
    return FKataloge->Get(FKataloge->StandortListe);
}

TSchuljahr* TApplicationData::AktuellesSchuljahr() {
    ReadIfEmpty(*FSchuljahrListe);
    return FSchuljahrListe->LaufendesSchuljahr();
}

TSchuljahr* TApplicationData::SchuljahrAktuellGesetzt() {
    TSchuljahr* schuljahr = AktuellesSchuljahr();
    return schuljahr && schuljahr->Aktuell() ? schuljahr : nullptr;
}

bool TApplicationData::FilterAktiv() const {
    return FFilter->Active();
}

void TApplicationData::SetFilterAktiv(bool value) {
    FFilter->SetActive(value);
}

namespace {

QString FilterSQL(const TFilter& filter, tFilterBereich bereich) {
    return filter.Active() ? filter.BuildFilterSQL(bereich) : QString();
}

} // namespace

QString TApplicationData::GetFilterSchulgliederung() const {
    return FilterSQL(*FFilter, fbSchulgliederung);
}

QString TApplicationData::GetFilterGruppen() const {
    return FilterSQL(*FFilter, fbGruppe);
}

QString TApplicationData::GetFilterGruppeNull() const {
    return FilterSQL(*FFilter, fbGruppeNull);
}

QString TApplicationData::GetFilterJahrgangsdaten() const {
    return FilterSQL(*FFilter, fbJahrgangsdaten);
}

QString TApplicationData::GetFilterSchuelerOhnegruppe() const {
    return FilterSQL(*FFilter, fbSchuelerOhneGruppe);
}

QString TApplicationData::GetFilterKursJahrgangsdaten() const {
    return FilterSQL(*FFilter, fbKursJahrgangsdaten);
}

QString TApplicationData::GetFilterKursBelegungCount() const {
    return FilterSQL(*FFilter, fbKursBelegungCount);
}

QString TApplicationData::GetFilterKursBelegungCount2() const {
    return FilterSQL(*FFilter, fbKursBelegungCount2);
}

QString TApplicationData::GetFilterSchuelerFotosLoeschen() const {
    return FilterSQL(*FFilter, fbSchuelerFotoLoeschen);
}

QString TApplicationData::GetFilterBefristeteVorgaenge_Schuljahr() {
    return TFilter::BuildFilterBefristeteVorgaenge_Schuljahr();
}

QString TApplicationData::GetFilterBefristeteVorgaenge_SchulGliederung() {
    return TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung();
}

QString TApplicationData::GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe() {
    return TFilter::BuildFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
}

QString TApplicationData::GetFilterBefristeteVorgaenge_Gruppe() {
    return TFilter::BuildFilterBefristeteVorgaenge_Gruppe();
}

QString TApplicationData::GetFilterBefristeteVorgaenge_Kurs() {
    return TFilter::BuildFilterBefristeteVorgaenge_Kurs();
}

QString TApplicationData::GetFilterBefristeteVorgaenge_Kurs2() {
    return TFilter::BuildFilterBefristeteVorgaenge_Kurs2();
}

tConfig& TApplicationData::Config() {
    return GlobalConfig();
}

tConfig& TApplicationData::ConfigMitarbeiter() {
    const tBenutzer* benutzer = Benutzer();
    return benutzer ? MitarbeiterConfig(int(benutzer->OID().AsInteger())) : GlobalConfig();
}

tConfig& TApplicationData::ConfigRolle() {
    const tBenutzer* benutzer = Benutzer();
    return benutzer ? RolleConfig(int(benutzer->RolleOID().AsInteger())) : GlobalConfig();
}

namespace {

QByteArray LiesDatei(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.").arg(pfad));
    return datei.readAll();
}

} // namespace

void TApplicationData::LoadFoto(const QString& datei, TPerson& person, IUserInteraction& ui,
                                IBildKomprimierung* komprimierung, const std::function<void(const QImage&)>& anzeigen) {
    if (!HatRecht(kRechtSchreiben)) {
        ui.Warn(QString(), QStringLiteral("Sie haben keine Berechtigung zum Ändern des Bildes."));
        return;
    }
    TBild& bild = *person.Bild();
    const QString personId = person.OID().AsString();
    const QString endung = QFileInfo(datei).suffix().toLower();
    bool jpeg = endung == QLatin1String("jpg") || endung == QLatin1String("jpeg");
    // Photos are stored as JPEG or bitmap: a file of another format Qt reads becomes a JPEG; one it cannot read
    // is refused before the person's picture is touched.
    QByteArray umgewandelt;
    if (!jpeg && endung != QLatin1String("bmp")) {
        umgewandelt = TBildHelper::DateiAlsJpeg(datei);
        jpeg = true;
    }
    try {
        bild.Clear();
        const QByteArray daten = umgewandelt.isEmpty() ? LiesDatei(datei) : umgewandelt;
        if (jpeg && daten.size() < kFotoGrenze) {
            TBildHelper::ReadFromStream(daten, bild, personId);
        } else {
            // Decoded first, so that a file that is no picture (or a PNG under another name) never reaches the
            // dialog.
            TBild geladen;
            const TBildTyp typ = TBildHelper::ReadFromStream(daten, geladen, personId);
            QByteArray komprimiert;
            if (komprimierung && komprimierung->Komprimieren(daten, komprimiert)) {
                TBildHelper::ReadFromStream(komprimiert, bild, personId);
            } else if (typ == btBMP && daten.size() + 1 < kFotoGrenze) {
                bild.SetBild(daten, btBMP);
            } else {
                ui.Inform(QString(), QStringLiteral("Ihre Ausgewählte Datei hat eine Größe von %1 Kilobyte.\r\nIhr "
                                                    "Bild darf die Grenze von %2 Kilobyte jedoch nicht "
                                                    "überschreiten.\r\nDas gewählte Bild wird wieder entfernt.")
                                         .arg((daten.size() + 1) / 1024)
                                         .arg(kFotoGrenzeKB));
                bild.Clear();
                if (anzeigen)
                    anzeigen(QImage());
            }
        }
        if (bild.HasData() && anzeigen)
            anzeigen(bild.Image());
    } catch (...) {
        bild.Clear();
        throw;
    }
}

void TApplicationData::ExportFoto(const QString& pfadOhneEndung, const TPerson& person, IUserInteraction& ui) {
    const TBild* bild = person.Bild();
    if (!bild || !bild->HasData())
        return;
    if (!HatRecht(kRechtSchreiben)) {
        ui.Warn(QString(), QStringLiteral("Sie haben keine Berechtigung zum Exportieren des Bildes."));
        return;
    }
    QString pfad = pfadOhneEndung;
    if (bild->BildTyp() == btJPG)
        pfad += QStringLiteral(".jpg");
    else if (bild->BildTyp() == btBMP)
        pfad += QStringLiteral(".bmp");
    else
        return;
    if (QFile::exists(pfad) &&
        ui.Ask(QString(),
               QStringLiteral("Eine Foto-Datei mit dem Namen \r\n%1\r\nexistiert bereits. Wollen Sie die Datei "
                              "überschreiben?")
                   .arg(pfad),
               TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
        return;
    // A photo that did not reach the disk must not look exported.
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(bild->Data()) != bild->Data().size() ||
        !datei.flush())
        throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(pfad));
}

TLogger TApplicationData::Log() const {
    return TLogger::Get(QStringLiteral("ObjectModel"));
}

void TApplicationData::LadeBerichtsHilfeIDs(const QString& verzeichnis) {
    FBerichtsHilfeIDs->Clear();
    if (verzeichnis.isEmpty())
        return;
    QFile datei(QDir(verzeichnis).filePath(QStringLiteral("BerichtshilfeID.txt")));
    if (!datei.exists())
        return;
    if (!datei.open(QIODevice::ReadOnly)) {
        Log().Warn(QStringLiteral("Die Berichtshilfe-Ids in %1 können nicht gelesen werden.").arg(datei.fileName()));
        return;
    }
    FBerichtsHilfeIDs->SetText(FromCp1252(datei.readAll()));
}

int TApplicationData::FindBerichtsHilfeID(const QString& berichtsDatei) {
    QString name = QFileInfo(berichtsDatei).completeBaseName();
    name.remove(QLatin1Char('-'));
    name.remove(QLatin1Char('_'));
    bool ok = false;
    const int id = FBerichtsHilfeIDs->Values(QStringLiteral("HELP_") + name).trimmed().toInt(&ok);
    if (ok) {
        ++FBerichtsHilfeGefunden;
        return id;
    }
    ++FBerichtsHilfeNichtGefunden;
    return 0;
}

QString TApplicationData::VersionAsString() const {
    return VersionAsString(CurrentDirectConnectionParams());
}

QString TApplicationData::VersionAsString(const TSqlConnectionParams& params) const {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(params);
        return VersionAsString(*connection);
    } catch (const std::exception& e) {
        Log().Warn(ExceptionText(e));
        return QStringLiteral("Version ") + GetExeVersion(true);
    }
}

QString TApplicationData::VersionAsString(TSqlConnection& connection) const {
    const QString programm = GetExeVersion(true);
    try {
        TSqlQuery query(connection);
        query.SetSQL(QStringLiteral("SELECT * FROM info"));
        query.Open();
        if (query.Eof())
            throw Exception(QStringLiteral("Datenbankversion kann nicht bestimmt werden."));
        return QStringLiteral("Version %1/%2.%3")
            .arg(programm)
            .arg(query.FieldAsInteger(QStringLiteral("DBVersionMajor")))
            .arg(query.FieldAsInteger(QStringLiteral("DBVersionMinor")));
    } catch (const std::exception& e) {
        Log().Warn(ExceptionText(e));
        return QStringLiteral("Version ") + programm;
    }
}

TGruppe* TApplicationData::NullGruppe() {
    if (!FNullGruppe) {
        FNullGruppe = std::make_unique<TGruppe>();
        FNullGruppe->OID().SetAsInteger(-1);
        FNullGruppe->SetObjectState(posClean);
    }
    return FNullGruppe.get();
}

TSchule* TApplicationData::Schule() {
    return FKataloge->Get(FKataloge->Schule);
}

TSprache* TApplicationData::FindSprache(const TOID& oid) {
    return FKataloge->Find<TSprache>(FKataloge->Sprachen, oid);
}

TLand* TApplicationData::FindLand(const TOID& oid) {
    return FKataloge->Find<TLand>(FKataloge->Laender, oid);
}

TLandIso* TApplicationData::FindLandIso(const TOID& oid) {
    return FKataloge->Find<TLandIso>(FKataloge->LaenderIso, oid);
}

TKonfession* TApplicationData::FindKonfession(const TOID& oid) {
    return FKataloge->Find<TKonfession>(FKataloge->Konfessionen, oid, &KonfessionenReparieren);
}

TKrankenkasse* TApplicationData::FindKrankenkasse(const TOID& oid) {
    return FKataloge->Find<TKrankenkasse>(FKataloge->Krankenkassen, oid);
}

TOrt* TApplicationData::FindOrt(const TOID& oid) {
    return FKataloge->Find<TOrt>(FKataloge->Orte, oid);
}

TFoerderung* TApplicationData::FindFoerderung(const TOID& oid) {
    return FKataloge->Find<TFoerderung>(FKataloge->FoerderungenListe, oid);
}

TProfil* TApplicationData::FindProfil(const TOID& oid) {
    return FKataloge->Find<TProfil>(FKataloge->ProfilListe, oid);
}

TSonderpaed* TApplicationData::FindSonderpaed(const TOID& oid) {
    return FKataloge->Find<TSonderpaed>(FKataloge->SonderpaedListe, oid, &SonderpaedReparieren);
}

TDienstbezeichnung* TApplicationData::FindDienstbezeichnung(const TOID& oid) {
    return FKataloge->Find<TDienstbezeichnung>(FKataloge->Dienstbezeichnungen, oid);
}

TAbschlussArt* TApplicationData::FindAbschlussArt(const TOID& oid) {
    return FKataloge->Find<TAbschlussArt>(FKataloge->Abschlussarten, oid);
}

TSchulform* TApplicationData::FindSchulform(const TOID& oid) {
    return FKataloge->Find<TSchulform>(FKataloge->Schulformen, oid, &SchulformenReparieren);
}

TSchulformVorgaben* TApplicationData::FindSchulformVorgaben(const TOID& oid) {
    return FKataloge->Find<TSchulformVorgaben>(FKataloge->SchulformVorgabensListe, oid);
}

THerkunft* TApplicationData::FindHerkunft(const TOID& oid) {
    return FKataloge->Find<THerkunft>(FKataloge->Herkuenfte, oid);
}

TLehramt* TApplicationData::FindLehramt(const TOID& oid) {
    return FKataloge->Find<TLehramt>(FKataloge->Lehraemter, oid);
}

tNachbarschule* TApplicationData::FindNachbarschule(const TOID& oid) {
    return FKataloge->Find<tNachbarschule>(FKataloge->NachbarschulenListe, oid);
}

TLehrmittelausleihe* TApplicationData::FindLehrmittelausleihe(const TOID& oid) {
    return FKataloge->Find<TLehrmittelausleihe>(FKataloge->Lehrmittelausleihen, oid);
}

void TApplicationData::Flush(bool mitBenutzern) {
    FKataloge->ForEach([](auto& katalog) { katalog.Reset(); });
    FSchuljahrListe->Clear();
    FSchuelerListe->Clear();
    FSchuelerListeTemp->Clear();
    FLehrerListeSichtbar->Clear();
    FLehrerListe->Clear();
    if (mitBenutzern) {
        FBenutzerliste->Clear();
        FRollen->Clear();
    }
    FRechteCache.clear();
    FRechteGelesen = false;
}

tRollenListe* TApplicationData::Rollen() {
    ReadIfEmpty(*FRollen);
    return FRollen.get();
}

void TApplicationData::LeseBenutzerliste() {
    Rollen();
    FBenutzerliste->Clear();
    FBenutzerliste->Read();
    FRechteGelesen = false;
}

int TApplicationData::ConnectBenutzer() {
    LeseBenutzerliste();
    tBenutzer* benutzer = FBenutzerliste->FindByName(Options().BenutzerName());
    if (!benutzer)
        return 0;
    if (benutzer->Passwort().isEmpty())
        return -2;
    if (benutzer->Passwort() != Options().BenutzerPassword())
        return 0;
    // Saved before the user counts as logged in: a failed save reaches the caller with nobody logged in, instead of
    // an exception after which the rights of the user would still be granted.
    benutzer->SetLastLogin(TDateTime::Now());
    benutzer->Save();
    FBenutzerOID = benutzer->OID();
    FRechteCache.clear();
    FRechteGelesen = false;
    const int id = int(FBenutzerOID.AsInteger());
    Options().SetBenutzerID(id);
    FBenutzerPasswort = benutzer->Passwort();
    return id;
}

tBenutzer* TApplicationData::Benutzer() const {
    return FBenutzerliste->Find(FBenutzerOID);
}

tRechteListe* TApplicationData::Rechte() {
    tBenutzer* benutzer = Benutzer();
    if (!benutzer)
        return nullptr;
    tRechteListe* rechte = benutzer->Rechte();
    if (ReadIfIncomplete(*rechte)) {
        // A user that was never saved has no row the rights could be joined through.
        if (benutzer->ObjectState() == posCreate)
            rechte->Clear();
    }
    FRechteCache.clear();
    for (const tRecht* recht : *rechte)
        FRechteCache << recht->OID().AsString();
    FRechteGelesen = true;
    return rechte;
}

bool TApplicationData::HatRecht(int recht) const {
    if (!FRechteGelesen) {
        // The rights are read on the first question; the cache is what the const question fills.
        tRechteListe* rechte = const_cast<TApplicationData*>(this)->Rechte();
        if (!rechte)
            return false;
    }
    return FRechteCache.contains(QString::number(recht));
}

bool TApplicationData::RechtErlaubt(int tag) const {
    return ::RechtErlaubt(this, tag);
}

void TApplicationData::ReadLehrerListe() {
    FLehrerListe->ReadPK();
    AktualisiereLehrerListeSichtbar();
}

TLehrerListeSichtbar* TApplicationData::LehrerListeSichtbar() {
    if (FLehrerListeSichtbar->ObjectState() == posEmpty)
        AktualisiereLehrerListeSichtbar();
    return FLehrerListeSichtbar.get();
}

void TApplicationData::AktualisiereLehrerListeSichtbar() {
    FLehrerListeSichtbar->Clear();
    ReadIfEmpty(*FLehrerListe);
    const bool ausblenden = AbgaengerAusblenden();
    for (TLehrer* lehrer : *FLehrerListe)
        if (lehrer->Sichtbar(ausblenden))
            FLehrerListeSichtbar->TtiObjectList::Add(static_cast<TtiObject*>(lehrer));
    FLehrerListeSichtbar->SetObjectState(posClean);
}

bool TApplicationData::AbgaengerAusblenden() const {
    return Options().AbgaengerAusblenden();
}

void TApplicationData::Uebernehmen(std::unique_ptr<TtiObject> objekt) {
    if (!objekt)
        return;
    bool uebernommen = false;
    FKataloge->ForEach([&](auto& katalog) {
        using T = typename std::decay_t<decltype(katalog)>::TListe;
        if (!uebernommen && objekt->metaObject() == &T::staticMetaObject) {
            katalog.Reset(std::unique_ptr<T>(static_cast<T*>(objekt.release())));
            uebernommen = true;
        }
    });
    if (!uebernommen)
        throw Exception(QStringLiteral("Die Anwendungsdaten führen keine Liste der Klasse %1.")
                            .arg(QString::fromLatin1(objekt->metaObject()->className())));
}

bool& TApplicationData::Modus(ELesemodus modus) {
    switch (modus) {
    case ELesemodus::PersonEditable:
        return FPersonEditable;
    case ELesemodus::NachKursWeiter:
        return FNachKursWeiter;
    case ELesemodus::NachGruppeWeiter:
        return FNachGruppeWeiter;
    case ELesemodus::AdressenKontakte:
        return FAdressenKontakte;
    }
    throw Exception(QStringLiteral("Unbekannter Lesemodus %1.").arg(static_cast<int>(modus)));
}

TLesemodus::TLesemodus(ELesemodus modus, bool wert) : FModus(AppData().Modus(modus)), FVorher(FModus) {
    FModus = wert;
}

TLesemodus::~TLesemodus() {
    FModus = FVorher;
}

TApplicationData& AppData() {
    std::unique_ptr<TApplicationData>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<TApplicationData>();
        instance->LadeBerichtsHilfeIDs(Options().ReportPath());
    }
    return *instance;
}

void FreeAppData() {
    Instance().reset();
}
