#include "model/ConfigStores.h"

#include "base/Exception.h"
#include "base/Log.h"
#include "base/UserInteraction.h"
#include "db/SqlQuery.h"

namespace {

constexpr int kAdminRolle = 1;
// The role whose store, when a call with it creates the store, cannot be loaded.
constexpr int kRolleOhneEinstellungen = 999;

} // namespace

TConfigStores::TConfigStores(TDirectConnectionSource source, IUserInteraction* ui)
    : FSource(std::move(source)), FUi(ui) {}

TConfigStores::~TConfigStores() = default;

std::unique_ptr<tConfig> TConfigStores::NewStore() const {
    return std::make_unique<tConfig>(FSource(), FUi, 0);
}

tConfig& TConfigStores::GlobalConfig() {
    if (!FGlobal)
        FGlobal = NewStore();
    return *FGlobal;
}

tConfig& TConfigStores::MitarbeiterConfig(int benutzerId) {
    if (!FMitarbeiter)
        FMitarbeiter = NewStore();
    if (benutzerId >= 0)
        FMitarbeiter->SetMitarbeiter(benutzerId);
    return *FMitarbeiter;
}

tConfig& TConfigStores::RolleConfig(int rolleId) {
    const bool created = !FRolle;
    if (created)
        FRolle = NewStore();
    // Only the administrators' role has rows of its own; set every time, so that a role-1 call earlier in the
    // process does not hand the administrators' rows to the next user.
    FRolle->SetMitarbeiter(rolleId == kAdminRolle ? kAdminRolle : 0);
    if (created && rolleId == kRolleOhneEinstellungen)
        throw Exception(QStringLiteral("Rollen-Einstellungen können nicht geladen werden"));
    return *FRolle;
}

void TConfigStores::FreeConfigs() {
    FGlobal.reset();
    FMitarbeiter.reset();
    FRolle.reset();
}

void TConfigStores::ProxyEinstellungenLoeschen() {
    try {
        const std::unique_ptr<TSqlConnection> connection = OpenDirectConnection(FSource());
        TSqlQuery query(*connection);
        // Only the users' own rows go: without the parentheses AND would bind first and take the installation's
        // and the administrators' manual proxy values with them, which the proxy dialog does not write back
        // outside admin mode.
        query.SetSQL(QStringLiteral("Delete from konfig where (Eigenschaft like \"ProxyManuell.%\" or Eigenschaft = "
                                    "\"Proxy.Art\") and Mitarbeiter > 1"));
        query.ExecSQL();
    } catch (const Exception& e) {
        if (FUi)
            FUi->Inform(QString(), e.Message());
        else
            TLogger::Get(QStringLiteral("ObjectModel")).Error(e.Message());
    }
    FreeConfigs();
}

TConfigStores& ConfigStores() {
    static TConfigStores stores(&CurrentDirectConnectionParams, nullptr);
    return stores;
}

tConfig& GlobalConfig() {
    return ConfigStores().GlobalConfig();
}

tConfig& MitarbeiterConfig(int benutzerId) {
    return ConfigStores().MitarbeiterConfig(benutzerId);
}

tConfig& RolleConfig(int rolleId) {
    return ConfigStores().RolleConfig(rolleId);
}

void FreeConfigs() {
    ConfigStores().FreeConfigs();
}

void ProxyEinstellungenLoeschen() {
    ConfigStores().ProxyEinstellungenLoeschen();
}
