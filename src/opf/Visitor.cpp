/*
 * Carries the per-object steps of a tree walk and learns from the visitor's own answers which
 * objects need not be offered. Offer sets the visited object and asks AcceptsObject; an
 * AcceptsOnly inside it reaches Note, which stores the rule that MayAccept later filters by. Touch
 * records an accepted object, then runs Execute; Final settles its state afterwards.
 */
#include "opf/Visitor.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

TtiVisitor::TtiVisitor() = default;

TtiVisitor::~TtiVisitor() = default;

QString TtiVisitor::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates the buffer with malloc, hence the free below; on failure the mangled
    // name is returned.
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
    // Cleared before each question: a known rule that returns without reaching Note leaves it
    // false, so Kept fails and the rule counts as broken.
    FRule.Called = false;
    const bool accepted = AcceptsObject();
    // A rule that is more than its AcceptsOnly: every object is offered again.
    if (FRule.ClassCount > 0 && !FRule.Kept(accepted))
        FRule.Broken = true;
    return accepted;
}

void TtiVisitor::TRule::Note(const QMetaObject* const* classes, int count,
                             std::initializer_list<TPerObjectState> states, bool accepted, bool atMost) {
    unsigned bits = 0;
    for (TPerObjectState state : states)
        bits |= 1u << unsigned(state);
    // The first call fixes the rule; a later one must repeat the same classes in the same order,
    // and Broken is never reset.
    if (ClassCount == 0) {
        std::copy(classes, classes + count, Classes);
        ClassCount = count;
        States = bits;
        AtMost = atMost;
    } else if (ClassCount != count || !std::equal(classes, classes + count, Classes) || States != bits ||
               AtMost != atMost) {
        Broken = true;
    }
    Called = true;
    Result = accepted;
}

bool TtiVisitor::MayAccept(const QMetaObject* meta, TPerObjectState state) const {
    if (!RuleKnown())
        return true;
    if ((FRule.States & (1u << unsigned(state))) == 0)
        return false;
    return std::any_of(FRule.Classes, FRule.Classes + FRule.ClassCount,
                       [meta](const QMetaObject* rule) { return meta->inherits(rule); });
}

void TtiVisitor::Touch(TtiObject* object, int depth, bool guarded) {
    FVisited = object;
    // Without the class, VisitedIs reads the live object, whose state Execute may change.
    FVisitedMeta = nullptr;
    FDepth = depth;
    if (guarded)
        FTouched.push_back({nullptr, object});
    else
        FTouched.push_back({object, nullptr});
    Execute(object);
}
