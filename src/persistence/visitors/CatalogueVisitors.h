#pragma once
// The visitors of the catalogues: the generic ones of the designation and code catalogues, which serve every
// table of their kind, and those of the origins, places, ISO countries and neighbouring schools.
class TVisitorFactoryRegistry;

void RegisterCatalogueVisitorFactories(TVisitorFactoryRegistry& registry);
