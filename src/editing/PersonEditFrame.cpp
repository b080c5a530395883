/*
 * Builds the page on which one person is edited and keeps its controls in step with that person.
 * Text fields, birth date and the contacts tree are bound through the frame's controller, while
 * the sex list and the address grid are served by hand in BindControls. Contact commands work on
 * the tree's selected or focused node and change the contact objects directly; the tree is then
 * refilled or repainted. BeforeSave and AfterSave work as a pair to bring a newly stored person
 * into its list. The layout is computed in tsPersonResize, which descendants extend.
 */
#include "editing/PersonEditFrame.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/EntfTaste.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "editing/AdressenGrid.h"
#include "editing/FormIBAN.h"
#include "editing/FormWebcam.h"
#include "editing/FrameFeld.h"
#include "model/WohnsitzRegeln.h"
#include "model/AdressenListe.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/PersonenListe.h"
#include "model/RechteProvider.h"
#include "shell/BaumSpaltenAnpassen.h"
#include "shell/MailOeffnen.h"
#include "shell/MainView.h"
#include "shell/ModalDialog.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The static_cast holds because the callbacks using this are installed on vstKontakte alone, which
// is a TObjectAwareVirtualStringTree. A node whose object is of another class gives nullptr, which
// the callbacks and commands test for.
TKontakt* KontaktVon(TObjectAwareVirtualIdTree& tree, TVirtualNode* node) {
    return qobject_cast<TKontakt*>(static_cast<TObjectAwareVirtualStringTree&>(tree).GetNodeObject(node));
}

// The shortcut works while the focus is in the owner or one of its children, and for that the
// action must be added to the owner as well as to the menu. An empty key sequence means no
// shortcut. The tag is stored as the property "Tag"; the commands that change contacts carry 3,
// the same number OnEditing passes to RechtErlaubt.
QAction* KontaktAktion(QWidget* owner, const char* name, const QString& caption, int tag, const QKeySequence& keys) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    action->setProperty("Tag", tag);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

} // namespace

// The order matters towards the end: the layout needs the grid and the tree, unbinding needs every
// bound field to be registered with the controller, and CheckRechte reads the grid's actions and
// alKontakte, which BuildKontakte fills. Virtual calls made from here reach this class's versions,
// so a descendant has to run its own layout and rights check after building its controls.
TPersonEditFrame::TPersonEditFrame(IUserInteraction* user, QWidget* parent) : TDetailFrame(user) {
    setParent(parent);
    setObjectName(QStringLiteral("PersonEditFrame"));
    resize(560, 420);
    pcPerson = new QTabWidget(this);
    pcPerson->setObjectName(QStringLiteral("pcPerson"));
    pcPerson->setDocumentMode(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcPerson);
    tsPerson = new QWidget;
    tsPerson->setObjectName(QStringLiteral("tsPerson"));
    tsPerson->installEventFilter(this);
    pcPerson->addTab(tsPerson, QStringLiteral("Allgemein"));
    // The descendants show their tabs; this frame has one page only.
    pcPerson->tabBar()->hide();

    TObjectAwarenessController& c = Controller();
    oaeTitel = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaeTitel", QStringLiteral("Adels&titel"),
                                                  QStringLiteral("AdelsTitel"), 8, 24, 100);
    oaeNamenszusatz = FrameFeld<TObjectAwareLabeledEdit>(
        tsPerson, c, "oaeNamenszusatz", QStringLiteral("Namens&zusatz"), QStringLiteral("Namenszusatz"), 116, 24, 100);
    oaeNachname = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaeNachname", QStringLiteral("&Nachname"),
                                                     QStringLiteral("Nachname"), 224, 24, 160);
    oaeRufname = FrameFeld<TObjectAwareLabeledEdit>(tsPerson, c, "oaeRufname", QStringLiteral("&Vorname"),
                                                    QStringLiteral("Rufname"), 392, 24, 150);
    // The sex is an integer property, which the bound combo boxes do not take: the frame reads and writes it.
    oacbGeschlecht = new TObjectAwareLabeledComboBox(tsPerson);
    oacbGeschlecht->setObjectName(QStringLiteral("oacbGeschlecht"));
    oacbGeschlecht->EditLabel()->setText(QStringLiteral("&Geschlecht"));
    oacbGeschlecht->setGeometry(8, 68, 100, 23);
    oacbGeschlecht->setEditable(false);
    oacbGeschlecht->setEnabled(false);
    // The signal activated comes from the user's choice and not from setCurrentIndex, so showing a
    // person does not write the sex back. The value is taken from the item's data, not from its
    // position.
    connect(oacbGeschlecht, &QComboBox::activated, this, [this](int index) {
        if (Person() && index >= 0)
            Person()->SetGeschlecht(oacbGeschlecht->itemData(index).toInt());
    });
    // With sorted entries the position says nothing about the value; that is why the code goes
    // through itemData and findData throughout.
    oacbGeschlecht->SetSorted(true);
    oacbGeschlecht->installEventFilter(this);
    oadpGeburtsdatum = FrameFeld<TObjectAwareLabeledDateTimePicker>(
        tsPerson, c, "oadpGeburtsdatum", QStringLiteral("Geburts&datum"), QStringLiteral("Geburtsdatum"), 116, 68, 110);

    lblAdressen = new QLabel(QStringLiteral("&Adressen"), tsPerson);
    lblAdressen->setObjectName(QStringLiteral("lblAdressen"));
    GridAdr = new TAdressenGrid(TAdressenGrid::agPerson, tsPerson);
    GridAdr->SetUserInteraction(&User());
    lblAdressen->setBuddy(GridAdr);
    BuildKontakte();
    setTabOrder(oaeTitel, oaeNamenszusatz);
    setTabOrder(oaeNamenszusatz, oaeNachname);
    setTabOrder(oaeNachname, oaeRufname);
    setTabOrder(oaeRufname, oacbGeschlecht);
    setTabOrder(oacbGeschlecht, oadpGeburtsdatum);
    setTabOrder(oadpGeburtsdatum, GridAdr);
    setTabOrder(GridAdr, vstKontakte);

    // The shared webcam dialog names the person whose photo it takes.
    for (TObjectAwareLabeledEdit* name : {oaeNachname, oaeRufname})
        connect(name, &TObjectAwareLabeledEdit::OnAfterDataChanged, this, [this] {
            if (TPerson* person = Person())
                TFormWebcam::CaptionSetzen(person->Caption());
        });

    // A public member, so the dialog can be replaced by another function. Any result but mrOk
    // gives nullopt, which keeps a cancelled dialog distinct from an empty IBAN.
    IBANDialog = [this](const QString& alt) -> std::optional<QString> {
        TFormIBAN form(this);
        form.SetBankverbindungAlt(alt);
        if (form.exec() != mrOk)
            return std::nullopt;
        return form.IBAN();
    };
    // Passes the field its own value, just to run the layout once.
    SetGridTop(FGridTop);
    // Every bound control waits disabled for a person.
    Controller().SetDataObject(nullptr);
    CheckRechte();
}

// The bound controls are child widgets and are deleted later, in the QWidget destructor. They let
// go of the person here, while all of them still exist.
TPersonEditFrame::~TPersonEditFrame() {
    Controller().SetDataObject(nullptr);
}

// Sets up the contacts tree, its callbacks, the commands and the context menu. The column numbers
// 0 to 3 follow the order given to SetColumns and are used again in OnGetText, OnEditing,
// OnCreateEditor and tsPersonResize; a new or moved column must be changed in all of them.
void TPersonEditFrame::BuildKontakte() {
    lblKontakte = new QLabel(QStringLiteral("&Kontakte"), tsPerson);
    lblKontakte->setObjectName(QStringLiteral("lblKontakte"));
    vstKontakte = new TObjectAwareVirtualStringTree(tsPerson);
    vstKontakte->setObjectName(QStringLiteral("vstKontakte"));
    lblKontakte->setBuddy(vstKontakte);
    vstKontakte->SetColumns({QStringLiteral("Bezeichnung"), QStringLiteral("Berichtsstufe"),
                             QStringLiteral("Nur Intern"), QStringLiteral("Hauptkontakt")});
    vstKontakte->SetFieldName(QStringLiteral("Kontakte"));
    vstKontakte->SetController(&Controller());
    vstKontakte->SetImages(TResDataModule::ilCommon());
    vstKontakte->header()->setVisible(true);
    vstKontakte->header()->setMinimumSectionSize(50);
    vstKontakte->header()->setStretchLastSection(false);
    vstKontakte->OnGetText = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, QString& text) {
        const TKontakt* kontakt = KontaktVon(tree, node);
        if (!kontakt)
            return;
        const auto janein = [](bool wert) { return wert ? QStringLiteral("ja") : QStringLiteral("nein"); };
        switch (column) {
        case 0:
            text = kontakt->Adresse();
            break;
        case 1:
            text = QString::number(kontakt->Berichtsstufe());
            break;
        case 2:
            text = janein(kontakt->NurIntern());
            break;
        case 3:
            text = janein(kontakt->Hauptkontakt());
            break;
        default:
            break;
        }
    };
    // The image belongs to the first column; for the others the value passed in stays untouched.
    vstKontakte->OnGetImageIndex = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, int& image) {
        if (column != 0)
            return;
        if (const TKontakt* kontakt = KontaktVon(tree, node))
            image = TKontaktRegeln::Bild(kontakt->Art());
    };
    // The column is ignored, so the order is that of VergleichPersonBaum whichever column is
    // sorted. Nodes without a contact count as equal.
    vstKontakte->OnCompareNodes = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* a, TVirtualNode* b, int,
                                     int& result) {
        const TKontakt* ka = KontaktVon(tree, a);
        const TKontakt* kb = KontaktVon(tree, b);
        result = ka && kb ? TKontaktRegeln::VergleichPersonBaum(*ka, *kb) : 0;
    };
    // Editing needs the right with number 3 as well as a contact behind the node; the tree's empty
    // area or a foreign node opens no editor.
    vstKontakte->OnEditing = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column, bool& allowed) {
        allowed = RechtErlaubt(RechteProvider(), 3) && KontaktVon(tree, node) && column >= 0 && column <= 3;
    };
    // Each editor is given the contact and the name of a property and works on the object through
    // that name, so the strings must match the properties of TKontakt. Without a contact, or for
    // another column, the link is left as it was passed in.
    vstKontakte->OnCreateEditor = [](TObjectAwareVirtualIdTree& tree, TVirtualNode* node, int column,
                                     std::shared_ptr<IVTEditLink>& link) {
        TKontakt* kontakt = KontaktVon(tree, node);
        if (!kontakt)
            return;
        switch (column) {
        case 0:
            link = std::make_shared<TStringEditLink>(kontakt, QStringLiteral("Adresse"));
            break;
        case 1:
            link = std::make_shared<TStringEditLink>(kontakt, QStringLiteral("Berichtsstufe"));
            break;
        case 2:
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), kontakt,
                                                        QStringLiteral("NurIntern"), false);
            break;
        case 3:
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), kontakt,
                                                        QStringLiteral("Hauptkontakt"), false);
            break;
        default:
            break;
        }
    };
    vstKontakte->OnEmptyEnter = [this](TObjectAwareVirtualStringTree&) { KontaktHinzufuegen(kaTelefon); };
    // This follows the current index, not the selection, because KontaktSelektiert reads the
    // focused node.
    connect(vstKontakte->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { KontaktSelektiert(); });

    actBankKontaktHinzufuegen = KontaktAktion(vstKontakte, "actBankKontaktHinzufuegen",
                                              QStringLiteral("Bankverbindung hinzufügen"), 3, Qt::CTRL | Qt::Key_B);
    actTelefonKontaktHinzufuegen = KontaktAktion(vstKontakte, "actTelefonKontaktHinzufuegen",
                                                 QStringLiteral("Telefonkontakt hinzufügen"), 3, Qt::CTRL | Qt::Key_T);
    actFaxKontaktHinzufuegen = KontaktAktion(vstKontakte, "actFaxKontaktHinzufuegen", QStringLiteral("Fax hinzufügen"),
                                             3, Qt::CTRL | Qt::Key_A);
    actEMailKontaktHinzufuegen = KontaktAktion(vstKontakte, "actEMailKontaktHinzufuegen",
                                               QStringLiteral("Email-Kontakt hinzufügen"), 3, Qt::CTRL | Qt::Key_E);
    // Starts disabled; KontaktSelektiert switches it on when the focused contact is an e-mail
    // address.
    acEMailSchreiben = KontaktAktion(vstKontakte, "acEMailSchreiben", QStringLiteral("E-Mail schreiben"), 0, {});
    acEMailSchreiben->setEnabled(false);
    actKontaktEntfernen = KontaktAktion(vstKontakte, "actKontaktEntfernen", QStringLiteral("Entfernen"), 3, {});
    actBankToIBANConvert =
        KontaktAktion(vstKontakte, "actBankToIBANConvert", QStringLiteral("Bankverb. zu IBAN konvertieren"), 3, {});
    // CheckRechte applies the rights to this list, so a new contact command has to be entered here
    // too.
    alKontakte = {actTelefonKontaktHinzufuegen, actEMailKontaktHinzufuegen, actBankKontaktHinzufuegen,
                  actFaxKontaktHinzufuegen,     actKontaktEntfernen,        acEMailSchreiben,
                  actBankToIBANConvert};
    connect(actTelefonKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaTelefon); });
    connect(actEMailKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaEMail); });
    connect(actBankKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaBank); });
    connect(actFaxKontaktHinzufuegen, &QAction::triggered, this, [this] { KontaktHinzufuegen(kaFax); });
    connect(actKontaktEntfernen, &QAction::triggered, this, &TPersonEditFrame::KontaktEntfernen);
    connect(acEMailSchreiben, &QAction::triggered, this, &TPersonEditFrame::EMailSchreiben);
    connect(actBankToIBANConvert, &QAction::triggered, this, &TPersonEditFrame::BankToIBANConvert);

    pmKontakte = new QMenu(this);
    pmKontakte->setObjectName(QStringLiteral("pmKontakte"));
    pmKontakte->addAction(actBankKontaktHinzufuegen);
    pmKontakte->addAction(actTelefonKontaktHinzufuegen);
    pmKontakte->addAction(actFaxKontaktHinzufuegen);
    pmKontakte->addAction(actEMailKontaktHinzufuegen);
    pmKontakte->addSeparator();
    pmKontakte->addAction(acEMailSchreiben);
    pmKontakte->addSeparator();
    pmKontakte->addAction(actKontaktEntfernen);
    pmKontakte->addSeparator();
    pmKontakte->addAction(actBankToIBANConvert);
    // The Delete key shares the menu's action. It gets the refresh function as well, since the
    // action's enabled state is otherwise brought up to date when the context menu opens.
    EntfTasteFuerListe(*vstKontakte, *actKontaktEntfernen, [this] { AktualisiereKontaktePopup(); });
    vstKontakte->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstKontakte, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        AktualisiereKontaktePopup();
        // For a scroll area the requested position is relative to the viewport, hence the mapping
        // from there and not from the tree.
        pmKontakte->popup(vstKontakte->viewport()->mapToGlobal(at));
    });
}

void TPersonEditFrame::SetPerson(TPerson* value) {
    TLogContext context(QStringLiteral("TPersonEditFrame.SetPerson"));
    TDetailFrame::SetContent(value);
    if (value)
        RestorePageIndex();
}

// Clearing first keeps the entries from doubling when the next person is shown, and leaves the
// list empty without a person. BindControls finds the person's sex by the data stored here, so the
// entries must exist before it runs. The undetermined sex has an empty text.
void TPersonEditFrame::FillContent() {
    oacbGeschlecht->clear();
    if (!Person())
        return;
    oacbGeschlecht->AddItem(QString(), int(gUnbestimmt));
    oacbGeschlecht->AddItem(QStringLiteral("männlich"), int(gMaennlich));
    oacbGeschlecht->AddItem(QStringLiteral("weiblich"), int(gWeiblich));
}

void TPersonEditFrame::BindControls(TBaseObject* object) {
    auto* person = static_cast<TPerson*>(object);
    // The controller follows the person also when the grid fails: a shown person is always bound.
    try {
        GridAdr->SetPerson(person);
        if (person)
            FillGridAdressen();
    } catch (...) {
        Controller().SetDataObject(person);
        throw;
    }
    Controller().SetDataObject(person);
    oacbGeschlecht->setEnabled(person != nullptr);
    // Without a person, or when no entry carries the value, the index is -1 and the box shows
    // nothing.
    oacbGeschlecht->setCurrentIndex(person ? oacbGeschlecht->findData(int(person->Geschlecht())) : -1);
    // Sorting comes after the controller has the person, because the tree takes its nodes from
    // that person's "Kontakte".
    if (person)
        vstKontakte->SortTree(1, sdAscending);
}

// The remembered page is a text in the main view's column settings. An empty or non-numeric text
// fails in toInt, and an index beyond the tabs or of a hidden tab is passed over, so the current
// page stays. With three visible tabs, "2" selects the last one and "3" changes nothing.
void TPersonEditFrame::RestorePageIndex() {
    if (!GetMainView())
        return;
    // A failure here must not keep the person from being shown, so it is swallowed and the page
    // stays as it is.
    try {
        bool ok = false;
        const int index = GetMainView()->GetActiveColumns().Values(PageMemoryName()).toInt(&ok);
        if (ok && index >= 0 && index < pcPerson->count() && pcPerson->isTabVisible(index))
            pcPerson->setCurrentIndex(index);
    } catch (...) {
    }
}

QString TPersonEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden Daten geändert. Wollen Sie die Änderungen speichern?");
}

void TPersonEditFrame::SetMainView(IMainView* AMainView) {
    TDetailFrame::SetMainView(AMainView);
    // The main view can be set more than once; the flag keeps the handler from being connected
    // again, which would store each click several times. The handler asks GetMainView at the time
    // of the click and so follows the latest view.
    if (!FPageSignalConnected) {
        // Only the user's page changes are remembered, not those of showing a person.
        connect(pcPerson->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
            // A click beside the tabs reports -1 and is not stored.
            if (GetMainView() && index >= 0)
                GetMainView()->GetActiveColumns().SetValues(PageMemoryName(), QString::number(index));
        });
        FPageSignalConnected = true;
    }
    // If nothing is remembered yet, the current page becomes the first entry; an existing one is
    // kept.
    if (AMainView && AMainView->GetActiveColumns().Values(PageMemoryName()).isEmpty())
        StorePageIndex();
}

void TPersonEditFrame::StorePageIndex() {
    if (GetMainView())
        GetMainView()->GetActiveColumns().SetValues(PageMemoryName(), QString::number(pcPerson->currentIndex()));
}

bool TPersonEditFrame::Speichern() {
    TLogContext context(QStringLiteral("TPersonEditFrame.Speichern"));
    return TDetailFrame::Speichern();
}

// Whether the person is new has to be noted before storing, because storing may change the answer
// AfterSave would get.
void TPersonEditFrame::BeforeSave() {
    FNeuVorDemSpeichern = IstNeu();
}

// The person is added when it was new, its owner is a TPersonenListe and the list does not hold it
// yet. The IndexOf test matters for ownership too: Add receives a unique_ptr made from the raw
// pointer, so adding a person already in the list would give it two owners. The flag is reset in
// either case.
void TPersonEditFrame::AfterSave() {
    TPerson* person = Person();
    if (FNeuVorDemSpeichern)
        if (auto* liste = qobject_cast<TPersonenListe*>(person->Owner()); liste && liste->IndexOf(person) < 0)
            liste->Add(std::unique_ptr<TPerson>(person));
    FNeuVorDemSpeichern = false;
}

void TPersonEditFrame::Zuruecksetzen() {
    TLogContext context(QStringLiteral("TPersonEditFrame.Zuruecksetzen"));
    TDetailFrame::Zuruecksetzen();
}

// Repeats the sex part of BindControls for a change made outside the combo box, such as the M and
// W keys.
void TPersonEditFrame::GeschlechtAnzeigen() {
    TPerson* person = Person();
    oacbGeschlecht->setEnabled(person != nullptr);
    oacbGeschlecht->setCurrentIndex(person ? oacbGeschlecht->findData(int(person->Geschlecht())) : -1);
}

void TPersonEditFrame::FillGridAdressen() {
    GridAdr->FillGridAdressen();
}

void TPersonEditFrame::EnsureHauptwohnsitz() {
    if (TPerson* person = Person())
        TWohnsitzRegeln::HauptwohnsitzSicherstellen(*person->Adressen());
}

void TPersonEditFrame::CheckRechte() {
    SetzeRecht(GridAdr->alAdressen());
    SetzeRecht(alKontakte);
    EditorenNurLesen(*this);
}

// Without a focused widget in the application the base class is not asked at all.
QWidget* TPersonEditFrame::RememberFocusedControl() {
    if (!QApplication::focusWidget())
        return nullptr;
    return TDetailFrame::RememberFocusedControl();
}

// The selection comes first and the focused node is the fallback. The remove and convert commands
// do without this fallback and act on a selected node alone.
TKontakt* TPersonEditFrame::SelektierterKontakt() const {
    TVirtualNode* node = vstKontakte->GetFirstSelected();
    if (!node)
        node = vstKontakte->FocusedNode();
    return KontaktVon(*vstKontakte, node);
}

// Puts the new contact into the person's list, refills the tree and opens the first column of the
// new row for typing. Without a person nothing happens.
void TPersonEditFrame::KontaktHinzufuegen(TKontaktArt art) {
    TPerson* person = Person();
    if (!person)
        return;
    std::unique_ptr<TKontakt> neu = TKontaktRegeln::Neu(art);
    // The raw pointer is taken before the move, because neu is empty afterwards and the row is
    // searched by this address.
    TKontakt* kontakt = neu.get();
    person->Kontakte()->Add(std::move(neu));
    if (vstKontakte->IsEditing()) {
        // The setting concerns the next exit from an editor, so it has to come directly before
        // EndEditNode. The open editor is closed before SetData refills the tree beneath it.
        vstKontakte->SetDisableIsEmptyDeleteOnNextExit(true);
        vstKontakte->EndEditNode();
    }
    vstKontakte->SetData();
    // The new contact need not be in the last row, so its node is found by comparing objects.
    for (int row = 0; row < vstKontakte->RootNodeCount(); ++row) {
        TVirtualNode* node = vstKontakte->GetNodeAt(row);
        if (vstKontakte->GetNodeObject(node) == kontakt) {
            vstKontakte->SetFocusedNode(node);
            vstKontakte->SetSelected(node, true);
            vstKontakte->setFocus();
            vstKontakte->EditNode(node, 0);
            break;
        }
    }
}

// Marks the contact and hides its row, but leaves it in the person's list, where saving or
// discarding still finds it.
void TPersonEditFrame::KontaktEntfernen() {
    TVirtualNode* node = vstKontakte->GetFirstSelected();
    TKontakt* kontakt = KontaktVon(*vstKontakte, node);
    if (!kontakt)
        return;
    kontakt->SetDeleted(true);
    vstKontakte->SetVisible(node, false);
}

// Both commands start disabled and are switched on by the selected contact: a phone contact
// enables "Entfernen" alone, a bank contact also the conversion, and a contact already marked
// deleted neither.
void TPersonEditFrame::AktualisiereKontaktePopup() {
    actKontaktEntfernen->setEnabled(false);
    actBankToIBANConvert->setEnabled(false);
    const TKontakt* kontakt = KontaktVon(*vstKontakte, vstKontakte->GetFirstSelected());
    if (kontakt && !kontakt->Deleted()) {
        actKontaktEntfernen->setEnabled(true);
        actBankToIBANConvert->setEnabled(kontakt->Art() == kaBank);
    }
    // The rights are applied just to commands the selection has enabled, so a granted right cannot
    // bring back one that was ruled out above.
    for (QAction* action : {actKontaktEntfernen, actBankToIBANConvert})
        if (action->isEnabled())
            SetzeRecht(*action);
}

void TPersonEditFrame::KontaktSelektiert() {
    TKontakt* kontakt = KontaktVon(*vstKontakte, vstKontakte->FocusedNode());
    const bool mail = kontakt && kontakt->Art() == kaEMail;
    acEMailSchreiben->setEnabled(mail);
    // The address is kept for EMailSchreiben and emptied for any other kind of contact, so no
    // earlier address lingers.
    FstrMail = mail ? kontakt->Adresse() : QString();
    // EinzigerHauptkontakt looks at all contacts of the person. When it returns true the viewport
    // is repainted, so that the flags shown in other rows are fetched again through OnGetText.
    if (kontakt && Person() && kontakt->Hauptkontakt() &&
        TKontaktRegeln::EinzigerHauptkontakt(*Person()->Kontakte(), *kontakt, User()))
        vstKontakte->viewport()->update();
}

void TPersonEditFrame::EMailSchreiben() {
    MailOeffnen(FstrMail, QStringLiteral("Hier Betreff"), QStringLiteral("Hier Inhalt"));
}

void TPersonEditFrame::BankToIBANConvert() {
    TKontakt* kontakt = KontaktVon(*vstKontakte, vstKontakte->GetFirstSelected());
    // The kind is tested again here, because the command can be called directly, without the menu
    // having set its state.
    if (!kontakt || kontakt->Art() != kaBank)
        return;
    TKontaktRegeln::BankZuIBAN(*kontakt, TKontaktRegeln::TFormular::Person, User(), IBANDialog);
    vstKontakte->viewport()->update();
}

void TPersonEditFrame::SetGridTop(int top) {
    FGridTop = top;
    tsPersonResize();
}

void TPersonEditFrame::SetRechterRand(int pixel) {
    FRechterRand = pixel;
    tsPersonResize();
}

void TPersonEditFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tsPersonResize();
}

// Places everything from top to bottom, each position resting on the one before. With a page of
// 560 by 420, FGridTop 112 and no right margin, the width is 560 - 8 - 10 = 542 and the grid runs
// from 130 to 225, since bottom() is the last pixel inside. The contacts label then sits at 233;
// if it is 20 high, the tree starts at 256 and gets 420 - 256 - 10 = 154. The minimums 200 and 80
// keep a tiny page usable.
void TPersonEditFrame::tsPersonResize() {
    const int breite = qMax(200, tsPerson->width() - 8 - 10 - FRechterRand);
    lblAdressen->move(8, FGridTop);
    GridAdr->setGeometry(8, FGridTop + 18, breite, 96);
    lblKontakte->move(8, GridAdr->geometry().bottom() + 8);
    const int top = lblKontakte->geometry().bottom() + 4;
    vstKontakte->setGeometry(8, top, breite, qMax(80, tsPerson->height() - top - 10));
    BaumSpaltenAnpassen(*vstKontakte);
    QHeaderView* header = vstKontakte->header();
    // Column 1 is widened to at least 90 first, because column 0 takes what the other three leave.
    // With a viewport of 540 and the others at 90, 80 and 100, it gets 540 - 270 - 3 = 267, and
    // never less than 80.
    if (header->count() == 4) {
        header->resizeSection(1, qMax(90, header->sectionSize(1)));
        const int rest = header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3);
        header->resizeSection(0, qMax(80, vstKontakte->viewport()->width() - rest - 3));
    }
}

bool TPersonEditFrame::eventFilter(QObject* watched, QEvent* event) {
    // The tab widget sizes the page, so the frame's own resize event may still see the old page
    // size; the page's event lays it out again with the right one.
    if (watched == tsPerson && event->type() == QEvent::Resize)
        tsPersonResize();
    if (watched == oacbGeschlecht && event->type() == QEvent::KeyPress && Person()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_M || key == Qt::Key_W) {
            const TGeschlecht geschlecht = key == Qt::Key_M ? gMaennlich : gWeiblich;
            // Showing the entry by setCurrentIndex does not emit activated, so the person is
            // changed here directly. Returning true keeps the combo box from handling the same key
            // with its own search.
            Person()->SetGeschlecht(geschlecht);
            GeschlechtAnzeigen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
