/*
 * Sets a colour role for the active and inactive groups together, reads it back from the active
 * one, and leaves the widget's palette untouched when both already match.
 */
#include "controls/PaletteColor.h"

#include <QtWidgets/QWidget>

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget.palette();
    if (palette.color(QPalette::Active, role) == color && palette.color(QPalette::Inactive, role) == color)
        return;
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    widget.setPalette(palette);
}

QColor PaletteColor(const QWidget& widget, QPalette::ColorRole role) {
    return widget.palette().color(QPalette::Active, role);
}
