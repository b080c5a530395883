#pragma once
// The person picker's reader: fills a person list with the candidates for a choice (pupils, teachers, guardians,
// the persons of one group, or all of them), by the list's class.
class TVisitorFactoryRegistry;

void RegisterPersonAussuchenVisitorFactories(TVisitorFactoryRegistry& registry);
