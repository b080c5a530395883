/*
 * Shows how far a long run has come and lets the user ask it to stop. The mode set by SetModus
 * picks a row of texts, which SetPosition fills with the current numbers. The window never stops
 * the run itself: a click on the button or Escape records mrAbort and emits AbortRequested, and
 * the run has to react to the signal or ask Aborted().
 */
#include "shell/ProgressDialog.h"

#include "shell/ModalDialog.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

constexpr int HeightWithoutButton = 93;
constexpr int ButtonRowHeight = 26;

struct TModeTexts {
    const char* caption;
    const char* text;
    bool percent; // "%d%s" with the percent sign, else "%d von %d" with Max
};

// The rows stand in the order of TProgressMode, because the mode is the index: pmZip is 3 and
// gives "Daten werden gepackt...". A new mode needs its row at the same place.
const TModeTexts& TextsOf(TProgressMode mode) {
    static const TModeTexts texts[] = {
        {"", "", false},
        {"Daten werden exportiert...", "%1 von %2 Datensätzen geschrieben", false},
        {"Daten werden importiert...", "%1 von %2 Datensätzen gelesen", false},
        {"Daten werden gepackt...", "%1%2 gepackt", true},
        {"Daten werden entpackt...", "%1%2 entpackt", true},
        {"Fotos werden exportiert...", "%1 von %2 Fotos exporiert", false},
        {"Sicherung wird erstellt...", "%1%2 erstellt", true},
        {"Sicherung wird eingelesen...", "%1%2 eingelesen", true},
    };
    return texts[mode];
}

} // namespace

TProgressDialog::TProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ProgressDialog");
    setWindowTitle(QStringLiteral("Daten werden exportiert..."));
    FProzent = new QLabel(this);
    FProzent->setObjectName("lblProzent");
    FBar = new QProgressBar(this);
    FBar->setObjectName("ProgressBar");
    FBar->setTextVisible(false);
    FAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    FAbbrechen->setObjectName("btnAbbrechen");
    connect(FAbbrechen, &QPushButton::clicked, this, [this] {
        // The result is set before the signal goes out, so a directly connected slot already finds
        // Aborted() true. The window stays open.
        setResult(mrAbort);
        Q_EMIT AbortRequested();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FProzent);
    layout->addWidget(FBar);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setFixedWidth(338);
    SetCanAbort(true);
    SetModus(pmNix);
}

int TProgressDialog::Min() const {
    return FBar->minimum();
}

void TProgressDialog::SetMin(int value) {
    FBar->setMinimum(value);
}

int TProgressDialog::Max() const {
    return FBar->maximum();
}

void TProgressDialog::SetMax(int value) {
    FBar->setMaximum(value);
}

int TProgressDialog::Position() const {
    return FBar->value();
}

void TProgressDialog::SetPosition(int value) {
    FBar->setValue(value);
    if (FModus == pmNix)
        return;
    // Max has to be set before this call, as the text reads it now: pmExport with Max 200 and
    // value 50 gives "50 von 200 Datensätzen geschrieben". The percent modes print the value
    // unscaled, so 50 reads "50% gepackt" whatever the range is.
    const TModeTexts& texts = TextsOf(FModus);
    const QString format = QString::fromUtf8(texts.text);
    FProzent->setText(texts.percent ? format.arg(value).arg(QLatin1Char('%')) : format.arg(value).arg(FBar->maximum()));
}

void TProgressDialog::SetModus(TProgressMode value) {
    // The label keeps its old text until the next SetPosition.
    FModus = value;
    if (value != pmNix)
        setWindowTitle(QString::fromUtf8(TextsOf(value).caption));
}

void TProgressDialog::SetCanAbort(bool value) {
    FCanAbort = value;
    FAbbrechen->setVisible(value);
    setFixedHeight(HeightWithoutButton + (value ? ButtonRowHeight : 0));
}

bool TProgressDialog::Aborted() const {
    return result() == mrAbort;
}

void TProgressDialog::keyPressEvent(QKeyEvent* event) {
    // Plain Escape ends here even while the button is hidden; otherwise it takes the same path as
    // a mouse click.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (FAbbrechen->isVisible() && FAbbrechen->isEnabled())
            FAbbrechen->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
