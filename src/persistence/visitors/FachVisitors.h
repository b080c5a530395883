#pragma once
// The visitors of the school's subjects (table `fach`, deleted logically) and of the groups' subject rules
// (table `fachvorgabe`).
class TVisitorFactoryRegistry;

void RegisterFachVisitorFactories(TVisitorFactoryRegistry& registry);
