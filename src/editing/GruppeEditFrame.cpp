/*
 * Edits one group on four tab pages: general data with subject presets, parent body, class
 * conference and pupil representatives. SetContent takes a group and prepares it, and SeiteGezeigt
 * loads a page's lists when the page is shown, bringing ContentCopy to the same state. The pages
 * edit the group itself, and removed entries are only marked as deleted. BeforeSave must run ahead
 * of SaveContent and AfterSave, since it updates the school parents' council and notes whether the
 * group is new. Zuruecksetzen goes back to the copy.
 */
#include "editing/GruppeEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/EntfTaste.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "controls/VirtualObjectTree.h"
#include "editing/ElternschaftenFrame.h"
#include "editing/FrameFeld.h"
#include "editing/JGDGruppenfunktionsFrame.h"
#include "editing/PersonSelectForm.h"
#include "editing/StrukturFrameHilfen.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/GruppeSpeicherung.h"
#include "model/GruppenListe.h"
#include "model/Gruppenelternschaft.h"
#include "model/GruppenelternschaftenListe.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/KlassenkonferenzTeilnahme.h"
#include "model/KlassenkonferenzTeilnahmenListe.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerListeSichtbar.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/PersonenListe.h"
#include "model/RechteProvider.h"
#include "model/Schule.h"
#include "model/Schulelternschaft.h"
#include "model/SchulelternschaftenListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/Standort.h"
#include "model/StandortListe.h"
#include "model/Verantwortlicher.h"
#include "opf/ObjectErrors.h"
#include "shell/AnzahlPanel.h"
#include "shell/FrameBerichtePopup.h"
#include "shell/MainView.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The tree callbacks receive the base type. The cast is unchecked and holds only because these
// handlers are set on TObjectAwareVirtualStringTree objects; do not reuse it for another kind of
// tree.
TtiObject* GruppeKnotenObjekt(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    auto* liste = static_cast<TObjectAwareVirtualStringTree*>(&tree);
    return liste->GetNodeObject(node);
}

// Creates a check box bound to a field of the group by name. The parent owns it; the caller still
// has to add it to a layout.
TObjectAwareCheckBox* GruppeFlag(QWidget* parent, TObjectAwarenessController& controller, const char* name,
                                 const QString& text, const QString& feld) {
    auto* box = new TObjectAwareCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setText(text);
    box->SetFieldName(feld);
    box->SetController(&controller);
    return box;
}

// Council-relevant: the chair, and a deputy while deputies sit in the school parents' council.
bool RatsRelevant(const TElternschaft& elternschaft, bool stellvertreter) {
    return elternschaft.Funktion() == efVorsitzender || (stellvertreter && elternschaft.Funktion() == efStellV);
}

// Finds the person's first council entry that is not marked as deleted, or null. Persons are
// compared by OID, because a council entry holds its own object for the person. A deleted entry
// does not count, so a person can be entered anew beside it.
TElternschaft* OffeneSchulelternschaft(TSchulelternschaftenListe& liste, const TOID& verantwortlicherId) {
    for (TSchulelternschaft* e : liste)
        if (!e->Deleted() && e->Verantwortlicher() && e->Verantwortlicher()->OID() == verantwortlicherId)
            return e;
    return nullptr;
}

} // namespace

// Builds the pages first, then the reports menu, and applies the rights last: CheckRechte reaches
// into both list menus, the reports menu and the parents' frame, which must all exist by then.
TGruppeEditFrame::TGruppeEditFrame(IUserInteraction* user)
    : TDetailFrame(user), FSortierung(std::make_unique<TStrukturSortierung>()) {
    setObjectName(QStringLiteral("GruppeEditFrame"));
    SetHelpContext(71);
    resize(560, 470);
    // KonferenzTeilnehmerHinzufuegen runs the picker only through this callable, so the modal
    // dialog can be replaced. True means that the selection was confirmed.
    PersonenWaehlen = [](TPersonSelectForm& picker) { return picker.exec() == mrOk; };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcKlasse = new QTabWidget(this);
    pcKlasse->setObjectName(QStringLiteral("pcKlasse"));
    layout->addWidget(pcKlasse);

    tsAllgemein = new QWidget;
    tsAllgemein->setObjectName(QStringLiteral("tsAllgemein"));
    tsAllgemein->setProperty("HelpContext", 90);
    pcKlasse->addTab(tsAllgemein, QStringLiteral("Allgemein &1"));
    BuildAllgemein(tsAllgemein);

    tsElternschaft = new QWidget;
    tsElternschaft->setObjectName(QStringLiteral("tsElternschaft"));
    tsElternschaft->setProperty("HelpContext", 73);
    pcKlasse->addTab(tsElternschaft, QStringLiteral("Elternschaft &2"));
    auto* elternLayout = new QVBoxLayout(tsElternschaft);
    frmElternschaft = new TElternschaftenFrame(TElternschaftenLayout::Gruppe, tsElternschaft);
    frmElternschaft->setObjectName(QStringLiteral("frmElternschaft"));
    frmElternschaft->SetController(&ObjectAwarenessController());
    elternLayout->addWidget(frmElternschaft);

    tsKlassenkonferenz = new QWidget;
    tsKlassenkonferenz->setObjectName(QStringLiteral("tsKlassenkonferenz"));
    tsKlassenkonferenz->setProperty("HelpContext", 74);
    pcKlasse->addTab(tsKlassenkonferenz, QStringLiteral("Klassenkonferenz &3"));
    BuildKlassenkonferenz(tsKlassenkonferenz);

    tsSchuelervertretungen = new QWidget;
    tsSchuelervertretungen->setObjectName(QStringLiteral("tsSchuelervertretungen"));
    tsSchuelervertretungen->setProperty("HelpContext", 75);
    pcKlasse->addTab(tsSchuelervertretungen, QStringLiteral("Schülervertretung &4"));
    auto* svLayout = new QVBoxLayout(tsSchuelervertretungen);
    JGDGruppenfunktionsFrame1 = new TJGDGruppenfunktionsFrame(tsSchuelervertretungen);
    JGDGruppenfunktionsFrame1->setObjectName(QStringLiteral("JGDGruppenfunktionsFrame1"));
    svLayout->addWidget(JGDGruppenfunktionsFrame1);

    // The reports menu: a right click on the page control or on the first two pages.
    FBerichtePopup = new TFrameBerichtePopup(
        *this, {pcKlasse->tabBar(), tsAllgemein, tsElternschaft}, [this] { return GetMainView(); },
        GruppeFrameBerichte());

    // Connected after the pages were added, since QTabWidget already reports a change of page when
    // it gets its first one.
    connect(pcKlasse, &QTabWidget::currentChanged, this, &TGruppeEditFrame::SeiteGezeigt);
    pcKlasse->setCurrentIndex(0);
    CheckRechte();
    hide();
}

TGruppeEditFrame::~TGruppeEditFrame() {
    // Errors while the frame lets go of its group are dropped.
    try {
        // A destructor must not let an exception out, as that would end the program; hence the
        // catch around this call.
        SetContent(nullptr);
    } catch (...) {
    }
}

// Builds the general page: an upper area whose fields sit at fixed coordinates, and below it the
// tree of subject presets, which takes the remaining height. A new field in the upper area needs a
// free place chosen by hand.
void TGruppeEditFrame::BuildAllgemein(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* oben = new QWidget(page);
    oben->setObjectName(QStringLiteral("pnlOben"));
    // No layout manages this area, so its height must cover the lowest control: Standort ends at
    // 192 + 23 = 215 and the properties box at 70 + 150 = 220.
    oben->setMinimumHeight(226);
    TObjectAwarenessController& c = ObjectAwarenessController();
    oaeBezeichnung = FrameFeld<TObjectAwareLabeledEdit>(oben, c, "oaeBezeichnung", QStringLiteral("&Bezeichnung"),
                                                        QStringLiteral("Bezeichnung"), 8, 24, 150);
    oaeJahrgangsstufe = FrameFeld<TObjectAwareLabeledIntEdit>(
        oben, c, "oaeJahrgangsstufe", QStringLiteral("&Jahrgangsstufe"), QStringLiteral("Jahrgangsstufe"), 168, 24, 90);
    // The year decides whether the Eingangsstufe box can be used, so the box follows each change
    // of this field and not only a change of group.
    connect(oaeJahrgangsstufe, &TObjectAwareLabeledIntEdit::OnAfterDataChanged, this,
            &TGruppeEditFrame::EingangsstufeAktivieren);
    oaeRaum = FrameFeld<TObjectAwareLabeledEdit>(oben, c, "oaeRaum", QStringLiteral("&Raum"), QStringLiteral("Raum"),
                                                 268, 24, 90);

    // The common count panel: the female count (icon 10), then the male one (icon 11).
    pnlAnzahl = new TAnzahlPanel(QStringLiteral("pnlAnzahl"), QStringLiteral("Anzahl Schüler:"),
                                 QStringLiteral("lblAnzahlSchueler"), QStringLiteral("lblAnzahlWeiblich"),
                                 QStringLiteral("lblAnzahlMaennlich"), 10, 11, oben);
    pnlAnzahl->setFrameShape(QFrame::NoFrame);
    panMitAbgaengern = new QLabel(QStringLiteral("mit Abgängern und \r\nbefristet Abwesenden"));
    panMitAbgaengern->setObjectName(QStringLiteral("panMitAbgaengern"));
    panMitAbgaengern->setAlignment(Qt::AlignCenter);
    panMitAbgaengern->setMargin(4);
    // A label paints no background of its own by default; without this the palette colour set
    // below would not show.
    panMitAbgaengern->setAutoFillBackground(true);
    QPalette farbe = panMitAbgaengern->palette();
    farbe.setColor(QPalette::Window, TResDataModule::AbgaengerColor());
    panMitAbgaengern->setPalette(farbe);
    pnlAnzahl->AddRight(panMitAbgaengern);
    pnlAnzahl->setGeometry(368, 4, 330, 60);

    auto* eigenschaften = new QGroupBox(QStringLiteral("Eigenschaften"), oben);
    eigenschaften->setObjectName(QStringLiteral("gbEigenschaften"));
    auto* flags = new QVBoxLayout(eigenschaften);
    flags->setSpacing(2);
    oacbGanztagsunterricht = GruppeFlag(eigenschaften, c, "oacbGanztagsunterricht",
                                        QStringLiteral("&Ganztagsunterricht"), QStringLiteral("Ganztagsunterricht"));
    oacbEingangsstufe = GruppeFlag(eigenschaften, c, "oacbEingangsstufe", QStringLiteral("Eingangsstufe"),
                                   QStringLiteral("Eingangsstufe"));
    oacbIntegrationsklasse = GruppeFlag(eigenschaften, c, "oacbIntegrationsklasse",
                                        QStringLiteral("Integrationsklasse"), QStringLiteral("Integrationsklasse"));
    oacbSprachlernklasse = GruppeFlag(eigenschaften, c, "oacbSprachlernklasse", QStringLiteral("Sprachlernklasse"),
                                      QStringLiteral("Sprachlernklasse"));
    oacbKombiklasse =
        GruppeFlag(eigenschaften, c, "oacbKombiklasse", QStringLiteral("Kombiklasse"), QStringLiteral("Kombiklasse"));
    for (QWidget* box : {static_cast<QWidget*>(oacbGanztagsunterricht), static_cast<QWidget*>(oacbEingangsstufe),
                         static_cast<QWidget*>(oacbIntegrationsklasse), static_cast<QWidget*>(oacbSprachlernklasse),
                         static_cast<QWidget*>(oacbKombiklasse)})
        flags->addWidget(box);
    eigenschaften->setGeometry(368, 70, 190, 150);
    // The copy is read when the signal arrives, not when it is connected, because it changes with
    // the group. Without a copy the value is false and FlagGeaendert asks nothing.
    connect(oacbKombiklasse, &TObjectAwareCheckBox::OnAfterDataChanged, this, [this] {
        FlagGeaendert(oacbKombiklasse, ContentCopy() && static_cast<TGruppe*>(ContentCopy())->Kombiklasse());
    });
    connect(oacbEingangsstufe, &TObjectAwareCheckBox::OnAfterDataChanged, this, [this] {
        FlagGeaendert(oacbEingangsstufe, ContentCopy() && static_cast<TGruppe*>(ContentCopy())->Eingangsstufe());
    });

    oacbLehrer1 = FrameFeld<TObjectAwareLabeledComboBoxEx>(oben, c, "oacbLehrer1", QStringLiteral("&Lehrkraft1"),
                                                           QStringLiteral("Lehrer1"), 8, 80, 350);
    oacbLehrer2 = FrameFeld<TObjectAwareLabeledComboBoxEx>(oben, c, "oacbLehrer2", QStringLiteral("Lehr&kraft2"),
                                                           QStringLiteral("Lehrer2"), 8, 136, 350);
    oacbStandort = FrameFeld<TObjectAwareLabeledComboBoxEx>(oben, c, "oacbStandort", QStringLiteral("&Standort"),
                                                            QStringLiteral("Standort"), 8, 192, 350);
    for (TObjectAwareLabeledComboBoxEx* box : {oacbLehrer1, oacbLehrer2, oacbStandort}) {
        box->SetShowLeerEintrag(true);
        box->SetShowSelectedEintrag(true);
    }
    // Entering a teacher drop-down refreshes the visible teachers.
    for (TObjectAwareLabeledComboBoxEx* box : {oacbLehrer1, oacbLehrer2})
        box->installEventFilter(this);
    layout->addWidget(oben);
    // Reading order: the fields of the left column, then the properties beside them (created before the teachers).
    setTabOrder(oaeRaum, oacbLehrer1);
    setTabOrder(oacbLehrer1, oacbLehrer2);
    setTabOrder(oacbLehrer2, oacbStandort);
    setTabOrder(oacbStandort, oacbGanztagsunterricht);

    auto* label = new QLabel(QStringLiteral("&Fächervorgaben"), page);
    label->setObjectName(QStringLiteral("lblFaechervorgaben"));
    layout->addWidget(label);
    vstFachVorgaben = new TObjectAwareVirtualStringTree(page);
    vstFachVorgaben->setObjectName(QStringLiteral("vstFachVorgaben"));
    label->setBuddy(vstFachVorgaben);
    vstFachVorgaben->SetColumns(
        {QStringLiteral("Fach"), QStringLiteral("von"), QStringLiteral("bis"), QStringLiteral("Typ")});
    vstFachVorgaben->SetFieldName(QStringLiteral("FachVorgaben"));
    vstFachVorgaben->SetController(&c);
    vstFachVorgaben->header()->setVisible(true);
    vstFachVorgaben->header()->resizeSection(0, 200);
    vstFachVorgaben->header()->resizeSection(1, 50);
    vstFachVorgaben->header()->resizeSection(2, 50);
    vstFachVorgaben->setContextMenuPolicy(Qt::CustomContextMenu);
    FSortierung->Setze(vstFachVorgaben, 1);
    // Without a preset the text stays as it was handed in. The last column gets a text only for a
    // foreign language subject, matching the cells that OnEditing opens and OnPaintText leaves
    // white.
    vstFachVorgaben->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        auto* vorgabe = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, node));
        if (!vorgabe)
            return;
        TFach* fach = vorgabe->GetFach();
        if (column == 0)
            text = fach ? fach->Bezeichnung() : QString();
        else if (column == 1)
            text = QString::number(vorgabe->Von());
        else if (column == 2)
            text = QString::number(vorgabe->Bis());
        else if (column == 3 && fach && fach->Kategorie() == fkFremdsprache)
            text = StrukturFremdsprachenTypen().value(int(vorgabe->FremdsprachenTyp()));
    };
    // The language type can be edited only after a foreign language was chosen in the first
    // column; a preset without a subject therefore offers columns 0 to 2.
    vstFachVorgaben->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, bool& allowed) {
        auto* vorgabe = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, node));
        allowed = RechtErlaubt(RechteProvider(), 3) && vorgabe &&
                  ((column >= 0 && column <= 2) ||
                   (column == 3 && vorgabe->GetFach() && vorgabe->GetFach()->Kategorie() == fkFremdsprache));
    };
    // Each editor gets the preset and the name of the property it edits. A node without a preset
    // gets no editor.
    vstFachVorgaben->OnCreateEditor = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                             std::shared_ptr<IVTEditLink>& link) {
        auto* vorgabe = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, node));
        if (!vorgabe)
            return;
        if (column == 0) {
            // The link keeps only a plain pointer to this list, so the list is a member that
            // outlives the callback; OnEdited releases it when the edit is over.
            FFaecher = std::make_unique<TFaecherListe>();
            // The subjects belong to the school. If this list owned them, releasing it after an
            // edit would delete them.
            FFaecher->SetOwnsObjects(false);
            if (TSchule* schule = AppData().Schule())
                for (TFach* fach : *schule->Faecher())
                    if (fach->Ausgewaehlt())
                        static_cast<TtiObjectList*>(FFaecher.get())->Add(static_cast<TtiObject*>(fach));
            link = std::make_shared<TQueryComboListEditLink>(FFaecher.get(), QStringLiteral("Bezeichnung"), vorgabe,
                                                             QStringLiteral("Fach"), false);
        } else if (column == 1 || column == 2) {
            link =
                std::make_shared<TStringEditLink>(vorgabe, column == 1 ? QStringLiteral("Von") : QStringLiteral("Bis"));
        } else if (column == 3) {
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(StrukturFremdsprachenTypen()), vorgabe,
                                                         QStringLiteral("FremdsprachenTyp"), false);
        }
    };
    vstFachVorgaben->OnEdited = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int) {
        FFaecher.reset();
        // The whole row is repainted, since a new subject also decides the text and the grey of
        // the language type cell.
        tree.RepaintNode(node);
    };
    vstFachVorgaben->OnPaintText = [this](TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) {
        FSortierung->Faerben(tree, paint);
        auto* vorgabe = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, paint.Node));
        // Greys the language type cell wherever OnEditing refuses it for want of a foreign
        // language. The two conditions must be changed together.
        if (paint.Option && paint.Column == 3 && vorgabe &&
            !(vorgabe->GetFach() && vorgabe->GetFach()->Kategorie() == fkFremdsprache))
            paint.Option->backgroundBrush = QColor(Qt::lightGray);
    };
    // Orders two presets by the clicked column. Nodes without a preset compare as equal, and a
    // preset without a subject sorts under an empty name. The numeric columns return a difference,
    // of which the sign gives the order: from 5 against from 7 gives -2.
    vstFachVorgaben->OnCompareNodes = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b,
                                             int column, int& result) {
        auto* va = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, a));
        auto* vb = qobject_cast<TFachVorgabe*>(GruppeKnotenObjekt(tree, b));
        result = 0;
        if (!va || !vb)
            return;
        // Empty entries first in either direction.
        if (va->IsEmpty() || vb->IsEmpty()) {
            // Two empty presets are ordered by OID, the larger one first when ascending: 7 against
            // 9 gives 1. With one empty preset the sign is turned for a descending sort, so that
            // the reversal of the order cancels out: an empty first preset gives -1 ascending and
            // 1 descending.
            if (va->IsEmpty() && vb->IsEmpty())
                result = vb->OID().AsInteger() > va->OID().AsInteger() ? 1 : -1;
            else
                result = (va->IsEmpty() ? -1 : 1) * (FSortierung->Absteigend(&tree) ? -1 : 1);
            return;
        }
        if (column == 0)
            result = QString::compare(va->GetFach() ? va->GetFach()->Bezeichnung() : QString(),
                                      vb->GetFach() ? vb->GetFach()->Bezeichnung() : QString(), Qt::CaseInsensitive);
        else if (column == 1)
            result = va->Von() - vb->Von();
        else if (column == 2)
            result = va->Bis() - vb->Bis();
        else if (column == 3)
            result = int(va->FremdsprachenTyp()) - int(vb->FremdsprachenTyp());
    };
    // The third argument tells whether the column can be sorted; columns 0 to 3 are those that
    // OnCompareNodes knows.
    vstFachVorgaben->OnHeaderClick = [this](TObjectAwareVirtualIdTree& tree, int column) {
        FSortierung->Klick(tree, column, column >= 0 && column <= 3);
    };
    vstFachVorgaben->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { NeueFachvorgabe(); };

    pmFachVorgaben = new QMenu(this);
    pmFachVorgaben->setObjectName(QStringLiteral("pmFachVorgaben"));
    miNeueFachvorgabe = pmFachVorgaben->addAction(QStringLiteral("Neue Fachvorgabe"));
    miNeueFachvorgabe->setObjectName(QStringLiteral("miNeueFachvorgabe"));
    miNeueFachvorgabe->setProperty("Tag", 3);
    // The conference list uses the same keys. Both actions are limited to their own tree and its
    // children, so that the shortcut stays unambiguous within the frame.
    miNeueFachvorgabe->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miNeueFachvorgabe->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstFachVorgaben->addAction(miNeueFachvorgabe);
    miFachvorgabeEntfernen = pmFachVorgaben->addAction(QStringLiteral("Fachvorgabe entfernen"));
    miFachvorgabeEntfernen->setObjectName(QStringLiteral("miFachvorgabeEntfernen"));
    miFachvorgabeEntfernen->setProperty("Tag", 3);
    connect(miNeueFachvorgabe, &QAction::triggered, this, &TGruppeEditFrame::NeueFachvorgabe);
    connect(miFachvorgabeEntfernen, &QAction::triggered, this, &TGruppeEditFrame::FachvorgabeEntfernen);
    // The callback renews the state of the remove action from the current selection, as the menu
    // does when it opens. SetzeRecht comes last, so that a selected preset does not enable the
    // action against the user's rights.
    EntfTasteFuerListe(*vstFachVorgaben, *miFachvorgabeEntfernen, [this] {
        auto* vorgabe =
            qobject_cast<TFachVorgabe*>(vstFachVorgaben->GetNodeObject(vstFachVorgaben->GetFirstSelected()));
        miFachvorgabeEntfernen->setEnabled(vorgabe && !vorgabe->Deleted());
        SetzeRecht(*miFachvorgabeEntfernen);
    });
    // The items are judged at each opening, because CheckRechte enables them without regard to the
    // selection. Adding needs a group, removing needs a selected preset that is not yet deleted.
    connect(vstFachVorgaben, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* vorgabe =
            qobject_cast<TFachVorgabe*>(vstFachVorgaben->GetNodeObject(vstFachVorgaben->GetFirstSelected()));
        miNeueFachvorgabe->setEnabled(Gruppe() != nullptr);
        miFachvorgabeEntfernen->setEnabled(vorgabe && !vorgabe->Deleted());
        SetzeRecht(*miNeueFachvorgabe);
        SetzeRecht(*miFachvorgabeEntfernen);
        // The position comes in coordinates of the viewport, not of the tree with its header, so
        // it must be mapped from there.
        pmFachVorgaben->popup(vstFachVorgaben->viewport()->mapToGlobal(at));
    });
    layout->addWidget(vstFachVorgaben, 1);
}

// Builds the conference page: a tree of memberships with editors for function and dates, and a
// menu for adding and removing members. The tree is bound by field name; its rows are refreshed in
// SeiteGezeigt once the memberships are read.
void TGruppeEditFrame::BuildKlassenkonferenz(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    vstKlassenkonferenz = new TObjectAwareVirtualStringTree(page);
    vstKlassenkonferenz->setObjectName(QStringLiteral("vstKlassenkonferenz"));
    vstKlassenkonferenz->SetColumns(
        {QStringLiteral("Name"), QStringLiteral("Funktion"), QStringLiteral("Von"), QStringLiteral("Bis")});
    vstKlassenkonferenz->SetFieldName(QStringLiteral("Klassenkonferenzteilnahmen"));
    vstKlassenkonferenz->SetController(&ObjectAwarenessController());
    vstKlassenkonferenz->AutoEmptyDelete = false;
    vstKlassenkonferenz->header()->setVisible(true);
    vstKlassenkonferenz->header()->resizeSection(0, 220);
    vstKlassenkonferenz->header()->resizeSection(1, 120);
    vstKlassenkonferenz->setContextMenuPolicy(Qt::CustomContextMenu);
    vstKlassenkonferenz->OnInitNode = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
        // With leavers hidden only the memberships active today are rows.
        auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(GruppeKnotenObjekt(tree, node));
        // The row is only hidden; the membership stays in the group's list.
        if (teilnahme && AppData().AbgaengerAusblenden() && !teilnahme->Aktiv())
            tree.SetVisible(node, false);
    };
    vstKlassenkonferenz->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                        QString& text) {
        auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(GruppeKnotenObjekt(tree, node));
        if (!teilnahme)
            return;
        if (column == 0)
            text = TeilnehmerCaption(teilnahme->Person());
        else if (column == 1)
            text = StrukturFunktionsNamen().value(int(teilnahme->Funktion()));
        else if (column == 2)
            text = StrukturDatum(teilnahme->Von());
        else if (column == 3)
            text = StrukturDatum(teilnahme->Bis());
    };
    // The name in column 0 is never editable. To put another person in its place, the membership
    // is removed and a new one added.
    vstKlassenkonferenz->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                        bool& allowed) {
        allowed = RechtErlaubt(RechteProvider(), 3) && GruppeKnotenObjekt(tree, node) && column >= 1 && column <= 3;
    };
    // The function is picked from a fixed list of names, the dates through a date editor; both
    // work on the membership object of the row.
    vstKlassenkonferenz->OnCreateEditor = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                             std::shared_ptr<IVTEditLink>& link) {
        TtiObject* teilnahme = GruppeKnotenObjekt(tree, node);
        if (!teilnahme)
            return;
        if (column == 1)
            link = std::make_shared<TIndexComboEditLink>(StrukturIndexItems(StrukturFunktionsNamen()), teilnahme,
                                                         QStringLiteral("Funktion"), true);
        else if (column == 2 || column == 3)
            link = std::make_shared<TDateTimeComboEditLink>(teilnahme, column == 2 ? QStringLiteral("Von")
                                                                                   : QStringLiteral("Bis"));
    };
    vstKlassenkonferenz->OnCompareNodes = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b,
                                             int column, int& result) {
        auto* ta = qobject_cast<TKonferenzteilnahme*>(GruppeKnotenObjekt(tree, a));
        auto* tb = qobject_cast<TKonferenzteilnahme*>(GruppeKnotenObjekt(tree, b));
        // Nodes without a membership compare as equal, so they do not influence the order.
        result = ta && tb ? TeilnahmenVergleich(*ta, *tb, 1, 2, 3, column) : 0;
    };
    vstKlassenkonferenz->OnHeaderClick = [this](TObjectAwareVirtualIdTree& tree, int column) {
        FSortierung->Klick(tree, column, column >= 0 && column <= 3);
    };
    vstKlassenkonferenz->OnPaintText = [this](TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) {
        FSortierung->Faerben(tree, paint);
    };

    pmKlassenkonferenz = new QMenu(this);
    pmKlassenkonferenz->setObjectName(QStringLiteral("pmKlassenkonferenz"));
    miTeilnehmerHinzufuegen = pmKlassenkonferenz->addAction(QStringLiteral("Teilnehmer hinzufügen..."));
    miTeilnehmerHinzufuegen->setObjectName(QStringLiteral("miTeilnehmerHinzufuegen"));
    miTeilnehmerHinzufuegen->setProperty("Tag", 3);
    miTeilnehmerHinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miTeilnehmerHinzufuegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstKlassenkonferenz->addAction(miTeilnehmerHinzufuegen);
    miTeilnehmerEntfernen = pmKlassenkonferenz->addAction(QStringLiteral("Teilnehmer entfernen"));
    miTeilnehmerEntfernen->setObjectName(QStringLiteral("miTeilnehmerEntfernen"));
    miTeilnehmerEntfernen->setProperty("Tag", 3);
    connect(miTeilnehmerHinzufuegen, &QAction::triggered, this, &TGruppeEditFrame::KonferenzTeilnehmerHinzufuegen);
    connect(miTeilnehmerEntfernen, &QAction::triggered, this, &TGruppeEditFrame::KonferenzTeilnehmerEntfernen);
    EntfTasteFuerListe(*vstKlassenkonferenz, *miTeilnehmerEntfernen, [this] { TeilnehmerRechte(); });
    connect(vstKlassenkonferenz, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        TeilnehmerRechte();
        pmKlassenkonferenz->popup(vstKlassenkonferenz->viewport()->mapToGlobal(at));
    });
    layout->addWidget(vstKlassenkonferenz);
}

// Shared by the delete key and the context menu, so both judge the selection alike. The rights are
// applied after the enabled states, which would otherwise override them.
void TGruppeEditFrame::TeilnehmerRechte() {
    auto* teilnahme =
        qobject_cast<TKonferenzteilnahme*>(vstKlassenkonferenz->GetNodeObject(vstKlassenkonferenz->GetFirstSelected()));
    miTeilnehmerHinzufuegen->setEnabled(Gruppe() != nullptr);
    miTeilnehmerEntfernen->setEnabled(teilnahme && !teilnahme->Deleted());
    SetzeRecht(*miTeilnehmerHinzufuegen);
    SetzeRecht(*miTeilnehmerEntfernen);
}

TGruppe* TGruppeEditFrame::Gruppe() const {
    return static_cast<TGruppe*>(Content());
}

const QMetaObject& TGruppeEditFrame::ContentClass() const {
    return TGruppe::staticMetaObject;
}

QString TGruppeEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Daten der Gruppe geändert. Wollen Sie die Änderungen speichern?");
}

// Runs at construction and whenever a main view is set. It also passes the check on to the
// parents' frame and the editors of this frame; the menu items are later narrowed by the selection
// when their menu opens.
void TGruppeEditFrame::CheckRechte() {
    // Every item is enabled again before the pass, so that a new login's rights decide afresh.
    for (QMenu* menu : {pmFachVorgaben, pmKlassenkonferenz, FBerichtePopup->pmBerichte()}) {
        for (QAction* action : menu->actions())
            action->setEnabled(true);
        SetzeRecht(*menu);
    }
    frmElternschaft->CheckRechte();
    EditorenNurLesen(*this);
}

void TGruppeEditFrame::SetMainView(IMainView* mainView) {
    TDetailFrame::SetMainView(mainView);
    CheckRechte();
}

// Prepares a different group before the base class takes it over, then settles which page is
// shown. The same group set again skips the preparation, and null only empties the frame.
void TGruppeEditFrame::SetContent(TtiObject* value) {
    if (auto* neu = qobject_cast<TGruppe*>(value); neu && neu != Content()) {
        // Before the copy is taken: a new group's kind of class follows its branch; the presets are read.
        neu->InitialisiereKlassenverbandart();
        // A new group has no stored presets yet. For a stored one they must be in the list before
        // the copy is made, or the copy would lack them.
        if (neu->ObjectState() != posCreate)
            ReadIfEmpty(*neu->FachVorgaben());
    }
    TDetailFrame::SetContent(value);
    // The note says that the counts include leavers and pupils absent for a time, so it is shown
    // only while neither the hiding of leavers nor a filter is active.
    panMitAbgaengern->setVisible(!(AppData().AbgaengerAusblenden() || AppData().FilterAktiv()));
    if (!Gruppe())
        return;
    // A new group starts on the general page, whichever page the previous group was viewed on.
    if (IstNeu())
        pcKlasse->setCurrentIndex(0);
    // Called directly, because the tab widget signals only a change of index. When the next group
    // opens on the same page, no signal comes and that page's lists would not be loaded.
    SeiteGezeigt(pcKlasse->currentIndex());
}

// Empties the three drop-downs before filling them, so entries do not pile up from group to group.
// Without a group it also detaches the pupils' frame and hides the counts.
void TGruppeEditFrame::FillContent() {
    TGruppe* gruppe = Gruppe();
    for (TObjectAwareLabeledComboBoxEx* box : {oacbLehrer1, oacbLehrer2, oacbStandort})
        box->clear();
    if (!gruppe) {
        JGDGruppenfunktionsFrame1->SetContent(nullptr);
        pnlAnzahl->hide();
        return;
    }
    // Keeps the two flags as they were when the group was loaded. IstGeaendert and SaveContent
    // both pass them on, as the group itself already carries the edited values.
    fJahrgangsdatenStand = {gruppe->Kombiklasse(), gruppe->Eingangsstufe()};
    LehrerFuellen();
    if (TStandortListe* standorte = AppData().StandortListe()) {
        // The main site is represented by a null object, so choosing it leaves the group without a
        // site of its own.
        oacbStandort->AddObject(QStringLiteral("Hauptstandort"), nullptr);
        for (TStandort* standort : *standorte)
            oacbStandort->AddObject(standort->Caption(), standort);
        oacbStandort->SetObjects(standorte);
    }
    ZeigeAnzahl();
}

// Reads the teachers only if the list is still empty and then renews the visible list. The entries
// cover all teachers not deleted, so a teacher already assigned has an entry, while SetObjects
// receives the visible list, which eventFilter renews later.
void TGruppeEditFrame::LehrerFuellen() {
    if (AppData().LehrerListe()->ObjectState() == posEmpty)
        AppData().ReadLehrerListe();
    AppData().AktualisiereLehrerListeSichtbar();
    for (TObjectAwareLabeledComboBoxEx* box : {oacbLehrer1, oacbLehrer2}) {
        // The blank entry with a null object stands for no teacher.
        box->AddObject(QString(), nullptr);
        for (TLehrer* lehrer : *AppData().LehrerListe())
            if (!lehrer->Deleted())
                box->AddObject(lehrer->Caption(), lehrer);
        box->SetObjects(AppData().LehrerListeSichtbar());
    }
}

void TGruppeEditFrame::ZeigeAnzahl() {
    TGruppe* gruppe = Gruppe();
    pnlAnzahl->setVisible(gruppe != nullptr);
    if (gruppe)
        pnlAnzahl->Setze(gruppe->AnzahlSchueler(), gruppe->AnzahlSchuelerWeiblich(), gruppe->AnzahlSchuelerMaennlich());
}

// Also called with null to release the controls, as Zuruecksetzen does; then nothing more is to be
// done. After a real binding the dependent check box and the sort order of the presets have to be
// set again.
void TGruppeEditFrame::BindControls(TBaseObject* object) {
    TDetailFrame::BindControls(object);
    if (!object)
        return;
    EingangsstufeAktivieren();
    FSortierung->Anwenden(*vstFachVorgaben);
}

// Usable for years below 4: year 3 enables the box, year 4 disables it. Only the control is
// switched here; a flag that is already set stays in the group.
void TGruppeEditFrame::EingangsstufeAktivieren() {
    TGruppe* gruppe = Gruppe();
    if (gruppe)
        oacbEingangsstufe->setEnabled(gruppe->Jahrgangsstufe() < 4);
}

// Asks before one of the two flags is given up. It acts only if the box is now unchecked while the
// copy still has the flag, so setting a flag, or clearing one that was set since the copy was
// made, raises no question.
void TGruppeEditFrame::FlagGeaendert(TObjectAwareCheckBox* box, bool kopieWert) {
    TGruppe* gruppe = Gruppe();
    if (!gruppe || box->isChecked() || !kopieWert)
        return;
    const TUserAnswer antwort =
        User().Ask(QString(),
                   QStringLiteral("Wollen Sie wirklich alle Kombiklassen- bzw. Eingangstufendaten für die Gruppe ") +
                       gruppe->Bezeichnung() + QStringLiteral(" löschen?") +
                       QStringLiteral("\r\n(Aktion wird mit dem Speichern ausgeführt.)"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No, TUserMessageKind::Warning);
    // Yes leaves the flag cleared; nothing is deleted here, since that is left to saving. No is
    // the preset answer and leads to the restoring below.
    if (antwort == TUserAnswer::Yes)
        return;
    // The group already holds the cleared value, so it is set back there first; SetData then
    // brings the box in line with the group.
    if (box == oacbKombiklasse)
        gruppe->SetKombiklasse(true);
    else
        gruppe->SetEingangsstufe(true);
    box->SetData();
}

// The visible teachers may have changed since the group was loaded, so they are renewed when a
// drop-down gets the focus. The event is passed on, as swallowing it would disturb the focus
// handling.
bool TGruppeEditFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == oacbLehrer1 || watched == oacbLehrer2))
        AppData().AktualisiereLehrerListeSichtbar();
    return TDetailFrame::eventFilter(watched, event);
}

// Loads lists only for the page being shown, which keeps opening a group quick. New groups skip
// the reading, having nothing stored. Calling it again is harmless for the parents and the
// conference: lists that are already read are not read again, so unsaved entries stay.
void TGruppeEditFrame::SeiteGezeigt(int index) {
    TGruppe* gruppe = Gruppe();
    if (!gruppe)
        return;
    QWidget* seite = pcKlasse->widget(index);
    if (seite == tsElternschaft) {
        if (!IstNeu()) {
            // Acts for the enclosing block only: the parents are read without addresses and
            // contacts, and the former mode returns at its end.
            const TLesemodus ohneAdressen(ELesemodus::AdressenKontakte, false);
            // The copy was made before this list was read and must receive it as well.
            // ElternschaftAbgleichen looks up a parent's former function there and would otherwise
            // find no entry.
            if (ReadIfEmpty(*gruppe->Elternschaften()))
                if (auto* kopie = static_cast<TGruppe*>(ContentCopy()))
                    kopie->Elternschaften()->Assign(*gruppe->Elternschaften());
        }
        frmElternschaft->Aktualisieren();
    } else if (seite == tsKlassenkonferenz) {
        // As with the parents, the copy takes over the list only right after it was read. Later
        // visits to the page leave the copy alone, so it keeps the stored state while the group is
        // edited.
        if (!IstNeu() && ReadIfEmpty(*gruppe->Klassenkonferenzteilnahmen())) {
            if (auto* kopie = static_cast<TGruppe*>(ContentCopy()))
                kopie->Klassenkonferenzteilnahmen()->Assign(*gruppe->Klassenkonferenzteilnahmen());
        }
        vstKlassenkonferenz->SetData();
        // Applied after SetData, which renews the rows from the list.
        FSortierung->Anwenden(*vstKlassenkonferenz);
    } else if (seite == tsSchuelervertretungen) {
        JGDGruppenfunktionsFrame1->SetContent(gruppe);
        if (auto* kopie = static_cast<TGruppe*>(ContentCopy()))
            kopie->JGDSListeForKlassensprecher()->Assign(*gruppe->JGDSListeForKlassensprecher());
    }
}

// A change can lie in three places: in the group's own objects, in the two flags compared with the
// state at loading, and in the pupils' frame. The last is asked only if it holds this very group,
// since it gets the group when its page is shown and may still hold another one.
bool TGruppeEditFrame::IstGeaendert() {
    TGruppe* gruppe = Gruppe();
    if (!gruppe)
        return false;
    return gruppe->Dirty() || TGruppeSpeicherung::JahrgangsdatenOffen(*gruppe, fJahrgangsdatenStand) ||
           (JGDGruppenfunktionsFrame1->Content() == gruppe && JGDGruppenfunktionsFrame1->IstGeaendert());
}

// The group's list owns the new preset. SetData must follow, so that the tree has a row for it
// before the last visible row is looked up and its subject cell opened for editing.
void TGruppeEditFrame::NeueFachvorgabe() {
    TGruppe* gruppe = Gruppe();
    if (!gruppe)
        return;
    std::unique_ptr<TFachVorgabe> vorgabe = TBaseObject::CreateNew<TFachVorgabe>();
    gruppe->FachVorgaben()->Add(std::move(vorgabe));
    vstFachVorgaben->SetDisableIsEmptyDeleteOnNextExit(true);
    vstFachVorgaben->EndEditNode();
    vstFachVorgaben->SetData();
    if (TVirtualNode* letzter = vstFachVorgaben->GetLastVisible()) {
        vstFachVorgaben->setFocus();
        vstFachVorgaben->SetFocusedNode(letzter);
        vstFachVorgaben->EditNode(letzter, 0);
    }
}

// Marks the preset as deleted and hides its row. The object stays in the group's list, where
// saving still finds it; taking it out here would lose the deletion.
void TGruppeEditFrame::FachvorgabeEntfernen() {
    TVirtualNode* node = vstFachVorgaben->GetFirstSelected();
    auto* vorgabe = qobject_cast<TFachVorgabe*>(vstFachVorgaben->GetNodeObject(node));
    if (!vorgabe || vorgabe->Deleted())
        return;
    vorgabe->SetDeleted(true);
    vstFachVorgaben->SetVisible(node, false);
}

// Adds the chosen persons as conference members. Cancelling the picker changes nothing.
void TGruppeEditFrame::KonferenzTeilnehmerHinzufuegen() {
    TGruppe* gruppe = Gruppe();
    if (!gruppe)
        return;
    // The picker gets the address of this OID, so the variable is declared before it and outlives
    // it.
    const TOID ebene = gruppe->OID();
    TPersonSelectForm picker(window(), &ebene, paAlleInGruppe);
    if (!PersonenWaehlen(picker))
        return;
    TKlassenkonferenzTeilnahmenListe* liste = gruppe->Klassenkonferenzteilnahmen();
    for (int i = 0; i < picker.SelectedPersons()->Count(); ++i) {
        auto* person = qobject_cast<TPerson*>(picker.SelectedPersons()->Items(i));
        // Objects that are not persons and those who already take part are passed over. The test
        // uses the list as it grows in this loop.
        if (!person || liste->NimmtTeil(person))
            continue;
        std::unique_ptr<TKlassenkonferenzTeilnahme> teilnahme = TBaseObject::CreateNew<TKlassenkonferenzTeilnahme>();
        std::unique_ptr<TPerson> teilnehmer;
        // The membership owns its person, while the picked object belongs elsewhere and must not
        // be handed over. So a TVerantwortlicher is read anew by its OID, and other persons are
        // copied.
        if (qobject_cast<TVerantwortlicher*>(person)) {
            teilnehmer = NachKennungGelesen<TVerantwortlicher>(person->OID());
        } else {
            teilnehmer = TKonferenzteilnahmenListe::PersonenKopie(*person);
        }
        // Only the membership is new. Its person exists already and is therefore carried as
        // unchanged.
        AlsUnveraendertFuehren(*teilnehmer);
        teilnahme->SetPerson(std::move(teilnehmer));
        liste->Add(std::move(teilnahme));
    }
    vstKlassenkonferenz->SetData();
    FSortierung->Anwenden(*vstKlassenkonferenz);
}

// Works like FachvorgabeEntfernen: the membership is marked and its row hidden, but it stays in
// the list. The test for Deleted makes a second call do nothing.
void TGruppeEditFrame::KonferenzTeilnehmerEntfernen() {
    TVirtualNode* node = vstKlassenkonferenz->GetFirstSelected();
    auto* teilnahme = qobject_cast<TKonferenzteilnahme*>(vstKlassenkonferenz->GetNodeObject(node));
    if (!teilnahme || teilnahme->Deleted())
        return;
    teilnahme->SetDeleted(true);
    vstKlassenkonferenz->SetVisible(node, false);
}

// Carries changes of the group's parent representatives over to the school parents' council of its
// branch. It marks or adds entries in the council's list but saves nothing itself, and returns
// whether that list was altered. Without a group or a branch there is no council to adjust.
bool TGruppeEditFrame::ElternschaftAbgleichen() {
    TGruppe* gruppe = Gruppe();
    TSchulgliederung* gliederung = gruppe ? gruppe->GetSchulgliederung() : nullptr;
    if (!gliederung)
        return false;
    // The branch decides whether deputies sit in the council. If not, a new deputy gets no entry,
    // while a new chair does.
    const bool stellvertreter = gliederung->StellvertreterInSchulElternRat();
    TGruppenelternschaftenListe* eigene = gruppe->Elternschaften();
    auto* kopie = static_cast<TGruppe*>(ContentCopy());
    // Only changed entries matter; a list that is unread holds none.
    bool betroffen = false;
    for (TGruppenelternschaft* e : *eigene)
        if (e->ObjectState() == posCreate || e->ObjectState() == posUpdate || e->ObjectState() == posDelete)
            betroffen = true;
    // Leaves before the council's list is touched, so a save without changed parents does not
    // cause it to be read.
    if (!betroffen)
        return false;
    TSchulelternschaftenListe* rat = gliederung->Elternschaften();
    ReadIfEmpty(*rat);
    bool geaendert = false;
    for (TGruppenelternschaft* e : *eigene) {
        TVerantwortlicher* v = e->Verantwortlicher();
        if (!v)
            continue;
        const TPerObjectState zustand = e->ObjectState();
        const bool relevant = RatsRelevant(*e, stellvertreter);
        if ((zustand == posCreate || zustand == posUpdate) && relevant) {
            // A person with an open entry gets no second one. So a deputy who becomes chair, where
            // deputies count as well, keeps the existing entry.
            if (!OffeneSchulelternschaft(*rat, v->OID())) {
                std::unique_ptr<TSchulelternschaft> neu = TBaseObject::CreateNew<TSchulelternschaft>();
                // The council entry gets its own object of the person, read by OID, since the one
                // in the group's list is owned there.
                neu->SetVerantwortlicher(NachKennungGelesen<TVerantwortlicher>(v->OID()));
                neu->SetGruppeID(gruppe);
                neu->SetGruppenBezeichnung(gruppe->Bezeichnung());
                rat->Add(std::move(neu));
                geaendert = true;
            }
            continue;
        }
        // A deleted representative loses the council entry only if the function held gave a right
        // to it; deleting an ordinary member changes nothing in the council.
        bool austragen = zustand == posDelete && relevant;
        // A changed function needs the former one, which only the copy still knows. A chair who
        // becomes an ordinary member is no longer relevant, but the copy's entry is, so the
        // council entry goes. If neither the old nor the new function counts, nothing happens.
        if (!austragen && zustand == posUpdate && !relevant && kopie) {
            auto* alt = qobject_cast<TElternschaft*>(kopie->Elternschaften()->Find(e->OID()));
            austragen = alt && RatsRelevant(*alt, stellvertreter);
        }
        // The entry is marked as deleted rather than removed, so the deletion is still there to be
        // saved. If the person has no open entry, there is nothing to do.
        if (austragen) {
            if (TElternschaft* imRat = OffeneSchulelternschaft(*rat, v->OID())) {
                imRat->SetDeleted(true);
                geaendert = true;
            }
        }
    }
    return geaendert;
}

// The question whether the group is new must be answered before saving, since AfterSave needs the
// state from before. The council is adjusted here, while the parents' entries still carry their
// states of creation, change or deletion.
void TGruppeEditFrame::BeforeSave() {
    FWarNeu = IstNeu();
    // What it changed is saved with the group, and stays owed while the list is changed.
    ElternschaftAbgleichen();
}

// Saves the pupils' functions first and gives up if they are refused: the result then names the
// cause and reports the group as not saved, and the group's own saving does not start.
TSpeicherErgebnis TGruppeEditFrame::SaveContent() {
    TGruppe* gruppe = Gruppe();
    if (JGDGruppenfunktionsFrame1->Content() == gruppe && JGDGruppenfunktionsFrame1->IstGeaendert() &&
        !JGDGruppenfunktionsFrame1->Speichern()) {
        TSpeicherErgebnis ergebnis;
        ergebnis.Fehlgeschlagen(QStringLiteral("Schülerfunktionen der Gruppe"),
                                QStringLiteral("die Angaben sind nicht gültig"));
        ergebnis.NichtGespeichert(QStringLiteral("Gruppe \"%1\"").arg(gruppe->Bezeichnung()));
        return ergebnis;
    }
    return TGruppeSpeicherung(*gruppe, fJahrgangsdatenStand).Ausfuehren();
}

// Brings the group and its copy to the stored state after saving, and files a new group with its
// branch.
void TGruppeEditFrame::AfterSave() {
    TGruppe* gruppe = Gruppe();
    // The parent body is read again, so that the members' other bodies show what was saved.
    gruppe->Elternschaften()->Clear();
    {
        const TLesemodus ohneAdressen(ELesemodus::AdressenKontakte, false);
        gruppe->Elternschaften()->Read();
    }
    // The copy becomes the new point of comparison and must therefore follow the re-reading of the
    // parents; taken earlier, it would hold the old list.
    ContentCopy()->Assign(*gruppe);
    // The branch's list becomes the owner of a new group here. A group loaded from the store must
    // not be added, as it would then be owned a second time; FWarNeu keeps the two cases apart.
    if (FWarNeu)
        if (TSchulgliederung* gliederung = gruppe->GetSchulgliederung())
            gliederung->Gruppen()->Add(std::unique_ptr<TGruppe>(gruppe));
    frmElternschaft->Aktualisieren();
}

// Discards the edits of the group and of the pupils' frame, then shows the current page afresh.
// The pupils' frame is reset only after the group's list is back in place.
void TGruppeEditFrame::Zuruecksetzen() {
    TGruppe* gruppe = Gruppe();
    if (gruppe) {
        auto* kopie = static_cast<TGruppe*>(ContentCopy());
        TDetailFrame::Zuruecksetzen();
        // The controls are released while the list of pupils' functions is exchanged and bound
        // again afterwards, so that none of them works on entries being replaced.
        BindControls(nullptr);
        // The copy's list is used only in the state posClean; in any other state the group's list
        // is left as it is.
        if (kopie && kopie->JGDSListeForKlassensprecher()->ObjectState() == posClean)
            gruppe->JGDSListeForKlassensprecher()->Assign(*kopie->JGDSListeForKlassensprecher());
        BindControls(gruppe);
        JGDGruppenfunktionsFrame1->Zuruecksetzen();
        SeiteGezeigt(pcKlasse->currentIndex());
    }
    // Runs without a group as well, so the handling of changes starts afresh in either case.
    ResetModifiedHandling();
}
