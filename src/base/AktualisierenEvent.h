#pragma once
// The main window's refresh message (the Windows world's WM_USER + 101): posted to the main window after changes
// that its tree must show, answered there with a refresh that empties the cached data.
#include <QtCore/QEvent>

inline constexpr QEvent::Type kAktualisierenEvent = QEvent::Type(QEvent::User + 101);
