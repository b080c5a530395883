#include "opf/Visitor.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

TtiVisitor::TtiVisitor() = default;

TtiVisitor::~TtiVisitor() = default;

QString TtiVisitor::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

bool TtiVisitor::EntersBranch(TtiObject*, TtiObject*) {
    return true;
}

bool TtiVisitor::AcceptsObject() {
    return true;
}

void TtiVisitor::Execute(TtiObject*) {}

void TtiVisitor::Final(TtiObject* visited) {
    switch (visited->ObjectState()) {
    case posDelete:
        visited->SetObjectState(posDeleted);
        break;
    case posDeleted:
        break;
    default:
        visited->SetObjectState(posClean);
        break;
    }
}

bool TtiVisitor::Offer(TtiObject* candidate, int depth, const QMetaObject* meta, TPerObjectState state) {
    FVisited = candidate;
    FVisitedMeta = meta;
    FVisitedState = state;
    FDepth = depth;
    FRule.Called = false;
    const bool accepted = AcceptsObject();
    // A rule that is more than its AcceptsOnly: every object is offered again.
    if (FRule.Class && (!FRule.Called || FRule.Result != accepted))
        FRule.Broken = true;
    return accepted;
}

void TtiVisitor::TRule::Note(const QMetaObject* meta, std::initializer_list<TPerObjectState> states, bool accepted) {
    unsigned bits = 0;
    for (TPerObjectState state : states)
        bits |= 1u << unsigned(state);
    if (!Class) {
        Class = meta;
        States = bits;
    } else if (Class != meta || States != bits) {
        Broken = true;
    }
    Called = true;
    Result = accepted;
}

bool TtiVisitor::MayAccept(const QMetaObject* meta, TPerObjectState state) const {
    if (!RuleKnown())
        return true;
    return (FRule.States & (1u << unsigned(state))) != 0 && meta->inherits(FRule.Class);
}

void TtiVisitor::Touch(TtiObject* object, int depth, bool guarded) {
    FVisited = object;
    FVisitedMeta = nullptr;
    FDepth = depth;
    if (guarded)
        FTouched.push_back({nullptr, object});
    else
        FTouched.push_back({object, nullptr});
    Execute(object);
}
