#pragma once
// The visitors of the groups (table `gruppe`), of the group choice for parent bodies and of a pupil's group in
// the running school year.
class TVisitorFactoryRegistry;

void RegisterGruppeVisitorFactories(TVisitorFactoryRegistry& registry);
