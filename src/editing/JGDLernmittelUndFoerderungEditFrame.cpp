/*
 * Edits the lending and support data of a group's year record together with the pupil's BUT state,
 * and runs four bulk changes over the filtered pupils. The base class shows, binds and saves the
 * record and calls back into the overrides here, which fill the BUT row after a record is shown
 * and hand a new record to its group after a save. BUT input is written to the pupil at once and
 * then goes through CheckBUT, which can also change the record's lending kind. The bulk changes
 * share GlobaleAktion, whose order of steps keeps the shown record in line with the stored data.
 */
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"

#include "base/AktualisierenEvent.h"
#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwarenessController.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/HelperLernmittel.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjektZustand.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaMethod>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <iterator>

namespace {

// Without a rights provider the answer is false, so GlobaleAktion then leaves out its save.
bool BUTSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    return rights && rights->HatRecht(3);
}

// The parent owns the action, so no destructor has to free it. The Tag carries the same number
// that BUTSchreibrecht asks the rights provider for.
QAction* GlobaleAktionAnlegen(QObject* parent, const char* name, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", 3);
    return action;
}

} // namespace

TJGDLernmittelUndFoerderungEditFrame::TJGDLernmittelUndFoerderungEditFrame(IUserInteraction* user, QWidget* parent)
    : TJGDLernmittelFrameBasis(user, parent), Jetzt([] { return TDateTime::Now(); }) {
    setObjectName("JGDLernmittelUndFoerderungEditFrame1");
    // The BUT row takes the height 20 where the base's lending controls stood, and those move to
    // 52, level with btGlobal. The base constructor has already run with 20, so the new value
    // reaches only code that reads the field later.
    FLernmittelZeile = 52;
    setMinimumSize(770, 190);
    QWidget* g = grpLehrmittelausleihe;
    const QString but = QStringLiteral("Bildung und Teilhabe");
    cbBut = new QComboBox(g);
    cbBut->setObjectName("cbBut");
    cbBut->setToolTip(but);
    // Each entry carries its enum value as item data, which ButGewaehlt reads. UpdateBUT and
    // CheckBUT use the value as the position instead, so the enum has to start at 0 and run
    // without gaps, and no entry may be sorted or left out here.
    for (int wert = lmBUTUnbekannt; wert <= lmBUTOhneNW; ++wert)
        cbBut->addItem(LehrmittelBUTCaption(TLehrmittelBUT(wert)), wert);
    cbBut->setGeometry(94, 20, 130, 23);
    labBUT = new QLabel(QStringLiteral("BUT"), g);
    labBUT->setObjectName("labBUT");
    labBUT->setToolTip(but);
    labBUT->setBuddy(cbBut);
    labBUT->setGeometry(10, 24, 80, 16);
    dtLehrmittelBUTDatum = new TDateEdit(g);
    dtLehrmittelBUTDatum->setObjectName("dtLehrmittelBUTDatum");
    // A pupil without a BUT date is a normal case, so an empty field has to pass as valid.
    dtLehrmittelBUTDatum->SetZeroDateIsValid(true);
    // The empty handler keeps the field itself quiet about a bad text. ButDatumVerlassen does not
    // take such a text over, and the save check names the field through DatumsFelder.
    dtLehrmittelBUTDatum->OnInvalidDate = [](TDateEdit*) {};
    dtLehrmittelBUTDatum->setToolTip(but);
    dtLehrmittelBUTDatum->setGeometry(300, 20, 90, 23);
    labBUTDatum = new QLabel(QStringLiteral("gültig bis"), g);
    labBUTDatum->setObjectName("labBUTDatum");
    labBUTDatum->setToolTip(but);
    labBUTDatum->setBuddy(dtLehrmittelBUTDatum);
    labBUTDatum->setGeometry(234, 24, 62, 16);

    pmAusleihdatum = new QMenu(this);
    pmAusleihdatum->setObjectName("pmAusleihdatum");
    acLoeschen = GlobaleAktionAnlegen(this, "acLoeschen", QStringLiteral("Löschen ..."));
    acErsetzen =
        GlobaleAktionAnlegen(this, "acErsetzen", QStringLiteral("Dieses Datum auf gefilterte Daten übertragen"));
    actBezahlt =
        GlobaleAktionAnlegen(this, "actBezahlt", QStringLiteral("\"bezahlt\" auf gefilterte Schüler übertragen"));
    actZahlartSetzen =
        GlobaleAktionAnlegen(this, "actZahlartSetzen", QStringLiteral("Zahlart auf gefilterte Schüler übertragen"));
    pmAusleihdatum->addAction(acLoeschen);
    QAction* ersetzenEintrag =
        pmAusleihdatum->addAction(QStringLiteral("Dieses Datum auf gefilterte Schüler übertragen"));
    ersetzenEintrag->setObjectName("miErsetzen");
    pmAusleihdatum->addAction(actBezahlt);
    pmAusleihdatum->addAction(actZahlartSetzen);
    // The menu entry shows its own caption and follows the action's state.
    connect(ersetzenEintrag, &QAction::triggered, acErsetzen, &QAction::trigger);
    connect(acErsetzen, &QAction::changed, ersetzenEintrag, [this, ersetzenEintrag] {
        ersetzenEintrag->setEnabled(acErsetzen->isEnabled());
        ersetzenEintrag->setVisible(acErsetzen->isVisible());
    });
    actGlobal = GlobaleAktionAnlegen(this, "actGlobal", QStringLiteral("Aktionen..."));
    actGlobal->setToolTip(QStringLiteral("globale Aktionen (nur bei aktivem Filter)"));
    actGlobal->setMenu(pmAusleihdatum);
    btGlobal = new QToolButton(g);
    btGlobal->setObjectName("btGlobal");
    btGlobal->setDefaultAction(actGlobal);
    // A click opens the menu directly. actGlobal has no handler of its own and serves as the
    // button's caption, enabled state and menu.
    btGlobal->setPopupMode(QToolButton::InstantPopup);
    btGlobal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btGlobal->setGeometry(344, 52, 92, 23);
    oadtpAusleiheDatum->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(oadtpAusleiheDatum, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        AktionenAktualisieren();
        pmAusleihdatum->exec(oadtpAusleiheDatum->mapToGlobal(pos));
    });
    // The filter can change while the frame stays open, so the states are worked out anew at each
    // opening, whether the menu comes from the button or from the lending date.
    connect(pmAusleihdatum, &QMenu::aboutToShow, this, &TJGDLernmittelUndFoerderungEditFrame::AktionenAktualisieren);

    connect(acLoeschen, &QAction::triggered, this, &TJGDLernmittelUndFoerderungEditFrame::Loeschen);
    connect(acErsetzen, &QAction::triggered, this, &TJGDLernmittelUndFoerderungEditFrame::DatumUebertragen);
    connect(actBezahlt, &QAction::triggered, this, &TJGDLernmittelUndFoerderungEditFrame::BezahltUebertragen);
    connect(actZahlartSetzen, &QAction::triggered, this, &TJGDLernmittelUndFoerderungEditFrame::ZahlartUebertragen);
    // activated is emitted for the user's choice and not for setCurrentIndex, so the index changes
    // in UpdateBUT and CheckBUT do not come back into ButGewaehlt and write to the pupil.
    connect(cbBut, &QComboBox::activated, this, &TJGDLernmittelUndFoerderungEditFrame::ButGewaehlt);
    connect(dtLehrmittelBUTDatum, &TDateEdit::OnExit, this, &TJGDLernmittelUndFoerderungEditFrame::ButDatumVerlassen);
    connect(this, &TJGDLernmittelFrameBasis::FoerderungGeaendert, this, [this] { Q_EMIT OnFoerderungChanged(this); });

    // The BUT row stands above the base's lending fields but is made after the support group: Tab as the rows read.
    QWidget* const folge[] = {cbBut,
                              dtLehrmittelBUTDatum,
                              oacbLehrmittelausleihe,
                              oacbBezahlt,
                              btGlobal,
                              oadtpAusleiheDatum,
                              oaceLehrmittelBezahlt,
                              oacbAuslFoerderung,
                              oadtpFoerderbedarfAb,
                              oadtpFoerderbedarfDeutschAb};
    for (size_t i = 1; i < std::size(folge); ++i)
        setTabOrder(folge[i - 1], folge[i]);

    // No record is shown yet. UpdateBUT enables the date once a pupil with the state "gültig bis"
    // is there.
    dtLehrmittelBUTDatum->setEnabled(false);
    labBUTDatum->setEnabled(false);
    AktionenAktualisieren();
}

// The cast gives null both for null and for a foreign class, so the value itself is tested too:
// null clears the frame, a foreign class throws before the shown record is touched.
void TJGDLernmittelUndFoerderungEditFrame::SetContent(TtiObject* value) {
    auto* jahrgangsdaten = qobject_cast<TAktiveJahrgangsdaten*>(value);
    if (value && !jahrgangsdaten)
        throw EInvalidCast();
    SetJahrgangsdaten(jahrgangsdaten);
}

// Hides the base's method of the same name and narrows the type to TAktiveJahrgangsdaten. The
// static_cast in NachSpeichern relies on this.
void TJGDLernmittelUndFoerderungEditFrame::SetJahrgangsdaten(TAktiveJahrgangsdaten* value) {
    TJGDLernmittelFrameBasis::SetJahrgangsdaten(value);
}

// Null while no record is shown; the BUT methods test for it before they read or write.
TSchueler* TJGDLernmittelUndFoerderungEditFrame::Schueler() const {
    return FJahrgangsdaten ? FJahrgangsdaten->GetSchueler() : nullptr;
}

bool TJGDLernmittelUndFoerderungEditFrame::SpeichertOhneFrage() const {
    return GetMainView() && GetMainView()->GetAutoSave();
}

// The base asks this for the shown record. Besides a group it needs a grade above -1000: -999
// still passes, -1000 does not.
bool TJGDLernmittelUndFoerderungEditFrame::LernmittelMoeglich() const {
    return FJahrgangsdaten && FJahrgangsdaten->GetGruppe() && FJahrgangsdaten->GetJahrgangsstufe() > -1000;
}

void TJGDLernmittelUndFoerderungEditFrame::NachAnzeigen() {
    UpdateBUT();
}

// Ownership of a new record passes from the frame to the group here, while the frame goes on
// showing it through its plain pointer. The IndexOf test matters because wrapping a record the
// list already holds in a second unique_ptr would free it twice.
void TJGDLernmittelUndFoerderungEditFrame::NachSpeichern(bool warNeu) {
    auto* jahrgangsdaten = static_cast<TAktiveJahrgangsdaten*>(FJahrgangsdaten);
    TGruppe* gruppe = jahrgangsdaten->GetGruppe();
    if (warNeu && gruppe && gruppe->Jahrgangsdaten()->IndexOf(jahrgangsdaten) < 0)
        gruppe->Jahrgangsdaten()->Add(std::unique_ptr<TAktiveJahrgangsdaten>(jahrgangsdaten), false);
}

// The base goes first; the state of "Aktionen..." depends on whether the record's kind lends
// textbooks.
void TJGDLernmittelUndFoerderungEditFrame::UpdateLehrmittelausleihe() {
    TJGDLernmittelFrameBasis::UpdateLehrmittelausleihe();
    AktionenAktualisieren();
}

// The BUT date comes last, so a bad date in one of the base's fields is reported before it.
std::vector<std::pair<TDateEdit*, QString>> TJGDLernmittelUndFoerderungEditFrame::DatumsFelder() const {
    auto felder = TJGDLernmittelFrameBasis::DatumsFelder();
    felder.emplace_back(dtLehrmittelBUTDatum, QStringLiteral("BUT gültig bis"));
    return felder;
}

// Enabling by filter has to come before SetzeRecht, since setEnabled afterwards would overwrite
// what the rights check decided. acErsetzen is then read as the sample for all four, which share
// one Tag and one filter state. "Aktionen..." further needs a record whose kind lends textbooks.
void TJGDLernmittelUndFoerderungEditFrame::AktionenAktualisieren() {
    const bool filter = AppData().FilterAktiv();
    for (QAction* action : {acLoeschen, acErsetzen, actBezahlt, actZahlartSetzen}) {
        action->setEnabled(filter);
        SetzeRecht(*action);
    }
    actGlobal->setEnabled(LeihtAus() && filter && acErsetzen->isEnabled());
    actGlobal->setVisible(true);
    btGlobal->setEnabled(actGlobal->isEnabled());
}

// ---- BUT ----------------------------------------------------------------------------------------------------------

void TJGDLernmittelUndFoerderungEditFrame::UpdateBUT() {
    // Reset for each record shown or discarded, so that the next choice of "gültig bis" counts as
    // a first activation again in CheckBUT.
    FBUTBisAktiviert = false;
    dtLehrmittelBUTDatum->setEnabled(false);
    labBUTDatum->setEnabled(false);
    TSchueler* schueler = Schueler();
    if (!schueler)
        return;
    FStartBut = TLehrmittelBUT(schueler->LehrmittelBUT());
    const QSignalBlocker blocker(cbBut);
    cbBut->setCurrentIndex(FStartBut);
    dtLehrmittelBUTDatum->SetDate(schueler->LehrmittelBUTDatum());
    dtLehrmittelBUTDatum->setEnabled(FStartBut == lmBUTBis);
    labBUTDatum->setEnabled(FStartBut == lmBUTBis);
}

// The choice is compared with the pupil's state and not with what the box showed before, because
// CheckBUT can make the box show "--" while the pupil keeps "gültig bis".
void TJGDLernmittelUndFoerderungEditFrame::ButGewaehlt(int index) {
    TSchueler* schueler = Schueler();
    if (!schueler || index < 0)
        return;
    const int wert = cbBut->itemData(index).toInt();
    if (wert == schueler->LehrmittelBUT())
        return;
    schueler->SetLehrmittelBUT(wert);
    CheckBUT(wert == lmBUTBis, false);
}

// Leaving the field without a change ends here, so merely tabbing through never sets the lending
// kind to the BUT standard.
void TJGDLernmittelUndFoerderungEditFrame::ButDatumVerlassen() {
    TSchueler* schueler = Schueler();
    if (!schueler || !dtLehrmittelBUTDatum->IsValidDate())
        return;
    const TDateTime datum = dtLehrmittelBUTDatum->Date();
    if (datum == schueler->LehrmittelBUTDatum())
        return;
    schueler->SetLehrmittelBUTDatum(datum);
    CheckBUT(false, true);
}

// Works on the pupil's state, so callers must have written their change to the pupil first. The
// standard lending kind is applied on the first activation or after a date change. Choosing
// "gültig bis", then another state, then "gültig bis" again stops at step 4 the second time, as
// FBUTBisAktiviert is still true, and a lending kind the user picked meanwhile stays.
void TJGDLernmittelUndFoerderungEditFrame::CheckBUT(bool aktiviert, bool datumGeaendert) {
    TSchueler* schueler = Schueler();
    if (!schueler)
        return;
    // 1.
    const bool bis = schueler->LehrmittelBUT() == lmBUTBis;
    dtLehrmittelBUTDatum->setEnabled(bis);
    labBUTDatum->setEnabled(bis);
    if (!bis)
        return;
    // 2.
    const bool ersteAktivierung = !FBUTBisAktiviert && aktiviert;
    if (!FBUTBisAktiviert)
        FBUTBisAktiviert = aktiviert;
    // 3.
    const TDateTime jetzt = Jetzt();
    // A date the pupil already has is kept. Otherwise the end of next year is proposed: on
    // 15.03.2024 this gives 31.12.2025, so a proposed date does not count as passed in step 5.
    if (ersteAktivierung && schueler->LehrmittelBUTDatum().IsEmpty()) {
        int jahr = 0, monat = 0, tag = 0;
        jetzt.DecodeDate(jahr, monat, tag);
        schueler->SetLehrmittelBUTDatum(TDateTime::EncodeDate(jahr + 1, 12, 31));
        dtLehrmittelBUTDatum->SetDate(schueler->LehrmittelBUTDatum());
    }
    // 4.
    if (!ersteAktivierung && !datumGeaendert)
        return;
    // 5. A certificate valid until today counts as passed already: the box shows "--", the pupil keeps its state.
    if (jetzt > schueler->LehrmittelBUTDatum()) {
        const QSignalBlocker blocker(cbBut);
        cbBut->setCurrentIndex(0);
        // Leaving here also skips step 6, so a passed certificate does not change the record's
        // lending kind.
        return;
    }
    // 6. The box shows the pupil's state again (a date typed after "--" was shown). Without a standard kind for BUT
    // in the catalogue the record keeps its kind (none would clear its lending).
    {
        const QSignalBlocker blocker(cbBut);
        cbBut->setCurrentIndex(lmBUTBis);
    }
    TLehrmittelausleihenListe* arten = AppData().Lehrmittelausleihen();
    TLehrmittelausleihe* standard = arten ? arten->GetStandardBeiBUT() : nullptr;
    if (!standard || !FJahrgangsdaten)
        return;
    // The kind is set on the record directly and not through the bound box, so the box and the
    // controls that depend on the kind are brought up to date by hand.
    FJahrgangsdaten->SetLehrmittelausleihe(standard);
    oacbLehrmittelausleihe->SetData();
    UpdateLehrmittelausleihe();
}

// ---- Global actions -----------------------------------------------------------------------------------------------

bool TJGDLernmittelUndFoerderungEditFrame::Frage(const QString& caption, const QString& text) {
    // No is the default button, and an answer other than Yes stops the action.
    return User().Ask(caption, text, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No, TUserMessageKind::Warning) ==
           TUserAnswer::Yes;
}

// Puts a date still standing in the field into the record, so that GlobaleAktion sees the record
// as changed and saves it before the bulk change. An invalid text leaves the record's date as it
// is.
void TJGDLernmittelUndFoerderungEditFrame::DatumUebernehmen() {
    if (FJahrgangsdaten && oadtpAusleiheDatum->IsValidDate() &&
        oadtpAusleiheDatum->Date() != FJahrgangsdaten->LehrmittelausleiheDatum())
        FJahrgangsdaten->SetLehrmittelausleiheDatum(oadtpAusleiheDatum->Date());
}

// Both functions run before this method returns: the preface first, where false ends everything,
// the bulk change after question, veto and save. The save has to precede the bulk change because
// step 5 reads the record again and renews the comparison copy. The refresh event at the end is
// posted, not sent, so it is handled after control is back in the event loop.
void TJGDLernmittelUndFoerderungEditFrame::GlobaleAktion(const std::function<bool()>& vorwort,
                                                         const std::function<void()>& massenaenderung) {
    // 1.
    if (!vorwort())
        return;
    // 2.
    if (isSignalConnected(
            QMetaMethod::fromSignal(&TJGDLernmittelUndFoerderungEditFrame::OnBeforeGlobaleLernmittelAusleiheChanged))) {
        bool allowed = false;
        // The answer is read right after the emit, so a receiver has to be connected directly. A
        // queued one would come too late and write through a pointer to a local that is gone.
        Q_EMIT OnBeforeGlobaleLernmittelAusleiheChanged(this, &allowed);
        if (!allowed)
            return;
    }
    // 3.
    if (IstGeaendert() && BUTSchreibrecht())
        Speichern();
    // 4.
    massenaenderung();
    // 5. The record as the bulk change left it; bound again also when the read fails.
    FController->SetDataObject(nullptr);
    // The controls are unbound during the read. An Exception is shown and not passed on, so that
    // Binden below is still reached and the frame is not left without its record.
    try {
        if (FJahrgangsdaten) {
            // Only a record read by key is read again.
            VollstaendigLesen(*FJahrgangsdaten);
            // Zuruecksetzen takes its values from this copy; with the former one a later discard
            // would bring back the data from before the bulk change.
            FJahrgangsdatenKopie = FJahrgangsdaten->CloneAs<TJahrgangsdaten>();
        }
    } catch (const Exception& error) {
        User().Error(QString(), error.Message());
    }
    Binden();
    UpdateLehrmittelausleihe();
    // 6.
    QCoreApplication::postEvent(window(), new QEvent(kAktualisierenEvent));
}

void TJGDLernmittelUndFoerderungEditFrame::Loeschen() {
    GlobaleAktion(
        [this] {
            DatumUebernehmen();
            return Frage(QStringLiteral("Ausleihdaten löschen"),
                         QStringLiteral("Sind sie sicher, dass Sie alle Ausleihdaten in allen gefilterten aktiven "
                                        "Datensätzen löschen möchten?"));
        },
        [this] { LernmittelZuruecksetzen(User()); });
}

// The date is fixed in the preface, before the save, and handed to the bulk change. Capturing the
// local by reference works because GlobaleAktion runs both functions before it returns. Unlike the
// other three actions, this one puts no question of its own.
void TJGDLernmittelUndFoerderungEditFrame::DatumUebertragen() {
    TDateTime datum;
    GlobaleAktion(
        [this, &datum] {
            DatumUebernehmen();
            datum = oadtpAusleiheDatum->Date();
            return true;
        },
        [this, &datum] { LernmittelDatumSetzen(datum, User()); });
}

void TJGDLernmittelUndFoerderungEditFrame::BezahltUebertragen() {
    GlobaleAktion(
        [this] {
            if (!Frage(QStringLiteral("Lernmittel markieren"),
                       QStringLiteral("Sind sie sicher, dass Sie in allen gefilterten aktiven Datensätzen die "
                                      "Lernmittelausleihe als bezahlt markieren möchten?")))
                return false;
            // click() acts like the user's own tick and emits clicked as well as toggled, which
            // setChecked would not. It comes before the save step, so a change it makes to the
            // record can be saved with it.
            if (FJahrgangsdaten && !oacbBezahlt->isChecked())
                oacbBezahlt->click();
            return true;
        },
        [this] { LernmittelBezahltSetzen(oacbBezahlt->isChecked(), User()); });
}

// The kind is read once, before the question, so the name the user confirms belongs to the very
// kind the bulk change receives. Without a record or a kind it is null and the question shows ""
// as the name.
void TJGDLernmittelUndFoerderungEditFrame::ZahlartUebertragen() {
    TLehrmittelausleihe* art = nullptr;
    GlobaleAktion(
        [this, &art] {
            art = FJahrgangsdaten ? FJahrgangsdaten->Lehrmittelausleihe() : nullptr;
            return Frage(QStringLiteral("Lernmittel markieren"),
                         QStringLiteral("Sind sie sicher, dass Sie in allen gefilterten aktiven Datensätzen die "
                                        "Zahlart ") +
                             QStringLiteral("auf \"%1\" setzen möchten?").arg(art ? art->Bezeichnung() : QString()));
        },
        [this, &art] { LernmittelausleiheSetzen(art, User()); });
}
