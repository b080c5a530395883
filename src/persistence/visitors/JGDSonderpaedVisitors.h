#pragma once
// The visitors of the special-needs entries of year records (table `jgdsonderpaed`).
class TVisitorFactoryRegistry;

void RegisterJGDSonderpaedVisitorFactories(TVisitorFactoryRegistry& registry);
