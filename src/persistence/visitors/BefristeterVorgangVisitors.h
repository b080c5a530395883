#pragma once
// The visitors of the pupils' time-limited procedures (table `befristetervorgang`).
class TVisitorFactoryRegistry;

void RegisterBefristeterVorgangVisitorFactories(TVisitorFactoryRegistry& registry);
