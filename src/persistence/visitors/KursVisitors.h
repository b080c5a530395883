#pragma once
// The visitors of the courses (table `kurs`).
class TVisitorFactoryRegistry;

void RegisterKursVisitorFactories(TVisitorFactoryRegistry& registry);
