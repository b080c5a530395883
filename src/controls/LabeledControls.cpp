/*
 * Implements a caption label that fits its size to its text and font and reports a resize through
 * OnResized when that callback is set.
 */
#include "controls/LabeledControls.h"

TBoundLabel::TBoundLabel(QWidget* parent) : QLabel(parent) {
    adjustSize();
}

void TBoundLabel::setText(const QString& text) {
    QLabel::setText(text);
    adjustSize();
}

void TBoundLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

void TBoundLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (OnResized)
        OnResized();
}
