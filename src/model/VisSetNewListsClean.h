#pragma once
// The walk of a new object (TBaseObject::CreateNew): every unread list (posEmpty) it reaches counts as read
// (posClean), so that a read of the new object never asks the database for its empty lists. It walks only what
// the object owns: a referenced object (a default catalogue entry a getter returns) keeps its unread lists
// unread, or they would never be read.
#include "opf/Visitor.h"

class TVisSetNewListsClean : public TtiVisitor {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override;
    bool AcceptsObject() override;
    void Execute(TtiObject* visited) override;
};
