#include "editing/SchuelerFrame.h"

#include "editing/AdressenGrid.h"
#include "editing/KontakteGrid.h"
#include "editing/SchuelerGrids.h"
#include "editing/VerantwortlicheGrid.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/DateEdit.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/ModelHelpers.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/PersonenListe.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schuljahr.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModalDialog.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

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
    explicit TZaehlerScope(int& zaehler) : FZaehler(zaehler) { ++FZaehler; }
    ~TZaehlerScope() { --FZaehler; }

private:
    int& FZaehler;
};

// The birth-date threshold: earlier dates (and the day itself) are shown empty.
TDateTime GeburtsdatumSchwelle() {
    return TDateTime::ParseGermanDate(QStringLiteral("01.01.1980"));
}

QLabel* FeldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TSchuelerFrame::TSchuelerFrame(IUserInteraction* user) : QWidget(nullptr), FUser(user) {
    setObjectName("SchuelerFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcSchueler = new QTabWidget(this);
    pcSchueler->setObjectName("pcSchueler");
    layout->addWidget(pcSchueler);

    struct TSeite {
        QWidget** seite;
        const char* name;
        const char* caption;
        int helpContext;
    };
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
    FGrids = std::make_unique<TSchuelerGrids>(
        *pnlAdressen, *pnlKontakte, *pnlVerantwortliche,
        TSchuelerGrids::TFrameZugang{[this] { return GetSchueler(); }, [this] { return FGruppe; },
                                     [this] { return FMainView; },
                                     [this]() -> IUserInteraction& { return User(); }, {}});
    for (const auto& [name, grid] : {std::pair<const char*, QWidget*>{"lblAdressen", &FGrids->Adressen()},
                                     {"lblKontakte", &FGrids->Kontakte()},
                                     {"lblVerantwortliche", &FGrids->Verantwortliche()}})
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setBuddy(grid);
    BuildAllgemein2(tabAllgemein2);

    flErrorMessage.clear();
    fModifiedHandling = mhUnknown;
    lOhneMit = 0;
    {
        TZaehlerScope steuerung(FSeitenSteuerung);
        pcSchueler->setCurrentIndex(0);
    }
    connect(pcSchueler, &QTabWidget::currentChanged, this, &TSchuelerFrame::SeiteGewechselt);
    CheckRechte();
}

TSchuelerFrame::~TSchuelerFrame() {
    fPersonKopie.reset();
    fJahrgangsdatenRefKopie.reset();
    if (fPerson && fPerson->ObjectState() == posCreate)
        delete fPerson;
    fPerson = nullptr;
}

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
    edGeburtsdatum->SetZeroDateIsValid(true);
    lbAlter = new QLabel(personalien);
    lbAlter->setObjectName("lbAlter");
    cbGeburtsort = new QComboBox(personalien);
    cbGeburtsort->setObjectName("cbGeburtsort");
    cbGeburtsort->setEditable(true);
    cbGeburtsort->setInsertPolicy(QComboBox::NoInsert);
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
    spalten->addWidget(personalien);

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
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(b.name).mid(3));
        *b.bereich = new QWidget(inhalt);
        (*b.bereich)->setObjectName(QString::fromLatin1(b.name));
        auto* bereichLayout = new QVBoxLayout(*b.bereich);
        bereichLayout->setContentsMargins(0, 0, 0, 0);
        spalten->addWidget(label);
        spalten->addWidget(*b.bereich);
    }
    auto* fahrschueler = new QHBoxLayout();
    fahrschueler->addStretch();
    fahrschueler->addWidget(edFahrschueler);
    spalten->addLayout(fahrschueler);
    spalten->addStretch();

    PopUpBemerkung = new QMenu(edBemerkung);
    PopUpBemerkung->setObjectName("PopUpBemerkung");
    acBemerkungloeschen = new QAction(QStringLiteral("&Löschen"), this);
    acBemerkungloeschen->setObjectName("acBemerkungloeschen");
    acBemerkungloeschen->setProperty("Tag", 3);
    acBemerkungSuchenErsetzen = new QAction(QStringLiteral("Suchen && Ersetzen ..."), this);
    acBemerkungSuchenErsetzen->setObjectName("acBemerkungSuchenErsetzen");
    acBemerkungSuchenErsetzen->setProperty("Tag", 3);
    PopUpBemerkung->addAction(acBemerkungloeschen);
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
        connect(t.edit, &QLineEdit::textEdited, this, [this, setter = t.setter](const QString& text) {
            if (!bSchuelerToForm && fPerson)
                (fPerson->*setter)(text);
        });
    }
    connect(edBemerkung, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!bSchuelerToForm && GetSchueler())
            GetSchueler()->SetBemerkungen(text);
    });
    connect(cbGeschlecht, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && fPerson && index >= 0)
            fPerson->SetGeschlecht(cbGeschlecht->itemData(index).toInt());
    });
    connect(cbStaatsangehoerigkeit, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && fPerson && index >= 0)
            fPerson->SetStaatsangehoerigkeit(
                static_cast<TLandIso*>(cbStaatsangehoerigkeit->itemData(index).value<void*>()));
    });
    connect(cbKonfession, &QComboBox::activated, this, [this](int index) {
        if (!bSchuelerToForm && fPerson && index >= 0)
            fPerson->SetKonfession(static_cast<TKonfession*>(cbKonfession->itemData(index).value<void*>()));
    });
    connect(cbGeburtsort, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!bSchuelerToForm && fPerson && fPerson->Geburtsort() != text)
            fPerson->SetGeburtsort(text);
    });
    connect(edGeburtsdatum, &QLineEdit::textEdited, this, &TSchuelerFrame::GeburtsdatumGeaendert);
    connect(edFahrschueler, &QCheckBox::clicked, this, [this](bool checked) {
        if (!bSchuelerToForm && GetSchueler())
            GetSchueler()->SetFahrschueler(checked);
    });
}

void TSchuelerFrame::BuildAllgemein2(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
}

IUserInteraction& TSchuelerFrame::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

TSchueler* TSchuelerFrame::GetSchueler() const {
    return qobject_cast<TSchueler*>(fPerson);
}

// ---- IDetailView ----------------------------------------------------------------------------------------------

bool TSchuelerFrame::IstGeaendert() {
    if (fPerson && fPerson->Dirty())
        return true;
    if (fJahrgangsdatenRef && fJahrgangsdatenRef->Dirty())
        return true;
    return false;
}

bool TSchuelerFrame::IstNeu() {
    return fPerson && fPerson->ObjectState() == posCreate;
}

TtiObject* TSchuelerFrame::GetContent() {
    return fPerson;
}

bool TSchuelerFrame::SubFrameSichtbar(const QWidget* frame) const {
    // Visible as the frame means it, also while the frame itself is not on screen.
    return frame && !frame->isHidden();
}

void TSchuelerFrame::SetContent(TtiObject* value) {
    auto* jahrgangsdaten = qobject_cast<TJahrgangsdaten*>(value);
    auto* schueler = qobject_cast<TSchueler*>(value);
    if (value && !jahrgangsdaten && !schueler)
        throw EInvalidCast();

    // The old pupil is settled with its year record still in place, so that a discard restores both.
    FKommenderSchueler = jahrgangsdaten ? jahrgangsdaten->GetSchueler() : schueler;
    DoBeforeSetPerson();

    bSchuelerToForm = false;
    lOhneMit = jahrgangsdaten ? 1 : 0;
    int gemerkteSeite = -1;
    if (value && FMainView) {
        bool ok = false;
        const int seite = FMainView->GetActiveColumns()
                              .Values(QStringLiteral("TSchuelerFrame") + QString::number(lOhneMit))
                              .toInt(&ok);
        if (ok)
            gemerkteSeite = seite;
    }
    if (value)
        KatalogeLaden();

    if (jahrgangsdaten) {
        SetJahrgangsdatenRef(jahrgangsdaten);
        SetSchueler(jahrgangsdaten->GetSchueler());
        TSchueler* pupil = GetSchueler();
        if (pupil && pupil->Jahrgangsdaten()->ObjectState() == posEmpty) {
            pupil->Jahrgangsdaten()->Read();
            if (auto* kopie = qobject_cast<TSchueler*>(fPersonKopie.get()))
                kopie->Jahrgangsdaten()->Assign(*pupil->Jahrgangsdaten());
        }
        SchuelerToForm();
    } else {
        fJahrgangsdatenRef = nullptr;
        SetSchueler(schueler);
        SetGruppe(nullptr);
        SchuelerToForm();
        TJahrgangsdaten* letzte = nullptr;
        if (schueler) {
            if (schueler->Jahrgangsdaten()->ObjectState() == posEmpty)
                schueler->Jahrgangsdaten()->Read();
            letzte = schueler->Jahrgangsdaten()->GetLast();
        }
        if (value) {
            SeiteSichtbar(4, false);
            SeiteSichtbar(5, false);
        }
        SetGruppeNullJahrgangsdatenRef(letzte);
    }

    // The remembered page, else page 3 for a hidden page above it, else page 1.
    TZaehlerScope steuerung(FSeitenSteuerung);
    if (gemerkteSeite >= 0 && gemerkteSeite < pcSchueler->count() && pcSchueler->isTabVisible(gemerkteSeite))
        SeiteAktivieren(gemerkteSeite);
    else if (gemerkteSeite > 3 && pcSchueler->isTabVisible(3))
        SeiteAktivieren(3);
    else
        SeiteAktivieren(1);
}

void TSchuelerFrame::SetSchueler(TSchueler* value) {
    SetPerson(value);
    if (TSchueler* schueler = GetSchueler(); schueler && schueler->Kontakte()->ObjectState() == posEmpty)
        schueler->Kontakte()->Read();
}

void TSchuelerFrame::SetPerson(TPerson* value) {
    TLogContext context(QStringLiteral("TSchuelerFrame.SetSchueler"));
    DoBeforeSetPerson();
    fPersonKopie.reset();
    fPerson = value;
    if (value)
        fPersonKopie = value->CloneAs<TPerson>();
}

void TSchuelerFrame::DoBeforeSetPerson() {
    if (IstGeaendert()) {
        if (SchuelerFrameSchreibrecht()) {
            const bool autoSave = FMainView && FMainView->GetAutoSave();
            if (!autoSave && ShowMessageModified(false) != mrYes)
                Zuruecksetzen();
            else if (!Speichern())
                Zuruecksetzen();
        } else {
            Zuruecksetzen();
        }
    }
    if (fPerson && fPerson != FKommenderSchueler && fPerson->ObjectState() == posCreate) {
        // A new pupil that was not saved is dropped (with its year records).
        delete fPerson;
        fPerson = nullptr;
        fPersonKopie.reset();
    }
}

void TSchuelerFrame::SetJahrgangsdatenRef(TJahrgangsdaten* value) {
    fJahrgangsdatenRef = value;
    FGruppe = value ? value->GetGruppe() : nullptr;
    fJahrgangsdatenRefKopie = value ? value->CloneAs<TJahrgangsdaten>() : nullptr;
    SeiteSichtbar(4, true);
    SeiteSichtbar(5, true);
}

void TSchuelerFrame::SetGruppeNullJahrgangsdatenRef(TJahrgangsdaten* value) {
    fGruppeNullJahrgangsdatenRef = value;
    if (value) {
        if (TSchueler* schueler = value->GetSchueler(); schueler && AppData().AktuellesSchuljahr())
            schueler->SetAktuellesSchuljahr(AppData().AktuellesSchuljahr()->GetSchuljahr());
    }
}

bool TSchuelerFrame::Speichern() {
    TAntwortVergessen vergessen(*this);
    // 1.
    flErrorMessage.clear();
    TSchueler* schueler = GetSchueler();
    if (!schueler)
        return false;
    // 2.
    TLogContext context(QStringLiteral("TSchuelerFrame.Speichern"));
    // 3.
    const bool schuelerGeaendert = schueler->Dirty();
    bool neu = false;
    if (schuelerGeaendert) {
        // 3.1 the address, surname and name-suffix changes offered to guardians and siblings.
        AenderungenWeitergebenAnbieten();
        // 3.3
        TtiObjectErrors errors;
        if (!schueler->IsValid(errors)) {
            QStringList lines;
            for (const TtiObjectError& error : errors)
                lines << error.ErrorMessage;
            flErrorMessage = lines.join(QStringLiteral("\r\n"));
            User().Error(QString(), flErrorMessage);
            return false;
        }
        // 3.4
        neu = schueler->ObjectState() == posCreate;
        if (!neu) {
            auto* kopie = qobject_cast<TSchueler*>(fPersonKopie.get());
            const bool warAbgaenger = kopie && kopie->BefristeteVorgaenge()->IstAktuellAbgaenger();
            const bool istAbgaenger = schueler->BefristeteVorgaenge()->IstAktuellAbgaenger();
            fAbgaengerTemporaerWechsel = (warAbgaenger ? 2 : 0) + (istAbgaenger ? 1 : 0);
            schueler->SetAbgaengerTemporaerWechsel(TAbgaengerTemporaerWechsel(fAbgaengerTemporaerWechsel));
        }
        // 3.5
        schueler->Save(true);
        if (schueler->Attribute())
            schueler->Attribute()->SetObjectState(posClean);
    }
    // 4.
    const bool nochGeaendert = IstGeaendert();
    // 9.
    if (schuelerGeaendert || nochGeaendert) {
        fPersonKopie = schueler->CloneAs<TPerson>();
        if (neu) {
            if (auto* liste = qobject_cast<TPersonenListe*>(schueler->Owner()); liste && liste->IndexOf(schueler) < 0)
                liste->Add(std::unique_ptr<TPerson>(schueler));
        }
        if (FMainView) {
            if (neu)
                FMainView->NewContentStored(this);
            else
                FMainView->ContentStored(this);
        }
    }
    // 10.
    if (neu)
        Options().SetLetzterGeburtsort(schueler->Geburtsort());
    // 11.
    return true;
}

void TSchuelerFrame::Zuruecksetzen() {
    TAntwortVergessen vergessen(*this);
    TLogContext context(QStringLiteral("TSchuelerFrame.Zuruecksetzen"));
    // 1.
    DoBeforeZuruecksetzen();
    // 2.
    if (fPerson && fPersonKopie)
        fPerson->Assign(*fPersonKopie);
    // 6.
    SchuelerToForm();
    // 7.
    DoAfterZuruecksetzen();
}

void TSchuelerFrame::DoBeforeZuruecksetzen() {}

void TSchuelerFrame::DoAfterZuruecksetzen() {}

void TSchuelerFrame::SetMainView(IMainView* mainView) {
    FMainView = mainView;
}

int TSchuelerFrame::GetHelpContext() {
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
    SetzeRecht(QList<QAction*>{acBemerkungloeschen, acBemerkungSuchenErsetzen});
    if (FGrids)
        FGrids->CheckRechte();
}

// ---- IDetailModifiedHandling, IDetailEdit -----------------------------------------------------------------------

int TSchuelerFrame::ShowMessageModified(bool bRemember) {
    if (fModifiedHandling == mhUnknown) {
        const QString caption = fPerson ? fPerson->Caption() : QString();
        const TUserAnswer answer =
            User().Ask(QString(),
                       QStringLiteral("Es wurden Daten des Schülers \"%1\" geändert. Wollen Sie die Änderungen "
                                      "speichern?")
                           .arg(caption),
                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes, TUserMessageKind::Confirmation);
        if (bRemember)
            fModifiedHandling = ModalResultToModifiedHandling(answer);
        return answer == TUserAnswer::Yes ? mrYes : mrNo;
    }
    return fModifiedHandling == mhDoSave ? mrYes : mrNo;
}

QWidget* TSchuelerFrame::RememberFocusedControl() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        fRemFocusControl = focused;
    return fRemFocusControl.data();
}

void TSchuelerFrame::SetFocusToRememberedControl() {
    if (fRemFocusControl && window() && isVisible())
        fRemFocusControl->setFocus();
}

// ---- Pages ------------------------------------------------------------------------------------------------------

void TSchuelerFrame::SeiteAktivieren(int index) {
    TZaehlerScope steuerung(FSeitenSteuerung);
    if (index >= 0 && index < pcSchueler->count() && pcSchueler->isTabVisible(index))
        pcSchueler->setCurrentIndex(index);
}

void TSchuelerFrame::SeiteSichtbar(int index, bool visible) {
    TZaehlerScope steuerung(FSeitenSteuerung);
    pcSchueler->setTabVisible(index, visible);
}

void TSchuelerFrame::SeiteGewechselt(int index) {
    if (FSeitenSteuerung > 0 || !FMainView || index < 0)
        return;
    FMainView->GetActiveColumns().SetValues(QStringLiteral("TSchuelerFrame") + QString::number(lOhneMit),
                                            QString::number(index));
    // With the focus on the tabs, it moves into the page.
    if (pcSchueler->tabBar()->hasFocus()) {
        QWidget* ziel = nullptr;
        if (ziel && ziel->isVisible())
            ziel->setFocus();
    }
}

// ---- Page 0 -----------------------------------------------------------------------------------------------------

void TSchuelerFrame::KatalogeLaden() {
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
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
    laender.append({QString(), nullptr});
    std::stable_sort(laender.begin(), laender.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    for (const auto& [text, land] : laender)
        cbStaatsangehoerigkeit->addItem(text, QVariant::fromValue<void*>(land));

    // Places are added, never removed: names typed for earlier pupils stay in the list.
    if (TOrteListe* orte = AppData().Orte()) {
        for (int i = 0; i < orte->Count(); ++i) {
            TOrt* ort = orte->Items(i);
            if (!ort->Deleted() &&
                cbGeburtsort->findText(ort->Name(), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                cbGeburtsort->addItem(ort->Name());
        }
        cbGeburtsort->model()->sort(0);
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
    bSchuelerToForm = vorher;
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
    if (auto* kopie = qobject_cast<TSchueler*>(fPersonKopie.get()))
        FGrids->AenderungenWeitergebenAnbieten(*kopie);
}

void TSchuelerFrame::SchuelerToForm() {
    TSchueler* schueler = GetSchueler();
    if (!schueler) {
        // The grids let go of the pupil that was shown.
        FillGridAdressen();
        FillGridKontakte();
        FillGridVerantwortliche();
        return;
    }
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    PersonalienToForm();
    FillGridAdressen();
    FillGridKontakte();
    FillGridVerantwortliche();
    edFahrschueler->setChecked(schueler->Fahrschueler());
    const bool wiederholerSichtbar = FGruppe && !IstNeu();
    edWiederholer->setVisible(wiederholerSichtbar);
    lblWiederholer->setVisible(wiederholerSichtbar);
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
    cbStaatsangehoerigkeit->setCurrentIndex(
        cbStaatsangehoerigkeit->findData(QVariant::fromValue<void*>(schueler->Staatsangehoerigkeit())));
    if (schueler->Geburtsdatum() > GeburtsdatumSchwelle())
        edGeburtsdatum->SetDate(schueler->Geburtsdatum());
    else
        edGeburtsdatum->SetDate(TDateTime());
    lbAlter->setText(QString::number(schueler->Alter()));
    const QString geburtsort = schueler->Geburtsort().trimmed();
    if (!geburtsort.isEmpty() && cbGeburtsort->findText(geburtsort, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        cbGeburtsort->addItem(geburtsort);
    const int ortIndex =
        geburtsort.isEmpty() ? -1 : cbGeburtsort->findText(geburtsort, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cbGeburtsort->setCurrentIndex(ortIndex);
    if (ortIndex < 0)
        cbGeburtsort->setEditText(QString());
    TKonfession* konfession = schueler->Konfession();
    cbKonfession->setCurrentIndex(konfession ? cbKonfession->findText(konfession->Bezeichnung()) : -1);
    edWiederholer->setText(schueler->Wiederholer());
    edBemerkung->setText(schueler->Bemerkungen());
}

void TSchuelerFrame::GeburtsdatumGeaendert() {
    if (bSchuelerToForm || !fPerson || !edGeburtsdatum->IsValidDate())
        return;
    fPerson->SetGeburtsdatum(edGeburtsdatum->Date());
    lbAlter->setText(QString::number(fPerson->Alter()));
}
