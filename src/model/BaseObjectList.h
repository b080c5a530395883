#pragma once
// TBaseObjectList: the base of every domain list. Typed lists derive from it and add typed Items, Add and
// finders. A list's Save runs "StandardTask_Save" over the list and its items without the write-right check of
// TBaseObject::Save.
#include "opf/ObjectList.h"

class TBaseObjectList : public TtiObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TBaseObjectList();
    ~TBaseObjectList() override;

    // As TBaseObject::SetDeleted: the list keeps its state, the non-list objects it owns are marked.
    void SetDeleted(bool value) override;
    // The framework's list Assign, then the source's state through the state setter, so observers are told.
    void Assign(const TtiObject& source) override;
    // A list in posDelete or posDeleted is valid without looking at its items. Otherwise each item is checked
    // against an error list of its own whose errors are appended to errors in item order; errors is not emptied.
    // True when nothing was added.
    bool IsValid(TtiObjectErrors& errors) const override;

    // False for an empty list, true for one item; for more, true only when all items' identifiers, compared as
    // text, are the same.
    bool AllEqualAndNotEmpty() const;
    // The items' captions as comma text (quoted where they hold a blank, a control character, a comma or a quote).
    QString Captions() const;
};
