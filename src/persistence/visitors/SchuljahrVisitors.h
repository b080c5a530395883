#pragma once
// The visitors of the school years (table `schuljahr`) and of their branches (table `schulgliederung`).
class TVisitorFactoryRegistry;

void RegisterSchuljahrVisitorFactories(TVisitorFactoryRegistry& registry);
