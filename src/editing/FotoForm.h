#pragma once
// TfoFoto ("Foto-Zuordnung"): the pictures of a folder as thumbnails, from which the user drags a picture onto a
// person in the navigation tree. The program creates it once at start and shows it on demand; it stays on top of
// the main window. The thumbnails are read when the viewer first shows them.
#include "shell/FotoFenster.h"

#include <QtWidgets/QWidget>

class QLineEdit;
class QListView;
class QPushButton;
class TFotoListenModell;

class TfoFoto : public QWidget, public IFotoFenster {
    Q_OBJECT

public:
    // The folder edit takes the options' photo export folder.
    explicit TfoFoto(QWidget* mainForm = nullptr);
    ~TfoFoto() override;

    // "Aktualisieren": the viewer shows the pictures of the folder edit's folder that match the filter (masks
    // separated by ";", any case).
    void Aktualisieren() override;
    // The file of the selected thumbnail; empty when none is selected. The tree's drop reads it.
    QString AusgewaehlteDatei() const override;
    QListView* ITV() const { return FITV; }

    // IFotoFenster
    QWidget* FotoFenster() override { return this; }
    QObject* FotoBetrachter() const override;

Q_SIGNALS:
    // The picker was hidden: the main window forgets the tree's hint and hides its picture panel.
    void Versteckt();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void OrdnerWaehlen();

    QLineEdit* edDirectory;
    QPushButton* btnDirectory;
    QPushButton* btnAktualisieren;
    QLineEdit* edFilter;
    QListView* FITV;
    TFotoListenModell* FModell;
};
