#pragma once
// The visitors of parent-body memberships of both levels (table `elternschaft`) and of a guardian's references
// to its memberships.
class TVisitorFactoryRegistry;

void RegisterElternschaftVisitorFactories(TVisitorFactoryRegistry& registry);
