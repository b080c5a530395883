/*
 * Edits a teacher on two pages: personal data, remark, photo and deployment on the first, dates,
 * hours and subjects on the second. Most fields are bound by name through the shared controller.
 * The deployment ticks are not: FbEinsatzIn notes that they count, and BeforeSave copies them into
 * the teacher's list. SetContent replaces the teacher, fills the catalogues and shows the ticks,
 * in an order that lets the former teacher be settled first. Saving runs through one
 * TLehrerSpeichern per teacher, which outlives a failed attempt.
 */
#include "editing/LehrerEditFrame.h"

#include "base/Format.h"
#include "base/Log.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/EntfTaste.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/AdressenGrid.h"
#include "editing/FormWebcam.h"
#include "editing/FotoPanel.h"
#include "editing/FrameFeld.h"
#include "model/ApplicationData.h"
#include "model/Dienstbezeichnung.h"
#include "model/EinsatzInListe.h"
#include "model/Fach.h"
#include "model/FachStundenListe.h"
#include "model/FaecherListe.h"
#include "model/Lehramt.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerRoutinen.h"
#include "model/LehrerSpeichern.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/RechteProvider.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "shell/DetailFrame.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <cmath>

namespace {

// Asked before the table of hours may be edited and before a deleted teacher's short name is
// handed over.
constexpr int kRechtSchreibenLehrer = 3;
const QColor cSortFarbe(0xF7, 0xF7, 0xF7);

// Creates a tick box bound to the property named by feld. Position and width are pixels on the
// page; the height is always 22.
TObjectAwareCheckBox* LehrerHaken(QWidget* page, TObjectAwarenessController& controller, const char* name,
                                  const QString& caption, const QString& feld, int x, int y, int breite) {
    auto* box = new TObjectAwareCheckBox(page);
    box->setObjectName(QLatin1String(name));
    box->setText(caption);
    box->setGeometry(x, y, breite, 22);
    box->SetFieldName(feld);
    box->SetController(&controller);
    return box;
}

// The catalogue entries not marked deleted, then an empty entry for none.
template <class TListe> void KatalogFuellen(TObjectAwareLabeledComboBox& combo, TListe* liste) {
    // A missing list leaves just the empty entry. The template needs only Count and Items from the
    // list, and Deleted and Bezeichnung from its entries, so catalogues of different classes share
    // it.
    combo.clear();
    if (liste)
        for (int i = 0; i < liste->Count(); ++i)
            if (auto* eintrag = liste->Items(i); !eintrag->Deleted())
                combo.AddObject(eintrag->Bezeichnung(), eintrag);
    combo.AddItem(QString());
}

// A missing school or a missing list of rules counts as 0, which EinsatzInSpalten turns into one
// column.
int RegelnOhneGeloeschte(const TSchule* schule) {
    int anzahl = 0;
    if (schule && schule->SchulformVorgaben())
        for (int i = 0; i < schule->SchulformVorgaben()->Count(); ++i)
            if (!schule->SchulformVorgaben()->Items(i)->Deleted())
                ++anzahl;
    return anzahl;
}

// Reads back the pointer FillEinsatzIn stored on the tick box. The property holds a QObject
// pointer, so the cast is right only as long as nothing but a TSchulform is stored there.
TSchulform* SchulformDes(const QCheckBox* item) {
    return static_cast<TSchulform*>(item->property("Schulform").value<QObject*>());
}

} // namespace

TLehrerEditFrame::TLehrerEditFrame(IUserInteraction* user, QWidget* parent) : TSchulePersonEditFrame(user, parent) {
    setObjectName(QStringLiteral("LehrerEditFrame"));
    // The Part's 549 x 503 fit the original's pixel layout; the photo column beside the fields needs more.
    setMinimumSize(690, 560);
    resize(720, 600);
    // Both pages must be built before the calls below: CheckRechte needs the actions of the hours
    // table and of the webcam, and FillEinsatzIn needs the group box, its layout and
    // FDefaultWidth.
    BuildSeite1();
    BuildSeite2();
    pcPerson->setCurrentIndex(0);
    CheckRechte();
    FillEinsatzIn();
    FotoWaehlenActionUpdate();
}

TLehrerEditFrame::~TLehrerEditFrame() {
    // Lets go of the teacher while the controls and members of this class still exist. An
    // exception leaving a destructor would end the program, so it is stopped here.
    try {
        SetLehrer(nullptr);
    } catch (...) {
    }
}

// Adds the teacher's fields to the page the base frame has built. The tab page, the birthplace,
// the last name, the address grid and the photo menu are used here and must exist already.
void TLehrerEditFrame::BuildSeite1() {
    TObjectAwarenessController& c = Controller();
    oacbGeburtsort->setGeometry(8, 112, 150, 23);
    oaleKuerzel = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaleKuerzel", QStringLiteral("K&ürzel"),
                                                     QStringLiteral("Kuerzel"), 166, 112, 70);
    oaeAkadTitel = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaeAkadTitel", QStringLiteral("akad. T&itel"),
                                                      QStringLiteral("AkadTitel"), 244, 112, 100);
    // The rows of this page share one right edge: 352 + 190 here, 282 + 260 for the designation,
    // 414 + 128 for the last tick and 8 + 534 for the remark all give 542. tsPersonResize keeps
    // the deployment box to the right of it.
    oaeFunktion = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaeFunktion", QStringLiteral("&Funktion"),
                                                     QStringLiteral("Funktion"), 352, 112, 190);
    oaeFunktion->setMaxLength(20);
    oalcbLehramt = FrameFeld<TObjectAwareLabeledComboBox>(tsPerson, c, "oalcbLehramt", QStringLiteral("&Lehramt"),
                                                          QStringLiteral("Lehramt"), 8, 156, 266);
    oalcbDienstbezeichnung = FrameFeld<TObjectAwareLabeledComboBox>(tsPerson, c, "oalcbDienstbezeichnung",
                                                                    QStringLiteral("Dienstbezeichn&ung"),
                                                                    QStringLiteral("Dienstbezeichnung"), 282, 156, 260);
    for (TObjectAwareLabeledComboBox* combo : {oalcbLehramt, oalcbDienstbezeichnung}) {
        combo->setEditable(false);
        combo->SetSorted(true);
    }
    oacbLehrer =
        LehrerHaken(tsPerson, c, "oacbLehrer", QStringLiteral("Lehrkraft"), QStringLiteral("Lehrkraft"), 8, 188, 90);
    oacbZZBeurlaubt = LehrerHaken(tsPerson, c, "oacbZZBeurlaubt", QStringLiteral("z.Z. &Beurlaubt"),
                                  QStringLiteral("ZZBeurlaubt"), 100, 188, 116);
    oacbBeamter =
        LehrerHaken(tsPerson, c, "oacbBeamter", QStringLiteral("verbeamtet"), QStringLiteral("Beamter"), 218, 188, 96);
    oacbProbezeit = LehrerHaken(tsPerson, c, "oacbProbezeit", QStringLiteral("Probezeit"), QStringLiteral("Probezeit"),
                                316, 188, 96);
    oacbNeuaufnahme = LehrerHaken(tsPerson, c, "oacbNeuaufnahme", QStringLiteral("&Neuaufnahme"),
                                  QStringLiteral("Neuaufnahme"), 414, 188, 128);
    oamemoBemerkung = new TObjectAwareMemo(tsPerson);
    oamemoBemerkung->setObjectName(QStringLiteral("oamemoBemerkung"));
    oamemoBemerkung->EditLabel()->setText(QStringLiteral("Bemerkung"));
    oamemoBemerkung->SetLabelPosition(lpAbove);
    oamemoBemerkung->setGeometry(8, 232, 534, 50);
    oamemoBemerkung->SetFieldName(QStringLiteral("Bemerkung"));
    oamemoBemerkung->SetController(&c);
    // The signal also comes when the text is set by the program, so the counter and the scroll bar
    // are right after another teacher is shown, too.
    connect(oamemoBemerkung, &QPlainTextEdit::textChanged, this, &TLehrerEditFrame::BemerkungGeaendert);

    elcgEinsatzIn = new QGroupBox(QStringLiteral("Einsatz in"), tsPerson);
    elcgEinsatzIn->setObjectName(QStringLiteral("elcgEinsatzIn"));
    FEinsatzInLayout = new QGridLayout(elcgEinsatzIn);
    FEinsatzInLayout->setContentsMargins(6, 4, 6, 4);
    FEinsatzInLayout->setVerticalSpacing(2);
    // The width in pixels of one column of deployment ticks; FillEinsatzIn and tsPersonResize
    // multiply it by the number of columns.
    FDefaultWidth = 81;

    connect(oaleKuerzel, &TObjectAwareLabeledEdit::OnAfterDataChanged, this, &TLehrerEditFrame::KuerzelGeaendert);
    // NachnameGeaendert derives the short name from the teacher's own Nachname(), so the typed
    // name has to be in the teacher before it runs.
    connect(oaeNachname, &TObjectAwareLabeledEdit::OnAfterDataChanged, this, &TLehrerEditFrame::NachnameGeaendert);
    // Lets eventFilter catch the Delete key, which clears the date.
    oadpGeburtsdatum->installEventFilter(this);

    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back.
    setTabOrder(oacbGeburtsort, oaleKuerzel);
    setTabOrder(oaleKuerzel, oaeAkadTitel);
    setTabOrder(oaeAkadTitel, oaeFunktion);
    setTabOrder(oaeFunktion, oalcbLehramt);
    setTabOrder(oalcbLehramt, oalcbDienstbezeichnung);
    setTabOrder(oalcbDienstbezeichnung, oacbLehrer);
    setTabOrder(oacbLehrer, oacbZZBeurlaubt);
    setTabOrder(oacbZZBeurlaubt, oacbBeamter);
    setTabOrder(oacbBeamter, oacbProbezeit);
    setTabOrder(oacbProbezeit, oacbNeuaufnahme);
    setTabOrder(oacbNeuaufnahme, oamemoBemerkung);
    setTabOrder(oamemoBemerkung, elcgEinsatzIn);
    setTabOrder(elcgEinsatzIn, GridAdr);

    actFotoWebcam = new QAction(QStringLiteral("Foto von Webcam..."), this);
    actFotoWebcam->setObjectName(QStringLiteral("actFotoWebcam"));
    actFotoWebcam->setProperty("Tag", 0);
    pmFoto->addAction(actFotoWebcam);
    // Being in alImage, the webcam action is covered when CheckRechte applies the rights to that
    // list.
    alImage << actFotoWebcam;
    connect(actFotoWebcam, &QAction::triggered, this, &TLehrerEditFrame::FotoWebcam);
    // The remark ends at 232 + 50 = 282; the grid starts 10 pixels below it.
    SetGridTop(292);
}

void TLehrerEditFrame::BuildSeite2() {
    TObjectAwarenessController& c = Controller();
    tsStammdaten2 = new QWidget;
    tsStammdaten2->setObjectName(QStringLiteral("tsStammdaten2"));
    // The filter is active before vstFachStunden is created further down; eventFilter tests that
    // pointer before it places the table.
    tsStammdaten2->installEventFilter(this);
    pcPerson->addTab(tsStammdaten2, QStringLiteral("Allgemein &2"));
    QWidget* p = tsStammdaten2;
    oaldtpZugang = FrameFeld<TObjectAwareLabeledDateTimePicker>(p, c, "oaldtpZugang", QStringLiteral("&Zugang"),
                                                                QStringLiteral("Zugang"), 8, 24, 110);
    oaldtpAbgang = FrameFeld<TObjectAwareLabeledDateTimePicker>(p, c, "oaldtpAbgang", QStringLiteral("&Abgang"),
                                                                QStringLiteral("Abgang"), 126, 24, 110);
    oaleGrund = FrameFeld<TObjectAwareLabeledEdit>(p, c, "oaleGrund", QStringLiteral("&Grund"), QStringLiteral("Grund"),
                                                   244, 24, 298);
    oaleGrund->setMaxLength(256);
    oaleAbgeordnetAn = FrameFeld<TObjectAwareLabeledEdit>(p, c, "oaleAbgeordnetAn", QStringLiteral("Abge&ordnet an"),
                                                          QStringLiteral("AbgeordnetAn"), 8, 68, 228);
    oaePersonalnummer = FrameFeld<TObjectAwareLabeledEdit>(p, c, "oaePersonalnummer", QStringLiteral("Personalnummer"),
                                                           QStringLiteral("Personalnummer"), 244, 68, 140);
    oaePersonalnummer->setMaxLength(20);
    struct TStundenFeld {
        const char* name;
        const char* label;
        const char* feld;
    } felder[] = {
        {"oalfeRegelstunden", "&Regelstunden", "Regelstunden"},
        {"oalfeMehrunterricht", "&Mehrunterricht", "Mehrunterricht"},
        {"oalfeArbZeitKontoPlus", "Zeitkonto (&+)", "ArbZeitKontoPlus"},
        {"oalfeArbZeitKontoMinus", "Zeitkonto (&-)", "ArbZeitKontoMinus"},
        {"oalfeErmaessigung", "&Ermäßigung", "Ermaessigung"},
        {"oalfeStdAndereSchule", "an&dere Schule", "StdAndereSchule"},
        {"oalfeStdUnterrichtHier", "&Unterricht hier", "StdUnterrichtHier"},
    };
    // Four in the first row, three in the second, each wide enough for its label.
    for (int i = 0; i < int(std::size(felder)); ++i) {
        const TStundenFeld& f = felder[i];
        // Example: i = 5 is column 1 of row 1, so it sits at x = 8 + 134 = 142 and y = 112 + 44 =
        // 156. The labels contain umlauts and are read as UTF-8, while the field names are plain
        // ASCII.
        auto* edit = FrameFeld<TObjectAwareLabeledFloatEdit>(p, c, f.name, QString::fromUtf8(f.label),
                                                             QString::fromLatin1(f.feld), 8 + (i % 4) * 134,
                                                             112 + (i / 4) * 44, 126);
        edit->SetPrecision(2);
        FStundenFelder << edit;
    }

    gbFaecher = new QGroupBox(QStringLiteral("&Fächer"), p);
    gbFaecher->setObjectName(QStringLiteral("gbFaecher"));
    gbFaecher->setGeometry(8, 190, 534, 54);
    for (int i = 0; i < 3; ++i) {
        auto* combo = new TObjectAwareLabeledComboBox(gbFaecher);
        combo->setObjectName(QStringLiteral("oalcbFach%1").arg(i + 1));
        combo->EditLabel()->hide();
        combo->setGeometry(8 + i * 176, 22, 168, 23);
        combo->setEditable(false);
        combo->SetSorted(true);
        combo->SetAutoCompletion(true);
        // The array counts from 0 and the properties from 1: oalcbFach[0] is bound to Fach1.
        combo->SetFieldName(QStringLiteral("Fach%1").arg(i + 1));
        combo->SetController(&c);
        oalcbFach[i] = combo;
    }
    // Has to come before the tab order is chained, because the table created here is its last
    // stop.
    BuildFachStunden();

    // Holds the last widget of the chain, so that each loop continues where the one before it
    // ended.
    QWidget* vorher = oaldtpZugang;
    for (QWidget* w : std::initializer_list<QWidget*>{oaldtpAbgang, oaleGrund, oaleAbgeordnetAn, oaePersonalnummer}) {
        setTabOrder(vorher, w);
        vorher = w;
    }
    for (QWidget* w : FStundenFelder) {
        setTabOrder(vorher, w);
        vorher = w;
    }
    for (QWidget* w : oalcbFach) {
        setTabOrder(vorher, w);
        vorher = w;
    }
    setTabOrder(vorher, vstFachStunden);
}

// Builds the table of subjects and hours. The rows come from the bound property FachStunden; text,
// permission to edit, editors and sort order come from the callbacks set here. They find the row's
// object through FachStundenVon and pass over a node that has none.
void TLehrerEditFrame::BuildFachStunden() {
    lblFachStunden = new QLabel(QStringLiteral("&Stunden"), tsStammdaten2);
    lblFachStunden->setObjectName(QStringLiteral("lblFachStunden"));
    lblFachStunden->move(8, 252);
    vstFachStunden = new TObjectAwareVirtualStringTree(tsStammdaten2);
    vstFachStunden->setObjectName(QStringLiteral("vstFachStunden"));
    lblFachStunden->setBuddy(vstFachStunden);
    vstFachStunden->SetColumns({QStringLiteral("Fach"), QStringLiteral("Schulform"), QStringLiteral("Stunden")});
    vstFachStunden->SetFieldName(QStringLiteral("FachStunden"));
    vstFachStunden->SetController(&Controller());
    vstFachStunden->header()->setVisible(true);
    vstFachStunden->header()->setStretchLastSection(true);
    vstFachStunden->header()->resizeSection(0, 350);
    vstFachStunden->header()->resizeSection(1, 100);
    vstFachStunden->setAlternatingRowColors(false);
    vstFachStunden->setGeometry(8, 270, 534, 200);

    vstFachStunden->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        const TFachStunden* zeile = FachStundenVon(node);
        if (!zeile)
            return;
        switch (column) {
        case 0:
            text = zeile->Fachbezeichnung();
            break;
        case 1:
            text = zeile->SchulformVorgabeBezeichnung();
            break;
        case 2:
            text = StundenText(zeile->Stunden());
            break;
        default:
            break;
        }
    };
    vstFachStunden->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        // Editing needs the right to write teachers, a row object and one of the three columns.
        allowed =
            RechtErlaubt(RechteProvider(), kRechtSchreibenLehrer) && FachStundenVon(node) && column >= 0 && column <= 2;
    };
    vstFachStunden->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                            std::shared_ptr<IVTEditLink>& link) {
        TFachStunden* zeile = FachStundenVon(node);
        TSchule* schule = AppData().Schule();
        if (!zeile || !schule)
            return;
        switch (column) {
        case 0:
            // The school's chosen subjects, in a list that does not own them, for the time of the edit.
            FFaecher = std::make_unique<TFaecherListe>();
            // Set before the first Add, so that releasing this list after the edit leaves the
            // school's subjects alive.
            FFaecher->SetOwnsObjects(false);
            if (schule->Faecher())
                for (int i = 0; i < schule->Faecher()->Count(); ++i)
                    if (TFach* fach = schule->Faecher()->Items(i); fach->Ausgewaehlt())
                        // By pointer: the list does not own them (the typed Add would free the school's subject).
                        static_cast<TtiObjectList*>(FFaecher.get())->Add(static_cast<TtiObject*>(fach));
            // The editor works on this list by plain pointer, so the list must live as long as the
            // edit. That is why it is a member and not a local variable; OnEdited releases it.
            link = std::make_shared<TQueryComboListEditLink>(FFaecher.get(), QStringLiteral("Bezeichnung"), zeile,
                                                             QStringLiteral("Fach"), false);
            break;
        case 1:
            // The same arrangement for the school form rules: a list that owns nothing, kept as a
            // member for the time of the edit and filled through the base class's Add for plain
            // pointers.
            FSchulformVorgaben = std::make_unique<TSchulformVorgabensListe>();
            FSchulformVorgaben->SetOwnsObjects(false);
            if (schule->SchulformVorgaben())
                for (int i = 0; i < schule->SchulformVorgaben()->Count(); ++i)
                    static_cast<TtiObjectList*>(FSchulformVorgaben.get())
                        ->Add(static_cast<TtiObject*>(schule->SchulformVorgaben()->Items(i)));
            link = std::make_shared<TQueryComboListEditLink>(FSchulformVorgaben.get(), QString(), zeile,
                                                             QStringLiteral("SchulformVorgabe"), false);
            break;
        case 2:
            link = std::make_shared<TStringAsFloatEditLink>(zeile, QStringLiteral("Stunden"));
            break;
        default:
            break;
        }
    };
    vstFachStunden->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column) {
        TFachStunden* zeile = FachStundenVon(node);
        // A new row for a school form deploys the teacher there.
        if (column == 1 && zeile && zeile->ObjectState() == posCreate && zeile->SchulformVorgabe()) {
            // A rule may have no school form; the loop then ticks nothing.
            TSchulform* form = zeile->SchulformVorgabe()->Schulform();
            for (QCheckBox* item : FEinsatzInItems)
                if (form && SchulformDes(item) == form && !item->isChecked()) {
                    // setChecked does not send clicked, the signal the tick box is connected to,
                    // so EinsatzInKlick has to be called by hand. Without it the new tick would
                    // not be stored.
                    item->setChecked(true);
                    EinsatzInKlick();
                }
        }
        // Released after every finished edit, whichever column it was. A list whose edit does not
        // end here stays until the next editor for that column replaces it.
        FFaecher.reset();
        FSchulformVorgaben.reset();
    };
    vstFachStunden->OnCompareNodes = [this](TObjectAwareVirtualIdTree&, TVirtualNode* a, TVirtualNode* b, int column,
                                            int& result) {
        const TFachStunden* za = FachStundenVon(a);
        const TFachStunden* zb = FachStundenVon(b);
        // The direction is passed on only for the sake of empty rows; see FachStundenVergleich.
        // Nodes without an object count as equal.
        result = za && zb ? FachStundenVergleich(*za, *zb, column, FAbsteigend) : 0;
    };
    vstFachStunden->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        // The same column again reverses, another column starts ascending. Both members must be
        // set before SortTree, because OnCompareNodes reads FAbsteigend during the sort.
        FAbsteigend = column == FSortSpalte ? !FAbsteigend : false;
        FSortSpalte = column;
        vstFachStunden->SortTree(column, FAbsteigend ? sdDescending : sdAscending);
        // The shading of the sort column is decided in OnPaintText, so the whole table is
        // repainted to move it.
        vstFachStunden->viewport()->update();
    };
    vstFachStunden->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        if (paint.Column == FSortSpalte && paint.Option)
            paint.Option->backgroundBrush = cSortFarbe;
    };
    vstFachStunden->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { FachStundenHinzufuegen(); };

    actFachStundenHinzufuegen = new QAction(QStringLiteral("Fach Hinzufügen"), vstFachStunden);
    actFachStundenHinzufuegen->setObjectName(QStringLiteral("actFachStundenHinzufuegen"));
    actFachStundenHinzufuegen->setProperty("Tag", 3);
    actFachStundenHinzufuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actFachStundenHinzufuegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstFachStunden->addAction(actFachStundenHinzufuegen);
    actFachStundenEntfernen = new QAction(QStringLiteral("Fach entfernen"), vstFachStunden);
    actFachStundenEntfernen->setObjectName(QStringLiteral("actFachStundenEntfernen"));
    actFachStundenEntfernen->setProperty("Tag", 3);
    alFachStunden = {actFachStundenHinzufuegen, actFachStundenEntfernen};
    connect(actFachStundenHinzufuegen, &QAction::triggered, this, &TLehrerEditFrame::FachStundenHinzufuegen);
    connect(actFachStundenEntfernen, &QAction::triggered, this, &TLehrerEditFrame::FachStundenEntfernen);
    pmFachStunden = new QMenu(this);
    pmFachStunden->setObjectName(QStringLiteral("pmFachStunden"));
    pmFachStunden->addActions(alFachStunden);
    // Shared by the popup and the Delete key, so that both judge the selected row in the same way:
    // first whether there is a row not yet deleted, then the rights.
    auto entfernenVorbereiten = [this] {
        const TFachStunden* zeile = FachStundenVon(vstFachStunden->GetFirstSelected());
        actFachStundenEntfernen->setEnabled(zeile && !zeile->Deleted());
        SetzeRecht(*actFachStundenEntfernen);
    };
    connect(pmFachStunden, &QMenu::aboutToShow, this, entfernenVorbereiten);
    EntfTasteFuerListe(*vstFachStunden, *actFachStundenEntfernen, entfernenVorbereiten);
    vstFachStunden->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstFachStunden, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click selects the row under the pointer first.
        if (const QModelIndex index = vstFachStunden->indexAt(at); index.isValid())
            vstFachStunden->setCurrentIndex(index);
        // A scroll area reports the position in viewport coordinates, which is also what indexAt
        // expects, so the viewport has to map it to the screen.
        pmFachStunden->popup(vstFachStunden->viewport()->mapToGlobal(at));
    });
    // The header is a widget of its own and needs its own connection. The selection stays as it is
    // here, and the menu can be reached this way even when the table has no rows.
    vstFachStunden->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstFachStunden->header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFachStunden->popup(vstFachStunden->header()->mapToGlobal(at)); });
}

// Gives nullptr when no person is shown; the methods that can run without a teacher test for it.
TLehrer* TLehrerEditFrame::Lehrer() const {
    return qobject_cast<TLehrer*>(Person());
}

TFachStunden* TLehrerEditFrame::FachStundenVon(TVirtualNode* node) const {
    return qobject_cast<TFachStunden*>(vstFachStunden->GetNodeObject(node));
}

// ---- Showing ----------------------------------------------------------------------------------------------------

void TLehrerEditFrame::SetContent(TtiObject* AValue) {
    TLehrer* lehrer = nullptr;
    if (AValue) {
        // An object of another class throws before anything has changed, so the teacher shown so
        // far stays. A null value is allowed and empties the frame.
        lehrer = qobject_cast<TLehrer*>(AValue);
        if (!lehrer)
            throw EInvalidCast();
    }
    // Read before the frame takes its comparison copy, which a reset assigns back.
    if (lehrer && lehrer->ObjectState() != posCreate)
        ReadIfEmpty(*lehrer->EinsatzInListe());
    // From here on the teacher shown before has been settled and the new one is bound.
    SetLehrer(lehrer);
    // What a failed save left belongs to the teacher shown before, who was settled just now.
    FSpeichern.reset();
    // Cleared only after SetLehrer, since settling the former teacher can involve a save and
    // BeforeSave reads this flag. It also has to come before ShowEinsatzIn, which may set it again
    // for a new teacher.
    FbEinsatzIn = false;
    tsPersonResize();
    if (Lehrer())
        ShowEinsatzIn();
}

void TLehrerEditFrame::SetLehrer(TLehrer* value) {
    if (value) {
        // The catalogues are filled before the teacher is bound, so that the combo boxes already
        // hold the entries they have to select. Without a teacher they are left as they are.
        KatalogFuellen(*oalcbLehramt, AppData().Lehraemter());
        KatalogFuellen(*oalcbDienstbezeichnung, AppData().Dienstbezeichnungen());
        TSchule* schule = AppData().Schule();
        for (TObjectAwareLabeledComboBox* combo : oalcbFach)
            KatalogFuellen(*combo, schule ? schule->Faecher() : nullptr);
    }
    SetPerson(value);
    // Repeated for each teacher, because the caption is handed over as it is at the time of the
    // call.
    if (value)
        WebcamAusrichten();
}

// The callback is not tied to the teacher of this call: WebcamFoto gives the picture to the person
// shown when it runs.
void TLehrerEditFrame::WebcamAusrichten() {
    if (TLehrer* lehrer = Lehrer())
        TFormWebcam::FuerPersonAusrichten(this, lehrer->Caption(),
                                          [this](TFormWebcam& form) { WebcamFoto(form.FotoDateiFreigestellt()); });
}

QString TLehrerEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Daten des Lehrer/der Lehrerin geändert. Wollen Sie die Änderungen speichern?");
}

void TLehrerEditFrame::CheckRechte() {
    TSchulePersonEditFrame::CheckRechte();
    SetzeRecht(alFachStunden);
    SetzeRecht(alImage);
    // Comes after the rights were applied to alImage, so the entry stays visible whatever they did
    // to it.
    actFotoWebcam->setVisible(true);
}

QWidget* TLehrerEditFrame::RememberFocusedControl() {
    QWidget* control = TSchulePersonEditFrame::RememberFocusedControl();
    // A control outside this frame, or none at all, is left alone; only fields in here can hold a
    // typed value that still has to reach the teacher.
    if (control && isAncestorOf(control)) {
        // Leaving the control runs its exit processing, which writes a value typed but not yet taken over.
        control->clearFocus();
        // Puts the user back where they were, after the exit processing has run.
        control->setFocus(Qt::OtherFocusReason);
    }
    return control;
}

// Handles two events of watched widgets, then leaves the rest to the base class. The resize is
// passed on as well; only the Delete key ends here.
bool TLehrerEditFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == oadpGeburtsdatum && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && Lehrer()) {
        // A default date stands for none. The picker has to be told to show it, and returning true
        // keeps it from handling the key itself.
        Lehrer()->SetGeburtsdatum(TDateTime());
        oadpGeburtsdatum->SetData();
        return true;
    }
    if (watched == tsStammdaten2 && vstFachStunden && event->type() == QEvent::Resize) {
        // The table fills the page below y = 270 with margins of 8 on the left and 10 on the right
        // and below. A page of 700 x 500 gives 682 x 220; a very small page still gets 200 x 80.
        const int breite = qMax(200, tsStammdaten2->width() - 8 - 10);
        vstFachStunden->setGeometry(8, 270, breite, qMax(80, tsStammdaten2->height() - 270 - 10));
    }
    return TSchulePersonEditFrame::eventFilter(watched, event);
}

void TLehrerEditFrame::tsPersonResize() {
    TSchulePersonEditFrame::tsPersonResize();
    if (elcgEinsatzIn && pnlFoto) {
        // FillEinsatzIn sets the property. Before that it is missing and reads as 0, which is
        // raised to one column.
        const int spalten = qMax(1, elcgEinsatzIn->property("Spalten").toInt());
        const int breite = FDefaultWidth * spalten;
        // The box sits below the photo, 10 pixels from the right edge, but never further left than
        // 552, clear of the fields that end at 542. On a page 716 wide, one column of 81 gives 716
        // - 10 - 81 = 625; two columns would give 544 and are moved to 552.
        elcgEinsatzIn->setGeometry(qMax(552, tsPerson->width() - 10 - breite), pnlFoto->geometry().bottom() + 8, breite,
                                   elcgEinsatzIn->sizeHint().height());
    }
}

// ---- Short name -------------------------------------------------------------------------------------------------

QString TLehrerEditFrame::KuerzelErmitteln(const QString& text) {
    // Finds a short name that is free. It starts from the typed text, or from the last name when
    // nothing was typed, and may take the name over from a deleted teacher, which writes to the
    // database and to the loaded list. The result is empty when there is no teacher or nothing to
    // start from.
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return QString();
    QString basis = text.trimmed();
    // Example: an empty field and the last name "Schmidt" give the base "Sc".
    if (basis.isEmpty())
        basis = lehrer->Nachname().left(2);
    if (basis.isEmpty())
        return QString();
    // Stays -1 unless GetUniqueKuerzel reports a deleted teacher as holder; it fills this and
    // vorschlag by reference.
    int geloeschterInhaber = -1;
    QString vorschlag;
    GetUniqueKuerzel(int(lehrer->OID().AsInteger()), basis, geloeschterInhaber, vorschlag, User());
    // The hand-over writes the deleted teacher's row at once: only a user who may write teachers does it.
    if (geloeschterInhaber >= 0 && RechtErlaubt(RechteProvider(), kRechtSchreibenLehrer)) {
        // The proposal goes to the deleted teacher and the wanted name becomes free. If "Mu" is
        // held by a deleted teacher and the proposal is "Mu1", the deleted one becomes "Mu1" and
        // "Mu" is returned. Without the right to write, the result is "Mu1".
        KuerzelSetzen(geloeschterInhaber, vorschlag, User());
        // The deleted teacher may not be in the loaded list; then the written row is all there is
        // to change.
        if (TLehrerListe* liste = AppData().LehrerListe()) {
            TOID id;
            id.SetAsInteger(geloeschterInhaber);
            if (auto* alter = qobject_cast<TLehrer*>(liste->Find(id))) {
                // The row is written already: the object follows without becoming a change of its own.
                GespeichertUebernehmen(*alter, [&] { alter->SetKuerzel(vorschlag); });
            }
        }
        vorschlag = basis;
    }
    return vorschlag;
}

// Runs after the field changed and replaces the typed text by the name found, if the two differ.
void TLehrerEditFrame::KuerzelGeaendert() {
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return;
    const QString text = oaleKuerzel->text();
    const QString ergebnis = KuerzelErmitteln(text);
    // The typed name can be used as it stands, so the teacher and the field need no correction.
    if (text == ergebnis)
        return;
    // The message is for a name that was replaced. An empty field that gets a name, or a text with
    // blanks around it, is corrected without a word.
    if (!text.isEmpty() && text == text.trimmed())
        User().Warn(
            QStringLiteral("Kürzel"),
            QStringLiteral("Lehrer: Das Kürzel \"%1\" ist schon vergeben.\r\nDas Kürzel wird zu \"%2\" geändert.")
                .arg(text, ergebnis));
    lehrer->SetKuerzel(ergebnis);
    oaleKuerzel->SetData();
    QApplication::restoreOverrideCursor();
}

// Proposes a short name once a last name is entered, but only while the teacher has none; an
// existing one is not replaced here.
void TLehrerEditFrame::NachnameGeaendert() {
    TLehrer* lehrer = Lehrer();
    if (!lehrer || !lehrer->Kuerzel().isEmpty() || oaeNachname->text().trimmed().isEmpty())
        return;
    // The empty text makes KuerzelErmitteln start from the last name.
    lehrer->SetKuerzel(KuerzelErmitteln(QString()));
    oaleKuerzel->SetData();
}

// ---- Deployment -------------------------------------------------------------------------------------------------

int TLehrerEditFrame::EinsatzInSpalten(int regeln) {
    // Whole-number division: up to 7 rules give one column, 8 to 15 two, 16 three.
    return regeln / 8 + 1;
}

void TLehrerEditFrame::FillEinsatzIn() {
    // Destroying a tick box also takes it out of the layout, so only the list of pointers is left
    // to clear.
    qDeleteAll(FEinsatzInItems);
    FEinsatzInItems.clear();
    TSchule* schule = AppData().Schule();
    // The number of columns follows the school's rules, while the boxes stand for the school forms
    // chosen; the number of rows is then fitted to both.
    const int spalten = EinsatzInSpalten(RegelnOhneGeloeschte(schule));
    QList<TSchulform*> formen;
    if (TSchulformenListe* liste = AppData().Schulformen())
        for (int i = 0; i < liste->Count(); ++i)
            if (TSchulform* form = liste->Items(i); form->Ausgewaehlt())
                formen << form;
    // Rounded up so that every box finds a place: 5 forms in 2 columns give (5 + 1) / 2 = 3 rows,
    // and the fourth box starts the second column. At least 1, since the loop divides by it.
    const int zeilen = qMax(1, int((formen.size() + spalten - 1) / spalten));
    for (int i = 0; i < formen.size(); ++i) {
        auto* item = new QCheckBox(formen[i]->Kuerzel(), elcgEinsatzIn);
        item->setObjectName(QStringLiteral("EinsatzIn_%1").arg(formen[i]->Kuerzel()));
        // Stored as a QObject pointer, the type SchulformDes asks for.
        item->setProperty("Schulform", QVariant::fromValue<QObject*>(formen[i]));
        // The items fill column by column.
        FEinsatzInLayout->addWidget(item, i % zeilen, i / zeilen);
        // clicked comes from the user's clicks and not from setChecked, so showing a teacher does
        // not mark the deployment as changed.
        connect(item, &QCheckBox::clicked, this, &TLehrerEditFrame::EinsatzInKlick);
        FEinsatzInItems << item;
    }
    elcgEinsatzIn->setFixedWidth(FDefaultWidth * spalten);
    // Kept on the box for tsPersonResize, which needs it for the width.
    elcgEinsatzIn->setProperty("Spalten", spalten);
    // The grid and the contacts leave the column of the photo and the deployment free.
    SetRechterRand(qMax(130, FDefaultWidth * spalten + 10));
}

// Sets the ticks from the teacher's list without reporting them as the user's change. All boxes
// are cleared first, so nothing of the former teacher remains, even when there is no new one.
void TLehrerEditFrame::ShowEinsatzIn() {
    for (QCheckBox* item : FEinsatzInItems) {
        const QSignalBlocker sperre(item);
        item->setChecked(false);
    }
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return;
    // A new teacher at a school with exactly one rule gets the first box ticked in advance.
    // FbEinsatzIn is set so that the next save stores this tick, but the teacher is not marked as
    // changed by it.
    if (lehrer->ObjectState() == posCreate && RegelnOhneGeloeschte(AppData().Schule()) == 1 &&
        !FEinsatzInItems.isEmpty()) {
        const QSignalBlocker sperre(FEinsatzInItems.first());
        FEinsatzInItems.first()->setChecked(true);
        FbEinsatzIn = true;
        return;
    }
    TEinsatzInListe* liste = lehrer->EinsatzInListe();
    for (int i = 0; i < liste->Count(); ++i) {
        const TEinsatzIn* eintrag = liste->Items(i);
        if (eintrag->Deleted())
            continue;
        // Compared by identifier, since the entry carries only the school form's ID. An entry
        // whose school form has no box is not shown.
        for (QCheckBox* item : FEinsatzInItems)
            if (SchulformDes(item) && SchulformDes(item)->OID() == eintrag->SchulformID()) {
                const QSignalBlocker sperre(item);
                item->setChecked(true);
            }
    }
}

void TLehrerEditFrame::EinsatzInKlick() {
    // The ticks are not bound to the teacher, so both marks are needed: the flag makes BeforeSave
    // store them, and the dirty mark shows the teacher as changed.
    FbEinsatzIn = true;
    if (TLehrer* lehrer = Lehrer())
        lehrer->SetDirty(true);
}

// Brings the teacher's list in line with the ticks; BeforeSave calls it only when FbEinsatzIn is
// set.
void TLehrerEditFrame::StoreEinsatzIn() {
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return;
    TEinsatzInListe* liste = lehrer->EinsatzInListe();
    // Entries stored already must be known, or a ticked one would be inserted a second time.
    if (lehrer->ObjectState() != posCreate)
        ReadIfEmpty(*liste);
    // Only differences reach the list: a ticked form that is missing is added, an unticked one
    // that is present is deleted. Entries for school forms without a box are left alone.
    for (QCheckBox* item : FEinsatzInItems) {
        TSchulform* form = SchulformDes(item);
        if (!form)
            continue;
        const bool vorhanden = liste->FindSchulform(form) != nullptr;
        if (item->isChecked() && !vorhanden)
            liste->AddSchulform(form);
        else if (!item->isChecked() && vorhanden)
            liste->DeleteSchulform(form);
    }
}

// ---- Subjects and hours -----------------------------------------------------------------------------------------

QString TLehrerEditFrame::StundenText(double stunden) {
    // No hours are shown as an empty cell, not as 0.
    return stunden == 0 ? QString() : FloatToStrGerman(stunden);
}

int TLehrerEditFrame::FachStundenVergleich(const TFachStunden& a, const TFachStunden& b, int column, bool absteigend) {
    // Empty rows are settled before the column is looked at, so that a row just added keeps its
    // place at the top whatever the table is sorted by.
    const bool leerA = a.IsEmpty();
    const bool leerB = b.IsEmpty();
    if (leerA && leerB) {
        // The newer (higher identifier) first.
        const qint64 idA = a.OID().AsInteger();
        const qint64 idB = b.OID().AsInteger();
        return idA == idB ? 0 : (idA > idB ? -1 : 1);
    }
    if (leerA != leerB) {
        // Empty rows come first in both directions; the tree swaps the rows for a descending sort.
        const int ergebnis = leerA ? -1 : 1;
        // Example for a descending sort with a empty: the -1 becomes 1, and the tree's swap turns
        // it back, so a still comes first.
        return absteigend ? -ergebnis : ergebnis;
    }
    switch (column) {
    case 0:
        return AnsiCompareText(a.Fachbezeichnung(), b.Fachbezeichnung());
    case 1:
        return AnsiCompareText(a.SchulformVorgabeBezeichnung(), b.SchulformVorgabeBezeichnung());
    case 2: {
        // Whole hours, halves to even: keys of their own, so that the order is transitive.
        const double ka = std::nearbyint(a.Stunden());
        const double kb = std::nearbyint(b.Stunden());
        // With the usual rounding, 1.6 and 2.5 both become 2 and count as equal, while 3.5 becomes
        // 4 and comes after them.
        return ka == kb ? 0 : (ka < kb ? -1 : 1);
    }
    default:
        return 0;
    }
}

void TLehrerEditFrame::FachStundenHinzufuegen() {
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return;
    auto neu = TtiObject::CreateNew<TFachStunden>();
    // Kept to find the row again below, once the teacher's list has become the owner.
    TFachStunden* zeile = neu.get();
    lehrer->FachStunden()->Add(std::move(neu));
    // An edit still open in another row is ended before the table is reloaded. The flag concerns
    // the next exit from an edit, so it must be set before EndEditNode.
    if (vstFachStunden->IsEditing()) {
        vstFachStunden->SetDisableIsEmptyDeleteOnNextExit(true);
        vstFachStunden->EndEditNode();
    }
    // The list has grown without the tree's doing; only after this reload is there a node for the
    // new row.
    vstFachStunden->SetData();
    for (int row = 0; row < vstFachStunden->RootNodeCount(); ++row) {
        TVirtualNode* node = vstFachStunden->GetNodeAt(row);
        // The row is searched by its object, because the sort order decides where its node stands.
        if (vstFachStunden->GetNodeObject(node) == zeile) {
            vstFachStunden->SetFocusedNode(node);
            vstFachStunden->SetSelected(node, true);
            vstFachStunden->setFocus();
            // Editing starts last, once the row has focus and selection, in the subject column.
            vstFachStunden->EditNode(node, 0);
            break;
        }
    }
}

void TLehrerEditFrame::FachStundenEntfernen() {
    TVirtualNode* node = vstFachStunden->GetFirstSelected();
    TFachStunden* zeile = FachStundenVon(node);
    if (!zeile)
        return;
    // The row is only marked and its node hidden; the object stays in the teacher's list.
    zeile->SetDeleted(true);
    vstFachStunden->SetVisible(node, false);
}

// ---- Remark -----------------------------------------------------------------------------------------------------

void TLehrerEditFrame::BemerkungGeaendert() {
    // Setting the shortened text sends textChanged again. The flag ends that nested call at once,
    // and the outer call carries on with the new text.
    if (FBemerkungKuerzen)
        return;
    QString text = oamemoBemerkung->toPlainText();
    // Up to 255 characters stay untouched; from 256 on, for instance after pasting, the text is
    // cut to its first 255.
    if (text.size() >= 256) {
        FBemerkungKuerzen = true;
        oamemoBemerkung->setPlainText(text.left(255));
        // Setting the text puts the cursor at the start, where further typing would land, so it is
        // moved to the end.
        QTextCursor cursor = oamemoBemerkung->textCursor();
        cursor.movePosition(QTextCursor::End);
        oamemoBemerkung->setTextCursor(cursor);
        FBemerkungKuerzen = false;
        text = oamemoBemerkung->toPlainText();
    }
    // Counts paragraphs, that is line breaks, not lines wrapped at the edge.
    const int zeilen = oamemoBemerkung->document()->blockCount();
    const int hoehe = QFontMetrics(oamemoBemerkung->font()).height();
    // Two lines are added as reserve. With a line height of 16 and a field 50 high, one paragraph
    // needs 48 and shows no scroll bar; two need 64 and show it.
    oamemoBemerkung->setVerticalScrollBarPolicy(
        (zeilen + 2) * hoehe < oamemoBemerkung->height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    oamemoBemerkung->EditLabel()->setText(QStringLiteral("Bemerkung (%1/255)").arg(text.size()));
}

// ---- Webcam -----------------------------------------------------------------------------------------------------

void TLehrerEditFrame::FotoWebcam() {
    TLehrer* lehrer = Lehrer();
    if (!lehrer)
        return;
    TFormWebcam::FuerPersonZeigen(this, lehrer->Caption(),
                                  [this](TFormWebcam& form) { WebcamFoto(form.FotoDateiFreigestellt()); });
}

void TLehrerEditFrame::WebcamFoto(const QString& datei) {
    // The picture arrives through a callback, at a time when the frame may have been emptied; it
    // is then dropped.
    if (Person())
        FotoLadenAus(datei);
}

void TLehrerEditFrame::FotoWaehlenActionUpdate() {
    TSchulePersonEditFrame::FotoWaehlenActionUpdate();
    // The action is created in BuildSeite1, so a call before that must pass it over. The entry
    // stays visible without a camera but cannot be chosen.
    if (actFotoWebcam) {
        actFotoWebcam->setVisible(true);
        actFotoWebcam->setEnabled(TFormWebcam::WebcamListeCount() > 0);
    }
}

// ---- Saving -----------------------------------------------------------------------------------------------------

void TLehrerEditFrame::BeforeSave() {
    // The base class's preparation comes first, then the ticks.
    TSchulePersonEditFrame::BeforeSave();
    if (FbEinsatzIn) {
        // The list has to be up to date before the deployment is noted for saving. FbEinsatzIn
        // stays set, so another attempt after a failure copies the ticks again. A teacher must be
        // shown.
        StoreEinsatzIn();
        SpeichernVon(*Lehrer()).EinsatzVormerken();
    }
}

TLehrerSpeichern& TLehrerEditFrame::SpeichernVon(TLehrer& lehrer) {
    // BeforeSave and SaveContent must meet the same object, or the deployment noted by the one
    // would not reach the other. A new one is made only when there is none or when it belongs to
    // another teacher, compared by address.
    if (!FSpeichern || &FSpeichern->Lehrer() != &lehrer)
        FSpeichern = std::make_unique<TLehrerSpeichern>(lehrer);
    return *FSpeichern;
}

TSpeicherErgebnis TLehrerEditFrame::SaveContent() {
    // Needs a teacher, as the pointer is not tested here.
    return SpeichernVon(*Lehrer()).Ausfuehren();
}

bool TLehrerEditFrame::IstGeaendert() {
    if (TSchulePersonEditFrame::IstGeaendert())
        return true;
    const TLehrer* lehrer = Lehrer();
    // What a failed save left open counts as a change even when the base class finds none, so the
    // user is still asked to save. It counts only for the teacher now shown.
    return lehrer && FSpeichern && &FSpeichern->Lehrer() == lehrer && FSpeichern->HatOffenes();
}

void TLehrerEditFrame::Zuruecksetzen() {
    // Read before the base class resets, so that the decision below does not depend on what that
    // reset does to the flag.
    const bool einsatzGeaendert = FbEinsatzIn;
    TSchulePersonEditFrame::Zuruecksetzen();
    TLehrer* lehrer = Lehrer();
    if (!einsatzGeaendert || !lehrer)
        return;
    // The deployment as stored (the reset restored the list of the copy); a new teacher has none stored yet.
    if (lehrer->ObjectState() != posCreate) {
        // Only after the list has been read again do the ticks no longer differ from what is
        // stored, so the flag is cleared then.
        NeuLesen(*lehrer->EinsatzInListe());
        FbEinsatzIn = false;
    }
    // Comes last, since it draws the ticks from the list. For a new teacher FbEinsatzIn stays set,
    // and the next save takes the ticks as they then stand.
    ShowEinsatzIn();
}
