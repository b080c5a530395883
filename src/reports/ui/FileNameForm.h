#pragma once
// TFormFileName: the named configurations of the photo export's file names in the global settings. The user
// chooses and orders the view columns, the separator, the date format and whether empty values leave no doubled
// separator, sees the pattern and an example, keeps configurations under a name, and OK makes the shown one the
// configuration the photo export uses ("FotoFilename_Selected"). "Standard" and "Verkehrsgemeinschaft-Dallmoor"
// come with the database and cannot be saved or deleted from their commands.
#include "shell/ModalDialog.h"

#include <QtCore/QStringList>
#include <memory>

class IRechteProvider;
class IUserInteraction;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TKonfigListenPflege;
class tConfig;

class TFormFileName : public TModalDialog {
    Q_OBJECT

public:
    // On the global settings, message boxes and the program's rights.
    explicit TFormFileName(QWidget* owner = nullptr);
    // `ui` null: message boxes over the dialog.
    TFormFileName(QWidget* owner, tConfig& store, IUserInteraction* ui, const IRechteProvider* rechte);
    ~TFormFileName() override;

    // The caller's field names; call before showing. Selects the configuration "FotoFilename_Selected" names.
    void Init(const QStringList& felder);
    // The pattern and the example from the checked fields.
    void SetzeFileName();

    void OK();
    // A configuration that the commands may not save or delete (letter case ignored).
    static bool IstSchreibgeschuetzt(const QString& name);

private:
    void Aufbauen();
    void KonfigListeFuellen();
    void KonfigurationLaden();
    void KonfigurationSchreiben(const QString& name);
    void Geaendert();
    void AktionenAktualisieren();

    tConfig& FStore;
    std::unique_ptr<IUserInteraction> FEigeneMeldungen;
    IUserInteraction* FUi;
    const IRechteProvider* FRechte;
    std::unique_ptr<TKonfigListenPflege> FPflege;

    QStringList fclbFelder; // the caller's fields
    bool _fldListModified = false;
    bool _fbReadOnly = false;
    bool _inFillFeldList = false;

    QListWidget* fldChkList;
    QComboBox* cbKonfigListe;
    QLineEdit* edTrennzeichen;
    QLineEdit* edDatumFormat;
    QLabel* lblDatumBeispiel;
    QCheckBox* cbAusblenden;
    QPlainTextEdit* memoDateiname;
    QPlainTextEdit* memoBeispiel;
    QAction* actNachOben;
    QAction* actNachUnten;
    QAction* actMarkierteNachOben;
    QAction* actSpeichern;
    QAction* actLoeschen;
};
