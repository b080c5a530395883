/*
 * Lists pupils with check boxes and either marks the ticked ones as deleted or takes back their
 * last group change. The constructor builds the widgets for both modes; Oeffnen picks the mode
 * from its flags, loads the source and calls ListeFuellen. Each entry carries a pointer to the
 * object to act on, a pupil in one mode and a year record in the other, and Loeschen and
 * Zuruecknehmen get it back through TraegerVon. The sort order is kept in FLastSorted and
 * FSortDirToggle, so it survives a refill, whereas the ticks do not.
 */
#include "operations/SchuelerLoeschenForm.h"

#include "base/NamensOrdnung.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/MessageDialog.h"
#include "shell/ZusatzWarnungForm.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

namespace {

// The object an entry carries: the pupil (delete mode) or the year record (undo mode).
constexpr int kTraegerRolle = Qt::UserRole;

// The pupil's surname and first name: the name column sorts by them as the server orders names.
constexpr int kLoeschenNachnameRolle = Qt::UserRole + 1;
constexpr int kLoeschenRufnameRolle = Qt::UserRole + 2;

// Sorts by the clicked column: the names as the database orders them, the remark with the program's
// case-insensitive text order.
class TLoeschenEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Column 0 compares the stored name parts and not the visible caption; the call name decides
    // when the surnames are equal. A row outside a tree counts as sorted by column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (spalte == 0) {
            if (const int nachname = NamensVergleich(data(0, kLoeschenNachnameRolle).toString(),
                                                     other.data(0, kLoeschenNachnameRolle).toString()))
                return nachname < 0;
            return NamensVergleich(data(0, kLoeschenRufnameRolle).toString(), other.data(0, kLoeschenRufnameRolle).toString()) < 0;
        }
        return AnsiCompareText(text(spalte), other.text(spalte)) < 0;
    }
};

// A void pointer may only be cast back to the type it was made from, so Eintrag stores a TtiObject
// pointer and the callers find the real class with qobject_cast. An entry without the data gives
// null.
TtiObject* TraegerVon(const QTreeWidgetItem* eintrag) {
    return static_cast<TtiObject*>(eintrag->data(0, kTraegerRolle).value<void*>());
}

// A year record with one of these three statuses appears under the pupils who have left.
bool IstAbgangsStatus(TJahrgangsdatenStatus status) {
    return status == jgdsAbgang || status == jgdsUebergang || status == jgdsUeberweisung;
}

} // namespace

// Builds the widgets once for both modes. The list stays empty until Oeffnen has run.
TSchuelerLoeschenForm::TSchuelerLoeschenForm(QWidget* owner, TAssistentUmgebung umgebung, TZusatzWarnung warnung)
    : TModalDialog(owner), FUmgebung(std::move(umgebung)), FZusatzWarnung(std::move(warnung)) {
    setObjectName("SchuelerLoeschenForm");
    setWindowTitle(QStringLiteral("Schüler entfernen"));
    // Calling an empty std::function would throw, so the standard warning dialog steps in when the
    // caller passes none.
    if (!FZusatzWarnung)
        FZusatzWarnung = [](const QString& caption, const QString& text) {
            return TZusatzWarnungForm::ZeigeZusatzWarnung(caption, text) == mrOk;
        };

    rgAnzeige = new QGroupBox(QStringLiteral("Anzeige"), this);
    rgAnzeige->setObjectName("rgAnzeige");
    // Both buttons have the group box as parent, which makes them exclude each other.
    rbAktuelle = new QRadioButton(QStringLiteral("aktuelle Schüler"), rgAnzeige);
    rbAktuelle->setObjectName("rbAktuelle");
    rbAbgegangene = new QRadioButton(QStringLiteral("abgegangene Schüler"), rgAnzeige);
    rbAbgegangene->setObjectName("rbAbgegangene");
    rbAktuelle->setChecked(true);
    auto* anzeige = new QHBoxLayout(rgAnzeige);
    anzeige->addWidget(rbAktuelle);
    anzeige->addWidget(rbAbgegangene);
    anzeige->addStretch();

    lblGruppe = new QLabel(this);
    lblGruppe->setObjectName("lblGruppe");
    lvSchueler = new QTreeWidget(this);
    lvSchueler->setObjectName("lvSchueler");
    lvSchueler->setRootIsDecorated(false);
    lvSchueler->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Bemerkung")});
    lvSchueler->setColumnWidth(0, 260);
    // The view's sorting is off, so the header has to be made clickable by hand for sectionClicked
    // to reach Sortieren.
    lvSchueler->header()->setSectionsClickable(true);
    lvSchueler->header()->setSortIndicatorShown(true);
    lblAnzahl = new QLabel(this);
    lblAnzahl->setObjectName("lblAnzahl");

    auto* alle = new QPushButton(QStringLiteral("Alle auswählen"), this);
    alle->setObjectName("btnAlleAuswaehlen");
    auto* keinen = new QPushButton(QStringLiteral("Keinen auswählen"), this);
    keinen->setObjectName("btnKeinenAuswaehlen");
    auto* umkehren = new QPushButton(QStringLiteral("Auswahl umkehren"), this);
    umkehren->setObjectName("btnAuswahlUmkehren");
    btnLoeschen = new QPushButton(QStringLiteral("Löschen"), this);
    btnLoeschen->setObjectName("btnLoeschen");
    btnZuruecknehmen = new QPushButton(QStringLiteral("Gruppenwechsel zurücknehmen"), this);
    btnZuruecknehmen->setObjectName("btnZuruecknehmen");
    QPushButton* schliessen = AddResultButton(QStringLiteral("Schließen"), "btnSchliessen", mrCancel);
    SetCancelButton(schliessen);
    SetInitialFocus(lvSchueler);

    auto* auswahl = new QHBoxLayout();
    auswahl->addWidget(alle);
    auswahl->addWidget(keinen);
    auswahl->addWidget(umkehren);
    auswahl->addStretch();
    auswahl->addWidget(lblAnzahl);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgAnzeige);
    layout->addWidget(lblGruppe);
    layout->addWidget(lvSchueler, 1);
    layout->addLayout(auswahl);
    auto* knoepfe = ButtonRow({btnLoeschen, btnZuruecknehmen, schliessen});
    layout->addLayout(knoepfe);

    connect(alle, &QPushButton::clicked, this, &TSchuelerLoeschenForm::AlleAuswaehlen);
    connect(keinen, &QPushButton::clicked, this, &TSchuelerLoeschenForm::KeinenAuswaehlen);
    connect(umkehren, &QPushButton::clicked, this, &TSchuelerLoeschenForm::AuswahlUmkehren);
    connect(btnLoeschen, &QPushButton::clicked, this, &TSchuelerLoeschenForm::Loeschen);
    connect(btnZuruecknehmen, &QPushButton::clicked, this, &TSchuelerLoeschenForm::Zuruecknehmen);
    // clicked does not fire for setChecked, so Oeffnen can set the buttons without filling the
    // list early. It also comes once per click, where toggled would come from both buttons.
    connect(rbAktuelle, &QRadioButton::clicked, this, &TSchuelerLoeschenForm::ListeFuellen);
    connect(rbAbgegangene, &QRadioButton::clicked, this, &TSchuelerLoeschenForm::ListeFuellen);
    // Counts again when the user ticks an entry. Code that changes many entries blocks this signal
    // and counts once at the end.
    connect(lvSchueler, &QTreeWidget::itemChanged, this, &TSchuelerLoeschenForm::ZaehlerSetzen);
    connect(lvSchueler->header(), &QHeaderView::sectionClicked, this, &TSchuelerLoeschenForm::Sortieren);
    resize(520, 440);
}

// Prepares the list before the dialog appears and returns the result code it was closed with.
int TSchuelerLoeschenForm::ShowModal(TSchuelerLoeschenArten csla, TGruppe* cGruppe, TSchuelerListe* liste) {
    Oeffnen(csla, cGruppe, liste);
    return exec();
}

// Sets the mode and the source before ListeFuellen, which reads both. It can be called again on
// the same form: the counter restarts, while the last sort order stays. Without the delete flag
// and without a group the list is empty.
void TSchuelerLoeschenForm::Oeffnen(TSchuelerLoeschenArten csla, TGruppe* cGruppe, TSchuelerListe* liste) {
    FSchuelerLoeschenArten = csla;
    FGruppe = cGruppe;
    fAnzahlRueckgaengig = 0;
    const bool loeschen = csla.testFlag(tslaSchuelerLoeschen);
    if (loeschen) {
        // Without a list from the caller the program's own pupil list is used.
        FListe = liste ? liste : AppData().SchuelerListe();
        // The list is read by key; its pupils are read one by one below.
        if (FListe->ObjectState() == posEmpty)
            FListe->ReadPK();
        setWindowTitle(QStringLiteral("Schüler entfernen"));
        lblGruppe->hide();
    } else if (FGruppe) {
        // The group and its year records must be loaded before the caption is shown and the
        // records are gone through.
        ReadIfIncomplete(*FGruppe);
        ReadIfIncomplete(*FGruppe->Jahrgangsdaten());
        rbAbgegangene->setChecked(csla.testFlag(tslaNurAbgaenger));
        // Both calls are needed: Qt does not uncheck the checked button of an exclusive pair, so
        // going back to the current pupils works only by checking this one.
        rbAktuelle->setChecked(!csla.testFlag(tslaNurAbgaenger));
        setWindowTitle(QStringLiteral("Gruppenwechsel zurücknehmen"));
        lblGruppe->setText(QStringLiteral("Schüler der Gruppe \"%1\"").arg(FGruppe->Caption()));
        lblGruppe->show();
    }
    // Hidden, the choice leaves its room to the list.
    rgAnzeige->setVisible(!loeschen);
    btnLoeschen->setVisible(loeschen);
    btnZuruecknehmen->setVisible(!loeschen);
    // The default button must be the visible one of the two, so that Enter starts the action of
    // the mode.
    SetDefaultButton(loeschen ? btnLoeschen : btnZuruecknehmen);
    ListeFuellen();
}

// The pupil supplies the texts and the icon; traeger is the object acted on later and is the same
// pupil in delete mode. The entry joins the list at once, so the caller blocks the signals while
// its cells are set.
void TSchuelerLoeschenForm::Eintrag(TtiObject* traeger, const TSchueler& schueler) {
    auto* eintrag = new TLoeschenEintrag(lvSchueler);
    eintrag->setText(0, schueler.Caption());
    eintrag->setData(0, kLoeschenNachnameRolle, schueler.Nachname());
    eintrag->setData(0, kLoeschenRufnameRolle, schueler.Rufname());
    eintrag->setText(1, schueler.Bemerkungen());
    eintrag->setIcon(0, SchuelerBild(int(schueler.Geschlecht())));
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
    // Without a check state the view draws no box at all.
    eintrag->setCheckState(0, Qt::Unchecked);
    eintrag->setData(0, kTraegerRolle, QVariant::fromValue(static_cast<void*>(traeger)));
}

// Builds the entries anew, all of them unticked. Signals are blocked because each cell set in
// Eintrag would otherwise count the whole list again.
void TSchuelerLoeschenForm::ListeFuellen() {
    // The view's own sorting stays off from the start; switching it off here again would make the header
    // unclickable, and real clicks on it would sort nothing.
    const QSignalBlocker sperre(lvSchueler);
    lvSchueler->clear();
    if (FSchuelerLoeschenArten.testFlag(tslaSchuelerLoeschen)) {
        for (TSchueler* schueler : *FListe) {
            // A pupil already marked but not yet saved does not appear a second time.
            if (schueler->Deleted())
                continue;
            // The names and the remark must be loaded before Eintrag copies them.
            ReadIfIncomplete(*schueler);
            Eintrag(schueler, *schueler);
        }
    } else if (FGruppe) {
        const bool abgegangene = rbAbgegangene->isChecked();
        for (TAktiveJahrgangsdaten* jgd : *FGruppe->Jahrgangsdaten()) {
            // One choice shows the three leaving statuses, the other jgdsNormal alone. A record
            // with some other status appears under neither.
            if (jgd->Deleted() || (abgegangene ? !IstAbgangsStatus(jgd->Status()) : jgd->Status() != jgdsNormal))
                continue;
            TSchueler* schueler = jgd->GetSchueler();
            if (!schueler)
                continue;
            ReadIfIncomplete(*schueler);
            // The entry carries the year record and not the pupil, because Zuruecknehmen passes
            // that record on.
            Eintrag(jgd, *schueler);
        }
    }
    lvSchueler->resizeColumnToContents(1);
    // Brings back the order last clicked. While FLastSorted is negative no column was chosen, and
    // the entries keep the order of their source.
    if (FLastSorted >= 0)
        lvSchueler->sortItems(FLastSorted, FSortDirToggle ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Called by hand, since the blocked signal does not do it.
    ZaehlerSetzen();
}

// The ticked entries in the order shown. The pointers hold until ListeFuellen clears the list.
QList<QTreeWidgetItem*> TSchuelerLoeschenForm::Markierte() const {
    QList<QTreeWidgetItem*> markierte;
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i)
        if (lvSchueler->topLevelItem(i)->checkState(0) == Qt::Checked)
            markierte << lvSchueler->topLevelItem(i);
    return markierte;
}

// With 3 of 25 entries ticked the label reads "3/25 Schüler".
void TSchuelerLoeschenForm::ZaehlerSetzen() {
    lblAnzahl->setText(QStringLiteral("%1/%2 Schüler").arg(Markierte().size()).arg(lvSchueler->topLevelItemCount()));
}

// A new column starts ascending and a further click on it turns the order round. Clicks on 0, 0
// and then 1 give ascending, descending, ascending, provided 0 was not the last column before.
void TSchuelerLoeschenForm::Sortieren(int spalte) {
    // Compares with the previous column, so this must come before FLastSorted is overwritten.
    FSortDirToggle = spalte == FLastSorted ? !FSortDirToggle : false;
    FLastSorted = spalte;
    lvSchueler->sortItems(spalte, FSortDirToggle ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Blocking the signals avoids a full count per entry: 300 entries would mean 300 counts over 300
// entries.
void TSchuelerLoeschenForm::AlleAuswaehlen() {
    const QSignalBlocker sperre(lvSchueler);
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i)
        lvSchueler->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ZaehlerSetzen();
}

// Works like AlleAuswaehlen, with a single count at the end.
void TSchuelerLoeschenForm::KeinenAuswaehlen() {
    const QSignalBlocker sperre(lvSchueler);
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i)
        lvSchueler->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    ZaehlerSetzen();
}

// With 3 of 25 entries ticked, the other 22 are ticked afterwards.
void TSchuelerLoeschenForm::AuswahlUmkehren() {
    const QSignalBlocker sperre(lvSchueler);
    for (int i = 0; i < lvSchueler->topLevelItemCount(); ++i) {
        QTreeWidgetItem* eintrag = lvSchueler->topLevelItem(i);
        eintrag->setCheckState(0, eintrag->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    ZaehlerSetzen();
}

// Asks twice before marking; the second warning appears only if the first question was answered
// with Ok. Unless both are confirmed, no pupil is marked.
void TSchuelerLoeschenForm::Loeschen() {
    // Used when the environment brings no user interaction of its own. It lives until the end of
    // the method, as long as the reference to it.
    TMessageBoxUserInteraction eigene(this);
    IUserInteraction& ui = FUmgebung.Ui ? *FUmgebung.Ui : eigene;
    if (ui.Ask(QStringLiteral("Bestätigung"), QStringLiteral("Wollen Sie die markierten Schüler löschen?"),
               TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Cancel,
               TUserMessageKind::Confirmation) == TUserAnswer::Ok &&
        FZusatzWarnung(QStringLiteral("Schüler löschen"),
                       QStringLiteral("Das Löschen von Schülern kann nicht rückgängig gemacht werden.\r\nAlle Daten "
                                      "dieser Schüler gehen verloren.\r\nStellen Sie zuvor sicher, dass eine "
                                      "Datensicherung existiert."))) {
        // Only marked here: the caller's save of the list deletes the pupils with their year records in one
        // run, so that a failure leaves every pupil with its records.
        for (QTreeWidgetItem* eintrag : Markierte()) {
            auto* schueler = qobject_cast<TSchueler*>(TraegerVon(eintrag));
            if (!schueler)
                continue;
            // Loaded before the mark is set, since the later save is to delete the year records
            // together with the pupil.
            schueler->EnsureChildrenLoaded();
            schueler->SetDeleted(true);
        }
    }
    done(mrOk);
}

// Calls the undo for the ticked pupils one after the other and shows the collected messages once
// at the end. If the question is not answered with Yes, the dialog stays open and the ticks
// remain.
void TSchuelerLoeschenForm::Zuruecknehmen() {
    TMessageBoxUserInteraction eigene(this);
    IUserInteraction& ui = FUmgebung.Ui ? *FUmgebung.Ui : eigene;
    if (ui.Ask(QStringLiteral("Bestätigung"),
               QStringLiteral("Wollen Sie den letzten Gruppenwechsel der markierten Schüler zurücknehmen?"),
               TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
               TUserMessageKind::Confirmation) != TUserAnswer::Yes)
        return;
    // Fetched once, so all pupils of this run use the same connection parameters.
    const TSqlConnectionParams params = FUmgebung.Params ? FUmgebung.Params() : CurrentDirectConnectionParams();
    QStringList meldungen;
    for (QTreeWidgetItem* eintrag : Markierte()) {
        auto* jgd = qobject_cast<TAktiveJahrgangsdaten*>(TraegerVon(eintrag));
        TSchueler* schueler = jgd ? jgd->GetSchueler() : nullptr;
        // An entry without a year record or without a pupil is passed over and not counted.
        if (!schueler)
            continue;
        // Loads all of the pupil's year records first; the entry itself carries just the one from
        // this group.
        ReadIfIncomplete(*schueler->Jahrgangsdaten());
        bool aktualisieren = false;
        schueler->GruppenwechselZuruecknehmen(*jgd, aktualisieren, &meldungen, ui, params);
        // Counts the pupils the undo was called for, whatever messages it left. Oeffnen sets the
        // number back to zero.
        ++fAnzahlRueckgaengig;
    }
    // Without messages no list appears. Otherwise the environment's function shows them if it is
    // set, else the standard list does.
    if (!meldungen.isEmpty()) {
        const QString titel = QStringLiteral("Gruppenwechsel/Aufnahme zurückgenommen");
        if (FUmgebung.Meldungsliste)
            FUmgebung.Meldungsliste(this, meldungen, titel, 0);
        else
            ZeigeMeldungsliste(this, meldungen, titel, 0);
    }
    done(mrOk);
}
