#pragma once
// The visitors of program users, roles and rights (tables `benutzer`, `rolle`, `recht`, `rollerecht`).
class TVisitorFactoryRegistry;

void RegisterBenutzerVisitorFactories(TVisitorFactoryRegistry& registry);
