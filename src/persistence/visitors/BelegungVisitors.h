#pragma once
// The visitors of the enrolments (table `belegung`): a year record's enrolments, a course's references to its
// enrolments and their number.
class TVisitorFactoryRegistry;

void RegisterBelegungVisitorFactories(TVisitorFactoryRegistry& registry);
