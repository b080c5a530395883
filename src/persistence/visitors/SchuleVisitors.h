#pragma once
// The visitors of the school (table `schule`, one row, with its logo) and of its sites (table `standort`).
class TVisitorFactoryRegistry;

void RegisterSchuleVisitorFactories(TVisitorFactoryRegistry& registry);
