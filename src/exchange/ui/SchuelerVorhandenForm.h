#pragma once
// TSchuelerVorhandenForm: asks during an import what happens to a pupil of the file whose ident number is stored
// already. Each choice is a button with a label that explains it; Esc and the close box abort the import.
#include "exchange/ImportExportTypes.h"

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;
class TDateTime;

class TSchuelerVorhandenForm : public QDialog {
    Q_OBJECT

public:
    explicit TSchuelerVorhandenForm(QWidget* parent = nullptr);

    // Builds the dialog over the active window, fills it, shows it modally and returns the choice.
    static TVorhandenBehandlung Execute(const TSchueler& ASchueler, const TXMLSchueler& AXMLSchueler,
                                        QWidget* parent = nullptr);

    TVorhandenBehandlung Auswahl() const { return FAuswahl; }

    void SetNachname(const QString& value);
    void SetRufname(const QString& value);
    void SetGeburtsdatum(TDateTime value);
    void SetIdentNummer(const QString& value);
    void SetXMLNachname(const QString& value);
    void SetXMLRufname(const QString& value);
    void SetXMLGeburtsdatum(TDateTime value);
    void SetXMLIdentNummer(const QString& value);

private:
    QPushButton* Wahl(const QString& objectName, const QString& text, TVorhandenBehandlung auswahl);

    TVorhandenBehandlung FAuswahl = vbAbort;
    QLineEdit* FNachname;
    QLineEdit* FRufname;
    QLineEdit* FGeburtsdatum;
    QLineEdit* FIdentNummer;
    QLineEdit* FXMLNachname;
    QLineEdit* FXMLRufname;
    QLineEdit* FXMLGeburtsdatum;
    QLineEdit* FXMLIdentNummer;
};
