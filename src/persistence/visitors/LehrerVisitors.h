#pragma once
// The visitors of teachers (table `lehrer`; the person row is the person visitors'), of their hours per subject
// (`fachstunden`) and of the school forms they are deployed in (`einsatzin`).
class TVisitorFactoryRegistry;

void RegisterLehrerVisitorFactories(TVisitorFactoryRegistry& registry);
