/*
 * Keeps one program-wide table from class name to visitor factory, filled by Add and queried by
 * Find.
 */
#include "persistence/VisitorFactoryRegistry.h"

#include "opf/OpfException.h"

TVisitorFactoryRegistry& TVisitorFactoryRegistry::Get() {
    // Created on the first call, so it exists however early a registration function asks for it.
    static TVisitorFactoryRegistry registry;
    return registry;
}

void TVisitorFactoryRegistry::Add(const QString& className, TtiVisitorFactory factory) {
    FFactories.insert(className, std::move(factory));
}

const TtiVisitorFactory* TVisitorFactoryRegistry::Find(const QString& className) const {
    const auto found = FFactories.constFind(className);
    // The pointer leads into the hash itself; a later Add or Clear can invalidate it, so use it at
    // once or copy the factory.
    return found == FFactories.constEnd() ? nullptr : &found.value();
}

void TVisitorFactoryRegistry::CheckClassName(const QString& given, const QString& actual) {
    // Runs before the typed Add inserts anything, so a mismatch leaves the table unchanged.
    if (given != actual)
        throw EtiOPFProgrammerException(
            QStringLiteral("Visitor factory registered as %1 makes a %2").arg(given, actual));
}
