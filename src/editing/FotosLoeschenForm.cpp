/*
 * Deletes stored photos by two choices, the group of persons and a condition, and collects a
 * report. Loeschen asks for confirmation, turns the radio buttons into options, runs the deletion
 * and adds its count to a running total. Execute reads that total after the dialog closes and
 * tells the main form to refresh. The filter button mirrors an action whose text and state depend
 * on the chosen persons and the application's filter.
 */
#include "editing/FotosLoeschenForm.h"

#include "base/AktualisierenEvent.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Options.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// The warning and the deletion are held as callables that their setters can replace before
// Loeschen runs. A passed `ui` is not owned and must outlive the dialog; without one the dialog
// creates and owns a message box version.
TfoFotosLoeschen::TfoFotosLoeschen(QWidget* mainForm, IUserInteraction* ui)
    : TModalDialog(mainForm), FUi(ui), FWarnung(&TZusatzWarnungForm::ZeigeZusatzWarnung),
      FLoeschung([](TFotosLoeschenOptionen optionen, QStringList& bericht, IUserInteraction& user) {
          return FotosLoeschen(optionen, bericht, user);
      }) {
    setObjectName("foFotosLoeschen");
    setWindowTitle(QStringLiteral("Fotos löschen"));
    if (!FUi) {
        FOwnUi = std::make_unique<TMessageBoxUserInteraction>(this);
        FUi = FOwnUi.get();
    }
    auto* layout = new QVBoxLayout(this);
    auto* gruppen = new QHBoxLayout;
    auto* personen = new QGroupBox(QStringLiteral("Personen"), this);
    personen->setObjectName("gbPersonen");
    auto* personenLayout = new QVBoxLayout(personen);
    FPersonen = new QButtonGroup(this);
    rbSchueler = Radio(QStringLiteral("Schüler"), "rbSchueler", 0, personen, FPersonen);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    rbLehrer = Radio(QStringLiteral("Lehrer && Mitarbeiter"), "rbLehrer", 1, personen, FPersonen);
    rbAllePersonen = Radio(QStringLiteral("Alle Personen"), "rbAllePersonen", 2, personen, FPersonen);
    for (QRadioButton* radio : {rbSchueler, rbLehrer, rbAllePersonen})
        personenLayout->addWidget(radio);
    personenLayout->addStretch();
    auto* bedingung = new QGroupBox(QStringLiteral("Bedingung"), this);
    bedingung->setObjectName("gbBedingung");
    auto* bedingungLayout = new QVBoxLayout(bedingung);
    FBedingung = new QButtonGroup(this);
    rbAbgaenger = Radio(QStringLiteral("Abgänger"), "rbAbgaenger", 3, bedingung, FBedingung);
    rbFilter = Radio(QString(), "rbFilter", 4, bedingung, FBedingung);
    rbAlle = Radio(QStringLiteral("Alle"), "rbAlle", 5, bedingung, FBedingung);
    for (QRadioButton* radio : {rbAbgaenger, rbFilter, rbAlle})
        bedingungLayout->addWidget(radio);
    bedingungLayout->addStretch();
    gruppen->addWidget(personen, 1);
    gruppen->addWidget(bedingung, 1);
    layout->addLayout(gruppen);
    rbSchueler->setChecked(true);
    rbAbgaenger->setChecked(true);

    mmBericht = new QPlainTextEdit(this);
    mmBericht->setObjectName("mmBericht");
    mmBericht->setReadOnly(true);
    layout->addWidget(mmBericht, 1);

    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    loeschen->setObjectName("btnLoeschen");
    QPushButton* schliessen = AddResultButton(QStringLiteral("Schließen"), "btnSchliessen", mrCancel);
    SetCancelButton(schliessen);
    layout->addLayout(ButtonRow({loeschen, schliessen}));
    connect(loeschen, &QPushButton::clicked, this, &TfoFotosLoeschen::Loeschen);

    // The filter button follows its action, as the action list renews it.
    acFilter = new QAction(this);
    acFilter->setObjectName("acFilter");
    // Must be connected before the first FilterAktualisieren below, because rbFilter is created
    // without a caption and gets its text only through this signal.
    connect(acFilter, &QAction::changed, this, [this] {
        rbFilter->setText(acFilter->text());
        rbFilter->setEnabled(acFilter->isEnabled());
    });
    // Connected after the default buttons were checked and acFilter was created, since
    // FilterAktualisieren uses both. A change of choice fires it for the button left and for the
    // one chosen; the last call sees the final state.
    connect(FPersonen, &QButtonGroup::buttonToggled, this, [this] { FilterAktualisieren(); });
    rbLehrer->setEnabled(AppData().HatRecht(3));
    FilterAktualisieren();
    resize(460, 360);
}

TfoFotosLoeschen::~TfoFotosLoeschen() = default;

QRadioButton* TfoFotosLoeschen::Radio(const QString& caption, const char* name, int tag, QWidget* parent,
                                      QButtonGroup* gruppe) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setProperty("Tag", tag);
    gruppe->addButton(radio);
    return radio;
}

void TfoFotosLoeschen::FilterAktualisieren() {
    if (rbLehrer->isChecked()) {
        acFilter->setText(QStringLiteral("kein Filter für Lehrer && Mitarbeiter\";"));
        acFilter->setEnabled(false);
    } else if (!Options().FilterName().isEmpty()) {
        acFilter->setText(QStringLiteral("Filter \"") + Options().FilterName() + u'"');
        acFilter->setEnabled(true);
    } else {
        acFilter->setText(QStringLiteral("kein Filter gewählt"));
        acFilter->setEnabled(false);
    }
}

// Each group is exclusive, so its sum is the Tag of its one checked button: Lehrer gives 1 for the
// persons, Alle gives 5 for the condition.
TFotosLoeschenOptionen TfoFotosLoeschen::FotoLoeschenOptionen() const {
    auto summe = [](const QButtonGroup* gruppe) {
        int result = 0;
        for (const QAbstractButton* radio : gruppe->buttons())
            if (radio->isEnabled() && radio->isChecked())
                result += radio->property("Tag").toInt();
        return result;
    };
    return {TFotosLoeschenOption(summe(FPersonen)), TFotosLoeschenOption(summe(FBedingung))};
}

void TfoFotosLoeschen::Loeschen() {
    if (FWarnung(windowTitle(), QStringLiteral("Das Löschen der Fotos kann nicht rückgängig gemacht werden.\r\nStellen "
                                               "Sie zuvor sicher, dass eine Datensicherung existiert.")) != mrOk)
        return;
    // The lines already shown are handed to the deletion together with room for new ones. The
    // empty memo is treated apart, because splitting an empty string would give one empty line.
    QStringList bericht = mmBericht->toPlainText().isEmpty() ? QStringList() : mmBericht->toPlainText().split(u'\n');
    const int anzahl = FLoeschung(FotoLoeschenOptionen(), bericht, *FUi);
    mmBericht->setPlainText(bericht.join(u'\n'));
    // A result of zero or less leaves the total alone, so a later run without deletions cannot
    // cancel the refresh owed for an earlier one.
    if (anzahl > 0)
        fAnzahlFotosGeloescht += anzahl;
}

int TfoFotosLoeschen::Execute(QWidget* mainForm) {
    TfoFotosLoeschen dialog(mainForm);
    const int result = dialog.exec();
    // Posted rather than sent, so the main form handles it from the event loop after this call has
    // returned; Qt then deletes the event. The refresh depends on the count, not on the dialog's
    // result.
    if (dialog.AnzahlFotosGeloescht() > 0 && mainForm)
        QCoreApplication::postEvent(mainForm, new QEvent(kAktualisierenEvent));
    return result;
}
