/*
 * Fills a tree with the pupils who represent a school branch and lets their branch functions be
 * edited in place. SetContent takes the branch, reads its function list into FListe and binds it;
 * Anzeigen then decides which records get a row, Text and Vergleiche supply the cell texts and the
 * order, and CreateEditor supplies the combo boxes. Edits go into the TJGD records, and Speichern
 * leaves the storing to the branch. The column numbers 0 to 4 set in the constructor are shared by
 * Text, Vergleiche, CreateEditor and Editierbar, so they must change together.
 */
#include "editing/JGDSchulgliederungsfunktionsFrame.h"

#include "base/Exception.h"
#include "base/TextCase.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/ModelHelpers.h"
#include "model/Schulgliederung.h"

#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

namespace {

// The three names of a branch function (0 none, 1 member, 2 deputy) as index-combo items.
TIndexComboItems SgFunktionsItems(QString (*caption)(int)) {
    TIndexComboItems items;
    for (int i = 0; i <= 2; ++i)
        items.emplace_back(caption(i), i);
    return items;
}

// The three wrappers take a plain int so that they share the signature SgFunktionsItems expects;
// the cast back relies on the enum values being 0, 1 and 2, like the item values.
QString SgSchuelersprecherName(int f) {
    return JGDSchuelersprecherCaption(TJGDSchuelersprecher(f));
}
QString SgKreisschuelerratName(int f) {
    return JGDKreisschuelerratCaption(TJGDKreisschuelerrat(f));
}
QString SgStadtschuelerratName(int f) {
    return JGDStadtschuelerratCaption(TJGDStadtschuelerrat(f));
}

// The state pupil council flag is not tested here; EntfernenErlaubt checks it separately.
bool HatSgFunktion(const TJGD& jgd) {
    return jgd.Schuelersprecher() != jssKeineFunktion || jgd.Kreisschuelerrat() != jskrKeineFunktion ||
           jgd.Stadtschuelerrat() != jssrKeineFunktion;
}

} // namespace

TJGDSchulgliederungsfunktionsFrame::TJGDSchulgliederungsfunktionsFrame(QWidget* parent)
    : TJGDFunktionsFrameBasis(parent) {
    setObjectName(QStringLiteral("JGDSchulgliederungsfunktionsFrame"));
    SetzeSpalten({QStringLiteral("Name"), QStringLiteral("Gruppe (Funktion)"), QStringLiteral("Schülersprecher"),
                  QStringLiteral("Kreisschülerrat"), QStringLiteral("Stadtschülerrat")});
    // The function columns as wide as their longest name, the others what a name and a group need.
    const QFontMetrics metrics(vstSchuelervertreter->font());
    vstSchuelervertreter->header()->resizeSection(
        0, metrics.horizontalAdvance(QStringLiteral("Mustermann, Anna (im Landesschülerrat)")) + 16);
    vstSchuelervertreter->header()->resizeSection(
        1, metrics.horizontalAdvance(QStringLiteral("10a (Stellv. Klassensprecher(in))")) + 16);
    for (int column = 2; column <= 4; ++column)
        vstSchuelervertreter->header()->resizeSection(
            column, metrics.horizontalAdvance(QStringLiteral("Stellv. Kreisschülerrat/rätin")) + 16);
    pmSchueler->addSeparator();
    acLandesSchuelerrat = pmSchueler->addAction(QStringLiteral("im Landesschülerrat"));
    acLandesSchuelerrat->setObjectName(QStringLiteral("acLandesSchuelerrat"));
    acLandesSchuelerrat->setCheckable(true);
    connect(acLandesSchuelerrat, &QAction::triggered, this, &TJGDSchulgliederungsfunktionsFrame::LandesSchuelerrat);
    // Starts in the same empty state that SetContent(nullptr) produces.
    Leeren();
}

TJGDSchulgliederungsfunktionsFrame::~TJGDSchulgliederungsfunktionsFrame() = default;

void TJGDSchulgliederungsfunktionsFrame::SetContent(TtiObject* value) {
    // The cast gives null for a null value and for an object of another class, so both end in the
    // empty state.
    auto* schulgliederung = qobject_cast<TSchulgliederung*>(value);
    if (!schulgliederung) {
        fSchulgliederung = nullptr;
        Leeren();
        return;
    }
    // Detach the old list and drop its rows first, so that the tree holds no nodes of the former
    // branch while content and list are exchanged.
    ObjectAwarenessController1->SetDataObject(nullptr);
    vstSchuelervertreter->SetRootNodeCount(0);
    FContent = schulgliederung;
    fSchulgliederung = schulgliederung;
    // Must be set before Binden, because Anzeigen uses it to decide whether deputy class speakers
    // get a row.
    fStellvKlassensprecherAnzeigen = schulgliederung->StellvertreterInSchuelerRat();
    schulgliederung->ReadJGDListeForFunktionen();
    FListe = schulgliederung->GetJGDSListeForFunktionen();
    Binden();
}

bool TJGDSchulgliederungsfunktionsFrame::BerechneAlleAbgegangen() const {
    return FListe->SindAlleAbgegangen();
}

bool TJGDSchulgliederungsfunktionsFrame::Anzeigen(const TJGD& jgd) const {
    // Pupils who have left count as current when fbAlleAbgegangen is set; otherwise a branch whose
    // pupils have all left would show no function holders.
    const bool aktuell = jgd.Status() == jgdsNormal || fbAlleAbgegangen;
    if (aktuell && !jgd.Deleted() &&
        (jgd.HatSchulgliederungsfunktion() || jgd.Klassensprecher() == jgkKlassensprecher ||
         (jgd.Klassensprecher() == jgkStellvertreter && fStellvKlassensprecherAnzeigen)))
        return true;
    // Sichtbar overrides the conditions above: a pupil just added by hand has no function yet and
    // still needs a row in which to choose one.
    return jgd.Sichtbar;
}

QString TJGDSchulgliederungsfunktionsFrame::Text(const TJGD& jgd, int column) const {
    switch (column) {
    case 0:
        return jgd.GetShortCaption() + (jgd.Landesschuelerrat() ? QStringLiteral(" (im Landesschülerrat)") : QString());
    case 1:
        // A failure while building the group text is thrown again with the pupil's name, so the
        // message tells which record is at fault. A throw inside one handler is not caught by the
        // handler next to it, so the name is added once.
        try {
            // Group "10a" with the short caption "X" gives "10a (X)"; without a class function the
            // text is just "10a".
            if (jgd.Klassensprecher() != jgkKeineFunktion)
                return QStringLiteral("%1 (%2)").arg(jgd.GetGruppenbezeichnung(), jgd.FunktionAsShortCaption());
            return jgd.GetGruppenbezeichnung();
        } catch (const Exception& e) {
            throw ESchuelerFunktionsException(
                QStringLiteral("Fehler in Funktionen des Schülers %1: %2").arg(jgd.GetShortCaption(), e.Message()));
        } catch (const std::exception& e) {
            throw ESchuelerFunktionsException(QStringLiteral("Fehler in Funktionen des Schülers %1: %2")
                                                  .arg(jgd.GetShortCaption(), ExceptionText(e)));
        }
    case 2:
        return SgSchuelersprecherName(jgd.Schuelersprecher());
    case 3:
        return SgKreisschuelerratName(jgd.Kreisschuelerrat());
    case 4:
        return SgStadtschuelerratName(jgd.Stadtschuelerrat());
    default:
        return QString();
    }
}

// Compares by the displayed text and falls back to the name when the texts are equal. Column 0
// leaves both texts empty, so it goes straight to the name, and the suffix for the state council
// does not influence the order.
int TJGDSchulgliederungsfunktionsFrame::Vergleiche(const TJGD& a, const TJGD& b, int column) const {
    QString ta;
    QString tb;
    switch (column) {
    case 1:
        // Text can throw for this column. Each side is caught on its own, so a failing record
        // keeps an empty text and sorting continues with the other side intact.
        try {
            ta = Text(a, 1);
        } catch (const std::exception&) {
        }
        try {
            tb = Text(b, 1);
        } catch (const std::exception&) {
        }
        break;
    case 2:
    case 3:
    case 4:
        ta = Text(a, column);
        tb = Text(b, column);
        break;
    default:
        break;
    }
    if (const int result = AnsiCompareText(ta, tb))
        return result;
    return AnsiCompareText(a.GetShortCaption(), b.GetShortCaption());
}

// TJGDSelectForm::Angeboten compares grades for kvaSEK2 alone, so with kvaEgal a pupil's grade
// does not matter.
int TJGDSchulgliederungsfunktionsFrame::PickerKlassenverbandart() const {
    return kvaEgal;
}

// Without the mark Anzeigen would hide a pupil who has no function yet. TJGDSelectForm::Angeboten
// also refuses marked records, so they are not offered a second time.
void TJGDSchulgliederungsfunktionsFrame::Hinzugefuegt(const QList<TJGD*>& gewaehlt) {
    for (TJGD* jgd : gewaehlt)
        jgd->Sichtbar = true;
}

// Clears just the three functions edited here. The class function and the state council flag stay,
// so a class speaker can keep the row after removal.
void TJGDSchulgliederungsfunktionsFrame::FunktionenLoeschen(TJGD& jgd) {
    jgd.SetSchuelersprecher(jssKeineFunktion);
    jgd.SetKreisschuelerrat(jskrKeineFunktion);
    jgd.SetStadtschuelerrat(jssrKeineFunktion);
}

// Refuses null and members of the state council. A pupil who is class speaker and school speaker
// may be removed, which clears the branch function; a pupil added by hand without a function may
// be removed too.
bool TJGDSchulgliederungsfunktionsFrame::EntfernenErlaubt(const TJGD* jgd) const {
    // A pupil who is only class speaker is removed in the group frame.
    return jgd && !jgd->Landesschuelerrat() && (HatSgFunktion(*jgd) || !jgd->HatGruppenfunktion());
}

// Each case pairs the caption function with the name of the same function in the record, matching
// the column in Text. For other columns the link stays as it was passed in.
void TJGDSchulgliederungsfunktionsFrame::CreateEditor(TJGD& jgd, int column, std::shared_ptr<IVTEditLink>& link) {
    switch (column) {
    case 2:
        link = std::make_shared<TIndexComboEditLink>(SgFunktionsItems(&SgSchuelersprecherName), &jgd,
                                                     QStringLiteral("Schuelersprecher"), false);
        break;
    case 3:
        link = std::make_shared<TIndexComboEditLink>(SgFunktionsItems(&SgKreisschuelerratName), &jgd,
                                                     QStringLiteral("Kreisschuelerrat"), false);
        break;
    case 4:
        link = std::make_shared<TIndexComboEditLink>(SgFunktionsItems(&SgStadtschuelerratName), &jgd,
                                                     QStringLiteral("Stadtschuelerrat"), false);
        break;
    default:
        break;
    }
}

void TJGDSchulgliederungsfunktionsFrame::PopupVorbereiten() {
    TJGDFunktionsFrameBasis::PopupVorbereiten();
    TJGD* jgd = JGDVon(vstSchuelervertreter->FocusedNode());
    acLandesSchuelerrat->setEnabled(jgd && vstSchuelervertreter->DynFilter);
    // The tick is taken from the record each time, since the focused row may have changed since
    // the action was last used.
    acLandesSchuelerrat->setChecked(jgd && jgd->Landesschuelerrat());
}

void TJGDSchulgliederungsfunktionsFrame::LandesSchuelerrat() {
    TJGD* jgd = JGDVon(vstSchuelervertreter->FocusedNode());
    // Repeats the condition from PopupVorbereiten, because this public method can also be called
    // without the menu.
    if (!jgd || !vstSchuelervertreter->DynFilter)
        return;
    // Toggles the record's own flag, not the action's tick, so the result does not depend on the
    // menu being up to date.
    jgd->SetLandesschuelerrat(!jgd->Landesschuelerrat());
    // The flag appears as a suffix in column 0, so the rows must be repainted.
    vstSchuelervertreter->viewport()->update();
}

bool TJGDSchulgliederungsfunktionsFrame::Speichern() {
    if (!fSchulgliederung)
        return false;
    const bool ok = fSchulgliederung->SchulgliederungsfunktionenSpeichern();
    // The groups hold year records too, which may still carry the old functions. They are marked
    // after a successful save only; after a failure they stay as loaded.
    if (ok)
        for (TGruppe* gruppe : *fSchulgliederung->Gruppen())
            for (TAktiveJahrgangsdaten* jahrgangsdaten : *gruppe->Jahrgangsdaten())
                jahrgangsdaten->ZumNeulesenMarkieren();
    return ok;
}

void TJGDSchulgliederungsfunktionsFrame::Zuruecksetzen() {
    // Going through SetContent also clears fSchulgliederung, so a later Speichern returns false.
    SetContent(nullptr);
}
