#pragma once
// The widgets both conflict dialogs of the import are built from: a read-only field row of a form and a wrapping text.
#include <QtCore/QString>

class QFormLayout;
class QLabel;
class QLineEdit;

// A read-only field under its label; the user reaches it by the mouse only, so Tab goes from button to button.
QLineEdit* VorhandenFeld(QFormLayout* form, const QString& label, const QString& objectName);
QLabel* VorhandenText(const QString& text);
