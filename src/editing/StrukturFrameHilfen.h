#pragma once
// What the group and the school-branch frame share: the texts of the membership functions and the foreign-language
// types, the sort state of their lists with the tint of the sort column, the cell texts of committee members, and
// the reads of committee lists with the persons' flags of the application data.
#include "base/DateTime.h"
#include "controls/EditLinks.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <utility>

class TKonferenzteilnahme;
class TObjectAwareVirtualIdTree;
class TPerson;
class TtiObject;
struct TVTPaintText;

// "Teilnehmer(in)" ... "Beisitzer(in)" and the empty text of efKeine, index = the function.
const QStringList& StrukturFunktionsNamen();
// "Nicht zutreffend" ... "Sonstige", index = TFremdsprachenTyp.
const QStringList& StrukturFremdsprachenTypen();
// The items of an index combo over a text list, each with its index.
TIndexComboItems StrukturIndexItems(const QStringList& texte);

// A date of a membership: empty for the empty date.
QString StrukturDatum(TDateTime datum);
// The member's caption: a guardian's with the pupil, another person's read first when only its key is loaded.
QString TeilnehmerCaption(TPerson* person);
// Compares two memberships in a column: the function's text, a date by the difference in whole days, any other
// column by the member's caption (all texts without regard to case).
int TeilnahmenVergleich(TKonferenzteilnahme& a, TKonferenzteilnahme& b, int spalteFunktion, int spalteVon,
                        int spalteBis, int column);

// The sort column of each list of a frame: a click on a sortable header makes it the column ascending or reverses
// it; a click on another column clears the sort column. The sort column is tinted 16250871.
class TStrukturSortierung {
public:
    void Klick(TObjectAwareVirtualIdTree& tree, int column, bool sortierbar);
    // Sorts again by the stored column, if any.
    void Anwenden(TObjectAwareVirtualIdTree& tree) const;
    int Spalte(const TObjectAwareVirtualIdTree* tree) const { return FSortierung.value(tree, {-1, false}).first; }
    bool Absteigend(const TObjectAwareVirtualIdTree* tree) const { return FSortierung.value(tree, {-1, false}).second; }
    void Setze(const TObjectAwareVirtualIdTree* tree, int column) { FSortierung[tree] = {column, false}; }
    // The tint of the sort column's cells.
    void Faerben(const TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) const;

private:
    QHash<const TObjectAwareVirtualIdTree*, std::pair<int, bool>> FSortierung;
};

// Reads the list when nothing of it is loaded yet (ReadIfEmpty), with the read modes AdressenKontakte off and
// PersonEditable on; afterwards, also after an error, both are as they were. Says whether it read.
bool MitPersonenFlagsLesen(TtiObject& liste);
