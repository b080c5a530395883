/*
 * Shows and edits a pupil on six tabs, alone or together with one of its year records. SetContent
 * takes either object, parks the pupil and the record in two fields, and FillContent reads them to
 * load the catalogues, choose the sub-frames and fill the controls. Edits go straight into the
 * pupil through the controls' signals, which bSchuelerToForm silences while the frame itself fills
 * them. Speichern notes in FSpeicherAnteile what has changed, and the validating, saving and
 * finishing steps work from that. lOhneMit is 1 with a year record and 0 without, and selects the
 * remembered page and the help topic.
 */
#include "editing/SchuelerFrame.h"
#include "editing/FormSuchenErsetzen.h"

#include "base/AktualisierenEvent.h"
#include "base/NamensOrdnung.h"
#include "editing/AdressenGrid.h"
#include "editing/DatumFelder.h"
#include "editing/KontakteGrid.h"
#include "editing/SchuelerGrids.h"
#include "editing/VerantwortlicheGrid.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/CurrEdit.h"
#include "controls/CxHelper.h"
#include "controls/DateEdit.h"
#include "controls/EntfTaste.h"
#include "editing/BelegungenEditFrame.h"
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"
#include "editing/JahrgangsdatenEditFrame.h"
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"
#include "editing/Werteabbild.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/BelegungenListe.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/HelperLernmittel.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/Lehrer.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/PersonenListe.h"
#include "model/Profil.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerSpeichern.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/Sonderpaed.h"
#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/FrameBerichtePopup.h"
#include "shell/MainView.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Without a rights provider the answer is no: the webcam action is hidden then, and the bulk
// actions and the lending question start no save.
bool SchuelerFrameSchreibrecht() {
    const IRechteProvider* rights = RechteProvider();
    return rights && rights->HatRecht(3);
}

// Whatever happens in the scope, the remembered answer is forgotten when it ends.
class TAntwortVergessen {
public:
    explicit TAntwortVergessen(TSchuelerFrame& frame) : FFrame(frame) {}
    ~TAntwortVergessen() { FFrame.ResetModifiedHandling(); }

private:
    TSchuelerFrame& FFrame;
};

// A counter that is raised for the time of a scope.
class TZaehlerScope {
public:
    // A counter and not a flag, because the scopes nest: FillContent holds one while
    // SeiteAktivieren opens another, so the count goes 1, 2, 1 and SeiteGewechselt stays quiet
    // until the outer scope ends too.
    explicit TZaehlerScope(int& zaehler) : FZaehler(zaehler) { ++FZaehler; }
    ~TZaehlerScope() { --FZaehler; }

private:
    int& FZaehler;
};

// The birth-date threshold: earlier dates (and the day itself) are shown empty.
TDateTime GeburtsdatumSchwelle() {
    return TDateTime::ParseGermanDate(QStringLiteral("01.01.1980"));
}

// The pupil property a plain edit of page 0 writes: its object name without the prefix "ed".
QString TextEigenschaft(const QLineEdit* edit) {
    // "edNachname" gives "Nachname". The property behind edAdelstitel is spelled with a capital T,
    // hence the exception. MaxTextLaenge is asked with this name, so renaming a control changes
    // which property's limit is looked up.
    const QString name = edit->objectName().mid(2);
    return name == QLatin1String("Adelstitel") ? QStringLiteral("AdelsTitel") : name;
}

// The buddy makes the letter marked with & in the label lead the keyboard to the field.
QLabel* FeldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}


// A place into the birthplaces at its place in the database's order of names (the list stays in that order).
void GeburtsortEinfuegen(QComboBox& liste, const QString& ort) {
    // A binary search, which needs the list to be in order already. With Aachen, Bonn, Köln and
    // the new name Essen: mitte is 1, Bonn is not greater, so unten becomes 2; then Köln is
    // greater, oben becomes 2, and Essen goes in at 2. An equal name would be placed after the one
    // present.
    const TNamensSchluessel schluessel = NamensSchluessel(ort);
    int unten = 0;
    int oben = liste.count();
    while (unten < oben) {
        const int mitte = unten + (oben - unten) / 2;
        if (NamensVergleich(NamensSchluessel(liste.itemText(mitte)), schluessel) <= 0)
            unten = mitte + 1;
        else
            oben = mitte;
    }
    liste.insertItem(unten, ort);
}

} // namespace

// The order of the build steps matters: BuildAllgemein1 creates the panels the grids are put into,
// the tab order needs the grids, and the connections need the sub-frames from BuildAllgemein2.
// CheckRechte stands last because it touches actions of several pages.
TSchuelerFrame::TSchuelerFrame(IUserInteraction* user)
    : TDetailFrame(user), FDatumFelder(std::make_unique<TDatumFelder>()), FUnterframeUser(user) {
    setObjectName("SchuelerFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcSchueler = new QTabWidget(this);
    pcSchueler->setObjectName("pcSchueler");
    layout->addWidget(pcSchueler);
    new TFrameBerichtePopup(*this, [this] { return GetMainView(); }, SchuelerFrameBerichte());

    struct TSeite {
        QWidget** seite;
        const char* name;
        const char* caption;
        int helpContext;
    };
    // The order here fixes the tab indexes 0 to 5, which SeiteSichtbar, SeiteGewechselt,
    // FillContent and GetHelpContext use as plain numbers. Moving a page means changing those
    // places too.
    const TSeite seiten[] = {{&tabAllgemein1, "tabAllgemein1", "Allgemein &1", 79},
                             {&tabAllgemein2, "tabAllgemein2", "Allgemein &2", 80},
                             {&tabWeitereInformationen, "tabWeitereInformationen", "Eigenschaften &3", 82},
                             {&tabSchullaufbahn, "tabSchullaufbahn", "Schullaufbahn &4", 83},
                             {&tabBelegungen, "tabBelegungen", "Belegungen &5", 84},
                             {&tabJGDGremienteilnahmen, "tabJGDGremienteilnahmen", "Gremienteilnahme &6", 85}};
    for (const TSeite& s : seiten) {
        *s.seite = new QWidget(pcSchueler);
        (*s.seite)->setObjectName(QString::fromLatin1(s.name));
        (*s.seite)->setProperty("HelpContext", s.helpContext);
        pcSchueler->addTab(*s.seite, QString::fromUtf8(s.caption));
    }
    BuildAllgemein1(tabAllgemein1);
    // The grids get functions instead of values, because the pupil, the group and the main view
    // change during the frame's life and have to be asked for at the time of use.
    FGrids = std::make_unique<TSchuelerGrids>(
        *pnlAdressen, *pnlKontakte, *pnlVerantwortliche,
        TSchuelerGrids::TFrameZugang{[this] { return GetSchueler(); }, [this] { return FGruppe; },
                                     [this] { return GetMainView(); },
                                     [this]() -> IUserInteraction& { return User(); }, {}});
    // BuildAllgemein1 made the panels the labels' buddies, since the grids did not exist yet. Now
    // the marked letter leads into the grid itself. The labels are found by the object names given
    // there.
    for (const auto& [name, grid] : {std::pair<const char*, QWidget*>{"lblAdressen", &FGrids->Adressen()},
                                     {"lblKontakte", &FGrids->Kontakte()},
                                     {"lblVerantwortliche", &FGrids->Verantwortliche()}})
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setBuddy(grid);
    TabReihenfolgeAllgemein1();
    BuildAllgemein2(tabAllgemein2);
    BuildJahrgangsSeiten();
    BuildAttribute(tabWeitereInformationen);
    BuildSchullaufbahn(tabSchullaufbahn);

    connect(JGDLernmittelUndFoerderungEditFrame1, &TJGDLernmittelUndFoerderungEditFrame::OnFoerderungChanged, this,
            [this] { FoerderungLabelSetzen(fJahrgangsdatenRef); });
    // The answer is written through `allowed`, so this has to run as a direct call while that
    // pointer is valid; a queued connection would come too late.
    connect(
        JGDLernmittelUndFoerderungEditFrame1,
        &TJGDLernmittelUndFoerderungEditFrame::OnBeforeGlobaleLernmittelAusleiheChanged, this,
        [this](TJGDLernmittelUndFoerderungEditFrame*, bool* allowed) { GlobaleLernmittelAusleiheErlaubt(allowed); });

    flErrorMessage.clear();
    lOhneMit = 0;
    {
        TZaehlerScope steuerung(FSeitenSteuerung);
        pcSchueler->setCurrentIndex(0);
    }
    // Connected after the first page is chosen, so that building the frame does not count as a
    // page change by the user.
    connect(pcSchueler, &QTabWidget::currentChanged, this, &TSchuelerFrame::SeiteGewechselt);
    CheckRechte();
}

TSchuelerFrame::~TSchuelerFrame() {
    // The shared webcam dialog outlives the frame: none of its events may reach it afterwards.
    WebcamLoesen();
    // The sub-frames go after this body: they let go of records that may go with a new pupil here.
    BelegungenEditFrame1->Vergessen();
    JahrgangsdatenEditFrame1->SetContent(nullptr);
    JahrgangsdatenGruppeNullEditFrame1->Vergessen();
    JGDLernmittelUndFoerderungEditFrame1->Vergessen();
    fJahrgangsdatenRefKopie.reset();
    // A new pupil never saved goes with the base, after the sub-frames let go of its records here.
}

// Creates the controls of the first page, then their layout, then the signals that write into the
// pupil. The connections are made once and ask Person() or GetSchueler() anew at each signal, so
// they keep working when another pupil is shown.
void TSchuelerFrame::BuildAllgemein1(QWidget* page) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    sbAllgemein1 = new QScrollArea(page);
    sbAllgemein1->setObjectName("sbAllgemein1");
    sbAllgemein1->setWidgetResizable(true);
    sbAllgemein1->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(sbAllgemein1);
    auto* inhalt = new QWidget(sbAllgemein1);
    sbAllgemein1->setWidget(inhalt);
    auto* spalten = new QVBoxLayout(inhalt);

    auto* personalien = new QWidget(inhalt);
    auto* grid = new QGridLayout(personalien);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto neuesEdit = [personalien](const char* name) {
        auto* edit = new QLineEdit(personalien);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    edIdentnummer = neuesEdit("edIdentnummer");
    // Kept read-only and hidden together with its label; PersonalienToForm fills it all the same.
    edIdentnummer->setReadOnly(true);
    edIdentnummer->hide();
    edAdelstitel = neuesEdit("edAdelstitel");
    edNamenszusatz = neuesEdit("edNamenszusatz");
    edVornamen = neuesEdit("edVornamen");
    edNachname = neuesEdit("edNachname");
    edRufname = neuesEdit("edRufname");
    cbGeschlecht = new QComboBox(personalien);
    cbGeschlecht->setObjectName("cbGeschlecht");
    cbStaatsangehoerigkeit = new QComboBox(personalien);
    cbStaatsangehoerigkeit->setObjectName("cbStaatsangehoerigkeit");
    edGeburtsdatum = new TDateEdit(personalien);
    edGeburtsdatum->setObjectName("edGeburtsdatum");
    edGeburtsdatum->SetMinDate(TDateTime::EncodeDate(1900, 1, 1));
    edGeburtsdatum->SetMaxDate(TDateTime::EncodeDate(2030, 12, 31));
    // PersonalienToForm sets an empty date when there is no birth date to show, so the field has
    // to accept one although it lies outside the range set above.
    edGeburtsdatum->SetZeroDateIsValid(true);
    lbAlter = new QLabel(personalien);
    lbAlter->setObjectName("lbAlter");
    cbGeburtsort = new QComboBox(personalien);
    cbGeburtsort->setObjectName("cbGeburtsort");
    cbGeburtsort->setEditable(true);
    // The box must not add typed text by itself: places go in through GeburtsortEinfuegen, whose
    // binary search relies on the order of the list.
    cbGeburtsort->setInsertPolicy(QComboBox::NoInsert);
    cbGeburtsort->lineEdit()->setMaxLength(MaxTextLaenge(TSchueler::staticMetaObject, QStringLiteral("Geburtsort")));
    cbKonfession = new QComboBox(personalien);
    cbKonfession->setObjectName("cbKonfession");
    edWiederholer = neuesEdit("edWiederholer");
    edWiederholer->setReadOnly(true);
    edBemerkung = neuesEdit("edBemerkung");
    edFahrschueler = new QCheckBox(QStringLiteral("Fahrschüler"), personalien);
    edFahrschueler->setObjectName("edFahrschueler");

    // Two columns of label and field, as the office reads a record card.
    grid->addWidget(FeldLabel(QStringLiteral("Adels&titel"), edAdelstitel, personalien), 0, 0);
    grid->addWidget(edAdelstitel, 0, 1);
    grid->addWidget(FeldLabel(QStringLiteral("Namens&zusatz"), edNamenszusatz, personalien), 0, 2);
    grid->addWidget(edNamenszusatz, 0, 3);
    grid->addWidget(FeldLabel(QStringLiteral("&Nachname"), edNachname, personalien), 1, 0);
    grid->addWidget(edNachname, 1, 1);
    grid->addWidget(FeldLabel(QStringLiteral("&Rufname"), edRufname, personalien), 1, 2);
    grid->addWidget(edRufname, 1, 3);
    grid->addWidget(FeldLabel(QStringLiteral("&Vornamen"), edVornamen, personalien), 2, 0);
    grid->addWidget(edVornamen, 2, 1, 1, 3);
    grid->addWidget(FeldLabel(QStringLiteral("&Geschlecht"), cbGeschlecht, personalien), 3, 0);
    grid->addWidget(cbGeschlecht, 3, 1);
    grid->addWidget(FeldLabel(QStringLiteral("&Staatsangehörigkeit *[Statistik]"), cbStaatsangehoerigkeit, personalien),
                    3, 2);
    grid->addWidget(cbStaatsangehoerigkeit, 3, 3);
    grid->addWidget(FeldLabel(QStringLiteral("&Geburtsdatum"), edGeburtsdatum, personalien), 4, 0);
    auto* geburt = new QHBoxLayout();
    geburt->addWidget(edGeburtsdatum);
    geburt->addWidget(new QLabel(QStringLiteral("Alter"), personalien));
    geburt->addWidget(lbAlter);
    geburt->addStretch();
    grid->addLayout(geburt, 4, 1);
    grid->addWidget(FeldLabel(QStringLiteral("Geburts&ort"), cbGeburtsort, personalien), 4, 2);
    grid->addWidget(cbGeburtsort, 4, 3);
    grid->addWidget(FeldLabel(QStringLiteral("Konf&ession"), cbKonfession, personalien), 5, 0);
    grid->addWidget(cbKonfession, 5, 1);
    lblWiederholer = FeldLabel(QStringLiteral("&Wiederholer"), edWiederholer, personalien);
    grid->addWidget(lblWiederholer, 5, 2);
    grid->addWidget(edWiederholer, 5, 3);
    grid->addWidget(FeldLabel(QStringLiteral("&Bemerkung"), edBemerkung, personalien), 6, 0);
    grid->addWidget(edBemerkung, 6, 1, 1, 3);
    auto* identLabel = FeldLabel(QStringLiteral("&Identnummer"), edIdentnummer, personalien);
    identLabel->hide();
    grid->addWidget(identLabel, 7, 0);
    grid->addWidget(edIdentnummer, 7, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The photo box beside the personal data.
    auto* kopf = new QHBoxLayout();
    kopf->addWidget(personalien, 1);
    // Has to stand before the next line, which places pnlFoto.
    BuildFoto(inhalt);
    kopf->addWidget(pnlFoto, 0, Qt::AlignTop);
    spalten->addLayout(kopf);

    // The year record of year-record mode: where the pupil stands in that school year.
    pnlJahrgangsdaten = new QWidget(inhalt);
    pnlJahrgangsdaten->setObjectName("pnlJahrgangsdaten");
    auto* info = new QGridLayout(pnlJahrgangsdaten);
    info->setContentsMargins(0, 0, 0, 0);
    struct TInfo {
        QLabel** wert;
        const char* name;
        const char* caption;
    };
    const TInfo infos[] = {{&lblSchuljahr, "lblSchuljahr", "Schuljahr:"},
                           {&lblSGL, "lblSGL", "SGL:"},
                           {&lblGruppe, "lblGruppe", "Gruppe:"},
                           {&lblLehrer1, "lblLehrer1", "Lehrer/in 1:"},
                           {&lblLehrer2, "lblLehrer2", "Lehrer/in 2:"}};
    int infoSpalte = 0;
    for (const TInfo& i : infos) {
        auto* caption = new QLabel(QString::fromUtf8(i.caption), pnlJahrgangsdaten);
        caption->setObjectName(QStringLiteral("cap") + QString::fromLatin1(i.name));
        *i.wert = new QLabel(pnlJahrgangsdaten);
        (*i.wert)->setObjectName(QString::fromLatin1(i.name));
        QFont fett = (*i.wert)->font();
        fett.setBold(true);
        (*i.wert)->setFont(fett);
        info->addWidget(caption, 0, infoSpalte++);
        info->addWidget(*i.wert, 0, infoSpalte++);
    }
    // Five pairs of caption and value fill the columns 0 to 9, so infoSpalte is 10 here. This
    // empty column takes the spare width and keeps the pairs together on the left.
    info->setColumnStretch(infoSpalte, 1);
    pnlJahrgangsdaten->hide();
    spalten->addWidget(pnlJahrgangsdaten);

    auto* jgStufe = new QHBoxLayout();
    edJahrgangsStufe = new TCustomCurrEdit(inhalt);
    edJahrgangsStufe->setObjectName("edJahrgangsStufe");
    edJahrgangsStufe->SetPrecision(0);
    edJahrgangsStufe->setMaximumWidth(60);
    lblJahrgangsStufe = FeldLabel(QStringLiteral("&Jg-Stufe"), edJahrgangsStufe, inhalt);
    lblJahrgangsStufe->setObjectName("lblJahrgangsStufe");
    jgStufe->addWidget(lblJahrgangsStufe);
    jgStufe->addWidget(edJahrgangsStufe);
    jgStufe->addStretch();
    // Hidden from the start; SchuelerToForm shows field and label when a year record is shown and
    // its group is a combined class or an entry stage.
    edJahrgangsStufe->hide();
    lblJahrgangsStufe->hide();
    spalten->addLayout(jgStufe);
    // The stage is taken over when the user leaves the field, not with each digit, so a half-typed
    // number does not reach JahrgangsstufeSetzen.
    connect(edJahrgangsStufe, &TCustomNumberEdit::OnExit, this, [this] {
        if (!bSchuelerToForm)
            JahrgangsstufeSetzen(edJahrgangsStufe->Value().ToDouble());
    });

    elcgSonderpaed = new QGroupBox(QStringLiteral("Sonderpädagogischer Unterstützungsbedarf"), inhalt);
    elcgSonderpaed->setObjectName("elcgSonderpaed");
    FSonderpaedLayout = new QGridLayout(elcgSonderpaed);
    const char* const vorgaben[][2] = {{"ES", "Emotionale und soziale Entwicklung"},
                                       {"GE", "Geistige Entwicklung"},
                                       {"HÖ", "Hören"},
                                       {"KM", "Körperliche und motorische Entwicklung"},
                                       {"LE", "Lernen"},
                                       {"SE", "Sehen"},
                                       {"SR", "Sprache"}};
    int vorgabeSpalte = 0;
    // The box shows the short sign and the tooltip the full name. The boxes are collected in
    // screen order, which TabReihenfolgeAllgemein1 follows.
    for (const auto& vorgabe : vorgaben) {
        auto* box = new QCheckBox(QString::fromUtf8(vorgabe[0]), elcgSonderpaed);
        box->setToolTip(QString::fromUtf8(vorgabe[1]));
        FSonderpaedLayout->addWidget(box, 0, vorgabeSpalte++);
        FSonderpaedBoxen.append(box);
    }
    spalten->addWidget(elcgSonderpaed);

    // The grids' containers: the person-frame classes put their grids into these layouts.
    struct TBereich {
        QWidget** bereich;
        const char* name;
        const char* caption;
    };
    const TBereich bereiche[] = {{&pnlAdressen, "pnlAdressen", "&Adressen"},
                                 {&pnlKontakte, "pnlKontakte", "&Kontakte"},
                                 {&pnlVerantwortliche, "pnlVerantwortliche", "&Verantwortliche"}};
    for (const TBereich& b : bereiche) {
        auto* label = new QLabel(QString::fromUtf8(b.caption), inhalt);
        // "pnlKontakte" becomes "lblKontakte". The constructor looks the labels up under these
        // names to give them their grids as buddies, so the pattern must stay the same in both
        // places.
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(b.name).mid(3));
        *b.bereich = new QWidget(inhalt);
        (*b.bereich)->setObjectName(QString::fromLatin1(b.name));
        auto* bereichLayout = new QVBoxLayout(*b.bereich);
        bereichLayout->setContentsMargins(0, 0, 0, 0);
        label->setBuddy(*b.bereich);
        // The panel is recognised by the address of its member, as the table holds pointers to the
        // members.
        if (b.bereich == &pnlAdressen) {
            // The school-transport box right-aligned above the address grid, so it is in sight at once.
            auto* kopfzeile = new QHBoxLayout();
            kopfzeile->addWidget(label);
            kopfzeile->addStretch();
            kopfzeile->addWidget(edFahrschueler);
            spalten->addLayout(kopfzeile);
        } else {
            spalten->addWidget(label);
        }
        // The guardians' grid takes the room left at the bottom of the page.
        spalten->addWidget(*b.bereich, b.bereich == &pnlVerantwortliche ? 1 : 0);
    }

    PopUpBemerkung = new QMenu(edBemerkung);
    PopUpBemerkung->setObjectName("PopUpBemerkung");
    acBemerkungloeschen = new QAction(QStringLiteral("&Löschen"), this);
    acBemerkungloeschen->setObjectName("acBemerkungloeschen");
    acBemerkungloeschen->setProperty("Tag", 3);
    acBemerkungSuchenErsetzen = new QAction(QStringLiteral("Suchen && Ersetzen ..."), this);
    acBemerkungSuchenErsetzen->setObjectName("acBemerkungSuchenErsetzen");
    acBemerkungSuchenErsetzen->setProperty("Tag", 3);
    PopUpBemerkung->addAction(acBemerkungloeschen);
    // Whether the two actions are available depends on the filter, which can change at other
    // times, so it is worked out when the menu opens.
    connect(PopUpBemerkung, &QMenu::aboutToShow, this, &TSchuelerFrame::BemerkungAktionenAktualisieren);
    connect(acBemerkungloeschen, &QAction::triggered, this, &TSchuelerFrame::BemerkungenLoeschen);
    PopUpBemerkung->addAction(acBemerkungSuchenErsetzen);
    connect(acBemerkungSuchenErsetzen, &QAction::triggered, this, &TSchuelerFrame::BemerkungenSuchenErsetzenFragen);
    // Replaces the line edit's built-in menu, so a right click opens PopUpBemerkung instead.
    edBemerkung->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edBemerkung, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopUpBemerkung->exec(edBemerkung->mapToGlobal(pos)); });

    // Write-back: only changes the user makes, never while the frame copies the pupil into the controls.
    struct TText {
        QLineEdit* edit;
        void (TPerson::*setter)(const QString&);
    };
    const TText texte[] = {{edAdelstitel, &TPerson::SetAdelsTitel},
                           {edNamenszusatz, &TPerson::SetNamenszusatz},
                           {edVornamen, &TPerson::SetVornamen},
                           {edNachname, &TPerson::SetNachname},
                           {edRufname, &TPerson::SetRufname}};
    for (const TText& t : texte) {
        t.edit->setMaxLength(MaxTextLaenge(TSchueler::staticMetaObject, TextEigenschaft(t.edit)));
        // Qt sends textEdited for the user's typing, not for setText, so filling the field does
        // not come back here. The setter is copied into the lambda because `texte` ends with this
        // method while the connection lives on.
        connect(t.edit, &QLineEdit::textEdited, this, [this, setter = t.setter](const QString& text) {
            if (!bSchuelerToForm && Person())
                (Person()->*setter)(text);
        });
        // The webcam dialog's caption names the pupil.
        if (t.edit == edNachname || t.edit == edRufname)
            connect(t.edit, &QLineEdit::textEdited, this, [this] {
                if (!bSchuelerToForm)
                    WebcamKoppeln();
            });
    }
    connect(edBemerkung, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!bSchuelerToForm && GetSchueler())
            GetSchueler()->SetBemerkungen(text);
    });
    // activated comes from a choice by the user, not from setCurrentIndex. The item data holds the
    // gender's number that KatalogeLaden stored there, so the position in the list does not
    // matter.
    connect(cbGeschlecht, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && Person() && index >= 0)
            Person()->SetGeschlecht(cbGeschlecht->itemData(index).toInt());
    });
    // The item data is the address of the country object. The empty entry carries null, so
    // choosing it takes the nationality away.
    connect(cbStaatsangehoerigkeit, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && Person() && index >= 0)
            Person()->SetStaatsangehoerigkeit(
                static_cast<TLandIso*>(cbStaatsangehoerigkeit->itemData(index).value<void*>()));
    });
    connect(cbKonfession, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && Person() && index >= 0)
            Person()->SetKonfession(static_cast<TKonfession*>(cbKonfession->itemData(index).value<void*>()));
    });
    // Unlike textEdited, this signal also comes when code changes the text, so the flag is really
    // needed here. The comparison keeps the same text from being set again.
    connect(cbGeburtsort, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!bSchuelerToForm && Person() && Person()->Geburtsort() != text)
            Person()->SetGeburtsort(text);
    });
    // The date has no signal of its own here: FDatumFelder hands it to GeburtsdatumGeaendert and
    // knows about typed text not yet taken over, which IstGeaendert and Speichern ask it for.
    FDatumFelder->Hinzufuegen(*edGeburtsdatum, QStringLiteral("Geburtsdatum"),
                              [this](TDateTime datum) { GeburtsdatumGeaendert(datum); });
    connect(edFahrschueler, &QCheckBox::clicked, this, [this](bool checked) {
        if (!bSchuelerToForm && GetSchueler())
            GetSchueler()->SetFahrschueler(checked);
    });
}

void TSchuelerFrame::TabReihenfolgeAllgemein1() {
    // Reading order of the page; the creation order differs (the grids come last, the transport box early).
    QList<QWidget*> kette{edAdelstitel,   edNamenszusatz, edNachname,   edRufname,        edVornamen,
                          cbGeschlecht,   cbStaatsangehoerigkeit,       edGeburtsdatum,   cbGeburtsort,
                          cbKonfession,   edWiederholer,  edBemerkung,  edJahrgangsStufe};
    for (QCheckBox* box : std::as_const(FSonderpaedBoxen))
        kette << box;
    kette << edFahrschueler << &FGrids->Adressen() << &FGrids->Kontakte() << &FGrids->Verantwortliche();
    // Qt links the widgets in pairs, so the chain has to be built from front to back, first a to
    // b, then b to c. Another order could undo links already made.
    for (qsizetype i = 1; i < kette.size(); ++i)
        QWidget::setTabOrder(kette[i - 1], kette[i]);
}

void TSchuelerFrame::BuildAllgemein2(QWidget* page) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    sbAllgemein2 = new QScrollArea(page);
    sbAllgemein2->setObjectName("sbAllgemein2");
    sbAllgemein2->setWidgetResizable(true);
    sbAllgemein2->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(sbAllgemein2);
    auto* inhalt = new QWidget(sbAllgemein2);
    sbAllgemein2->setWidget(inhalt);
    auto* layout = new QVBoxLayout(inhalt);
    BuildSchuldaten(inhalt, layout);

    cxGroupBoxProfil = new QGroupBox(QStringLiteral("&Profile"), page);
    cxGroupBoxProfil->setObjectName("cxGroupBoxProfil");
    auto* profile = new QGridLayout(cxGroupBoxProfil);
    cbProfil = new QComboBox(cxGroupBoxProfil);
    cbProfil->setObjectName("cbProfil");
    cbProfil2 = new QComboBox(cxGroupBoxProfil);
    cbProfil2->setObjectName("cbProfil2");
    profile->addWidget(FeldLabel(QStringLiteral("Profil"), cbProfil, cxGroupBoxProfil), 0, 0);
    profile->addWidget(cbProfil, 0, 1);
    profile->addWidget(FeldLabel(QStringLiteral("2. Profil (optional)"), cbProfil2, cxGroupBoxProfil), 0, 2);
    profile->addWidget(cbProfil2, 0, 3);
    profile->setColumnStretch(1, 1);
    profile->setColumnStretch(3, 1);
    // Its place follows the recommendation mode.
    GSEmpfehlungAnzeigen(false);
    // Both boxes share one handler, which is told which of them the user changed.
    for (QComboBox* box : {cbProfil, cbProfil2})
        connect(box, &QComboBox::activated, this, [this, box] { ProfilSetzen(box); });

    // The time-limited procedures.
    auto* kopf = new QHBoxLayout();
    GridVorgang = new QTableView(page);
    GridVorgang->setObjectName("GridVorgang");
    auto* vorgaengeLabel = FeldLabel(QStringLiteral("Be&fristete Vorgänge"), GridVorgang, page);
    btnInfoBefristeteVorgaenge = new QToolButton(page);
    btnInfoBefristeteVorgaenge->setObjectName("btnInfoBefristeteVorgaenge");
    btnInfoBefristeteVorgaenge->setText(QStringLiteral("?"));
    kopf->addWidget(vorgaengeLabel);
    kopf->addWidget(btnInfoBefristeteVorgaenge);
    kopf->addStretch();
    layout->addLayout(kopf);
    ViewVorgang = new QStandardItemModel(0, 5, GridVorgang);
    ViewVorgang->setObjectName("ViewVorgang");
    ViewVorgang->setHorizontalHeaderLabels({QStringLiteral("Vorgang"), QStringLiteral("Abgäng."), QStringLiteral("Von"),
                                            QStringLiteral("Bis"), QStringLiteral("Ptr")});
    GridVorgang->setModel(ViewVorgang);
    GridVorgang->setColumnHidden(4, true);
    GridVorgang->setShowGrid(false);
    GridVorgang->verticalHeader()->hide();
    GridVorgang->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridVorgang->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridVorgang->setSelectionMode(QAbstractItemView::SingleSelection);
    GridVorgang->setMinimumHeight(110);
    // Lets eventFilter see the grid's key presses before the grid does and offer them to
    // TcxHelper::HandleKey.
    GridVorgang->installEventFilter(this);
    layout->addWidget(GridVorgang);
    // The help button stands above the grid and comes first.
    setTabOrder(btnInfoBefristeteVorgaenge, GridVorgang);
    pmBefristeteVorgaenge = new QMenu(GridVorgang);
    pmBefristeteVorgaenge->setObjectName("pmBefristeteVorgaenge");
    actVorgangHinzufuegen = new QAction(QStringLiteral("Hinzufügen"), this);
    actVorgangHinzufuegen->setObjectName("actVorgangHinzufuegen");
    actVorgangHinzufuegen->setProperty("Tag", 3);
    actVorgangHinzufuegen->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    actVorgangEntfernen = new QAction(QStringLiteral("Entfernen"), this);
    actVorgangEntfernen->setObjectName("actVorgangEntfernen");
    actVorgangEntfernen->setProperty("Tag", 3);
    pmBefristeteVorgaenge->addAction(actVorgangHinzufuegen);
    pmBefristeteVorgaenge->addAction(actVorgangEntfernen);
    TcxHelper::GridKurzbefehl(*actVorgangHinzufuegen, *GridVorgang);
    // Removal needs a procedure in the current row; the popup and the Delete key check it alike.
    auto entfernenVorbereiten = [this] {
        // The row is judged first and the right second: SetzeRecht is called only when there is a
        // procedure, so it cannot switch the action on for an empty row.
        actVorgangEntfernen->setEnabled(VorgangAn(GridVorgang->currentIndex().row()) != nullptr);
        if (actVorgangEntfernen->isEnabled())
            SetzeRecht(*actVorgangEntfernen);
    };
    EntfTasteFuerListe(*GridVorgang, *actVorgangEntfernen, entfernenVorbereiten);
    GridVorgang->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridVorgang, &QWidget::customContextMenuRequested, this, [this, entfernenVorbereiten](const QPoint& pos) {
        entfernenVorbereiten();
        pmBefristeteVorgaenge->exec(GridVorgang->viewport()->mapToGlobal(pos));
    });
    connect(actVorgangHinzufuegen, &QAction::triggered, this, &TSchuelerFrame::VorgangHinzufuegen);
    connect(actVorgangEntfernen, &QAction::triggered, this, &TSchuelerFrame::VorgangEntfernen);
    connect(btnInfoBefristeteVorgaenge, &QToolButton::clicked, this, &TSchuelerFrame::BefristeteVorgaengeInfo);
    // This signal reports a change made by code as well as one typed by the user, so
    // VorgangBearbeitet is called for both.
    connect(ViewVorgang, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { VorgangBearbeitet(item->row(), item->column()); });

    // Exactly one of the two year sub-frames shows here.
    panJgds = new QWidget(page);
    panJgds->setObjectName("panJgds");
    auto* jgds = new QVBoxLayout(panJgds);
    jgds->setContentsMargins(0, 0, 0, 0);
    JahrgangsdatenGruppeNullEditFrame1 = new TJahrgangsdatenGruppeNullEditFrame(FUnterframeUser, panJgds);
    JGDLernmittelUndFoerderungEditFrame1 = new TJGDLernmittelUndFoerderungEditFrame(FUnterframeUser, panJgds);
    jgds->addWidget(JahrgangsdatenGruppeNullEditFrame1);
    jgds->addWidget(JGDLernmittelUndFoerderungEditFrame1);
    // The starting state matches a pupil shown without a year record, for which FillContent makes
    // the same choice.
    JGDLernmittelUndFoerderungEditFrame1->hide();
    layout->addWidget(panJgds);
    layout->addStretch();
}

void TSchuelerFrame::BuildJahrgangsSeiten() {
    auto* belegungen = new QVBoxLayout(tabBelegungen);
    auto* kopf = new QHBoxLayout();
    labBelegungProfil = new QLabel(tabBelegungen);
    labBelegungProfil->setObjectName("labBelegungProfil");
    labBelegungProfil2 = new QLabel(tabBelegungen);
    labBelegungProfil2->setObjectName("labBelegungProfil2");
    labFoerderung = new QLabel(tabBelegungen);
    labFoerderung->setObjectName("labFoerderung");
    for (QLabel* label : {labBelegungProfil, labBelegungProfil2, labFoerderung})
        kopf->addWidget(label);
    kopf->addStretch();
    belegungen->addLayout(kopf);
    BelegungenEditFrame1 = new TBelegungenEditFrame(FUnterframeUser, tabBelegungen);
    belegungen->addWidget(BelegungenEditFrame1, 1);
    auto* gremien = new QVBoxLayout(tabJGDGremienteilnahmen);
    JahrgangsdatenEditFrame1 = new TJahrgangsdatenEditFrame(FUnterframeUser, tabJGDGremienteilnahmen);
    gremien->addWidget(JahrgangsdatenEditFrame1);
    // Puts the profile and support displays into their state without a year record. The labels
    // used for this are made above, so the two calls stand at the end.
    ProfileToForm(nullptr);
    FoerderungLabelSetzen(nullptr);
}

// Gives null when no pupil is shown, and most methods here run in that state too, so the result
// has to be tested before use.
TSchueler* TSchuelerFrame::GetSchueler() const {
    return qobject_cast<TSchueler*>(Content());
}

const QMetaObject& TSchuelerFrame::ContentClass() const {
    return TSchueler::staticMetaObject;
}

TPerson* TSchuelerFrame::Person() const {
    return qobject_cast<TPerson*>(Content());
}

// The copy the base class keeps of the pupil, from which a discard restores. Code that brings the
// pupil in line with the database has to change the copy as well, or a discard would bring old
// values back. It can be null.
TSchueler* TSchuelerFrame::Kopie() const {
    return qobject_cast<TSchueler*>(ContentCopy());
}

// ---- IDetailView ----------------------------------------------------------------------------------------------

bool TSchuelerFrame::IstGeaendert() {
    // Text still open in a date field has not reached the pupil yet, so its Dirty state alone
    // would miss it.
    if (FDatumFelder->Offen())
        return true;
    TPerson* person = Person();
    // A new pupil nobody typed into has nothing to save; it is dropped without a question.
    if (IstNeu() && !FNeuAbbild.isEmpty() && FNeuAbbild == Werteabbild(*person) &&
        !BelegungenEditFrame1->IstGeaendert())
        return false;
    if (person && person->Dirty())
        return true;
    if (fJahrgangsdatenRef && fJahrgangsdatenRef->Dirty())
        return true;
    if (BelegungenEditFrame1->IstGeaendert())
        return true;
    // A hidden sub-frame is left out here and in Speichern alike, so that both agree on what
    // counts as a change.
    if (SubFrameSichtbar(JGDLernmittelUndFoerderungEditFrame1) && JGDLernmittelUndFoerderungEditFrame1->IstGeaendert())
        return true;
    return SubFrameSichtbar(JahrgangsdatenGruppeNullEditFrame1) && JahrgangsdatenGruppeNullEditFrame1->IstGeaendert();
}

bool TSchuelerFrame::SubFrameSichtbar(const QWidget* frame) const {
    // Visible as the frame means it, also while the frame itself is not on screen.
    return frame && !frame->isHidden();
}

void TSchuelerFrame::SetContent(TtiObject* value) {
    // A pupil or a year record is accepted, null empties the frame, and another class throws
    // EInvalidCast before anything has changed.
    auto* jahrgangsdaten = qobject_cast<TJahrgangsdaten*>(value);
    auto* schueler = qobject_cast<TSchueler*>(value);
    if (value && !jahrgangsdaten && !schueler)
        throw EInvalidCast();
    // Stands before the fields are set, so a record refused here by an exception leaves the frame
    // as it was.
    if (jahrgangsdaten)
        JahrgangsdatenPruefen(jahrgangsdaten);
    // The old pupil is settled with its year record still in place, so that a discard restores both; FillContent
    // then shows the new one.
    FKommenderSchueler = jahrgangsdaten ? jahrgangsdaten->GetSchueler() : schueler;
    // The base class is given just the pupil; the year record travels to FillContent in this
    // field. Null there means the pupil is shown without one.
    FKommendeJahrgangsdaten = jahrgangsdaten;
    TLogContext context(QStringLiteral("TSchuelerFrame.SetSchueler"));
    try {
        TDetailFrame::SetContent(FKommenderSchueler);
    } catch (...) {
        // The two fields count only during this call. Left set after an exception, they would make
        // a later ReleaseContent compare with the wrong pupil.
        FKommenderSchueler = nullptr;
        FKommendeJahrgangsdaten = nullptr;
        throw;
    }
    FKommenderSchueler = nullptr;
    FKommendeJahrgangsdaten = nullptr;
}

void TSchuelerFrame::ReleaseContent() {
    // A new pupil that was not saved is dropped (with its year records): the sub-frame lets go of its record first.
    TPerson* person = Person();
    // Setting the same new pupil once more keeps its records, hence the comparison with the coming
    // one. The sub-frame lets go only if its record really belongs to the pupil that leaves.
    if (IstNeu() && person != FKommenderSchueler && fGruppeNullJahrgangsdatenRef &&
        fGruppeNullJahrgangsdatenRef->GetSchueler() == person) {
        JahrgangsdatenGruppeNullEditFrame1->Vergessen();
        fGruppeNullJahrgangsdatenRef = nullptr;
    }
}

void TSchuelerFrame::FillContent() {
    TJahrgangsdaten* jahrgangsdaten = FKommendeJahrgangsdaten;
    TSchueler* schueler = GetSchueler();
    // The old photo goes first, so it does not stand beside the next pupil's data while these are
    // being read.
    FotoAnzeigen(QImage());
    if (schueler)
        ReadIfEmpty(*schueler->Kontakte());
    // The image belongs to the pupil shown before. Until the new one is taken at the end,
    // IstGeaendert must not compare with it.
    FNeuAbbild.clear();

    // 1.
    bSchuelerToForm = false;
    SonderpaedLaden();
    GSEmpfehlungAnzeigen(false);
    // 2.
    lOhneMit = jahrgangsdaten ? 1 : 0;
    // 3.
    int gemerkteSeite = -1;
    // The key is "TSchuelerFrame0" without and "TSchuelerFrame1" with a year record, so each mode
    // remembers its own page. SeiteGewechselt writes it. A missing or unreadable value leaves
    // gemerkteSeite at -1.
    if (schueler && GetMainView()) {
        bool ok = false;
        const int seite = GetMainView()
                              ->GetActiveColumns()
                              .Values(QStringLiteral("TSchuelerFrame") + QString::number(lOhneMit))
                              .toInt(&ok);
        if (ok)
            gemerkteSeite = seite;
    }
    // 4.
    if (schueler)
        KatalogeLaden();

    if (jahrgangsdaten) {
        // 5.
        SetJahrgangsdatenRef(jahrgangsdaten);
        if (ReadIfEmpty(*schueler->Jahrgangsdaten())) {
            if (TSchueler* kopie = Kopie())
                kopie->Jahrgangsdaten()->Assign(*schueler->Jahrgangsdaten());
        }
        SetzeEDJahrgangsstufe();
        WebcamKoppeln();
        SchuelerToForm();
    } else {
        // 6.1
        ProfileToForm(nullptr);
        FoerderungLabelSetzen(nullptr);
        fJahrgangsdatenRef = nullptr;
        pnlJahrgangsdaten->hide();
        // 6.2
        SetGruppe(nullptr);
        SchuelerToForm();
        // 6.3
        TJahrgangsdaten* letzte = nullptr;
        if (schueler) {
            // Read after the copy was made: the copy takes the records too, or a discard would empty the list.
            if (ReadIfEmpty(*schueler->Jahrgangsdaten())) {
                if (TSchueler* kopie = Kopie())
                    kopie->Jahrgangsdaten()->Assign(*schueler->Jahrgangsdaten());
            }
            // Stays null for a pupil without year records, and the steps below then receive null.
            letzte = schueler->Jahrgangsdaten()->GetLast();
        }
        // With a pupil the coupling is renewed; without one the dialog lets go of the frame's photo event.
        WebcamKoppeln();
        // 6.4
        if (schueler) {
            // The pages for enrolments and committees show data of a chosen year record, so they
            // are hidden when there is none.
            SeiteSichtbar(4, false);
            SeiteSichtbar(5, false);
        }
        BelegungenEditFrame1->hide();
        // Hiding is not enough: a hidden sub-frame would go on holding the last pupil's records,
        // which may be freed later.
        BelegungenEditFrame1->SetContent(nullptr, 0, 0);
        JahrgangsdatenEditFrame1->hide();
        JahrgangsdatenEditFrame1->SetContent(nullptr);
        // 6.5
        SetGruppeNullJahrgangsdatenRef(letzte);
        FSonderpaedZielJahrgang = false;
        SonderpaedToForm(letzte, false);
        ProfileToForm(letzte);
        // 6.6
        JahrgangsdatenGruppeNullEditFrame1->SetContent(letzte);
        JahrgangsdatenGruppeNullEditFrame1->show();
        JGDLernmittelUndFoerderungEditFrame1->hide();
        JGDLernmittelUndFoerderungEditFrame1->SetContent(nullptr);
    }

    // 7. The remembered page, else page 3 for a hidden page above it, else page 1. A new pupil starts with its
    // name on the first page, whatever page the last pupil was left on.
    TZaehlerScope steuerung(FSeitenSteuerung);
    // The numbers are tab indexes counted from 0. A remembered 5 whose tab is hidden leads to 3,
    // Schullaufbahn; no remembered page leads to 1, the second general page. The scope above keeps
    // these choices from being stored as the user's own.
    if (IstNeu()) {
        SeiteAktivieren(0);
        edNachname->setFocus(Qt::OtherFocusReason);
    } else if (gemerkteSeite >= 0 && gemerkteSeite < pcSchueler->count() && pcSchueler->isTabVisible(gemerkteSeite))
        SeiteAktivieren(gemerkteSeite);
    else if (gemerkteSeite > 3 && pcSchueler->isTabVisible(3))
        SeiteAktivieren(3);
    else
        SeiteAktivieren(1);
    // Taken at the very end, when the filling has put in its values, so that IstGeaendert compares
    // with what the user first saw. Taken earlier, an untouched new pupil could look changed.
    if (IstNeu())
        FNeuAbbild = Werteabbild(*schueler);
}

bool TSchuelerFrame::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps a key the helper has used from reaching the grid as well.
    if (watched == GridVorgang && event->type() == QEvent::KeyPress &&
        TcxHelper::HandleKey(*GridVorgang, *static_cast<QKeyEvent*>(event)))
        return true;
    return TDetailFrame::eventFilter(watched, event);
}

void TSchuelerFrame::resizeEvent(QResizeEvent* event) {
    TDetailFrame::resizeEvent(event);
    // isVisibleTo(this) leaves the frame's own visibility out, so a resize made before the frame
    // is on screen counts too.
    if (pnlJahrgangsdaten->isVisibleTo(this))
        PanelHinweiseAktualisieren();
}

// ---- Save and discard ---------------------------------------------------------------------------------------

bool TSchuelerFrame::Speichern() {
    TAntwortVergessen vergessen(*this);
    flErrorMessage.clear();
    // Starts empty on each save: ValidateContent, BeforeSave, SaveContent and AfterSave read it,
    // and leftovers of the last save would have them treat the wrong parts as changed.
    FSpeicherAnteile = {};
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return false;
    // What is still typed into a date field reaches the pupil first; a bad date refuses the whole save.
    if (!FDatumFelder->Uebernehmen(User()))
        return false;
    // Both visible sub-frames are asked before anything is written, so a refusal here leaves the
    // database untouched.
    for (TJGDLernmittelFrameBasis* unterFrame :
         {static_cast<TJGDLernmittelFrameBasis*>(JGDLernmittelUndFoerderungEditFrame1),
          static_cast<TJGDLernmittelFrameBasis*>(JahrgangsdatenGruppeNullEditFrame1)})
        if (SubFrameSichtbar(unterFrame) && !unterFrame->DatenPruefen())
            return false;
    TLogContext context(QStringLiteral("TSchuelerFrame.Speichern"));
    // The guardians the pupil links to count: its save writes them. The sub-frames' records follow the pupil.
    FSpeicherAnteile.Schueler = schueler->Dirty();
    // A pointer here means "to be saved" and null means "unchanged"; SaveContent adds a step for
    // each pointer that is set.
    FSpeicherAnteile.Belegungen = BelegungenEditFrame1->IstGeaendert() ? BelegungenEditFrame1->GetContent() : nullptr;
    const auto geaenderterDatensatz = [this](TJGDLernmittelFrameBasis* frame) -> TJahrgangsdaten* {
        return SubFrameSichtbar(frame) && frame->IstGeaendert() ? frame->GetContent() : nullptr;
    };
    FSpeicherAnteile.Lernmittel = geaenderterDatensatz(JGDLernmittelUndFoerderungEditFrame1);
    FSpeicherAnteile.OhneGruppe = geaenderterDatensatz(JahrgangsdatenGruppeNullEditFrame1);
    // Nothing to write counts as success, so a caller that saves before going on is not stopped.
    if (!FSpeicherAnteile.Schueler && !FSpeicherAnteile.Belegungen && !FSpeicherAnteile.Lernmittel &&
        !FSpeicherAnteile.OhneGruppe)
        return true;
    // Has to run before TDetailFrame::Speichern, while the copy still holds the old address and
    // names to compare the pupil with.
    if (FSpeicherAnteile.Schueler) {
        // The address, surname and name-suffix changes offered to guardians and siblings.
        AenderungenWeitergebenAnbieten();
        WebcamKoppeln();
    }
    return TDetailFrame::Speichern();
}

bool TSchuelerFrame::ValidateContent(TtiObjectErrors& errors) {
    // An unchanged pupil is not written: the records beside it are checked by their own steps.
    if (!FSpeicherAnteile.Schueler || GetSchueler()->IsValid(errors))
        return true;
    flErrorMessage = errors.Text();
    return false;
}

void TSchuelerFrame::BeforeSave() {
    TSchueler* schueler = GetSchueler();
    // The change is worked out for a pupil already stored whose own data is to be written, and is
    // put on the pupil before SaveContent runs.
    if (FSpeicherAnteile.Schueler && !IstNeu()) {
        fAbgaengerTemporaerWechsel = AbgaengerWechselErmitteln();
        schueler->SetAbgaengerTemporaerWechsel(TAbgaengerTemporaerWechsel(fAbgaengerTemporaerWechsel));
    }
}

TSpeicherErgebnis TSchuelerFrame::SaveContent() {
    TSchueler* schueler = GetSchueler();
    // Asked before the save, because a stored pupil is no longer new afterwards, and AfterSave has
    // to know. The same holds for lernmittelNeu and ohneGruppeNeu below.
    const bool neu = IstNeu();
    // The steps are only collected at first, and the order in which they are added is the order
    // meant for writing: the pupil, its enrolments, then the records that refer to them.
    // Ausfuehren runs them.
    TSchuelerSpeichern speichern(*schueler);
    if (FSpeicherAnteile.Schueler) {
        // The ticks of a new pupil go into its first year record.
        speichern.SchuelerSchritt([this](TSchuelerJahrgangsdaten& erste) {
            SonderpaedFromForm(erste);
            SetGruppeNullJahrgangsdatenRef(&erste);
        });
    }
    // The lending record's save would write its enrolments unchecked: it comes after them, so that it waits while
    // they are invalid.
    TBelegungenListe* belegungen = FSpeicherAnteile.Belegungen;
    if (belegungen)
        speichern.Folgeschritt(QStringLiteral("Belegungen"), *belegungen);
    TJahrgangsdaten* lernmittel = FSpeicherAnteile.Lernmittel;
    const bool lernmittelNeu = lernmittel && JGDLernmittelUndFoerderungEditFrame1->IstNeu();
    if (lernmittel)
        speichern.Folgeschritt(QStringLiteral("Lernmittel und Förderung"), *lernmittel);
    TJahrgangsdaten* ohneGruppe = FSpeicherAnteile.OhneGruppe;
    const bool ohneGruppeNeu = ohneGruppe && JahrgangsdatenGruppeNullEditFrame1->IstNeu();
    if (ohneGruppe)
        speichern.Folgeschritt(QStringLiteral("Jahrgangsdaten"), *ohneGruppe);

    const TSpeicherErgebnis ergebnis = speichern.Ausfuehren();

    // Each part is asked about on its own, since a later step can fail after earlier ones were
    // stored. A sub-frame whose record was not stored must keep its changes for the next attempt.
    if (speichern.Gespeichert(belegungen)) {
        BelegungenEditFrame1->Gespeichert();
        ClearLastSchuelerBelegungsliste();
    }
    if (speichern.Gespeichert(lernmittel))
        JGDLernmittelUndFoerderungEditFrame1->Gespeichert(lernmittelNeu);
    if (lernmittel)
        FoerderungLabelSetzen(fJahrgangsdatenRef);
    if (speichern.Gespeichert(ohneGruppe))
        JahrgangsdatenGruppeNullEditFrame1->Gespeichert(ohneGruppeNeu);
    FSpeicherAnteile.NeuGespeichert = neu && speichern.SchuelerGespeichert();
    if (!ergebnis.Ok())
        flErrorMessage = ergebnis.Meldung();
    return ergebnis;
}

void TSchuelerFrame::AfterSave() {
    // What is stored is what the year record's copy shows, also when a later step failed.
    if (fJahrgangsdatenRef && fJahrgangsdatenRefKopie) {
        fJahrgangsdatenRefKopie->SetProfil(fJahrgangsdatenRef->Profil());
        fJahrgangsdatenRefKopie->SetProfil2(fJahrgangsdatenRef->Profil2());
    }
    if (FSpeicherAnteile.NeuGespeichert) {
        TSchueler* schueler = GetSchueler();
        // A new pupil joins the list that is its owner only once it is stored. The unique_ptr
        // hands it over to that list, and the IndexOf test keeps it from being added, and so
        // owned, twice.
        if (auto* liste = qobject_cast<TPersonenListe*>(schueler->Owner()); liste && liste->IndexOf(schueler) < 0)
            liste->Add(std::unique_ptr<TPerson>(schueler));
        Options().SetLetzterGeburtsort(schueler->Geburtsort());
    }
}

void TSchuelerFrame::Zuruecksetzen() {
    TAntwortVergessen vergessen(*this);
    TLogContext context(QStringLiteral("TSchuelerFrame.Zuruecksetzen"));
    // 1.
    DoBeforeZuruecksetzen();
    // 2. The restore replaces the pupil's year records: the sub-frame without group lets go of the old last one.
    TSchueler* schueler = GetSchueler();
    const bool letzteErsetzt = schueler && lOhneMit == 0 && fGruppeNullJahrgangsdatenRef;
    if (letzteErsetzt) {
        JahrgangsdatenGruppeNullEditFrame1->Vergessen();
        fGruppeNullJahrgangsdatenRef = nullptr;
    }
    // Between Vergessen above and SetContent below the sub-frame holds no record, so the restore
    // is free to replace the old ones.
    TDetailFrame::Zuruecksetzen();
    if (letzteErsetzt) {
        // The last record has to be fetched again: the pointer from before the restore may lead to
        // an object that no longer exists.
        TSchuelerJahrgangsdaten* letzte = schueler->Jahrgangsdaten()->GetLast();
        SetGruppeNullJahrgangsdatenRef(letzte);
        JahrgangsdatenGruppeNullEditFrame1->SetContent(letzte);
    }
    // 3.
    JahrgangsdatenZuruecksetzen();
    // 4.
    if (IstNeu() && schueler && !schueler->Jahrgangsdaten()->GetLast())
        SonderpaedLaden();
    // 5.
    SubFramesZuruecksetzen();
    // 6.
    SchuelerToForm();
    WebcamKoppeln();
    // 7.
    DoAfterZuruecksetzen();
}

void TSchuelerFrame::DoBeforeZuruecksetzen() {
    // The photo is not carried through the restore; DoAfterZuruecksetzen shows it anew from the
    // restored pupil.
    FotoAnzeigen(QImage());
}

void TSchuelerFrame::DoAfterZuruecksetzen() {
    FotoZeigen();
    GeneriereAttribute();
    SetzeEDJahrgangsstufe();
}

void TSchuelerFrame::GlobaleLernmittelAusleiheErlaubt(bool* allowed) {
    // With nothing unsaved the change is allowed at once. Otherwise the answer is first set to
    // false and turns true only through a successful Speichern, so a missing write right or an
    // exception leaves it at no.
    if (!IstGeaendert()) {
        *allowed = true;
        return;
    }
    *allowed = false;
    if (!SchuelerFrameSchreibrecht())
        return;
    try {
        *allowed = Speichern();
    } catch (const Exception& error) {
        User().Error(QString(), error.Message());
    }
    flErrorMessage.clear();
}

void TSchuelerFrame::SetMainView(IMainView* mainView) {
    TDetailFrame::SetMainView(mainView);
    BelegungenEditFrame1->SetMainView(mainView);
    JGDLernmittelUndFoerderungEditFrame1->SetMainView(mainView);
    JahrgangsdatenGruppeNullEditFrame1->SetMainView(mainView);
}

int TSchuelerFrame::GetHelpContext() {
    // Example: the first page gives 35 without a year record but its own 79 with one, and the
    // second page gives 80 either way. 78 is left for a page without a number.
    if (pcSchueler->currentIndex() == 0 && lOhneMit == 0)
        return 35;
    if (QWidget* page = pcSchueler->currentWidget()) {
        const int context = page->property("HelpContext").toInt();
        if (context != 0)
            return context;
    }
    return 78;
}

void TSchuelerFrame::CheckRechte() {
    SetzeRecht(
        QList<QAction*>{acBemerkungloeschen, acBemerkungSuchenErsetzen, actVorgangHinzufuegen, actVorgangEntfernen});
    if (FGrids)
        FGrids->CheckRechte();
    SetzeRecht(QList<QAction*>{FotoWaehlenAction, FotoLoeschenAction, FotoExportierenAction, actFotoWebcam});
    // Without the write right the webcam action disappears instead of being greyed out.
    actFotoWebcam->setVisible(SchuelerFrameSchreibrecht());
    EditorenNurLesen(*this);
}

// ---- The save question, the remembered focus --------------------------------------------------------------------

QString TSchuelerFrame::ModifiedQuestion() const {
    const TPerson* person = Person();
    // A caption of blanks counts as missing, but the wording for a new pupil also needs the state
    // posCreate: a stored pupil without a caption is still named in quotes, which are then empty.
    const QString caption = person ? person->Caption() : QString();
    // A new pupil typed into before any name has none to show.
    const QString wessen = caption.trimmed().isEmpty() && person && person->ObjectState() == posCreate
                               ? QStringLiteral("des neuen Schülers")
                               : QStringLiteral("des Schülers \"%1\"").arg(caption);
    return QStringLiteral("Es wurden Daten %1 geändert. Wollen Sie die Änderungen speichern?").arg(wessen);
}

QWidget* TSchuelerFrame::RememberFocusedControl() {
    QWidget* focused = QApplication::focusWidget();
    // A focus outside this frame, in a dialog for instance, does not replace the control
    // remembered earlier.
    if (focused && isAncestorOf(focused))
        fRemFocusControl = focused;
    return fRemFocusControl.data();
}

void TSchuelerFrame::SetFocusToRememberedControl() {
    // An invisible frame leaves the focus alone, so it is not pulled away from what the user sees.
    if (fRemFocusControl && window() && isVisible())
        fRemFocusControl->setFocus();
}

// ---- Pages ------------------------------------------------------------------------------------------------------

void TSchuelerFrame::SeiteAktivieren(int index) {
    // The counter marks the change as the program's, so SeiteGewechselt does not store it as the
    // user's page. A hidden or missing index leaves the current page in front.
    TZaehlerScope steuerung(FSeitenSteuerung);
    if (index >= 0 && index < pcSchueler->count() && pcSchueler->isTabVisible(index))
        pcSchueler->setCurrentIndex(index);
}

void TSchuelerFrame::SeiteSichtbar(int index, bool visible) {
    // Hiding the tab in front makes Qt move to another one and report that as a page change; the
    // counter keeps this from being remembered.
    TZaehlerScope steuerung(FSeitenSteuerung);
    pcSchueler->setTabVisible(index, visible);
}

void TSchuelerFrame::SeiteGewechselt(int index) {
    // Ignores changes made by the frame itself, and the index -1 that Qt reports when no page is
    // left.
    if (FSeitenSteuerung > 0 || !GetMainView() || index < 0)
        return;
    // Choosing Schullaufbahn with a year record stores "3" under "TSchuelerFrame1", which
    // FillContent reads for the next pupil shown in the same mode.
    GetMainView()->GetActiveColumns().SetValues(QStringLiteral("TSchuelerFrame") + QString::number(lOhneMit),
                                            QString::number(index));
    // With the focus on the tabs, it moves into the page.
    // Page 0's target is the hidden ident number, page 5 has none.
    if (pcSchueler->tabBar()->hasFocus()) {
        QWidget* ziel = nullptr;
        if (index == 1)
            ziel = edAufnahmeDatum;
        else if (index == 2)
            ziel = FErstesAttribut;
        else if (index == 3)
            ziel = GridJahrgang;
        else if (index == 4)
            ziel = BelegungenEditFrame1->findChild<QWidget*>(QStringLiteral("vstBelegungen"));
        // The target can be null, as for the pages 0 and 5, or hidden; the focus then stays on the
        // tabs.
        if (ziel && ziel->isVisible())
            ziel->setFocus();
    }
}

// ---- Page 0 -----------------------------------------------------------------------------------------------------

void TSchuelerFrame::KatalogeLaden() {
    // The old value is put back at the end instead of false, because this method may run inside a
    // wider filling that still needs the flag. SchuelerToForm and BemerkungNachziehen do the same.
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    // Clearing a box loses its selection. FillContent calls SchuelerToForm afterwards, which sets
    // the choices again from the pupil.
    cbGeschlecht->clear();
    for (int g = gUnbestimmt; g <= gWeiblich; ++g)
        cbGeschlecht->addItem(g == gUnbestimmt ? QString() : GeschlechtCaption(TGeschlecht(g)), g);

    cbStaatsangehoerigkeit->clear();
    QList<QPair<QString, TLandIso*>> laender;
    if (TLaenderIsoListe* liste = AppData().LaenderIso()) {
        for (int i = 0; i < liste->Count(); ++i) {
            TLandIso* land = liste->Items(i);
            if (!land->Deleted())
                laender.append({land->Caption(), land});
        }
    }
    // The empty entry stands for no nationality. It is added before the sort, which moves it to
    // the top, and its null is what PersonalienToForm finds for a pupil without a country.
    laender.append({QString(), nullptr});
    std::stable_sort(laender.begin(), laender.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    for (const auto& [text, land] : laender)
        cbStaatsangehoerigkeit->addItem(text, QVariant::fromValue<void*>(land));

    // Places are added, never removed: names typed for earlier pupils stay in the list.
    if (TOrteListe* orte = AppData().Orte()) {
        for (int i = 0; i < orte->Count(); ++i) {
            TOrt* ort = orte->Items(i);
            // MatchFixedString alone ignores case in Qt. With MatchCaseSensitive, "essen" and
            // "Essen" count as two places, so both can be selected exactly as they are stored.
            if (!ort->Deleted() &&
                cbGeburtsort->findText(ort->Name(), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                GeburtsortEinfuegen(*cbGeburtsort, ort->Name());
        }
    }

    cbKonfession->clear();
    if (TKonfessionenListe* konfessionen = AppData().Konfessionen()) {
        for (int i = 0; i < konfessionen->Count(); ++i) {
            TKonfession* konfession = konfessionen->Items(i);
            if (!konfession->Deleted())
                cbKonfession->addItem(konfession->Bezeichnung(), QVariant::fromValue<void*>(konfession));
        }
    }
    if (cbKonfession->count() > 0)
        cbKonfession->setItemData(0, QColor(Qt::red), Qt::ForegroundRole);

    // The first entry carries null, so a chosen profile can be taken back. The others hold the
    // address of their profile object.
    for (QComboBox* box : {cbProfil, cbProfil2}) {
        box->clear();
        box->addItem(QString(), QVariant::fromValue<void*>(nullptr));
        if (TProfilListe* profile = AppData().ProfilListe())
            for (int i = 0; i < profile->Count(); ++i)
                if (TProfil* profil = profile->Items(i); !profil->Deleted())
                    box->addItem(profil->Bezeichnung(), QVariant::fromValue<void*>(profil));
    }
    bSchuelerToForm = vorher;
    SchuldatenKatalogeLaden();
}

void TSchuelerFrame::FillGridAdressen() {
    FGrids->FillGridAdressen();
}

void TSchuelerFrame::FillGridKontakte() {
    FGrids->FillGridKontakte();
}

void TSchuelerFrame::FillGridVerantwortliche() {
    FGrids->FillGridVerantwortliche();
}

void TSchuelerFrame::AenderungenWeitergebenAnbieten() {
    // The copy still has the values from before the edit, against which the changes are found.
    // Without a copy nothing is offered.
    if (TSchueler* kopie = Kopie())
        FGrids->AenderungenWeitergebenAnbieten(*kopie);
}

void TSchuelerFrame::SchuelerToForm() {
    // Date text typed but not yet taken over belongs to what was shown before. It is dropped
    // first, or it could later be written into the pupil shown now.
    FDatumFelder->Verwerfen();
    TSchueler* schueler = GetSchueler();
    if (!schueler) {
        // The grids let go of the pupil that was shown.
        FillGridAdressen();
        FillGridKontakte();
        FillGridVerantwortliche();
        FillGridJahrgangsdaten();
        GeneriereAttribute();
        FotoAnzeigen(QImage());
        return;
    }
    const bool vorher = bSchuelerToForm;
    // Stays set until the controls are filled, so that signals caused by the filling do not write
    // back into the pupil and mark it as changed.
    bSchuelerToForm = true;
    PersonalienToForm();
    FillGridAdressen();
    FillGridKontakte();
    FillGridVerantwortliche();
    FillGridVorgaenge();
    SchuldatenToForm();
    GeneriereAttribute();
    FillGridJahrgangsdaten();
    FotoZeigen();
    edFahrschueler->setChecked(schueler->Fahrschueler());
    // The field for repeated years needs both a group and a stored pupil; a new pupil has it
    // hidden, even in a group.
    const bool wiederholerSichtbar = FGruppe && !IstNeu();
    edWiederholer->setVisible(wiederholerSichtbar);
    lblWiederholer->setVisible(wiederholerSichtbar);
    // The group is tested before it is asked for its kind, since it can be null. Without a year
    // record the stage stays hidden whatever the group is.
    const bool jgStufeSichtbar =
        fJahrgangsdatenRef && !IstNeu() && FGruppe && (FGruppe->Kombiklasse() || FGruppe->Eingangsstufe());
    edJahrgangsStufe->setVisible(jgStufeSichtbar);
    lblJahrgangsStufe->setVisible(jgStufeSichtbar);
    bSchuelerToForm = vorher;
}

void TSchuelerFrame::PersonalienToForm() {
    TSchueler* schueler = GetSchueler();
    edIdentnummer->setText(schueler->IdentNummer());
    edAdelstitel->setText(schueler->AdelsTitel());
    edNamenszusatz->setText(schueler->Namenszusatz());
    edNachname->setText(schueler->Nachname());
    edRufname->setText(schueler->Rufname());
    edVornamen->setText(schueler->Vornamen());
    cbGeschlecht->setCurrentIndex(cbGeschlecht->findData(int(schueler->Geschlecht())));
    // The country is found by the address that KatalogeLaden stored with the entry. One marked as
    // deleted is not in the box, so findData gives -1 and nothing is selected.
    cbStaatsangehoerigkeit->setCurrentIndex(
        cbStaatsangehoerigkeit->findData(QVariant::fromValue<void*>(schueler->Staatsangehoerigkeit())));
    // Only the display is emptied: the pupil keeps its date, since bSchuelerToForm makes
    // GeburtsdatumGeaendert return without writing. 02.01.1980 is the first day that shows.
    if (schueler->Geburtsdatum() > GeburtsdatumSchwelle())
        edGeburtsdatum->SetDate(schueler->Geburtsdatum());
    else
        edGeburtsdatum->SetDate(TDateTime());
    lbAlter->setText(QString::number(schueler->Alter()));
    const QString geburtsort = schueler->Geburtsort().trimmed();
    // A birthplace that is not in the list is added to it, so that the search after this finds an
    // index and the box can select the place.
    if (!geburtsort.isEmpty() && cbGeburtsort->findText(geburtsort, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        GeburtsortEinfuegen(*cbGeburtsort, geburtsort);
    const int ortIndex =
        geburtsort.isEmpty() ? -1 : cbGeburtsort->findText(geburtsort, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cbGeburtsort->setCurrentIndex(ortIndex);
    // The box is editable, so its text is emptied explicitly; otherwise the last pupil's place
    // could remain in view with nothing selected.
    if (ortIndex < 0)
        cbGeburtsort->setEditText(QString());
    TKonfession* konfession = schueler->Konfession();
    cbKonfession->setCurrentIndex(konfession ? cbKonfession->findText(konfession->Bezeichnung()) : -1);
    edWiederholer->setText(schueler->Wiederholer());
    edBemerkung->setText(schueler->Bemerkungen());
}

// Reached through FDatumFelder when a date is taken over. The pupil gets the date before the age
// is read, because Alter() would otherwise still answer for the old one.
void TSchuelerFrame::GeburtsdatumGeaendert(TDateTime datum) {
    TPerson* person = Person();
    if (bSchuelerToForm || !person)
        return;
    person->SetGeburtsdatum(datum);
    lbAlter->setText(QString::number(person->Alter()));
}

// ---- Remarks of all filtered pupils ------------------------------------------------------------------------------

void TSchuelerFrame::BemerkungAktionenAktualisieren() {
    // The two actions change the remarks of the filtered pupils, so they need an active filter,
    // and the user's right on top of that.
    for (QAction* action : {acBemerkungloeschen, acBemerkungSuchenErsetzen}) {
        action->setEnabled(AppData().FilterAktiv());
        SetzeRecht(*action);
    }
}

// Repeats a bulk change on the pupil in view, in three places: the object, its copy and the edit
// field. `aenderung` has to do to one pupil what the bulk call did in the database, or the display
// would differ from what is stored.
void TSchuelerFrame::BemerkungNachziehen(const std::function<void(TSchueler&)>& aenderung) {
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return;
    // The database holds the new text already: the shown pupil takes it without becoming changed.
    GespeichertUebernehmen(*schueler, [&] { aenderung(*schueler); });
    // The copy takes the new text too, or a discard would bring the old remark back.
    if (TSchueler* kopie = Kopie())
        kopie->SetBemerkungen(schueler->Bemerkungen());
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    edBemerkung->setText(schueler->Bemerkungen());
    bSchuelerToForm = vorher;
}

void TSchuelerFrame::BemerkungenLoeschen() {
    // Worked out anew, because the action's state dates from the last opening of the menu or the
    // last check of rights. The test that follows then also covers a call that did not come from
    // the menu.
    BemerkungAktionenAktualisieren();
    if (!acBemerkungloeschen->isEnabled())
        return;
    // No is the default answer, so a hasty Enter does not delete the remarks.
    if (User().Ask(QStringLiteral("Bemerkungen löschen"),
                   QStringLiteral("Sind Sie sicher, dass Sie die Bemerkungen aller gefilterten Datensätze löschen "
                                  "möchten?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No, TUserMessageKind::Warning) != TUserAnswer::Yes)
        return;
    // Tries to store open edits before the bulk change, which works on the database and not on the
    // pupil in the frame.
    if (IstGeaendert() && SchuelerFrameSchreibrecht())
        Speichern();
    ::BemerkungenLoeschen(User());
    BemerkungNachziehen([](TSchueler& schueler) { schueler.SetBemerkungen(QString()); });
    // Posted and not sent, so the window handles the event after this method has returned to the
    // event loop. Qt takes ownership of the event and deletes it.
    QCoreApplication::postEvent(window(), new QEvent(kAktualisierenEvent));
}

void TSchuelerFrame::BemerkungenSuchenErsetzenFragen() {
    QString suchen;
    QString ersetzen;
    bool leerText = false;
    {
        // The inner block ends the dialog's life before the replacing starts; the three answers
        // are copied out first because they are read from the dialog.
        TFormSuchenErsetzen dialog(this);
        if (dialog.ShowModal() != mrOk)
            return;
        suchen = dialog.Suchtext();
        ersetzen = dialog.ErsetzenText();
        leerText = dialog.LeerText();
    }
    BemerkungenSuchenErsetzen(suchen, ersetzen, leerText);
}

void TSchuelerFrame::BemerkungenSuchenErsetzen(const QString& suchen, const QString& ersetzen, bool leerText) {
    BemerkungAktionenAktualisieren();
    if (!acBemerkungSuchenErsetzen->isEnabled())
        return;
    // An empty search text finds nothing (a replace with it would put the text between every character).
    if (!leerText && suchen.isEmpty())
        return;
    // As with deleting, a save of the open edits is tried before the database is changed.
    if (IstGeaendert() && SchuelerFrameSchreibrecht())
        Speichern();
    ::BemerkungenSuchenErsetzen(suchen, ersetzen, leerText, User());
    BemerkungNachziehen([&](TSchueler& schueler) {
        if (leerText) {
            // In this mode only an empty remark is filled: blanks alone count as empty, and a
            // remark with text stays as it is. The search text plays no part.
            if (schueler.Bemerkungen().trimmed().isEmpty())
                schueler.SetBemerkungen(ersetzen);
            return;
        }
        QString text = schueler.Bemerkungen();
        // Case is ignored: replacing "bus" by "Bahn" turns "Bus, BUS 7" into "Bahn, Bahn 7".
        text.replace(suchen, ersetzen, Qt::CaseInsensitive);
        // Without a match the setter is not called at all.
        if (text != schueler.Bemerkungen())
            schueler.SetBemerkungen(text);
    });
    QCoreApplication::postEvent(window(), new QEvent(kAktualisierenEvent));
}
