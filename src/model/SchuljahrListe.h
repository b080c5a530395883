#pragma once
// TSchuljahrListe: the school years; the application data holds the one list of all years, which owns them. The
// placeholder row of pupils without group (identifier -1) is never part of it.
#include "model/BaseObjectList.h"
#include "model/Schuljahr.h"
#include "model/TypedObjectList.h"

class TSchuljahrListe : public TTypedObjectList<TSchuljahrListe, TSchuljahr, TBaseObjectList> {
    Q_OBJECT

public:
    Q_INVOKABLE TSchuljahrListe();
    ~TSchuljahrListe() override;

    // The first year, in list order, for which the find method answers true; nullptr when none.
    TSchuljahr* Find(const std::function<bool(const TSchuljahr&)>& finde) const;
    using TTypedObjectList::Find;

    // The oldest year by four-digit start year, the one nearest the end of the list among equals; the list is
    // read first when it is unread. A year whose start year has no four-digit form (a name that does not parse,
    // 201/202) is never the oldest: the data-protection command deletes the oldest year with everything on it.
    // nullptr when no year qualifies.
    TSchuljahr* GetAeltesteSchuljahr();
    // Marks the youngest year by start year (the one nearest the end among equals) running and saves it, which
    // takes the flag from the others; the list is read first when it is unread. Without a parsable year nothing
    // changes.
    void SetzeLaufendesSchuljahr();
    // The running year as the program sees it, in the list as it stands: the first year in list order with the
    // flag set; without one the year with the greatest start year (the first among equals); nullptr for an empty
    // list.
    TSchuljahr* LaufendesSchuljahr() const;
    // The first year in list order with the flag set; nullptr when none has it.
    TSchuljahr* SchuljahrAktuellGesetzt() const;
};
