#pragma once
// TJGDLernmittelFrameBasis: what the two lending-and-support sub-frames of the pupil frame share: the year record
// they show with its comparison copy, the save question when another record is shown, the lending group ("Art",
// "bezahlt", "Ausleihedatum", "Betrag" and the amount still to pay), the support group ("Art", "ab", the German
// support date) and the end-date field, all bound through the frame's own controller, and the save and discard.
// TJahrgangsdatenGruppeNullEditFrame shows a record without group, TJGDLernmittelUndFoerderungEditFrame one of a
// group with the pupil's BUT state and the global lending actions.
//
// Ownership: the shown record belongs to its list (the pupil's or the group's). A new record (posCreate) that no
// list holds is the frame's and is freed when another record is shown; one that a list holds is freed with its
// list, so that exactly one owner frees it. The end-date field shows for a record whose status is not normal.
#include "base/Currency.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class IMainView;
class IUserInteraction;
class QGroupBox;
class QLabel;
class TDateEdit;
class TJahrgangsdaten;
class TObjectAwareCheckBox;
class TObjectAwareComboBox;
class TObjectAwareLabeledCurrEdit;
class TObjectAwareLabeledDateTimePicker;
class TObjectAwareLabeledComboBox;
class TObjectAwarenessController;
class TtiObject;

class TJGDLernmittelFrameBasis : public QWidget {
    Q_OBJECT

public:
    ~TJGDLernmittelFrameBasis() override;

    TJahrgangsdaten* GetContent() const { return FJahrgangsdaten; }
    // A record is shown and it is dirty.
    bool IstGeaendert() const;
    bool IstNeu() const;
    // False without a record, while a date field holds no valid date (DatenPruefen) or when the record is invalid
    // (its text in an error box); the main view is not told.
    bool Speichern();
    // True when every date field the user can type into holds a valid date. Otherwise the error "<field>: Ungültiges
    // Datum: "<text>"" for the first bad one, its page shown with the focus in it, and false.
    bool DatenPruefen();
    // The record was stored by the pupil's save (`warNeu`: it was new before): the copy takes what is stored, a new
    // record joins its group.
    void Gespeichert(bool warNeu);
    // The record takes the copy's own values again.
    void Zuruecksetzen();
    IMainView* GetMainView() const { return FMainView; }
    void SetMainView(IMainView* mainView) { FMainView = mainView; }
    virtual void CheckRechte() {}
    // Drops the shown record without a question, a save or a discard: its list is about to replace it.
    void Vergessen();

    // "[%.2f€]" in the German number format.
    static QString ZuZahlenText(Currency betrag);

protected:
    TJGDLernmittelFrameBasis(IUserInteraction* user, QWidget* parent);

    // Settles the shown record (the question), then shows `value` (nullptr: none).
    void SetJahrgangsdaten(TJahrgangsdaten* value);
    // The main window's automatic saving answers the question without asking.
    virtual bool SpeichertOhneFrage() const { return false; }
    // Whether the record's group allows lending at all (else the lending box stays disabled and both lists empty).
    virtual bool LernmittelMoeglich() const { return true; }
    // After a record was shown or discarded (the BUT state).
    virtual void NachAnzeigen() {}
    virtual void NachSpeichern(bool warNeu) { (void)warNeu; }
    // The discard of a new record; the plain one takes the copy's values like any other.
    virtual bool ZuruecksetzenNeu() { return false; }
    // The lending controls after a change of the kind (also when a record is shown or discarded).
    virtual void UpdateLehrmittelausleihe();
    // Whether the shown record's kind lends textbooks.
    bool LeihtAus() const;
    // Binds the shown record; "ab" of the support follows its kind.
    void Binden();
    // "ab" of the support is enabled exactly while the shown record has a support kind.
    void FoerderungAbFreigeben();
    IUserInteraction& User();
    // The date fields the save checks, with the names their messages give.
    virtual std::vector<std::pair<TDateEdit*, QString>> DatumsFelder() const;

    TObjectAwarenessController* FController;
    QGroupBox* grpLehrmittelausleihe;
    QGroupBox* grpAuslFoerder;
    TObjectAwareLabeledComboBox* oacbLehrmittelausleihe;
    TObjectAwareCheckBox* oacbBezahlt;
    TObjectAwareLabeledDateTimePicker* oadtpAusleiheDatum;
    TObjectAwareLabeledCurrEdit* oaceLehrmittelBezahlt;
    QLabel* lblZuzahlenderBetrag;
    TObjectAwareComboBox* oacbAuslFoerderung;
    QLabel* lblFoerderung;
    TObjectAwareLabeledDateTimePicker* oadtpFoerderbedarfAb;
    TObjectAwareLabeledDateTimePicker* oadtpFoerderbedarfDeutschAb;
    TObjectAwareLabeledDateTimePicker* oadtpEndDatum;
    // The row of the lending controls in the lending group (the BUT row goes above it).
    int FLernmittelZeile = 20;

    TJahrgangsdaten* FJahrgangsdaten = nullptr;
    std::unique_ptr<TJahrgangsdaten> FJahrgangsdatenKopie;

Q_SIGNALS:
    // The user changed the support kind.
    void FoerderungGeaendert();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void EndDatumAusrichten();
    void FreeIfOwned();
    // A date field the user can type into holds a text that is no valid date.
    bool DatumUngueltig() const;

    IMainView* FMainView = nullptr;
    IUserInteraction* FUser;
    std::unique_ptr<IUserInteraction> FOwnUser;
};
