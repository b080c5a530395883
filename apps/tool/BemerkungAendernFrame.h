#pragma once
// TBemerkungAendernFrame ("Be&merkungen"): sets or clears the remarks of all pupils, or of those whose remark
// contains a text (a LIKE pattern: "%" and "_" in it act as wildcards).
#include <QtWidgets/QWidget>

class IUserInteraction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TToolDatenModul;

class TBemerkungAendernFrame : public QWidget {
    Q_OBJECT

public:
    TBemerkungAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent = nullptr);

    // The remarks to change: "%" for all, else the text anywhere in the remark.
    static QString Muster(bool alle, const QString& text);

private:
    void RadioClick();
    void ledBemerkungChange();
    void btnAendernClick();
    void btnLoeschenClick();

    TToolDatenModul& FDaten;
    IUserInteraction& FUser;
    QRadioButton* rbAlle;
    QRadioButton* rbText;
    QLineEdit* ledBemerkung;
    QPushButton* btnLoeschen;
    QLineEdit* ledBemerkungNeu;
    QPushButton* btnAendern;
};
