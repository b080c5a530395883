/*
 * Builds the shared manager on first use and resets it in place.
 */
#include "opf/OPFManager.h"

TtiOPFManager& TtiOPFManager::Get() {
    static TtiOPFManager manager;
    return manager;
}

// References from Get stay valid.
void TtiOPFManager::Reset() {
    FVisitorManager.UnRegisterAll();
    FLayers.DisconnectAll();
    FLayers.SetDefaultLayerName(QString());
    FOIDGenerator.Reset();
}
