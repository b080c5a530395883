/*
 * Builds a small modal dialog whose input the caller reads through three getters once it has
 * closed. One check box switches between searching for a text and targeting empty remarks, and
 * hides the search row in the second case. The dialog checks nothing itself, so an empty search
 * text is returned like any other.
 */
#include "editing/FormSuchenErsetzen.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TFormSuchenErsetzen::TFormSuchenErsetzen(QWidget* owner) : TModalDialog(owner) {
    setObjectName("FormSuchenErsetzen");
    setWindowTitle(QStringLiteral("Suchen und Ersetzen"));

    edtSuchen = new QLineEdit(this);
    edtSuchen->setObjectName("edtSuchen");
    lblSuchen = new QLabel(QStringLiteral("&Suchen"), this);
    lblSuchen->setObjectName("lblSuchen");
    // The buddy makes the mnemonic in the label move the focus to the edit.
    lblSuchen->setBuddy(edtSuchen);
    edtErsetzen = new QLineEdit(this);
    edtErsetzen->setObjectName("edtErsetzen");
    auto* lblErsetzen = new QLabel(QStringLiteral("&Ersetzen durch"), this);
    lblErsetzen->setObjectName("lblErsetzen");
    lblErsetzen->setBuddy(edtErsetzen);
    cbLeertext = new QCheckBox(QStringLiteral("Leertext"), this);
    cbLeertext->setObjectName("cbLeertext");
    auto* lblLeertext = new QLabel(QStringLiteral("(Leere Bemerkung ersetzen)"), this);
    lblLeertext->setObjectName("lblLeertext");

    QPushButton* start = AddResultButton(QStringLiteral("&Start"), "btnStart", mrOk);
    QPushButton* abbruch = AddResultButton(QStringLiteral("&Abbruch"), "btnAbbruch", mrCancel);
    SetDefaultButton(start);
    SetCancelButton(abbruch);
    SetInitialFocus(edtSuchen);

    auto* felder = new QGridLayout();
    felder->addWidget(lblSuchen, 0, 0);
    felder->addWidget(edtSuchen, 0, 1);
    felder->addWidget(lblErsetzen, 1, 0);
    felder->addWidget(edtErsetzen, 1, 1);
    auto* leer = new QHBoxLayout();
    leer->addWidget(cbLeertext);
    leer->addWidget(lblLeertext);
    leer->addStretch();
    felder->addLayout(leer, 2, 1);
    felder->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addStretch();
    layout->addLayout(ButtonRow({start, abbruch}));
    // Each call links one pair, so the chain has to be given in order from the first field to the
    // last button.
    setTabOrder(edtSuchen, edtErsetzen);
    setTabOrder(edtErsetzen, cbLeertext);
    setTabOrder(cbLeertext, start);
    setTabOrder(start, abbruch);

    connect(cbLeertext, &QCheckBox::toggled, this, &TFormSuchenErsetzen::LeerTextGeaendert);
    resize(420, 150);
}

QString TFormSuchenErsetzen::Suchtext() const { return edtSuchen->text(); }
QString TFormSuchenErsetzen::ErsetzenText() const { return edtErsetzen->text(); }
bool TFormSuchenErsetzen::LeerText() const { return cbLeertext->isChecked(); }

// Hides label and edit together. The box starts unchecked and both start visible, so the
// constructor needs no first call.
void TFormSuchenErsetzen::LeerTextGeaendert() {
    const bool sichtbar = !cbLeertext->isChecked();
    lblSuchen->setVisible(sichtbar);
    edtSuchen->setVisible(sichtbar);
}
