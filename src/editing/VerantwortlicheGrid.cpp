/*
 * Lists the guardians of the host's current pupil and carries out the commands on them.
 * FillGridVerantwortliche builds the rows and, beside them, FZeilen, through which a row leads
 * back to its guardian; the commands work on the focused row by this path. After a change both
 * this grid and the contacts grid are filled anew from the pupil, and saving goes through the
 * host's main view. Enabling follows from the focused row together with the rights, so it has to
 * be renewed before the popup opens.
 */
#include "editing/VerantwortlicheGrid.h"

#include "base/UserInteraction.h"
#include "controls/EntfTaste.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "editing/KontakteGrid.h"
#include "editing/PersonSelectForm.h"
#include "editing/SchuelerGridHost.h"
#include "editing/VerantwortlicherEditForm.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/AdressenListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Ort.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/VerantwortlicheFindenListe.h"
#include "model/VerantwortlichenRegeln.h"
#include "shell/MainView.h"
#include "shell/ModalDialog.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

namespace {

// The action is also added to the owner itself, since its shortcut works only while the focus is
// in the owner or one of its children.
QAction* VerantwAktion(QWidget* owner, const char* name, const QString& caption, int tag,
                       const QKeySequence& keys = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", tag);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

bool HatRechtNr(int recht) {
    const IRechteProvider* rechte = RechteProvider();
    // Without a rights provider no right is granted.
    return rechte && rechte->HatRecht(recht);
}

} // namespace

TVerantwortlicheGrid::TVerantwortlicheGrid(ISchuelerGridHost& host, TKontakteGrid* kontakte, QWidget* parent)
    : QTableView(parent), FHost(host), FKontakte(kontakte) {
    setObjectName(QStringLiteral("GridVerantw"));
    ViewVerantw = new QStandardItemModel(0, 2, this);
    ViewVerantw->setObjectName(QStringLiteral("ViewVerantw"));
    ViewVerantw->setHorizontalHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Ptr")});
    setModel(ViewVerantw);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Column 1 holds the identifier as text and stays hidden. This has to follow setModel, as the
    // view has no columns before it.
    setColumnHidden(1, true);

    actVerantwHinzufuegen =
        VerantwAktion(this, "actVerantwHinzufuegen", QStringLiteral("Hinzufügen..."), 3, Qt::CTRL | Qt::Key_N);
    actVerantwBearbeiten =
        VerantwAktion(this, "actVerantwBearbeiten", QStringLiteral("Bearbeiten..."), 3, Qt::CTRL | Qt::Key_E);
    actVerantwGremienteilnahme =
        VerantwAktion(this, "actVerantwGremienteilnahme", QStringLiteral("Gremienteilnahme..."), 3);
    actVerantwEntfernen = VerantwAktion(this, "actVerantwEntfernen", QStringLiteral("Entfernen"), 3);
    actVerantwAnzeigen = VerantwAktion(this, "actVerantwAnzeigen", QStringLiteral("Anzeigen..."), 4);
    connect(actVerantwHinzufuegen, &QAction::triggered, this, &TVerantwortlicheGrid::Hinzufuegen);
    connect(actVerantwBearbeiten, &QAction::triggered, this, [this] { VerantwortlichenDialogZeigen(0); });
    connect(actVerantwGremienteilnahme, &QAction::triggered, this, [this] { VerantwortlichenDialogZeigen(1); });
    connect(actVerantwEntfernen, &QAction::triggered, this, &TVerantwortlicheGrid::Entfernen);
    // The function for renewing the enabling goes along, because the focused row may have changed
    // since the popup was last opened.
    EntfTasteFuerListe(*this, *actVerantwEntfernen, [this] { AktualisierePopup(); });
    connect(actVerantwAnzeigen, &QAction::triggered, this, [this] { VerantwortlichenDialogZeigen(0); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { VerantwortlichenDialogZeigen(0); });
    pmVerantwortliche = new QMenu(this);
    pmVerantwortliche->setObjectName(QStringLiteral("pmVerantwortliche"));
    for (QAction* action : alVerantwortliche())
        pmVerantwortliche->addAction(action);
    pmVerantwortliche->setDefaultAction(actVerantwBearbeiten);
}

TVerantwortlicheGrid::~TVerantwortlicheGrid() = default;

QList<QAction*> TVerantwortlicheGrid::alVerantwortliche() const {
    return {actVerantwHinzufuegen, actVerantwBearbeiten, actVerantwGremienteilnahme, actVerantwEntfernen,
            actVerantwAnzeigen};
}

int TVerantwortlicheGrid::Zeilen() const {
    return ViewVerantw->rowCount();
}

TVerantwortlicher* TVerantwortlicheGrid::ZeilenVerantwortlicher(int row) const {
    // With no current index the row is -1, and the result is nullptr, which the commands treat as
    // nothing to do.
    return row >= 0 && row < int(FZeilen.size()) ? FZeilen[size_t(row)].data() : nullptr;
}

TVerantwortlicher* TVerantwortlicheGrid::FokussierterVerantwortlicher() const {
    return ZeilenVerantwortlicher(currentIndex().row());
}

QString TVerantwortlicheGrid::VerantwortlichenBezeichnung(TSchueler& schueler, TVerantwortlicher& v) {
    return v.ZeilenText(schueler);
}

void TVerantwortlicheGrid::FillGridVerantwortliche() {
    // Rows and FZeilen are emptied together before the pupil is checked, so without a pupil the
    // grid is left empty.
    ViewVerantw->removeRows(0, ViewVerantw->rowCount());
    FZeilen.clear();
    TSchueler* schueler = FHost.GridSchueler();
    if (!schueler)
        return;
    TSchuelerVerantwortlicherListe& links = *schueler->Verantwortliche();
    ReadIfIncomplete(links);
    for (TSchuelerVerantwortlicher* link : links) {
        TVerantwortlicher* v = link->Verantwortlicher();
        // A skipped entry gets neither a row nor a place in FZeilen, which keeps both in step: of
        // the links A, B (deleted) and C, A becomes row 0 and C row 1.
        if (link->Deleted() || !v || v->Deleted())
            continue;
        const int row = ViewVerantw->rowCount();
        auto* item = new QStandardItem(VerantwortlichenBezeichnung(*schueler, *v));
        // A guardian without custody is marked.
        if (!v->Erziehungsberechtigt())
            item->setIcon(TResDataModule::Common(TResDataModule::cImgOhneSorgerecht));
        // The model takes ownership of the two items.
        ViewVerantw->insertRow(row, {item, new QStandardItem(v->OID().AsString())});
        FZeilen.emplace_back(v);
    }
    // Each refill puts the focus on the first row, wherever it was before.
    if (!FZeilen.empty())
        setCurrentIndex(ViewVerantw->index(0, 0));
}

// The contacts grid is optional and is refilled after this one when present.
void TVerantwortlicheGrid::BeideNeuFuellen() {
    FillGridVerantwortliche();
    if (FKontakte)
        FKontakte->FillGridKontakte();
}

void TVerantwortlicheGrid::Speichern() {
    if (IMainView* main = FHost.GridMainView())
        main->SpeichernAusfuehren();
}

int TVerantwortlicheGrid::AnzahlErziehungsberechtigte() const {
    TSchueler* schueler = FHost.GridSchueler();
    return schueler ? VerantwortlichenRegeln::AnzahlErziehungsberechtigte(*schueler) : 0;
}

// Opens the dialog for the focused guardian on the given page: 0 for editing and viewing, 1 for
// the committee command. Right 3 or right 4 is enough to open it. The grids are refilled
// afterwards even if nothing was changed.
void TVerantwortlicheGrid::VerantwortlichenDialogZeigen(int tabIndex) {
    TSchueler* schueler = FHost.GridSchueler();
    TVerantwortlicher* v = FokussierterVerantwortlicher();
    if (!(HatRechtNr(3) || HatRechtNr(4)) || !schueler || !v)
        return;
    // Counted before the dialog opens, so the number describes the state before the edit.
    const int erziehungsberechtigt = AnzahlErziehungsberechtigte();
    {
        TVerantwortlicherEditForm dialog(window(), &FHost.GridUser());
        dialog.SetVerantwortlicher(v);
        dialog.SetGruppe(FHost.GridGruppe());
        dialog.SetTabIndex(tabIndex);
        // With two guardians in custody already, a third cannot be given it here. The field stays
        // open for the two themselves, so custody can still be withdrawn from one of them.
        if (erziehungsberechtigt > 1 && !v->Erziehungsberechtigt())
            dialog.Frame().oacbErziehungsberechtigt->setEnabled(false);
        dialog.exec();
    }
    // Asked after the block has ended the dialog, so what the dialog does on closing is already
    // part of the answer.
    if (v->Dirty())
        Speichern();
    BeideNeuFuellen();
}

// Adds guardians in one of two ways: chosen from the candidates found for the pupil, or entered
// new in the dialog. Both ways collect into `neue`, and the common end links each entry to the
// pupil and refills the grids.
void TVerantwortlicheGrid::Hinzufuegen() {
    // Pending changes are sent off before the candidates are looked up.
    Speichern();
    TSchueler* schueler = FHost.GridSchueler();
    if (!schueler)
        return;
    const int erziehungsberechtigt = AnzahlErziehungsberechtigte();
    std::unique_ptr<TVerantwortlicheFindenListe> kandidaten = TVerantwortlicheFindenListe::ErzeugenFuer(*schueler);
    std::vector<std::unique_ptr<TVerantwortlicher>> neue;
    if (kandidaten && kandidaten->Count() > 0) {
        TPersonSelectForm picker(window(), kandidaten.get());
        if (picker.exec() == mrOk) {
            std::vector<TVerantwortlicher*> gewaehlt;
            for (int i = 0; i < picker.SelectedPersons()->Count(); ++i)
                if (auto* v = qobject_cast<TVerantwortlicher*>(picker.SelectedPersons()->Items(i)))
                    gewaehlt.push_back(v);
            // The choice has been copied to `gewaehlt`, so the picker's list can be emptied; it
            // then holds no pointers to guardians that change owner below.
            picker.SelectedPersons()->Clear();
            for (TVerantwortlicher* v : gewaehlt) {
                // Takes the guardian out of the candidates together with its ownership; without
                // this the candidate list would still own it when it is destroyed. The cast below
                // needs no check, because `gewaehlt` took in only objects of this class.
                std::unique_ptr<TtiObject> frei = kandidaten->Extract(v);
                auto uebernommen = std::unique_ptr<TVerantwortlicher>(static_cast<TVerantwortlicher*>(frei.release()));
                // The candidates carry only their identifiers: the guardian is read in full.
                VollstaendigLesen(*uebernommen);
                // If the pupil had two guardians in custody before, a chosen one joins without it;
                // with one or none, the value read is kept.
                if (erziehungsberechtigt >= 2)
                    uebernommen->SetErziehungsberechtigt(false);
                neue.push_back(std::move(uebernommen));
            }
        }
    }
    bool save = false;
    // Reached when there are no candidates, when the picker was cancelled and also when it was
    // confirmed without a guardian chosen.
    if (neue.empty()) {
        // The presets are part of the guardian the dialog starts from (and goes back to on a discard).
        std::unique_ptr<TVerantwortlicher> neu = VerantwortlichenRegeln::NeuerVerantwortlicher(*schueler);
        bool ok = false;
        {
            TVerantwortlicherEditForm dialog(window(), &FHost.GridUser());
            dialog.SetVerantwortlicher(neu.get());
            // The same limit of two as for chosen guardians, here by locking the field.
            if (erziehungsberechtigt >= 2)
                dialog.Frame().oacbErziehungsberechtigt->setEnabled(false);
            ok = dialog.exec() == mrOk;
            // Fetched while the dialog still exists; it ends with this block, before the guardian
            // it worked on is moved or dropped.
            save = dialog.Save();
        }
        // Without OK the new guardian stays in `neu` and is destroyed with it.
        if (ok)
            neue.push_back(std::move(neu));
    }
    for (std::unique_ptr<TVerantwortlicher>& v : neue) {
        std::unique_ptr<TSchuelerVerantwortlicher> link = TBaseObject::CreateNew<TSchuelerVerantwortlicher>();
        // Ownership passes in two steps, the guardian to the link and the link to the pupil's
        // list. `neue` holds only empty pointers afterwards.
        link->SetVerantwortlicher(std::move(v));
        schueler->Verantwortliche()->Add(std::move(link));
    }
    BeideNeuFuellen();
    // Only the dialog can ask for an immediate save; for guardians from the picker `save` stays
    // false.
    if (save)
        Speichern();
}

void TVerantwortlicheGrid::Entfernen() {
    TSchueler* schueler = FHost.GridSchueler();
    TVerantwortlicher* v = FokussierterVerantwortlicher();
    if (!schueler || !v)
        return;
    // The rules of removal lie in this call, which gets the user interaction for its questions.
    // Its outcome is not looked at: the grids are refilled in either case.
    VerantwortlichenRegeln::VerantwortlichenEntfernen(*schueler, *v, FHost.GridUser());
    BeideNeuFuellen();
}

void TVerantwortlicheGrid::AktualisierePopup() {
    const TVerantwortlicher* v = FokussierterVerantwortlicher();
    const bool mit = v && !v->Deleted();
    actVerantwBearbeiten->setEnabled(mit && HatRechtNr(3));
    actVerantwEntfernen->setEnabled(mit);
    // The committee page needs the group that the host supplies, so without one the command is
    // off.
    actVerantwGremienteilnahme->setEnabled(mit && FHost.GridGruppe());
    for (QAction* action : {actVerantwBearbeiten, actVerantwEntfernen, actVerantwGremienteilnahme})
        if (action->isEnabled())
            SetzeRecht(*action);
}

void TVerantwortlicheGrid::CheckRechte() {
    // Covers the viewing command too, which is why its own state is set after this call.
    SetzeRecht(alVerantwortliche());
    // Writers edit the guardian, readers look at it: each sees one of the two entries.
    const bool leser = !HatRechtNr(3) && HatRechtNr(4);
    actVerantwAnzeigen->setEnabled(leser);
    actVerantwAnzeigen->setVisible(leser);
}

void TVerantwortlicheGrid::contextMenuEvent(QContextMenuEvent* event) {
    // Renewed at this moment because the enabling depends on the row now in focus.
    AktualisierePopup();
    pmVerantwortliche->exec(event->globalPos());
}
