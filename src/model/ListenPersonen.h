#pragma once
// The persons a list's items hold, read for the whole list at once: the pupils behind a group's year records, the
// members of a committee, the guardians of a parent body. The list's own read enters its items but nothing below
// them; then the visitor group "ListenTask_Read" over the list reads those persons (and what they own) with one
// statement per reader keyed by the list's owner; what it leaves unread (a teacher member) is read one by one, as
// the framework's read of the list would have read it.
#include "opf/ObjectList.h"

#include <QtCore/QString>
#include <vector>

class TPerson;

// Also the unread group lists of all branches of a school year, run over the year's branch list (TGruppenListe::Read).
inline const QString cListenTaskRead = QStringLiteral("ListenTask_Read");
// The key-only year records of all unread groups of a branch or a school year (TAktiveJahrgangsdatenListe::ReadPK).
inline const QString cListenTaskReadPK = QStringLiteral("ListenTask_ReadPK");

// The persons the list's items hold (an export list's pupils themselves), in list order; empty for a list of another
// kind. A year record's pupil counts only with an identifier; the pupils of the function lists are not read again
// and do not count.
std::vector<TPerson*> ListenPersonen(const TtiObjectList& liste);

// The framework's read of the list (Read of the list's base class), then its persons as described above. A list
// that was read already runs only the framework's read.
template <class F> void ListeMitPersonenLesen(TtiObjectList& liste, F&& listeLesen);
void PersonenDerListeLesen(TtiObjectList& liste);

template <class F> void ListeMitPersonenLesen(TtiObjectList& liste, F&& listeLesen) {
    if (liste.ObjectState() != posEmpty) {
        listeLesen();
        return;
    }
    liste.SetDefersItemChildren(true);
    try {
        listeLesen();
    } catch (...) {
        liste.SetDefersItemChildren(false);
        throw;
    }
    liste.SetDefersItemChildren(false);
    PersonenDerListeLesen(liste);
}
