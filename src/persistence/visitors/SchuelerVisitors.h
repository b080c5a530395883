#pragma once
// The visitors of pupils (table `schueler`; the person row is the person visitors') and of the pupil lists: the
// pupils without a year record in a group, the pupils without group, all pupils and the pupils of the upper-school
// export, the last three by key.
class TVisitorFactoryRegistry;

void RegisterSchuelerVisitorFactories(TVisitorFactoryRegistry& registry);
