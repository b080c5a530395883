/*
 * Merges the country list and the language list into one table, lets the user tick and edit rows,
 * and writes the result back to the language list. FillGrid joins the two lists by Kennzahl, and
 * the first cell of a row carries a plain pointer to its language. Edits arrive through
 * ItemGeaendert, which checks the text, and ZeileGeaendert, which marks or creates the language;
 * the texts themselves reach the language objects only in Speichern. FImFuellen silences
 * ItemGeaendert while the code itself changes cells. Whatever replaces or removes languages in the
 * list must be followed by FillGrid, because the rows keep pointers into it.
 */
#include "editing/Formsprachen.h"

#include "base/UserInteraction.h"
#include "controls/ZellenBreite.h"
#include "model/ApplicationData.h"
#include "model/Land.h"
#include "model/ObjectHelpers.h"
#include "model/Sprache.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Lies on the colAktiv item and holds the row's TSprache as a QObject pointer, or null while the
// row has no language. The row does not own it.
constexpr int kSpracheRolle = Qt::UserRole + 1;
// The designation last accepted, which a refused empty value gives back.
constexpr int kAngenommenRolle = Qt::UserRole + 2;
constexpr int colAktiv = 0;
constexpr int colKennzahl = 1;
constexpr int colBezeichnung = 2;

// Ignores case but not blanks: "de" equals "DE", while "de " does not.
bool GleicheKennzahl(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

TFormsprachen::TFormsprachen(TSprachenListe* sprachen, TLaenderListe* laender, IUserInteraction* user, QWidget* parent)
    : TModalDialog(parent), FSprachen(sprachen ? sprachen : AppData().Sprachen()),
      FLaender(laender ? laender : AppData().Laender()), FUser(user), FGrid(new QTableView(this)),
      FView(new QStandardItemModel(0, 3, this)) {
    setObjectName(QStringLiteral("Formsprachen"));
    setWindowTitle(QStringLiteral("Sprachen bearbeiten"));
    if (!FUser) {
        // FUser is what the code calls; FOwnUser only keeps the fallback alive. A handler passed
        // in stays with the caller.
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    btnSpeichern = new QPushButton(QStringLiteral("&Speichern"), this);
    btnSpeichern->setObjectName(QStringLiteral("btnSpeichern"));
    btnZuruecksetzen = new QPushButton(QStringLiteral("&Zurücksetzen"), this);
    btnZuruecksetzen->setObjectName(QStringLiteral("btnZuruecksetzen"));
    btnClose = AddResultButton(QStringLiteral("Schließen"), QStringLiteral("btnClose"), mrOk);
    // Otherwise Enter in the dialog could click one of these buttons, for instance while a cell is
    // being edited.
    for (QPushButton* button : {btnSpeichern, btnZuruecksetzen, btnClose})
        button->setAutoDefault(false);
    SetCancelButton(btnClose);
    connect(btnSpeichern, &QPushButton::clicked, this, &TFormsprachen::Speichern);
    connect(btnZuruecksetzen, &QPushButton::clicked, this, &TFormsprachen::Zuruecksetzen);

    FGrid->setObjectName(QStringLiteral("Grid"));
    FView->setObjectName(QStringLiteral("View"));
    FView->setHorizontalHeaderLabels(
        {QStringLiteral("Aktiv"), QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung")});
    FGrid->setModel(FView);
    FGrid->setItemDelegate(new TZellenBreitenDelegate(
        TSprache::staticMetaObject,
        {{colKennzahl, QStringLiteral("Kennzahl")}, {colBezeichnung, QStringLiteral("Bezeichnung")}}, FGrid));
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid->horizontalHeader()->setSectionResizeMode(colAktiv, QHeaderView::ResizeToContents);
    FGrid->horizontalHeader()->setSectionResizeMode(colKennzahl, QHeaderView::ResizeToContents);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The triggers alone open no editor: FillGrid makes the cells read-only, and
    // SetZeileBearbeitbar unlocks one row.
    FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FView, &QStandardItemModel::itemChanged, this, &TFormsprachen::ItemGeaendert);
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // Moving to another row ends its changing.
                if (FBearbeitbareZeile >= 0 && current.row() != FBearbeitbareZeile)
                    SetZeileBearbeitbar(FBearbeitbareZeile, false);
                // Whether "Eintrag ändern" is enabled depends on the current row, so it is worked
                // out again on each move.
                AktualisiereBefehle();
            });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    miNeuerEintrag = PopupMenu->addAction(QStringLiteral("Neuer Eintrag"));
    miNeuerEintrag->setObjectName(QStringLiteral("miNeuerEintrag"));
    miNeuerEintrag->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miNeuerEintrag->setShortcutContext(Qt::WindowShortcut);
    acEintragAendern = PopupMenu->addAction(QStringLiteral("Eintrag ändern"));
    acEintragAendern->setObjectName(QStringLiteral("acEintragAendern"));
    acEintragAendern->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    acEintragAendern->setShortcutContext(Qt::WindowShortcut);
    // Also added to the dialog itself, so that Ctrl+N and Ctrl+E work without the popup menu being
    // open.
    addActions({miNeuerEintrag, acEintragAendern});
    connect(miNeuerEintrag, &QAction::triggered, this, &TFormsprachen::NeuerEintrag);
    connect(acEintragAendern, &QAction::triggered, this, &TFormsprachen::EintragAendern);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        AktualisiereBefehle();
        PopupMenu->popup(FGrid->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addLayout(ButtonRow({btnSpeichern, btnZuruecksetzen, btnClose}));
    setTabOrder(FGrid, btnSpeichern);
    setTabOrder(btnSpeichern, btnZuruecksetzen);
    setTabOrder(btnZuruecksetzen, btnClose);
    SetInitialFocus(FGrid);
    resize(442, 320);
    setMinimumWidth(300);

    // The list has to be read before it is cloned; a copy of a list not yet read would be empty,
    // and a reset would bring back that emptiness.
    ReadIfEmpty(*FSprachen);
    SaveSprachenListe.reset(static_cast<TSprachenListe*>(FSprachen->Clone().release()));
    FillGrid();
}

// Defined here because the unique_ptr members point to types that the header only declares
// forward.
TFormsprachen::~TFormsprachen() = default;

void TFormsprachen::Anzeigen(const QString& ACaption, int cHelpID, int AWidth) {
    TFormsprachen form;
    if (AWidth != -1)
        form.resize(AWidth, form.height());
    form.setWindowTitle(ACaption);
    form.FHelpContext = cHelpID;
    form.exec();
}

// Gives nullptr for a row out of range too, so callers may pass currentIndex().row(), which is -1
// when nothing is current.
TSprache* TFormsprachen::SpracheInZeile(int row) const {
    if (row < 0 || row >= FView->rowCount())
        return nullptr;
    return static_cast<TSprache*>(FView->item(row, colAktiv)->data(kSpracheRolle).value<QObject*>());
}

// Collects all rows first, sorts them, and only then replaces the model's content. Pointers and
// row numbers taken from the grid before the call no longer hold after it.
void TFormsprachen::FillGrid() {
    struct TZeile {
        bool aktiv;
        QString kennzahl, bezeichnung;
        TSprache* sprache;
    };
    std::vector<TZeile> zeilen;
    const auto spracheMit = [this](const QString& kennzahl) -> TSprache* {
        for (int i = 0; i < FSprachen->Count(); ++i)
            if (auto* sprache = static_cast<TSprache*>(FSprachen->Items(i));
                GleicheKennzahl(sprache->Kennzahl(), kennzahl))
                return sprache;
        return nullptr;
    };
    const auto landMit = [this](const QString& kennzahl) {
        for (int i = 0; i < FLaender->Count(); ++i)
            if (GleicheKennzahl(static_cast<TLand*>(FLaender->Items(i))->Kennzahl(), kennzahl))
                return true;
        return false;
    };
    ReadIfEmpty(*FSprachen);
    for (int i = 0; i < FLaender->Count(); ++i) {
        auto* land = static_cast<TLand*>(FLaender->Items(i));
        // The country with Kennzahl "0" is not offered as a language; blanks around the 0 do not
        // matter.
        if (land->Kennzahl().trimmed() == u'0')
            continue;
        // The search finds deleted languages too. Such a row keeps the language's designation but
        // is unticked and gets no pointer, so ticking it again creates a new language. A country
        // without a language shows its own designation.
        TSprache* sprache = spracheMit(land->Kennzahl());
        const bool aktiv = sprache && !sprache->Deleted();
        zeilen.push_back({aktiv, land->Kennzahl(), sprache ? sprache->Bezeichnung() : land->Bezeichnung(),
                          aktiv ? sprache : nullptr});
    }
    for (int i = 0; i < FSprachen->Count(); ++i) {
        auto* sprache = static_cast<TSprache*>(FSprachen->Items(i));
        // Compares as the first loop does: a language "de" beside a country "DE" already has its
        // row and is not listed twice.
        if (!sprache->Deleted() && !landMit(sprache->Kennzahl()))
            zeilen.push_back({true, sprache->Kennzahl(), sprache->Bezeichnung(), sprache});
    }
    // Stable, so among equal designations the country rows stay ahead of the school's own
    // languages.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const TZeile& a, const TZeile& b) {
        return QString::compare(a.bezeichnung, b.bezeichnung, Qt::CaseInsensitive) < 0;
    });
    FImFuellen = true;
    // Removes the rows only; clear() would drop the column headers as well.
    FView->removeRows(0, FView->rowCount());
    for (const TZeile& zeile : zeilen) {
        auto* aktiv = new QStandardItem;
        aktiv->setCheckable(true);
        aktiv->setEditable(false);
        aktiv->setCheckState(zeile.aktiv ? Qt::Checked : Qt::Unchecked);
        aktiv->setData(QVariant::fromValue<QObject*>(zeile.sprache), kSpracheRolle);
        auto* kennzahl = new QStandardItem(zeile.kennzahl);
        auto* bezeichnung = new QStandardItem(zeile.bezeichnung);
        // Gives ItemGeaendert a value to restore if the first edit is refused.
        bezeichnung->setData(zeile.bezeichnung, kAngenommenRolle);
        kennzahl->setEditable(false);
        bezeichnung->setEditable(false);
        FView->appendRow({aktiv, kennzahl, bezeichnung});
    }
    FImFuellen = false;
    // All rows are new and locked, and the old number could now mean a different row.
    FBearbeitbareZeile = -1;
    AktualisiereBefehle();
}

// Unlocks or locks a single row and remembers it. It does not lock a row unlocked earlier; the
// currentRowChanged handler does that when the current row moves.
void TFormsprachen::SetZeileBearbeitbar(int row, bool value) {
    if (row < 0 || row >= FView->rowCount())
        return;
    // setEditable raises itemChanged, which ItemGeaendert would otherwise take for a user's edit
    // and mark the language changed.
    FImFuellen = true;
    FView->item(row, colKennzahl)->setEditable(value);
    FView->item(row, colBezeichnung)->setEditable(value);
    FImFuellen = false;
    FBearbeitbareZeile = value ? row : -1;
}

// Runs for ticks as well as for texts. A refused empty designation returns early and leaves the
// language unmarked; every other change goes on to ZeileGeaendert.
void TFormsprachen::ItemGeaendert(QStandardItem* item) {
    if (FImFuellen)
        return;
    const int row = item->row();
    if (item->column() == colBezeichnung && item->text().trimmed().isEmpty()) {
        FUser->Error(QString(), QStringLiteral("Ein leerer Wert ist nicht zulässig."));
        // The value is refused: the row shows its language's designation again.
        FImFuellen = true;
        item->setText(item->data(kAngenommenRolle).toString());
        FImFuellen = false;
        return;
    }
    // Cuts instead of refusing: "ABCDE" becomes "ABCD", and the row still counts as changed.
    if (item->column() == colKennzahl && item->text().size() > 4) {
        FImFuellen = true;
        item->setText(item->text().left(4));
        FImFuellen = false;
    }
    if (item->column() == colBezeichnung) {
        // Storing the accepted value raises itemChanged again; without the flag this handler would
        // run a second time for one edit.
        FImFuellen = true;
        item->setData(item->text(), kAngenommenRolle);
        FImFuellen = false;
    }
    ZeileGeaendert(row);
}

// Unticking marks the language changed too, which is what enables "Speichern" for a deletion. A
// country row ticked for the first time gets a new language here, whose Kennzahl and Bezeichnung
// are filled from the row by Speichern.
void TFormsprachen::ZeileGeaendert(int row) {
    if (TSprache* sprache = SpracheInZeile(row)) {
        sprache->SetDirty(true);
    } else if (row >= 0 && row < FView->rowCount()) {
        auto neuUnique = TtiObject::CreateNew<TSprache>();
        // Taken before the move, since the list owns the object afterwards.
        TSprache* neu = neuUnique.get();
        FSprachen->Add(std::move(neuUnique));
        FImFuellen = true;
        FView->item(row, colAktiv)->setData(QVariant::fromValue<QObject*>(neu), kSpracheRolle);
        FImFuellen = false;
    }
    AktualisiereBefehle();
}

void TFormsprachen::NeuerEintrag() {
    FGrid->setFocus();
    auto neuUnique = TtiObject::CreateNew<TSprache>();
    TSprache* neu = neuUnique.get();
    FSprachen->Add(std::move(neuUnique));
    FImFuellen = true;
    auto* aktiv = new QStandardItem;
    aktiv->setCheckable(true);
    aktiv->setEditable(false);
    aktiv->setCheckState(Qt::Checked);
    aktiv->setData(QVariant::fromValue<QObject*>(neu), kSpracheRolle);
    FView->appendRow({aktiv, new QStandardItem(QStringLiteral("0")), new QStandardItem(QString())});
    FImFuellen = false;
    const int row = FView->rowCount() - 1;
    // Must come before SetZeileBearbeitbar: moving the current row locks the row edited before,
    // whose number the next call overwrites.
    FGrid->setCurrentIndex(FView->index(row, colKennzahl));
    SetZeileBearbeitbar(row, true);
    FGrid->edit(FView->index(row, colKennzahl));
    AktualisiereBefehle();
}

void TFormsprachen::EintragAendern() {
    const int row = FGrid->currentIndex().row();
    // An unticked country row has no language yet and must be ticked before it can be changed.
    if (!SpracheInZeile(row))
        return;
    SetZeileBearbeitbar(row, true);
    FGrid->edit(FView->index(row, colKennzahl));
}

// Writes the text of an open cell editor into the model. Without it, Speichern would copy the old
// cell text, and done could miss a last change.
void TFormsprachen::EditEnde() {
    // An open editor is a child of the grid's viewport that has the focus.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor == FGrid->viewport() || !FGrid->viewport()->isAncestorOf(editor))
        return;
    // The focus may be on a widget inside the editor, but the view knows only the direct child of
    // its viewport.
    while (editor->parentWidget() && editor->parentWidget() != FGrid->viewport())
        editor = editor->parentWidget();
    // Commit comes before close, as a closed editor has no text left to hand over. The commit runs
    // ItemGeaendert, so the usual checks apply.
    Q_EMIT FGrid->itemDelegate()->commitData(editor);
    Q_EMIT FGrid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TFormsprachen::Speichern() {
    EditEnde();
    for (int row = 0; row < FView->rowCount(); ++row) {
        TSprache* sprache = SpracheInZeile(row);
        // A row never ticked has nothing to save or delete.
        if (!sprache)
            continue;
        if (FView->item(row, colAktiv)->checkState() == Qt::Checked) {
            if (sprache->Kennzahl() != FView->item(row, colKennzahl)->text())
                sprache->SetKennzahl(FView->item(row, colKennzahl)->text());
            if (sprache->Bezeichnung() != FView->item(row, colBezeichnung)->text())
                sprache->SetBezeichnung(FView->item(row, colBezeichnung)->text());
        } else if (sprache->ObjectState() == posCreate) {
            // A language created here and never stored is simply taken out, for example after
            // ticking and unticking a country. One already stored is marked deleted instead, so
            // that Save can deal with it.
            FSprachen->Remove(sprache);
        } else {
            sprache->SetDeleted(true);
        }
    }
    // The rows refer to no removed language once they are built anew, also when the save fails.
    try {
        FSprachen->Save();
    } catch (...) {
        // The exception goes on to the caller, and the copy below is not renewed, so a reset still
        // returns to the last good state.
        FillGrid();
        throw;
    }
    // A reset after this save returns to what is stored now, not to the state before the dialog.
    SaveSprachenListe->Assign(*FSprachen);
    FillGrid();
}

void TFormsprachen::Zuruecksetzen() {
    // Ends the edit first, so that no open editor writes into a row after the list has been
    // replaced.
    EditEnde();
    FSprachen->Assign(*SaveSprachenListe);
    FillGrid();
}

void TFormsprachen::AktualisiereBefehle() {
    const bool geaendert = FSprachen->Dirty();
    btnSpeichern->setEnabled(geaendert);
    btnZuruecksetzen->setEnabled(geaendert);
    acEintragAendern->setEnabled(SpracheInZeile(FGrid->currentIndex().row()) != nullptr);
}

void TFormsprachen::done(int result) {
    // Comes before the Dirty test, because committing an open editor can itself make the list
    // changed.
    EditEnde();
    // What was not saved does not stay in the application's list, where other dialogs would offer it.
    if (FSprachen->Dirty())
        Zuruecksetzen();
    TModalDialog::done(result);
}
