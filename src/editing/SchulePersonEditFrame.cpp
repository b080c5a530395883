/*
 * Extends the person form with three selection lists and a photo panel with its commands.
 * FillContent rebuilds the lists for the current person before the base fills its part, and
 * BindControls then shows that person's photo. The picture lives in the person's Bild, the panel
 * merely mirrors it, so the photo commands change or read the person and bring panel and enabled
 * states back in line. Choosing and dropping a file meet in FotoLadenAus, which puts the previous
 * photo back when loading throws. The file dialogs sit in replaceable function members, where an
 * empty string means cancelled.
 */
#include "editing/SchulePersonEditFrame.h"

#include "base/DelphiDateFormat.h"
#include "base/Helper.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "editing/AdressenGrid.h"
#include "editing/FotoPanel.h"
#include "editing/FrameFeld.h"
#include "model/ApplicationData.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/ExportOrdner.h"
#include "model/FotoDateiname.h"
#include "model/Konfession.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "shell/BildKomprimierungDialog.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace {

QAction* FotoAktion(QWidget* owner, const char* name, const QString& caption, int tag) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", tag);
    return action;
}

// What an exported photo is written as (its stored kind).
const QStringList cFotoFilter = {QStringLiteral("Alle Bilder (*.jpg *.jpeg *.bmp)"),
                                 QStringLiteral("JPEG-Grafikdatei (*.jpg *.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")};

} // namespace

// The panel pointer stays null until the photo part is built below, while resizing and layout
// calls can come earlier; tsPersonResize checks it for that reason.
TSchulePersonEditFrame::TSchulePersonEditFrame(IUserInteraction* user, QWidget* parent)
    : TPersonEditFrame(user, parent) {
    setObjectName(QStringLiteral("SchulePersonEditFrame"));
    resize(700, 560);
    pcPerson->setDocumentMode(false);
    pcPerson->tabBar()->show();
    pcPerson->setTabText(0, QStringLiteral("Allgemein &1"));
    SetHelpContext(56);
    TObjectAwarenessController& c = Controller();

    oacbKonfession = FrameFeld<TObjectAwareLabeledComboBox>(
        tsPerson, c, "oacbKonfession", QStringLiteral("&Konfession"), QStringLiteral("Konfession"), 234, 68, 150);
    // Denomination and nationality can be picked from the list but not typed, unlike the
    // birthplace, which takes free text.
    oacbKonfession->setEditable(false);
    oacbStaatsangehoerigkeit = FrameFeld<TObjectAwareLabeledComboBox>(
        tsPerson, c, "oacbStaatsangehoerigkeit", QStringLiteral("&Staatsangehörigkeit"),
        QStringLiteral("Staatsangehoerigkeit"), 392, 68, 150);
    oacbStaatsangehoerigkeit->setEditable(false);
    oacbGeburtsort = FrameFeld<TObjectAwareLabeledComboBox>(
        tsPerson, c, "oacbGeburtsort", QStringLiteral("Geburts&ort"), QStringLiteral("Geburtsort"), 8, 112, 208);
    oacbGeburtsort->setEditable(true);
    // Without this, Qt would add a typed birthplace to the list on Enter; the text is to stay a
    // value of the person, not become a list entry.
    oacbGeburtsort->setInsertPolicy(QComboBox::NoInsert);
    oacbGeburtsort->SetSorted(true);
    // Each call places its second widget directly after its first, so the chain has to run in this
    // order to lead from the birth date through the three new fields to the address grid.
    setTabOrder(oadpGeburtsdatum, oacbKonfession);
    setTabOrder(oacbKonfession, oacbStaatsangehoerigkeit);
    setTabOrder(oacbStaatsangehoerigkeit, oacbGeburtsort);
    setTabOrder(oacbGeburtsort, GridAdr);

    pnlFoto = new TFotoPanel(tsPerson);
    FotoWaehlenAction = FotoAktion(this, "FotoWaehlenAction", QStringLiteral("Foto auswählen..."), 3);
    FotoLoeschenAction = FotoAktion(this, "FotoLoeschenAction", QStringLiteral("Foto löschen"), 3);
    FotoExportierenAction = FotoAktion(this, "FotoExportierenAction", QStringLiteral("Foto exportieren..."), 3);
    alImage = {FotoWaehlenAction, FotoLoeschenAction, FotoExportierenAction};
    pmFoto = new QMenu(this);
    pmFoto->setObjectName(QStringLiteral("pmFoto"));
    pmFoto->addActions(alImage);
    pnlFoto->SetPopup(pmFoto);
    // The states are refreshed just before the menu opens, so the commands match the photo the
    // person has at that moment.
    connect(pmFoto, &QMenu::aboutToShow, this, &TSchulePersonEditFrame::FotoWaehlenActionUpdate);
    connect(FotoWaehlenAction, &QAction::triggered, this, &TSchulePersonEditFrame::FotoWaehlen);
    connect(FotoLoeschenAction, &QAction::triggered, this, &TSchulePersonEditFrame::FotoLoeschen);
    connect(FotoExportierenAction, &QAction::triggered, this, &TSchulePersonEditFrame::FotoExportieren);
    connect(pnlFoto, &TFotoPanel::Doppelklick, this, [this] {
        // A double click does not open the menu, so its refresh has not run; the enabled state is
        // brought up to date here before it decides whether the choice may start.
        FotoWaehlenActionUpdate();
        if (FotoWaehlenAction->isEnabled())
            FotoWaehlen();
    });
    connect(pnlFoto, &TFotoPanel::DateienAbgelegt, this, &TSchulePersonEditFrame::FotoDateienAbgelegt);

    FotoDateiOeffnen = [this]() -> QString {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("opdFoto"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Every format a photo is loaded from; the ones besides JPEG and bitmaps are stored as JPEG.
        dialog.setNameFilters(TBildHelper::FotoDateiFilter());
        // A cancelled dialog gives an empty string, which FotoWaehlen takes as nothing to do.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    FotoDateiSpeichern = [this](const QString& vorschlag) -> QString {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("svdFoto"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // ExportFoto asks before it overwrites, once it knows the extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setNameFilters(cFotoFilter);
        dialog.selectFile(SpeicherVorschlag(vorschlag, QStringLiteral("Foto"), Options().FotoExportDir()));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };

    SetRechterRand(130);
    SetGridTop(156);
    FotoWaehlenActionUpdate();
}

TSchulePersonEditFrame::~TSchulePersonEditFrame() = default;

void TSchulePersonEditFrame::tsPersonResize() {
    TPersonEditFrame::tsPersonResize();
    // Keeps the panel 10 pixels from the right edge but not left of 552, clear of the nationality
    // field that ends at 392 + 150 = 542. With a panel 120 wide, a page of 700 gives 570, while a
    // page of 600 would give 470 and so stays at 552.
    if (pnlFoto)
        pnlFoto->move(qMax(552, tsPerson->width() - 10 - pnlFoto->width()), 8);
}

QString TSchulePersonEditFrame::FotoExportName(const TPerson& person) {
    return FotoDateiname(person.AkadTitel(), person.Namenszusatz(), person.Nachname(), person.Rufname(),
                         FormatDateTime(QStringLiteral("yy-mm-dd"), person.Geburtsdatum()), person.Geschlecht());
}

void TSchulePersonEditFrame::FillLaenderCombo(TObjectAwareLabeledComboBox& combo) {
    combo.setUpdatesEnabled(false);
    // Sorting is off while the entries are added and switched on once at the end. The country
    // object travels with its caption; the empty entry carries none.
    combo.SetSorted(false);
    combo.clear();
    combo.AddItem(QString());
    if (TLaenderIsoListe* laender = AppData().LaenderIso())
        for (int i = 0; i < laender->Count(); ++i)
            if (TLandIso* land = laender->Items(i); !land->Deleted())
                combo.AddObject(land->Caption(), land);
    combo.SetSorted(true);
    combo.setUpdatesEnabled(true);
}

void TSchulePersonEditFrame::ListenFuellen(TPerson* person) {
    // Everything is emptied before the null check, so without a person neither the photo nor
    // entries of the previous one remain.
    pnlFoto->Leeren();
    oacbKonfession->clear();
    oacbStaatsangehoerigkeit->clear();
    oacbGeburtsort->clear();
    if (!person)
        return;
    if (person->Bild() && person->Bild()->HasData())
        pnlFoto->Zeigen(person->Bild()->Image());
    // A place name once, and a birthplace typed by hand stays selectable.
    QStringList orte;
    // Places are compared by exact name, so two places called "Neustadt" give one entry, while
    // "neustadt" would be a second one.
    if (TOrteListe* liste = AppData().Orte())
        for (int i = 0; i < liste->Count(); ++i)
            if (TOrt* ort = liste->Items(i); !ort->Deleted() && !orte.contains(ort->Name()))
                orte << ort->Name();
    // Trimming serves the emptiness test alone: a birthplace of blanks adds nothing, any other is
    // added exactly as stored.
    if (!person->Geburtsort().trimmed().isEmpty() && !orte.contains(person->Geburtsort()))
        orte << person->Geburtsort();
    for (const QString& ort : orte)
        oacbGeburtsort->AddItem(ort);

    // The catalogue's order must be kept here, because the red mark below goes to index 0; with
    // sorting on, that could be another denomination.
    oacbKonfession->SetSorted(false);
    if (TKonfessionenListe* konfessionen = AppData().Konfessionen())
        for (int i = 0; i < konfessionen->Count(); ++i)
            if (TKonfession* konfession = konfessionen->Items(i); !konfession->Deleted())
                oacbKonfession->AddObject(konfession->Bezeichnung(), konfession);
    // The catalogue's first denomination stands out in the list.
    if (oacbKonfession->count() > 0)
        oacbKonfession->setItemData(0, QColor(Qt::red), Qt::ForegroundRole);
    FillLaenderCombo(*oacbStaatsangehoerigkeit);
}

void TSchulePersonEditFrame::FillContent() {
    ListenFuellen(Person());
    TPersonEditFrame::FillContent();
}

void TSchulePersonEditFrame::BindControls(TBaseObject* object) {
    TPersonEditFrame::BindControls(object);
    // With no object bound the panel is left as it is, but the commands are still updated.
    if (object)
        FotoZeigen();
    FotoWaehlenActionUpdate();
}

void TSchulePersonEditFrame::FotoZeigen() {
    TPerson* person = Person();
    if (person && person->Bild() && person->Bild()->HasData())
        pnlFoto->Zeigen(person->Bild()->Image());
    else
        pnlFoto->Leeren();
}

void TSchulePersonEditFrame::FotoWaehlenActionUpdate() {
    TPerson* person = Person();
    const bool mitFoto = person && person->Bild() && person->Bild()->HasData();
    // Choosing is enabled even without a person, in which case FotoWaehlen returns at once.
    // Deleting and exporting need picture data.
    FotoWaehlenAction->setEnabled(true);
    FotoLoeschenAction->setEnabled(mitFoto);
    FotoExportierenAction->setEnabled(mitFoto);
    // Has to come last: the setEnabled calls above would otherwise overwrite what the rights rule
    // decided.
    SetzeRecht(alImage);
}

void TSchulePersonEditFrame::FotoLadenAus(const QString& datei) {
    TPerson* person = Person();
    if (!person)
        return;
    // Loading empties the photo first: a file that cannot be read must not cost the person the one it had.
    const QByteArray vorher = person->Bild()->Data();
    const TBildTyp typVorher = person->Bild()->BildTyp();
    TBildKomprimierungDialog dialog(this);
    try {
        // A compression set from outside takes precedence over the dialog. The callback can put
        // the new picture on the panel while loading is still under way.
        AppData().LoadFoto(datei, *person, User(), Komprimierung ? Komprimierung : &dialog,
                           [this](const QImage& bild) { pnlFoto->Zeigen(bild); });
    } catch (...) {
        if (!vorher.isEmpty())
            person->Bild()->SetBild(vorher, typVorher);
        // The callback may already have shown the failed picture, so the panel is redrawn from the
        // person's restored data.
        FotoZeigen();
        FotoWaehlenActionUpdate();
        // The exception goes on to the caller once the state is restored: FotoDateienAbgelegt
        // turns an invalid graphic into a message, FotoWaehlen lets it pass.
        throw;
    }
    FotoZeigen();
    FotoWaehlenActionUpdate();
}

void TSchulePersonEditFrame::FotoWaehlen() {
    if (!Person() || !FotoDateiOeffnen)
        return;
    const QString datei = FotoDateiOeffnen();
    if (!datei.isEmpty())
        FotoLadenAus(datei);
}

void TSchulePersonEditFrame::FotoLoeschen() {
    pnlFoto->Leeren();
    TPerson* person = Person();
    // A person without picture data is not touched; the update afterwards disables deleting and
    // exporting.
    if (person && person->Bild() && person->Bild()->HasData())
        person->Bild()->Clear();
    FotoWaehlenActionUpdate();
}

void TSchulePersonEditFrame::FotoExportieren() {
    TPerson* person = Person();
    if (!person || !FotoDateiSpeichern)
        return;
    QString datei = FotoDateiSpeichern(FotoExportName(*person));
    if (datei.isEmpty())
        return;
    // The export adds the extension of the picture's kind; one the user typed would be doubled.
    const QString endung = QFileInfo(datei).suffix().toLower();
    // The suffix is what follows the last dot, and the extra 1 removes the dot itself: "Foto.JPG"
    // loses 4 characters and becomes "Foto", while "Foto.v2" stays whole because "v2" is not a
    // picture extension.
    if (endung == QLatin1String("jpg") || endung == QLatin1String("jpeg") || endung == QLatin1String("bmp"))
        datei.chop(endung.size() + 1);
    AppData().ExportFoto(datei, *person, User());
}

void TSchulePersonEditFrame::FotoDateienAbgelegt(const QStringList& dateien) {
    // Several files are refused before the person is looked at, so the message appears even when
    // none is shown; an empty drop is ignored silently.
    if (dateien.size() >= 2) {
        User().Inform(QString(),
                      QStringLiteral("Es kann nur ein Bild eingefügt werden!\r\nSie haben %1 Dateien gewählt!")
                          .arg(dateien.size()));
        return;
    }
    if (dateien.isEmpty() || !Person())
        return;
    // Just the invalid graphic is answered here, after FotoLadenAus has restored the photo; other
    // exceptions travel on.
    try {
        FotoLadenAus(dateien.constFirst());
    } catch (const EInvalidGraphic&) {
        User().Inform(QString(), QStringLiteral("Dateityp wird nicht unterstützt!"));
    }
}
