/*
 * Assigns pupils to courses and takes them out again, working on a clone of the year, branch,
 * group or pupil's year record it is given. Oeffnen collects the courses in FKurse and fills the
 * lists. A change of course runs through KursGewechselt: BelegungAnzeigen reads the enrolment from
 * the database into FBelegung, course mode derives from it which records stay visible, and
 * SchuelerAnzeigen rebuilds the pupil list. Zuweisen and Entfernen change enrolments through the
 * model and save record by record, while a copied enrolment is read back afterwards. Rows hold
 * bare pointers or indexes, valid only while the clone and FBelegung stand.
 */
#include "operations/KurseZuweisenForm.h"

#include "base/Exception.h"
#include "base/NamensOrdnung.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "db/SqlConnection.h"
#include "db/SqlError.h"
#include "db/SqlQuery.h"
#include "model/AktiveBelegung.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/BelegungenListe.h"
#include "model/Fach.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/Kurs.h"
#include "model/KursbelegungKopie.h"
#include "model/KurseListe.h"
#include "model/Lehrer.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schueler.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "operations/FormKursListe.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ResDataModule.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace {

// In extSchueler and extKurse this role holds an object pointer stored as void*, in extBelegung an
// int index into FBelegung. ZeigerVon therefore fits the first two lists only.
constexpr int kDatenRolle = Qt::UserRole;
// The order must match the header labels set in Aufbauen, since the values are used directly as
// column numbers.
enum TKursSpalte { ksBezeichnung, ksFach, ksVon, ksBis, ksNiveau, ksLehrer, ksSchulgliederung };

// The void* carries no type, so T must be exactly the class whose pointer was stored for that
// list. A null row gives null, which lets AktuellerKurs pass on a missing current item unchecked.
template <class T> T* ZeigerVon(const QTreeWidgetItem* eintrag) {
    return eintrag ? static_cast<T*>(eintrag->data(0, kDatenRolle).value<void*>()) : nullptr;
}

// A group's year records read again by key, as the tree reads them: under the active record filter only the
// records the filter matches.
void SchluesselNeuLesen(TAktiveJahrgangsdatenListe& liste) {
    LesenVerwerfen(liste);
    liste.ReadPK();
}

// A missing branch becomes -1, so two objects without a branch compare as belonging together
// wherever these ids are compared.
int GliederungsId(const TSchulgliederung* gliederung) {
    return gliederung ? int(gliederung->OID().AsInteger()) : -1;
}

// The pupil rows: by name (surname, then first name) or by group (grade, group name, surname).
class TSchuelerEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Both rows must already carry their record, because the pointers are used unchecked. A record
    // without a pupil sorts as one with empty names, and one without a group as grade 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const TAktiveJahrgangsdaten* a = ZeigerVon<TAktiveJahrgangsdaten>(this);
        const TAktiveJahrgangsdaten* b = ZeigerVon<TAktiveJahrgangsdaten>(&other);
        const TSchueler* sa = a->GetSchueler();
        const TSchueler* sb = b->GetSchueler();
        const int nachname = NamensVergleich(sa ? sa->Nachname() : QString(), sb ? sb->Nachname() : QString());
        const int rufname = NamensVergleich(sa ? sa->Rufname() : QString(), sb ? sb->Rufname() : QString());
        // In the group column the grade is compared as a number before the caption, so grade 9
        // comes before grade 10, which a plain text comparison would turn round. Within one group
        // only the surname decides.
        if (treeWidget() && treeWidget()->sortColumn() == 1) {
            const TGruppe* ga = a->GetGruppe();
            const TGruppe* gb = b->GetGruppe();
            const int stufeA = ga ? ga->Jahrgangsstufe() : 0;
            const int stufeB = gb ? gb->Jahrgangsstufe() : 0;
            if (stufeA != stufeB)
                return stufeA < stufeB;
            if (const int gruppe = AnsiCompareText(text(1), other.text(1)); gruppe != 0)
                return gruppe < 0;
            return nachname < 0;
        }
        return nachname != 0 ? nachname < 0 : rufname < 0;
    }
};

// The surname and first name of an enrolled pupil's row: its name column sorts by them as the server does.
constexpr int kNachnameRolle = Qt::UserRole + 10;
// Both name roles sit in the same cell as kDatenRolle and need numbers different from it, or the
// name would overwrite the row's index into FBelegung.
constexpr int kRufnameRolle = Qt::UserRole + 11;

// Serves both the course list and the enrolment list. Course rows carry no name roles, so their
// first column falls through to the text comparison like the other columns.
class TTextEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : 0;
        // The displayed text may end in a half-year note such as "(1. Hj.)". Comparing the stored
        // names one after the other keeps that note and the comma out of the order.
        if (spalte == 0 && data(0, kNachnameRolle).isValid() && other.data(0, kNachnameRolle).isValid()) {
            if (const int nachname = NamensVergleich(data(0, kNachnameRolle).toString(),
                                                     other.data(0, kNachnameRolle).toString()))
                return nachname < 0;
            return NamensVergleich(data(0, kRufnameRolle).toString(), other.data(0, kRufnameRolle).toString()) < 0;
        }
        return AnsiCompareText(text(spalte), other.text(spalte)) < 0;
    }
};

// Courses are compared by OID and not by address, because an open course can be a different object
// in each branch. With nurAktive false an enrolment already marked for deletion is found too,
// which Zuweisen needs to know about. The list is only walked, not read, so the caller has to load
// it first.
TAktiveBelegung* BelegungDesKurses(const TAktiveJahrgangsdaten& jgd, const TKurs& kurs, bool nurAktive) {
    for (TBelegung* belegung : *jgd.Belegungen()) {
        auto* aktiv = qobject_cast<TAktiveBelegung*>(belegung);
        if (aktiv && aktiv->Kurs() && aktiv->Kurs()->OID() == kurs.OID() && (!nurAktive || !aktiv->Deleted()))
            return aktiv;
    }
    return nullptr;
}

// The course object of the record's own branch for `kurs` (an open course is listed by every branch).
TKurs* KursDerGliederung(const TAktiveJahrgangsdaten& jgd, TKurs& kurs) {
    // FKurse keeps just one object of an open course, possibly from another branch than the
    // pupil's. The new enrolment should refer to the object in the pupil's own branch; if that
    // branch does not list the course, the object passed in is used.
    TSchulgliederung* gliederung = jgd.GetSchulgliederung();
    TKurseListe* kurse = gliederung ? gliederung->Kurse() : nullptr;
    if (kurse)
        ReadIfEmpty(*kurse);
    TKurs* eigener = kurse ? kurse->Find(kurs.OID()) : nullptr;
    return eigener ? eigener : &kurs;
}

} // namespace

TKurseZuweisenForm::TKurseZuweisenForm(QWidget* owner, TAssistentUmgebung umgebung)
    : TModalDialog(owner), FUmgebung(std::move(umgebung)) {
    setObjectName("KurseZuweisenForm");
    setProperty("HelpContext", 62);
    setWindowTitle(QStringLiteral("Kurse zuweisen"));
    // Has to come first, since everything after it touches the widgets created there.
    Aufbauen();
    // FormCreate
    lblMaennlich->setPixmap(TResDataModule::Common(TResDataModule::cImgSchueler).pixmap(16, 16));
    lblWeiblich->setPixmap(TResDataModule::Common(TResDataModule::cImgSchuelerin).pixmap(16, 16));
    // FObject is still empty here, so the range holds no records and this call only sets the mode,
    // the radio buttons and an empty pupil list.
    ModusSetzen(zmVerteil);
    // Set before the button is checked: with an active filter setChecked fires toggled, whose
    // handler stores the same value again and rebuilds a course list that is still empty.
    FGefiltert = AppData().FilterAktiv();
    btnKurseFiltern->setChecked(FGefiltert);
}

TKurseZuweisenForm::~TKurseZuweisenForm() {
    // The rows point into the clone; they go first.
    extSchueler->clear();
    extKurse->clear();
}

void TKurseZuweisenForm::Aufbauen() {
    extSchueler = new QTreeWidget(this);
    extSchueler->setObjectName("extSchueler");
    extSchueler->setRootIsDecorated(false);
    extSchueler->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Gruppe")});
    extSchueler->setColumnWidth(0, 200);
    extSchueler->setSelectionMode(QAbstractItemView::ExtendedSelection);
    extSchueler->setSortingEnabled(true);
    extSchueler->sortByColumn(0, Qt::AscendingOrder);
    extSchueler->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The third argument maps a row's old check state to its new one. A plain function pointer is
    // enough, since the three lambdas below capture nothing.
    const auto aktion = [this](const QString& text, const char* name, Qt::CheckState (*neu)(Qt::CheckState)) {
        auto* a = new QAction(text, extSchueler);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, neu] { AlleAuswaehlen(neu); });
        extSchueler->addAction(a);
    };
    aktion(QStringLiteral("Alle auswählen"), "miAlleAuswaehlen", [](Qt::CheckState) { return Qt::Checked; });
    aktion(QStringLiteral("Auswahl aufheben"), "miAuswahlAufheben", [](Qt::CheckState) { return Qt::Unchecked; });
    aktion(QStringLiteral("Auswahl umkehren"), "miAuswahlUmkehren",
           [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });

    // The box gets no title here; SchuelerAnzeigen uses the title for the pupil count.
    rgModus = new QGroupBox(this);
    rgModus->setObjectName("rgModus");
    rbVerteil = new QRadioButton(QStringLiteral("Verteil-Modus"), rgModus);
    rbVerteil->setObjectName("rbVerteil");
    rbKurs = new QRadioButton(QStringLiteral("Kurs-Modus"), rgModus);
    rbKurs->setObjectName("rbKurs");
    auto* modi = new QHBoxLayout(rgModus);
    modi->addWidget(rbVerteil);
    modi->addWidget(rbKurs);
    btnZuweisen = new QPushButton(QStringLiteral(">>"), this);
    btnZuweisen->setObjectName("btnZuweisen");
    btnEntfernen = new QPushButton(QStringLiteral("<<"), this);
    btnEntfernen->setObjectName("btnEntfernen");

    extKurse = new QTreeWidget(this);
    extKurse->setObjectName("extKurse");
    extKurse->setRootIsDecorated(false);
    extKurse->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Fach"), QStringLiteral("Von"),
                               QStringLiteral("Bis"), QStringLiteral("Niveau"), QStringLiteral("Lehrer"),
                               QStringLiteral("Schulgl.")});
    extKurse->setColumnWidth(ksBezeichnung, 140);
    for (int spalte : {ksFach, ksVon, ksBis})
        extKurse->setColumnWidth(spalte, 50);
    extKurse->setSortingEnabled(true);
    extKurse->sortByColumn(0, Qt::AscendingOrder);
    btnKurseFiltern = new QPushButton(QStringLiteral("Kurse filtern"), this);
    btnKurseFiltern->setObjectName("btnKurseFiltern");
    btnKurseFiltern->setCheckable(true);

    auto* lblBelegung = new QLabel(QStringLiteral("Kursbelegung"), this);
    lblBelegung->setObjectName("lblKursbelegung");
    extBelegung = new QTreeWidget(this);
    extBelegung->setObjectName("extBelegung");
    extBelegung->setRootIsDecorated(false);
    extBelegung->setHeaderLabels({QStringLiteral("Schüler"), QStringLiteral("Gruppe")});
    extBelegung->setColumnWidth(0, 220);
    extBelegung->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblAnzahl = new QLabel(QStringLiteral("Anzahl Schüler: 0"), this);
    lblAnzahl->setObjectName("lblAnzahl");
    // The member points to the label with the picture, named "imgMaennlich". The number stands in
    // a separate local label named "lblMaennlich", which SetGeschlecht finds by that object name.
    // The pair for girls is built the same way.
    lblMaennlich = new QLabel(this);
    lblMaennlich->setObjectName("imgMaennlich");
    auto* anzahlMaennlich = new QLabel(QStringLiteral("0"), this);
    anzahlMaennlich->setObjectName("lblMaennlich");
    lblWeiblich = new QLabel(this);
    lblWeiblich->setObjectName("imgWeiblich");
    auto* anzahlWeiblich = new QLabel(QStringLiteral("0"), this);
    anzahlWeiblich->setObjectName("lblWeiblich");
    btnKopieren = new QPushButton(QStringLiteral("Kursbelegung kopieren"), this);
    btnKopieren->setObjectName("btnKopieren");
    QPushButton* schliessen = AddResultButton(QStringLiteral("Schließen"), "btnSchliessen", mrOk);
    SetCancelButton(schliessen);
    SetInitialFocus(extSchueler);

    auto* links = new QWidget(this);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(extSchueler, 1);
    linksLayout->addWidget(rgModus);
    auto* pfeile = new QHBoxLayout();
    pfeile->addStretch();
    pfeile->addWidget(btnEntfernen);
    pfeile->addWidget(btnZuweisen);
    linksLayout->addLayout(pfeile);

    auto* rechts = new QWidget(this);
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->addWidget(extKurse, 1);
    auto* filtern = new QHBoxLayout();
    filtern->addWidget(btnKurseFiltern);
    filtern->addStretch();
    rechtsLayout->addLayout(filtern);
    rechtsLayout->addWidget(lblBelegung);
    rechtsLayout->addWidget(extBelegung, 1);
    auto* zaehler = new QHBoxLayout();
    zaehler->addWidget(lblAnzahl);
    zaehler->addSpacing(12);
    zaehler->addWidget(lblMaennlich);
    zaehler->addWidget(anzahlMaennlich);
    zaehler->addSpacing(8);
    zaehler->addWidget(lblWeiblich);
    zaehler->addWidget(anzahlWeiblich);
    zaehler->addStretch();
    rechtsLayout->addLayout(zaehler);
    rechtsLayout->addLayout(ButtonRow({btnKopieren, schliessen}));

    auto* teiler = new QSplitter(this);
    teiler->addWidget(links);
    teiler->addWidget(rechts);
    teiler->setStretchFactor(0, 2);
    teiler->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(teiler);
    resize(980, 560);

    // clicked answers to the user only, not to setChecked, so ModusSetzen can set both radio
    // buttons without calling itself again.
    connect(rbVerteil, &QRadioButton::clicked, this, [this] { ModusSetzen(zmVerteil); });
    connect(rbKurs, &QRadioButton::clicked, this, [this] { ModusSetzen(zmKurs); });
    connect(btnZuweisen, &QPushButton::clicked, this, &TKurseZuweisenForm::Zuweisen);
    connect(btnEntfernen, &QPushButton::clicked, this, &TKurseZuweisenForm::Entfernen);
    connect(btnKopieren, &QPushButton::clicked, this, &TKurseZuweisenForm::KopierenWaehlen);
    // toggled also fires when the state is set from code, so FGefiltert follows the button
    // whichever way it changes.
    connect(btnKurseFiltern, &QPushButton::toggled, this, [this](bool an) {
        FGefiltert = an;
        KurseAnzeigen();
    });
    // Clearing the list also changes the current item. KurseAnzeigen therefore raises fInUpdate
    // while it rebuilds the rows.
    connect(extKurse, &QTreeWidget::currentItemChanged, this, &TKurseZuweisenForm::KursGewechselt);
    connect(extSchueler, &QTreeWidget::itemChanged, this, &TKurseZuweisenForm::KnoepfeSetzen);
    connect(extBelegung, &QTreeWidget::currentItemChanged, this, &TKurseZuweisenForm::KnoepfeSetzen);
}

// The caller's message handler takes precedence. Without one, a message box handler is created at
// the first message and kept for the life of the window.
IUserInteraction& TKurseZuweisenForm::Ui() {
    if (FUmgebung.Ui)
        return *FUmgebung.Ui;
    if (!FEigeneMeldungen)
        FEigeneMeldungen = std::make_unique<TMessageBoxUserInteraction>(this);
    return *FEigeneMeldungen;
}

// Asked anew for each connection, so a login that changes while the window is open takes effect at
// the next read or copy.
TSqlConnectionParams TKurseZuweisenForm::Params() const {
    return FUmgebung.Params ? FUmgebung.Params() : CurrentDirectConnectionParams();
}

// Returns mrNone without showing a window when the object is of a kind Oeffnen does not accept.
int TKurseZuweisenForm::ShowModal(TtiObject& AObject) {
    if (!Oeffnen(AObject))
        return mrNone;
    const int ergebnis = exec();
    // The clone goes when the dialog ends.
    extSchueler->clear();
    extKurse->clear();
    // The entries are bare pointers to courses reached through the clone, so the list is emptied
    // before the clone is released.
    FKurse.clear();
    FObject.reset();
    return ergebnis;
}

// Accepts a school year, a branch, a group or a single year record. For anything else it returns
// false before any state of the window has changed.
bool TKurseZuweisenForm::Oeffnen(TtiObject& AObject) {
    auto* basis = qobject_cast<TBaseObject*>(&AObject);
    if (!basis || !(qobject_cast<TSchuljahr*>(basis) || qobject_cast<TSchulgliederung*>(basis) ||
                    qobject_cast<TGruppe*>(basis) || qobject_cast<TAktiveJahrgangsdaten*>(basis)))
        return false;
    // Clone returns a more general pointer type. The cast back holds because the source has just
    // proved to be a TBaseObject, and release hands the ownership over to FObject.
    FObject.reset(static_cast<TBaseObject*>(basis->Clone().release()));
    FKurse.clear();
    FSchuljahrModus = false;
    const QString titel = QStringLiteral("Kurse zuweisen");
    // Each open course once, whichever branch lists it.
    const auto kurseAufnehmen = [this](TSchulgliederung& gliederung) {
        TKurseListe* kurse = gliederung.Kurse();
        ReadIfEmpty(*kurse);
        for (TKurs* kurs : *kurse) {
            // Only open courses are checked for duplicates. If branches A and B both list open
            // course 7, A's object goes into FKurse and B's is left out; a course that is not open
            // is taken without comparison.
            const bool doppelt = kurs->OffenerKurs() &&
                                 std::any_of(FKurse.begin(), FKurse.end(), [kurs](const TKurs* k) {
                                     return k->OffenerKurs() && k->OID() == kurs->OID();
                                 });
            if (!doppelt)
                FKurse.push_back(kurs);
        }
    };
    const auto gruppenLesen = [](TSchulgliederung& gliederung) {
        NeuLesen(*gliederung.Gruppen());
        // The groups are new, their record lists unread: the first key read reads them all where it can.
        for (TGruppe* gruppe : *gliederung.Gruppen())
            gruppe->Jahrgangsdaten()->ReadPK();
    };
    if (auto* jahr = qobject_cast<TSchuljahr*>(FObject.get())) {
        FSchuljahrModus = true;
        TSchulgliederungsListe* gliederungen = jahr->Schulgliederungen();
        // The branches are read only if they have not been read yet, whereas the groups below them
        // are read afresh by gruppenLesen.
        if (gliederungen->ObjectState() == posEmpty)
            gliederungen->Read(true);
        for (TSchulgliederung* gliederung : *gliederungen) {
            gruppenLesen(*gliederung);
            kurseAufnehmen(*gliederung);
        }
        // The middle placeholder is the school form, which a whole year does not have, so it stays
        // empty. Passing all values in one arg call also keeps a percent sign in a caption from
        // being taken for a placeholder.
        setWindowTitle(QStringLiteral("%1 für: %2 %3").arg(titel, QString(), jahr->Caption()));
    } else {
        // Without the seventh column the window is narrower.
        extKurse->setColumnHidden(ksSchulgliederung, true);
        resize(width() - 20, height());
        if (auto* gliederung = qobject_cast<TSchulgliederung*>(FObject.get())) {
            kurseAufnehmen(*gliederung);
            gruppenLesen(*gliederung);
            const TSchulform* schulform = gliederung->GetSchulform();
            const TSchuljahr* jahr = gliederung->GetSchuljahr();
            setWindowTitle(QStringLiteral("%1 für: %2 %3")
                               .arg(titel, schulform ? schulform->Bezeichnung() : QString(),
                                    jahr ? jahr->Caption() : QString()));
        } else if (auto* gruppe = qobject_cast<TGruppe*>(FObject.get())) {
            // A group without a branch leaves the course list empty, and the window still opens.
            if (TSchulgliederung* gliederung = gruppe->GetSchulgliederung())
                kurseAufnehmen(*gliederung);
            SchluesselNeuLesen(*gruppe->Jahrgangsdaten());
            const TSchulgliederung* gliederung = gruppe->GetSchulgliederung();
            const TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
            setWindowTitle(QStringLiteral("%1 für: %2 (%3)").arg(titel, gruppe->Caption(),
                                                                  jahr ? jahr->Caption() : QString()));
        } else if (auto* jgd = qobject_cast<TAktiveJahrgangsdaten*>(FObject.get())) {
            // The single record is not read again here; SchuelerAnzeigen completes it before
            // looking at its status.
            if (TSchulgliederung* gliederung = jgd->GetSchulgliederung())
                kurseAufnehmen(*gliederung);
            const TSchueler* schueler = jgd->GetSchueler();
            const TGruppe* gruppe = jgd->GetGruppe();
            setWindowTitle(QStringLiteral("%1 für: %2, %3 %4 (%5)")
                               .arg(titel, schueler ? schueler->Nachname() : QString(),
                                    schueler ? schueler->Rufname() : QString(),
                                    schueler ? schueler->Namenszusatz() : QString(),
                                    gruppe ? gruppe->Caption() : QString()));
        }
    }
    // Zuweisen and SichtbarkeitSetzen hide pupils through this flag on the records themselves, so
    // the window begins by making everyone visible.
    for (TAktiveJahrgangsdaten* jgd : JahrgangsdatenImBereich())
        jgd->SetVisible(true);
    KurseAnzeigen();
    SchuelerAnzeigen();
    BelegungAnzeigen();
    return true;
}

// Flattens whatever kind of object FObject is into one list of records. It reads nothing and
// filters nothing: deleted, hidden and otherwise excluded records are included, and callers sort
// them out. The pointers hold only until the underlying lists are read again.
std::vector<TAktiveJahrgangsdaten*> TKurseZuweisenForm::JahrgangsdatenImBereich() const {
    std::vector<TAktiveJahrgangsdaten*> bereich;
    const auto gruppe = [&bereich](TGruppe& g) {
        for (TAktiveJahrgangsdaten* jgd : *g.Jahrgangsdaten())
            bereich.push_back(jgd);
    };
    const auto gliederung = [&gruppe](TSchulgliederung& sg) {
        for (TGruppe* g : *sg.Gruppen())
            gruppe(*g);
    };
    if (auto* jahr = qobject_cast<TSchuljahr*>(FObject.get())) {
        for (TSchulgliederung* sg : *jahr->Schulgliederungen())
            gliederung(*sg);
    } else if (auto* sg = qobject_cast<TSchulgliederung*>(FObject.get())) {
        gliederung(*sg);
    } else if (auto* g = qobject_cast<TGruppe*>(FObject.get())) {
        gruppe(*g);
    } else if (auto* jgd = qobject_cast<TAktiveJahrgangsdaten*>(FObject.get())) {
        bereich.push_back(jgd);
    }
    return bereich;
}

void TKurseZuweisenForm::SchuelerAnzeigen() {
    // Giving each row its check state would emit itemChanged and run KnoepfeSetzen once per pupil.
    // Signals stay blocked and the buttons are set once at the end.
    const QSignalBlocker sperre(extSchueler);
    extSchueler->setUpdatesEnabled(false);
    extSchueler->clear();
    FAnzSchueler = 0;
    for (TAktiveJahrgangsdaten* jgd : JahrgangsdatenImBereich()) {
        // The lists may have been read by key only, so the record is completed before its status
        // is tested.
        ReadIfIncomplete(*jgd);
        if (jgd->Deleted() || jgd->Status() != jgdsNormal)
            continue;
        // Counted before the visibility test: with 30 pupils of whom 4 are hidden, the title reads
        // "26/30".
        ++FAnzSchueler;
        if (!jgd->Visible())
            continue;
        TSchueler* schueler = jgd->GetSchueler();
        if (schueler)
            ReadIfIncomplete(*schueler);
        const TGruppe* gruppe = jgd->GetGruppe();
        auto* eintrag = new TSchuelerEintrag(extSchueler);
        eintrag->setText(0, schueler ? schueler->Caption() : QString());
        eintrag->setText(1, gruppe ? gruppe->Caption() : QString());
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once a state has been set. It also means that each rebuild,
        // for instance after a change of course, drops the ticks made before.
        eintrag->setCheckState(0, Qt::Unchecked);
        eintrag->setData(0, kDatenRolle, QVariant::fromValue(static_cast<void*>(jgd)));
    }
    // Restores the column and direction the user last chose, now that all rows have their text and
    // record.
    extSchueler->sortByColumn(extSchueler->sortColumn(), extSchueler->header()->sortIndicatorOrder());
    extSchueler->setUpdatesEnabled(true);
    rgModus->setTitle(QStringLiteral("Anzahl Schüler: %1/%2").arg(extSchueler->topLevelItemCount()).arg(FAnzSchueler));
    KnoepfeSetzen();
}

void TKurseZuweisenForm::KurseAnzeigen() {
    // Kept only to find the same course again after the rebuild. KursWaehlen compares the address
    // and does not look into the object.
    const TKurs* vorher = AktuellerKurs();
    // clear drops the current row and would start KursGewechselt in the middle of the rebuild,
    // with a database read for no course. The flag holds that back until a course is chosen at the
    // end.
    fInUpdate = true;
    extKurse->setUpdatesEnabled(false);
    extKurse->clear();
    const bool filterAktiv = AppData().FilterAktiv();
    for (TKurs* kurs : FKurse) {
        if (kurs->Deleted())
            continue;
        // The button hides nothing on its own: courses without enrolments drop out only while the
        // record filter is active as well. The background colour below follows the same condition.
        if (FGefiltert && filterAktiv && kurs->Belegungszahl() == 0)
            continue;
        auto* eintrag = new TTextEintrag(extKurse);
        const TFach* fach = kurs->GetFach();
        const TLehrer* lehrer = kurs->GetLehrer();
        eintrag->setText(ksBezeichnung, kurs->Caption());
        eintrag->setText(ksFach, fach ? fach->Kennzahl() : QString());
        eintrag->setText(ksVon, QString::number(kurs->Von()));
        eintrag->setText(ksBis, QString::number(kurs->Bis()));
        eintrag->setText(ksNiveau, kurs->NiveauBezeichnungKurz());
        eintrag->setText(ksLehrer, lehrer ? lehrer->Kuerzel() : QString());
        if (FSchuljahrModus) {
            const TSchulgliederung* gliederung = kurs->GetSchulgliederung();
            const TSchulform* schulform = gliederung ? gliederung->GetSchulform() : nullptr;
            // Openness is tested first, so an open course shows "Offen" even if it has a branch
            // with a school form.
            eintrag->setText(ksSchulgliederung, kurs->OffenerKurs() ? QStringLiteral("Offen")
                                                : schulform    ? schulform->Kuerzel()
                                                               : QString());
        }
        eintrag->setData(0, kDatenRolle, QVariant::fromValue(static_cast<void*>(kurs)));
    }
    extKurse->sortByColumn(extKurse->sortColumn(), extKurse->header()->sortIndicatorOrder());
    QPalette farben = extKurse->palette();
    farben.setColor(QPalette::Base, FGefiltert && filterAktiv ? TResDataModule::FilterColor()
                                                              : palette().color(QPalette::Base));
    extKurse->setPalette(farben);
    extKurse->setUpdatesEnabled(true);
    // Lowered before KursWaehlen, whose change of course would otherwise be ignored and leave the
    // enrolment and the pupil list as they were.
    fInUpdate = false;
    KursWaehlen(vorher);
}

TKurs* TKurseZuweisenForm::AktuellerKurs() const {
    return ZeigerVon<TKurs>(extKurse->currentItem());
}

// With a null course, or one the filter has removed, nothing is found and the list ends up without
// a current row.
void TKurseZuweisenForm::KursWaehlen(const TKurs* kurs) {
    QTreeWidgetItem* gefunden = nullptr;
    for (int i = 0; kurs && i < extKurse->topLevelItemCount(); ++i)
        if (ZeigerVon<TKurs>(extKurse->topLevelItem(i)) == kurs)
            gefunden = extKurse->topLevelItem(i);
    // Qt sends no signal when the current item stays the same, for example null before and null
    // after a rebuild, so the handler is called directly to refresh the other lists.
    if (gefunden == extKurse->currentItem()) {
        KursGewechselt();
        return;
    }
    extKurse->setCurrentItem(gefunden);
}

void TKurseZuweisenForm::KursGewechselt() {
    if (fInUpdate)
        return;
    // The order matters: this fills FBelegung, SichtbarkeitSetzen derives the visible flags from
    // it, and SchuelerAnzeigen reads those flags. In distribution mode the flags are left alone,
    // so pupils already assigned stay hidden from one course to the next until the mode is set
    // again.
    BelegungAnzeigen();
    if (FZuweisungsModus == zmKurs)
        SichtbarkeitSetzen();
    SchuelerAnzeigen();
}

void TKurseZuweisenForm::SetGeschlecht(int cWeiblich, int cMaennlich) {
    // The number labels are found by object name and used unchecked, so the names given in
    // Aufbauen must not change without these two lines.
    findChild<QLabel*>(QStringLiteral("lblWeiblich"))->setText(QString::number(cWeiblich));
    findChild<QLabel*>(QStringLiteral("lblMaennlich"))->setText(QString::number(cMaennlich));
    lblAnzahl->setText(QStringLiteral("Anzahl Schüler: ") + QString::number(cWeiblich + cMaennlich));
}

// Reads the enrolment straight from the database and not from the clone. It can therefore list
// pupils outside the opened group or branch, and it shows what has actually been saved.
void TKurseZuweisenForm::BelegungAnzeigen() {
    extBelegung->clear();
    FBelegung.clear();
    int weiblich = 0;
    int maennlich = 0;
    const TKurs* kurs = AktuellerKurs();
    if (kurs) {
        std::unique_ptr<TSqlConnection> verbindung;
        try {
            // Each display opens its own connection, which closes when the block is left.
            verbindung = OpenDirectConnection(Params());
        } catch (const std::exception& e) {
            Ui().Inform(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
        }
        try {
            // The failed connection has been reported already. The empty error only jumps to the
            // handler below, which stays silent without a connection, so the user gets one message
            // and not two.
            if (!verbindung)
                throw ESqlError(QString());
            TSqlQuery query(*verbindung);
            query.SetSQL(QStringLiteral("SELECT s.Rufname, s.nachname, g.Bezeichnung, s.geschlecht, "
                                        "b.jahrgangsdatenID, b.Von, b.Bis FROM belegung b ") +
                         QStringLiteral("inner join jahrgangsdaten j on ((j.id = b.jahrgangsdatenID) and (j.status "
                                        "= 0)) \r\n") +
                         QStringLiteral("left outer join person s on s.id = j.schuelerid ") +
                         QStringLiteral("left outer join gruppe g on g.id = j.GruppeID  ") +
                         QStringLiteral("where (kursid = :Kursid) \r\n") +
                         QStringLiteral(" order by s.nachname, s.Rufname "));
            query.SetParamAsInt64(QStringLiteral("KursID"), kurs->OID().AsInteger());
            query.Open();
            for (; !query.Eof(); query.Next()) {
                TExtBelObj zeile;
                zeile.von = query.FieldAsInteger(QStringLiteral("Von"));
                zeile.bis = query.FieldAsInteger(QStringLiteral("Bis"));
                zeile.id = query.FieldAsInteger(QStringLiteral("jahrgangsdatenID"));
                QString name = QStringLiteral("%1, %2").arg(query.FieldAsString(QStringLiteral("nachname")),
                                                            query.FieldAsString(QStringLiteral("Rufname")));
                // Equal ends mean a single half-year: 1 to 1 shows "(1. Hj.)" after the name,
                // while 1 to 2 covers the whole year and gets no note.
                if (zeile.von == zeile.bis)
                    name = QStringLiteral("%1 (%2. Hj.)").arg(name).arg(zeile.von);
                auto* eintrag = new TTextEintrag(extBelegung);
                eintrag->setText(0, name);
                eintrag->setData(0, kNachnameRolle, query.FieldAsString(QStringLiteral("nachname")));
                eintrag->setData(0, kRufnameRolle, query.FieldAsString(QStringLiteral("Rufname")));
                eintrag->setText(1, query.FieldAsString(QStringLiteral("Bezeichnung")));
                // The index is stored because sorting moves the rows while FBelegung keeps the
                // order of the query. It is taken before the push_back, so the first row gets 0.
                eintrag->setData(0, kDatenRolle, int(FBelegung.size()));
                FBelegung.push_back(zeile);
                // Every value other than "w", an empty one included, goes to the second count, so
                // the two counts add up to the number of rows shown.
                if (query.FieldAsString(QStringLiteral("geschlecht")) == QLatin1String("w"))
                    ++weiblich;
                else
                    ++maennlich;
            }
        } catch (const std::exception& e) {
            if (verbindung)
                Ui().Inform(QString(), ExceptionText(e));
        }
    }
    extBelegung->sortItems(0, Qt::AscendingOrder);
    SetGeschlecht(weiblich, maennlich);
    KnoepfeSetzen();
}

// Only course mode hides anyone, and only pupils with a row from 1 to 2. Someone enrolled from 1
// to 1 stays in the list, so the enrolment can still be widened. In distribution mode every record
// becomes visible again. FBelegung must already match the selected course.
void TKurseZuweisenForm::SichtbarkeitSetzen() {
    for (TAktiveJahrgangsdaten* jgd : JahrgangsdatenImBereich()) {
        bool ganzesJahr = false;
        if (FZuweisungsModus == zmKurs)
            for (const TExtBelObj& zeile : FBelegung)
                ganzesJahr = ganzesJahr || (zeile.id == jgd->OID().AsInteger() && zeile.von == 1 && zeile.bis == 2);
        jgd->SetVisible(!ganzesJahr);
    }
}

void TKurseZuweisenForm::ModusSetzen(TZuweisungsModus modus) {
    FZuweisungsModus = modus;
    rbVerteil->setChecked(modus == zmVerteil);
    rbKurs->setChecked(modus == zmKurs);
    SichtbarkeitSetzen();
    SchuelerAnzeigen();
}

void TKurseZuweisenForm::KnoepfeSetzen() {
    bool gewaehlt = false;
    for (int i = 0; i < extSchueler->topLevelItemCount() && !gewaehlt; ++i)
        gewaehlt = extSchueler->topLevelItem(i)->checkState(0) == Qt::Checked;
    btnZuweisen->setEnabled(gewaehlt && AktuellerKurs());
    // Removing is possible in course mode only, matching the check in Entfernen.
    btnEntfernen->setEnabled(FZuweisungsModus == zmKurs && extBelegung->currentItem());
    btnKopieren->setEnabled(AktuellerKurs());
}

void TKurseZuweisenForm::AlleAuswaehlen(Qt::CheckState (*neu)(Qt::CheckState)) {
    {
        // The ticks are changed with signals blocked, so the buttons are worked out once
        // afterwards and not once per row.
        const QSignalBlocker sperre(extSchueler);
        for (int i = 0; i < extSchueler->topLevelItemCount(); ++i) {
            QTreeWidgetItem* eintrag = extSchueler->topLevelItem(i);
            if (!eintrag->isHidden())
                eintrag->setCheckState(0, neu(eintrag->checkState(0)));
        }
    }
    KnoepfeSetzen();
}

void TKurseZuweisenForm::Zuweisen() {
    TKurs* kurs = AktuellerKurs();
    if (!kurs) {
        Ui().Error(QString(), QStringLiteral("Für die Zuordnung von Kursen muss ein Kurs ausgewählt sein."));
        return;
    }
    const int kursGliederung = GliederungsId(kurs->GetSchulgliederung());
    // The ticked records are collected before anything is saved, so the loop below no longer
    // depends on the rows.
    std::vector<TAktiveJahrgangsdaten*> gewaehlt;
    for (int i = 0; i < extSchueler->topLevelItemCount(); ++i)
        if (extSchueler->topLevelItem(i)->checkState(0) == Qt::Checked)
            gewaehlt.push_back(ZeigerVon<TAktiveJahrgangsdaten>(extSchueler->topLevelItem(i)));
    fInUpdate = true;
    // The destructor lowers the flag even when a save throws. Otherwise the window would ignore
    // every later change of course.
    struct TEnde {
        bool& inUpdate;
        ~TEnde() { inUpdate = false; }
    } ende{fInUpdate};
    for (TAktiveJahrgangsdaten* jgd : gewaehlt) {
        // A course of a branch is for that branch's pupils only.
        if (!kurs->OffenerKurs() && GliederungsId(jgd->GetSchulgliederung()) != kursGliederung)
            continue;
        TBelegungenListe* belegungen = jgd->Belegungen();
        // BelegungDesKurses looks only at what is loaded, so an unread list would make an existing
        // enrolment look missing and lead to a second one.
        ReadIfEmpty(*belegungen);
        TKurs* eigenerKurs = KursDerGliederung(*jgd, *kurs);
        // Enrolments marked for deletion are included on purpose: such a one counts as absent, but
        // its deletion must be saved before a new one is added.
        TAktiveBelegung* vorhanden = BelegungDesKurses(*jgd, *kurs, false);
        if (!vorhanden || vorhanden->Deleted()) {
            if (vorhanden)
                jgd->Save(); // the enrolment marked for deletion goes from the database first
            auto neu = TtiObject::CreateNew<TAktiveBelegung>(belegungen);
            neu->SetKurs(eigenerKurs);
            neu->SetNiveau(eigenerKurs->Niveau());
            neu->SetFremdsprachenTyp(eigenerKurs->TypID());
            belegungen->Add(std::move(neu));
        } else if (vorhanden->Von() == kurs->Von() && vorhanden->Bis() == kurs->Bis()) {
            // The pupil already has exactly the course's span, so nothing is saved and the pupil
            // is not hidden by this loop.
            continue;
        } else {
            // The spans are merged, never shortened: an enrolment from 1 to 1 with a course from 2
            // to 2 becomes 1 to 2, and one from 1 to 2 stays so with a course from 1 to 1.
            const int von = std::min(vorhanden->Von(), kurs->Von());
            const int bis = std::max(vorhanden->Bis(), kurs->Bis());
            vorhanden->SetVon(von);
            vorhanden->SetBis(bis);
        }
        try {
            // Each pupil is saved separately. When one save fails, the exception ends the loop,
            // but the pupils before it stay enrolled.
            jgd->Save();
        } catch (...) {
            // The new or widened enrolment goes; the record's enrolments are read again on the next use.
            LesenVerwerfen(*belegungen);
            throw;
        }
        // Read again on the next use.
        LesenVerwerfen(*belegungen);
        // An assigned pupil leaves the left list, so those still to be placed remain.
        jgd->SetVisible(false);
    }
    fInUpdate = false;
    BelegungAnzeigen();
    SchuelerAnzeigen();
}

void TKurseZuweisenForm::Entfernen() {
    TKurs* kurs = AktuellerKurs();
    if (!kurs) {
        Ui().Error(QString(), QStringLiteral("Für die Zuordnung von Kursen muss ein Kurs ausgewählt sein."));
        return;
    }
    // The button is disabled outside course mode as well; this check also covers calls that do not
    // come from it.
    if (FZuweisungsModus != zmKurs)
        return;
    std::vector<int> ids;
    // The row leads through its index to the year record's id. The ids are copied out now, because
    // BelegungAnzeigen empties FBelegung at the end.
    for (QTreeWidgetItem* eintrag : extBelegung->selectedItems())
        ids.push_back(FBelegung.at(std::size_t(eintrag->data(0, kDatenRolle).toInt())).id);
    bool entfernt = false;
    for (TAktiveJahrgangsdaten* jgd : JahrgangsdatenImBereich()) {
        // Only records within the opened object can be changed. A selected pupil from elsewhere is
        // skipped without a message and stays enrolled.
        if (std::find(ids.begin(), ids.end(), int(jgd->OID().AsInteger())) == ids.end())
            continue;
        TBelegungenListe* belegungen = jgd->Belegungen();
        ReadIfEmpty(*belegungen);
        TAktiveBelegung* belegung = BelegungDesKurses(*jgd, *kurs, true);
        if (!belegung)
            continue;
        // The mark takes effect with the save that follows. The whole enrolment goes, even if it
        // covers both half-years.
        belegung->SetDeleted(true);
        jgd->Save();
        LesenVerwerfen(*belegungen);
        // Puts the pupil back into the left list, where course mode had hidden anyone enrolled for
        // the full year.
        jgd->SetVisible(true);
        entfernt = true;
    }
    BelegungAnzeigen();
    // Rebuilding the pupil list clears its ticks, so it is done only if something was removed.
    if (entfernt)
        SchuelerAnzeigen();
}

// Candidates come from the rows on display, so a filtered course list also narrows the targets. If
// either course is open, any pairing is allowed; otherwise both need the same branch, so a course
// of branch 3 cannot be copied to one of branch 4.
std::vector<TKurs*> TKurseZuweisenForm::KopierZiele() const {
    std::vector<TKurs*> ziele;
    const TKurs* quelle = AktuellerKurs();
    if (!quelle)
        return ziele;
    const int gliederung = GliederungsId(quelle->GetSchulgliederung());
    for (int i = 0; i < extKurse->topLevelItemCount(); ++i) {
        TKurs* kandidat = ZeigerVon<TKurs>(extKurse->topLevelItem(i));
        // The OID is compared as well as the address, so another object of the same course is not
        // offered as its own target.
        if (kandidat == quelle || kandidat->OID() == quelle->OID())
            continue;
        if (quelle->OffenerKurs() || kandidat->OffenerKurs() ||
            GliederungsId(kandidat->GetSchulgliederung()) == gliederung)
            ziele.push_back(kandidat);
    }
    return ziele;
}

void TKurseZuweisenForm::KopierenWaehlen() {
    if (!AktuellerKurs())
        return;
    auto liste = std::make_unique<TFormKursListe>(this);
    for (TKurs* ziel : KopierZiele()) {
        // The row is looked up again for its caption, so the choice shows the same text as the
        // course list.
        for (int i = 0; i < extKurse->topLevelItemCount(); ++i)
            if (ZeigerVon<TKurs>(extKurse->topLevelItem(i)) == ziel)
                liste->Hinzufuegen(extKurse->topLevelItem(i)->text(ksBezeichnung), ziel);
    }
    liste->move(btnKopieren->mapToGlobal(QPoint(0, btnKopieren->height())));
    TKurs* ziel = nullptr;
    if (liste->exec() == mrOk)
        ziel = liste->Item();
    // The selection window is gone before the copying starts. The chosen course does not belong to
    // it, so the pointer remains usable.
    liste.reset();
    if (ziel)
        BelegungKopieren(*ziel);
}

void TKurseZuweisenForm::BelegungKopieren(TKurs& ziel) {
    TKurs* quelle = AktuellerKurs();
    if (!quelle)
        return;
    // The copy routine gets plain numbers and no model objects, so the target's span, level and
    // types are taken over here.
    TKursbelegungZiel daten;
    daten.KursId = int(ziel.OID().AsInteger());
    daten.Von = ziel.Von();
    daten.Bis = ziel.Bis();
    daten.Niveau = int(ziel.Niveau());
    daten.FremdsprachenTyp = int(ziel.TypID());
    daten.Art = int(ziel.Art());
    // The leading :: selects the free function; without it the name would mean this method.
    try {
        ::BelegungKopieren(int(quelle->OID().AsInteger()), quelle->OffenerKurs(), daten,
                           GliederungsId(ziel.GetSchulgliederung()), Params());
    } catch (const std::exception& e) {
        // After a failure the method carries on, so the lists are read again and show what the
        // database holds then.
        Ui().Error(QString(), ExceptionText(e));
    }
    for (TAktiveJahrgangsdaten* jgd : JahrgangsdatenImBereich()) {
        // The enrolments already loaded know nothing of the copy. Left as they are, a later
        // Zuweisen or Entfernen would work from an outdated list.
        NeuLesen(*jgd->Belegungen());
    }
    BelegungAnzeigen();
}
