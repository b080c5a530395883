#pragma once
// The report commands and the report runs. Every report entry of the report menus holds a TReportOpenAction made
// by TReportOpenActionFactory; running it starts a report run of the program's TReportAktionen: the module's
// session opens, the view is built, the selection dialog lets the user choose, the view is built again for the
// choice and shown in the preview or the free list, until the user cancels. The module's own commands design a new
// template, pick any template, and open prepared report files.
//
// The windows of a run (template and prepared-file choice, the selection dialog's showing, the preview, the free
// list, the designer, the viewer program) are hooks of TReportLaufUmgebung, so that tests script them.
#include "opf/Oid.h"
#include "reports/BerichtsAuswahl.h"
#include "shell/BerichtMenuModul.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <functional>
#include <memory>

class IRechteProvider;
class IUserInteraction;
class QWidget;
class TReportDatenModul;
class TReportErstellenForm;
class TReportEngine;

class TReportOpenAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Filename READ Filename WRITE SetFilename)
    Q_PROPERTY(QString SchuljahrWegmatrix READ SchuljahrWegmatrix WRITE SetSchuljahrWegmatrix)

public:
    explicit TReportOpenAction(QObject* owner);

    const QString& Filename() const { return FFileName; }
    void SetFilename(const QString& value) { FFileName = value; }
    const QString& SchuljahrWegmatrix() const { return FSchuljahrWegmatrix; }
    void SetSchuljahrWegmatrix(const QString& value) { FSchuljahrWegmatrix = value; }

    virtual void DoExecute(QObject* Sender) = 0;

private:
    QString FFileName;
    QString FSchuljahrWegmatrix;
};

// A template that runs without the selection dialog and without identifiers.
class TCustReportOpenAction : public TReportOpenAction {
    Q_OBJECT

public:
    explicit TCustReportOpenAction(QObject* owner);
    void DoExecute(QObject* Sender) override;
};

class TStdReportOpenAction : public TReportOpenAction {
    Q_OBJECT

public:
    explicit TStdReportOpenAction(QObject* owner);
    void DoExecute(QObject* Sender) override;

    TReportArt ReportArt() const { return fReportArt; }
    void SetReportArt(TReportArt value) { fReportArt = value; }
    bool FotoExport() const { return fFotoExport; }
    void SetFotoExport(bool value) { fFotoExport = value; }
    // Null: not given.
    TOID JahrgangsdatenId, GruppeId, SchulgliederungId, SchuljahrId;

private:
    TReportArt fReportArt = raNormal;
    bool fFotoExport = false;
};

class TReportOpenActionFactory {
public:
    static TReportOpenAction* CreateAction(QObject* AOwner, const QString& AFilename, TReportArt cReportArt,
                                           const TOID& ASchuljahrId, const TOID& ASchulgliederungId,
                                           const TOID& AGruppeId, const TOID& AJahrgangsdatenId, bool cFotoExport);
};

struct TReportLaufUmgebung {
    // The template dialog odReport: the file chosen, empty when cancelled.
    std::function<QString(const QString& startOrdner, bool vorschlagFr3)> VorlageWaehlen;
    // The selection dialog's ShowModal (tests drive the real dialog while it shows).
    std::function<int(TReportErstellenForm&, const TOID* jahr, const TOID* gliederung, const TOID* gruppe,
                      const TOID* jahrgangsdaten, const QString& datei, bool zweiterDurchlauf)>
        DialogZeigen;
    // A template prepared on the module's view and shown in the preview.
    std::function<void(const QString& datei)> VorlageZeigen;
    // The free list of the dialog's choice over the view.
    std::function<void(TReportErstellenForm&)> FreieListeZeigen;
    // The designer on an empty template.
    std::function<void()> DesignerZeigen;
    // The dialog odVorschau: the prepared file chosen, empty when cancelled.
    std::function<QString()> VorschauDateiWaehlen;
    std::function<void(const QString& datei)> VorschauDateiZeigen;
    // Starts a program with its arguments (no shell); the viewer's path is the program's folder.
    std::function<void(const QString& programm, const QStringList& argumente)> ProgrammStarten;
    QString ViewerPfad;
    // The selection dialog of a run.
    std::function<std::unique_ptr<TReportErstellenForm>()> DialogErzeugen;
};

class TReportAktionen : public QObject, public IBerichtMenuModul {
    Q_OBJECT

public:
    // The program's windows over the module (parent: owner of the dialogs); a hook left empty in `umgebung` keeps
    // the program's own.
    TReportAktionen(TReportDatenModul& modul, QWidget* parent = nullptr, TReportLaufUmgebung umgebung = {});
    ~TReportAktionen() override;

    // alReport, category "Bericht", Tag 3.
    QAction* actReportErstellen;
    QAction* actReportAnzeigen;
    QAction* actDViewer;
    QAction* actDViewerExtern;
    // The factory's commands while they live.
    QList<QAction*> alBerichte() const;
    QList<QAction*> alReport() const;
    void InBerichte(QAction* action);

    QList<QAction*> BerichtMenuActions() const override;
    // The rights rule over alReport and alBerichte (the module's commands enabled first, for a new user).
    void CheckRechte(const IRechteProvider* rechte) override;
    QAction* CreateAction(QObject* owner, const TBerichtEintrag& eintrag) override;

    void ReportAnzeigenExecute(QObject* Sender, const TOID& ASchuljahrId, const TOID& ASchulgliederungId,
                               const TOID& AGruppeId, const TOID& AJahrgangsdatenId, const QString& cSchuljahrWegmatrix,
                               TReportArt cReportArt, const QString& AFileName, bool cFotoExport);
    void ReportErstellenExecute(QObject* Sender, const TOID& ASchuljahrId, const TOID& ASchulgliederungId,
                                const TOID& AGruppeId, const TOID& AJahrgangsdatenId);
    void actDViewerExecute(QObject* Sender);

    TReportLaufUmgebung& Umgebung() { return FUmgebung; }
    TReportDatenModul& Modul() { return FModul; }

private:
    // A missing or absent template shows nothing.
    void VorlageAnzeigen(const QString& datei);

    TReportDatenModul& FModul;
    QWidget* FParent;
    TReportLaufUmgebung FUmgebung;
    QList<QPointer<QAction>> FBerichte;
};

// The program's report commands (the factory's commands run on them); nullptr before InstallReportAktionen.
TReportAktionen* ReportAktionen();
void SetReportAktionen(TReportAktionen* aktionen);
