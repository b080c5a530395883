/*
 * Changes or deletes the remarks of pupils in bulk, either all of them or those containing a given
 * text. The radio buttons and the search field select the remarks, and Muster turns that choice
 * into the pattern handed to TToolDatenModul. The field for the new remark decides which action is
 * open: with text in it only changing is possible, while it is empty only deleting. RadioClick and
 * ledBemerkungChange keep the buttons in line with the input.
 */
#include "tool/BemerkungAendernFrame.h"

#include "base/UserInteraction.h"
#include "tool/AendernFrameLayout.h"
#include "tool/ToolDatenModul.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {
// Limits the search text and the new remark alike; QLineEdit also cuts pasted text to this length.
constexpr int cBemerkungMaxLaenge = 256;
}

TBemerkungAendernFrame::TBemerkungAendernFrame(TToolDatenModul& daten, IUserInteraction& user, QWidget* parent)
    : QWidget(parent), FDaten(daten), FUser(user) {
    setObjectName("BemerkungAendernFrame");
    const TAendernFrameLayout layout(*this);
    rbAlle = new QRadioButton(QStringLiteral("&Alle Bemerkungen"), layout.AktuellerWert);
    rbAlle->setObjectName("rbAlle");
    rbAlle->setChecked(true);
    rbText = new QRadioButton(QStringLiteral("Bemerkungen, die den folgenden &Text enthalten"), layout.AktuellerWert);
    rbText->setObjectName("rbText");
    auto* radios = new QButtonGroup(this);
    radios->addButton(rbAlle);
    radios->addButton(rbText);
    ledBemerkung = new QLineEdit(layout.AktuellerWert);
    ledBemerkung->setObjectName("ledBemerkung");
    ledBemerkung->setMaxLength(cBemerkungMaxLaenge);
    // Set by hand to match rbAlle, which was checked before its signal was connected, so
    // RadioClick has not run yet.
    ledBemerkung->setEnabled(false);
    btnLoeschen = new QPushButton(QStringLiteral("&Löschen"), layout.AktuellerWert);
    btnLoeschen->setObjectName("btnLoeschen");
    layout.AktuellerWertZeilen->addRow(rbAlle);
    layout.AktuellerWertZeilen->addRow(rbText);
    layout.AktuellerWertZeilen->addRow(ledBemerkung);
    auto* loeschen = new QHBoxLayout;
    loeschen->addStretch();
    loeschen->addWidget(btnLoeschen);
    layout.AktuellerWertZeilen->addRow(loeschen);
    ledBemerkungNeu = new QLineEdit(layout.AendernIn);
    ledBemerkungNeu->setObjectName("ledBemerkungNeu");
    ledBemerkungNeu->setMaxLength(cBemerkungMaxLaenge);
    layout.AendernInZeilen->addRow(QStringLiteral("&Neue Bemerkung"), ledBemerkungNeu);
    btnAendern = layout.btnAendern;
    layout.AendernBeiEnter(*ledBemerkungNeu);
    // One connection is enough: the group is exclusive, so a switch in either direction toggles
    // rbAlle.
    connect(rbAlle, &QRadioButton::toggled, this, &TBemerkungAendernFrame::RadioClick);
    connect(ledBemerkung, &QLineEdit::textChanged, this, &TBemerkungAendernFrame::ledBemerkungChange);
    connect(ledBemerkungNeu, &QLineEdit::textChanged, this, &TBemerkungAendernFrame::ledBemerkungChange);
    connect(btnAendern, &QPushButton::clicked, this, &TBemerkungAendernFrame::btnAendernClick);
    connect(btnLoeschen, &QPushButton::clicked, this, &TBemerkungAendernFrame::btnLoeschenClick);
    // Sets the buttons' first state: with both fields empty and rbAlle checked, changing is
    // disabled and deleting enabled. It needs btnAendern, which was taken over from the layout
    // above.
    ledBemerkungChange();
}

// Muster(false, "Bus") gives "%Bus%"; with `alle` the text is ignored and the result is "%".
QString TBemerkungAendernFrame::Muster(bool alle, const QString& text) {
    return alle ? QStringLiteral("%") : u'%' + text + u'%';
}

void TBemerkungAendernFrame::RadioClick() {
    ledBemerkung->setEnabled(rbText->isChecked());
    ledBemerkungChange();
}

// Example with rbText checked: an empty new remark and the search text "Bus" enable only deleting;
// once the search text is cleared too, both buttons are disabled.
void TBemerkungAendernFrame::ledBemerkungChange() {
    const bool neuLeer = ledBemerkungNeu->text().isEmpty();
    btnAendern->setEnabled(!neuLeer);
    // "Alle" clears every remark; with the text only those that contain it.
    btnLoeschen->setEnabled(neuLeer && (rbAlle->isChecked() || !ledBemerkung->text().isEmpty()));
}

void TBemerkungAendernFrame::btnAendernClick() {
    FDaten.BemerkungenAendern(Muster(rbAlle->isChecked(), ledBemerkung->text()), ledBemerkungNeu->text());
}

void TBemerkungAendernFrame::btnLoeschenClick() {
    // Read once, so that the question and the pattern used after it rest on the same choice.
    const bool alle = rbAlle->isChecked();
    const QString frage = alle ? QStringLiteral("Wirklich alle Bemerkungen von allen Schüler/innen löschen?")
                               : QStringLiteral("Wirklich die Bemerkungen von allen Schüler/innen löschen,\r\ndie den "
                                                "Text \"%1\" enthalten?")
                                     .arg(ledBemerkung->text());
    // Any answer but Yes leaves the remarks untouched.
    if (FUser.Ask(QString(), frage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) != TUserAnswer::Yes)
        return;
    FDaten.BemerkungenLoeschen(Muster(alle, ledBemerkung->text()));
}
