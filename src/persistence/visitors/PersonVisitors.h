#pragma once
// The visitors of the common person row of pupils, teachers and guardians (table `person`), of their addresses
// (`adresse`), contacts (`kontakt`) and pictures (`bild`).
class TVisitorFactoryRegistry;

void RegisterPersonVisitorFactories(TVisitorFactoryRegistry& registry);
