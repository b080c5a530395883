#pragma once
// TSchulnummerDialog ("Schulnummer"): the question for the school's number at the program's first start, where
// an installation would ask it. Only digits can be typed; the field may stay empty ("Später"), and the number is
// then entered later on the school page of the options dialog. Either answer is stored in the global options
// file, so that the question comes once.
#include "shell/ModalDialog.h"

class QLineEdit;
class QPushButton;
class TOptions;

class TSchulnummerDialog : public TModalDialog {
    Q_OBJECT

public:
    explicit TSchulnummerDialog(const QString& schulnummer = QString(), QWidget* parent = nullptr);

    QString Schulnummer() const;

    // At the first start (the options know no number yet, SchulnummerErfasst): asks, sets the number (empty after
    // "Später", Escape or the window's close box) and writes the options. False when there was nothing to ask.
    static bool BeimErstenStart(TOptions& options, QWidget* parent = nullptr);

    // Only digits, at most cMaxLaenge of them: the rule of the question and of the options dialog's field.
    static constexpr int cMaxLaenge = 10;
    static void NurZiffern(QLineEdit& edit);

private:
    QLineEdit* edSchulnummer;
    QPushButton* btnOk;
    QPushButton* btnSpaeter;
};
