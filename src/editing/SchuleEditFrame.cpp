/*
 * Edits one school's master data on three tabs: address, contacts and logo; school-form options
 * and free attributes; and lending rates by grade level. Most controls are tied to the content
 * object by field name through the awareness controller, while the logo, the tree callbacks and
 * the commands are handled here. Changes end in AktualisiereBefehle, which works out afresh what
 * the commands offer. For a save, BeforeSave gathers the answers SaveContent uses and AfterSave
 * clears them. Data from the school register arrives later through the download's callback.
 */
#include "editing/SchuleEditFrame.h"

#include "base/Exception.h"
#include "base/Format.h"
#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/BearbeitenDatenModul.h"
#include "editing/FrameFeld.h"
#include "exchange/JSONSchule.h"
#include "model/ApplicationData.h"
#include "model/AttributTypenListe.h"
#include "model/HelperLernmittel.h"
#include "model/Lehrer.h"
#include "model/LehrerListeSichtbar.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Options.h"
#include "model/Schule.h"
#include "model/SchuleSpeicherung.h"
#include "model/Schulform.h"
#include "model/SchulformVorgabensListe.h"
#include "network/WebDownload.h"
#include "opf/ObjectErrors.h"
#include "shell/CompressImageForm.h"
#include "shell/ResDataModule.h"
#include "shell/SchuldatenAbgleich.h"
#include "shell/SetzeRecht.h"
#include "shell/UpdaterModul.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrlQuery>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/AktualisierenEvent.h"

namespace {

// The position is the type's number: OnGetText looks the name up by TypAsInt, and the combo box
// offers the same positions as values. Reordering the names would therefore relabel existing
// attributes. A number outside the list gives an empty text.
const QStringList& AttributTypNamen() {
    static const QStringList namen = {QStringLiteral("Zeichenkette"), QStringLiteral("Wahrheitswert"),
                                      QStringLiteral("Ganzzahl"), QStringLiteral("Reelle Zahl")};
    return namen;
}

// The element of a node of one of the frame's list trees (all of them string trees).
TtiObject* SchuleKnotenObjekt(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    return static_cast<TObjectAwareVirtualStringTree&>(tree).GetNodeObject(node);
}

// A preset may have no school form; its short name is then empty. SchulformBezeichnung follows the
// same rule for the sort key.
QString SchulformKuerzel(const TSchulformVorgaben& vorgabe) {
    const TSchulform* form = vorgabe.Schulform();
    return form ? form->Kuerzel() : QString();
}

QString SchulformBezeichnung(const TSchulformVorgaben& vorgabe) {
    const TSchulform* form = vorgabe.Schulform();
    return form ? form->Bezeichnung() : QString();
}

} // namespace

// The pages come first, because SetOptionen writes the school number label and refreshes actions
// that the build methods create. CheckRechte also needs the finished controls and menus.
TSchuleEditFrame::TSchuleEditFrame(IUserInteraction* user)
    : TDetailFrame(user), FOptionen(&Options()), IED(std::make_unique<TWebDownload>()) {
    // The callback is set before any command can start a download, so a result always finds its
    // receiver.
    IED->OnStreamComplete = [this](const QByteArray& stream, int result) { IEDStreamComplete(stream, result); };
    setObjectName(QStringLiteral("SchuleEditFrame"));
    resize(640, 470);
    pcSchule = new QTabWidget(this);
    pcSchule->setObjectName(QStringLiteral("pcSchule"));
    pcSchule->setProperty("HelpContext", 51);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcSchule);
    const std::tuple<const char*, const char*, int> seiten[] = {{"tsAllgemein", "Allgemein &1", 34},
                                                                {"tsEigenschaften", "Eigenschaften &2", 52},
                                                                {"tsLernmittel", "Lernmittelausleihesätze &3", 53}};
    QList<QWidget*> pages;
    // Each entry gives object name, caption and help number. The pages are collected in the same
    // order, so index 0, 1 and 2 below match the build methods.
    for (const auto& [name, caption, hilfe] : seiten) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(name));
        page->setProperty("HelpContext", hilfe);
        pcSchule->addTab(page, QString::fromUtf8(caption));
        pages << page;
    }
    BuildAllgemein(pages[0]);
    BuildEigenschaften(pages[1]);
    BuildLernmittel(pages[2]);
    SetHelpContext(51);
    // A callable member that LogoLaden's caller uses to get a file name. An empty string means the
    // dialog was cancelled, and the logo is then left alone.
    LogoDateiWaehlen = [this] {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("opdFoto"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setNameFilters({QStringLiteral("Alle Bilder (*.jpg *.jpeg *.bmp)"),
                               QStringLiteral("JPEG-Grafikdatei (*.jpg *.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")});
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    // Returns false and leaves the byte array untouched unless the dialog was accepted. LogoLaden
    // takes false as a wish to keep the bitmap, not as an error.
    BildKomprimieren = [this](const QImage& bild, QByteArray& jpeg) {
        TCompressImageForm form(this);
        form.SetBitmap(bild);
        if (form.exec() != mrOk)
            return false;
        jpeg = form.JPEGImage();
        return true;
    };
    SetOptionen(*FOptionen);
    CheckRechte();
    hide();
}

// Only the address of the options is kept, so they must live as long as the frame uses them.
// Number label and commands are refreshed because both depend on the options.
void TSchuleEditFrame::SetOptionen(TOptions& optionen) {
    FOptionen = &optionen;
    lblSchulnummer->setText(FOptionen->Schulnummer());
    AktualisiereBefehle();
}

// The content is released while the frame's members still exist. An exception leaving a destructor
// would end the program, so everything thrown here is caught.
TSchuleEditFrame::~TSchuleEditFrame() {
    try {
        SetContent(nullptr);
    } catch (...) {
    }
}

TSchule* TSchuleEditFrame::Schule() const {
    // The unchecked cast relies on ContentClass naming TSchule as the content's class. Without
    // content the result is nullptr, which the callers test for.
    return static_cast<TSchule*>(Content());
}

const QMetaObject& TSchuleEditFrame::ContentClass() const {
    return TSchule::staticMetaObject;
}

QString TSchuleEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Daten der Schule geändert. Wollen Sie die Änderungen speichern?");
}

// Places the fields of the first page at fixed positions, with logo and register commands in the
// right-hand column from x 400. The field name given to FrameFeld is what ties a control to the
// school's property, so it must match the property's spelling.
void TSchuleEditFrame::BuildAllgemein(QWidget* page) {
    TObjectAwarenessController& c = ObjectAwarenessController();
    oaeName = FrameFeld<TObjectAwareLabeledEdit>(page, c, "oaeName", QStringLiteral("&Name"), QStringLiteral("Name"),
                                                 16, 28, 369);
    oaleAdresse = FrameFeld<TObjectAwareLabeledEdit>(page, c, "oaleAdresse", QStringLiteral("&Straße"),
                                                     QStringLiteral("Adresse"), 16, 68, 369);
    oaliePLZ = FrameFeld<TObjectAwareLabeledIntEdit>(page, c, "oaliePLZ", QStringLiteral("&PLZ"), QStringLiteral("PLZ"),
                                                     16, 108, 60);
    oaliePLZ->SetValueWidth(5);
    oaleOrt = FrameFeld<TObjectAwareLabeledEdit>(page, c, "oaleOrt", QStringLiteral("&Ort"), QStringLiteral("Ort"), 84,
                                                 108, 301);
    oaeLand = FrameFeld<TObjectAwareLabeledEdit>(page, c, "oaeLand", QStringLiteral("&Land"), QStringLiteral("Land"),
                                                 16, 148, 180);
    oacedtSchultraeger = FrameFeld<TObjectAwareLabeledEdit>(
        page, c, "oacedtSchultraeger", QStringLiteral("Schulträger"), QStringLiteral("Schultraeger"), 205, 148, 180);
    // The contact fields with their icons of the common image list: 4, 24, 5, 7, 12.
    const std::tuple<TObjectAwareLabeledEdit**, const char*, const char*, const char*, int> kontakte[] = {
        {&oaleTelefon, "oaleTelefon", "&Telefon", "Telefon", 4},
        {&oaleFax, "oaleFax", "&Fax", "Fax", 24},
        {&oaleEmail, "oaleEmail", "&Email", "Email", 5},
        {&oaleHomepage, "oaleHomepage", "&Homepage", "Homepage", 7},
        {&oalebank, "oalebank", "&Bankverbindung", "Bank", 12}};
    // The five contact rows start at 188 and are 40 pixels apart, so y ends at 388. The head of
    // school, the number of sites and the sites button below all use that final value; a sixth
    // contact row would move them down by itself.
    int y = 188;
    // The first entry is the address of the member pointer, so the loop fills the frame's own
    // members while it builds the controls.
    for (const auto& [control, name, label, feld, bild] : kontakte) {
        auto* icon = new QLabel(page);
        icon->setObjectName(QStringLiteral("img") + QLatin1String(feld));
        icon->setPixmap(TResDataModule::Common(bild).pixmap(16, 16));
        icon->setGeometry(16, y + 3, 16, 16);
        *control = FrameFeld<TObjectAwareLabeledEdit>(page, c, name, QString::fromUtf8(label), QString::fromUtf8(feld),
                                                      40, y, 345);
        y += 40;
    }
    oalccbSchulleiter = FrameFeld<TObjectAwareLabeledComboBox>(
        page, c, "oalccbSchulleiter", QStringLiteral("Schulleiter(in)"), QStringLiteral("Schulleiter"), 16, y, 220);
    oaleAnzahlStandorte =
        FrameFeld<TObjectAwareLabeledIntEdit>(page, c, "oaleAnzahlStandorte", QStringLiteral("zusätzliche Standorte"),
                                              QStringLiteral("AnzahlStandorte"), 245, y, 60);

    // A changed value changes what the commands offer (highlighting).
    for (TObjectAwareLabeledEdit* edit : {oaeName, oaleAdresse, oaleOrt, oaeLand, oaleTelefon, oaleFax, oaleEmail,
                                          oaleHomepage, oalebank, oacedtSchultraeger})
        connect(edit, &TObjectAwareLabeledEdit::OnAfterDataChanged, this, &TSchuleEditFrame::AktualisiereBefehle);
    for (TObjectAwareLabeledIntEdit* edit : {oaliePLZ, oaleAnzahlStandorte})
        connect(edit, &TObjectAwareLabeledIntEdit::OnAfterDataChanged, this, &TSchuleEditFrame::AktualisiereBefehle);
    connect(oalccbSchulleiter, &TObjectAwareLabeledComboBox::OnAfterDataChanged, this,
            &TSchuleEditFrame::AktualisiereBefehle);

    auto* schulnummer = new QLabel(QStringLiteral("Schulnummer"), page);
    schulnummer->setObjectName(QStringLiteral("lblSchulnummerCaption"));
    schulnummer->setGeometry(400, 8, 90, 17);
    lblSchulnummer = new QLabel(page);
    lblSchulnummer->setObjectName(QStringLiteral("lblSchulnummer"));
    QFont fett = lblSchulnummer->font();
    fett.setBold(true);
    lblSchulnummer->setFont(fett);
    lblSchulnummer->setGeometry(495, 8, 120, 17);

    pnlLogo = new QLabel(QStringLiteral(" kein Logo"), page);
    pnlLogo->setObjectName(QStringLiteral("pnlLogo"));
    // The style's own panel: a shaded one draws its right and bottom edges in the light colour, which vanishes
    // against the page, so the box showed no right border.
    pnlLogo->setFrameShape(QFrame::StyledPanel);
    pnlLogo->setFrameShadow(QFrame::Sunken);
    pnlLogo->setAlignment(Qt::AlignCenter);
    pnlLogo->setGeometry(400, 30, 215, 150);
    // The picture lies inside the panel with a 2-pixel margin on each side: 215 - 4 gives 211 and
    // 150 - 4 gives 146. While it is hidden, the panel's own text " kein Logo" shows through.
    imgLogo = new QLabel(pnlLogo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setGeometry(2, 2, 211, 146);
    imgLogo->setScaledContents(false);
    imgLogo->hide();
    pmLogo = new QMenu(this);
    pmLogo->setObjectName(QStringLiteral("pmLogo"));
    FotoWaehlenAction = pmLogo->addAction(TResDataModule::Common(0), QStringLiteral("Foto auswählen..."));
    FotoWaehlenAction->setObjectName(QStringLiteral("FotoWaehlenAction"));
    FotoWaehlenAction->setProperty("Tag", 3);
    FotoLoeschenAction = pmLogo->addAction(TResDataModule::Common(1), QStringLiteral("Foto löschen"));
    FotoLoeschenAction->setObjectName(QStringLiteral("FotoLoeschenAction"));
    FotoLoeschenAction->setProperty("Tag", 3);
    connect(FotoWaehlenAction, &QAction::triggered, this, [this] {
        // Without a school there is nothing to put a logo into, so the file dialog does not even
        // open.
        if (!Schule())
            return;
        const QString datei = LogoDateiWaehlen();
        if (!datei.isEmpty())
            LogoLaden(datei);
    });
    connect(FotoLoeschenAction, &QAction::triggered, this, &TSchuleEditFrame::LogoLoeschen);
    pnlLogo->setContextMenuPolicy(Qt::CustomContextMenu);
    // The state is worked out each time the menu opens, as the school and its logo may have
    // changed since. The rights are applied after it, so that they have the last word over what
    // the state allows.
    connect(pnlLogo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        FotoWaehlenAction->setEnabled(Schule() != nullptr);
        FotoLoeschenAction->setEnabled(Schule() && Schule()->HatLogo());
        SetzeRecht(*FotoWaehlenAction);
        SetzeRecht(*FotoLoeschenAction);
        pmLogo->popup(pnlLogo->mapToGlobal(at));
    });

    // The sites command of the Edit menu, with its caption and rights.
    btnStandorteBearbeiten = new QToolButton(page);
    btnStandorteBearbeiten->setObjectName(QStringLiteral("btnStandorteBearbeiten"));
    btnStandorteBearbeiten->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnStandorteBearbeiten->setGeometry(314, y, 160, 25);
    // The button takes over the shared action, so caption and enabled state follow it. Without the
    // module there is no action to carry, and the button is hidden.
    if (TBearbeitenDatenModul* modul = TBearbeitenDatenModul::Instanz())
        btnStandorteBearbeiten->setDefaultAction(modul->Action(bkStandorte));
    else
        btnStandorteBearbeiten->hide();

    // Creates an action and its button and stores the action in the member passed by reference.
    // The button's name swaps the prefix: "actSorvoDatenPruefen" gives "btnSorvoDatenPruefen",
    // because mid(3) drops "act".
    const auto befehl = [this, page](QAction*& action, const char* name, const QString& caption, int x, int yPos,
                                     int breite) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setProperty("Tag", 3);
        auto* button = new QToolButton(page);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(name).mid(3));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setDefaultAction(action);
        button->setGeometry(x, yPos, breite, 25);
    };
    befehl(actSorvoDatenPruefen, "actSorvoDatenPruefen", QStringLiteral("Schuldaten auf dem Sorvo prüfen..."), 400, 190,
           215);
    befehl(actSchuldatenAenderungSorvoMitteilen, "actSchuldatenAenderungSorvoMitteilen",
           QStringLiteral("Schuldatenänderung mitteilen..."), 400, 220, 215);
    befehl(actSorvoDatenUebernehmen, "actSorvoDatenUebernehmen", QStringLiteral("Daten vom Sorvo aktualisieren..."),
           400, 250, 215);
    befehl(actAenderungenHervorheben, "actAenderungenHervorheben", QStringLiteral("Änderungen hervorheben"), 400, 280,
           215);
    // Being checkable, the action hands its new state to SetAenderungenHervorheben when it is
    // triggered.
    actAenderungenHervorheben->setCheckable(true);
    connect(actSorvoDatenPruefen, &QAction::triggered, this, &TSchuleEditFrame::SorvoDatenPruefen);
    connect(actSchuldatenAenderungSorvoMitteilen, &QAction::triggered, this,
            &TSchuleEditFrame::SchuldatenAenderungMitteilen);
    connect(actSorvoDatenUebernehmen, &QAction::triggered, this, &TSchuleEditFrame::SorvoDatenUebernehmen);
    connect(actAenderungenHervorheben, &QAction::triggered, this, &TSchuleEditFrame::SetAenderungenHervorheben);
}

// Builds the school-form options above and the free attributes below. Both trees get their rows
// through the controller from the named list field; the callbacks supply text, check boxes,
// editors and sort order for a node's object.
void TSchuleEditFrame::BuildEigenschaften(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    vstSchulformOptionen = new TObjectAwareVirtualStringTree(page);
    vstSchulformOptionen->setObjectName(QStringLiteral("vstSchulformOptionen"));
    vstSchulformOptionen->setProperty("HelpContext", 52);
    vstSchulformOptionen->SetColumns({QStringLiteral("Schulform"), QStringLiteral("Stellv. autom. in Schulelternrat"),
                                      QStringLiteral("Stellv. autom. in Schülerrat")});
    vstSchulformOptionen->SetFieldName(QStringLiteral("SchulformVorgaben"));
    vstSchulformOptionen->SetController(&ObjectAwarenessController());
    vstSchulformOptionen->AutoEmptyDelete = false;
    vstSchulformOptionen->header()->setVisible(true);
    vstSchulformOptionen->header()->setSectionResizeMode(QHeaderView::Stretch);
    vstSchulformOptionen->OnGetText = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                             QString& text) {
        if (auto* vorgabe = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, node)); vorgabe && column == 0)
            text = SchulformKuerzel(*vorgabe);
    };
    // The two options as check boxes: a click or Space toggles them through the model's setters.
    vstSchulformOptionen->OnGetCheckState = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                               std::optional<Qt::CheckState>& state) {
        // The state is left unset for column 0 and for nodes without a preset, so only columns 1
        // and 2 report a check state.
        auto* vorgabe = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, node));
        if (!vorgabe || (column != 1 && column != 2))
            return;
        const bool wert = column == 1 ? vorgabe->StellVInSchulElternRat() : vorgabe->StellVInSchuelerRat();
        state = wert ? Qt::Checked : Qt::Unchecked;
    };
    vstSchulformOptionen->OnChecked = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                             Qt::CheckState state) {
        // The right is tested here again, because OnGetCheckState reports the boxes regardless of
        // rights. Without right 3 the click changes nothing.
        auto* vorgabe = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, node));
        if (!vorgabe || !RechtErlaubt(RechteProvider(), 3))
            return;
        if (column == 1)
            vorgabe->SetStellVInSchulElternRat(state == Qt::Checked);
        else if (column == 2)
            vorgabe->SetStellVInSchuelerRat(state == Qt::Checked);
        // The box is drawn from the model through OnGetCheckState, so the node is repainted after
        // the setter has run.
        tree.RepaintNode(node);
        AktualisiereBefehle();
    };
    layout->addWidget(vstSchulformOptionen, 1);

    vstAttribute = new TObjectAwareVirtualStringTree(page);
    vstAttribute->setObjectName(QStringLiteral("vstAttribute"));
    vstAttribute->setProperty("HelpContext", 52);
    vstAttribute->SetColumns({QStringLiteral("Bezeichnung"), QStringLiteral("Typ"), QStringLiteral("Vorgabewert")});
    vstAttribute->SetFieldName(QStringLiteral("Attribute"));
    vstAttribute->SetController(&ObjectAwarenessController());
    vstAttribute->header()->setVisible(true);
    vstAttribute->header()->setSectionResizeMode(QHeaderView::Stretch);
    vstAttribute->setContextMenuPolicy(Qt::CustomContextMenu);
    vstAttribute->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        auto* attribut = qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, node));
        if (!attribut)
            return;
        if (column == 0)
            text = attribut->Bezeichnung();
        else if (column == 1)
            text = AttributTypNamen().value(attribut->TypAsInt());
        else if (column == 2)
            text = VorgabewertText(*attribut);
    };
    // Editing needs three things: right 3, a node that really holds an attribute type, and one of
    // the three columns.
    vstAttribute->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, bool& allowed) {
        allowed = RechtErlaubt(RechteProvider(), 3) && qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, node)) &&
                  column >= 0 && column <= 2;
    };
    vstAttribute->OnCreateEditor = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                          std::shared_ptr<IVTEditLink>& link) {
        auto* attribut = qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, node));
        if (!attribut)
            return;
        // Remembers the type as it was before the edit. AttributBearbeitet compares with it to see
        // whether the type has changed; as each editor opening sets it anew, an edit of the name
        // alone counts as no change of type.
        FAttrModifiedTest = attribut->TypAsInt();
        if (column == 0) {
            link = std::make_shared<TStringEditLink>(attribut, QStringLiteral("Bezeichnung"));
        } else if (column == 1) {
            TIndexComboItems items;
            // Each name is offered with its own index as value, the same number that TypAsInt uses
            // for the text in this column.
            for (int i = 0; i < AttributTypNamen().size(); ++i)
                items.emplace_back(AttributTypNamen().at(i), i);
            link = std::make_shared<TIndexComboEditLink>(items, attribut, QStringLiteral("Typ"), false);
        } else if (column == 2) {
            // The editor for the default value follows the attribute's current type. Whatever is
            // not a truth value, integer or real number is edited as plain text.
            switch (attribut->Typ()) {
            case attBoolean:
                link = std::make_shared<TBoolComboEditLink>(QStringLiteral("wahr"), QStringLiteral("falsch"), attribut,
                                                            QStringLiteral("Vorgabewert"), true);
                break;
            case attInteger:
                link = std::make_shared<TStringAsIntegerEditLink>(attribut, QStringLiteral("Vorgabewert"));
                break;
            case attFloat:
                link = std::make_shared<TStringAsFloatEditLink>(attribut, QStringLiteral("Vorgabewert"));
                break;
            default:
                link = std::make_shared<TStringEditLink>(attribut, QStringLiteral("Vorgabewert"));
                break;
            }
        }
    };
    vstAttribute->OnEdited = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int) {
        // The check runs before the commands are refreshed, since it may rename the attribute,
        // clear its default value or bring another one back.
        if (auto* attribut = qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, node)))
            AttributBearbeitet(*attribut);
        AktualisiereBefehle();
    };
    vstAttribute->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { NeueEigenschaft(); };
    pmEigenschaften = new QMenu(this);
    pmEigenschaften->setObjectName(QStringLiteral("pmEigenschaften"));
    miEigenschaftAdd = pmEigenschaften->addAction(QStringLiteral("Neue Eigenschaft"));
    miEigenschaftAdd->setObjectName(QStringLiteral("miEigenschaftAdd"));
    miEigenschaftAdd->setProperty("Tag", 3);
    // With the context set below and the action added to the tree, Ctrl+N works only while the
    // focus is in the tree or one of its children. Elsewhere in the window the keys stay free.
    miEigenschaftAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    miEigenschaftAdd->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    vstAttribute->addAction(miEigenschaftAdd);
    miEigenschaftDelete = pmEigenschaften->addAction(QStringLiteral("Eigenschaft löschen"));
    miEigenschaftDelete->setObjectName(QStringLiteral("miEigenschaftDelete"));
    miEigenschaftDelete->setProperty("Tag", 3);
    connect(miEigenschaftAdd, &QAction::triggered, this, &TSchuleEditFrame::NeueEigenschaft);
    connect(miEigenschaftDelete, &QAction::triggered, this, &TSchuleEditFrame::EigenschaftLoeschen);
    connect(vstAttribute, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        auto* attribut = qobject_cast<TAttributTyp*>(vstAttribute->GetNodeObject(vstAttribute->GetFirstSelected()));
        miEigenschaftAdd->setEnabled(Schule() != nullptr);
        // Deleting is offered only for a selected attribute not yet marked as deleted.
        miEigenschaftDelete->setEnabled(attribut && !attribut->Deleted());
        SetzeRecht(*miEigenschaftAdd);
        SetzeRecht(*miEigenschaftDelete);
        pmEigenschaften->popup(vstAttribute->viewport()->mapToGlobal(at));
    });
    layout->addWidget(vstAttribute, 2);

    // Sorting: attributes by designation or kind (empty ones first), the school-form options by designation.
    vstAttribute->OnCompareNodes = [this](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int column,
                                          int& result) {
        auto* ea = qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, a));
        auto* eb = qobject_cast<TAttributTyp*>(SchuleKnotenObjekt(tree, b));
        result = 0;
        if (!ea || !eb)
            return;
        const bool absteigend = FSortierung.value(&tree).second;
        if (ea->IsEmpty() || eb->IsEmpty()) {
            // Of two empty attributes the one with the higher identifier comes first in ascending
            // order: with 5 for the first and 8 for the second the result is 1, which puts the
            // second in front.
            if (ea->IsEmpty() && eb->IsEmpty())
                result = eb->OID().AsInteger() > ea->OID().AsInteger() ? 1 : -1;
            else
                result = (ea->IsEmpty() ? -1 : 1) * (absteigend ? -1 : 1);
            return;
        }
        // Column 1 is compared by the displayed name, not by the type's number: "Ganzzahl" comes
        // before "Zeichenkette" although their numbers are 2 and 0. Any other column is compared
        // by designation.
        const QString ta = column == 1 ? AttributTypNamen().value(ea->TypAsInt()) : ea->Bezeichnung();
        const QString tb = column == 1 ? AttributTypNamen().value(eb->TypAsInt()) : eb->Bezeichnung();
        result = QString::compare(ta, tb, Qt::CaseInsensitive);
    };
    // Nodes without a preset compare as equal. BuildLernmittel reuses this comparison for its own
    // tree.
    vstSchulformOptionen->OnCompareNodes = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int,
                                              int& result) {
        auto* va = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, a));
        auto* vb = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, b));
        result =
            va && vb ? QString::compare(SchulformBezeichnung(*va), SchulformBezeichnung(*vb), Qt::CaseInsensitive) : 0;
    };
    for (TObjectAwareVirtualStringTree* tree : {vstAttribute, vstSchulformOptionen}) {
        // The number of leading columns that can be sorted: designation and type for the
        // attributes, the school form alone for the options. A click on a column beyond them
        // passes -1 and removes the sort mark.
        const int sortierbar = tree == vstAttribute ? 2 : 1;
        tree->OnHeaderClick = [this, tree, sortierbar](TObjectAwareVirtualIdTree&, int column) {
            SortiereNach(*tree, column < sortierbar ? column : -1);
        };
        // Tints the column the tree is sorted by. A tree without an entry yields -1, which matches
        // no column, so nothing is tinted.
        tree->OnPaintText = [this, tree](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
            if (paint.Option && paint.Column == FSortierung.value(tree, {-1, false}).first)
                paint.Option->backgroundBrush = TResDataModule::FromBGR(16250871);
        };
    }
}

// Builds the lending rates page: the default lending kind with its transfer button on top, and
// below it one row per school form with a rate for each grade level. It must run after
// BuildEigenschaften, whose comparison it takes over.
void TSchuleEditFrame::BuildLernmittel(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* oben = new QWidget(page);
    oben->setObjectName(QStringLiteral("pnlLernmittelOben"));
    oben->setMinimumHeight(52);
    oalccbStandardLehrmittelausleihe = FrameFeld<TObjectAwareLabeledComboBox>(
        oben, ObjectAwarenessController(), "oalccbStandardLehrmittelausleihe",
        QStringLiteral("Standard-Lehrmittelausleiheart"), QStringLiteral("StandardLehrmittelausleihe"), 8, 22, 220);
    btnZahlartUebertragen = new QPushButton(QStringLiteral("Auf aktuelles Schuljahr übertragen ..."), oben);
    btnZahlartUebertragen->setObjectName(QStringLiteral("btnZahlartUebertragen"));
    btnZahlartUebertragen->setProperty("Tag", 3);
    btnZahlartUebertragen->setGeometry(240, 21, 250, 25);
    connect(btnZahlartUebertragen, &QPushButton::clicked, this, &TSchuleEditFrame::ZahlartUebertragen);
    connect(oalccbStandardLehrmittelausleihe, &TObjectAwareLabeledComboBox::OnAfterDataChanged, this,
            &TSchuleEditFrame::AktualisiereBefehle);
    layout->addWidget(oben);

    vstLehrmittelausleihe = new TObjectAwareVirtualStringTree(page);
    vstLehrmittelausleihe->setObjectName(QStringLiteral("vstLehrmittelausleihe"));
    vstLehrmittelausleihe->setProperty("HelpContext", 53);
    // Column 0 is the school form and columns 1 to 13 are the grade levels, so the column number
    // is the grade level. The property names below depend on this.
    QStringList spalten{QStringLiteral("Schulform")};
    for (int stufe = 1; stufe <= 13; ++stufe)
        spalten << QString::number(stufe);
    vstLehrmittelausleihe->SetColumns(spalten);
    vstLehrmittelausleihe->SetFieldName(QStringLiteral("SchulformVorgaben"));
    vstLehrmittelausleihe->SetController(&ObjectAwarenessController());
    vstLehrmittelausleihe->AutoEmptyDelete = false;
    vstLehrmittelausleihe->header()->setVisible(true);
    vstLehrmittelausleihe->header()->setDefaultSectionSize(62);
    vstLehrmittelausleihe->header()->resizeSection(0, 75);
    vstLehrmittelausleihe->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                          QString& text) {
        // The rate is read by property name built from the column: column 7 reads "LAS7". It is
        // shown with two decimals and the euro sign.
        auto* vorgabe = qobject_cast<TSchulformVorgaben*>(SchuleKnotenObjekt(tree, node));
        if (!vorgabe)
            return;
        if (column == 0)
            text = SchulformKuerzel(*vorgabe);
        else if (column >= 1 && column <= 13)
            text = FormatGerman(
                       vorgabe->property(QStringLiteral("LAS%1").arg(column).toLatin1().constData()).toDouble(), 2) +
                   QStringLiteral(" €");
    };
    vstLehrmittelausleihe->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                          bool& allowed) {
        allowed = RechtErlaubt(RechteProvider(), 3) && SchuleKnotenObjekt(tree, node) && column >= 1 && column <= 13;
    };
    vstLehrmittelausleihe->OnCreateEditor = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                               std::shared_ptr<IVTEditLink>& link) {
        // The editor works on the same "LAS" property that OnGetText reads, so the cell shows the
        // new rate after the edit. Column 0 gets no editor.
        if (TtiObject* vorgabe = SchuleKnotenObjekt(tree, node); vorgabe && column >= 1 && column <= 13)
            link = std::make_shared<TStringEditLink>(vorgabe, QStringLiteral("LAS%1").arg(column));
    };
    vstLehrmittelausleihe->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode*, int) { AktualisiereBefehle(); };
    // This copies the handler as it is now. It has to be set on the other tree by this time, and a
    // later change there would not reach this one.
    vstLehrmittelausleihe->OnCompareNodes = vstSchulformOptionen->OnCompareNodes;
    vstLehrmittelausleihe->OnHeaderClick = [this](TObjectAwareVirtualIdTree&, int column) {
        SortiereNach(*vstLehrmittelausleihe, column == 0 ? 0 : -1);
    };
    vstLehrmittelausleihe->OnPaintText = [this](TObjectAwareVirtualIdTree&, TVTPaintText& paint) {
        if (paint.Option && paint.Column == FSortierung.value(vstLehrmittelausleihe, {-1, false}).first)
            paint.Option->backgroundBrush = TResDataModule::FromBGR(16250871);
    };
    layout->addWidget(vstLehrmittelausleihe, 1);
}

// Clicking the same column again reverses the direction, and a different column starts ascending.
// Clicking 0, 0, 1 gives column 0 ascending, column 0 descending, column 1 ascending. A negative
// column only removes the mark and leaves the rows as they stand.
void TSchuleEditFrame::SortiereNach(TObjectAwareVirtualStringTree& tree, int column) {
    // A reference into FSortierung, so the assignments below are remembered. BindControls reads
    // them to restore the order after a rebind.
    auto& [spalte, absteigend] = FSortierung[&tree];
    if (column < 0) {
        spalte = -1;
    } else if (spalte != column) {
        spalte = column;
        absteigend = false;
    } else {
        absteigend = !absteigend;
    }
    if (spalte >= 0)
        tree.SortTree(spalte, absteigend ? sdDescending : sdAscending);
    // The tint of the sort column depends on FSortierung, so the tree is repainted even when
    // nothing was sorted.
    tree.viewport()->update();
}

// Applies the rights to menus, register commands and the transfer button, then to the editors of
// the whole frame. The highlighting action is left out, as it only changes the display.
void TSchuleEditFrame::CheckRechte() {
    SetzeRecht(*pmEigenschaften);
    SetzeRecht(*pmLogo);
    for (QAction* action : {actSorvoDatenPruefen, actSchuldatenAenderungSorvoMitteilen, actSorvoDatenUebernehmen})
        SetzeRecht(*action);
    SetzeRecht(*btnZahlartUebertragen);
    EditorenNurLesen(*this);
}

// Derives the enabled state of the commands from school, options and rights. It is called after
// each change that can affect one of them, and it copes with a missing school.
void TSchuleEditFrame::AktualisiereBefehle() {
    TSchule* schule = Schule();
    // The register's pages need its address.
    const bool register_ = !FOptionen->SchulregisterAdresse().isEmpty();
    // Hidden actions are left as they are. A visible one needs both the register's address and
    // right 3.
    for (QAction* action : {actSorvoDatenPruefen, actSchuldatenAenderungSorvoMitteilen, actSorvoDatenUebernehmen})
        if (action->isVisible())
            action->setEnabled(register_ && RechtErlaubt(RechteProvider(), 3));
    // The action stays enabled while it is checked, even if the school is no longer changed.
    // Otherwise highlighting could not be switched off again.
    actAenderungenHervorheben->setEnabled(schule && (schule->Dirty() || actAenderungenHervorheben->isChecked()));
    btnZahlartUebertragen->setEnabled(schule && schule->GetStandardLehrmittelausleihe() &&
                                      RechtErlaubt(RechteProvider(), 3));
}

// Prepares what the controller does not bind: the logo with its reset values, and the entries of
// the two combo boxes. With no school the boxes stay empty and the logo counts as absent.
void TSchuleEditFrame::FillContent() {
    TSchule* schule = Schule();
    // Logo and type are remembered separately because the comparison copy lacks the picture.
    // Zuruecksetzen returns to these values, and AfterSave moves them on to the saved state.
    FLogoKopie = schule ? schule->Logo() : QByteArray();
    FLogoTypKopie = schule ? int(schule->LogoTyp()) : int(btLeer);
    ZeigeLogo();
    // The head of school: the visible teachers not marked deleted, then an empty item that clears the head.
    oalccbSchulleiter->clear();
    oalccbStandardLehrmittelausleihe->clear();
    if (schule) {
        // Each entry carries its object beside the caption, so a choice leads to the object and
        // not just to a name. A missing list simply adds nothing.
        if (TLehrerListeSichtbar* lehrer = AppData().LehrerListeSichtbar())
            for (int i = 0; i < lehrer->Count(); ++i)
                if (TtiObject* person = lehrer->Items(i); !person->Deleted())
                    oalccbSchulleiter->AddObject(person->Caption(), person);
        oalccbSchulleiter->AddObject(QString(), nullptr);
        if (TLehrmittelausleihenListe* arten = AppData().Lehrmittelausleihen())
            for (TLehrmittelausleihe* art : *arten)
                if (!art->Deleted())
                    oalccbStandardLehrmittelausleihe->AddObject(art->Caption(), art);
    }
    AktualisiereBefehle();
}

void TSchuleEditFrame::BindControls(TBaseObject* object) {
    // The base class binds first, so that the trees hold the new object's nodes when they are
    // sorted below. After unbinding there is nothing to sort.
    TDetailFrame::BindControls(object);
    if (!object)
        return;
    for (TObjectAwareVirtualStringTree* tree : {vstAttribute, vstSchulformOptionen, vstLehrmittelausleihe}) {
        // A sort order chosen earlier survives the rebind. Without one, the attributes start by
        // designation ascending and the other two trees unsorted, marked by -1.
        auto [spalte, absteigend] = FSortierung.value(tree, {tree == vstAttribute ? 0 : -1, false});
        // Written back so that header clicks and the column tint start from the same state the
        // tree was sorted by.
        FSortierung[tree] = {spalte, absteigend};
        if (spalte >= 0)
            tree->SortTree(spalte, absteigend ? sdDescending : sdAscending);
    }
    AktualisiereBefehle();
}

void TSchuleEditFrame::ZeigeLogo() {
    TSchule* schule = Schule();
    QPixmap bild;
    // A logo that cannot be decoded leaves the pixmap null and is treated like none: the label is
    // hidden and the panel's text appears.
    if (schule && schule->HatLogo())
        bild.loadFromData(schule->Logo());
    if (bild.isNull()) {
        imgLogo->clear();
        imgLogo->hide();
        return;
    }
    // The picture is fitted into 211 by 146 pixels with its proportions kept. One of 422 by 200 is
    // halved to 211 by 100.
    imgLogo->setPixmap(bild.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgLogo->show();
}

// Takes a picture file as the school's logo. A wrong extension gives a message, an unreadable or
// invalid file an exception, and in both cases SetLogo is not reached.
void TSchuleEditFrame::LogoLaden(const QString& dateiName) {
    TSchule* schule = Schule();
    if (!schule)
        return;
    // Only the part after the last dot counts, in lower case, so "Logo.JPG" is accepted as "jpg".
    const QString endung = QFileInfo(dateiName).suffix().toLower();
    if (endung != QLatin1String("jpg") && endung != QLatin1String("jpeg") && endung != QLatin1String("bmp")) {
        User().Error(QString(), QStringLiteral("Unbekanntes Grafikformat."));
        return;
    }
    // The file is read before the old logo goes: a file that cannot be used leaves the school as it was.
    QFile datei(dateiName);
    if (!datei.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(dateiName));
    const QByteArray daten = datei.readAll();
    QImage bild;
    if (!bild.loadFromData(daten, endung == QLatin1String("bmp") ? "BMP" : "JPEG"))
        throw Exception(QStringLiteral("Die Datei \"%1\" enthält kein gültiges Bild.").arg(dateiName));
    // A bitmap is offered for compression: accepted, it is stored as JPEG; declined, the file's
    // own bytes are stored as a bitmap. A JPEG file is stored byte for byte, without being encoded
    // again.
    if (endung == QLatin1String("bmp")) {
        QByteArray jpeg;
        if (BildKomprimieren(bild, jpeg))
            schule->SetLogo(jpeg, btJPG);
        else
            schule->SetLogo(daten, btBMP);
    } else {
        schule->SetLogo(daten, btJPG);
    }
    ZeigeLogo();
    AktualisiereBefehle();
}

// The display is cleared in any case, but the school is touched only if it has a logo, so SetLogo
// is not called for nothing.
void TSchuleEditFrame::LogoLoeschen() {
    imgLogo->clear();
    imgLogo->hide();
    if (TSchule* schule = Schule(); schule && schule->HatLogo())
        schule->SetLogo(QByteArray(), btLeer);
    AktualisiereBefehle();
}

// Truth values are stored as "true" and "false" and shown as "wahr" and "falsch". Any other
// content of a truth value, including none, shows as blank; other types show their stored text.
QString TSchuleEditFrame::VorgabewertText(const TAttributTyp& attribut) {
    if (attribut.Typ() != attBoolean)
        return attribut.Vorgabewert();
    if (attribut.Vorgabewert() == QLatin1String("true"))
        return QStringLiteral("wahr");
    if (attribut.Vorgabewert() == QLatin1String("false"))
        return QStringLiteral("falsch");
    return QString();
}

// Replaces each "#" except one in last place. "A#B#" becomes "A_B#", while "Note#" and "#" stay as
// they are. An unchanged name is returned with its surrounding spaces, a changed one trimmed.
QString TSchuleEditFrame::DoppelkreuzErsetzt(const QString& bezeichnung, bool& geaendert) {
    geaendert = false;
    const QString text = bezeichnung.trimmed();
    if (text.isEmpty())
        return bezeichnung;
    // The last character is split off, so a "#" there is neither found nor replaced.
    QString kopf = text.left(text.size() - 1);
    if (!kopf.contains(u'#'))
        return bezeichnung;
    geaendert = true;
    return kopf.replace(u'#', u'_') + text.right(1);
}

// Settles an attribute after an edit: first the "#" rule, then the search for the same name, then
// the default value. The first step must come before the search, because replacing "#" can produce
// a name that already exists.
void TSchuleEditFrame::AttributBearbeitet(TAttributTyp& attribut) {
    TAttributTypenListe* liste = Schule() ? Schule()->Attribute() : nullptr;
    if (!liste)
        return;
    if (!attribut.Bezeichnung().isEmpty()) {
        bool geaendert = false;
        const QString neu = DoppelkreuzErsetzt(attribut.Bezeichnung(), geaendert);
        if (geaendert) {
            User().Inform(QString(), QStringLiteral("Bezeichnung \"%1\": \"#\" (Doppelkreuz) nur am Ende "
                                                    "erlaubt.\r\n\"#\" wird ersetzt durch \"_\".")
                                         .arg(attribut.Bezeichnung()));
            attribut.SetBezeichnung(neu);
        }
    }
    // Compares names exactly, so a difference in case counts as another name. Types marked as
    // deleted are found too, which the restoring below depends on.
    const auto andererMit = [liste, &attribut](const QString& bezeichnung) -> TAttributTyp* {
        for (TAttributTyp* anderer : *liste)
            if (anderer != &attribut && anderer->Bezeichnung() == bezeichnung)
                return anderer;
        return nullptr;
    };
    const bool typGeaendert = attribut.TypAsInt() != FAttrModifiedTest;
    // Empty names are not compared, so several unnamed attributes can stand side by side.
    TAttributTyp* anderer = attribut.Bezeichnung().isEmpty() ? nullptr : andererMit(attribut.Bezeichnung());
    if (anderer && anderer->Deleted()) {
        // The deleted type comes back; the typed one goes (a new one is simply dropped).
        anderer->fUndelete = true;
        anderer->Reaktivieren();
        attribut.SetDeleted(true);
        // Unbinding and binding again makes the controls take in the changed list. Nodes obtained
        // before this are not used afterwards; the restored type is searched for among the new
        // ones.
        ObjectAwarenessController().SetDataObject(nullptr);
        ObjectAwarenessController().SetDataObject(Schule());
        SelektiereAttribut(anderer);
        return;
    }
    // Renamed with "_2" until no other type has the name.
    while (anderer) {
        // If "Farbe" is taken, the name becomes "Farbe_2"; if that is taken as well, "Farbe_2_2",
        // with a message each time. The name grows with every round and the list is finite, so the
        // loop ends.
        User().Inform(QString(), QStringLiteral("Bezeichnung \"%1\" existiert schon. \r\nBezeichnung wird umbenannt "
                                                "zu \"%1_2\".")
                                     .arg(attribut.Bezeichnung()));
        attribut.SetBezeichnung(attribut.Bezeichnung() + QStringLiteral("_2"));
        anderer = andererMit(attribut.Bezeichnung());
    }
    // A default value belongs to its type: "true" would mean nothing for an integer. It is
    // therefore emptied when the type has changed, but kept when only the name was edited.
    if (typGeaendert && !attribut.Vorgabewert().isEmpty())
        attribut.SetVorgabewert(QString());
    vstAttribute->viewport()->update();
}

// Finds the node by its object, as row numbers change with sorting and rebinding. If no node holds
// the attribute, focus and selection stay as they are.
void TSchuleEditFrame::SelektiereAttribut(TAttributTyp* attribut) {
    for (int row = 0; row < vstAttribute->RootNodeCount(); ++row) {
        TVirtualNode* node = vstAttribute->GetNodeAt(row);
        if (vstAttribute->GetNodeObject(node) == attribut) {
            vstAttribute->SetFocusedNode(node);
            vstAttribute->SetSelected(node, true);
            return;
        }
    }
}

// Adds an empty attribute, shows it in the tree and opens its name for editing. It serves the
// menu, the shortcut and OnEmptyEnter, so it tests school and right itself.
void TSchuleEditFrame::NeueEigenschaft() {
    TSchule* schule = Schule();
    if (!schule || !RechtErlaubt(RechteProvider(), 3))
        return;
    auto neu = TtiObject::CreateNew<TAttributTyp>();
    // The plain pointer is taken before ownership moves to the list, because the new node is
    // looked up by it afterwards.
    TAttributTyp* attribut = neu.get();
    schule->Attribute()->Add(std::move(neu));
    // A running edit is ended before the tree is bound anew. OnEmptyEnter can lead here while an
    // editor is still open.
    if (vstAttribute->IsEditing()) {
        vstAttribute->SetDisableIsEmptyDeleteOnNextExit(true);
        vstAttribute->EndEditNode();
    }
    ObjectAwarenessController().SetDataObject(nullptr);
    ObjectAwarenessController().SetDataObject(schule);
    SelektiereAttribut(attribut);
    vstAttribute->setFocus();
    if (TVirtualNode* node = vstAttribute->FocusedNode())
        vstAttribute->EditNode(node, 0);
    AktualisiereBefehle();
}

// The attribute is only marked as deleted and its node hidden, so the object stays in the list.
// Typing its name for another attribute later brings it back through AttributBearbeitet.
void TSchuleEditFrame::EigenschaftLoeschen() {
    TVirtualNode* node = vstAttribute->GetFirstSelected();
    auto* attribut = qobject_cast<TAttributTyp*>(vstAttribute->GetNodeObject(node));
    if (!attribut)
        return;
    attribut->SetDeleted(true);
    vstAttribute->SetVisible(node, false);
    AktualisiereBefehle();
}

// Collects the school forms whose option was switched on since the copy was taken. Without a
// school or a copy nothing can be compared, and the list stays empty.
QList<TSchulformVorgaben*> TSchuleEditFrame::NeuStellvertreterImSchulelternrat() const {
    QList<TSchulformVorgaben*> neu;
    const auto* kopie = qobject_cast<const TSchule*>(ContentCopy());
    if (!Schule() || !kopie)
        return neu;
    // By the preset's identifier: the two lists need not share their order.
    for (TSchulformVorgaben* vorgabe : *Schule()->SchulformVorgaben()) {
        const auto* vorher = kopie->SchulformVorgaben()->Find(vorgabe->OID());
        // Off before and on now is collected, and so is a preset that the copy does not have and
        // that is on now. On before and on now is not.
        if (vorgabe->StellVInSchulElternRat() && !(vorher && vorher->StellVInSchulElternRat()))
            neu << vorgabe;
    }
    return neu;
}

bool TSchuleEditFrame::Speichern() {
    // Highlighting hands the comparison copy to the controller. It is switched off before saving,
    // so that the controller no longer holds the copy while the save runs.
    if (actAenderungenHervorheben->isChecked())
        SetAenderungenHervorheben(false);
    return TDetailFrame::Speichern();
}

// Asks whether the newly activated option should also reach the current school year's branches.
// The question appears only if the list is not empty; otherwise the flag becomes false without
// asking. The answer waits in FStellvertreterAutomatik for SaveContent.
void TSchuleEditFrame::BeforeSave() {
    FSchulformVorgaben = NeuStellvertreterImSchulelternrat();
    FStellvertreterAutomatik =
        !FSchulformVorgaben.isEmpty() &&
        User().Ask(
            QStringLiteral("Stellvertreter automatisch in Schulelternrat"),
            QStringLiteral("Die Option \"Stellvertreter automatisch in Schulelternrat\" \r\nwurde für mindestens "
                           "eine Schulform aktiviert. Soll diese Option auf die\r\nzu diesen Schulformen "
                           "gehörenden Schulgliederungen des aktuellen \r\nSchuljahres angewendet werden?"),
            TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Confirmation) == TUserAnswer::Yes;
}

// Clears the answer and the list so that they cannot act on the next save. The logo just saved
// becomes the state a later reset returns to.
void TSchuleEditFrame::AfterSave() {
    FStellvertreterAutomatik = false;
    FSchulformVorgaben.clear();
    for (TAttributTyp* attribut : *Schule()->Attribute())
        attribut->fUndelete = false;
    FLogoKopie = Schule()->Logo();
    FLogoTypKopie = int(Schule()->LogoTyp());
    AktualisiereBefehle();
}

TSpeicherErgebnis TSchuleEditFrame::SaveContent() {
    // If the user declined, an empty list is passed, and the detected school forms have no effect
    // on the save.
    TSchuleSpeicherung speicherung(*Schule(), FStellvertreterAutomatik ? FSchulformVorgaben : QList<TSchulformVorgaben*>{},
                                   User());
    TSpeicherErgebnis ergebnis = speicherung.Ausfuehren();
    // A failed save is remembered here, and IstGeaendert then asks for open steps as well. The
    // next successful save clears the flag.
    FGliederungenOffen = !ergebnis.Ok();
    return ergebnis;
}

bool TSchuleEditFrame::IstGeaendert() {
    // A branch a failed save left unwritten keeps the frame changed until a save writes it.
    return TDetailFrame::IstGeaendert() || (FGliederungenOffen && TSchuleSpeicherung::HatOffeneSchritte());
}

// Takes back unsaved changes. The logo label is not bound to the controller, so it has to be drawn
// again separately at the end.
void TSchuleEditFrame::Zuruecksetzen() {
    TSchule* schule = Schule();
    if (!schule)
        return;
    if (actAenderungenHervorheben->isChecked())
        SetAenderungenHervorheben(false);
    // The copy does not carry the picture: the logo comes back first, the copy's state then settles the school.
    if (schule->Logo() != FLogoKopie)
        schule->SetLogo(FLogoKopie, TBildTyp(FLogoTypKopie));
    TDetailFrame::Zuruecksetzen();
    ZeigeLogo();
    AktualisiereBefehle();
}

// Switches the highlighting by giving the controller the comparison copy or taking it away, then
// lets the controls load their data again. The caption always names what the next click does.
void TSchuleEditFrame::SetAenderungenHervorheben(bool value) {
    // setChecked does not emit triggered, the signal this method is connected to. It can therefore
    // be called from Speichern or Zuruecksetzen without calling itself again.
    actAenderungenHervorheben->setChecked(value);
    actAenderungenHervorheben->setText(value ? QStringLiteral("Hervorhebung deaktivieren")
                                             : QStringLiteral("Änderungen hervorheben"));
    ObjectAwarenessController().SetDataObjectCopy(value ? ContentCopy() : nullptr);
    ObjectAwarenessController().SetData();
    AktualisiereBefehle();
}

// Transfers the school's default lending kind to the year records, after a question and after any
// open changes have been saved.
void TSchuleEditFrame::ZahlartUebertragen() {
    TSchule* schule = Schule();
    TLehrmittelausleihe* art = schule ? schule->GetStandardLehrmittelausleihe() : nullptr;
    // A bulk update of every filtered current year record: only with right 3 and a default kind.
    if (!art || !RechtErlaubt(RechteProvider(), 3))
        return;
    const QString frage =
        QStringLiteral("Sind sie sicher, dass Sie in allen aktiven Datensätzen die Zahlart auf \"%1\" setzen möchten?")
            .arg(art->Bezeichnung());
    // The question is preset to No, so confirming it without reading changes nothing.
    if (User().Ask(QStringLiteral("Lernmittel markieren"), frage, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                   TUserMessageKind::Warning) != TUserAnswer::Yes)
        return;
    // Open changes are saved first, and a failed save stops the transfer. The lending kind is then
    // fetched anew from the school, since the save ran in between.
    if (IstGeaendert() && !Speichern())
        return;
    LernmittelausleiheSetzen(schule->GetStandardLehrmittelausleihe(), User());
    // The controls let go of the school before the refresh is requested. The event is posted, not
    // sent, so it is handled after this method has returned; Qt deletes it.
    BindControls(nullptr);
    QCoreApplication::postEvent(window(), new QEvent(kAktualisierenEvent));
}

// The paths passed in begin with a slash, so all trailing slashes of the address are removed
// first. An address ending in "//" still gives a single slash at the joint.
QString TSchuleEditFrame::SorvoUrl(const QString& pfad) const {
    QString adresse = FOptionen->SchulregisterAdresse();
    while (adresse.endsWith(u'/'))
        adresse.chop(1);
    return adresse + pfad;
}

// Opens the school's register page in the browser with the school number as query. The test number
// is refused with a message before the address is looked at; a missing address ends without one.
void TSchuleEditFrame::SorvoDatenPruefen() {
    if (FOptionen->Testschulnummer()) {
        User().Inform(QString(), QStringLiteral("Die Schulnummer 44404 ist reserviert für Testinstallationen bzw. "
                                                "Auslandsschulen. Daher ist kein Abgleich mit den Schuldaten auf dem "
                                                "Sorvo-Server möglich."));
        return;
    }
    if (FOptionen->SchulregisterAdresse().isEmpty())
        return;
    QUrl url(SorvoUrl(QStringLiteral("/db/schulen/schule.php")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("schulnr"), FOptionen->GetSchulnummerForPfad());
    url.setQuery(query);
    QDesktopServices::openUrl(url);
}

// For the test number it calls SorvoDatenPruefen, which shows its message and returns before
// opening a page. The explanation is thus kept in one place for both commands.
void TSchuleEditFrame::SchuldatenAenderungMitteilen() {
    if (FOptionen->Testschulnummer()) {
        SorvoDatenPruefen();
        return;
    }
    if (!FOptionen->SchulregisterAdresse().isEmpty())
        QDesktopServices::openUrl(QUrl(SorvoUrl(QStringLiteral("/db/schulen/daten_mail.php"))));
}

// Only starts the transfer, and only if the connection check succeeds. The data is handled in
// IEDStreamComplete once the download reports back.
void TSchuleEditFrame::SorvoDatenUebernehmen() {
    if (UpdaterModul().PruefeInternetVerbindungFuerSchuldatenAbgleich())
        SchuldatenUebernehmen(*IED, *FOptionen);
}

// The member has the same name as the free function it calls. Without the leading "::" it would
// call itself without end.
void TSchuleEditFrame::SchuldatenUebernehmen(TWebDownload& cIED, const TOptions& options) {
    ::SchuldatenUebernehmen(cIED, options);
}

// Receives the finished download. A result other than 0 ends here without a message; data that
// cannot be loaded is reported as a problem with the school number.
void TSchuleEditFrame::IEDStreamComplete(const QByteArray& stream, int result) {
    if (result != 0)
        return;
    if (!SchuldatenLaden(stream, result)) {
        MeldeSchulnummerFehler();
        return;
    }
    switch (JSONSchule().Abgleich(Schule(), *FOptionen)) {
    case ajsKonflikt:
        // The comparison works on the school object directly, so the controls are made to load its
        // values again before the commands are refreshed. When the data is current, a message is
        // enough.
        ObjectAwarenessController().SetData();
        AktualisiereBefehle();
        break;
    case ajsIstAktuell:
        User().Inform(QString(), QStringLiteral("Die Schuldaten sind aktuell."));
        break;
    default:
        break;
    }
}

// Chooses between two messages: the reserved test number gets the explanation that no comparison
// is possible, any other number is reported as unknown and named in the text.
void TSchuleEditFrame::MeldeSchulnummerFehler() {
    const QString nummer = FOptionen->GetSchulnummerForPfad();
    if (nummer == QLatin1String("44404"))
        User().Inform(QString(), QStringLiteral("Die Schulnummer 44404 ist reserviert für Testinstallationen bzw. "
                                                "Auslandsschulen. Daher ist kein Abgleich mit den Schuldaten auf dem "
                                                "Sorvo-Server möglich."));
    else
        User().Inform(QString(), QStringLiteral("Die Schulnummer %1 ist auf dem Sorvo-Server nicht bekannt. Bitte "
                                                "korrigieren Sie ihre Schulnummer.")
                                     .arg(nummer));
}
