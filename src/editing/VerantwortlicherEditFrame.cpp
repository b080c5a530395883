/*
 * Extends the person editor with what only guardians have: kind, academic title, two entitlement
 * check boxes, an e-mail command, and a second tab that displays committee memberships. Title and
 * check boxes are bound to the guardian by field name through the shared controller, while the
 * kind is shown by ArtAnzeigen and written by the combo box handler, which also sets the matching
 * sex. The memberships tab stays hidden until SetGruppe is called with a group while a guardian is
 * set; it then reads the memberships and fills the tab. The guardian therefore has to be set
 * before the group.
 */
#include "editing/VerantwortlicherEditFrame.h"

#include "base/TextCase.h"
#include "editing/AdressenGrid.h"
#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareDateTimePicker.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Kontakt.h"
#include "model/ModelHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schule.h"
#include "model/VerantwortlicheKonferenzteilnahmen.h"
#include "model/Verantwortlicher.h"
#include "shell/MailOeffnen.h"
#include "shell/ResDataModule.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Builds a titled box of four radio buttons and returns their group, which the box owns. A
// button's id is its position in the text list, and FunktionZeigen compares that id with the
// numeric value of TZuordnungsListenFunktion, so the order of the texts has to follow the enum.
// The value 2, for example, checks "Vorsitzende(r)".
QButtonGroup* FunktionsGruppe(QWidget* parent, QLayout* layout, const char* name, const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    auto* boxLayout = new QVBoxLayout(box);
    auto* gruppe = new QButtonGroup(box);
    const QStringList items = {QStringLiteral("Mitglied"), QStringLiteral("Stellv. Vorsitzende(r)"),
                               QStringLiteral("Vorsitzende(r)"), QStringLiteral("Beisitzer(in)")};
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        gruppe->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    return gruppe;
}

// The item of the value; efKeine selects none.
void FunktionZeigen(QButtonGroup& gruppe, TZuordnungsListenFunktion wert) {
    // An exclusive group does not let its checked button be unchecked, so a choice left from the
    // previous guardian could not be cleared for efKeine. Exclusivity is therefore off during the
    // loop and comes back afterwards.
    gruppe.setExclusive(false);
    for (QAbstractButton* button : gruppe.buttons())
        button->setChecked(gruppe.id(button) == int(wert));
    gruppe.setExclusive(true);
}

} // namespace

TVerantwortlicherEditFrame::TVerantwortlicherEditFrame(IUserInteraction* user, QWidget* parent)
    : TPersonEditFrame(user, parent) {
    setObjectName(QStringLiteral("VerantwortlicherEditFrame"));
    pcPerson->setTabText(0, QStringLiteral("Allgemein &1"));
    pcPerson->tabBar()->show();
    TObjectAwarenessController& c = Controller();

    oacbVerantwortlichenArt = new TObjectAwareLabeledComboBox(tsPerson);
    oacbVerantwortlichenArt->setObjectName(QStringLiteral("oacbVerantwortlichenArt"));
    oacbVerantwortlichenArt->EditLabel()->setText(QStringLiteral("A&rt"));
    oacbVerantwortlichenArt->setEditable(false);
    oacbVerantwortlichenArt->SetSorted(true);
    // The list is sorted by text, so a row number says nothing about the kind. Each item carries
    // its position in ArtTexte as data, and that number goes to SetArt and findData unchanged;
    // this fits only as long as vaMutter, the first text, has the value 0.
    const QStringList arten = ArtTexte();
    for (int i = 0; i < arten.size(); ++i)
        oacbVerantwortlichenArt->AddItem(arten[i], i);
    oacbVerantwortlichenArt->setGeometry(234, 68, 120, 23);
    oacbVerantwortlichenArt->setEnabled(false);
    // An integer property as the sex: read and written by the frame.
    connect(oacbVerantwortlichenArt, &QComboBox::activated, this, [this](int index) {
        // activated comes only from a choice by the user, not from setCurrentIndex, so ArtAnzeigen
        // can show a kind without writing to the guardian or touching the sex.
        TVerantwortlicher* v = Verantwortlicher();
        if (!v || index < 0)
            return;
        v->SetArt(oacbVerantwortlichenArt->itemData(index).toInt());
        // The kind decides the sex and overwrites what was entered before: choosing vaTante sets
        // gWeiblich. The sex display is not told of this by the combo box, so it is refreshed
        // right after.
        v->SetGeschlecht(GeschlechtDerArt(v->Art()));
        GeschlechtAnzeigen();
    });
    oaeAkadTitel = new TObjectAwareLabeledEdit(tsPerson);
    oaeAkadTitel->setObjectName(QStringLiteral("oaeAkadTitel"));
    oaeAkadTitel->EditLabel()->setText(QStringLiteral("akad. T&itel"));
    // The row runs on from the kind, which ends at 234 + 120 = 354, leaving a gap of 8 before this
    // field.
    oaeAkadTitel->setGeometry(362, 68, 100, 23);
    oaeAkadTitel->SetFieldName(QStringLiteral("AkadTitel"));
    oaeAkadTitel->SetController(&c);
    oacbErziehungsberechtigt = new TObjectAwareCheckBox(tsPerson);
    oacbErziehungsberechtigt->setObjectName(QStringLiteral("oacbErziehungsberechtigt"));
    oacbErziehungsberechtigt->setText(QStringLiteral("&Erziehungsberechtigt"));
    oacbErziehungsberechtigt->setLayoutDirection(Qt::RightToLeft);
    oacbErziehungsberechtigt->setGeometry(8, 100, 160, 22);
    oacbErziehungsberechtigt->SetFieldName(QStringLiteral("Erziehungsberechtigt"));
    oacbErziehungsberechtigt->SetController(&c);
    ObjectAwareCheckBox1 = new TObjectAwareCheckBox(tsPerson);
    ObjectAwareCheckBox1->setObjectName(QStringLiteral("ObjectAwareCheckBox1"));
    ObjectAwareCheckBox1->setText(QStringLiteral("&Umgangssberechtigt"));
    ObjectAwareCheckBox1->setLayoutDirection(Qt::RightToLeft);
    ObjectAwareCheckBox1->setGeometry(176, 100, 160, 22);
    ObjectAwareCheckBox1->SetFieldName(QStringLiteral("Umgangsberechtigt"));
    ObjectAwareCheckBox1->SetController(&c);
    // These controls are created after those of the base, and Qt's default tab order follows
    // creation. The chain puts them between the birth date and the address grid, as they appear on
    // the page.
    setTabOrder(oadpGeburtsdatum, oacbVerantwortlichenArt);
    setTabOrder(oacbVerantwortlichenArt, oaeAkadTitel);
    setTabOrder(oaeAkadTitel, oacbErziehungsberechtigt);
    setTabOrder(oacbErziehungsberechtigt, ObjectAwareCheckBox1);
    setTabOrder(ObjectAwareCheckBox1, GridAdr);
    // The check boxes end at 100 + 22 = 122, so the grid starts 6 below them. Moving or enlarging
    // that row means changing this number too.
    SetGridTop(128);
    // Lets eventFilter catch the Delete key before the date picker handles it.
    oadpGeburtsdatum->installEventFilter(this);

    // The guardian frame's own e-mail command stands behind the base's items.
    acEMailSchreiben->setVisible(false);
    actEMailSchreiben = new QAction(QStringLiteral("E-Mail schreiben"), vstKontakte);
    actEMailSchreiben->setObjectName(QStringLiteral("actEMailSchreiben"));
    actEMailSchreiben->setProperty("Tag", 0);
    actEMailSchreiben->setEnabled(false);
    pmKontakte->addSeparator();
    pmKontakte->addAction(actEMailSchreiben);
    alKontakte << actEMailSchreiben;
    connect(actEMailSchreiben, &QAction::triggered, this, &TVerantwortlicherEditFrame::EMailSchreibenVerantwortlicher);
    // Drops the connections of this signal to the frame made so far, so that a right click runs
    // only the handler below and does not open the menu twice.
    disconnect(vstKontakte, &QWidget::customContextMenuRequested, this, nullptr);
    connect(vstKontakte, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The enabled states depend on the selected contact, so they are worked out just before
        // the menu opens.
        AktualisiereKontaktePopupVerantwortlicher();
        pmKontakte->popup(vstKontakte->viewport()->mapToGlobal(at));
    });

    VerantwortlicherOK = new QAction(this);
    VerantwortlicherOK->setObjectName(QStringLiteral("VerantwortlicherOK"));
    VerantwortlicherOK->setProperty("Tag", 3);
    VerantwortlicherOK->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    BuildKonferenzteilnahmen();
    pcPerson->setCurrentIndex(0);
    // Runs last because CheckRechte uses VerantwortlicherOK, which has to exist by then.
    CheckRechte();
}

// Releases the guardian while the frame's own controls still exist. An exception leaving a
// destructor would end the program, so it is swallowed here.
TVerantwortlicherEditFrame::~TVerantwortlicherEditFrame() {
    try {
        SetVerantwortlicher(nullptr);
    } catch (...) {
    }
}

void TVerantwortlicherEditFrame::BuildKonferenzteilnahmen() {
    // Created without a parent; addTab at the end hands the page to the tab widget, which then
    // owns it.
    tsKonferenzteilnahmen = new QWidget;
    tsKonferenzteilnahmen->setObjectName(QStringLiteral("tsKonferenzteilnahmen"));
    auto* layout = new QVBoxLayout(tsKonferenzteilnahmen);
    auto* panel = new QWidget(tsKonferenzteilnahmen);
    panel->setObjectName(QStringLiteral("pnlKonferenzteilnahmen"));
    // Disabling the panel disables every check box and radio group inside it, so the memberships
    // can be read but not changed. New controls for display belong in this panel to get the same
    // behaviour.
    panel->setEnabled(false);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(new QLabel(QStringLiteral("Nur zur Info! Die Daten können hier nicht geändert werden!")));
    auto* boxen = new QHBoxLayout;
    cbKlassenkonferenz = new QCheckBox(QStringLiteral("Klassenkonferenz"), panel);
    cbKlassenkonferenz->setObjectName(QStringLiteral("cbKlassenkonferenz"));
    cbSchulvorstand = new QCheckBox(QStringLiteral("Schulvorstand"), panel);
    cbSchulvorstand->setObjectName(QStringLiteral("cbSchulvorstand"));
    boxen->addWidget(cbKlassenkonferenz);
    boxen->addWidget(cbSchulvorstand);
    panelLayout->addLayout(boxen);
    auto* gruppen = new QHBoxLayout;
    rgKlassenelternschaft = FunktionsGruppe(panel, gruppen, "rgKlassenelternschaft", QStringLiteral("Klassen&elternschaft"));
    rgSchulelternschaft = FunktionsGruppe(panel, gruppen, "rgSchulelternschaft", QStringLiteral("&Schulelternschaft"));
    rgGesamtkonferenz = FunktionsGruppe(panel, gruppen, "rgGesamtkonferenz", QStringLiteral("&Gesamtkonferenz"));
    panelLayout->addLayout(gruppen);
    auto* raete = new QHBoxLayout;
    cbKreiselternrat = new QCheckBox(QStringLiteral("im Kreiselternrat"), panel);
    cbStadtelternrat = new QCheckBox(QStringLiteral("im Stadtelternrat"), panel);
    cbLandeselternrat = new QCheckBox(QStringLiteral("im Landeselternrat"), panel);
    for (QCheckBox* box : {cbKreiselternrat, cbStadtelternrat, cbLandeselternrat})
        raete->addWidget(box);
    panelLayout->addLayout(raete);
    layout->addWidget(panel);
    auto* fach = new QGroupBox(QStringLiteral("&Fachkonferenzteilnahmen"), tsKonferenzteilnahmen);
    fach->setObjectName(QStringLiteral("gbFachkonferenz"));
    auto* fachLayout = new QVBoxLayout(fach);
    // Stands outside the disabled panel, so a long list can still be scrolled; the item texts
    // cannot be edited.
    lvFachkonferenz = new QListWidget(fach);
    lvFachkonferenz->setObjectName(QStringLiteral("lvFachkonferenz"));
    lvFachkonferenz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fachLayout->addWidget(lvFachkonferenz);
    layout->addWidget(fach, 1);
    pcPerson->addTab(tsKonferenzteilnahmen, QStringLiteral("Gremienteilnahmen anzeigen &2"));
    // Hidden until SetGruppe has something to show. The page has index 1, which SetGruppe and the
    // dialog's SetTabIndex rely on.
    pcPerson->setTabVisible(1, false);
}

// Returns the captions of the kinds from vaMutter to vaGastVater in enum order, so the enum must
// have no gaps between the two. A kind added after vaGastVater needs a new upper bound here.
QStringList TVerantwortlicherEditFrame::ArtTexte() {
    QStringList texte;
    for (int i = vaMutter; i <= vaGastVater; ++i)
        texte << VerantwortlichenArtCaption(TVerantwortlichenArt(i));
    return texte;
}

// Maps a kind to the sex it implies; a value not listed gives gUnbestimmt. A new kind needs its
// case here, or choosing it resets the guardian's sex to undetermined.
TGeschlecht TVerantwortlicherEditFrame::GeschlechtDerArt(int art) {
    switch (art) {
    case vaMutter:
    case vaGrossmutter:
    case vaSchwester:
    case vaTante:
    case vaPflegeMutter:
    case vaStiefMutter:
    case vaGastMutter:
        return gWeiblich;
    case vaVater:
    case vaGrossvater:
    case vaBruder:
    case vaOnkel:
    case vaPflegeVater:
    case vaStiefVater:
    case vaGastVater:
        return gMaennlich;
    default:
        return gUnbestimmt;
    }
}

TVerantwortlicher* TVerantwortlicherEditFrame::Verantwortlicher() const {
    // Gives null when no person is set and also when the person is not a guardian, so callers have
    // to check the result.
    return qobject_cast<TVerantwortlicher*>(Person());
}

void TVerantwortlicherEditFrame::SetVerantwortlicher(TVerantwortlicher* value) {
    SetPerson(value);
}

void TVerantwortlicherEditFrame::BindControls(TBaseObject* object) {
    TPersonEditFrame::BindControls(object);
    // The kind has no field name in the controller and has to be shown separately. ArtAnzeigen
    // takes the guardian from Person(), not from the parameter, so Person() must already return
    // the new one at this point.
    ArtAnzeigen();
}

void TVerantwortlicherEditFrame::ArtAnzeigen() {
    const TVerantwortlicher* v = Verantwortlicher();
    oacbVerantwortlichenArt->setEnabled(v != nullptr);
    // Without a guardian, or with a kind that is not in the list, the index is -1 and the box
    // shows no selection.
    oacbVerantwortlichenArt->setCurrentIndex(v ? oacbVerantwortlichenArt->findData(int(v->Art())) : -1);
}

void TVerantwortlicherEditFrame::SetContent(TtiObject* AValue) {
    // An object of another type becomes null in the cast and empties the frame like a null
    // argument.
    SetVerantwortlicher(qobject_cast<TVerantwortlicher*>(AValue));
}

void TVerantwortlicherEditFrame::CheckRechte() {
    TPersonEditFrame::CheckRechte();
    SetzeRecht(*VerantwortlicherOK);
    // A user without the right must not trigger OK by keyboard either, so the shortcut goes with
    // the enabled state.
    if (!VerantwortlicherOK->isEnabled())
        VerantwortlicherOK->setShortcut(QKeySequence());
}

void TVerantwortlicherEditFrame::SetGruppe(TGruppe* value) {
    FGruppe = value;
    // Without a group or a guardian there is nothing to look up, so the tab is hidden again.
    // FGruppe has the value already, but setting a guardian later does not show the tab; SetGruppe
    // has to be called again.
    if (!value || !Verantwortlicher()) {
        pcPerson->setTabVisible(1, false);
        return;
    }
    if (!FKonferenzteilnahmen)
        FKonferenzteilnahmen =
            std::make_unique<TVerantwortlicheKonferenzteilnahmen>(Verantwortlicher()->OID(), value->OID());
    // Read on every call with a group, and before the display, so the tab appears only once its
    // controls are filled.
    NeuLesen(*FKonferenzteilnahmen);
    KonferenzteilnahmenZeigen();
    pcPerson->setTabVisible(1, true);
}

// Copies the memberships into the controls. It dereferences FKonferenzteilnahmen, so it may run
// only after SetGruppe has created it.
void TVerantwortlicherEditFrame::KonferenzteilnahmenZeigen() {
    const TVerantwortlicheKonferenzteilnahmen& k = *FKonferenzteilnahmen;
    lvFachkonferenz->clear();
    struct TEintrag {
        QString text;
        bool mitglied;
    };
    std::vector<TEintrag> eintraege;
    if (TSchule* schule = AppData().Schule())
        for (TFach* fach : *schule->Faecher()) {
            const bool mitglied = k.Fachkonferenz()->Enthaelt(fach->OID());
            // A selected subject is listed with or without membership. One that is not selected
            // appears only if the guardian still belongs to its conference, marked by the suffix;
            // otherwise it is left out.
            if (fach->Ausgewaehlt())
                eintraege.push_back({fach->Bezeichnung(), mitglied});
            else if (mitglied)
                eintraege.push_back({fach->Bezeichnung() + QStringLiteral(" (nur entfernen)"), true});
        }
    // Memberships come first, then the rest, each part by text: with "Sport" and "Mathematik" as
    // memberships and "Deutsch" without, the list reads Mathematik, Sport, Deutsch. Entries with
    // equal text keep the order of the school's subjects.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const TEintrag& a, const TEintrag& b) {
        if (a.mitglied != b.mitglied)
            return a.mitglied;
        return AnsiCompareText(a.text, b.text) < 0;
    });
    for (const TEintrag& e : eintraege) {
        auto* item = new QListWidgetItem(e.text, lvFachkonferenz);
        item->setCheckState(e.mitglied ? Qt::Checked : Qt::Unchecked);
        item->setIcon(TResDataModule::ilGridColumnsChecking().value(e.mitglied ? TResDataModule::cImgGesetzt
                                                                                : TResDataModule::cImgNichtGesetzt));
    }
    // For these two committees only membership is displayed, so any function other than efKeine
    // sets the check mark. The three radio groups below show which function it is.
    cbKlassenkonferenz->setChecked(k.Klassenkonferenz() != efKeine);
    cbSchulvorstand->setChecked(k.Schulvorstand() != efKeine);
    FunktionZeigen(*rgKlassenelternschaft, k.Klassenelternschaft());
    FunktionZeigen(*rgSchulelternschaft, k.Schulelternschaft());
    FunktionZeigen(*rgGesamtkonferenz, k.Gesamtkonferenz());
    cbKreiselternrat->setChecked(k.Kreiselternrat());
    cbStadtelternrat->setChecked(k.Stadtelternrat());
    cbLandeselternrat->setChecked(k.Landeselternrat());
}

void TVerantwortlicherEditFrame::AktualisiereKontaktePopupVerantwortlicher() {
    // The base updates its own commands first; the e-mail command added here is then enabled only
    // for a selected contact of the kind kaEMail.
    AktualisiereKontaktePopup();
    const TKontakt* kontakt = SelektierterKontakt();
    actEMailSchreiben->setEnabled(kontakt && kontakt->Art() == kaEMail);
}

void TVerantwortlicherEditFrame::EMailSchreibenVerantwortlicher() {
    try {
        // The contact is read and checked again, since the selection may be gone or of another
        // kind when the command runs. Exceptions stop in this method, because Qt does not support
        // them passing through a slot.
        const TKontakt* kontakt = SelektierterKontakt();
        if (kontakt && kontakt->Art() == kaEMail)
            MailOeffnen(kontakt->Adresse(), QStringLiteral("Hier Betreff"), QStringLiteral("Hier Inhalt"));
    } catch (...) {
    }
}

bool TVerantwortlicherEditFrame::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid only for key events. Delete on the birth
    // date sets an empty date; without a person the key goes on to the base.
    if (watched == oadpGeburtsdatum && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && Person()) {
        Person()->SetGeburtsdatum(TDateTime());
        oadpGeburtsdatum->SetData();
        // The event counts as handled, so the picker does not also process the key.
        return true;
    }
    return TPersonEditFrame::eventFilter(watched, event);
}
