#pragma once
// The frame choice of the main window's detail area: one factory per frame kind. The frames themselves live in a
// library above the shell (src/editing), so the program registers them at start; a kind without a factory shows
// an empty detail area under its caption.
#include "controls/NavigationTreeHost.h"

#include <QtCore/QMetaObject>
#include <functional>

class IUserInteraction;
class QWidget;

struct TDetailFrameFactory {
    // The frame's class: a hosted frame of it is reused for the next object of the kind.
    const QMetaObject* Klasse = nullptr;
    // A new frame without owner; `ui` (the main window's) asks the frame's questions.
    std::function<QWidget*(IUserInteraction& ui)> Erzeugen;
};

// Replaces the factory of `kind`; an empty factory removes it.
void RegisterDetailFrame(TDetailFrameKind kind, TDetailFrameFactory factory);
// nullptr when no frame is registered for `kind`.
const TDetailFrameFactory* DetailFrameFactory(TDetailFrameKind kind);

// The hosted frame when it is of the registered class, else a new one; nullptr without a factory.
QWidget* DetailFrameFuer(TDetailFrameKind kind, QWidget* hosted, IUserInteraction& ui);

template <class TFrame> void RegisterDetailFrame(TDetailFrameKind kind) {
    RegisterDetailFrame(kind,
                        {&TFrame::staticMetaObject, [](IUserInteraction& ui) -> QWidget* { return new TFrame(&ui); }});
}
