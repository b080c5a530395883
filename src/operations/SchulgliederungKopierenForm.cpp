/*
 * Copies a school branch into a chosen school year, or appends it to the branch of the same school
 * form that the year already holds. Oeffnen stores the source branch and fills the year list;
 * Kopieren, run by the Ok button, reads the year's branches on demand, looks for a match and then
 * extends or creates. Oeffnen has to come first, as Kopieren works on the pointer it stores. The
 * dialog ends with mrOk once a copy has succeeded, so a refusal or an error leaves it open for
 * another try.
 */
#include "operations/SchulgliederungKopierenForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TSchulgliederungKopierenForm::TSchulgliederungKopierenForm(QWidget* owner, IUserInteraction* ui,
                                                           TSchuljahrListe* jahre)
    : TModalDialog(owner), FUi(ui), FJahre(jahre) {
    setObjectName("SchulgliederungKopierenForm");
    setWindowTitle(QStringLiteral("Kopie von Schulgliederung"));
    auto* beschreibung = new QLabel(
        QStringLiteral("Die Kopie ermöglicht es bei entsprechender Auswahl, die Kurse und die Mitgliedschaften von "
                       "Lehrern in Fach- und Gesamtkonferenzen in eine neue Schulgliederung zu übernehmen."),
        this);
    beschreibung->setObjectName("lblBeschreibung");
    beschreibung->setWordWrap(true);
    cbSchuljahr = new QComboBox(this);
    cbSchuljahr->setObjectName("cbSchuljahr");
    auto* lblSchuljahr = new QLabel(QStringLiteral("Schuljahr der neuen Gliederung"), this);
    lblSchuljahr->setObjectName("lblSchuljahr");
    lblSchuljahr->setBuddy(cbSchuljahr);

    auto* optionen = new QGroupBox(QStringLiteral("Optionen"), this);
    optionen->setObjectName("gbOptionen");
    const auto box = [optionen](const QString& text, const char* name) {
        auto* check = new QCheckBox(text, optionen);
        check->setObjectName(QLatin1String(name));
        // The boxes start ticked, so a copy takes over everything offered here unless the user
        // removes something.
        check->setChecked(true);
        return check;
    };
    cbKurse = box(QStringLiteral("Kurse übernehmen"), "cbKurse");
    cbFachkonferenz = box(QStringLiteral("Lehrer in Fachkonferenzen übernehmen"), "cbFachkonferenz");
    cbGesamtkonferenz = box(QStringLiteral("Lehrer in der Gesamtkonferenz übernehmen"), "cbGesamtkonferenz");
    cbSchulvorstand = box(QStringLiteral("Lehrer im Schulvorstand übernehmen"), "cbSchulvorstand");
    auto* boxen = new QVBoxLayout(optionen);
    for (QCheckBox* check : {cbKurse, cbFachkonferenz, cbGesamtkonferenz, cbSchulvorstand})
        boxen->addWidget(check);

    // Ok carries no modal result of its own: Kopieren decides whether the dialog closes.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("btnOk");
    QPushButton* abbrechen = AddResultButton(QStringLiteral("Abbrechen"), "btnAbbrechen", mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(abbrechen);
    SetInitialFocus(cbSchuljahr);
    connect(ok, &QPushButton::clicked, this, &TSchulgliederungKopierenForm::Kopieren);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(beschreibung);
    layout->addWidget(lblSchuljahr);
    layout->addWidget(cbSchuljahr);
    layout->addWidget(optionen);
    layout->addStretch();
    layout->addLayout(ButtonRow({ok, abbrechen}));
    resize(430, 300);
}

// Defined here because the header merely forward-declares IUserInteraction, and the unique_ptr
// that holds it needs the complete type to destroy it.
TSchulgliederungKopierenForm::~TSchulgliederungKopierenForm() = default;

IUserInteraction& TSchulgliederungKopierenForm::Ui() {
    if (FUi)
        return *FUi;
    // Created on first use and kept for the life of the dialog, which is its parent window.
    if (!FEigeneMeldungen)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    return *FEigeneMeldungen;
}

int TSchulgliederungKopierenForm::ShowModal(TSchulgliederung& ASchulgliederung) {
    Oeffnen(ASchulgliederung);
    return exec();
}

void TSchulgliederungKopierenForm::Oeffnen(TSchulgliederung& ASchulgliederung) {
    // Keeps just the address, so the caller's branch must live until the dialog has finished.
    FSchulgliederung = &ASchulgliederung;
    TSchuljahrListe* jahre = FJahre ? FJahre : AppData().SchuljahrListe();
    cbSchuljahr->clear();
    for (TSchuljahr* jahr : *jahre)
        if (!jahr->Deleted())
            cbSchuljahr->addItem(jahr->Caption(), QVariant::fromValue(static_cast<void*>(jahr)));
    // Adding the first entry to an empty box makes it current, so the reset has to follow the
    // filling. Index -1 is what Kopieren takes for "no year chosen".
    cbSchuljahr->setCurrentIndex(-1);
}

TSchulgliederungKopieOptionen TSchulgliederungKopierenForm::Optionen() const {
    TSchulgliederungKopieOptionen optionen;
    const std::pair<QCheckBox*, TSchulgliederungKopieOption> boxen[] = {{cbKurse, skoKurse},
                                                                       {cbFachkonferenz, skoFachkonferenz},
                                                                       {cbGesamtkonferenz, skoGesamtkonferenz},
                                                                       {cbSchulvorstand, skoSchulvorstand}};
    // Mit returns the extended set, hence the assignment. With just cbKurse and cbSchulvorstand
    // ticked the result is skoKurse plus skoSchulvorstand; with no box ticked it stays empty.
    for (const auto& [box, option] : boxen)
        if (box->isChecked())
            optionen = optionen.Mit(option);
    return optionen;
}

void TSchulgliederungKopierenForm::Kopieren() {
    // The entry holds the year as void*, so it must be cast back to TSchuljahr*, the type Oeffnen
    // stored. The same warning answers a missing year and a call before Oeffnen.
    auto* ziel = cbSchuljahr->currentIndex() < 0
                     ? nullptr
                     : static_cast<TSchuljahr*>(cbSchuljahr->currentData().value<void*>());
    if (!ziel || !FSchulgliederung) {
        Ui().Warn(QString(), QStringLiteral("Es wurde kein Schuljahr ausgewählt."));
        return;
    }
    try {
        TSchulgliederungsListe* gliederungen = ziel->Schulgliederungen();
        // Without this read the search below would run over an unread list, miss an existing
        // branch and create a second one for the same school form.
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(true);
        // A source without a school form matches nothing and therefore gets a new branch.
        const TOID& schulform = FSchulgliederung->SchulformId();
        TSchulgliederung* vorhanden = nullptr;
        for (TSchulgliederung* gliederung : *gliederungen)
            if (!gliederung->Deleted() && !schulform.IsNull() && gliederung->SchulformId() == schulform) {
                vorhanden = gliederung;
                break;
            }
        if (vorhanden) {
            // Any answer but Yes returns with nothing changed and the dialog still open.
            if (Ui().Ask(QString(),
                         QStringLiteral("Ein Schulgliederung dieser Schulform ist im ausgewählten Schuljahr schon "
                                        "vorhanden.\r\nMöchten sie die bestehende Schulgliederung ergänzen?"),
                         TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                         TUserMessageKind::Warning) != TUserAnswer::Yes)
                return;
            FSchulgliederung->AnhaengenUndSpeichern(*vorhanden, Optionen());
            Ui().Inform(QString(), QStringLiteral("Schulgliederung an \"") + vorhanden->Caption() +
                                       QStringLiteral("\" erfolgreich angehängt."));
        } else {
            std::unique_ptr<TSchulgliederung> neu = FSchulgliederung->KopieErzeugen(*ziel, Optionen());
            // Saved before it joins the list: if Save throws, the unique_ptr discards the copy and
            // the list in memory stays as it was.
            neu->Save();
            // The plain pointer is taken before the move, since neu is empty once the list owns
            // the branch and the message still needs its caption.
            TSchulgliederung* kopie = neu.get();
            gliederungen->Add(std::move(neu));
            Ui().Inform(QString(), QStringLiteral("Das neue Schulgliederung \"") + kopie->Caption() +
                                       QStringLiteral("\" wurde erfolgreich erzeugt."));
        }
    } catch (const std::exception& e) {
        Ui().Error(QString(), QStringLiteral("Beim Kopieren eines Schulgliederungs ist ein Fehler aufgetreten.\r\n"
                                             "Die Kopie wurde nicht erzeugt.") +
                                  ExceptionText(e));
        return;
    }
    done(mrOk);
}
