/*
 * Collects a place, the old beginning of a street name and the new one, and passes them to the
 * data module. Every change of the place or of either text ends in ledStrasseChange, which decides
 * whether the button is enabled. Showing the frame reads the places again, with none chosen.
 */
#include "tool/StrasseAendernFrame.h"

#include "model/Adresse.h"
#include "model/TextLaengen.h"
#include "tool/AendernFrameLayout.h"
#include "tool/OrtAuswahl.h"
#include "tool/ToolDatenModul.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TStrasseAendernFrame::TStrasseAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent)
    : QWidget(parent), FDaten(daten), FUser(user) {
    setObjectName("StrasseAendernFrame");
    const TAendernFrameLayout layout(*this);
    lcbOrt = new TOrtAuswahl(layout.AktuellerWert);
    layout.AktuellerWertZeilen->addRow(QStringLiteral("&Ort"), lcbOrt);
    ledStrasse = new QLineEdit(layout.AktuellerWert);
    ledStrasse->setObjectName("ledStrasse");
    layout.AktuellerWertZeilen->addRow(QStringLiteral("&Straßenname"), ledStrasse);
    ledStrasseNeu = new QLineEdit(layout.AendernIn);
    ledStrasseNeu->setMaxLength(MaxTextLaenge(TAdresse::staticMetaObject, QStringLiteral("Strasse")));
    ledStrasseNeu->setObjectName("ledStrasseNeu");
    layout.AendernInZeilen->addRow(QStringLiteral("&Neuer Straßenname"), ledStrasseNeu);
    btnAendern = layout.btnAendern;
    layout.AendernBeiEnter(*ledStrasseNeu);
    connect(lcbOrt, &QComboBox::currentIndexChanged, this, &TStrasseAendernFrame::lcbOrtChange);
    connect(ledStrasse, &QLineEdit::textChanged, this, &TStrasseAendernFrame::ledStrasseChange);
    connect(ledStrasseNeu, &QLineEdit::textChanged, this, &TStrasseAendernFrame::ledStrasseChange);
    connect(btnAendern, &QPushButton::clicked, this, &TStrasseAendernFrame::btnAendernClick);
    // Brings fields and button into their first state: with no place chosen, all three are
    // disabled.
    lcbOrtChange();
}

void TStrasseAendernFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lcbOrt->Laden(FDaten, FUser);
}

void TStrasseAendernFrame::lcbOrtChange() {
    const bool gewaehlt = lcbOrt->currentIndex() >= 0;
    ledStrasse->setEnabled(gewaehlt);
    ledStrasseNeu->setEnabled(gewaehlt);
    ledStrasseChange();
}

// The old text must not be empty: the data module would turn it into the pattern "%", which
// matches every street of the place.
void TStrasseAendernFrame::ledStrasseChange() {
    btnAendern->setEnabled(lcbOrt->currentIndex() >= 0 && !ledStrasse->text().isEmpty() &&
                           !ledStrasseNeu->text().isEmpty());
}

// The result is not needed, because the data module asks for confirmation and reports the outcome
// itself. The input stays as it is for a further change.
void TStrasseAendernFrame::btnAendernClick() {
    FDaten.StrasseAendern(lcbOrt->OrtId(), ledStrasse->text(), ledStrasseNeu->text());
}
