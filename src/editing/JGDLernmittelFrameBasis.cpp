/*
 * Edits the lending and support data of one pupil's year record. SetJahrgangsdaten drives
 * everything: it settles changes to the record shown so far, keeps a copy of the new one, fills
 * the choice lists and binds the controls through FController. The copy is what Zuruecksetzen
 * restores, and each successful Speichern brings it up to date. UpdateLehrmittelausleihe and
 * FoerderungAbFreigeben make dependent fields follow the chosen kind and have to run again after
 * each binding, since binding enables the controls. LernmittelMoeglich, NachAnzeigen and
 * NachSpeichern are the points where a concrete frame takes part.
 */
#include "editing/JGDLernmittelFrameBasis.h"

#include "base/Format.h"
#include "base/UserInteraction.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/DateEdit.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "model/ApplicationData.h"
#include "model/Foerderung.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ModelHelpers.h"
#include "model/RechteProvider.h"
#include "opf/ObjectErrors.h"
#include "opf/ObjectList.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

bool LernmittelSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    // Without a rights provider there is no right to write.
    return rights && rights->HatRecht(3);
}

// Creates a labelled control, names its field and attaches it to the controller; the parent widget
// owns the result. The height is fixed at 23, and a y of 0 is a placeholder for controls that
// resizeEvent or EndDatumAusrichten places later.
template <class TControl>
TControl* LabeledFeld(QWidget* parent, const char* name, const QString& label, const QString& feld,
                      TObjectAwarenessController& controller, int x, int y, int breite) {
    auto* control = new TControl(parent);
    control->setObjectName(QLatin1String(name));
    control->EditLabel()->setText(label);
    control->SetLabelPosition(lpLeft);
    control->setGeometry(x, y, breite, 23);
    control->SetFieldName(feld);
    control->SetController(&controller);
    return control;
}

} // namespace

// The user argument may be null; User() then creates a message box version on first need.
TJGDLernmittelFrameBasis::TJGDLernmittelFrameBasis(IUserInteraction* user, QWidget* parent)
    : QWidget(parent), FController(new TObjectAwarenessController(this)), FUser(user) {
    FController->setObjectName("ObjectAwarenessController");
    BuildControls();
}

TJGDLernmittelFrameBasis::~TJGDLernmittelFrameBasis() {
    // The pupil frame settles the record before it goes; what is left is dropped.
    FController->SetDataObject(nullptr);
    // Follows the unbinding above, because it may delete the record the controller was showing.
    FreeIfOwned();
}

void TJGDLernmittelFrameBasis::BuildControls() {
    grpLehrmittelausleihe = new QGroupBox(QStringLiteral("&Lernmittelausleihe"), this);
    grpLehrmittelausleihe->setObjectName("grpLehrmittelausleihe");
    grpAuslFoerder = new QGroupBox(QStringLiteral("För&derung"), this);
    grpAuslFoerder->setObjectName("grpAuslFoerder");

    QWidget* g = grpLehrmittelausleihe;
    oacbLehrmittelausleihe =
        LabeledFeld<TObjectAwareLabeledComboBox>(g, "oacbLehrmittelausleihe", QStringLiteral("Art"),
                                                 QStringLiteral("Lehrmittelausleihe"), *FController, 94, 0, 150);
    oacbLehrmittelausleihe->SetSorted(true);
    oacbLehrmittelausleihe->setMaxVisibleItems(10);
    oacbBezahlt = new TObjectAwareCheckBox(g);
    oacbBezahlt->setObjectName("oacbBezahlt");
    oacbBezahlt->setText(QStringLiteral("bezahlt"));
    oacbBezahlt->setLayoutDirection(Qt::RightToLeft);
    oacbBezahlt->SetFieldName(QStringLiteral("LehrmittelBezahlt"));
    oacbBezahlt->SetController(FController);
    oadtpAusleiheDatum = LabeledFeld<TObjectAwareLabeledDateTimePicker>(
        g, "oadtpAusleiheDatum", QStringLiteral("Ausleihedatum"), QStringLiteral("LehrmittelausleiheDatum"),
        *FController, 94, 0, 90);
    // UpdateLehrmittelausleihe sets this date to an empty TDateTime for kinds without lending, so
    // an empty date has to count as valid.
    oadtpAusleiheDatum->SetZeroDateIsValid(true);
    // The amount is no published property of the record: the edit reads and writes it through its accessors.
    oaceLehrmittelBezahlt = new TObjectAwareLabeledCurrEdit(g);
    oaceLehrmittelBezahlt->setObjectName("oaceLehrmittelBezahlt");
    oaceLehrmittelBezahlt->EditLabel()->setText(QStringLiteral("Betrag"));
    oaceLehrmittelBezahlt->SetLabelPosition(lpLeft);
    oaceLehrmittelBezahlt->SetPrecision(2);
    lblZuzahlenderBetrag = new QLabel(g);
    lblZuzahlenderBetrag->setObjectName("lblZuzahlenderBetrag");

    QWidget* f = grpAuslFoerder;
    oacbAuslFoerderung = new TObjectAwareComboBox(f);
    oacbAuslFoerderung->setObjectName("oacbAuslFoerderung");
    oacbAuslFoerderung->SetSorted(true);
    oacbAuslFoerderung->SetAutoCompletion(true);
    oacbAuslFoerderung->SetFieldName(QStringLiteral("Foerderung"));
    oacbAuslFoerderung->SetController(FController);
    oacbAuslFoerderung->setGeometry(40, 22, 260, 23);
    lblFoerderung = new QLabel(QStringLiteral("Art"), f);
    lblFoerderung->setObjectName("lblFoerderung");
    lblFoerderung->setBuddy(oacbAuslFoerderung);
    lblFoerderung->setGeometry(10, 26, 28, 16);
    oacbAuslFoerderung->SetLabelControl(lblFoerderung);
    oadtpFoerderbedarfAb = LabeledFeld<TObjectAwareLabeledDateTimePicker>(
        f, "oadtpFoerderbedarfAb", QStringLiteral("ab"), QStringLiteral("FoerderungAb"), *FController, 40, 52, 90);
    oadtpFoerderbedarfDeutschAb = LabeledFeld<TObjectAwareLabeledDateTimePicker>(
        f, "oadtpFoerderbedarfDeutschAb",
        QStringLiteral("für Schüler/innen fremdsprachiger Herkunft: \r\nFörderbedarf in Deutsch ab"),
        QStringLiteral("FoerderbedarfDeutschAb"), *FController, 10, 118, 90);
    oadtpFoerderbedarfDeutschAb->SetLabelPosition(lpAbove);
    oadtpEndDatum = LabeledFeld<TObjectAwareLabeledDateTimePicker>(
        this, "oadtpEndDatum", QStringLiteral("&Beendigungsdatum"), QStringLiteral("EndDatum"), *FController, 0, 0, 90);
    // This date is for display: it is read-only, missing from DatumsFelder and shown just for
    // records whose status is not normal.
    oadtpEndDatum->setReadOnly(true);
    oadtpEndDatum->hide();
    // Leaving a date field with a bad text raises nothing: the text stays red and the save names the field.
    for (const auto& [edit, name] : DatumsFelder())
        edit->OnInvalidDate = [](TDateEdit*) {};

    // A new kind changes the amount to pay and decides whether date, payment mark and amount apply
    // at all.
    connect(oacbLehrmittelausleihe, &TObjectAwareLabeledComboBox::OnAfterDataChanged, this,
            [this] { UpdateLehrmittelausleihe(); });
    // Ticking "bezahlt" takes the amount still to pay; unticking changes nothing.
    connect(oacbBezahlt, &TObjectAwareCheckBox::OnAfterDataChanged, this, [this] {
        if (FJahrgangsdaten && oacbBezahlt->isChecked()) {
            FJahrgangsdaten->SetLehrmittelGezahlterBetrag(FJahrgangsdaten->GetLehrmittelausleiheZuZahlen());
            // The amount edit is not bound to a field, so it has to be given the new value by
            // hand.
            oaceLehrmittelBezahlt->SetValue(FJahrgangsdaten->LehrmittelGezahlterBetrag());
        }
    });
    connect(oaceLehrmittelBezahlt, &TCustomNumberEdit::OnExit, this, [this] {
        // The comparison keeps a mere pass through the field from calling the setter and so
        // touching the record.
        if (FJahrgangsdaten && FJahrgangsdaten->LehrmittelGezahlterBetrag() != oaceLehrmittelBezahlt->Value())
            FJahrgangsdaten->SetLehrmittelGezahlterBetrag(oaceLehrmittelBezahlt->Value());
    });
    connect(oacbAuslFoerderung, &TObjectAwareComboBox::OnChange, this, [this] {
        // The start date is usable only with a support kind, so each change of the kind has to
        // check it again before others hear of the change.
        FoerderungAbFreigeben();
        Q_EMIT FoerderungGeaendert();
    });
    // Nothing can be edited until SetJahrgangsdaten shows a record and enables what applies to it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{oacbLehrmittelausleihe, oacbBezahlt, oadtpAusleiheDatum, oaceLehrmittelBezahlt,
                                         oacbAuslFoerderung, oadtpFoerderbedarfAb, oadtpFoerderbedarfDeutschAb})
        control->setEnabled(false);
}

void TJGDLernmittelFrameBasis::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // All positions follow from FLernmittelZeile, not from the size of the widget. A value of 24
    // makes the lending group 90 high while the support group keeps its minimum of 150; from 85 on
    // both groups are equally high.
    const int lernmittelHoehe = FLernmittelZeile + 66;
    grpLehrmittelausleihe->setGeometry(4, 4, 440, lernmittelHoehe);
    oacbLehrmittelausleihe->move(94, FLernmittelZeile);
    oacbBezahlt->setGeometry(254, FLernmittelZeile, 86, 23);
    oadtpAusleiheDatum->move(94, FLernmittelZeile + 30);
    oaceLehrmittelBezahlt->setGeometry(246, FLernmittelZeile + 30, 70, 23);
    lblZuzahlenderBetrag->setGeometry(322, FLernmittelZeile + 34, 110, 16);
    grpAuslFoerder->setGeometry(452, 4, 310, std::max(lernmittelHoehe, 150));
    // Has to come after the support group got its geometry, from which the position of the end
    // date is derived.
    EndDatumAusrichten();
}

// With the support group at x 452 and 310 wide, right() is 761, so a date field 90 wide starts at
// 671. At y 4 and height 150, bottom() is 153 and the field sits at 159.
void TJGDLernmittelFrameBasis::EndDatumAusrichten() {
    // Right-aligned with the support group, below it.
    oadtpEndDatum->move(grpAuslFoerder->geometry().right() - oadtpEndDatum->width(),
                        grpAuslFoerder->geometry().bottom() + 6);
}

// An interaction passed to the constructor is used but not owned; the substitute is owned by
// FOwnUser and kept for later calls.
IUserInteraction& TJGDLernmittelFrameBasis::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

QString TJGDLernmittelFrameBasis::ZuZahlenText(Currency betrag) {
    return QStringLiteral("[%1€]").arg(FormatGerman(betrag.ToDouble(), 2));
}

bool TJGDLernmittelFrameBasis::IstGeaendert() const {
    // An invalid date counts as a change too: its text stands in the edit, and the record alone
    // might not look dirty.
    return FJahrgangsdaten && (FJahrgangsdaten->Dirty() || DatumUngueltig());
}

// The one list of date fields to be checked, each with the name used in messages. A further
// editable date has to be entered here, or neither BuildControls, DatumUngueltig nor DatenPruefen
// will cover it. The three edits must exist before the first call.
std::vector<std::pair<TDateEdit*, QString>> TJGDLernmittelFrameBasis::DatumsFelder() const {
    return {{oadtpAusleiheDatum, QStringLiteral("Ausleihedatum")},
            {oadtpFoerderbedarfAb, QStringLiteral("Förderung ab")},
            {oadtpFoerderbedarfDeutschAb, QStringLiteral("Förderbedarf in Deutsch ab")}};
}

bool TJGDLernmittelFrameBasis::DatumUngueltig() const {
    for (const auto& [edit, name] : DatumsFelder())
        if (edit->isEnabled() && !edit->isReadOnly() && !edit->IsValidDate())
            return true;
    return false;
}

bool TJGDLernmittelFrameBasis::DatenPruefen() {
    // Stops at the first bad field, so that one save attempt does not bring a series of messages.
    // Unlike DatumUngueltig it hands User() to the check.
    for (const auto& [edit, name] : DatumsFelder())
        if (edit->isEnabled() && !edit->isReadOnly() && !DatumPruefen(*edit, name, User()))
            return false;
    return true;
}

bool TJGDLernmittelFrameBasis::IstNeu() const {
    return FJahrgangsdaten && FJahrgangsdaten->ObjectState() == posCreate;
}

bool TJGDLernmittelFrameBasis::LeihtAus() const {
    // No record and no chosen kind both count as not lending.
    TLehrmittelausleihe* art = FJahrgangsdaten ? FJahrgangsdaten->Lehrmittelausleihe() : nullptr;
    return art && art->LeihtAus();
}

// Deletes the record only if it is still new and no list holds it; a new record already in its
// owner's list belongs to that list. In both cases the pointer is cleared, while a stored record
// is left alone together with the pointer. The controller must be unbound before the call.
void TJGDLernmittelFrameBasis::FreeIfOwned() {
    if (!FJahrgangsdaten || FJahrgangsdaten->ObjectState() != posCreate)
        return;
    const auto* liste = qobject_cast<const TtiObjectList*>(FJahrgangsdaten->Owner());
    if (!liste || liste->IndexOf(FJahrgangsdaten) < 0)
        delete FJahrgangsdaten;
    FJahrgangsdaten = nullptr;
}

// Lets go of the record without asking, saving or deleting; unsaved changes stay in the object.
void TJGDLernmittelFrameBasis::Vergessen() {
    FController->SetDataObject(nullptr);
    FJahrgangsdatenKopie.reset();
    FJahrgangsdaten = nullptr;
    lblZuzahlenderBetrag->clear();
}

void TJGDLernmittelFrameBasis::SetJahrgangsdaten(TJahrgangsdaten* value) {
    // 1., 2.
    FController->SetDataObject(nullptr);
    // The changes are settled while FJahrgangsdaten and its copy still belong to the old record,
    // since both Speichern and Zuruecksetzen work on these members.
    if (IstGeaendert()) {
        if (LernmittelSchreibrecht()) {
            bool speichern = SpeichertOhneFrage();
            if (!speichern)
                speichern = User().Ask(QString(),
                                       QStringLiteral("Es wurden jahrgangsbezogene Schülerdaten geändert. Wollen Sie "
                                                      "die Änderungen speichern?"),
                                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                                       TUserMessageKind::Confirmation) == TUserAnswer::Yes;
            // A refused save and a failed one end alike: the old record goes back to its copy
            // instead of keeping unsaved values.
            if (!speichern || !Speichern())
                Zuruecksetzen();
        } else {
            // Without the right to write the user is not asked, as saving is no option.
            Zuruecksetzen();
        }
        // Zuruecksetzen binds the record again, so the controller has to be detached a second time
        // before the record can be freed.
        FController->SetDataObject(nullptr);
    }
    // 3.
    FJahrgangsdatenKopie.reset();
    // Showing the same record again must not free it, because value would then point to a deleted
    // object.
    if (FJahrgangsdaten != value)
        FreeIfOwned();
    // 4.
    oacbAuslFoerderung->clear();
    oacbLehrmittelausleihe->clear();
    oadtpEndDatum->hide();
    // 5.
    FJahrgangsdaten = value;
    if (value) {
        // Copied before binding and before UpdateLehrmittelausleihe may clear fields, so a reset
        // returns to the values as they were handed in.
        FJahrgangsdatenKopie = value->CloneAs<TJahrgangsdaten>();
        const bool lernmittel = LernmittelMoeglich();
        // The lists are filled before Binden, so that the bound values find their entries. When
        // lending material does not apply, both stay empty and the lending box is disabled below.
        if (lernmittel) {
            if (auto* foerderungen = AppData().FoerderungenListe())
                for (int i = 0; i < foerderungen->Count(); ++i)
                    if (TFoerderung* foerderung = foerderungen->Items(i); !foerderung->Deleted())
                        oacbAuslFoerderung->AddObject(foerderung->Bezeichnung(), foerderung);
            if (auto* arten = AppData().Lehrmittelausleihen())
                for (int i = 0; i < arten->Count(); ++i)
                    if (TLehrmittelausleihe* art = arten->Items(i); !art->Deleted())
                        oacbLehrmittelausleihe->AddObject(art->Bezeichnung(), art);
        }
        if (value->Status() != jgdsNormal) {
            oadtpEndDatum->EditLabel()->setText(JahrgangsdatenStatusCaption(value->Status()) + QStringLiteral(" am "));
            oadtpEndDatum->SetLabelPosition(lpLeft);
            EndDatumAusrichten();
            oadtpEndDatum->show();
        }
        Binden();
        // Set after Binden, which enables bound fields and would override an earlier setting.
        oacbLehrmittelausleihe->setEnabled(lernmittel);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{oacbAuslFoerderung, oadtpFoerderbedarfDeutschAb})
        control->setEnabled(value != nullptr);
    FoerderungAbFreigeben();
    // 6.
    NachAnzeigen();
    // Runs with a null record too: the amount label is then emptied and the lending fields are
    // disabled.
    UpdateLehrmittelausleihe();
}

void TJGDLernmittelFrameBasis::Binden() {
    // Callers fill the combo boxes first; the support date is then corrected, because binding has
    // just enabled it.
    FController->SetDataObject(FJahrgangsdaten);
    FoerderungAbFreigeben();
}

void TJGDLernmittelFrameBasis::FoerderungAbFreigeben() {
    // The binding enables every bound field; the start date belongs to a support kind and follows it, so that no
    // date is stored for a record without one.
    oadtpFoerderbedarfAb->setEnabled(FJahrgangsdaten && FJahrgangsdaten->Foerderung());
}

void TJGDLernmittelFrameBasis::UpdateLehrmittelausleihe() {
    // True implies that a record exists, so the amount to pay can be asked for below without
    // another test.
    const bool leihtAus = LeihtAus();
    // 1.
    lblZuzahlenderBetrag->setText(leihtAus ? ZuZahlenText(FJahrgangsdaten->GetLehrmittelausleiheZuZahlen())
                                           : QString());
    // 2. Clearing what a kind without lending cannot have is no change of the user's.
    if (FJahrgangsdaten && !leihtAus) {
        // The setters may mark the record as changed, so the mark is put back afterwards. A clean
        // record that is merely shown stays clean and raises no question about saving; one the
        // user has changed stays dirty.
        const bool dirty = FJahrgangsdaten->Dirty();
        FJahrgangsdaten->SetLehrmittelausleiheDatum(TDateTime());
        FJahrgangsdaten->SetLehrmittelBezahlt(false);
        FJahrgangsdaten->SetLehrmittelGezahlterBetrag(Currency());
        FJahrgangsdaten->SetDirty(dirty);
    }
    // 3. (the lending box is enabled by its binding)
    // 4.
    oadtpAusleiheDatum->SetData();
    // The clearing above went to the record and not to the controls, so they are refreshed from
    // it; the unbound amount edit gets its value directly.
    oacbBezahlt->SetData();
    oaceLehrmittelBezahlt->SetValue(FJahrgangsdaten ? FJahrgangsdaten->LehrmittelGezahlterBetrag() : Currency());
    // Comes after the refresh and applies to all three fields alike: without lending none of them
    // can be filled in.
    for (QWidget* control : std::initializer_list<QWidget*>{oadtpAusleiheDatum, oacbBezahlt, oaceLehrmittelBezahlt})
        control->setEnabled(leihtAus);
}

bool TJGDLernmittelFrameBasis::Speichern() {
    // The date texts are checked before the record, since a text that is no date cannot be judged
    // by the record's own validation.
    if (!FJahrgangsdaten || !DatenPruefen())
        return false;
    TtiObjectErrors errors;
    if (!FJahrgangsdaten->IsValid(errors)) {
        User().Error(QString(), errors.Text());
        return false;
    }
    // Read before Save, which may change the object state that IstNeu looks at; NachSpeichern
    // still needs to know.
    const bool neu = IstNeu();
    FJahrgangsdaten->Save();
    Gespeichert(neu);
    return true;
}

void TJGDLernmittelFrameBasis::Gespeichert(bool warNeu) {
    // From here on a reset returns to the saved state and no longer to the one first shown. It
    // needs the copy SetJahrgangsdaten made with the record.
    FJahrgangsdatenKopie->Assign(*FJahrgangsdaten);
    NachSpeichern(warNeu);
}

void TJGDLernmittelFrameBasis::Zuruecksetzen() {
    if (!FJahrgangsdaten)
        return;
    // Unbound first, so that the controls do not follow the record while its values are copied
    // back.
    FController->SetDataObject(nullptr);
    // For a new record ZuruecksetzenNeu may settle the matter itself; returning true skips
    // restoring and showing again.
    if (IstNeu() && ZuruecksetzenNeu())
        return;
    FJahrgangsdaten->AssignFlat(*FJahrgangsdatenKopie);
    // An error while binding is shown to the user and not passed on, so the remaining display
    // steps still run.
    try {
        Binden();
    } catch (const Exception& error) {
        User().Error(QString(), error.Message());
    }
    NachAnzeigen();
    UpdateLehrmittelausleihe();
}
