/*
 * A form whose slots enable its two text fields and its button according to what has been entered
 * so far.
 */
#pragma once
// TStrasseAendernFrame ("&Straßennamen"): replaces the beginning of the street names of one place's addresses.
#include <QtWidgets/QWidget>

class IUserInteraction;
class QLineEdit;
class QPushButton;
class TOrtAuswahl;
class TToolDatenModul;

class TStrasseAendernFrame : public QWidget {
    Q_OBJECT

public:
    TStrasseAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lcbOrtChange();
    void ledStrasseChange();
    void btnAendernClick();

    // Held by reference, as is the user interaction below, so both must outlive the frame.
    TToolDatenModul& FDaten;
    IUserInteraction& FUser;
    TOrtAuswahl* lcbOrt;
    QLineEdit* ledStrasse;
    QLineEdit* ledStrasseNeu;
    QPushButton* btnAendern;
};
