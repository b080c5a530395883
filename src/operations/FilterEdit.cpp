/*
 * Lets the user choose, edit, store, rename, delete, import and export the filters kept in a
 * database table. The dialog works on one filter in memory: choosing a name loads the stored
 * document into it, editing or importing changes it, and saving writes it back as text. An empty
 * selection in the combo box means that this filter belongs to no stored row, which makes saving
 * append instead of update. Code that moves the selection therefore blocks the combo box's
 * signals, so that a stored filter is loaded only by the user's choice or by SetAktiverFilter.
 * Exceptions in the commands end in a message and leave the dialog open.
 */
#include "operations/FilterEdit.h"

#include "base/Exception.h"
#include "base/Helper.h"
#include "base/UserInteraction.h"
#include "controls/SortedComboBox.h"
#include "model/ExportOrdner.h"
#include "model/FilterEnvironment.h"
#include "model/FilterXML.h"
#include "operations/FilterFelder.h"
#include "operations/FilterForm.h"
#include "reports/ReportDatenModul.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The right every command of the context menu needs: writing.
constexpr int kRechtSchreiben = 3;

// Empty lines are dropped, so "a\n\nb\n" gives two entries and an empty text an empty list, not
// one empty entry.
QStringList FilterEditZeilen(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString FilterDokumentText(const TFilter& filter) {
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    filter.SaveToStream(puffer);
    return FilterDocumentToText(puffer.data());
}

} // namespace

// Loads the row of that name into the filter. Returns false and leaves the filter alone when there
// is no such row; errors while reading the document go to the caller as exceptions.
bool GespeichertenFilterLaden(TFilterTabelle& tabelle, const QString& name, TFilter& filter, IUserInteraction& ui) {
    if (!tabelle.Locate(name))
        return false;
    // Must outlive the buffer below, which works on this array without copying it.
    QByteArray dokument = FilterTextToDocument(tabelle.Text());
    QBuffer puffer(&dokument);
    puffer.open(QIODevice::ReadOnly);
    filter.LoadFromStream(puffer, ui);
    // Loading can also write: a filter that reports IslamFilter() after the load is stored again
    // at once in the form it has now. This relies on the table still standing on the row Locate
    // found.
    if (filter.IslamFilter())
        tabelle.SetText(FilterDokumentText(filter));
    return true;
}

TformFilterEdit::TformFilterEdit(QWidget* owner)
    : TModalDialog(owner), FModul(ReportDatenModul()),
      FEigeneMeldungen(std::make_unique<TMessageBoxUserInteraction>(this)),
      FEigenerKatalog(std::make_unique<TAppDataFilterKatalog>()), FUi(FEigeneMeldungen.get()),
      FKatalog(FEigenerKatalog.get()), FDateiWahl(&TformFilterEdit::DateiDialog) {
    Aufbauen();
}

// Here ui and katalog are borrowed and only their addresses are kept, so the caller must keep them
// alive as long as the dialog; the other constructor points to objects the dialog owns.
TformFilterEdit::TformFilterEdit(QWidget* owner, TReportDatenModul& modul, IUserInteraction& ui,
                                 const IFilterKatalog& katalog, TFilterDateiWahl dateiWahl)
    : TModalDialog(owner), FModul(modul), FUi(&ui), FKatalog(&katalog), FDateiWahl(std::move(dateiWahl)) {
    Aufbauen();
}

TformFilterEdit::~TformFilterEdit() {
    FModul.tblFilter().Close();
    FModul.MyConnection().Disconnect();
    // The module holds the address of FFilterE, which dies with the dialog, so it must be taken
    // back here.
    FModul.SetFilterD(nullptr);
}

void TformFilterEdit::Aufbauen() {
    setObjectName("formFilterEdit");
    setWindowTitle(QStringLiteral("Filter auswählen"));
    setProperty("HelpContext", 94);

    cbFilter = new TSortedComboBox(this);
    cbFilter->setObjectName("cbFilter");
    cbFilter->SetSorted(true);
    cbFilter->setMinimumWidth(320);
    connect(cbFilter, &QComboBox::currentIndexChanged, this, [this] {
        GewaehltenLaden();
        AktivierenFreigeben();
    });

    lvFilter = new QTreeWidget(this);
    lvFilter->setObjectName("lvFilter");
    lvFilter->setColumnCount(3);
    lvFilter->setHeaderLabels({QStringLiteral("Filter"), QStringLiteral("Vergleich"), QStringLiteral("Inhalt")});
    lvFilter->setRootIsDecorated(false);
    lvFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFilter->header()->resizeSection(0, 200);
    lvFilter->header()->resizeSection(1, 110);
    lvFilter->setMinimumSize(480, 150);
    lvFilter->setContextMenuPolicy(Qt::CustomContextMenu);

    pmFilter = new QMenu(this);
    pmFilter->setObjectName("pmFilter");
    Befehl(QStringLiteral("Neuer Filter"), QStringLiteral("miNeuerFilter"), QKeySequence(Qt::CTRL | Qt::Key_N),
           &TformFilterEdit::NeuerFilter);
    Befehl(QStringLiteral("Filter bearbeiten..."), QStringLiteral("miFilterBearbeiten"),
           QKeySequence(Qt::CTRL | Qt::Key_E), &TformFilterEdit::FilterBearbeiten);
    Befehl(QStringLiteral("Filter umbenennen ..."), QStringLiteral("miFilterUmbenennen"),
           QKeySequence(Qt::CTRL | Qt::Key_U), &TformFilterEdit::FilterUmbenennen);
    Befehl(QStringLiteral("Filter speichern unter ..."), QStringLiteral("miFilterSpeichernUnter"),
           QKeySequence(Qt::CTRL | Qt::Key_S), &TformFilterEdit::FilterSpeichernUnter);
    Befehl(QStringLiteral("Filter löschen"), QStringLiteral("miFilterLoeschen"), QKeySequence(),
           &TformFilterEdit::FilterLoeschen);
    pmFilter->addSeparator();
    Befehl(QStringLiteral("Filter importieren..."), QStringLiteral("miFilterImportieren"),
           QKeySequence(Qt::CTRL | Qt::Key_I), &TformFilterEdit::FilterImportieren);
    Befehl(QStringLiteral("Filter exportieren"), QStringLiteral("miFilterExportieren"), QKeySequence(),
           &TformFilterEdit::FilterExportieren);
    // A scroll area reports the position in the coordinates of its viewport, so the viewport has
    // to do the mapping; the widget itself would be off by header and frame.
    connect(lvFilter, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmFilter->popup(lvFilter->viewport()->mapToGlobal(pos)); });

    lblLogic = new QLabel(QStringLiteral("verknüpft"), this);
    lblLogic->setObjectName("lblLogic");
    lblLogicValue = new QLabel(this);
    lblLogicValue->setObjectName("lblLogicValue");
    lblAbgaenger = new QLabel(QStringLiteral("Abgänger werden berücksichtigt"), this);
    lblAbgaenger->setObjectName("lblAbgaenger");

    btnOk = AddResultButton(QStringLiteral("&Aktivieren"), QStringLiteral("btnOk"), mrOk);
    btnAbbrechen = AddResultButton(QStringLiteral("A&bbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnOk);
    SetCancelButton(btnAbbrechen);
    SetInitialFocus(cbFilter);

    auto* logik = new QHBoxLayout;
    logik->addWidget(lblLogic);
    logik->addWidget(lblLogicValue);
    logik->addStretch();
    logik->addWidget(lblAbgaenger);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbFilter);
    layout->addWidget(lvFilter);
    layout->addLayout(logik);
    layout->addLayout(ButtonRow({btnOk, btnAbbrechen}));
    setTabOrder(cbFilter, lvFilter);
    setTabOrder(lvFilter, btnOk);
    setTabOrder(btnOk, btnAbbrechen);

    // The table must be open before NamenFuellen reads the names from it. Afterwards no filter is
    // chosen, so the view starts without a stored filter and the activate button is disabled.
    FModul.tblFilter().Open();
    FModul.SetFilterD(&FFilterE);
    NamenFuellen();
    KlauselnZeigen();
    AktivierenFreigeben();
    setFixedSize(sizeHint());
}

// Creates one action and adds it to both the menu and the dialog, so caption, shortcut, right and
// enabled state are kept in a single place.
QAction* TformFilterEdit::Befehl(const QString& caption, const QString& objectName, const QKeySequence& shortcut,
                                 void (TformFilterEdit::*slot)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // The right travels with the action as a property; showEvent later hands the whole menu to
    // SetzeRecht.
    action->setProperty("Tag", kRechtSchreiben);
    connect(action, &QAction::triggered, this, slot);
    pmFilter->addAction(action);
    // The shortcuts work while the dialog has the focus, not only while the menu is open.
    addAction(action);
    return action;
}

void TformFilterEdit::showEvent(QShowEvent* event) {
    // A dialog gets a show event each time it is shown again, but the rights are applied on the
    // first one only.
    if (!FRechteGesetzt) {
        FRechteGesetzt = true;
        SetzeRecht(*pmFilter);
    }
    TModalDialog::showEvent(event);
}

QString TformFilterEdit::AktiverFilter() const {
    return cbFilter->currentText();
}

// Chooses by the whole name, with regard to case. An unknown name gives index -1: the selection is
// removed and the filter in memory stays.
void TformFilterEdit::SetAktiverFilter(const QString& name) {
    const int index = cbFilter->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // With the signal blocked, the explicit call below loads exactly once, also when the index
    // does not change and the combo box would send no signal.
    const QSignalBlocker sperre(cbFilter);
    cbFilter->setCurrentIndex(index);
    GewaehltenLaden();
    AktivierenFreigeben();
}

// Refills the names and leaves none chosen; the filter in memory is not touched. Callers that want
// a selection set it again by name.
void TformFilterEdit::NamenFuellen() {
    const QSignalBlocker sperre(cbFilter);
    cbFilter->setCurrentIndex(-1);
    cbFilter->clear();
    for (const QString& name : FModul.tblFilter().Bezeichnungen())
        cbFilter->AddItem(name);
    // A QComboBox makes the first item added to an empty list the current one, so the selection
    // has to be removed a second time.
    cbFilter->setCurrentIndex(-1);
    AktivierenFreigeben();
}

void TformFilterEdit::GewaehltenLaden() {
    // Without a selection the filter in memory is kept, since a new or imported one exists nowhere
    // else.
    if (cbFilter->currentIndex() < 0)
        return;
    try {
        GespeichertenFilterLaden(FModul.tblFilter(), cbFilter->currentText(), FFilterE, *FUi);
        BedingungenAktualisieren();
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
    }
}

// The condition and join texts are derived from the clauses. This must run after every change of
// FFilterE, or they and the view would still describe the earlier filter.
void TformFilterEdit::BedingungenAktualisieren() {
    FFilterE.Conditions() = FilterEditZeilen(FFilterE.GetFeldConditions(false));
    FFilterE.WhereJoins() = FilterEditZeilen(FFilterE.GetFeldJoins());
    KlauselnZeigen();
}

// Shows one row for each clause that is filled. The link between clauses matters from two rows on:
// one clause shows no link, two show UND or ODER. The note on leavers needs at least one row.
void TformFilterEdit::KlauselnZeigen() {
    lvFilter->clear();
    for (int i = 0; i < TFilter::Count(); ++i) {
        const TFilterKlausel& klausel = FFilterE.GetFilterKlausel(i);
        if (klausel.IsEmpty())
            continue;
        auto* zeile = new QTreeWidgetItem(lvFilter);
        zeile->setText(0, klausel.Feldname());
        zeile->setText(1, TFilter::GetOpName(klausel.Vergleich()));
        zeile->setText(2, klausel.AnzeigeWert());
    }
    const int zeilen = lvFilter->topLevelItemCount();
    lblLogic->setVisible(zeilen >= 2);
    lblLogicValue->setText(zeilen < 2 ? QString() : FFilterE.Und() ? QStringLiteral("UND") : QStringLiteral("ODER"));
    lblAbgaenger->setVisible(zeilen > 0 && FFilterE.MitAbgaengern());
}

void TformFilterEdit::AktivierenFreigeben() {
    // Without a selection the text is empty, so a new or imported filter has to be saved before it
    // can be activated.
    btnOk->setEnabled(!cbFilter->currentText().trimmed().isEmpty());
}

void TformFilterEdit::NeuerFilter() {
    {
        // Removing the selection first detaches the work from the stored filter shown before; the
        // save at the end then appends a row instead of overwriting that one.
        const QSignalBlocker sperre(cbFilter);
        cbFilter->setCurrentIndex(-1);
    }
    AktivierenFreigeben();
    FFilterE.Clear();
    const IFilterEnvironment* umgebung = InstalledFilterEnvironment();
    // Leavers are included unless an installed environment hides them; with no environment they
    // are included.
    FFilterE.SetMitAbgaengern(!(umgebung && umgebung->AbgaengerAusblenden()));
    BedingungenAktualisieren();
    FilterBearbeiten();
}

void TformFilterEdit::FilterBearbeiten() {
    try {
        TFilterForm form(this, FModul, *FKatalog, *FUi);
        const bool bestaetigt = form.ShowModal(FFilterE) == mrOk;
        // The form works on FFilterE itself, so the texts and the view are refreshed after a
        // cancel too. Only a confirmed form leads to a save, which asks for a name when none is
        // chosen.
        BedingungenAktualisieren();
        if (bestaetigt)
            Speichern(false);
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
    }
}

// Stores the filter in memory and tells whether that succeeded. The selection decides how: with
// none a new row is appended, otherwise the chosen row gets the new text and name. nameFragen
// forces the name question even when a name is chosen. False stands for a cancelled question as
// well as for an error already shown.
bool TformFilterEdit::Speichern(bool nameFragen) {
    try {
        const bool gewaehlt = cbFilter->currentIndex() >= 0;
        QString name = gewaehlt ? cbFilter->currentText() : QString();
        if (nameFragen || name.isEmpty()) {
            // Repeats until the name is accepted or the question is cancelled. After a refusal the
            // question starts again from the earlier name, not from the refused input.
            for (;;) {
                QString eingabe = name;
                if (!FUi->AskText(QStringLiteral("Filter speichern"), QStringLiteral("Filtername"), eingabe))
                    return false;
                // The width of the filter table's name column; the server counts characters.
                constexpr qsizetype cNameLaenge = 255;
                // Counts whole characters, not the 16-bit units of QString: a character outside
                // the basic plane is two units but counts as one. 255 characters pass, 256 are
                // refused.
                const qsizetype laenge = eingabe.toUcs4().size();
                if (laenge > cNameLaenge) {
                    FUi->Warn(QString(), QStringLiteral("Filter: Der Text im Feld \"Filtername\" ist %1 Zeichen lang, "
                                                        "erlaubt sind höchstens %2 Zeichen.")
                                             .arg(laenge)
                                             .arg(cNameLaenge));
                    continue;
                }
                // Trimming serves the check only; the name is stored as typed, with any spaces
                // around it.
                if (!eingabe.trimmed().isEmpty()) {
                    name = eingabe;
                    break;
                }
                FUi->Warn(QString(), QStringLiteral("Der Filtername muss mindestens aus einem Zeichen bestehen."));
            }
        }
        const QString text = FilterDokumentText(FFilterE);
        TFilterTabelle& tabelle = FModul.tblFilter();
        // Rows other users stored or deleted meanwhile count too.
        tabelle.Refresh();
        if (!gewaehlt) {
            if (tabelle.Locate(name))
                throw Exception(QStringLiteral("Ein Filter mit dem Namen %1 existiert bereits.").arg(name));
            tabelle.Append(name, text);
        } else {
            // Looks for the name still shown in the combo box, because on a rename the row does
            // not carry the new one yet.
            if (!tabelle.Locate(cbFilter->currentText()))
                throw Exception(QStringLiteral("Der Filter %1 kann in der Datenbank nicht mehr gefunden werden.")
                                    .arg(cbFilter->currentText()));
            tabelle.SetBezeichnungUndText(name, text);
        }
        NamenFuellen();
        const QSignalBlocker sperre(cbFilter);
        // The refill removed the selection, and a renamed filter may now sort elsewhere, so it is
        // found again by name and not by its old index. The signal is blocked because the filter
        // in memory is already the one just stored.
        cbFilter->setCurrentIndex(cbFilter->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        AktivierenFreigeben();
        return true;
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
        return false;
    }
}

// Writes the filter's content along with the name, so unsaved changes are stored too; without a
// selection it stores a new filter.
void TformFilterEdit::FilterUmbenennen() {
    Speichern(true);
}

void TformFilterEdit::FilterSpeichernUnter() {
    const int vorher = cbFilter->currentIndex();
    {
        const QSignalBlocker sperre(cbFilter);
        // With no selection Speichern takes the path for a new row and leaves the chosen filter's
        // row alone; the name question then starts empty.
        cbFilter->setCurrentIndex(-1);
    }
    if (!Speichern(true)) {
        const QSignalBlocker sperre(cbFilter);
        // The old index still fits after a cancel or a name that is taken, since Speichern refills
        // the list only after writing. The signal is blocked so that going back does not load the
        // stored filter over the one in memory.
        cbFilter->setCurrentIndex(vorher);
    }
    AktivierenFreigeben();
}

void TformFilterEdit::FilterLoeschen() {
    try {
        if (cbFilter->currentIndex() < 0)
            throw Exception(QStringLiteral("Es ist kein Filter zum Löschen ausgewählt."));
        const QString name = cbFilter->currentText();
        if (FUi->Ask(QString(), QStringLiteral("Wollen Sie wirklich den Filter \"%1\" löschen?").arg(name),
                     TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) != TUserAnswer::Yes)
            return;
        TFilterTabelle& tabelle = FModul.tblFilter();
        // Another workstation may have deleted the row while the question was open, so the table
        // is read again before the search. If the row is gone, the names are refilled before the
        // message appears.
        tabelle.Refresh();
        if (!tabelle.Locate(name)) {
            NamenFuellen();
            throw Exception(QStringLiteral("Ein Filter mit dem Namen %1 existiert nicht mehr.").arg(name));
        }
        // Deletes the row that Locate has just made the current one, so nothing may move the table
        // in between.
        tabelle.Delete();
        NamenFuellen();
        // The filter in memory is emptied too, so the view does not go on showing clauses of a
        // deleted filter.
        FFilterE.Clear();
        BedingungenAktualisieren();
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
    }
}

// Reads a file into the filter in memory without writing to the table; the filter becomes a stored
// one when it is saved, and with the selection removed that save asks for a name.
void TformFilterEdit::FilterImportieren() {
    try {
        const QString datei = FDateiWahl(this, false);
        if (datei.isEmpty())
            return;
        if (!QFile::exists(datei))
            throw Exception(QStringLiteral("Eine Datei mit dem angegebenen Namen exitiert nicht."));
        {
            const QSignalBlocker sperre(cbFilter);
            cbFilter->setCurrentIndex(-1);
        }
        AktivierenFreigeben();
        QFile file(datei);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(datei));
        FFilterE.LoadFromStream(file, *FUi);
        BedingungenAktualisieren();
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
    }
}

// Writes the filter in memory, not the stored row, so changes that are not saved yet are exported
// as well.
void TformFilterEdit::FilterExportieren() {
    try {
        const QString datei = FDateiWahl(this, true);
        if (datei.isEmpty())
            return;
        if (QFile::exists(datei)) {
            if (FUi->Ask(QString(),
                         QStringLiteral("Ein Filter mit dem angegebenen Namen existiert bereits. Wollen Sie ihn "
                                        "überschreiben?"),
                         TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No) != TUserAnswer::Yes)
                return;
            // The old file has to go first because NewOnly refuses to open an existing one. That
            // also keeps a file that appears after the check from being overwritten.
            if (!QFile::remove(datei))
                throw Exception(QStringLiteral("Der existierende Filter konnte nicht gelöscht werden."));
        }
        QFile file(datei);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(datei));
        FFilterE.SaveToStream(file);
        // Output is buffered, so a full disk may show up only here; on a close in the destructor
        // the error would go unnoticed.
        if (!file.flush())
            throw Exception(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(datei));
    } catch (const Exception& e) {
        FUi->Error(QString(), e.Message());
    }
}

// The default for FDateiWahl; an empty result means that the user cancelled, which both callers
// take as a silent end.
QString TformFilterEdit::DateiDialog(QWidget* owner, bool speichern) {
    QFileDialog dialog(owner);
    dialog.setNameFilter(QStringLiteral("Verko-Filter (*.vlx)"));
    dialog.setDefaultSuffix(QStringLiteral("vlx"));
    dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The export asks itself before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The documents folder, and for an export the chosen filter's name, not the program's working folder.
    auto* form = qobject_cast<TformFilterEdit*>(owner);
    // A backslash still in the name would count as a folder separator on Windows, so it becomes an
    // underscore. With no filter chosen, or on an import, the name is empty and only the folder is
    // preset.
    const QString name =
        speichern && form ? THelper::FilenameStringReplace(form->cbFilter->currentText().trimmed()).replace(u'\\', u'_')
                          : QString();
    if (name.isEmpty())
        dialog.setDirectory(StandardExportOrdner());
    else
        dialog.selectFile(SpeicherVorschlag(name + QStringLiteral(".vlx"), QString()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
