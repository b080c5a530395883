#pragma once
// TSchulePersonEditFrame: the person frame with what a person of the school has beyond a guardian: the photo
// (chosen, dropped from the desktop, deleted, exported), the denomination, the nationality and the birthplace. It
// is the base of the teacher frame; SetContent stays its descendants'.
//
// The photo belongs to the person (TPerson::Bild); the frame only shows it.
#include "editing/PersonEditFrame.h"

#include <functional>

class IBildKomprimierung;
class QMenu;
class TFotoPanel;

class TSchulePersonEditFrame : public TPersonEditFrame {
    Q_OBJECT

public:
    explicit TSchulePersonEditFrame(IUserInteraction* user = nullptr, QWidget* parent = nullptr);
    ~TSchulePersonEditFrame() override;

    // The file name the photo export proposes: academic title and name suffix (when given), surname, first name,
    // birth date "yy-mm-dd" and the sex letter u/m/w, joined by "-", every "_" made "-", and cleaned for a file
    // name ("Muster-Eva-05-05-02-w").
    static QString FotoExportName(const TPerson& person);
    // The countries: an empty entry (no nationality) first, then every country not marked deleted, sorted.
    static void FillLaenderCombo(TObjectAwareLabeledComboBox& combo);

    // The photo commands.
    void FotoWaehlen();
    void FotoLoeschen();
    void FotoExportieren();
    // Enabling of the photo commands, then the rights rule.
    virtual void FotoWaehlenActionUpdate();
    // Files dropped on the photo: exactly one is loaded, several only counted.
    void FotoDateienAbgelegt(const QStringList& dateien);
    // Loads the file into the person's photo and shows it; a file that cannot be read leaves the previous photo.
    void FotoLadenAus(const QString& datei);

    // The open-file dialog "opdFoto" and the save-file dialog "svdFoto" (with the proposed name); an empty answer
    // does nothing. Tests replace them.
    std::function<QString()> FotoDateiOeffnen;
    std::function<QString(const QString& vorschlag)> FotoDateiSpeichern;
    // The compression of a large picture; null: the compression dialog.
    IBildKomprimierung* Komprimierung = nullptr;

protected:
    // The three lists for the shown person, after the previous one was settled, then the base's.
    void FillContent() override;
    // The photo and its commands follow the binding (a discard shows the photo of the copy).
    void BindControls(TBaseObject* object) override;
    void tsPersonResize() override;
    void FotoZeigen();

    TObjectAwareLabeledComboBox* oacbKonfession;
    TObjectAwareLabeledComboBox* oacbStaatsangehoerigkeit;
    TObjectAwareLabeledComboBox* oacbGeburtsort;
    TFotoPanel* pnlFoto = nullptr;
    QMenu* pmFoto;
    QAction* FotoWaehlenAction;
    QAction* FotoLoeschenAction;
    QAction* FotoExportierenAction;
    QList<QAction*> alImage;

private:
    void ListenFuellen(TPerson* person);
};
