#pragma once
// The common frame of the global changes: the group "Aktueller Wert" (what to look for) above the group
// "ändern in" (the new value) with the button "Ändern", which Enter in the new value's field presses.
#include <QtWidgets/QWidget>

class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

struct TAendernFrameLayout {
    // Builds both groups into `frame`; the rows go into the two form layouts.
    explicit TAendernFrameLayout(QWidget& frame);

    // Enter in `edit` presses "Ändern" while it is enabled.
    void AendernBeiEnter(QLineEdit& edit) const;

    QGroupBox* AktuellerWert;
    QFormLayout* AktuellerWertZeilen;
    QGroupBox* AendernIn;
    QFormLayout* AendernInZeilen;
    QPushButton* btnAendern;
};
