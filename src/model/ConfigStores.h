#pragma once
// TConfigStores: the three settings stores of a process (global, the logged-in user's, the user's role's), each
// created on first use with a connection of its own.
//
// The application data hand the logged-in program user in here: ConfigMitarbeiter calls MitarbeiterConfig with the
// user's identifier, ConfigRolle calls RolleConfig with the user's role identifier (the global store while nobody
// is logged in). Each store keeps its cache per Mitarbeiter, so a later login in the same process starts from the
// new user's own rows.
#include "model/Config.h"
#include "model/DirectConnection.h"

#include <memory>

class IUserInteraction;

class TConfigStores {
public:
    // `source` gives the login each time a store or a connection is made; `ui` may be null (warnings logged).
    TConfigStores(TDirectConnectionSource source, IUserInteraction* ui);
    ~TConfigStores();
    TConfigStores(const TConfigStores&) = delete;
    TConfigStores& operator=(const TConfigStores&) = delete;

    void SetUserInteraction(IUserInteraction* ui) { FUi = ui; }

    // A store that cannot be created raises the connection's error, and the next call tries again.
    tConfig& GlobalConfig();
    // A user's identifier (0 or more) selects that user's rows; a negative one (-1) leaves the store as it is.
    tConfig& MitarbeiterConfig(int benutzerId);
    // Role 1 selects the rows of Mitarbeiter 1, every other role the global rows. The call that creates the store
    // with role 999 fails with "Rollen-Einstellungen können nicht geladen werden"; the store exists all the same.
    tConfig& RolleConfig(int rolleId);
    // Frees every store; the next access creates it and reads anew (before a restore, after the proxy delete).
    void FreeConfigs();

    // Deletes the proxy rows ("Proxy.Art", "ProxyManuell.*") of every user's store, keeping those of the global
    // and the administrators' store, on a connection of its own; shows a failure as a plain message, then frees
    // the stores.
    void ProxyEinstellungenLoeschen();

private:
    std::unique_ptr<tConfig> NewStore() const;

    TDirectConnectionSource FSource;
    IUserInteraction* FUi;
    std::unique_ptr<tConfig> FGlobal, FMitarbeiter, FRolle;
};

// The stores of this process on the options' database login, created on first use. The shell gives them its
// user interaction with ConfigStores().SetUserInteraction.
TConfigStores& ConfigStores();
tConfig& GlobalConfig();
tConfig& MitarbeiterConfig(int benutzerId);
tConfig& RolleConfig(int rolleId);
void FreeConfigs();
void ProxyEinstellungenLoeschen();
