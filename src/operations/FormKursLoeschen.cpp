/*
 * Builds the confirmation shown before a course is deleted and lets the caller fill it in parts.
 * SetKurs, SetLB and SetAnzAusgeblendet are independent of each other and may be repeated, each
 * replacing what it showed before. The dialog deletes nothing itself; the caller acts on the
 * result.
 */
#include "operations/FormKursLoeschen.h"

#include "model/ApplicationData.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFormKursLoeschen::TFormKursLoeschen(QWidget* owner) : TModalDialog(owner) {
    setObjectName(QStringLiteral("FormKursLoeschen"));
    setWindowTitle(QStringLiteral("Kurs löschen"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(380, 360);

    auto* layout = new QVBoxLayout(this);
    lblAusgeblendet = new QLabel(this);
    lblAusgeblendet->setObjectName(QStringLiteral("lblAusgeblendet"));
    lblAusgeblendet->setWordWrap(true);
    layout->addWidget(lblAusgeblendet);
    lblFolgende = new QLabel(QStringLiteral("Folgende Belegungen werden ebenfalls gelöscht:"), this);
    lblFolgende->setObjectName(QStringLiteral("lblFolgende"));
    layout->addWidget(lblFolgende);
    lbBelegungen = new QListWidget(this);
    lbBelegungen->setObjectName(QStringLiteral("lbBelegungen"));
    // The list is for reading only and stays out of the tab order, which leaves the keyboard to
    // the two buttons.
    lbBelegungen->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(lbBelegungen, 1);
    lblAnzahl = new QLabel(this);
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));
    layout->addWidget(lblAnzahl);
    auto* frage = new QLabel(QStringLiteral("Wollen Sie fortfahren?"), this);
    frage->setObjectName(QStringLiteral("lblFrage"));
    QFont fett = frage->font();
    fett.setBold(true);
    frage->setFont(fett);
    layout->addWidget(frage);

    QPushButton* ja = AddResultButton(QStringLiteral("&Ja"), QStringLiteral("btnJa"), mrYes);
    QPushButton* nein = AddResultButton(QStringLiteral("&Nein"), QStringLiteral("btnNein"), mrNo);
    // "Nein" is both default and focused, so a hasty Enter does not delete the course.
    nein->setDefault(true);
    nein->setFocus();
    layout->addLayout(ButtonRow({ja, nein}));
    // Gives the note a defined state even if the caller never sets a number.
    SetAnzAusgeblendet(0);
}

void TFormKursLoeschen::SetKurs(const QString& kurs) {
    setWindowTitle(QStringLiteral("Kurs \"%1\" löschen").arg(kurs));
}

void TFormKursLoeschen::SetLB(const QStringList& zeilen) {
    lbBelegungen->clear();
    lbBelegungen->addItems(zeilen);
    // Counts lines, not persons: a pupil listed twice counts twice, and an empty list gives "(0
    // Schüler)".
    lblAnzahl->setText(QStringLiteral("(%1 Schüler)").arg(zeilen.size()));
}

void TFormKursLoeschen::SetAnzAusgeblendet(int anzahl) {
    const bool ausgeblendet = AppData().AbgaengerAusblenden();
    const bool gefiltert = AppData().FilterAktiv();
    // Without the note the list's heading takes its place at the top.
    lblAusgeblendet->setVisible(ausgeblendet || gefiltert);
    if (!ausgeblendet && !gefiltert)
        return;
    // Hidden leavers take precedence over the filter when both apply. With 3 and hidden leavers
    // the note reads "Diese beinhalten 3 ausgeblendete Belegungen."; a number of 0 is shown too.
    const QString art = ausgeblendet ? QStringLiteral("ausgeblendete") : QStringLiteral("gefilterte");
    lblAusgeblendet->setText(QStringLiteral("Diese beinhalt%1 %2 %3 Belegung%4.")
                                 .arg(QStringLiteral("en"))
                                 .arg(anzahl)
                                 .arg(art)
                                 .arg(anzahl == 1 ? QString() : QStringLiteral("en")));
}
