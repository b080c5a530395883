/*
 * Fills three sortable lists with pupils, teachers and guardians and keeps the picked row for the
 * caller to read after the dialog has closed with mrOk. The constructor builds the widgets and
 * then runs Aktualisieren, which fills the first two lists; the guardians follow when their tab is
 * shown. Rows point at references held by FPersonenReferenzen and compare themselves by the
 * current sort column. Typed characters pass from eventFilter to Suche, which moves the current
 * row; OkFreigeben follows that row, and Waehlen closes the dialog only while OK is enabled. The
 * result methods answer for the page in front.
 */
#include "operations/PersonenSuchenForm.h"

#include "model/ApplicationData.h"
#include "model/Dienstbezeichnung.h"
#include "model/LehrerReferenz.h"
#include "model/PersonenReferenzen.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"
#include "shell/ResDataModule.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// pzKopf and pzKind both carry a TVerantwortlicherReferenz; a pzKopf row groups its children and
// cannot be chosen itself.
enum TPersonenZeilenArt { pzSchueler, pzLehrer, pzKopf, pzKind };

// A row of one of the lists, sorted by the orders of its list.
class TPersonenZeile : public QTreeWidgetItem {
public:
    // The kind must match the class of the reference, because operator< casts by it without a
    // check. The job title is passed for teachers alone.
    TPersonenZeile(TPersonenZeilenArt art, QObject* referenz, QString dienst = QString())
        : FArt(art), FReferenz(referenz), FDienst(std::move(dienst)) {}
    TPersonenZeilenArt Art() const { return FArt; }
    QObject* Referenz() const { return FReferenz; }
    // Both rows must come from the same list: the kind of this row also decides the cast of the
    // other one.
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& o = static_cast<const TPersonenZeile&>(other);
        // A row outside a tree has no sort column. The fallback 2 is the surname for pupils and
        // teachers and the call name for guardians.
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : 2;
        switch (FArt) {
        case pzSchueler:
            return SchuelerVergleich(*static_cast<TSchuelerReferenz*>(FReferenz),
                                     *static_cast<TSchuelerReferenz*>(o.FReferenz), TSchuelerSpalte(spalte)) < 0;
        case pzLehrer:
            return LehrerVergleich(*static_cast<TLehrerReferenz*>(FReferenz), FDienst,
                                   *static_cast<TLehrerReferenz*>(o.FReferenz), o.FDienst, TLehrerSpalte(spalte)) < 0;
        // Heads and children share this order. The columns 3 and 4 (school year and group) have no
        // order of their own, so qMin turns them into 2, the call name.
        default:
            return VerantwortlichenVergleich(*static_cast<TVerantwortlicherReferenz*>(FReferenz),
                                             *static_cast<TVerantwortlicherReferenz*>(o.FReferenz),
                                             TVerantwortlichenSpalte(qMin(spalte, 2))) < 0;
        }
    }

private:
    TPersonenZeilenArt FArt;
    // Not owned: the reference has to outlive the row.
    QObject* FReferenz;
    // The order uses this text and not the cell, which shows a dash for a teacher without a job
    // title.
    QString FDienst;
};

// A negative index means no image and gives an empty icon. Grey comes from the 16 x 16 pixmap of
// the icon's disabled mode, so the row itself stays enabled and selectable.
QIcon PersonenBild(int index, bool grau) {
    if (index < 0)
        return QIcon();
    const QIcon bild = TResDataModule::Common(index);
    return grau ? QIcon(bild.pixmap(16, 16, QIcon::Disabled)) : bild;
}

QTreeWidget* PersonenListe(QWidget* parent, const char* name, const QStringList& spalten) {
    auto* liste = new QTreeWidget(parent);
    liste->setObjectName(QString::fromLatin1(name));
    liste->setColumnCount(int(spalten.size()));
    liste->setHeaderLabels(spalten);
    liste->setRootIsDecorated(false);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting stays on, so a click on the header sorts, and rows added by a later refill take the
    // order already chosen without another call of SortiereAlle.
    liste->setSortingEnabled(true);
    liste->setUniformRowHeights(true);
    return liste;
}

// Narrower than the test for grey icons: those turn grey for anything but jgdsNormal, while
// leaving means one of these three.
bool IstAbgangsstatus(TJahrgangsdatenStatus status) {
    return status == jgdsAbgang || status == jgdsUebergang || status == jgdsUeberweisung;
}

} // namespace

// Supplies the program's own sources to the other constructor. The right is asked once, here; job
// titles are looked up whenever the teacher list is filled.
TPersonenSuchenForm::TPersonenSuchenForm(QWidget* owner, bool cAktuellerJahrgang)
    : TPersonenSuchenForm(
          owner, cAktuellerJahrgang, TPersonenReferenzen::Create(),
          [](TPersonenReferenzen& r) { r.DoReadVerantwortliche(); },
          [](const TOID& id) {
              auto* d = static_cast<TDienstbezeichnung*>(AppData().Dienstbezeichnungen()->Find(id));
              // An identifier that is not found gives an empty text, which the list treats like no
              // job title.
              return d ? d->Bezeichnung() : QString();
          },
          AppData().HatRecht(3)) {}

TPersonenSuchenForm::TPersonenSuchenForm(QWidget* owner, bool cAktuellerJahrgang,
                                         std::unique_ptr<TPersonenReferenzen> referenzen,
                                         std::function<void(TPersonenReferenzen&)> verantwortlicheLesen,
                                         TDienstbezeichnungText dienstbezeichnung, bool rechtDienstbezeichnung)
    : TModalDialog(owner), FPersonenReferenzen(std::move(referenzen)),
      FVerantwortlicheLesen(std::move(verantwortlicheLesen)), FDienstbezeichnung(std::move(dienstbezeichnung)),
      FRechtDienstbezeichnung(rechtDienstbezeichnung), fAktuellerJahrgang(cAktuellerJahrgang) {
    // The clock must run before the first key: Suche passes its elapsed milliseconds to the typed
    // text, which uses them to expire.
    FUhr.start();
    // The widgets must exist before Aktualisieren fills them and reads the check box.
    Aufbauen();
    Aktualisieren();
}

// Defined here and not in the header, where TPersonenReferenzen is only declared: the unique_ptr
// needs the complete class to delete it.
TPersonenSuchenForm::~TPersonenSuchenForm() = default;

void TPersonenSuchenForm::Aufbauen() {
    setObjectName("PersonenSuchenForm");
    setWindowTitle(QStringLiteral("Personen suchen"));
    setProperty("HelpContext", 16);

    pcPersonen = new QTabWidget(this);
    pcPersonen->setObjectName("pcPersonen");
    // The first two columns hold just the status and gender icons and therefore have no caption.
    lvSchueler =
        PersonenListe(pcPersonen, "lvSchueler",
                      {QString(), QString(), QStringLiteral("Nachname"), QStringLiteral("Rufname"),
                       QStringLiteral("Schuljahr"), QStringLiteral("Gruppe"), QStringLiteral("Klassenlehrer")});
    lvLehrer = PersonenListe(pcPersonen, "lvLehrer",
                             {QString(), QString(), QStringLiteral("Nachname"), QStringLiteral("Rufname"),
                              QStringLiteral("Dienstbezeichnung")});
    lvVerantwortliche = PersonenListe(pcPersonen, "lvVerantwortliche",
                                      {QString(), QStringLiteral("Nachname"), QStringLiteral("Rufname"),
                                       QStringLiteral("Schuljahr"), QStringLiteral("Gruppe")});
    // Overrides the setting of PersonenListe: without the decoration the heads would show no arrow
    // to open them.
    lvVerantwortliche->setRootIsDecorated(true);
    for (QTreeWidget* liste : {lvSchueler, lvLehrer}) {
        liste->header()->resizeSection(0, 26);
        liste->header()->resizeSection(1, 26);
    }
    // Wider than the icon columns above, since it also has to hold the arrow and the indentation
    // of the children.
    lvVerantwortliche->header()->resizeSection(0, 44);
    pcPersonen->addTab(lvSchueler, QStringLiteral("Schüler &1"));
    pcPersonen->addTab(lvLehrer, QStringLiteral("Lehrer &2"));
    pcPersonen->addTab(lvVerantwortliche, QStringLiteral("Verantwortliche &3"));
    pcPersonen->installEventFilter(this);
    for (QTreeWidget* liste : {lvSchueler, lvLehrer, lvVerantwortliche}) {
        // The filter gets a key before the list does; otherwise the list's built-in keyboard
        // search would handle the letters.
        liste->installEventFilter(this);
        connect(liste, &QTreeWidget::currentItemChanged, this, &TPersonenSuchenForm::OkFreigeben);
        connect(liste, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
            // A double click on a head is left to the tree, which opens or closes it.
            if (static_cast<TPersonenZeile*>(item)->Art() != pzKopf)
                Waehlen();
        });
    }
    // Connected after the pages were added: adding the first page makes it current and emits
    // currentChanged, and TabGewechselt would then use the check box and the labels before they
    // are created.
    connect(pcPersonen, &QTabWidget::currentChanged, this, &TPersonenSuchenForm::TabGewechselt);

    cbAktuellerJahrgang = new QCheckBox(QStringLiteral("Nur im a&ktuellen Schuljahr suchen"), this);
    cbAktuellerJahrgang->setObjectName("cbAktuellerJahrgang");
    // clicked is emitted for the user's action and not for setChecked, so Aktualisieren can set
    // the box without triggering a refill.
    connect(cbAktuellerJahrgang, &QCheckBox::clicked, this, &TPersonenSuchenForm::AktuellerJahrgangGeklickt);
    auto* lblSucheText = new QLabel(QStringLiteral("Suche:"), this);
    lblSucheText->setObjectName("lblSucheText");
    lblSuche = new QLabel(QStringLiteral("-"), this);
    lblSuche->setObjectName("lblSuche");
    lblSuche->setMinimumWidth(140);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName("btnOK");
    connect(btnOK, &QPushButton::clicked, this, &TPersonenSuchenForm::Waehlen);
    btnAbbrechen = AddResultButton(QStringLiteral("&Abbrechen"), QStringLiteral("btnAbbrechen"), mrCancel);
    SetDefaultButton(btnOK);
    SetCancelButton(btnAbbrechen);

    // Alt+N sorts all three lists by surname, Alt+R by call name. The numbers are the columns of
    // the pupil list.
    auto* shortcutN = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), this);
    connect(shortcutN, &QShortcut::activated, this, [this] { SortiereAlle(2); });
    auto* shortcutR = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_R), this);
    connect(shortcutR, &QShortcut::activated, this, [this] { SortiereAlle(3); });

    auto* unten = new QHBoxLayout;
    unten->addWidget(cbAktuellerJahrgang);
    unten->addStretch();
    unten->addWidget(lblSucheText);
    unten->addWidget(lblSuche);
    unten->addSpacing(24);
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcPersonen);
    layout->addLayout(unten);
    resize(760, 480);
    setTabOrder(pcPersonen, cbAktuellerJahrgang);
    setTabOrder(cbAktuellerJahrgang, btnOK);
    setTabOrder(btnOK, btnAbbrechen);
}

void TPersonenSuchenForm::Aktualisieren() {
    {
        // Keeps TabGewechselt from running before the lists are filled; it is called by hand at
        // the end. The page still changes, because the tab bar inside is not blocked.
        const QSignalBlocker sperre(pcPersonen);
        pcPersonen->setCurrentIndex(0);
    }
    // Once the guardians were read, all references are read anew and the guardians wait for their
    // tab again. Otherwise the lists are filled from the references already present.
    if (FVerantwortlicheGelesen) {
        // The rows point at references, so the tree is emptied before those are cleared.
        lvVerantwortliche->clear();
        FPersonenReferenzen->DoClear();
        FPersonenReferenzen->DoRead();
        FVerantwortlicheGelesen = false;
    }
    // The setting only ever ticks the box: when it is false, a tick set by the user survives this
    // call.
    if (fAktuellerJahrgang)
        cbAktuellerJahrgang->setChecked(true);
    SchuelerFuellen();
    LehrerFuellen();
    SortiereAlle(2);
    // Stands in for the blocked signal: it resets the search text, updates OK and puts the focus
    // into the pupil list.
    TabGewechselt(0);
}

// Takes the references of the current school year or all of them, depending on the check box. Rows
// are completed first and added in one go, so that the active sorting does not move them while
// their cells are set.
void TPersonenSuchenForm::SchuelerFuellen() {
    lvSchueler->clear();
    const TSchuelerReferenzListe* liste = cbAktuellerJahrgang->isChecked()
                                              ? FPersonenReferenzen->SchuelerReferenzenAktuell()
                                              : FPersonenReferenzen->SchuelerReferenzen();
    QList<QTreeWidgetItem*> zeilen;
    for (TSchuelerReferenz* s : *liste) {
        auto* zeile = new TPersonenZeile(pzSchueler, s);
        zeile->setIcon(0, PersonenBild(SchuelerStatusBild(s->Status()), false));
        // The status icon keeps its colours; the gender icon turns grey for a pupil whose status
        // is not jgdsNormal.
        zeile->setIcon(1, PersonenBild(SchuelerGeschlechtBild(s->Geschlecht()), s->Status() != jgdsNormal));
        zeile->setText(2, s->Nachname());
        zeile->setText(3, s->Rufname());
        zeile->setText(4, s->SchuljahrBezeichnung() + QLatin1Char(' ') + s->SchulformKuerzel());
        zeile->setText(5, s->GruppeBezeichnung());
        zeile->setText(6, s->KlassenLehrer());
        zeilen << zeile;
    }
    lvSchueler->addTopLevelItems(zeilen);
}

// Ignores the check box, which is why TabGewechselt disables it on this page.
void TPersonenSuchenForm::LehrerFuellen() {
    lvLehrer->clear();
    QList<QTreeWidgetItem*> zeilen;
    for (TLehrerReferenz* l : *FPersonenReferenzen->LehrerReferenzen()) {
        // A null identifier means no job title, and the lookup is not called for it.
        const QString dienst =
            l->DienstbezeichnungId().IsNull() ? QString() : FDienstbezeichnung(l->DienstbezeichnungId());
        auto* zeile = new TPersonenZeile(pzLehrer, l, dienst);
        zeile->setIcon(0, PersonenBild(LehrerStatusBild(*l), false));
        zeile->setIcon(1, PersonenBild(LehrerGeschlechtBild(l->Geschlecht()), l->IstAbgegangen()));
        zeile->setText(2, l->Nachname());
        zeile->setText(3, l->Rufname());
        // The dash stands both for a missing job title and for a user without the right to see it.
        zeile->setText(4, FRechtDienstbezeichnung && !dienst.isEmpty() ? dienst : QStringLiteral("-"));
        zeilen << zeile;
    }
    lvLehrer->addTopLevelItems(zeilen);
}

// Builds one head per guardian and one child per pupil reference: a guardian with two pupils gives
// a head with two children, one with a single pupil a head with one child.
void TPersonenSuchenForm::VerantwortlicheFuellen() {
    if (!FVerantwortlicheGelesen) {
        FVerantwortlicheLesen(*FPersonenReferenzen);
        // Set after the reader has returned, so switching to the tab again later does not read a
        // second time. Aktualisieren resets it.
        FVerantwortlicheGelesen = true;
    }
    lvVerantwortliche->clear();
    QList<QTreeWidgetItem*> koepfe;
    for (const TVerantwortlichenGruppe& gruppe :
         VerantwortlichenBaum(*FPersonenReferenzen->VerantwortlicherReferenzen(), cbAktuellerJahrgang->isChecked())) {
        // The status and the two joined lists of the head are set by VerantwortlichenBaum and
        // depend on the check box, so they are valid for this build of the tree.
        TVerantwortlicherReferenz* k = gruppe.Kopf;
        auto* kopf = new TPersonenZeile(pzKopf, k);
        kopf->setIcon(0, PersonenBild(LehrerGeschlechtBild(k->Geschlecht()), !k->StatusNormal()));
        kopf->setText(1, k->Nachname());
        kopf->setText(2, k->Rufname());
        kopf->setText(3, k->Schuljahr() + QLatin1Char(' ') + k->SchulformKuerzelListe());
        kopf->setText(4, k->GruppenListe());
        for (TVerantwortlicherReferenz* v : gruppe.Kinder) {
            // A child shows the pupil's name in the columns where its head shows the guardian's.
            auto* kind = new TPersonenZeile(pzKind, v);
            kind->setIcon(0, PersonenBild(SchuelerStatusBild(v->SchuelerStatus()), false));
            kind->setIcon(
                1, PersonenBild(SchuelerGeschlechtBild(v->SchuelerGeschlecht()), v->SchuelerStatus() != jgdsNormal));
            kind->setText(1, v->SchuelerNachname());
            kind->setText(2, v->SchuelerRufname());
            kind->setText(3, v->Schuljahr() + QLatin1Char(' ') + v->SchulformKuerzel());
            kind->setText(4, v->Gruppe());
            kopf->addChild(kind);
        }
        koepfe << kopf;
    }
    lvVerantwortliche->addTopLevelItems(koepfe);
}

// Runs on a change of page and at the end of Aktualisieren. The guardian tree is built again on
// each visit and so follows the check box as it stands then.
void TPersonenSuchenForm::TabGewechselt(int index) {
    cbAktuellerJahrgang->setEnabled(index != 1);
    if (index == 2)
        VerantwortlicheFuellen();
    // The typed text belongs to the list just left and must not go on in the new one.
    FEingabe.Zuruecksetzen();
    lblSuche->setText(FEingabe.Anzeige());
    OkFreigeben();
    // Typing searches in the list: it has the focus when the dialog opens and after a change of page.
    AktiveListe()->setFocus();
}

// Refills the list in front. The refill drops the current row, so OK has to be checked again
// afterwards.
void TPersonenSuchenForm::AktuellerJahrgangGeklickt() {
    if (pcPersonen->currentIndex() == 0)
        SchuelerFuellen();
    else if (pcPersonen->currentIndex() == 2)
        VerantwortlicheFuellen();
    AktiveListe()->setFocus();
    OkFreigeben();
}

// Counts columns as the pupil list does: 2 is the surname, 3 the call name. The sort column set
// here is read back by the rows' operator< and by Suche.
void TPersonenSuchenForm::SortiereAlle(int spalte) {
    lvSchueler->sortItems(spalte, Qt::AscendingOrder);
    lvLehrer->sortItems(spalte, Qt::AscendingOrder);
    // The guardians' name columns stand one further left.
    lvVerantwortliche->sortItems(spalte - 1, Qt::AscendingOrder);
}

// An index other than 1 or 2 falls back to the pupil list, so the result is not null once the
// widgets are built.
QTreeWidget* TPersonenSuchenForm::AktiveListe() const {
    return pcPersonen->currentIndex() == 1   ? lvLehrer
           : pcPersonen->currentIndex() == 2 ? lvVerantwortliche
                                             : lvSchueler;
}

// OK needs a current row that is not a head.
void TPersonenSuchenForm::OkFreigeben() {
    auto* zeile = static_cast<TPersonenZeile*>(AktiveListe()->currentItem());
    btnOK->setEnabled(zeile && zeile->Art() != pzKopf);
}

// Double click and Enter get here without the button, so its state is checked again.
void TPersonenSuchenForm::Waehlen() {
    if (btnOK->isEnabled())
        done(mrOk);
}

// Adds the character to the typed text and moves to the first row that matches. With "M" at 1000
// ms and "e" at 1800 ms the text is "Me"; an "S" at 4000 ms comes 2200 ms later, past the limit of
// 2000, and starts a new text.
bool TPersonenSuchenForm::Suche(QTreeWidget* liste, const QString& zeichen) {
    const QString text = FEingabe.Taste(zeichen, FUhr.elapsed());
    lblSuche->setText(FEingabe.Anzeige());
    // Sorted by call name, the keys begin with the call name too, so that typing follows the order
    // on screen.
    const bool nachRufname = liste->sortColumn() == (liste == lvVerantwortliche ? 2 : 3);
    QStringList schluessel;
    // Just the top rows are searched, so in the guardian tree the heads are found and not the
    // pupils below them. The keys keep the order of the rows, which lets the hit serve as row
    // index.
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* zeile = liste->topLevelItem(i);
        const int nach = liste == lvVerantwortliche ? 1 : 2;
        schluessel << SuchSchluessel(zeile->text(nach), zeile->text(nach + 1), nachRufname);
    }
    const int treffer = InkrementelleSuche(schluessel, text);
    // Without a hit the current row stays, while the typed text remains on display.
    if (treffer >= 0)
        liste->setCurrentItem(liste->topLevelItem(treffer));
    // The key counts as handled even without a hit, so the list's own search does not run as well.
    return true;
}

// Handles Enter on a guardian's head and printable characters in the lists; other events go on to
// the base class.
bool TPersonenSuchenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pcPersonen && event->type() == QEvent::FocusIn) {
        FEingabe.Zuruecksetzen();
        lblSuche->setText(FEingabe.Anzeige());
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == lvSchueler || watched == lvLehrer || watched == lvVerantwortliche)) {
        auto* taste = static_cast<QKeyEvent*>(event);
        auto* liste = static_cast<QTreeWidget*>(watched);
        if (liste == lvVerantwortliche && (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)) {
            auto* zeile = static_cast<TPersonenZeile*>(liste->currentItem());
            if (zeile && zeile->Art() == pzKopf) {
                if (zeile->childCount() == 1) {
                    // Changing the current row runs OkFreigeben at once, which enables OK before
                    // Waehlen checks it.
                    liste->setCurrentItem(zeile->child(0));
                    Waehlen();
                } else {
                    // With several pupils the user has to pick one, so the head is just opened.
                    zeile->setExpanded(true);
                }
                return true;
            }
        }
        const QString text = taste->text();
        // Shift is allowed, for capital letters; Ctrl and Alt are left to the shortcuts. Enter,
        // Escape and Backspace have no printable text and pass on, while a space joins the search.
        if (!text.isEmpty() && text.at(0).isPrint() && !(taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return Suche(liste, text);
    }
    return TModalDialog::eventFilter(watched, event);
}

// Null unless the pupil page is in front and has a current row. The three methods test different
// pages, so at most one of them returns a reference.
TSchuelerReferenz* TPersonenSuchenForm::SchuelerReferenz() const {
    auto* zeile = static_cast<TPersonenZeile*>(lvSchueler->currentItem());
    return pcPersonen->currentIndex() == 0 && zeile ? static_cast<TSchuelerReferenz*>(zeile->Referenz()) : nullptr;
}

TLehrerReferenz* TPersonenSuchenForm::LehrerReferenz() const {
    auto* zeile = static_cast<TPersonenZeile*>(lvLehrer->currentItem());
    return pcPersonen->currentIndex() == 1 && zeile ? static_cast<TLehrerReferenz*>(zeile->Referenz()) : nullptr;
}

// While the dialog is open this can be the first reference of a head; after OK it belongs to a
// child, as heads keep OK disabled.
TVerantwortlicherReferenz* TPersonenSuchenForm::VerantwortlicherReferenz() const {
    auto* zeile = static_cast<TPersonenZeile*>(lvVerantwortliche->currentItem());
    return pcPersonen->currentIndex() == 2 && zeile ? static_cast<TVerantwortlicherReferenz*>(zeile->Referenz())
                                                    : nullptr;
}

// The guardian's row is asked first and then the pupil's; with a teacher or no row the identifier
// is a default TOID. SGID and GruppeID work the same way.
TOID TPersonenSuchenForm::SJID() const {
    if (const TVerantwortlicherReferenz* v = VerantwortlicherReferenz())
        return v->SchuljahrID();
    const TSchuelerReferenz* s = SchuelerReferenz();
    return s ? s->SchuljahrId() : TOID();
}

TOID TPersonenSuchenForm::SGID() const {
    if (const TVerantwortlicherReferenz* v = VerantwortlicherReferenz())
        return v->SchulgliederungID();
    const TSchuelerReferenz* s = SchuelerReferenz();
    return s ? s->SchulgliederungId() : TOID();
}

TOID TPersonenSuchenForm::GruppeID() const {
    if (const TVerantwortlicherReferenz* v = VerantwortlicherReferenz())
        return v->GruppeID();
    const TSchuelerReferenz* s = SchuelerReferenz();
    return s ? s->GruppeId() : TOID();
}

// False for a teacher and without a choice.
bool TPersonenSuchenForm::Abgaenger() const {
    if (const TVerantwortlicherReferenz* v = VerantwortlicherReferenz())
        return IstAbgangsstatus(v->SchuelerStatus());
    const TSchuelerReferenz* s = SchuelerReferenz();
    return s && IstAbgangsstatus(s->Status());
}

// True when no reference in the chosen group still has jgdsNormal: with two of three pupils gone
// it is false, with all three gone true. For a teacher or no choice it is true.
bool TPersonenSuchenForm::GruppeKomplett() const {
    if (const TVerantwortlicherReferenz* v = VerantwortlicherReferenz()) {
        for (const TVerantwortlicherReferenz* r : *FPersonenReferenzen->VerantwortlicherReferenzen()) {
            if (r->GruppeID() == v->GruppeID() && r->SchuelerStatus() == jgdsNormal)
                return false;
        }
        return true;
    }
    if (const TSchuelerReferenz* s = SchuelerReferenz()) {
        // Goes through all pupils and not those of the current year, so the check box does not
        // change the answer.
        for (const TSchuelerReferenz* r : *FPersonenReferenzen->SchuelerReferenzen()) {
            if (r->GruppeId() == s->GruppeId() && r->Status() == jgdsNormal)
                return false;
        }
    }
    return true;
}
