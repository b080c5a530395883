#pragma once
// TPLZAendernFrame ("&Postleitzahlen"): gives a place a new postal code, and with it every address of that place.
#include <QtWidgets/QWidget>

class IUserInteraction;
class QLineEdit;
class QPushButton;
class TOrtAuswahl;
class TToolDatenModul;

class TPLZAendernFrame : public QWidget {
    Q_OBJECT

public:
    TPLZAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent = nullptr);

    // Exactly five digits.
    static bool IstGueltigePLZ(const QString& plz);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lcbOrtChange();
    void ledPLZNeuChange();
    void ledPLZNeuExit();
    void btnAendernClick();

    TToolDatenModul& FDaten;
    IUserInteraction& FUser;
    TOrtAuswahl* lcbOrt;
    QLineEdit* ledPLZNeu;
    QPushButton* btnAendern;
};
