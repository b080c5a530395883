#pragma once
// The visitors of the year records (table `jahrgangsdaten`) as the pupil sees them.
class TVisitorFactoryRegistry;

void RegisterJahrgangsdatenVisitorFactories(TVisitorFactoryRegistry& registry);
