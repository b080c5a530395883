/*
 * Works on the list as a whole: deletion is handed to a visitor that walks the tree, while
 * validation, comparison and captions loop over the items in order.
 */
#include "model/BaseObjectList.h"

#include "base/StringList.h"
#include "model/ObjectVisitorSetObjectStateToDeleteExceptOfList.h"

TBaseObjectList::TBaseObjectList() = default;

TBaseObjectList::~TBaseObjectList() = default;

void TBaseObjectList::SetDeleted(bool value) {
    if (!value || Deleted())
        return;
    TObjectVisitorSetObjectStateToDeleteExceptOfList visitor;
    Iterate(visitor);
}

void TBaseObjectList::Assign(const TtiObject& source) {
    TtiObjectList::Assign(source);
    SetObjectState(source.ObjectState());
}

bool TBaseObjectList::IsValid(TtiObjectErrors& errors) const {
    if (ObjectState() == posDelete || ObjectState() == posDeleted)
        return true;
    const int before = errors.Count();
    for (TtiObject* item : *this) {
        // A fresh list for each item keeps its check from seeing or clearing what earlier items
        // reported.
        TtiObjectErrors own;
        item->IsValid(own);
        for (const TtiObjectError& error : own)
            errors.Add(error);
    }
    return errors.Count() == before;
}

bool TBaseObjectList::AllEqualAndNotEmpty() const {
    if (IsEmpty())
        return false;
    // Comparing neighbours is enough because equality carries over: for A, A, B the second pair
    // differs and ends the loop.
    for (int i = 0; i + 1 < Count(); ++i)
        if (Items(i)->OID().AsString() != Items(i + 1)->OID().AsString())
            return false;
    return true;
}

QString TBaseObjectList::Captions() const {
    TStringList captions;
    for (TtiObject* item : *this)
        captions.Add(item->Caption());
    return captions.CommaText();
}
