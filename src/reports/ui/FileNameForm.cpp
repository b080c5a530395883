/*
 * Lets the user edit named configurations for photo file names and keeps them in a tConfig.
 * Aufbauen creates the widgets and connections, Init brings in the field names, and
 * KonfigurationLaden and KonfigurationSchreiben translate between stored entries and widgets.
 * FPflege handles saving and deleting and calls back through Fuellen and Schreiben. Three flags
 * tie this together: _fldListModified marks unsaved edits, _fbReadOnly a protected name, and
 * _inFillFeldList silences handlers while code fills the widgets. Edits of ticks, separator and
 * date format go through Geaendert, which refreshes the preview and the actions.
 */
#include "reports/ui/FileNameForm.h"

#include "base/DateTime.h"
#include "base/StringList.h"
#include "model/Config.h"
#include "model/ConfigStores.h"
#include "model/RechteProvider.h"
#include "reports/FotoDateiname.h"
#include "reports/ui/KonfigListenWidgets.h"
#include "shell/HelperChecklistBox.h"
#include "shell/MessageBoxUserInteraction.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kFotoListe = QStringLiteral("FotoFilename");
// A configuration "Standard" lies under the key "FotoFilename_Standard". The key
// "FotoFilename_Selected" holds such a full key, prefix included, so Init has to strip the prefix
// and OK has to add it.
const QString kFotoPraefix = QStringLiteral("FotoFilename_");
const QString kFotoStandard = QStringLiteral("Standard");
const QString kFotoVerkehrsgemeinschaft = QStringLiteral("Verkehrsgemeinschaft-Dallmoor");

// KonfigurationSchreiben puts each setting in quotation marks, so a stored "-" comes back as a
// bare hyphen. Quotation marks inside the value are removed as well.
QString FotoOhneAnfuehrung(QString text) {
    return text.remove(QLatin1Char('"'));
}

// The button takes its text, tooltip, icon and enabled state from the action, so
// AktionenAktualisieren only has to switch the actions.
QToolButton* FotoKnopf(QWidget* owner, QAction* action, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(owner);
    button->setObjectName(QString::fromLatin1(name));
    action->setIcon(owner->style()->standardIcon(icon));
    button->setDefaultAction(action);
    return button;
}

QAction* FotoAktion(QWidget* owner, const char* name, const QString& hint) {
    auto* action = new QAction(hint, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    owner->addAction(action);
    return action;
}

} // namespace

TFormFileName::TFormFileName(QWidget* owner) : TFormFileName(owner, GlobalConfig(), nullptr, RechteProvider()) {}

TFormFileName::TFormFileName(QWidget* owner, tConfig& store, IUserInteraction* ui, const IRechteProvider* rechte)
    : TModalDialog(owner), FStore(store), FRechte(rechte) {
    // FUi points either to the caller's object or to this one. It has to be settled before FPflege
    // is built, which receives it by reference.
    if (!ui)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    FUi = ui ? ui : FEigeneMeldungen.get();
    FPflege = std::make_unique<TKonfigListenPflege>(FStore, *FUi, FRechte, kFotoListe);
    // Refills the combo box for FPflege and selects the given name, or the first entry when it is
    // empty. KonfigListeFuellen leaves the flag false, so it is raised again here; otherwise the
    // index change would run KonfigurationLaden and replace the ticks and their order. Because
    // that load is skipped, _fbReadOnly is updated by hand.
    FPflege->Fuellen = [this](const QString& auswahl) {
        KonfigListeFuellen();
        _inFillFeldList = true;
        cbKonfigListe->setCurrentIndex(auswahl.isEmpty() ? 0 : cbKonfigListe->findText(auswahl));
        _inFillFeldList = false;
        _fbReadOnly = IstSchreibgeschuetzt(cbKonfigListe->currentText());
    };
    // Both callbacks use widgets that Aufbauen creates further down, so FPflege must not call them
    // before that.
    FPflege->Schreiben = [this](const QString& name) { KonfigurationSchreiben(name); };
    setObjectName("FormFileName");
    setWindowTitle(QStringLiteral("Definition Foto-Dateinamen"));
    setProperty("HelpContext", 114);
    Aufbauen();
    SetzeFileName();
    AktionenAktualisieren();
}

// Defaulted here and not in the header, because the unique_ptr members need the complete types
// that the header only declares.
TFormFileName::~TFormFileName() = default;

bool TFormFileName::IstSchreibgeschuetzt(const QString& name) {
    return name.compare(kFotoStandard, Qt::CaseInsensitive) == 0 ||
           name.compare(kFotoVerkehrsgemeinschaft, Qt::CaseInsensitive) == 0;
}

// Starting values are set before the connections at the end, so building the dialog does not count
// as an edit.
void TFormFileName::Aufbauen() {
    actNachOben = FotoAktion(this, "actNachOben", QStringLiteral("Nach oben verschieben"));
    actNachUnten = FotoAktion(this, "actNachUnten", QStringLiteral("Nach unten verschieben"));
    actMarkierteNachOben = FotoAktion(this, "actMarkierteNachOben", QStringLiteral("Markierte nach oben"));
    actSpeichern = FotoAktion(this, "actFeldlisteSpeichern", QStringLiteral("Feldliste speichern"));
    actLoeschen = FotoAktion(this, "actFeldlisteLoeschen", QStringLiteral("Feldliste löschen"));

    auto* gbFeldauswahl = new QGroupBox(QStringLiteral("Feldauswahl"), this);
    gbFeldauswahl->setObjectName("gbFeldauswahl");
    cbKonfigListe = new QComboBox(gbFeldauswahl);
    cbKonfigListe->setObjectName("cbKonfigListe");
    cbKonfigListe->setMinimumWidth(220);
    fldChkList = new QListWidget(gbFeldauswahl);
    fldChkList->setObjectName("fldChkList");
    fldChkList->setMinimumSize(260, 260);
    auto* btnMarkierte = FotoKnopf(gbFeldauswahl, actMarkierteNachOben, "btnMarkierteNachOben", QStyle::SP_ArrowUp);
    // setDefaultAction in FotoKnopf has already copied the action's text to the button, so the
    // short text must be set afterwards.
    btnMarkierte->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnMarkierte->setText(QStringLiteral("✓↑"));
    auto* kombiZeile = new QHBoxLayout;
    kombiZeile->addWidget(cbKonfigListe, 1);
    kombiZeile->addWidget(FotoKnopf(gbFeldauswahl, actSpeichern, "btnFeldlisteSpeichern", QStyle::SP_DialogSaveButton));
    kombiZeile->addWidget(FotoKnopf(gbFeldauswahl, actLoeschen, "btnFeldlisteLoeschen", QStyle::SP_TrashIcon));
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(FotoKnopf(gbFeldauswahl, actNachOben, "btnNachOben", QStyle::SP_ArrowUp));
    knoepfe->addWidget(FotoKnopf(gbFeldauswahl, actNachUnten, "btnNachUnten", QStyle::SP_ArrowDown));
    knoepfe->addWidget(btnMarkierte);
    knoepfe->addStretch();
    auto* feldGrid = new QGridLayout(gbFeldauswahl);
    feldGrid->addLayout(kombiZeile, 0, 0, 1, 2);
    feldGrid->addWidget(fldChkList, 1, 0);
    feldGrid->addLayout(knoepfe, 1, 1);

    edTrennzeichen = new QLineEdit(QStringLiteral("-"), this);
    edTrennzeichen->setObjectName("edTrennzeichen");
    edTrennzeichen->setMaximumWidth(60);
    edDatumFormat = new QLineEdit(this);
    edDatumFormat->setObjectName("edDatumFormat");
    edDatumFormat->setToolTip(QStringLiteral(
        "d  Tag (ohne führende Null)\r\ndd Tag (immer zweistellig)\r\nddd Wochentag kurz\r\ndddd Wochentag "
        "lang\r\nm Monat (ohne führende 0)\r\nmm Monat (immer zweistellig)\r\nmmm Monatsname kurz\r\nmmmm Monatsname "
        "lang\r\nyy Jahr (zweistellig)\r\nyyyy Jahr (vierstellig)"));
    lblDatumBeispiel = new QLabel(this);
    lblDatumBeispiel->setObjectName("lblDatumBeispiel");
    lblDatumBeispiel->setMinimumWidth(140);
    auto* datumZeile = new QHBoxLayout;
    datumZeile->addWidget(edDatumFormat, 1);
    datumZeile->addWidget(lblDatumBeispiel);
    cbAusblenden = new QCheckBox(QStringLiteral("\"leere\" Felder ausblenden"), this);
    cbAusblenden->setObjectName("cbAusblenden");
    memoDateiname = new QPlainTextEdit(this);
    memoDateiname->setObjectName("memoDateiname");
    memoBeispiel = new QPlainTextEdit(this);
    memoBeispiel->setObjectName("memoBeispiel");
    for (QPlainTextEdit* memo : {memoDateiname, memoBeispiel}) {
        memo->setReadOnly(true);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        memo->setTabChangesFocus(true);
        // Room for three lines and a margin: with a line spacing of 16 the height becomes 60.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
    }
    auto* form = new QFormLayout;
    auto* lblTrennzeichen = new QLabel(QStringLiteral("Trennzeichen:   "), this);
    lblTrennzeichen->setBuddy(edTrennzeichen);
    form->addRow(lblTrennzeichen, edTrennzeichen);
    auto* lblDatum = new QLabel(QStringLiteral("Datumsformat:"), this);
    lblDatum->setBuddy(edDatumFormat);
    form->addRow(lblDatum, datumZeile);
    form->addRow(QString(), cbAusblenden);
    form->addRow(QStringLiteral("Dateiname:"), memoDateiname);
    form->addRow(QStringLiteral("Beispiel:"), memoBeispiel);

    // Not made with AddResultButton as the other one is, because OK must save and store the
    // selection first and then closes the dialog itself.
    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    QPushButton* btnAbbrechen = AddResultButton(QStringLiteral("Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnOK);
    SetCancelButton(btnAbbrechen);
    SetInitialFocus(fldChkList);

    setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbFeldauswahl, 1);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({btnOK, btnAbbrechen}));
    setTabOrder(cbKonfigListe, fldChkList);
    setTabOrder(fldChkList, edTrennzeichen);
    setTabOrder(edTrennzeichen, edDatumFormat);
    setTabOrder(edDatumFormat, cbAusblenden);
    setTabOrder(cbAusblenden, btnOK);
    setTabOrder(btnOK, btnAbbrechen);

    connect(btnOK, &QPushButton::clicked, this, &TFormFileName::OK);
    // Index changes made by code arrive here too, which is why KonfigurationLaden tests
    // _inFillFeldList first.
    connect(cbKonfigListe, &QComboBox::currentIndexChanged, this, [this] { KonfigurationLaden(); });
    // itemChanged reports ticks set by code as well as by the user, so filling the list has to be
    // told apart from an edit.
    connect(fldChkList, &QListWidget::itemChanged, this, [this] {
        if (!_inFillFeldList)
            Geaendert();
    });
    connect(actNachOben, &QAction::triggered, this, [this] {
        tHelperChecklistBox::MoveUp(fldChkList);
        Geaendert();
    });
    connect(actNachUnten, &QAction::triggered, this, [this] {
        tHelperChecklistBox::MoveDown(fldChkList);
        Geaendert();
    });
    connect(actMarkierteNachOben, &QAction::triggered, this, [this] {
        tHelperChecklistBox::SortCheckListBox(fldChkList);
        if (fldChkList->count() > 0)
            fldChkList->setCurrentRow(0);
        fldChkList->setFocus();
        SetzeFileName();
    });
    // textEdited and clicked report only user input. The setText and setChecked calls in
    // KonfigurationLaden therefore leave _fldListModified alone.
    connect(edTrennzeichen, &QLineEdit::textEdited, this, [this] { Geaendert(); });
    connect(edDatumFormat, &QLineEdit::textEdited, this, [this] { Geaendert(); });
    connect(cbAusblenden, &QCheckBox::clicked, this, [this] { Geaendert(); });
    // Writing clears _fldListModified in KonfigurationSchreiben. The actions are refreshed
    // afterwards, since the save action depends on that flag.
    connect(actSpeichern, &QAction::triggered, this, [this] {
        FPflege->Speichern(cbKonfigListe);
        AktionenAktualisieren();
    });
    // After a deletion the pending edits belong to nothing. If the flag stayed set, OK would still
    // hand them to FPflege for saving.
    connect(actLoeschen, &QAction::triggered, this, [this] {
        if (FPflege->Loeschen(cbKonfigListe))
            _fldListModified = false;
        AktionenAktualisieren();
    });
}

// Starts with the caller's fields unticked and in their given order. That list stays when no
// configuration is stored as the selected one.
void TFormFileName::Init(const QStringList& felder) {
    fclbFelder.clear();
    for (const QString& feld : felder) {
        // Field names that differ only in letter case count as one, and the first spelling stays.
        if (!fclbFelder.contains(feld, Qt::CaseInsensitive))
            fclbFelder << feld;
    }
    {
        // Without the blocker, changes to items during the filling would reach Geaendert and count
        // as user edits.
        const QSignalBlocker blocker(fldChkList);
        fldChkList->clear();
        for (const QString& feld : fclbFelder)
            TFeldCheckListBox::AddItem(fldChkList, feld);
    }
    // The stored value "FotoFilename_Standard" becomes "Standard". An empty value skips the
    // loading below.
    const QString name = FStore.GetAsString(kFotoPraefix + QStringLiteral("Selected")).remove(kFotoPraefix);
    KonfigListeFuellen();
    _fbReadOnly = IstSchreibgeschuetzt(cbKonfigListe->currentText());
    if (!name.isEmpty()) {
        // The index is set silently and the load is called directly. This gives exactly one load,
        // even if the index was right already and no signal would come. A name that is not in the
        // combo box gives index -1, and KonfigurationLaden then leaves the list as it is.
        _inFillFeldList = true;
        cbKonfigListe->setCurrentIndex(cbKonfigListe->findText(name));
        _inFillFeldList = false;
        KonfigurationLaden();
    }
    SetzeFileName();
    AktionenAktualisieren();
}

// The flag ends as false whatever it was before, so a caller that goes on changing the combo box
// must raise it again.
void TFormFileName::KonfigListeFuellen() {
    _inFillFeldList = true;
    TKonfigComboBox combo(cbKonfigListe);
    TConfigHelper(FStore).KonfigList_FillCombobox(combo, kFotoListe, TKonfigListenPflege::Neu());
    _inFillFeldList = false;
}

// Rebuilds the list from a stored configuration: its fields come first, ticked and in stored
// order, then the caller's remaining fields, unticked. With A and C stored and A, B, C from the
// caller, the list reads A, C, B with the first two ticked.
void TFormFileName::KonfigurationLaden() {
    if (_inFillFeldList)
        return;
    const QString name = cbKonfigListe->currentText();
    _fbReadOnly = IstSchreibgeschuetzt(name);
    // For the new entry the ticks, separator and date format stay as they are. The user can so
    // change a configuration, switch to the new entry and save the result under another name.
    if (cbKonfigListe->currentIndex() < 0 || name == TKonfigListenPflege::Neu()) {
        AktionenAktualisieren();
        return;
    }
    TStringList gespeichert(FStore.GetAsStringList(kFotoPraefix + name));
    const QString trennzeichen = FotoOhneAnfuehrung(gespeichert.Values(QStringLiteral("Trennzeichen")));
    const QString datumFormat = FotoOhneAnfuehrung(gespeichert.Values(QStringLiteral("DatumFormat")));
    const QString ausblenden = FotoOhneAnfuehrung(gespeichert.Values(QStringLiteral("Ausblenden")));
    QStringList felder;
    for (const QString& eintrag : gespeichert.Items()) {
        const QString feld = eintrag.section(QLatin1Char('='), 0, 0);
        // Only an entry with an equals sign is a setting. DatumFormat="dd.mm.yy" is skipped here,
        // while a plain entry DatumFormat would remain a field.
        if (eintrag.contains(QLatin1Char('=')) &&
            (feld.compare(QStringLiteral("Trennzeichen"), Qt::CaseInsensitive) == 0 ||
             feld.compare(QStringLiteral("DatumFormat"), Qt::CaseInsensitive) == 0 ||
             feld.compare(QStringLiteral("Ausblenden"), Qt::CaseInsensitive) == 0))
            continue;
        if (!felder.contains(eintrag, Qt::CaseInsensitive))
            felder << eintrag;
    }
    {
        _inFillFeldList = true;
        const QSignalBlocker blocker(fldChkList);
        fldChkList->clear();
        // These names are not checked against fclbFelder, so a stored field that the caller did
        // not pass is listed and ticked too.
        for (const QString& feld : felder)
            TFeldCheckListBox::AddItem(fldChkList, feld, true);
        for (const QString& feld : fclbFelder) {
            if (!felder.contains(feld, Qt::CaseInsensitive))
                TFeldCheckListBox::AddItem(fldChkList, feld);
        }
        // An absent and an empty value are treated alike, so a separator saved empty comes back as
        // a hyphen.
        edTrennzeichen->setText(trennzeichen.isEmpty() ? QStringLiteral("-") : trennzeichen);
        edDatumFormat->setText(datumFormat.isEmpty() ? QStringLiteral("dd.mm.yy") : datumFormat);
        // KonfigurationSchreiben writes "True" or "False". Any other text, also a missing entry,
        // counts as off.
        cbAusblenden->setChecked(ausblenden.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0);
        _inFillFeldList = false;
    }
    // The widgets now match the store, so there is nothing left to save.
    _fldListModified = false;
    cbAusblenden->setEnabled(name.compare(kFotoVerkehrsgemeinschaft, Qt::CaseInsensitive) != 0);
    SetzeFileName();
    AktionenAktualisieren();
}

// Passes the three settings as extra entries beside the fields, for example Trennzeichen="-". The
// key names must match those KonfigurationLaden filters out, or they would turn up in the list as
// fields after the next load.
void TFormFileName::KonfigurationSchreiben(const QString& name) {
    const QStringList zusatz = {QStringLiteral("Trennzeichen=\"%1\"").arg(edTrennzeichen->text()),
                                QStringLiteral("DatumFormat=\"%1\"").arg(edDatumFormat->text()),
                                QStringLiteral("Ausblenden=\"%1\"")
                                    .arg(cbAusblenden->isChecked() ? QStringLiteral("True") : QStringLiteral("False"))};
    TFeldCheckListBox liste(fldChkList);
    TConfigHelper(FStore).FeldList_Felder_Speichern(name, liste, kFotoListe, &zusatz);
    _fldListModified = false;
}

// The flag has to be set first, because AktionenAktualisieren reads it to enable saving.
void TFormFileName::Geaendert() {
    _fldListModified = true;
    SetzeFileName();
    AktionenAktualisieren();
}

void TFormFileName::SetzeFileName() {
    // One time value serves both the example name and the date label, so the two cannot show
    // different days around midnight.
    const TDateTime heute = TDateTime::Now();
    const TFotoDateiname name = FotoDateiname(TFeldCheckListBox::Markierte(fldChkList), edTrennzeichen->text(),
                                              edDatumFormat->text(), cbAusblenden->isChecked(), heute);
    memoDateiname->setPlainText(name.Muster + QStringLiteral(".jpg"));
    memoBeispiel->setPlainText(name.Beispiel + QStringLiteral(".jpg"));
    lblDatumBeispiel->setText(DatumsBeispiel(edDatumFormat->text(), heute));
}

void TFormFileName::AktionenAktualisieren() {
    const bool recht3 = FPflege->DarfSchreiben();
    const bool neu = cbKonfigListe->currentText() == TKonfigListenPflege::Neu();
    // The new entry can be saved at once, an existing configuration only when it was changed and
    // is not protected. After an edit to "Standard" the action stays off; switching to the new
    // entry keeps the ticks and turns it on.
    actSpeichern->setEnabled(recht3 && (neu || (!_fbReadOnly && _fldListModified)));
    // Without a selection the combo box text is empty, which is neither protected nor the new
    // entry, so the index needs its own test.
    actLoeschen->setEnabled(recht3 && !_fbReadOnly && !neu && cbKonfigListe->currentIndex() >= 0);
}

void TFormFileName::OK() {
    // Saving comes before the name is read, because it can select another entry through the
    // Fuellen callback, and that entry is the one to store as selected.
    if (_fldListModified)
        FPflege->Speichern(cbKonfigListe);
    // "- Neu -" names no configuration: the photo export would name every photo ".jpg", one over the other. The
    // selection the export uses stays as it was.
    const QString name = cbKonfigListe->currentText();
    if (cbKonfigListe->currentIndex() >= 0 && name != TKonfigListenPflege::Neu())
        FStore.SetAsString(kFotoPraefix + QStringLiteral("Selected"), kFotoPraefix + name);
    done(mrOk);
}
