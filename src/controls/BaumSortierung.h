#pragma once
// The order of sibling nodes in the navigation tree: persons (pupils, teachers and the pupils of year records) by
// gender when the person order asks for it, then surname, first name used and given names; groups by grade level
// and caption; branches by caption and school form; school years by their start year. Pairs of other kinds, or
// of different kinds, compare equal and keep the order in which they were created.
class TtiObject;

// The person order of the per-user setting "SortOrder".
enum TPersonenSortierung : int { psAlphabetisch = 0, psMaedchenZuerst = 1, psJungenZuerst = 2 };

// Negative when a comes before b, 0 when their order is kept.
int BaumVergleich(const TtiObject* a, const TtiObject* b, int sortOrder);
