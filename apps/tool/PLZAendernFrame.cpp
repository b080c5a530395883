/*
 * Lets the user choose a place and type its new postal code, and hands both to the data module.
 * Choosing a place unlocks the code field, and a place together with a valid code unlocks the
 * button. After a successful change the list is read again, so it shows the new code.
 */
#include "tool/PLZAendernFrame.h"

#include "base/UserInteraction.h"
#include "controls/ControlExit.h"
#include "model/Ort.h"
#include "model/TextLaengen.h"
#include "tool/AendernFrameLayout.h"
#include "tool/OrtAuswahl.h"
#include "tool/ToolDatenModul.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

TPLZAendernFrame::TPLZAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent)
    : QWidget(parent), FDaten(daten), FUser(user) {
    setObjectName("PLZAendernFrame");
    const TAendernFrameLayout layout(*this);
    lcbOrt = new TOrtAuswahl(layout.AktuellerWert);
    layout.AktuellerWertZeilen->addRow(QStringLiteral("&Ort"), lcbOrt);
    ledPLZNeu = new QLineEdit(layout.AendernIn);
    ledPLZNeu->setMaxLength(MaxTextLaenge(TOrt::staticMetaObject, QStringLiteral("PLZ")));
    ledPLZNeu->setObjectName("ledPLZNeu");
    ledPLZNeu->setMaxLength(5);
    // Set by hand, because the slot that governs this state runs only when the list's index
    // changes.
    ledPLZNeu->setEnabled(false);
    ledPLZNeu->installEventFilter(this);
    layout.AendernInZeilen->addRow(QStringLiteral("&Neue Postleitzahl"), ledPLZNeu);
    btnAendern = layout.btnAendern;
    layout.AendernBeiEnter(*ledPLZNeu);
    connect(lcbOrt, &QComboBox::currentIndexChanged, this, &TPLZAendernFrame::lcbOrtChange);
    connect(ledPLZNeu, &QLineEdit::textChanged, this, &TPLZAendernFrame::ledPLZNeuChange);
    connect(btnAendern, &QPushButton::clicked, this, &TPLZAendernFrame::btnAendernClick);
}

bool TPLZAendernFrame::IstGueltigePLZ(const QString& plz) {
    if (plz.size() != 5)
        return false;
    // Compared with the ASCII digits, because QChar::isDigit() would also accept the digits of
    // other scripts.
    for (const QChar c : plz)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void TPLZAendernFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lcbOrt->Laden(FDaten, FUser);
}

bool TPLZAendernFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ledPLZNeu && event->type() == QEvent::FocusOut &&
        IsExit(*ledPLZNeu, static_cast<QFocusEvent*>(event)->reason()))
        // After the focus change has settled: the focus goes back from wherever it went.
        QMetaObject::invokeMethod(this, &TPLZAendernFrame::ledPLZNeuExit, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TPLZAendernFrame::lcbOrtChange() {
    ledPLZNeu->setEnabled(lcbOrt->currentIndex() >= 0);
    ledPLZNeuChange();
}

void TPLZAendernFrame::ledPLZNeuChange() {
    btnAendern->setEnabled(lcbOrt->currentIndex() >= 0 && IstGueltigePLZ(ledPLZNeu->text()));
}

void TPLZAendernFrame::ledPLZNeuExit() {
    // An empty field may be left, so nobody is held in it without wanting a change.
    if (ledPLZNeu->text().isEmpty() || IstGueltigePLZ(ledPLZNeu->text()))
        return;
    ledPLZNeu->setFocus(Qt::OtherFocusReason);
    ledPLZNeu->selectAll();
    FUser.Error(QString(), QStringLiteral("Die eingegebene Postleitzahl ist nicht gültig"));
}

void TPLZAendernFrame::btnAendernClick() {
    // Both 0 (no such row) and -1 (failure) keep the input for another try; the data module has
    // already told the user.
    if (FDaten.PLZAendern(lcbOrt->OrtId(), ledPLZNeu->text()) < 1)
        return;
    ledPLZNeu->clear();
    lcbOrt->Laden(FDaten, FUser);
    // The reload leaves no place chosen and so disables the code field; the next change begins at
    // the list.
    lcbOrt->setFocus(Qt::OtherFocusReason);
}
