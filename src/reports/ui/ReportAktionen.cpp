/*
 * Runs the report commands: showing a report, opening the designer and opening saved preview
 * files. The report actions carry a file and IDs and hand them to the TReportAktionen registered
 * through SetReportAktionen. Its two long runs share one TReportDatenModul: they connect, open the
 * view, create the dialog, open the view again for the output and undo the module's state in a
 * local guard. File choice, dialogs, previews and program starts go through the functions of
 * TReportLaufUmgebung, which the constructor fills where the caller left them empty.
 */
#include "reports/ui/ReportAktionen.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "reports/BerichtEngine.h"
#include "reports/BerichtVorlage.h"
#include "reports/FreierReport.h"
#include "reports/ReportDatenModul.h"
#include "reports/ui/ReportDesignerForm.h"
#include "reports/ui/ReportErstellenForm.h"
#include "reports/ui/VorlagenVorschau.h"
#include "shell/BerichteMenu.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <optional>
#include <QtWidgets/QFileDialog>

namespace {

// Not owned. The destructor of TReportAktionen clears it, so actions that outlive the module find
// null and do nothing.
TReportAktionen* gReportAktionen = nullptr;

// Stands for "let the user choose a template". It differs from an empty name, which goes on to the
// dialog without a file choice.
const QString kNoFile = QStringLiteral("!%nofile");

// Turns a null ID into a null pointer for DialogZeigen. The result points at the caller's object
// and is valid only as long as that lives.
const TOID* IdOderNull(const TOID& id) {
    return id.IsNull() ? nullptr : &id;
}

// A command's run: an error reaches the user as the program's error message, not the event loop.
void Ausfuehren(QWidget* parent, const std::function<void()>& lauf) {
    // Catches what derives from std::exception; anything else passes through. The runs' guards
    // have already cleaned up the module when the message appears.
    try {
        lauf();
    } catch (const std::exception& e) {
        TMessageBoxUserInteraction(parent).Error(QString(), ExceptionText(e));
    }
}

// Returns the chosen existing file, or an empty string when the user cancels; the callers take
// empty as "nothing chosen".
QString DateiWaehlen(QWidget* parent, const QString& filter, const QString& suffix, const QString& startOrdner,
                     const QString& vorschlag) {
    QFileDialog dialog(parent, QString(), startOrdner, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    if (!vorschlag.isEmpty())
        dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// The action belongs to owner, which deletes it. Category and Tag are the same for the module's
// four commands; name, caption and help context differ.
QAction* ModulAktion(QObject* owner, const char* name, const QString& caption, int helpContext) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Category", QStringLiteral("Bericht"));
    action->setProperty("Tag", 3);
    action->setProperty("HelpContext", helpContext);
    return action;
}

} // namespace

TReportAktionen* ReportAktionen() {
    return gReportAktionen;
}

// Registers the module without taking ownership. Actions created while none is registered are not
// entered in its list of reports.
void SetReportAktionen(TReportAktionen* aktionen) {
    gReportAktionen = aktionen;
}

// --- Commands ---

TReportOpenAction::TReportOpenAction(QObject* owner) : QAction(owner) {
    // The lambda calls DoExecute when the action is triggered, long after construction, so the
    // subclass's version runs.
    connect(this, &QAction::triggered, this, [this] { DoExecute(this); });
}

TCustReportOpenAction::TCustReportOpenAction(QObject* owner) : TReportOpenAction(owner) {
    setProperty("ImageIndex", 0);
}

// A direct report has no year, school branch or group to preselect, so null IDs are passed and the
// run goes without the dialog.
void TCustReportOpenAction::DoExecute(QObject* Sender) {
    TReportAktionen* aktionen = ReportAktionen();
    if (Filename().isEmpty() || !aktionen)
        return;
    Ausfuehren(qobject_cast<QWidget*>(aktionen->parent()), [&] {
        aktionen->ReportAnzeigenExecute(Sender, TOID(), TOID(), TOID(), TOID(), SchuljahrWegmatrix(), raNormal,
                                        Filename(), false);
    });
}

TStdReportOpenAction::TStdReportOpenAction(QObject* owner) : TReportOpenAction(owner) {
    setProperty("ImageIndex", 1);
}

void TStdReportOpenAction::DoExecute(QObject* Sender) {
    TReportAktionen* aktionen = ReportAktionen();
    if (!aktionen)
        return;
    // Unlike the direct report, an empty file name is passed on as well, since the free list and
    // the Wegmatrix are shown without a template.
    Ausfuehren(qobject_cast<QWidget*>(aktionen->parent()), [&] {
        aktionen->ReportAnzeigenExecute(Sender, SchuljahrId, SchulgliederungId, GruppeId, JahrgangsdatenId,
                                        SchuljahrWegmatrix(), ReportArt(), Filename(), FotoExport());
    });
}

// Chooses the kind of action by the file: a direct report becomes a TCustReportOpenAction, which
// drops the IDs, the report kind and the photo flag; everything else, an empty name included,
// becomes a TStdReportOpenAction that keeps them.
TReportOpenAction* TReportOpenActionFactory::CreateAction(QObject* AOwner, const QString& AFilename,
                                                          TReportArt cReportArt, const TOID& ASchuljahrId,
                                                          const TOID& ASchulgliederungId, const TOID& AGruppeId,
                                                          const TOID& AJahrgangsdatenId, bool cFotoExport) {
    TReportOpenAction* action = nullptr;
    if (!AFilename.isEmpty() && IstDirektBericht(AFilename)) {
        action = new TCustReportOpenAction(AOwner);
    } else {
        auto* std = new TStdReportOpenAction(AOwner);
        std->SchuljahrId = ASchuljahrId;
        std->SchulgliederungId = ASchulgliederungId;
        std->GruppeId = AGruppeId;
        std->JahrgangsdatenId = AJahrgangsdatenId;
        std->SetReportArt(cReportArt);
        std->SetFotoExport(cFotoExport);
        action = std;
    }
    action->setText(AFilename.isEmpty() ? QString() : BerichtCaption(AFilename));
    action->SetFilename(AFilename);
    // Entered in the module's list so that a later CheckRechte reaches this action too.
    if (TReportAktionen* aktionen = ReportAktionen())
        aktionen->InBerichte(action);
    return action;
}

// --- The module's commands ---

TReportAktionen::TReportAktionen(TReportDatenModul& modul, QWidget* parent, TReportLaufUmgebung umgebung)
    : QObject(parent), FModul(modul), FParent(parent), FUmgebung(std::move(umgebung)) {
    actReportErstellen = ModulAktion(this, "actReportErstellen", QStringLiteral("Bericht erstellen..."), 109);
    actReportAnzeigen = ModulAktion(this, "actReportAnzeigen", QStringLiteral("Bericht anzeigen..."), 110);
    actDViewer = ModulAktion(this, "actDViewer", QStringLiteral("Vorschau-Datei öffnen..."), 134);
    actDViewerExtern =
        ModulAktion(this, "actDViewerExtern", QStringLiteral("Vorschau-Datei im Verko-Viewer öffnen..."), 134);
    connect(actReportErstellen, &QAction::triggered, this, [this] {
        Ausfuehren(FParent, [this] { ReportErstellenExecute(actReportErstellen, TOID(), TOID(), TOID(), TOID()); });
    });
    connect(actReportAnzeigen, &QAction::triggered, this, [this] {
        Ausfuehren(FParent, [this] {
            // Started from the menu there is no file yet; the marker makes the run begin with the
            // file dialog.
            ReportAnzeigenExecute(actReportAnzeigen, TOID(), TOID(), TOID(), TOID(), QString(), raNormal, kNoFile,
                                  false);
        });
    });
    connect(actDViewer, &QAction::triggered, this, [this] { Ausfuehren(FParent, [this] { actDViewerExecute(actDViewer); }); });
    connect(actDViewerExtern, &QAction::triggered, this,
            [this] { Ausfuehren(FParent, [this] { actDViewerExecute(actDViewerExtern); }); });

    // Each function the caller has set is kept, and the empty ones get the real dialogs and
    // viewers. The default lambdas that capture this are stored in this object's own member, so
    // they live no longer than it does.
    TReportLaufUmgebung& u = FUmgebung;
    if (!u.VorlageWaehlen)
        u.VorlageWaehlen = [this](const QString& start, bool vorschlag) {
            return DateiWaehlen(FParent, QStringLiteral("Bericht (*.fr3)"), QStringLiteral("fr3"), start,
                                vorschlag ? QStringLiteral("*.fr3") : QString());
        };
    if (!u.DialogZeigen)
        u.DialogZeigen = [](TReportErstellenForm& form, const TOID* jahr, const TOID* gliederung, const TOID* gruppe,
                            const TOID* jgd, const QString& datei, bool zweiter) {
            return form.ShowModal(jahr, gliederung, gruppe, jgd, datei, zweiter);
        };
    if (!u.VorlageZeigen)
        u.VorlageZeigen = [this](const QString& datei) {
            // A fresh engine for each preview, so nothing of an earlier report is carried over.
            TReportEngine engine(FModul);
            ZeigeVorlage(datei, engine, &FModul, FParent);
        };
    if (!u.FreieListeZeigen)
        u.FreieListeZeigen = [this](TReportErstellenForm& form) {
            tFreierReport liste(form.ReportUeberschrift(), true, form.FeldListe(), FModul.qryVerko(), FParent);
            liste.fFilter = &form.FilterR();
            liste.fSchule = AppData().Schule()->Name();
            liste.fJahrgang = form.GetSchulgliederungenAsString();
            liste.fGruppenWechsel = form.GruppenWechsel();
            // The module points to the local list while it is shown. Both the normal and the
            // failing way out must reset the pointer, because the list is destroyed when the
            // lambda ends.
            FModul.SetRep(&liste);
            try {
                liste.Show();
            } catch (...) {
                FModul.SetRep(nullptr);
                throw;
            }
            FModul.SetRep(nullptr);
        };
    if (!u.DesignerZeigen)
        u.DesignerZeigen = [this] {
            TReportEngine engine(FModul);
            TReportDesignerForm designer(engine, QString(), FParent);
            designer.SetVerkoSpalten(VerkoSpaltenNamen(FModul));
            designer.exec();
        };
    if (!u.VorschauDateiWaehlen)
        u.VorschauDateiWaehlen = [this] {
            return DateiWaehlen(FParent, QStringLiteral("Vorschau (*.fp3)"), QStringLiteral("fp3"),
                                Options().ReportPath(), QString());
        };
    if (!u.VorschauDateiZeigen)
        u.VorschauDateiZeigen = [this](const QString& datei) { ZeigeVorschauDatei(datei, &FModul, FParent); };
    if (!u.ProgrammStarten)
        u.ProgrammStarten = [](const QString& programm, const QStringList& argumente) {
            QProcess::startDetached(programm, argumente);
        };
    // Without a path from the caller the viewer is expected beside the program itself.
    if (u.ViewerPfad.isEmpty())
        u.ViewerPfad = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Verko-Viewer"));
    if (!u.DialogErzeugen)
        u.DialogErzeugen = [this] { return std::make_unique<TReportErstellenForm>(FParent, FModul); };
}

TReportAktionen::~TReportAktionen() {
    // Another instance may have been registered meanwhile; its registration stays.
    if (gReportAktionen == this)
        gReportAktionen = nullptr;
}

QList<QAction*> TReportAktionen::alReport() const {
    return {actReportErstellen, actReportAnzeigen, actDViewer, actDViewerExtern};
}

// The report actions belong to their owners, who may delete them at any time. A QPointer turns
// null then, and such entries are left out.
QList<QAction*> TReportAktionen::alBerichte() const {
    QList<QAction*> lebende;
    for (const QPointer<QAction>& action : FBerichte)
        if (action)
            lebende << action.data();
    return lebende;
}

void TReportAktionen::InBerichte(QAction* action) {
    // Entries of deleted actions are dropped on each addition; otherwise the list would grow
    // whenever a menu is built anew.
    FBerichte.removeIf([](const QPointer<QAction>& a) { return a.isNull(); });
    FBerichte << action;
}

QList<QAction*> TReportAktionen::BerichtMenuActions() const {
    return {actReportAnzeigen, actReportErstellen, actDViewer};
}

// Applies the user's rights to the fixed commands and to the report actions. Only the fixed ones
// are switched on again first; the report actions keep the enabled state that CreateAction took
// from their menu entry.
void TReportAktionen::CheckRechte(const IRechteProvider* rechte) {
    // A new user starts from the commands as built; the rule only ever takes away.
    for (QAction* action : alReport()) {
        action->setEnabled(true);
        action->setVisible(true);
    }
    SetzeRecht(alReport(), rechte);
    SetzeRecht(alBerichte(), rechte);
}

QAction* TReportAktionen::CreateAction(QObject* owner, const TBerichtEintrag& eintrag) {
    TReportOpenAction* action = TReportOpenActionFactory::CreateAction(
        owner, eintrag.Datei, TReportArt(eintrag.ReportArt), eintrag.SchuljahrId, eintrag.SchulgliederungId,
        eintrag.GruppeId, eintrag.JahrgangsdatenId, eintrag.FotoExport);
    // The factory derives the caption from the file name and leaves it empty without one, so the
    // entry's own caption steps in.
    if (eintrag.Datei.isEmpty())
        action->setText(eintrag.Caption);
    // The factory has no parameter for this value, so it is set afterwards; the action reads it
    // when it is triggered.
    action->SetSchuljahrWegmatrix(eintrag.SchuljahrWegmatrix);
    action->setEnabled(eintrag.Enabled);
    action->setProperty("HelpContext", eintrag.HelpId);
    return action;
}

// --- Runs ---

void TReportAktionen::ReportAnzeigenExecute(QObject* Sender, const TOID& ASchuljahrId, const TOID& ASchulgliederungId,
                                            const TOID& AGruppeId, const TOID& AJahrgangsdatenId,
                                            const QString& cSchuljahrWegmatrix, TReportArt cReportArt,
                                            const QString& AFileName, bool cFotoExport) {
    Q_UNUSED(Sender);
    TReportDatenModul& m = FModul;
    // Declared before the guard: locals are destroyed in reverse order, so the guard still finds
    // the dialog alive.
    std::unique_ptr<TReportErstellenForm> dialog;
    // Step 4 in every outcome.
    struct TEnde {
        TReportDatenModul& m;
        std::unique_ptr<TReportErstellenForm>& dialog;
        // Runs on every return and on exceptions. The module gives up its pointers to the dialog
        // and the dialog's filter before reset() destroys both, and the query is closed before the
        // connection goes.
        ~TEnde() {
            m.SetTempTablesExists(false);
            m.qryVerko().Close();
            m.SetFilterD(nullptr);
            m.SetRef(nullptr);
            dialog.reset();
            m.MyConnection().Disconnect();
            m.SetTempTablesExists(false);
            m.SetVerkoLeser(std::nullopt);
        }
    } ende{m, dialog};

    m.SetFilterD(nullptr);
    m.SetTempTablesExists(false);
    // The run's templates ask for the helper tables they read beyond the view's own when they are prepared.
    m.SetVerkoLeser(QStringList());
    m.MyConnection().Connect();
    // A first opening, needed before the dialog is created. It does not count as the complete
    // view, which is opened with false as the first argument once the data are chosen.
    m.OpenVerkoSQLView(true, true);
    dialog = FUmgebung.DialogErzeugen();
    m.SetRef(dialog.get());
    // Tells whether the open view fits the dialog's present choices, so that showing a report
    // again does not build it a second time.
    bool viewKomplett = false;
    dialog->SetSchuljahrWegmatrix(cReportArt == raWegmatrix ? cSchuljahrWegmatrix : QString());

    const bool idGegeben = !ASchuljahrId.IsNull() || !ASchulgliederungId.IsNull() || !AGruppeId.IsNull() ||
                           !AJahrgangsdatenId.IsNull();
    QString datei = AFileName;
    // The dialog keeps the user's choices from its first showing on, also after an export closed it.
    bool dialogGezeigt = false;
    bool vorlageGeprueft = false;
    // After a report was shown the dialog returns, so the user can change the choices and show it
    // again. A direct report or a given JahrgangsdatenId ends in the first pass, as does a
    // cancelled file choice.
    for (;;) {
        // The dialog's "Abgänger" choice must not outlive the pass in the application filter.
        TFilter* appFilter = &AppData().Filter();
        struct TAbgaenger {
            TFilter* filter;
            bool wert;
            // Puts back the value that was current when the pass began, also when the pass ends by
            // return or exception.
            ~TAbgaenger() { filter->SetMitAbgaengern(wert); }
        } abgaenger{appFilter, appFilter->MitAbgaengern()};

        // The user is asked once: afterwards datei holds the chosen path, and later passes skip
        // this.
        if (datei == kNoFile) {
            const QString gewaehlt = FUmgebung.VorlageWaehlen(Options().ReportPath(), idGegeben);
            if (gewaehlt.isEmpty())
                return;
            datei = gewaehlt;
        }
        // A broken template is reported before the user fills in the dialog.
        if (!vorlageGeprueft && datei != kNoFile && QFileInfo(datei).isFile()) {
            // The loaded template is not kept; the call is made for the exception a broken file
            // raises. Checking once is enough, as datei does not change any more.
            TReportTemplate::LoadFromFile(datei);
            vorlageGeprueft = true;
        }
        // A view closed by an export (or never built) is no complete view.
        if (!m.qryVerko().Active())
            viewKomplett = false;

        // These reports need no choices from the user, so they are shown without the dialog and
        // the run ends.
        if (IstDirektBericht(datei) || !AJahrgangsdatenId.IsNull()) {
            // If AsString() gives 17, the filter is " (ja.ID=17) AND ja.id IS NOT NULL ". A direct
            // report without an ID gets an empty filter.
            m.SetBerichtsFilter(!AJahrgangsdatenId.IsNull()
                                    ? QStringLiteral(" (ja.ID=") + AJahrgangsdatenId.AsString() + QStringLiteral(")") +
                                          QStringLiteral(" AND ja.id IS NOT NULL ")
                                    : QString());
            // Filter and sort order are set before the view is opened below, so that it can take
            // them up.
            m.SetSortFields(QStringLiteral(" GruppeJahrgangsstufe, GruppeBezeichnung, SchuelerRufname "));
            if (!viewKomplett) {
                m.OpenVerkoSQLView(false, true);
                viewKomplett = true;
            }
            VorlageAnzeigen(datei);
            return;
        }

        // The module gets a pointer to the dialog's own filter, not a copy, which is why the guard
        // must clear it before the dialog goes. It is set before FilterName() is read for the
        // dialog.
        m.SetFilterD(&dialog->FilterR());
        dialog->SetFilterName(m.FilterName());
        dialog->SetReportArt(cReportArt);
        dialog->SetFotoExport(cFotoExport);
        const int ergebnis =
            FUmgebung.DialogZeigen(*dialog, IdOderNull(ASchuljahrId), IdOderNull(ASchulgliederungId),
                                   IdOderNull(AGruppeId), IdOderNull(AJahrgangsdatenId), datei, dialogGezeigt);
        dialogGezeigt = true;
        if (ergebnis == 1) {
            // The view is reused when the user changed nothing. Any change in the dialog, or a
            // query closed meanwhile, forces a new one: show, show again unchanged, then change
            // the year gives two openings, not three.
            if (viewKomplett && (dialog->Modified() || !m.qryVerko().Active()))
                viewKomplett = false;
            if (!viewKomplett) {
                m.OpenVerkoSQLView(false, true);
                viewKomplett = true;
            }
            // The free list and the Wegmatrix take their columns and headings from the dialog; the
            // other kinds need the template file.
            if (dialog->ReportArt() == raFreieListe || dialog->ReportArt() == raWegmatrix)
                FUmgebung.FreieListeZeigen(*dialog);
            else
                VorlageAnzeigen(datei);
        } else if (ergebnis == 2) {
            // 2 leaves the run. Any result other than 1 or 2 starts another pass, and the dialog
            // comes back with its choices kept.
            return;
        }
    }
}

// Covers the file names that can still arrive without a usable template: empty, the marker, or a
// path that is no existing file. All three return without a message.
void TReportAktionen::VorlageAnzeigen(const QString& datei) {
    // Without a template there is nothing to show (the engine holds no earlier report to fall back on).
    if (datei.isEmpty() || datei == kNoFile || !QFileInfo(datei).isFile())
        return;
    FUmgebung.VorlageZeigen(datei);
}

// Shows the dialog once and then opens the designer on the data. Unlike ReportAnzeigenExecute it
// has no loop and asks for no template.
void TReportAktionen::ReportErstellenExecute(QObject* Sender, const TOID& ASchuljahrId,
                                             const TOID& ASchulgliederungId, const TOID& AGruppeId,
                                             const TOID& AJahrgangsdatenId) {
    Q_UNUSED(Sender);
    TReportDatenModul& m = FModul;
    std::unique_ptr<TReportErstellenForm> dialog;
    struct TEnde {
        TReportDatenModul& m;
        std::unique_ptr<TReportErstellenForm>& dialog;
        // The dialog may go before the query is closed here, because its filter is never handed to
        // the module in this run; only the pointer from SetRef has to be cleared first.
        ~TEnde() {
            m.SetTempTablesExists(false);
            m.SetRef(nullptr);
            dialog.reset();
            m.qryVerko().Close();
            m.SetFilterD(nullptr);
            m.MyConnection().Disconnect();
            m.SetTempTablesExists(false);
            m.SetVerkoLeser(std::nullopt);
        }
    } ende{m, dialog};

    m.SetFilterD(nullptr);
    // The designer's preview prepares its datasets through the engine, which asks for the helper tables they name.
    m.SetVerkoLeser(QStringList());
    m.MyConnection().Connect();
    m.OpenVerkoSQLView(true, true);
    dialog = FUmgebung.DialogErzeugen();
    m.SetRef(dialog.get());
    dialog->SetFilterName(m.FilterName());
    const int ergebnis =
        FUmgebung.DialogZeigen(*dialog, IdOderNull(ASchuljahrId), IdOderNull(ASchulgliederungId),
                               IdOderNull(AGruppeId), IdOderNull(AJahrgangsdatenId), QString(), false);
    // Every result but 1 ends the run; the guard then closes the query and the connection.
    if (ergebnis != 1)
        return;
    // The application filter stays: the dialog's filter does not narrow the designer's data.
    m.SetFilterD(nullptr);
    // Opened again after the dialog, so the designer works on the full view instead of the one
    // opened for the dialog.
    m.OpenVerkoSQLView(false, true);
    FUmgebung.DesignerZeigen();
}

// Serves both preview commands and tells them apart by Sender. The file is chosen first in either
// case.
void TReportAktionen::actDViewerExecute(QObject* Sender) {
    const QString datei = FUmgebung.VorschauDateiWaehlen();
    if (Sender == actDViewerExtern) {
        // The external viewer also starts when the file choice was cancelled, then without an
        // argument. If there is no executable at the path, nothing happens.
        if (QFileInfo(FUmgebung.ViewerPfad).isExecutable())
            FUmgebung.ProgrammStarten(FUmgebung.ViewerPfad, datei.isEmpty() ? QStringList() : QStringList{datei});
        return;
    }
    // The built-in preview needs a file, so cancelling the choice ends the command here.
    if (!datei.isEmpty())
        FUmgebung.VorschauDateiZeigen(datei);
}
