/*
 * Sets up the base class's tree for designation lists, with or without codes, and adds the rules
 * for creating, comparing, editing and deleting their entries. Whether an entry has a code and a
 * flag is asked of its runtime class by qobject_cast, and ListeGesetzt hides the columns that do
 * not apply to the list. Editing decides whether a cell may be changed and keeps the old flag in
 * FStatRelKopie; Edited compares against that copy afterwards and passes a typed code on to
 * KennzahlBearbeitet. Neither an edit nor a deletion goes ahead unless NichtAusSchluess agrees.
 */
#include "editing/BezeichnungEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "model/BezeichnungenListe.h"
#include "model/KennzahlBezeichnungenListe.h"
#include "model/ObjektZustand.h"
#include "model/SchluessStore.h"
#include "model/Sprache.h"
#include "opf/OPFManager.h"
#include "opf/ObjectErrors.h"
#include "opf/OidGenerator.h"

#include <QtWidgets/QHeaderView>

TBezeichnungEditFrame::TBezeichnungEditFrame(IUserInteraction* user, QWidget* parent)
    : TKatalogEditFrame(user, parent) {
    setObjectName(QStringLiteral("frmBezeichnung"));
    FTree->setObjectName(QStringLiteral("vstBezeichnungen"));
    FTree->SetColumns({QStringLiteral("Kennzahl"), QStringLiteral("Bezeichnung"), QStringLiteral("StatRel")});
    FTree->header()->setVisible(true);
    // The designation takes the room the other columns leave.
    FTree->header()->setStretchLastSection(false);
    FTree->header()->resizeSection(0, 80);
    FTree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    FTree->header()->resizeSection(2, 60);
    FTree->OnGetText = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, QString& text) {
        auto* eintrag = qobject_cast<TBezeichnung*>(EintragOf(node));
        if (!eintrag)
            return;
        // Null for an entry without a code; its columns 0 and 2 then leave the text as it came in.
        auto* kennzahl = qobject_cast<TKennzahlBezeichnung*>(eintrag);
        if (column == 1)
            text = eintrag->Bezeichnung();
        else if (column == 0 && kennzahl)
            text = kennzahl->Kennzahl();
        else if (column == 2 && kennzahl)
            text = kennzahl->StatRel() ? QStringLiteral("ja") : QStringLiteral("nein");
    };
    FTree->OnEditing = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column, bool& allowed) {
        Editing(node, column, allowed);
    };
    // The link stays untouched for a cell without an editor, such as the code of a plain
    // designation. The quoted names are those of the entry's properties, so renaming a property
    // means changing them here too.
    FTree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column,
                                   std::shared_ptr<IVTEditLink>& link) {
        TtiObject* eintrag = EintragOf(node);
        if (!eintrag)
            return;
        const bool mitKennzahl = qobject_cast<TKennzahlBezeichnung*>(eintrag) != nullptr;
        if (column == 0 && mitKennzahl)
            link = std::make_shared<TStringEditLink>(eintrag, QStringLiteral("Kennzahl"));
        else if (column == 1)
            link = std::make_shared<TStringEditLink>(eintrag, QStringLiteral("Bezeichnung"));
        else if (column == 2 && mitKennzahl)
            link = std::make_shared<TBoolComboEditLink>(QStringLiteral("ja"), QStringLiteral("nein"), eintrag,
                                                        QStringLiteral("StatRel"), false);
    };
    FTree->OnEdited = [this](TObjectAwareVirtualIdTree&, TVirtualNode* node, int column) { Edited(node, column); };
    // Sorted by the designation from the start.
    HeaderClick(1);
    CheckRechte();
}

TBezeichnungenListe* TBezeichnungEditFrame::BezeichnungenListe() const {
    return qobject_cast<TBezeichnungenListe*>(Liste());
}

void TBezeichnungEditFrame::SetBezeichnungenListe(TBezeichnungenListe* value) {
    SetContent(value);
}

bool TBezeichnungEditFrame::IstKennzahlListe() const {
    return qobject_cast<TKennzahlBezeichnungenListe*>(Liste()) != nullptr;
}

const QMetaObject& TBezeichnungEditFrame::ListenKlasse() const {
    return TBezeichnungenListe::staticMetaObject;
}

// Judges the list passed in, not Liste(), so it does not depend on which list the base class holds
// at that moment. A plain list shows only the designation, a code list all three columns, and a
// language list that is also a code list loses just "StatRel".
void TBezeichnungEditFrame::ListeGesetzt(TtiObjectList* liste) {
    const bool kennzahlen = qobject_cast<TKennzahlBezeichnungenListe*>(liste) != nullptr;
    const bool sprachen = qobject_cast<TSprachenListe*>(liste) != nullptr;
    FTree->setColumnHidden(0, !kennzahlen);
    FTree->setColumnHidden(2, !kennzahlen || sprachen);
}

std::unique_ptr<TtiObject> TBezeichnungEditFrame::NeuerListeneintrag() {
    // The list's item class decides the type, so one method serves plain and code lists; a list
    // must be set. newInstance() gives null when the class has no invokable default constructor,
    // and the cast below then ends in a null result.
    std::unique_ptr<QObject> instanz(BezeichnungenListe()->GetItemClass()->newInstance());
    auto* eintrag = qobject_cast<TtiObject*>(instanz.get());
    if (!eintrag)
        return nullptr;
    // Ownership changes hands here: up to this point `instanz` deletes an object of the wrong
    // class, and without the release both pointers would delete the same entry.
    instanz.release();
    std::unique_ptr<TtiObject> neu(eintrag);
    neu->OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
    // With its identifier set, the unread entry becomes new (posCreate).
    neu->SetDirty(true);
    return neu;
}

// An object that is no TBezeichnung counts as not empty.
bool TBezeichnungEditFrame::IstLeer(const TtiObject& eintrag) const {
    const auto* bezeichnung = qobject_cast<const TBezeichnung*>(&eintrag);
    return bezeichnung && bezeichnung->IsEmpty();
}

// Negative means that `a` comes first. The static casts require both objects to be TBezeichnung;
// the code columns treat a pair as equal unless both entries have a code.
int TBezeichnungEditFrame::Vergleiche(const TtiObject& a, const TtiObject& b, int column) const {
    const auto& ea = static_cast<const TBezeichnung&>(a);
    const auto& eb = static_cast<const TBezeichnung&>(b);
    const auto* ka = qobject_cast<const TKennzahlBezeichnung*>(&a);
    const auto* kb = qobject_cast<const TKennzahlBezeichnung*>(&b);
    switch (column) {
    case 0:
        return ka && kb ? VergleicheText(ka->Kennzahl(), kb->Kennzahl()) : 0;
    case 1:
        return VergleicheText(ea.Bezeichnung(), eb.Bezeichnung());
    case 2:
        // "ja" first in ascending order.
        return ka && kb ? int(kb->StatRel()) - int(ka->StatRel()) : 0;
    default:
        return 0;
    }
}

// The store answers by throwing: ESchluessException means that the entry is fixed and becomes the
// message plus false. Other exceptions pass through to the caller.
bool TBezeichnungEditFrame::NichtAusSchluess(const TtiObject& eintrag, const QString& was) {
    try {
        TSchluessStore::PruefeObAusSchluess(&eintrag, FSchluessBezeichnungenListe);
    } catch (const ESchluessException&) {
        User().Inform(QString(),
                      QStringLiteral("Dieser Datensatz kann nicht %1 werden, da dieser für die Statistik fest "
                                     "vorgegeben ist.")
                          .arg(was));
        return false;
    }
    return true;
}

void TBezeichnungEditFrame::Editing(TVirtualNode* node, int column, bool& allowed) {
    TtiObject* eintrag = EintragOf(node);
    auto* kennzahl = qobject_cast<TKennzahlBezeichnung*>(eintrag);
    // The flag is copied before the editor can change it, because Edited has no other source for
    // the old value.
    if (kennzahl) {
        allowed = column >= 0 && column <= 2;
        FStatRelKopie = kennzahl->StatRel();
    } else {
        allowed = column == 1;
    }
    // The official list is asked last, so its message appears only when the column, the entry and
    // the write permission would have allowed the edit. A null entry is stopped here, before it is
    // dereferenced below.
    allowed = allowed && eintrag && HatSchreibrecht();
    if (allowed)
        allowed = NichtAusSchluess(*eintrag, QStringLiteral("bearbeitet"));
}

void TBezeichnungEditFrame::Edited(TVirtualNode* node, int column) {
    TtiObject* eintrag = EintragOf(node);
    auto* kennzahl = qobject_cast<TKennzahlBezeichnung*>(eintrag);
    if (kennzahl && column == 0) {
        // May remove the edited entry from the list, so `kennzahl` is not used again after this
        // call.
        KennzahlBearbeitet(*kennzahl);
    } else if (kennzahl && column == 2 && kennzahl->StatRel() != FStatRelKopie) {
        const bool weiter = ZusatzWarnung(
            QStringLiteral("Statistische Relevanz"),
            QStringLiteral("Sie beeinflussen mit dieser Änderung die Ausgabe einer zukünftigen Statistik!"));
        if (!weiter) {
            // The editor has already written the new flag into the entry, so a refusal has to put
            // the copy back and repaint the row.
            kennzahl->SetStatRel(FStatRelKopie);
            FTree->RepaintNode(node);
        }
    }
    Q_EMIT InhaltGeaendert();
}

// Normalises the typed code, then looks for deleted entries with the same code and offers to
// revive them. Declining one goes on to the next match, so several questions can follow one edit;
// the first acceptance ends the search. The object must be a TKennzahlBezeichnung, which Edited
// has checked.
void TBezeichnungEditFrame::KennzahlBearbeitet(TtiObject& objekt) {
    auto& eintrag = static_cast<TKennzahlBezeichnung&>(objekt);
    const QString gross = KennzahlNormiert(eintrag.Kennzahl());
    if (gross != eintrag.Kennzahl())
        eintrag.SetKennzahl(gross);
    TtiObjectList* liste = Liste();
    for (int i = 0; i < liste->Count(); ++i) {
        auto* geloescht = qobject_cast<TKennzahlBezeichnung*>(liste->Items(i));
        // Both codes are compared in normalised form, so a deleted entry stored in another
        // spelling is found as well. The edited entry itself is skipped.
        if (!geloescht || geloescht == &eintrag || !geloescht->Deleted() ||
            KennzahlNormiert(geloescht->Kennzahl()) != gross)
            continue;
        const QString frage =
            QStringLiteral("Eine Bezeichnung mit der Kennzahl \"%1\" wurde bereits erstellt.\r\nSoll diese Bezeichnung "
                           "reaktiviert werden?\r\nBezeichnung: \"%1\" \"%2")
                .arg(geloescht->Kennzahl(), geloescht->Bezeichnung());
        if (User().Ask(QStringLiteral("Bestätigung"), frage, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                       TUserMessageKind::Confirmation) != TUserAnswer::Ok)
            continue;
        // The old row is saved as an update; the typed entry goes.
        Reaktivieren(*geloescht);
        // Detaches the controller before the typed entry may leave the list.
        Controller().SetDataObject(nullptr);
        // Removing from the list inside the loop is possible only because the method returns
        // before the next step of the loop.
        if (eintrag.ObjectState() == posCreate) {
            liste->Remove(&eintrag);
        } else if (TtiObject* gespeichert = ListeKopie()->Find(eintrag.OID())) {
            // A stored entry is not dropped from the list (its row would be left behind unseen): it takes back
            // its saved code.
            eintrag.SetKennzahl(static_cast<TKennzahlBezeichnung*>(gespeichert)->Kennzahl());
        }
        Neuaufbau();
        // The node is looked up after the rebuild, and it may be missing. Focus goes to the
        // designation, since the code is already settled.
        if (TVirtualNode* wieder = NodeOf(geloescht)) {
            FTree->SetFocusedNode(wieder);
            FTree->SetFocusedColumn(1);
            FTree->SetSelected(wieder, true);
        }
        return;
    }
}

// Four outcomes, tested in this order: an officially fixed entry stays, a new one is deleted at
// once, a valid one likewise, and an invalid one only after the user accepts that the list is
// reset first. Testing for posCreate before IsValid lets a half-filled new entry go without a
// question.
void TBezeichnungEditFrame::LoescheAusgewaehltenEintrag(TtiObject& objekt) {
    if (!NichtAusSchluess(objekt, QStringLiteral("gelöscht")))
        return;
    if (objekt.ObjectState() == posCreate) {
        LoescheEintrag(objekt);
        return;
    }
    TtiObjectErrors errors;
    if (objekt.IsValid(errors)) {
        LoescheEintrag(objekt);
        return;
    }
    const auto& eintrag = static_cast<const TBezeichnung&>(objekt);
    QString text = QStringLiteral("Die Bezeichnung \"%1\"").arg(eintrag.Bezeichnung());
    if (const auto* kennzahl = qobject_cast<const TKennzahlBezeichnung*>(&objekt))
        text += QStringLiteral(" mit der Kennzahl \"%1\"").arg(kennzahl->Kennzahl());
    text += QStringLiteral(" ist nicht gültig, die Liste wird aufgrund möglicher Referenzierung vor dem Löschen "
                           "zurückgesetzt.");
    if (User().Ask(QString(), text, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Ok,
                   TUserMessageKind::Confirmation) == TUserAnswer::Ok)
        LoescheNachZuruecksetzen(objekt);
}
