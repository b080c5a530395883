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
    return AcceptsObject();
}

void TtiVisitor::Touch(TtiObject* object, int depth) {
    FVisited = object;
    FVisitedMeta = nullptr;
    FDepth = depth;
    FTouched.emplace_back(object);
    Execute(object);
}
