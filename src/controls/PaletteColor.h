#pragma once
// The colours the controls set on themselves (font colours, the fill colour of an edit) as palette colours of the
// enabled look: a disabled control keeps the style's disabled colours.
#include <QtGui/QColor>
#include <QtGui/QPalette>

class QWidget;

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color);
QColor PaletteColor(const QWidget& widget, QPalette::ColorRole role);
