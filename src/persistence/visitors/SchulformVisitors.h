#pragma once
// The visitors of the school forms (table `schulform`) and of the school's presets for them
// (table `schulformvorgaben`).
class TVisitorFactoryRegistry;

void RegisterSchulformVisitorFactories(TVisitorFactoryRegistry& registry);
