/*
 * Edits the program's user accounts in a table, with a context menu for adding and deleting.
 * SetBenutzerListe takes the caller's list and clones it; the table works on the list itself, and
 * the clone is the state that Zuruecksetzen goes back to and Speichern renews. Values typed into a
 * cell pass the delegate's check before they reach the model, and the selection handler watches
 * that a row is not left while its two passwords differ. FZurueck silences that handler while the
 * code itself moves the selection or refills the table. Changes are announced through Geaendert,
 * so that the surrounding dialog can update its commands.
 */
#include "shell/BenutzerEditFrame.h"

#include "controls/BenutzerTabellenModell.h"
#include "controls/ZellenBreite.h"
#include "model/ApplicationData.h"
#include "model/Benutzer.h"
#include "model/BenutzerListe.h"
#include "model/Options.h"
#include "model/Rolle.h"
#include "model/RollenListe.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

// The cell editors of the grid: a text edit for the name, password edits that show no clear text, and the role
// choices of the logged-in user. A value the cell refuses keeps its editor open after the message.
class TBenutzerZellenDelegate : public QStyledItemDelegate {
public:
    TBenutzerZellenDelegate(TBenutzerTabellenModell& modell, IUserInteraction& ui, QObject* parent)
        : QStyledItemDelegate(parent), FModell(modell), FUi(ui) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        if (index.column() == TBenutzerTabellenModell::spRolle) {
            auto* combo = new QComboBox(parent);
            combo->addItems(RollenAuswahl(FModell.Rechte()));
            editor = combo;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // Both password columns hide what is typed; only the name column shows clear text and
            // has its input limited.
            if (index.column() != TBenutzerTabellenModell::spName)
                edit->setEchoMode(QLineEdit::Password);
            else
                ZellenBreiteBegrenzen(edit, tBenutzer::staticMetaObject, QStringLiteral("Name"));
            editor = edit;
        }
        // The event filter recognises its editors by this name, and Pruefe, which gets no model
        // index, reads the column from the property.
        editor->setObjectName(QStringLiteral("edtZelle"));
        editor->setProperty("Spalte", index.column());
        return editor;
    }

    // The role cells show their drop-down button also while they are not edited.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != TBenutzerTabellenModell::spRolle || !(index.flags() & Qt::ItemIsEditable)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionComboBox combo;
        combo.rect = option.rect;
        // Forced on so that the drawn button does not look greyed out.
        combo.state = option.state | QStyle::State_Enabled;
        combo.palette = option.palette;
        combo.currentText = index.data().toString();
        combo.frame = false;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        // The selection colour goes down first, as the combo box parts are drawn over it.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        style->drawComplexControl(QStyle::CC_ComboBox, &combo, painter, option.widget);
        style->drawControl(QStyle::CE_ComboBoxLabel, &combo, painter, option.widget);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        // A role missing from the user's choices gives index -1, and the combo box opens with
        // nothing selected.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(text));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    // Writes without a check of its own; eventFilter sees the finishing key or the loss of focus
    // first and holds back a refused value.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, Text(editor), Qt::EditRole);
    }

    // The refusal of the editor's value, empty when the cell takes it.
    static QString Pruefe(QWidget* editor) {
        const QString text = Text(editor);
        switch (editor->property("Spalte").toInt()) {
        case TBenutzerTabellenModell::spName:
            return PruefeName(text);
        case TBenutzerTabellenModell::spPasswort:
        case TBenutzerTabellenModell::spPasswortWdh:
            return PruefePasswort(text);
        default:
            return PruefeRolle(text);
        }
    }

protected:
    // Checks the value before the base class can commit it. If a refused name is finished with
    // Tab, the message appears, the focus returns to the editor and the key is swallowed, so
    // neither the commit nor the move to the next cell happens. An accepted value falls through to
    // the base class, which stores it and closes the editor.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && editor->objectName() == QLatin1String("edtZelle")) {
            // Without this the base class would take the focus lost to the message as the end of
            // the edit, and commit the very value being refused.
            if (FMeldet && event->type() == QEvent::FocusOut)
                return true; // the message took the focus; the editor stays
            bool abschluss = false;
            if (event->type() == QEvent::KeyPress) {
                // Escape is not among these keys, so an edit can be given up even when its value
                // would be refused.
                const int key = static_cast<QKeyEvent*>(event)->key();
                abschluss =
                    key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            } else if (event->type() == QEvent::FocusOut) {
                // Opening the role list or moving the focus into a part of the editor does not
                // count as leaving the cell.
                abschluss = static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                            !editor->isAncestorOf(QApplication::focusWidget());
            }
            if (abschluss && !FMeldet) {
                const QString fehler = Pruefe(editor);
                if (!fehler.isEmpty()) {
                    // Set before the message opens and cleared before the focus goes back, so it
                    // covers exactly the time in which the message holds the focus.
                    FMeldet = true;
                    FUi.Error(QString(), fehler);
                    FMeldet = false;
                    editor->setFocus();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static QString Text(QWidget* editor) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            return edit->text();
        return QString();
    }

    TBenutzerTabellenModell& FModell;
    IUserInteraction& FUi;
    mutable bool FMeldet = false;
};

namespace {

// The grid says so when it has no row.
class TBenutzerGrid : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (model() && model()->rowCount() == 0) {
            // A table view paints on its viewport, not on itself, so the painter has to be opened
            // there. The hint starts 8 pixels below the upper edge.
            QPainter painter(viewport());
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("<Keine Daten zur Anzeige>"));
        }
    }
};

} // namespace

TBenutzerEditFrame::TBenutzerEditFrame(QWidget* owner, IUserInteraction* ui) : QWidget(owner), FUi(ui) {
    setObjectName("BenutzerEditFrame");
    // Without an interaction from the caller the frame makes and owns message boxes. This must
    // come before the delegate is built, which keeps a reference to *FUi.
    if (!FUi) {
        FOwnUi = std::make_unique<TMessageBoxUserInteraction>(this);
        FUi = FOwnUi.get();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grdBenutzer = new TBenutzerGrid(this);
    grdBenutzer->setObjectName("grdBenutzer");
    FModell = new TBenutzerTabellenModell(this);
    FDelegate = new TBenutzerZellenDelegate(*FModell, *FUi, this);
    grdBenutzer->setModel(FModell);
    grdBenutzer->setItemDelegate(FDelegate);
    grdBenutzer->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBenutzer->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBenutzer->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grdBenutzer->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdBenutzer->verticalHeader()->hide();
    grdBenutzer->setSortingEnabled(true);
    grdBenutzer->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdBenutzer);

    pmBenutzer = new QMenu(this);
    pmBenutzer->setObjectName("pmBenutzer");
    actNeuerEintrag = pmBenutzer->addAction(QStringLiteral("Neuer Eintrag"));
    actNeuerEintrag->setObjectName("actNeuerEintrag");
    actNeuerEintrag->setProperty("Tag", 2);
    actNeuerEintrag->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Ctrl+N works only while the focus is in the frame or below it, which is why the action is
    // also added to the frame further down and not just to the menu.
    actNeuerEintrag->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actEintragLoeschen = pmBenutzer->addAction(QStringLiteral("Eintrag löschen"));
    actEintragLoeschen->setObjectName("actEintragLoeschen");
    actEintragLoeschen->setProperty("Tag", 2);
    addAction(actNeuerEintrag);
    addAction(actEintragLoeschen);
    connect(actNeuerEintrag, &QAction::triggered, this, &TBenutzerEditFrame::NeuerEintrag);
    connect(actEintragLoeschen, &QAction::triggered, this, &TBenutzerEditFrame::EintragLoeschen);
    connect(grdBenutzer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmBenutzer->popup(grdBenutzer->viewport()->mapToGlobal(pos)); });
    // Must come after setModel, because setting a model gives the view a new selection model and a
    // connection to the earlier one would hear nothing.
    connect(grdBenutzer->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TBenutzerEditFrame::AktuelleZelleGewechselt);
    // Remembers when the changed account is that of the logged-in user, since Speichern must then
    // renew the stored login. The null check keeps an id from matching when nobody is logged in.
    connect(FModell, &TBenutzerTabellenModell::BenutzerGeaendert, this, [this](tBenutzer* benutzer) {
        if (!AppData().BenutzerOID().IsNull() && benutzer->OID() == AppData().BenutzerOID())
            FAktuellerBenutzer = benutzer;
        Q_EMIT Geaendert();
    });
    CheckRechte();
    // Runs after the rights pass because the enabled states also depend on the list and the
    // current row.
    LoeschenFreigeben();
}

// Releasing the list may still put the save question. Nothing may be thrown out of a destructor,
// as that would end the program.
TBenutzerEditFrame::~TBenutzerEditFrame() {
    try {
        SetBenutzerListe(nullptr);
    } catch (...) {
        // The last save question at the end: its errors are dropped.
    }
}

void TBenutzerEditFrame::CheckRechte() {
    SetzeRecht(*pmBenutzer);
}

tRolle* TBenutzerEditFrame::GetRolleByOID(int oid) const {
    tRollenListe* rollen = AppData().Rollen();
    return rollen ? rollen->Find(TOID(oid)) : nullptr;
}

// Settles the old list before taking the new one. Unsaved changes are offered for saving only with
// right 3; when the user declines, the save is refused or it fails with an exception, the old list
// is put back to its clone. The caller keeps ownership of the list, and null just empties the
// frame.
void TBenutzerEditFrame::SetBenutzerListe(tBenutzerListe* liste) {
    if (FBenutzerListe && FBenutzerListe->Dirty()) {
        bool gespeichert = false;
        if (AppData().HatRecht(3) &&
            FUi->Ask(QString(), QStringLiteral("Es wurden Daten geändert. Wollen Sie die Änderungen speichern?"),
                     TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes) == TUserAnswer::Yes) {
            try {
                gespeichert = Speichern();
            } catch (...) {
                gespeichert = false;
            }
        }
        if (!gespeichert)
            Zuruecksetzen();
    }
    // The model is emptied before the list is exchanged, so that no row still refers to a user of
    // the old list.
    FModell->Leeren();
    FBenutzerListeKopie.reset();
    FBenutzerListe = liste;
    FAktuellerBenutzer = nullptr;
    if (liste) {
        FBenutzerListeKopie = liste->CloneAs<tBenutzerListe>();
        FillGrid();
    }
    Q_EMIT Geaendert();
}

void TBenutzerEditFrame::FillGrid() {
    if (!AppData().HatRecht(2))
        FUi->Error(QString(), QStringLiteral("Sie haben keine Berechtigung Benutzerdaten zu ändern!"));
    TBenutzerEditRechte rechte;
    // With nobody logged in, the role keeps the default of the struct.
    if (const tBenutzer* angemeldet = AppData().Benutzer())
        rechte.rolle = int(angemeldet->RolleOID().AsInteger());
    rechte.recht1 = AppData().HatRecht(1);
    rechte.recht2 = AppData().HatRecht(2);
    // Filling and sorting can move the current cell; the flag keeps that from being checked as if
    // the user had left a row. The state updates the handler would have made follow by hand.
    FZurueck = true;
    FModell->Fuellen(FBenutzerListe, rechte, AppData().BenutzerOID(), Options().BenutzerName());
    grdBenutzer->sortByColumn(TBenutzerTabellenModell::spName, Qt::AscendingOrder);
    FZurueck = false;
    LoeschenFreigeben();
    Q_EMIT Geaendert();
}

// Looks at the focused row only and agrees when there is none. Other rows need no look, as
// AktuelleZelleGewechselt does not let the user leave a row with differing passwords.
bool TBenutzerEditFrame::SpeichernErlaubt() const {
    const QModelIndex current = grdBenutzer->currentIndex();
    return !current.isValid() || FModell->PasswoerterGleich(current.row());
}

QString TBenutzerEditFrame::PasswortWarnung(const tBenutzer& benutzer, const QString& zweiteZeile) const {
    return QStringLiteral("Die eingegebenen Passwörter für den Benutzer \"%1\" stimmen nicht überein. \r\n")
               .arg(benutzer.Name()) +
           zweiteZeile;
}

// Gives up the current row before a save or on closing. Differing passwords bring the warning and
// false, and the row stays current; otherwise the selection is cleared and the result is true,
// also when no row was current.
bool TBenutzerEditFrame::ZeileVerlassen() {
    const QModelIndex current = grdBenutzer->currentIndex();
    if (!current.isValid())
        return true;
    if (!FModell->PasswoerterGleich(current.row())) {
        FUi->Warn(QStringLiteral("Neues Passwort"),
                  PasswortWarnung(*FModell->Benutzer(current.row()),
                                  QStringLiteral("Geben Sie Ihr Passwort in beide Textfelder ein.")));
        return false;
    }
    FZurueck = true;
    grdBenutzer->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    FZurueck = false;
    LoeschenFreigeben();
    Q_EMIT Geaendert();
    return true;
}

// Reacts according to where the user goes while the passwords differ. Going from row 2 to row 3
// brings the warning and a jump back to row 2. Within a row, going from a password cell to the
// name or role brings a warning only, and the move stands. Going from one password cell to the
// other is silent, because the second password still has to be typed.
void TBenutzerEditFrame::AktuelleZelleGewechselt(const QModelIndex& current, const QModelIndex& previous) {
    if (FZurueck)
        return;
    const tBenutzer* vorher = FModell->Benutzer(previous.row());
    if (previous.isValid() && vorher && !FModell->PasswoerterGleich(previous.row())) {
        if (current.row() != previous.row()) {
            FUi->Warn(QStringLiteral("Neues Passwort"),
                      PasswortWarnung(*vorher, QStringLiteral("Geben Sie Ihr Passwort in beide Textfelder ein.")));
            // Jumping back changes the current cell once more; without the flag this handler would
            // call itself for that move.
            FZurueck = true;
            grdBenutzer->selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
            FZurueck = false;
        } else if ((previous.column() == TBenutzerTabellenModell::spPasswort ||
                    previous.column() == TBenutzerTabellenModell::spPasswortWdh) &&
                   (current.column() == TBenutzerTabellenModell::spName ||
                    current.column() == TBenutzerTabellenModell::spRolle)) {
            FUi->Warn(QStringLiteral("Neues Passwort"),
                      PasswortWarnung(*vorher, QStringLiteral("Bitte korrigieren Sie Ihre Passworteingaben.")));
        }
    }
    LoeschenFreigeben();
    Q_EMIT Geaendert();
}

void TBenutzerEditFrame::LoeschenFreigeben() {
    const tBenutzer* benutzer = FModell->Benutzer(grdBenutzer->currentIndex().row());
    // The account with id 1 can never be chosen for deletion. Both commands need right 2, and
    // adding needs a list as well.
    actEintragLoeschen->setEnabled(benutzer && benutzer->OID().AsInteger() != 1 && AppData().RechtErlaubt(2));
    actNeuerEintrag->setEnabled(FBenutzerListe && AppData().RechtErlaubt(2));
}

void TBenutzerEditFrame::NeuerEintrag() {
    if (!FBenutzerListe)
        return;
    std::unique_ptr<tBenutzer> neu = TtiObject::CreateNew<tBenutzer>();
    neu->SetPasswort(QString());
    neu->SetPasswortWdh(QString());
    tRolle* benutzerRolle = GetRolleByOID(3);
    // A new user starts with role 3. When the role list does not give that role as an object, its
    // id alone is set.
    neu->SetRolle(benutzerRolle);
    if (!benutzerRolle)
        neu->SetRolleOID(TOID(3));
    // The plain pointer is taken before the move, because the list owns the user from Add on while
    // the model still needs to reach it.
    tBenutzer* benutzer = neu.get();
    FBenutzerListe->Add(std::move(neu));
    const int zeile = FModell->ZeileAnhaengen(benutzer);
    const QModelIndex name = FModell->index(zeile, TBenutzerTabellenModell::spName);
    grdBenutzer->setCurrentIndex(name);
    grdBenutzer->setFocus();
    grdBenutzer->edit(name);
    Q_EMIT Geaendert();
}

// Repeats the conditions itself instead of relying on the disabled action, and adds two refusals
// with a message: the admin account and the logged-in user's own account.
void TBenutzerEditFrame::EintragLoeschen() {
    const int zeile = grdBenutzer->currentIndex().row();
    tBenutzer* benutzer = FModell->Benutzer(zeile);
    if (!benutzer || benutzer->OID().AsInteger() == 1)
        return;
    // Any spelling: the built-in account is the one the login and the tool rely on.
    if (IstAdminKonto(benutzer->Name())) {
        FUi->Warn(QString(),
                  QStringLiteral("Der Benutzer Admin muss bestehen bleiben und kann nicht gelöscht werden!"));
        return;
    }
    if (!AppData().BenutzerOID().IsNull() && benutzer->OID() == AppData().BenutzerOID()) {
        FUi->Warn(QString(), QStringLiteral("Der Benutzer kann sich nicht selbst löschen!"));
        return;
    }
    // A user that was never stored is simply taken out of the list. A stored one is only marked as
    // deleted and stays in the list until the next save, so Zuruecksetzen can bring it back.
    if (benutzer->ObjectState() == posCreate) {
        FZurueck = true;
        // The row and the remembered own account let go of the user before Remove, after which the
        // object may no longer exist.
        FModell->ZeileEntfernen(zeile);
        FZurueck = false;
        if (FAktuellerBenutzer == benutzer)
            FAktuellerBenutzer = nullptr;
        FBenutzerListe->Remove(benutzer);
    } else {
        TtiObjectErrors fehler;
        if (!benutzer->IsValid(fehler))
            return;
        benutzer->SetDeleted(true);
        FillGrid();
    }
    LoeschenFreigeben();
    Q_EMIT Geaendert();
}

// Saves in a fixed order: leave the row, check the users, store the list, renew the own login,
// then renew the clone. False means that nothing was stored. Errors of the store itself leave as
// exceptions, before login and clone are touched, so a reset still leads back to the earlier
// state.
bool TBenutzerEditFrame::Speichern() {
    if (!ZeileVerlassen())
        return false;
    if (!FBenutzerListe)
        return false;
    // Users the logged-in user cannot see and did not change are none of his business.
    TtiObjectErrors fehler;
    for (tBenutzer* benutzer : *FBenutzerListe) {
        if (benutzer->ObjectState() == posDeleted)
            continue;
        // The result is read from `fehler` after the loop, so the loop goes through the whole list
        // before anything is reported. Users marked as deleted are left out, as their values no
        // longer matter.
        if (FModell->IstSichtbar(benutzer) || benutzer->Dirty())
            benutzer->IsValid(fehler);
    }
    if (!fehler.IsEmpty()) {
        FUi->Error(QString(), fehler.Text());
        return false;
    }
    // This and the own account's changed state are read before Save, since saving may alter the
    // object states they depend on.
    const bool neu = IstNeu();
    tBenutzer* eigener = FAktuellerBenutzer && FAktuellerBenutzer->Dirty() ? FAktuellerBenutzer : nullptr;
    FBenutzerListe->Save();
    // The stored name and password must follow the changed account before ConnectBenutzer logs in
    // with it again. The flag then lets the program end without a further question.
    if (eigener) {
        Options().SetBenutzerName(eigener->Name());
        Options().SetBenutzerPassword(eigener->Passwort());
        AppData().ConnectBenutzer();
        AppData().SetVerkoBeendenOhneNachfragen(true);
    }
    // From here on a reset leads to the state just saved.
    FBenutzerListeKopie->Assign(*FBenutzerListe);
    if (FMainView) {
        if (neu)
            FMainView->NewContentStored(this);
        else
            FMainView->ContentStored(this);
    }
    // Refills with the rights worked out by FillGrid and sorts by the column and direction the
    // user chose, where FillGrid goes back to sorting by name.
    FModell->Fuellen(FBenutzerListe, FModell->Rechte(), AppData().BenutzerOID(), Options().BenutzerName());
    grdBenutzer->sortByColumn(grdBenutzer->horizontalHeader()->sortIndicatorSection(),
                              grdBenutzer->horizontalHeader()->sortIndicatorOrder());
    Q_EMIT Geaendert();
    return true;
}

bool TBenutzerEditFrame::IstGeaendert() {
    return FBenutzerListe && FBenutzerListe->Dirty();
}

void TBenutzerEditFrame::Zuruecksetzen() {
    if (!FBenutzerListe || !FBenutzerListeKopie)
        return;
    // Rows and the remembered own account are dropped first, because Assign may replace the user
    // objects they point to. FillGrid then shows the restored list and announces the change.
    FModell->Leeren();
    FAktuellerBenutzer = nullptr;
    FBenutzerListe->Assign(*FBenutzerListeKopie);
    FillGrid();
}

bool TBenutzerEditFrame::IstNeu() {
    return FBenutzerListe && FBenutzerListe->ObjectState() == posCreate;
}

TtiObject* TBenutzerEditFrame::GetContent() {
    return FBenutzerListe;
}

void TBenutzerEditFrame::SetContent(TtiObject* value) {
    auto* liste = qobject_cast<tBenutzerListe*>(value);
    // Null is allowed and releases the list. An object of another class is refused before the
    // current list is touched.
    if (value && !liste)
        throw EInvalidCast();
    SetBenutzerListe(liste);
}
