/*
 * Applies one of three bulk actions to textbook loans and logs each result in the dialog.
 * SetzeBereich turns the tree object, or without one the filter, into a scope held in FOptionen
 * and FId. Ausfuehren checks the date or asks for confirmation, then passes that scope, a filter
 * and the login to the global function of the chosen action. The dialog stays open between runs,
 * so FAnzahlUpdated sums their counts, and Schliessen derives the modal result from that sum.
 */
#include "operations/LernmittelausleiheForm.h"

#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Gruppe.h"
#include "model/Schulgliederung.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

// FEigeneMeldungen is declared before FUi in the class and so is initialised first; swapping the
// two members would give FUi a pointer from an empty unique_ptr. The null FFilter makes later code
// look up the application filter each time it needs one.
TfoLernmittelausleihe::TfoLernmittelausleihe(QWidget* owner)
    : TModalDialog(owner), FEigeneMeldungen(std::make_unique<TMessageBoxUserInteraction>(this)),
      FUi(FEigeneMeldungen.get()), FFilter(nullptr), FParams([] { return CurrentDirectConnectionParams(); }) {
    Aufbauen();
}

// FEigeneMeldungen stays empty here. The dialog keeps only the address of `filter`, so a filter
// passed in must live as long as the dialog.
TfoLernmittelausleihe::TfoLernmittelausleihe(QWidget* owner, IUserInteraction& ui, const TFilter* filter,
                                             std::function<TSqlConnectionParams()> params)
    : TModalDialog(owner), FUi(&ui), FFilter(filter), FParams(std::move(params)) {
    Aufbauen();
}

void TfoLernmittelausleihe::Aufbauen() {
    setObjectName("foLernmittelausleihe");
    setWindowTitle(QStringLiteral("Lernmittelausleihe"));
    setProperty("HelpContext", 106);

    auto* gbAktion = new QGroupBox(QStringLiteral("Aktion"), this);
    gbAktion->setObjectName("rgAktion");
    // Captions and object names are indexed by the TAktion values, because the buttons are later
    // addressed as FAktionen[aDatum] and so on. A new or moved action needs the enum, both arrays
    // and the size of FAktionen changed together.
    const QString captions[3] = {QStringLiteral("Löschen"), QStringLiteral("Datum übertragen"),
                                 QStringLiteral("als \"Bezahlt\" markieren")};
    const char* const namen[3] = {"rbLoeschen", "rbDatum", "rbBezahlt"};
    auto* aktionLayout = new QVBoxLayout(gbAktion);
    for (int i = 0; i < 3; ++i) {
        FAktionen[i] = new QRadioButton(captions[i], gbAktion);
        FAktionen[i]->setObjectName(QLatin1String(namen[i]));
        aktionLayout->addWidget(FAktionen[i]);
    }
    FAktionen[aLoeschen]->setChecked(true);

    dtpDatum = new TDateEdit(this);
    dtpDatum->setObjectName("dtpDatum");
    DialogDatumEinrichten(*dtpDatum);
    dtpDatum->SetDate(TDateTime::Today());
    // The date starts disabled to match the preselected aLoeschen; the signal fires only when the
    // date button changes its state, so it would not set this first state.
    dtpDatum->setEnabled(false);
    connect(FAktionen[aDatum], &QRadioButton::toggled, dtpDatum, &QWidget::setEnabled);
    aktionLayout->addWidget(dtpDatum);

    memoLog = new QPlainTextEdit(this);
    memoLog->setObjectName("memoLog");
    memoLog->setReadOnly(true);
    memoLog->setMinimumSize(420, 140);

    auto* btnAusfuehren = new QPushButton(QStringLiteral("Ausführen"), this);
    btnAusfuehren->setObjectName("btnAusfuehren");
    connect(btnAusfuehren, &QPushButton::clicked, this, &TfoLernmittelausleihe::Ausfuehren);
    auto* btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName("btnSchliessen");
    // Without auto-default this button does not take over the Enter key when it gets the focus.
    btnSchliessen->setAutoDefault(false);
    connect(btnSchliessen, &QPushButton::clicked, this, &TfoLernmittelausleihe::Schliessen);
    SetDefaultButton(btnAusfuehren);
    SetCancelButton(btnSchliessen);
    SetInitialFocus(FAktionen[aLoeschen]);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbAktion);
    layout->addWidget(memoLog);
    layout->addLayout(ButtonRow({btnAusfuehren, btnSchliessen}));
    // The window follows the size hint of its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(FAktionen[aBezahlt], dtpDatum);
    setTabOrder(dtpDatum, memoLog);
    setTabOrder(memoLog, btnAusfuehren);
    setTabOrder(btnAusfuehren, btnSchliessen);
}

TfoLernmittelausleihe::~TfoLernmittelausleihe() = default;

// A null object fails both casts and lands in the last branch, as does an object of another class.
// FId is reset first, so the id of an earlier branch or group cannot remain beside a scope that
// has none.
void TfoLernmittelausleihe::SetzeBereich(TtiObject* object) {
    QString bereich;
    FId = -1;
    if (auto* zweig = dynamic_cast<TSchulgliederung*>(object)) {
        FOptionen = {fgoSchulgliederung};
        FId = int(zweig->OID().AsInteger());
        bereich = zweig->Caption();
    } else if (auto* gruppe = dynamic_cast<TGruppe*>(object)) {
        FOptionen = {fgoGruppe};
        FId = int(gruppe->OID().AsInteger());
        bereich = gruppe->Caption();
    } else {
        const TFilter& filter = FFilter ? *FFilter : AppData().Filter();
        if (filter.Active()) {
            FOptionen = {fgoFilter};
            bereich = filter.Beschreibung();
        } else {
            FOptionen = {fgoAlle};
        }
    }
    // All records without a filter name no range: the title shows none, not "Lernmittelausleihe []".
    setWindowTitle(bereich.isEmpty() ? QStringLiteral("Lernmittelausleihe")
                                     : QStringLiteral("%1 [%2]").arg(QStringLiteral("Lernmittelausleihe"), bereich));
}

int TfoLernmittelausleihe::ShowModal(TtiObject* object) {
    SetzeBereich(object);
    return exec();
}

// SetzeBereich stores exactly one option, so the order of the search does not matter; fgoAlle is
// the result when none of the three is set.
TLernmittelGlobalOption TfoLernmittelausleihe::Bereich() const {
    for (TLernmittelGlobalOption option : {fgoGruppe, fgoSchulgliederung, fgoFilter})
        if (FOptionen.Contains(option))
            return option;
    return fgoAlle;
}

// Deleting is the fallback when neither other button is checked, which fits the button Aufbauen
// preselects.
TfoLernmittelausleihe::TAktion TfoLernmittelausleihe::GewaehlteAktion() const {
    if (FAktionen[aDatum]->isChecked())
        return aDatum;
    if (FAktionen[aBezahlt]->isChecked())
        return aBezahlt;
    return aLoeschen;
}

// The default branches serve fgoAlle and would also catch an option without a wording of its own.
// A new action would fall through to the empty text, and Ausfuehren would show that as its
// question.
QString TfoLernmittelausleihe::Bestaetigung(TAktion aktion, TLernmittelGlobalOption bereich) {
    if (aktion == aLoeschen) {
        switch (bereich) {
        case fgoGruppe:
            return QStringLiteral("Sind sie sicher, dass Sie alle Ausleihdaten in der Gruppe löschen möchten?");
        case fgoSchulgliederung:
            return QStringLiteral(
                "Sind sie sicher, dass Sie alle Ausleihdaten in der Schulgliederung löschen möchten?");
        case fgoFilter:
            return QStringLiteral("Sind sie sicher, dass Sie alle Ausleihdaten in allen gefilterten aktiven "
                                  "Datensätzen löschen möchten?");
        default:
            return QStringLiteral(
                "Sind sie sicher, dass Sie die Ausleihdaten in allen aktiven Datensätzen löschen möchten?");
        }
    }
    if (aktion == aBezahlt) {
        switch (bereich) {
        case fgoGruppe:
            return QStringLiteral(
                "Sind sie sicher, dass Sie in der Gruppe die Lernmittelausleihen als bezahlt markieren möchten?");
        case fgoSchulgliederung:
            return QStringLiteral("Sind sie sicher, dass Sie in der Schulgliederung die Lernmittelausleihen als "
                                  "bezahlt markieren möchten?");
        case fgoFilter:
            return QStringLiteral("Sind sie sicher, dass Sie in allen gefilterten aktiven Datensätzen die "
                                  "Lernmittelausleihe als bezahlt markieren möchten?");
        default:
            return QStringLiteral("Sind sie sicher, dass Sie in allen aktiven Datensätzen die "
                                  "Lernmittelausleihen als bezahlt markieren möchten?");
        }
    }
    return QString();
}

void TfoLernmittelausleihe::Ausfuehren() {
    const TAktion aktion = GewaehlteAktion();
    // The date action asks no question; this check is its only gate, and a failed one ends the run
    // before the login is read or a record is touched.
    if (aktion == aDatum && !DatumPruefen(*dtpDatum, FAktionen[aDatum]->text(), *FUi))
        return;
    // No is the preselected answer, and every answer other than Yes leaves the records as they
    // are.
    if (aktion != aDatum) {
        const QString titel =
            aktion == aLoeschen ? QStringLiteral("Ausleihdaten löschen") : QStringLiteral("Lernmittel markieren");
        if (FUi->Ask(titel, Bestaetigung(aktion, Bereich()), TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                     TUserMessageKind::Warning) != TUserAnswer::Yes)
            return;
    }
    // A record filter that is off selects every active record, whatever clauses it still holds.
    const TFilter& anwendungsFilter = FFilter ? *FFilter : AppData().Filter();
    // This must stay a local of the whole function: `filter` may point to it until the global call
    // below has returned.
    const TFilter ohneFilter{ffoApplication};
    const TFilter* filter = anwendungsFilter.Active() ? &anwendungsFilter : &ohneFilter;
    const TSqlConnectionParams params = FParams();
    int anzahl = 0;
    switch (aktion) {
    case aLoeschen:
        anzahl = LernmittelZuruecksetzenGlobal(FOptionen, FId, *FUi, filter, params);
        Protokoll(QStringLiteral("%1 Lernmittelausleihen sind nun leer.").arg(anzahl));
        break;
    case aDatum: {
        // The date is read once, so the log line names the same day that was handed to the update.
        const TDateTime datum = dtpDatum->Date();
        anzahl = LernmittelDatumSetzenGlobal(FOptionen, FId, datum, *FUi, filter, params);
        Protokoll(QStringLiteral("Bei %1 Lernmittelausleihen ist nun das Ausleihdatum auf den %2 gesetzt.")
                      .arg(anzahl)
                      .arg(dtpDatum->FormatDate(datum)));
        break;
    }
    case aBezahlt:
        anzahl = LernmittelBezahltSetzenGlobal(true, FOptionen, FId, *FUi, filter, params);
        Protokoll(QStringLiteral("%1 Lernmittelausleihen sind nun als bezahlt markiert.").arg(anzahl));
        break;
    }
    // Counts add up over all runs, also when the runs concern the same records: 5 deleted and then
    // 3 marked as paid make 8. The value shows that something changed, not how many different
    // records did.
    FAnzahlUpdated += anzahl;
}

void TfoLernmittelausleihe::Protokoll(const QString& zeile) {
    memoLog->appendPlainText(zeile);
}

// QDialog::reject would close with the rejected result even after a run had changed records.
// Schliessen calls done, which does not come back here, so there is no recursion.
void TfoLernmittelausleihe::reject() {
    Schliessen();
}

// One successful run is enough for mrOk: runs with 4 and then 0 records still give mrOk, while no
// run, or only runs with 0, give mrCancel.
void TfoLernmittelausleihe::Schliessen() {
    done(FAnzahlUpdated > 0 ? mrOk : mrCancel);
}
