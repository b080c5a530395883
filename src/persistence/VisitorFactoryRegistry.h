#pragma once
// Visitor factories by class name. Each file of visitor classes fills the registry through one explicit function
// of its own (RegisterPersonVisitorFactories() ...), which RegisterVisitorFactories calls; nothing registers
// itself from a static initialiser, which a static library would drop. RegisterVisitors then takes the factories
// of its registration table from here.
#include "opf/VisitorManager.h"

#include <QtCore/QHash>
#include <QtCore/QString>

class TVisitorFactoryRegistry {
public:
    // The program's registry.
    static TVisitorFactoryRegistry& Get();

    // A factory under a class name; the same name again replaces it.
    void Add(const QString& className, TtiVisitorFactory factory);
    // The factory of T under T's own class name; a name that is not T's raises EtiOPFProgrammerException, so a
    // typing error shows at start-up, not as a visitor silently missing from its group.
    template <class T> void Add(const QString& className) {
        CheckClassName(className, T().ClassName());
        Add(className, [] { return std::make_unique<T>(); });
    }
    // nullptr when the class has no factory.
    const TtiVisitorFactory* Find(const QString& className) const;
    bool Contains(const QString& className) const { return Find(className) != nullptr; }
    int Count() const { return int(FFactories.size()); }
    void Clear() { FFactories.clear(); }

private:
    static void CheckClassName(const QString& given, const QString& actual);

    QHash<QString, TtiVisitorFactory> FFactories;
};
