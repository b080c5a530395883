#pragma once
// The visitors of the textbook-loan kinds (table `lehrmittelausleihe`).
class TVisitorFactoryRegistry;

void RegisterLehrmittelausleiheVisitorFactories(TVisitorFactoryRegistry& registry);
