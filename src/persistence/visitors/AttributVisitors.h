#pragma once
// The visitors of the school's pupil attribute types (table `attributtyp`) and the pupils' values (table
// `attributwert`).
class TVisitorFactoryRegistry;

void RegisterAttributVisitorFactories(TVisitorFactoryRegistry& registry);
