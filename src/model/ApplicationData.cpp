/*
 * Keeps the application-wide model data in one object that AppData() creates on first use and
 * FreeAppData() releases. Its lists start out empty, are read on demand and are emptied together
 * by Flush(). The list of visible teachers is a selection that points at the objects of the full
 * teacher list, so it has to be rebuilt after that list is read and cleared before it. Reading
 * modes are plain flags in the object, which TLesemodus switches for the length of a scope.
 */
#include "model/ApplicationData.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/StringList.h"
#include "db/SqlQuery.h"
#include "model/ConfigStores.h"
#include "model/DirectConnection.h"
#include "model/Gruppe.h"
#include "model/Lehrer.h"
#include "model/LehrerListeSichtbar.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuljahrListe.h"
#include "opf/Object.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// Matches the whole argument in any letter case: "/MouseOn" counts, "/mouseon=1" does not. The
// constructor asks once, so an object created before the QCoreApplication keeps false.
bool MouseOnArgument() {
    if (!QCoreApplication::instance())
        return false;
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments)
        if (argument.compare(QLatin1String("/mouseon"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Hands out the pointer itself by reference, so that AppData() can fill and FreeAppData() can
// empty the same slot.
std::unique_ptr<TApplicationData>& Instance() {
    static std::unique_ptr<TApplicationData> instance;
    return instance;
}

} // namespace

// The three global dates share one call of Now() and are therefore equal at the start; this needs
// FGlobalWechseldatum declared before the other two, as members are initialised in declaration
// order. TFotoDaten receives the object while it is still being built.
TApplicationData::TApplicationData()
    : FKatalogDaten(std::make_unique<TKatalogDaten>()), FBenutzerDaten(std::make_unique<TBenutzerDaten>()),
      FFilterSkripte(std::make_unique<TFilterSkripte>()), FFotoDaten(std::make_unique<TFotoDaten>(*this)),
      FSchuljahrListe(std::make_unique<TSchuljahrListe>()),
      FSchuelerListe(std::make_unique<TSchuelerOhneZuordnungListe>()),
      FSchuelerListeTemp(std::make_unique<TSchuelerOhneZuordnungListe>()),
      FLehrerListe(std::make_unique<TLehrerListe>()),
      FLehrerListeSichtbar(std::make_unique<TLehrerListeSichtbar>()),
      FShowMouseWhileLoading(MouseOnArgument()), FGlobalWechseldatum(TDateTime::Now()),
      FGlobalAbgangsdatum(FGlobalWechseldatum), FGlobalAufnahmeDatum(FGlobalWechseldatum),
      FBerichtsHilfeIDs(std::make_unique<TStringList>()) {
    // A rights provider that is already set keeps its place; the destructor likewise withdraws
    // only this object, so no pointer to it remains and a foreign provider survives.
    if (!RechteProvider())
        SetRechteProvider(this);
}

TApplicationData::~TApplicationData() {
    if (RechteProvider() == this)
        SetRechteProvider(nullptr);
}

TSchuljahr* TApplicationData::AktuellesSchuljahr() {
    ReadIfEmpty(*FSchuljahrListe);
    return FSchuljahrListe->LaufendesSchuljahr();
}

// Stricter than AktuellesSchuljahr(): a running year that does not carry the Aktuell mark gives
// nullptr here.
TSchuljahr* TApplicationData::SchuljahrAktuellGesetzt() {
    TSchuljahr* schuljahr = AktuellesSchuljahr();
    return schuljahr && schuljahr->Aktuell() ? schuljahr : nullptr;
}

TLogger TApplicationData::Log() const {
    return TLogger::Get(QStringLiteral("ObjectModel"));
}

// The old ids go first, so after an empty path or a missing file each lookup ends in 0. A missing
// file passes silently; one that exists but cannot be opened is logged.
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

// Example: "Klassen-Liste_A.rpt" loses its last suffix and both separators and is looked up as
// "HELP_KlassenListeA". A missing or non-numeric entry gives 0 and counts as not found, while a
// stored 0 counts as found.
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

// The catch here serves a connection that cannot be opened; the overload called inside handles its
// own query errors. Either way the caller gets at least the program version.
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
        // The exception goes no further than the catch below, so an empty table is logged and
        // answered like a failed query. With major 12 and minor 3 the normal result ends in
        // "/12.3".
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

// One placeholder group with id -1, made on first request and kept across Flush(). The clean state
// marks it as neither unread nor new.
TGruppe* TApplicationData::NullGruppe() {
    if (!FNullGruppe) {
        FNullGruppe = std::make_unique<TGruppe>();
        FNullGruppe->OID().SetAsInteger(-1);
        FNullGruppe->SetObjectState(posClean);
    }
    return FNullGruppe.get();
}

void TApplicationData::Flush(bool mitBenutzern) {
    FKatalogDaten->Leeren();
    FSchuljahrListe->Clear();
    FSchuelerListe->Clear();
    FSchuelerListeTemp->Clear();
    // Emptied before FLehrerListe, because its entries point at the teachers held there.
    FLehrerListeSichtbar->Clear();
    FLehrerListe->Clear();
    FBenutzerDaten->Leeren(mitBenutzern);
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
    // The qualified base Add enters the same teacher object in a second list; no copy is made, so
    // changes to a teacher show in both.
    for (TLehrer* lehrer : *FLehrerListe)
        if (lehrer->Sichtbar(ausblenden))
            FLehrerListeSichtbar->TtiObjectList::Add(static_cast<TtiObject*>(lehrer));
    // Set by hand so that LehrerListeSichtbar() does not rebuild on each call when no teacher
    // passes the filter. It also means that a changed option takes effect only at the next
    // explicit rebuild.
    FLehrerListeSichtbar->SetObjectState(posClean);
}

bool TApplicationData::AbgaengerAusblenden() const {
    return Options().AbgaengerAusblenden();
}

void TApplicationData::Uebernehmen(std::unique_ptr<TtiObject> objekt) {
    FKatalogDaten->Uebernehmen(std::move(objekt));
}

// Returns a reference, not the value, because TLesemodus writes through it and later restores it.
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

// FVorher reads through FModus, so FModus must be declared first. Nested scopes unwind in reverse:
// from false, an outer true and an inner false return to true, then to false. The scope must end
// before FreeAppData(), as the reference points into that object.
TLesemodus::TLesemodus(ELesemodus modus, bool wert) : FModus(AppData().Modus(modus)), FVorher(FModus) {
    FModus = wert;
}

TLesemodus::~TLesemodus() {
    FModus = FVorher;
}

TApplicationData& AppData() {
    std::unique_ptr<TApplicationData>& instance = Instance();
    if (!instance) {
        // The slot is filled only after the constructor returns, so code run by the constructor
        // must not call AppData(). The help ids are loaded afterwards, when such a call already
        // finds the object.
        instance = std::make_unique<TApplicationData>();
        instance->LadeBerichtsHilfeIDs(Options().ReportPath());
    }
    return *instance;
}

// References obtained from AppData() are invalid from here on; the next call builds a new object.
void FreeAppData() {
    Instance().reset();
    // The settings stores hold a connection to the database just left and its cached rows: the next login, perhaps
    // on another database, reads its own.
    FreeConfigs();
}
