#pragma once
// TZielSchuleForm ("XML Export"): the next school, its school form and the leaving date of a pupil before the
// pupil is exported. The caller puts the values in through the properties, shows the dialog modally and reads them
// back after OK, with cbWerteEintragen telling whether they are to be written to the pupil; the dialog itself
// writes nothing.
#include "base/DateTime.h"
#include "shell/ModalDialog.h"

#include <memory>

class IUserInteraction;
class QCheckBox;
class QComboBox;
class QLabel;
class TAbschlussArt;
class TDateEdit;
class TSchulform;
class TSortedComboBox;
struct TZielSchuleAngaben;

class TZielSchuleForm : public TModalDialog {
    Q_OBJECT

public:
    // `user` (not owned) gets the closing check's warning; null: a message box over the dialog.
    explicit TZielSchuleForm(QWidget* owner = nullptr, IUserInteraction* user = nullptr);
    ~TZielSchuleForm() override;

    QString NachSchuleBezeichnung() const;
    // A text that is empty after trimming clears the combo.
    void SetNachSchuleBezeichnung(const QString& value);
    // nullptr for the empty first entry.
    TSchulform* NachSchulform() const;
    // nullptr selects the empty entry; otherwise the entry with the same identifier, none leaves the selection.
    void SetNachSchulform(const TSchulform* value);
    TDateTime Abgangsdatum() const;
    // 0 shows today.
    void SetAbgangsdatum(TDateTime value);
    // The caption becomes "<caption> (<name>)".
    void SetSchuelerName(const QString& value);
    // Selects the qualification (nullptr: the empty entry) and hides the note for several pupils.
    void SetAbschluss(const TAbschlussArt* value);
    // Whether the values are to be written to the pupil.
    bool WerteEintragen() const;

    // The dialog over `owner` filled with the pupil's values; true on OK, with the values and the check box given
    // back.
    static bool Anzeigen(QWidget* owner, TZielSchuleAngaben& angaben, IUserInteraction* user = nullptr);

    // The part of a next-school text before its first blank, the short name of a school form it may begin with.
    static QString SchulformPraefix(const QString& text);

    // Closing by either button is refused while the values are to be written and no school form is chosen.
    void done(int result) override;

private:
    void NachschuleGeaendert(const QString& text);
    void WerteEintragenGeklickt(bool checked);

    std::unique_ptr<IUserInteraction> FOwnUser;
    IUserInteraction* FUser;
    TSortedComboBox* cbNachschule;
    QComboBox* cbNachSchulform;
    TDateEdit* dtpAbgangsdatum;
    QCheckBox* cbWerteEintragen;
    QComboBox* cbAbschluss;
    QLabel* lblNachschule;
    QLabel* lblNachSchulform;
    QLabel* lblAbgangsdatum;
    QLabel* lblAbschlussHinweis;
};
