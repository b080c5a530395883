#pragma once
// The walk of SetDeleted: through owned objects only; lists keep their state; any other object not yet deleted
// becomes posDeleted when it was never stored (posCreate), else posDelete.
#include "opf/Visitor.h"

class TObjectVisitorSetObjectStateToDeleteExceptOfList : public TtiVisitor {
public:
    bool EntersBranch(TtiObject* parent, TtiObject* candidate) override;
    bool AcceptsObject() override;
    void Execute(TtiObject* visited) override;
};
