/*
 * Shows the contacts of a pupil and of its guardians in one table and writes edits straight into
 * the contact objects. FZeilen and the item model run in parallel: row r of the one belongs to row
 * r of the other, so code that adds or removes rows must change both. Filling collects, sorts and
 * draws the rows anew. An edit goes from the delegate to one of the write-back methods, which
 * change the contact and then only the cells concerned, so the sort order can lag until the next
 * filling. The commands on an existing row work on the current row.
 */
#include "editing/KontakteGrid.h"

#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "controls/EntfTaste.h"
#include "controls/ZellenBreite.h"
#include "editing/FormIBAN.h"
#include "editing/SchuelerGridHost.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/ModelHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "shell/MailOeffnen.h"
#include "shell/ModalDialog.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>

namespace {

// Chooses the editor by column and passes a value on only when it differs from what the cell
// shows. The model parameter of setModelData stays unused: the grid's write-back methods put the
// value into the contact first and set the cell's text themselves.
class TKontakteDelegate : public QStyledItemDelegate {
public:
    explicit TKontakteDelegate(TKontakteGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        switch (index.column()) {
        case TKontakteGrid::colKontakteBerichtsstufe: {
            // The model's range of report levels.
            auto* spin = new QSpinBox(parent);
            spin->setRange(0, 9);
            return spin;
        }
        case TKontakteGrid::colKontakteNurIntern:
        case TKontakteGrid::colKontakteHauptkontakt: {
            auto* box = new QComboBox(parent);
            // These texts must stay equal to those of GridJaNein, because setEditorData looks the
            // entry up by the cell's text and setModelData compares the chosen entry with it.
            box->addItems({QStringLiteral("ja"), QStringLiteral("nein")});
            return box;
        }
        default:
            // The text column keeps Qt's standard editor, a line edit for string data;
            // setModelData recognises it by that type.
            return ZellenBreiteBegrenzen(QStyledItemDelegate::createEditor(parent, option, index),
                                         TKontakt::staticMetaObject, QStringLiteral("Adresse"));
        }
    }

    // The editor's type decides here, not the column. The base class fills the line edit through
    // its text property, which leaves isModified() false until the user types.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(index.data().toInt());
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(index.data().toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // An error inside a write is ignored; the row shows the contact again at the next filling.
        try {
            const int row = index.row();
            if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
                // A cell that was opened and left without typing writes nothing to the contact.
                if (edit->isModified())
                    FGrid.BezeichnungGeaendert(row, edit->text());
            } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
                if (spin->value() != index.data().toInt())
                    FGrid.BerichtsstufeGeaendert(row, spin->value());
            } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
                // Confirming the value already shown must end here. Otherwise choosing "ja" again
                // on a main contact would repeat the check of the other contacts.
                if (box->currentText() == index.data().toString())
                    return;
                const bool ja = box->currentText() == QStringLiteral("ja");
                if (index.column() == TKontakteGrid::colKontakteNurIntern)
                    FGrid.NurInternGeaendert(row, ja);
                else
                    FGrid.HauptkontaktGeaendert(row, ja);
            }
        } catch (...) {
        }
    }

private:
    TKontakteGrid& FGrid;
};

// Builds an action owned by the given widget and adds it there. The shortcut context covers the
// widget and its children, so the keys also work while a cell editor inside the grid has the
// focus.
QAction* KontakteAktion(QWidget* owner, const char* name, const QString& caption, int tag,
                        const QKeySequence& keys = {}) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    // The calls below pass 3 for the commands that change contacts and 0 for writing an e-mail,
    // which changes none.
    action->setProperty("Tag", tag);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

QString GridJaNein(bool wert) {
    return wert ? QStringLiteral("ja") : QStringLiteral("nein");
}

} // namespace

// Builds the model, the view settings, the actions and the popup, but no rows; these come with
// FillGridKontakte. The actions must exist before the popup and the Delete key handling, which
// both take them over.
TKontakteGrid::TKontakteGrid(ISchuelerGridHost& host, QWidget* parent) : QTableView(parent), FHost(host) {
    setObjectName(QStringLiteral("GridKontakte"));
    ViewKontakte = new QStandardItemModel(0, 5, this);
    ViewKontakte->setObjectName(QStringLiteral("ViewKontakte"));
    ViewKontakte->setHorizontalHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Berichtsstufe"),
                                             QStringLiteral("Nur Intern"), QStringLiteral("Hauptkontakt"),
                                             QStringLiteral("Ptr")});
    setModel(ViewKontakte);
    // A view does not own the delegate it is given. The delegate's constructor makes the grid its
    // parent, and that frees it.
    setItemDelegate(new TKontakteDelegate(*this));
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(colKontakteBezeichnung, QHeaderView::Stretch);
    for (int column : {1, 2, 3})
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    horizontalHeader()->setSortIndicatorShown(true);
    // This only draws the arrow. The rows are ordered by FillGridKontakte, so the arrow has to be
    // kept in step with FSortColumn and FAbsteigend by hand.
    horizontalHeader()->setSortIndicator(FSortColumn, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TKontakteGrid::SortiereNach);
    // The column holds the contact's identifier as text and is never shown; SortiereNach ignores
    // it as well.
    setColumnHidden(colKontaktePtr, true);

    actBankKontaktHinzufuegen = KontakteAktion(this, "actBankKontaktHinzufuegen",
                                               QStringLiteral("Bankverbindung hinzufügen"), 3, Qt::CTRL | Qt::Key_B);
    actTelefonKontaktHinzufuegen = KontakteAktion(this, "actTelefonKontaktHinzufuegen",
                                                  QStringLiteral("Telefonkontakt hinzufügen"), 3, Qt::CTRL | Qt::Key_T);
    actFaxKontaktHinzufuegen =
        KontakteAktion(this, "actFaxKontaktHinzufuegen", QStringLiteral("Fax hinzufügen"), 3, Qt::CTRL | Qt::Key_A);
    actEMailKontaktHinzufuegen = KontakteAktion(this, "actEMailKontaktHinzufuegen",
                                                QStringLiteral("Email-Kontakt hinzufügen"), 3, Qt::CTRL | Qt::Key_E);
    actEMailSchreiben = KontakteAktion(this, "actEMailSchreiben", QStringLiteral("E-Mail schreiben"), 0);
    actKontaktEntfernen = KontakteAktion(this, "actKontaktEntfernen", QStringLiteral("Entfernen"), 3);
    actBankToIBANConvert =
        KontakteAktion(this, "actBankToIBANConvert", QStringLiteral("Bankverb. zu IBAN konvertieren"), 3);
    connect(actBankKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaBank); });
    connect(actTelefonKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaTelefon); });
    connect(actFaxKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaFax); });
    connect(actEMailKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaEMail); });
    connect(actEMailSchreiben, &QAction::triggered, this, &TKontakteGrid::EMailSchreiben);
    connect(actKontaktEntfernen, &QAction::triggered, this, &TKontakteGrid::KontaktEntfernen);
    connect(actBankToIBANConvert, &QAction::triggered, this, &TKontakteGrid::BankToIBANConvert);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a guardian's row (not editable) writes the e-mail.
        if (!ZeileEigen(index.row()))
            EMailSchreiben();
    });
    pmKontakte = new QMenu(this);
    pmKontakte->setObjectName(QStringLiteral("pmKontakte"));
    for (QAction* action : {actBankKontaktHinzufuegen, actTelefonKontaktHinzufuegen, actFaxKontaktHinzufuegen,
                            actEMailKontaktHinzufuegen})
        pmKontakte->addAction(action);
    pmKontakte->addSeparator();
    pmKontakte->addAction(actEMailSchreiben);
    pmKontakte->addSeparator();
    pmKontakte->addAction(actKontaktEntfernen);
    // The Delete key gets the same refresh as the popup, because only AktualisierePopup works out
    // for the current row whether removing is possible.
    EntfTasteFuerListe(*this, *actKontaktEntfernen, [this] { AktualisierePopup(); });
    pmKontakte->addSeparator();
    pmKontakte->addAction(actBankToIBANConvert);

    // Being a replaceable function, the dialog can be exchanged without touching
    // BankToIBANConvert. Any result other than mrOk yields nullopt, which stands for a cancelled
    // conversion.
    IBANDialog = [this](const QString& alt) -> std::optional<QString> {
        TFormIBAN form(this);
        form.SetBankverbindungAlt(alt);
        if (form.exec() != mrOk)
            return std::nullopt;
        return form.IBAN();
    };
}

TKontakteGrid::~TKontakteGrid() = default;

QList<QAction*> TKontakteGrid::alKontakte() const {
    return {actBankKontaktHinzufuegen, actTelefonKontaktHinzufuegen, actFaxKontaktHinzufuegen,
            actEMailKontaktHinzufuegen, actEMailSchreiben, actKontaktEntfernen, actBankToIBANConvert};
}

int TKontakteGrid::Zeilen() const {
    return ViewKontakte->rowCount();
}

// Gives nullptr for a row out of range, such as the -1 of an invalid current index, and also for a
// contact destroyed since the filling, as the row holds a guarded pointer. Callers must test the
// result.
TKontakt* TKontakteGrid::ZeilenKontakt(int row) const {
    return row >= 0 && row < int(FZeilen.size()) ? FZeilen[size_t(row)].Kontakt.data() : nullptr;
}

// A row out of range counts as not the pupil's own. The answer says nothing about whether the
// contact still exists, so the write-backs ask ZeilenKontakt as well.
bool TKontakteGrid::ZeileEigen(int row) const {
    return row >= 0 && row < int(FZeilen.size()) && FZeilen[size_t(row)].Eigen;
}

TKontakt* TKontakteGrid::FokussierterKontakt() const {
    return ZeilenKontakt(currentIndex().row());
}

// The order for the sort in FillGridKontakte. It dereferences the contacts untested, so it may
// only run on rows whose contacts are alive, as they are right after collecting. In the two yes/no
// columns "ja" sorts before "nein", so ascending order puts the main contacts first.
bool TKontakteGrid::Kleiner(const TZeile& a, const TZeile& b) const {
    int result = 0;
    switch (FSortColumn) {
    case colKontakteBerichtsstufe:
        result = TKontaktRegeln::VergleichSchuelerGrid(*a.Kontakt, a.Eigen, *b.Kontakt, b.Eigen);
        break;
    case colKontakteNurIntern:
        result = AnsiCompareText(GridJaNein(a.Kontakt->NurIntern()), GridJaNein(b.Kontakt->NurIntern()));
        break;
    case colKontakteHauptkontakt:
        result = AnsiCompareText(GridJaNein(a.Kontakt->Hauptkontakt()), GridJaNein(b.Kontakt->Hauptkontakt()));
        break;
    default:
        result = AnsiCompareText(a.Text, b.Text);
        break;
    }
    // Both directions compare strictly: a result of 0 gives false either way. Negating the
    // ascending answer instead would call equal rows smaller than each other and break the rule
    // std::stable_sort depends on.
    return FAbsteigend ? result > 0 : result < 0;
}

// Appends the row at the end of the model. The caller must hold the same row at the same position
// in FZeilen, and the items must stand in the order of TSpalte.
void TKontakteGrid::ZeileEinfuegen(const TZeile& zeile) {
    const int row = ViewKontakte->rowCount();
    ViewKontakte->insertRow(row);
    const TKontakt& kontakt = *zeile.Kontakt;
    QList<QStandardItem*> items = {new QStandardItem(zeile.Text),
                                   new QStandardItem(QString::number(kontakt.Berichtsstufe())),
                                   new QStandardItem(GridJaNein(kontakt.NurIntern())),
                                   new QStandardItem(GridJaNein(kontakt.Hauptkontakt())),
                                   new QStandardItem(kontakt.OID().AsString())};
    items[0]->setIcon(TResDataModule::Common(TKontaktRegeln::Bild(kontakt.Art())));
    for (int column = 0; column < items.size(); ++column) {
        QStandardItem* item = items[column];
        // Only the pupil's own contacts are edited here; a guardian's are shown grey.
        item->setEditable(zeile.Eigen && column != colKontaktePtr);
        if (!zeile.Eigen)
            item->setForeground(QColor(Qt::lightGray).darker(110));
        // The model takes ownership of the item, so nothing is freed here.
        ViewKontakte->setItem(row, column, item);
    }
}

// With no pupil the grid ends up empty and paintEvent shows its hint; the host's layout is called
// even then.
void TKontakteGrid::FillGridKontakte() {
    // Removing the rows keeps the columns and their header labels, which clearing the model would
    // drop.
    ViewKontakte->removeRows(0, ViewKontakte->rowCount());
    FZeilen.clear();
    if (TSchueler* schueler = FHost.GridSchueler()) {
        for (TKontakt* kontakt : *schueler->Kontakte())
            if (!kontakt->Deleted())
                FZeilen.push_back({kontakt, schueler, true, kontakt->Adresse()});
        for (TSchuelerVerantwortlicher* link : *schueler->Verantwortliche()) {
            TVerantwortlicher* v = link->Verantwortlicher();
            // A link without a person has no contacts to show.
            if (!v)
                continue;
            const QString art = VerantwortlichenArtCaption(v->Art());
            for (TKontakt* kontakt : *v->Kontakte())
                if (!kontakt->Deleted())
                    FZeilen.push_back({kontakt, v, false, QStringLiteral("%1: %2").arg(art, kontakt->Adresse())});
        }
    }
    // The sort is stable, so rows with equal keys keep the order of collecting: the pupil's
    // contacts first, then the guardians' in the order of their links.
    std::stable_sort(FZeilen.begin(), FZeilen.end(),
                     [this](const TZeile& a, const TZeile& b) { return Kleiner(a, b); });
    for (const TZeile& zeile : FZeilen)
        ZeileEinfuegen(zeile);
    // Each filling moves the current row to the first one. A command that refills therefore leaves
    // the next command acting on a different row than before.
    if (!FZeilen.empty())
        setCurrentIndex(ViewKontakte->index(0, colKontakteBezeichnung));
    FHost.KontakteLayout();
}

void TKontakteGrid::SortiereNach(int column) {
    if (column == colKontaktePtr)
        return;
    // Must be worked out before FSortColumn is overwritten. From the default, a click on the
    // report level gives descending, a second click ascending again, and a click on another column
    // starts ascending.
    FAbsteigend = column == FSortColumn ? !FAbsteigend : false;
    FSortColumn = column;
    horizontalHeader()->setSortIndicator(column, FAbsteigend ? Qt::DescendingOrder : Qt::AscendingOrder);
    FillGridKontakte();
}

void TKontakteGrid::KontaktHinzufuegen(TKontaktArt art) {
    TSchueler* schueler = FHost.GridSchueler();
    if (!schueler)
        return;
    std::unique_ptr<TKontakt> neu = TKontaktRegeln::Neu(art);
    // The plain pointer is taken before the list becomes the owner; neu is empty after the move.
    TKontakt* kontakt = neu.get();
    schueler->Kontakte()->Add(std::move(neu));
    // The new row comes last until the next filling, so that the user types its text at once.
    FZeilen.push_back({kontakt, schueler, true, QString()});
    ZeileEinfuegen(FZeilen.back());
    const QModelIndex index = ViewKontakte->index(ViewKontakte->rowCount() - 1, colKontakteBezeichnung);
    setCurrentIndex(index);
    setFocus();
    // The host's layout comes before scrolling and editing, so that the row is brought into view
    // in the size the grid then has and the editor opens last.
    FHost.KontakteLayout();
    scrollTo(index);
    edit(index);
}

// Only marks the contact as deleted. It stays in the pupil's list, and the refill leaves its row
// out.
void TKontakteGrid::KontaktEntfernen() {
    const int row = currentIndex().row();
    TKontakt* kontakt = ZeilenKontakt(row);
    if (!kontakt || !ZeileEigen(row))
        return;
    kontakt->SetDeleted(true);
    FillGridKontakte();
}

// Works on guardians' rows too, since it changes nothing. Other kinds of contact are passed over
// silently, and so is an error while opening the mail.
void TKontakteGrid::EMailSchreiben() {
    try {
        const TKontakt* kontakt = FokussierterKontakt();
        if (kontakt && kontakt->Art() == kaEMail)
            MailOeffnen(kontakt->Adresse(), QStringLiteral("Hier Betreff"), QStringLiteral("Hier Inhalt"));
    } catch (...) {
    }
}

// Checks kind and ownership itself and does not rely on the action being disabled. The grid is
// refilled whether or not the text changed.
void TKontakteGrid::BankToIBANConvert() {
    const int row = currentIndex().row();
    TKontakt* kontakt = ZeilenKontakt(row);
    if (!kontakt || kontakt->Art() != kaBank || !ZeileEigen(row))
        return;
    TKontaktRegeln::BankZuIBAN(*kontakt, TKontaktRegeln::TFormular::Schueler, FHost.GridUser(), IBANDialog);
    FillGridKontakte();
}

// Derives the enabled states from the current row, then applies the rights. For a guardian's bank
// account the conversion is enabled by kind at first and switched off again because the row is not
// the pupil's own; a guardian's e-mail address can still be written to.
void TKontakteGrid::AktualisierePopup() {
    const int row = currentIndex().row();
    const TKontakt* kontakt = ZeilenKontakt(row);
    actKontaktEntfernen->setEnabled(false);
    actEMailSchreiben->setEnabled(kontakt && kontakt->Art() == kaEMail);
    actBankToIBANConvert->setEnabled(kontakt && kontakt->Art() == kaBank);
    if (kontakt && !kontakt->Deleted()) {
        if (ZeileEigen(row))
            actKontaktEntfernen->setEnabled(true);
        else
            actBankToIBANConvert->setEnabled(false);
    }
    // Rights are applied only to actions the row permits, so a command ruled out above is left
    // untouched.
    for (QAction* action : alKontakte())
        if (action->isEnabled())
            SetzeRecht(*action);
}

void TKontakteGrid::CheckRechte() {
    SetzeRecht(alKontakte());
}

// The text is held in three places, the contact, FZeilen and the cell, and they are kept equal
// here. A guardian's row or a vanished contact changes nothing.
void TKontakteGrid::BezeichnungGeaendert(int row, const QString& text) {
    if (TKontakt* kontakt = ZeileEigen(row) ? ZeilenKontakt(row) : nullptr) {
        kontakt->SetAdresse(text);
        FZeilen[size_t(row)].Text = text;
        ViewKontakte->item(row, colKontakteBezeichnung)->setText(text);
    }
}

void TKontakteGrid::BerichtsstufeGeaendert(int row, int stufe) {
    if (TKontakt* kontakt = ZeileEigen(row) ? ZeilenKontakt(row) : nullptr) {
        kontakt->SetBerichtsstufe(stufe);
        // Shows what the contact reports after the call, not the value passed in.
        ViewKontakte->item(row, colKontakteBerichtsstufe)->setText(QString::number(kontakt->Berichtsstufe()));
    }
}

void TKontakteGrid::NurInternGeaendert(int row, bool wert) {
    if (TKontakt* kontakt = ZeileEigen(row) ? ZeilenKontakt(row) : nullptr) {
        kontakt->SetNurIntern(wert);
        ViewKontakte->item(row, colKontakteNurIntern)->setText(GridJaNein(wert));
    }
}

void TKontakteGrid::HauptkontaktGeaendert(int row, bool wert) {
    TKontakt* kontakt = ZeileEigen(row) ? ZeilenKontakt(row) : nullptr;
    TSchueler* schueler = FHost.GridSchueler();
    if (!kontakt || !schueler)
        return;
    kontakt->SetHauptkontakt(wert);
    ViewKontakte->item(row, colKontakteHauptkontakt)->setText(GridJaNein(wert));
    // Runs after the mark is set, because EinzigerHauptkontakt expects the contact to be a main
    // contact already. Taking a mark away needs no check, since no other contact can lose its mark
    // by it.
    if (kontakt->Hauptkontakt() &&
        TKontaktRegeln::EinzigerHauptkontakt(*schueler->Kontakte(), *kontakt, FHost.GridUser()))
        // The grid is not filled again: the other rows' marks show their new state.
        for (int r = 0; r < Zeilen(); ++r)
            if (TKontakt* k = ZeilenKontakt(r))
                ViewKontakte->item(r, colKontakteHauptkontakt)->setText(GridJaNein(k->Hauptkontakt()));
}

void TKontakteGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The states follow the current row and must be refreshed before exec, which blocks until the
    // menu closes.
    AktualisierePopup();
    pmKontakte->exec(event->globalPos());
}

// The hint is drawn after the normal painting, which would otherwise cover it, and on the
// viewport, where a scroll area paints its contents.
void TKontakteGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (ViewKontakte->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("<Keine Daten zur Anzeige>"));
}
