/*
 * Keeps one process-wide map from frame kind to factory, filled by RegisterDetailFrame and read by
 * DetailFrameFuer, which either hands back the hosted frame or builds a new one.
 */
#include "shell/DetailFrameFactories.h"

#include <QtWidgets/QWidget>
#include <map>

namespace {

std::map<TDetailFrameKind, TDetailFrameFactory>& Factories() {
    static std::map<TDetailFrameKind, TDetailFrameFactory> factories;
    return factories;
}

} // namespace

void RegisterDetailFrame(TDetailFrameKind kind, TDetailFrameFactory factory) {
    // Half a factory also counts as empty, so an entry found later has both members and
    // DetailFrameFuer uses them untested.
    if (!factory.Klasse || !factory.Erzeugen)
        Factories().erase(kind);
    else
        Factories()[kind] = std::move(factory);
}

const TDetailFrameFactory* DetailFrameFactory(TDetailFrameKind kind) {
    const auto it = Factories().find(kind);
    return it == Factories().end() ? nullptr : &it->second;
}

QWidget* DetailFrameFuer(TDetailFrameKind kind, QWidget* hosted, IUserInteraction& ui) {
    const TDetailFrameFactory* factory = DetailFrameFactory(kind);
    if (!factory)
        return nullptr;
    if (hosted && hosted->metaObject()->inherits(factory->Klasse))
        return hosted;
    return factory->Erzeugen(ui);
}
