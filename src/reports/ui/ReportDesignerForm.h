#pragma once
// TReportDesignerForm: the designer of the program's report templates. The template's XML in an editor, checked
// with the messages of the loader and the engine, "Vorschau" on the current text, saved with the extension "fr3"
// (the save dialog starts in the report folder), beside the data (the view's columns, the template's datasets and
// the helper tables; a double click puts a field at the cursor) and the script functions in their categories with
// their declaration and description. A new template is A4 portrait, Liberation Sans 10 pt, with one data band over
// verko.
#include "reports/ui/ReportPreviewForm.h"

#include <QtWidgets/QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TReportEngine;

class TReportDesignerForm : public QDialog {
    Q_OBJECT

public:
    // datei: the template edited; empty for a new one. The preview prepares on engine.
    TReportDesignerForm(TReportEngine& engine, const QString& datei, QWidget* parent = nullptr,
                        IUserInteraction* ui = nullptr, const IRechteProvider* rights = nullptr);

    // The XML of a new template.
    static QString NeueVorlage();
    // The helper tables of the report view that a dataset may read beside verko.
    static QStringList Hilfstabellen();

    // The columns of the view verko, listed in the data tree (the report run's view).
    void SetVerkoSpalten(const QStringList& spalten);
    // Lists the datasets of the current text in the data tree (done on loading and on every check).
    void DatenmengenAktualisieren();

    // The report folder: the save dialog starts there.
    QString Ordner;
    TReportPreviewForm::TDateiWahl SpeichernDialog;
    // Shows the preview of the current text; modal unless replaced.
    std::function<void(TReportPreviewForm&)> VorschauZeigen;

    const QString& Datei() const { return FDatei; }
    // Loads the text as a template; the message says whether it is valid. True when it is.
    bool Pruefen();
    void Vorschau();
    // False when the file was not written (cancelled, refused or an error).
    bool Speichern();
    bool SpeichernUnter();
    // Asks whether to save changes first; Cancel keeps the designer open.
    void reject() override;

private:
    void FunktionGewaehlt();
    // A field of the data tree at the cursor: "[Datenmenge.Feld]" of the template's dataset that reads verko.
    void FeldEinfuegen(QTreeWidgetItem* item);
    void Meldung(const QString& text, bool fehler);
    QString VorlagenName() const;

    TReportEngine& FEngine;
    QString FDatei;
    IUserInteraction* FUi;
    const IRechteProvider* FRechte;

    QPlainTextEdit* edVorlage;
    QLabel* lbMeldung;
    QTreeWidget* twDaten;
    QTreeWidget* twFunktionen;
    QStringList FVerkoSpalten;
    QLabel* lbBeschreibung;
    QPushButton* btnCheck;
    QPushButton* btnPreview;
    QPushButton* btnSave;
    QPushButton* btnSaveAs;
    QPushButton* btnClose;
};
