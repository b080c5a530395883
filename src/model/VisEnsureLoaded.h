#pragma once
// The walk of TBaseObject::EnsureChildrenLoaded: through owned objects only, never into posDeleted ones; a list
// in posEmpty or any object in posPK is read with its own Read, and the walk goes on into what the read produced.
#include "opf/Visitor.h"

class TVisEnsureLoaded : public TtiVisitor {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override;
    bool AcceptsObject() override;
    void Execute(TtiObject* visited) override;
};
