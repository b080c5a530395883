/*
 * Shows a fixed list of instruction lines in one selectable label above a closing button. Zeilen()
 * supplies the lines and the constructor joins them with line breaks, so the text is changed there
 * and nowhere else. The child widgets belong to the dialog and are deleted with it.
 */
#include "exchange/ui/CSVHilfeForm.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

// The list is built on the first call and kept until the program ends, so callers may hold on to
// the returned reference.
const QStringList& TfoCSVHilfe::Zeilen() {
    static const QStringList zeilen = {QStringLiteral("Anleitung"),
                                       QStringLiteral("1. Verko-Datensicherung erstellen"),
                                       QStringLiteral("2. CSV-Datei öffnen "),
                                       QStringLiteral("Trennzeichen einstellen,falls nicht automatisch erkannt"),
                                       QStringLiteral("3. Die CSV-Felder mit der Maus  auf die entsprechenden "),
                                       QStringLiteral("  Verko-Feldern in der Zuordnungstabelle ziehen."),
                                       QStringLiteral("4. Die Zuordnung speichern "),
                                       QStringLiteral("5. Falls alles korrekt ist, auf "),
                                       QStringLiteral("  Import klicken.")};
    return zeilen;
}

TfoCSVHilfe::TfoCSVHilfe(QWidget* AOwner) : QDialog(AOwner, Qt::Tool) {
    setObjectName(QStringLiteral("foCSVHilfe"));
    setWindowTitle(QStringLiteral("CSV-Import Hilfe"));
    setModal(true);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("lbHilfe"));
    // Plain text keeps the doubled blanks and the leading indents of the lines.
    text->setTextFormat(Qt::PlainText);
    text->setText(Zeilen().join(QLatin1Char('\n')));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* schliessen = new QPushButton(QStringLiteral("Schliessen"), this);
    schliessen->setObjectName(QStringLiteral("btSchliessen"));
    // As the default button it also reacts to Enter, which ends the dialog through accept().
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // Created without a parent; addLayout() below hands it to the outer layout, which then owns
    // it.
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(schliessen);
    layout->addLayout(unten);
}
