#pragma once
// The order of sibling nodes in the navigation tree: persons (pupils, teachers and the pupils of year records) by
// gender when the person order asks for it, then surname, first name used and given names; groups by grade level
// and caption; branches by caption and school form; school years by their start year. Pairs of other kinds, or
// of different kinds, compare equal and keep the order in which they were created.
//
// Texts compare as the database orders names (NamensOrdnung.h), so that the tree agrees with the lists the server
// sorts: "Öztürk" before "Oz", "Ueckermann" beside "Ückermann".
//
// A sort compares each node many times: the key of a node (its kind, number and the weights of its first text)
// is built once per sort, and comparing two keys gives what comparing their objects gives.
#include "base/NamensOrdnung.h"
#include "controls/ObjectTreeModel.h"

#include <QtCore/QString>
#include <array>
#include <optional>

class TtiObject;

// The person order of the per-user setting "SortOrder".
enum TPersonenSortierung : int { psAlphabetisch = 0, psMaedchenZuerst = 1, psJungenZuerst = 2 };

// The texts after the first are weighed only when the first ones tie, which few pairs do: their keys would cost
// more than those comparisons.
struct TBaumSchluessel {
    int Art = 0;  // the kind that orders it; 0: none (equal to everything)
    int Zahl = 0; // gender rank, grade level or start year; compared first
    std::optional<TNamensSchluessel> Erster; // of the first text, when the kind orders by texts
    std::array<QString, 2> Weitere;         // the further texts, in their order (empty ones compare equal)
};

TBaumSchluessel BaumSchluessel(const TtiObject* object, int sortOrder);
// Negative when a comes before b, 0 when their order is kept.
int BaumSchluesselVergleich(const TBaumSchluessel& a, const TBaumSchluessel& b);
int BaumVergleich(const TtiObject* a, const TtiObject* b, int sortOrder);
// The comparison of one sort of a node's children: each child's key is built on its first comparison and kept
// until the returned function is gone.
TObjectTreeModel::TCompareNodes BaumSortierung(int sortOrder);
