/*
 * Shows the school forms as an editable table and keeps the school's presets in step with it. The
 * rows come from the form list, while the "Auswahl" column is worked out from the presets each
 * time it is drawn. A tick runs through AuswahlSetzen into SchulformVorgabeAnlegen or
 * SchulformVorgabeEntfernen, and both ask the copy of the presets whether an entry is already
 * stored, so ListeGesetzt has to take that copy first. Cell edits pass through Editing, the edit
 * link and Edited, with FStatRelKopie carrying the old flag across. Checking, saving and resetting
 * treat both lists as one unit.
 */
#include "editing/SchulformenEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/ApplicationData.h"
#include "model/ObjectHelpers.h"
#include "model/Schule.h"
#include "model/SchulformVorgabensListe.h"
#include "model/SchulformenListe.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "opf/ObjectErrors.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <initializer_list>
#include <optional>

namespace {

// Positions in the SetColumns call of the constructor. Moving a caption there means changing
// these, the plain 1 to 3 in the callbacks and the order of felder.
constexpr int colSchulformAuswahl = 0;
constexpr int colSchulformKennzahl = 1;
constexpr int colSchulformStatRel = 4;

// The presets as the office reads them in a save's outcome: they are what the column "Auswahl" shows.
QString VorgabenName() {
    // Speicherung files the presets' step under this text and KopieUebernehmen looks the step up
    // by it, so both have to take it from here.
    return QStringLiteral("Auswahl der Schulformen");
}

} // namespace

// The base brings the tree, the popup menu and its two actions; this constructor names them, sets
// the columns and hangs in the callbacks. The callbacks look the form up by node each time and
// hold no form themselves, so a list set later needs no new wiring.
TSchulformenEditFrame::TSchulformenEditFrame(IUserInteraction* user, QWidget* parent)
    : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("frmSchulformen"));
    FTree->setObjectName(QStringLiteral("vstSchulformen"));
    PopupMenu().setObjectName(QStringLiteral("pmSchulform"));
    NeuerEintrag().setText(QStringLiteral("neue Schulform"));
    NeuerEintrag().setObjectName(QStringLiteral("miNewSchulform"));
    EintragLoeschen().setText(QStringLiteral("Schulform löschen"));
    EintragLoeschen().setObjectName(QStringLiteral("miSchulformDelete"));
    FTree->SetColumns({QStringLiteral("Auswahl"), QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung"),
                       QStringLiteral("Kürzel"), QStringLiteral("Stat.Rel.")});
    FTree->header()->setVisible(true);
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(0, 60);
    FTree->header()->resizeSection(1, 70);
    FTree->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    FTree->header()->resizeSection(3, 90);
    FTree->header()->resizeSection(4, 70);
    // The tree has no Enter on an empty list.
    FTree->OnEmptyEnter = nullptr;
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        auto* form = qobject_cast<TSchulform*>(EintragOf(node));
        if (!form)
            return;
        switch (column) {
        case 1:
            text = KennzahlText(form->Kennzahl());
            break;
        case 2:
            text = form->Bezeichnung();
            break;
        case 3:
            text = form->Kuerzel();
            break;
        case 4:
            text = form->StatRel() ? QStringLiteral("ja") : QStringLiteral("nein");
            break;
        // Column 0 ends up here with its text untouched; its content is the check box from
        // OnGetCheckState.
        default:
            break;
        }
    };
    FTree->OnGetCheckState = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                    std::optional<Qt::CheckState>& state) {
        if (auto* form = qobject_cast<TSchulform*>(EintragOf(node)); form && column == colSchulformAuswahl)
            state = IstAusgewaehlt(*form) ? Qt::Checked : Qt::Unchecked;
    };
    // The tick is not kept in the form or the tree. AuswahlSetzen changes the presets and
    // repaints, and the box is then worked out again, so a refused question shows the tick as it
    // was.
    FTree->OnChecked = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, Qt::CheckState state) {
        if (auto* form = qobject_cast<TSchulform*>(EintragOf(node)); form && column == colSchulformAuswahl)
            AuswahlSetzen(*form, state == Qt::Checked);
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        Editing(node, column, allowed);
    };
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        TtiObject* form = EintragOf(node);
        if (!form)
            return;
        // Property names indexed by column, so that column 3 gives Kuerzel without an offset. The
        // first slot is not read, because the range test below starts at 1.
        static const QStringList felder = {QString(), QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung"),
                                           QStringLiteral("Kuerzel")};
        if (column >= 1 && column <= 3)
            link = std::make_shared<TStringEditLink>(form, felder.at(column));
        else if (column == colSchulformStatRel)
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), form,
                                                        QStringLiteral("StatRel"), false);
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column) { Edited(node, column); };
    HeaderClick(colSchulformAuswahl);
    CheckRechte();
}

// Unsaved preset changes sit in the school's own list, which lives on after the frame, so they are
// rolled back here. Exceptions are swallowed because one leaving a destructor would end the
// program.
TSchulformenEditFrame::~TSchulformenEditFrame() {
    // The presets take back their copy together with the list (the base frees the list's changes).
    try {
        if (FSchulformVorgabensListeKopie && SchulformVorgaben() && SchulformVorgaben()->Dirty())
            SchulformVorgaben()->Assign(*FSchulformVorgabensListeKopie);
    } catch (...) {
    }
}

QString TSchulformenEditFrame::KennzahlText(int kennzahl) {
    // Width 2, base 10, filled with zeros: 7 gives "07", 42 stays "42" and 123 is not cut.
    return QStringLiteral("%1").arg(kennzahl, 2, 10, QLatin1Char('0'));
}

TSchulformenListe* TSchulformenEditFrame::SchulformenListe() const {
    return qobject_cast<TSchulformenListe*>(Liste());
}

void TSchulformenEditFrame::SetSchulformenListe(TSchulformenListe* value) {
    SetContent(value);
}

// A list set from outside wins over the school's. The result is null when none was set and no
// school is there; Speichern tests for that before Pruefen and Speicherung use the list without a
// test.
TSchulformVorgabensListe* TSchulformenEditFrame::SchulformVorgaben() const {
    if (FVorgaben)
        return FVorgaben;
    TSchule* schule = AppData().Schule();
    return schule ? schule->SchulformVorgaben() : nullptr;
}

TSchuljahrListe& TSchulformenEditFrame::Schuljahre() const {
    return FSchuljahre ? *FSchuljahre : *AppData().SchuljahrListe();
}

// The old copy goes first, so that a null list leaves none behind. Presets set after this call
// would be compared with the copy of another list, hence the order named in the header.
void TSchulformenEditFrame::ListeGesetzt(TtiObjectList* liste) {
    FSchulformVorgabensListeKopie.reset();
    if (liste && SchulformVorgaben())
        FSchulformVorgabensListeKopie.reset(
            static_cast<TSchulformVorgabensListe*>(SchulformVorgaben()->Clone().release()));
}

bool TSchulformenEditFrame::IstAusgewaehlt(const TSchulform& form) const {
    const TSchulformVorgabensListe* vorgaben = SchulformVorgaben();
    const TSchulformVorgaben* vorgabe = vorgaben ? vorgaben->FindFromSchulform(&form) : nullptr;
    // A stored entry that was switched off stays in the list, marked, until the save, so finding
    // one is not enough.
    return vorgabe && !vorgabe->Deleted();
}

void TSchulformenEditFrame::SchulformVorgabeAnlegen(TSchulform& form) {
    TSchulformVorgabensListe* vorgaben = SchulformVorgaben();
    if (!vorgaben)
        return;
    // Looking up first keeps it at one entry per form. Whether that entry is stored is read from
    // the copy, which edits in the dialog do not touch.
    if (TSchulformVorgaben* vorgabe = vorgaben->FindFromSchulform(&form)) {
        const bool gespeichert =
            FSchulformVorgabensListeKopie && FSchulformVorgabensListeKopie->Find(vorgabe->OID()) != nullptr;
        // A stored entry marked for deletion comes back as stored; a new one is still new.
        if (gespeichert)
            vorgabe->Reaktivieren();
        return;
    }
    auto neu = TtiObject::CreateNew<TSchulformVorgaben>();
    neu->SetSchulform(&form);
    vorgaben->Add(std::move(neu));
}

void TSchulformenEditFrame::SchulformVorgabeEntfernen(TSchulform& form) {
    TSchulformVorgabensListe* vorgaben = SchulformVorgaben();
    TSchulformVorgaben* vorgabe = vorgaben ? vorgaben->FindFromSchulform(&form) : nullptr;
    if (!vorgabe)
        return;
    // A stored entry has to stay in the list so that the save still knows which row to delete; a
    // new one has no row and can go at once.
    if (FSchulformVorgabensListeKopie && FSchulformVorgabensListeKopie->Find(vorgabe->OID()))
        vorgabe->SetDeleted(true);
    else
        vorgaben->Remove(vorgabe);
}

QStringList TSchulformenEditFrame::SchuljahreMitSchulform(TSchuljahrListe& schuljahre, const TSchulform& form) {
    ReadIfEmpty(schuljahre);
    QStringList jahre;
    for (int i = 0; i < schuljahre.Count(); ++i) {
        TSchuljahr* jahr = schuljahre.Items(i);
        TSchulgliederungsListe* gliederungen = jahr->Schulgliederungen();
        // A year's branches may not have been read yet; without this a year that does use the form
        // would be missing from the question.
        ReadIfEmpty(*gliederungen);
        for (int j = 0; j < gliederungen->Count(); ++j)
            if (gliederungen->Items(j)->SchulformId() == form.OID())
                jahre << jahr->Caption();
    }
    return jahre;
}

bool TSchulformenEditFrame::JahreFragen(const TSchulform& form) {
    const QStringList jahre = SchuljahreMitSchulform(Schuljahre(), form);
    if (jahre.isEmpty())
        return true;
    const QString text = QStringLiteral("Die Schulform \"%1\" wird weiterhin in folgenden Schuljahren verwendet "
                                        "werden,\r\nsteht jedoch im Schulgliederungsdialog nicht mehr zur "
                                        "Auswahl.\r\n\r\n%2\r\n\r\nWollen Sie fortfahren?")
                             .arg(form.Bezeichnung(), jahre.join(QStringLiteral("\r\n")));
    // No is preselected, and an answer other than Yes counts as a refusal.
    return User().Ask(QStringLiteral("abhängige Schuljahre"), text, TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                      TUserMessageKind::Confirmation) == TUserAnswer::Yes;
}

void TSchulformenEditFrame::AuswahlSetzen(TSchulform& form, bool value) {
    if (value) {
        SchulformVorgabeAnlegen(form);
    } else {
        // The entry is taken out before the question. On a refusal SchulformVorgabeAnlegen undoes
        // that: it revives a stored entry and makes a fresh one in place of an entry that was new
        // and has just been removed.
        SchulformVorgabeEntfernen(form);
        if (!JahreFragen(form))
            SchulformVorgabeAnlegen(form);
    }
    if (TVirtualNode* node = NodeOf(&form))
        FTree->RepaintNode(node);
    Q_EMIT InhaltGeaendert();
}

bool TSchulformenEditFrame::IstGeaendert() {
    return Liste() && (Liste()->Dirty() || (SchulformVorgaben() && SchulformVorgaben()->Dirty()));
}

bool TSchulformenEditFrame::Speichern() {
    return Liste() && SchulformVorgaben() && TKatalogEditFrame::Speichern();
}

// Stops at the first list with errors, so faults in the presets are reported once the forms
// themselves are valid. An empty optional means that both lists may be saved.
std::optional<QString> TSchulformenEditFrame::Pruefen() {
    for (TtiObjectList* pruefen : std::initializer_list<TtiObjectList*>{Liste(), SchulformVorgaben()}) {
        TtiObjectErrors errors;
        if (!pruefen->IsValid(errors))
            return Fehlertext(errors);
    }
    return std::nullopt;
}

TKatalogSpeicherung TSchulformenEditFrame::Speicherung() {
    TKatalogSpeicherung speicherung;
    // The forms are named before the presets because a preset refers to its form, and a form
    // created in this dialog has to be stored before something can point to it.
    speicherung.Liste(*Liste(), QStringLiteral("Schulformen")).Liste(*SchulformVorgaben(), VorgabenName());
    return speicherung;
}

void TSchulformenEditFrame::KopieUebernehmen(const TSpeicherErgebnis& ergebnis) {
    KopieErneuern();
    // Presets that were not written keep their changes against the stored state, so that a reset still brings
    // back what the database holds.
    if (!ergebnis.GespeicherteSchritte().contains(VorgabenName()))
        return;
    // From now on SchulformVorgabeEntfernen finds the entries just written in the copy and marks
    // them, where before the save it would have removed them.
    FSchulformVorgabensListeKopie->Assign(*SchulformVorgaben());
}

void TSchulformenEditFrame::Zuruecksetzen() {
    // The presets go back before the base resets the forms, so that a row redrawn on the way
    // already works out its tick from the stored presets.
    if (FSchulformVorgabensListeKopie && SchulformVorgaben())
        SchulformVorgaben()->Assign(*FSchulformVorgabensListeKopie);
    TKatalogEditFrame::Zuruecksetzen();
}

void TSchulformenEditFrame::AktualisierePopup() {
    NeuerEintrag().setEnabled(Liste() != nullptr);
    EintragLoeschen().setEnabled(EintragOf(FTree->GetFirstSelected()) != nullptr);
    // The rights come after the state chosen from list and selection, so that a missing right can
    // still switch an entry off.
    SetzeRecht(NeuerEintrag());
    SetzeRecht(EintragLoeschen());
}

const QMetaObject& TSchulformenEditFrame::ListenKlasse() const {
    return TSchulformenListe::staticMetaObject;
}

std::unique_ptr<TtiObject> TSchulformenEditFrame::NeuerListeneintrag() {
    return TtiObject::CreateNew<TSchulform>();
}

bool TSchulformenEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* form = qobject_cast<const TSchulform*>(&eintrag);
    // A tick alone makes a row worth keeping, since it has already created a preset for the form.
    return form && form->Bezeichnung().isEmpty() && form->Kennzahl() == 0 && form->Kuerzel().isEmpty() &&
           !IstAusgewaehlt(*form) && !form->StatRel();
}

int TSchulformenEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    const auto& fa = static_cast<const TSchulform&>(a);
    const auto& fb = static_cast<const TSchulform&>(b);
    switch (column) {
    case colSchulformAuswahl: {
        // Run forms first, equal ones by code number, ascending whatever the direction.
        const int auswahl = int(IstAusgewaehlt(fb)) - int(IstAusgewaehlt(fa));
        // With only b selected the difference is 1 - 0 = 1, which puts a after b. With both or
        // neither selected it is 0 and the codes decide: 3 against 10 gives -7, a first.
        const int result = auswahl != 0 ? auswahl : fa.Kennzahl() - fb.Kennzahl();
        // Turned for a descending sort so that the reversal made by the sort is cancelled and the
        // selected forms stay on top.
        return Absteigend() ? -result : result;
    }
    case colSchulformKennzahl:
        return fa.Kennzahl() - fb.Kennzahl();
    case 2:
        return VergleicheText(fa.Bezeichnung(), fb.Bezeichnung());
    case 3:
        return VergleicheText(fa.Kuerzel(), fb.Kuerzel());
    case colSchulformStatRel:
        // Relevant forms come first: "ja" against "nein" gives 0 - 1 = -1.
        return int(fb.StatRel()) - int(fa.StatRel());
    default:
        return 0;
    }
}

void TSchulformenEditFrame::Editing(TVirtualNode* node, int column, bool& allowed) {
    auto* form = qobject_cast<TSchulform*>(EintragOf(node));
    // Column 0 is left out because it is switched by its check box and has no editor. The flag
    // noted below is what Edited falls back on.
    allowed = HatSchreibrecht() && form && column >= 1 && column <= colSchulformStatRel;
    if (allowed)
        FStatRelKopie = form->StatRel();
}

void TSchulformenEditFrame::Edited(TVirtualNode* node, int column) {
    auto* form = qobject_cast<TSchulform*>(EintragOf(node));
    if (!form)
        return;
    if (column == colSchulformKennzahl) {
        KennzahlBearbeitet(*form);
    } else if (column == colSchulformStatRel && form->StatRel() != FStatRelKopie) {
        // The edit link has already written the new value into the form, so a declined warning has
        // to put the noted one back and repaint the row.
        if (!ZusatzWarnung(QStringLiteral("Statistische Relevanz"),
                           QStringLiteral("Sie beeinflussen mit dieser Änderung die Ausgabe einer zukünftigen "
                                          "Statistik!"))) {
            form->SetStatRel(FStatRelKopie);
            FTree->RepaintNode(node);
        }
    }
    Q_EMIT InhaltGeaendert();
}

// Called after a code was typed. Looks for a form marked for deletion with the same code and
// offers to bring it back in place of the typed one; forms that are not deleted are passed over
// here.
void TSchulformenEditFrame::KennzahlBearbeitet(TSchulform& form) {
    TtiObjectList* liste = Liste();
    for (int i = 0; i < liste->Count(); ++i) {
        auto* geloescht = qobject_cast<TSchulform*>(liste->Items(i));
        if (!geloescht || geloescht == &form || !geloescht->Deleted() || geloescht->Kennzahl() != form.Kennzahl())
            continue;
        const QString frage =
            QStringLiteral("Eine Schulform mit der Kennzahl \"%1\" wurde bereits erstellt.\r\nSoll "
                           "diese Schulform reaktiviert werden?\r\nSchulform: \"%1\" \"%2\" \"%3")
                .arg(KennzahlText(geloescht->Kennzahl()), geloescht->Bezeichnung(), geloescht->Kuerzel());
        if (User().Ask(QStringLiteral("Bestätigung"), frage, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                       TUserMessageKind::Confirmation) != TUserAnswer::Ok)
            continue;
        // The old row is saved as an update; the typed form goes (a stored one takes back its saved code).
        geloescht->Reaktivieren();
        // The controller lets go of its object before the list changes, since the typed form may
        // be the one it is bound to and may leave the list next.
        Controller().SetDataObject(nullptr);
        // A form not yet saved is dropped with its preset, the preset first because its lookup
        // needs the form. A stored form stays and takes its saved code back, so that the two do
        // not share a number.
        if (form.ObjectState() == posCreate) {
            SchulformVorgabeEntfernen(form);
            liste->Remove(&form);
        } else if (TtiObject* gespeichert = ListeKopie()->Find(form.OID())) {
            form.SetKennzahl(static_cast<TSchulform*>(gespeichert)->Kennzahl());
        }
        Neuaufbau();
        if (TVirtualNode* wieder = NodeOf(geloescht)) {
            FTree->SetFocusedNode(wieder);
            FTree->SetFocusedColumn(1);
            FTree->SetSelected(wieder, true);
        }
        // The list has changed and the typed form may be gone, so the loop must not run on.
        return;
    }
}

void TSchulformenEditFrame::LoescheAusgewaehltenEintrag(TtiObject& eintrag) {
    auto& form = static_cast<TSchulform&>(eintrag);
    if (!JahreFragen(form))
        return;
    if (form.ObjectState() == posCreate) {
        // The preset goes before the form, as it is found through the form; the same order holds
        // for a valid stored form below.
        SchulformVorgabeEntfernen(form);
        LoescheEintrag(form);
        return;
    }
    TtiObjectErrors errors;
    if (form.IsValid(errors)) {
        SchulformVorgabeEntfernen(form);
        LoescheEintrag(form);
        return;
    }
    // A stored form whose edits are invalid is not deleted as it stands. The user first agrees to
    // a reset of the whole list, which also drops the other unsaved changes.
    const QString text = QStringLiteral("Die Schulform \"%1\" mit der Kennzahl \"%2\" ist keine gültige Schulform, die "
                                        "Liste wird aufgrund möglicher Referenzierung vor dem Löschen zurückgesetzt.")
                             .arg(form.Bezeichnung(), KennzahlText(form.Kennzahl()));
    if (User().Ask(QString(), text, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                   TUserMessageKind::Confirmation) == TUserAnswer::Ok)
        LoescheNachZuruecksetzen(form);
}
