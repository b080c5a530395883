#pragma once
// TJahrgangsdatenVorhandenForm: asks during an import what happens to a year record of the file that matches a
// stored record of the pupil. Each choice is a button with a label that explains it; Esc and the close box skip
// the record.
#include "exchange/ImportExportTypes.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class TJahrgangsdatenVorhandenForm : public QDialog {
    Q_OBJECT

public:
    explicit TJahrgangsdatenVorhandenForm(QWidget* parent = nullptr);

    // Builds the dialog over the active window, fills it, shows it modally and returns the choice.
    static TJahrgangsdatenBehandlung Execute(const TJahrgangsdaten& AJahrgangsdaten, QWidget* parent = nullptr);

    TJahrgangsdatenBehandlung Auswahl() const { return FAuswahl; }

    void SetName(const QString& value);
    void SetSchule(const QString& value);
    void SetSchulgliederung(const QString& value);
    void SetKlasse(const QString& value);

private:
    QPushButton* Wahl(const QString& objectName, const QString& text, TJahrgangsdatenBehandlung auswahl);

    TJahrgangsdatenBehandlung FAuswahl = jdUeberspringen;
    QLineEdit* FName;
    QLineEdit* FSchule;
    QLineEdit* FSchulgliederung;
    QLineEdit* FKlasse;
};
