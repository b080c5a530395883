#pragma once
// The order and equality of names that the database gives them (its collation utf8mb4_german2_ci): umlauts count
// as their two letters ("Ö" as "OE"), "ß" as "ss", case and accents do not count, control characters other than
// tab and line breaks are ignored, and trailing blanks do not count. Sorting on the client (the tree, the lists)
// compares through these functions, so that it agrees with every ORDER BY and "=" on names of the server.
//
// The weights are the server's own up to U+07FF (Latin, Greek, Cyrillic, Hebrew, Arabic ...), for the further
// Latin letters and for general punctuation (NamensGewichte.inc).
// Other characters of the basic plane get the collation algorithm's implicit weights, as the server gives the CJK
// ideographs and unassigned characters: they come after all of the above, by code point, which for the other
// scripts is close to the server's order but not the same. Characters beyond the basic plane all weigh the same,
// as on the server.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <vector>

// The weights of one name: comparing two keys gives what comparing their names gives, so a sort builds each
// name's key once.
struct TNamensSchluessel {
    std::vector<quint16> Gewichte;
};

TNamensSchluessel NamensSchluessel(const QString& name);
// Negative, 0 or positive (-1, 0, 1).
int NamensVergleich(const TNamensSchluessel& a, const TNamensSchluessel& b);
int NamensVergleich(const QString& a, const QString& b);
bool NamenGleich(const QString& a, const QString& b);
