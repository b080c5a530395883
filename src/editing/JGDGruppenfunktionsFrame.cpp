/*
 * Shows which pupils hold a speaker function in a group and lets that function be edited, saved or
 * discarded. SetContent binds one of two lists: for a kvaSEK2 group with a branch it is the
 * branch's list, which Anzeigen narrows to the group's grade, otherwise the group's own. It also
 * fills FKlassensprecherItems, from which both the cell text and the cell editor take their
 * entries. Speichern validates, writes and reads the list again, while Zuruecksetzen leaves the
 * frame without content.
 */
#include "editing/JGDGruppenfunktionsFrame.h"

#include "base/TextCase.h"
#include "controls/EditLinks.h"
#include "controls/ObjectAwareListTree.h"
#include "controls/ObjectAwarenessController.h"
#include "model/Gruppe.h"
#include "model/JGDSListeForFunktionen.h"
#include "model/JGDSListeForKlassensprecher.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"
#include "opf/ObjectErrors.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

TJGDGruppenfunktionsFrame::TJGDGruppenfunktionsFrame(QWidget* parent) : TJGDFunktionsFrameBasis(parent) {
    setObjectName(QStringLiteral("JGDGruppenfunktionsFrame"));
    // The positions matter: Text, Vergleiche, Sortierbar, Editierbar and CreateEditor address the
    // name as column 0 and the function as column 1.
    SetzeSpalten({QStringLiteral("Name"), QStringLiteral("Funktion")});
    vstSchuelervertreter->header()->resizeSection(0, 250);
    panKlassenverband = new QWidget(this);
    panKlassenverband->setObjectName(QStringLiteral("panKlassenverband"));
    auto* zeile = new QHBoxLayout(panKlassenverband);
    zeile->setContentsMargins(4, 4, 4, 4);
    chkSEK2Klassenverband = new QCheckBox(QStringLiteral("SEK2-Klassenverband"), panKlassenverband);
    chkSEK2Klassenverband->setObjectName(QStringLiteral("chkSEK2Klassenverband"));
    zeile->addWidget(chkSEK2Klassenverband);
    zeile->addStretch(1);
    // Index 0 puts the check box row above the tree. The cast relies on the base constructor
    // having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panKlassenverband);
    panKlassenverband->setVisible(false);
    // Only the user's click changes the kind; setChecked while showing a group does not.
    connect(chkSEK2Klassenverband, &QCheckBox::clicked, this, &TJGDGruppenfunktionsFrame::SEK2KlassenverbandClick);
    Leeren();
}

TJGDGruppenfunktionsFrame::~TJGDGruppenfunktionsFrame() = default;

bool TJGDGruppenfunktionsFrame::ZeigtSchulgliederungsliste() const {
    // Judges by the class of the bound list and not by the group's kind, since
    // SEK2KlassenverbandClick changes the kind while FListe stays the same.
    return FListe && qobject_cast<TJGDSListeForFunktionen*>(FListe);
}

void TJGDGruppenfunktionsFrame::SetContent(TtiObject* value) {
    auto* gruppe = qobject_cast<TGruppe*>(value);
    if (!gruppe) {
        fGruppe = nullptr;
        Leeren();
        return;
    }
    // The old list is unbound and its rows are removed before FListe changes, so no node refers to
    // the previous group while the new list is read.
    ObjectAwarenessController1->SetDataObject(nullptr);
    vstSchuelervertreter->SetRootNodeCount(0);
    FContent = gruppe;
    fGruppe = gruppe;
    TSchulgliederung* schulgliederung = gruppe->GetSchulgliederung();
    // Both conditions count: a kvaSEK2 group without a branch falls back to its own list.
    if (gruppe->Klassenverbandart() == kvaSEK2 && schulgliederung) {
        FListe = schulgliederung->GetJGDSListeForFunktionen();
        FListe->SetKlassenverbandart(kvaSEK2);
    } else {
        FListe = gruppe->JGDSListeForKlassensprecher();
        FListe->SetKlassenverbandart(gruppe->Klassenverbandart());
    }
    ReadIfEmpty(*FListe);
    panKlassenverband->setVisible(schulgliederung && schulgliederung->IstSEK2());
    // Filled after the list got its kind, because the entries depend on
    // FListe->Klassenverbandart(), and before Binden, because the rows ask Text for them.
    FKlassensprecherItems.Clear();
    SchulfunktionenFuellen(FKlassensprecherItems, FListe->Klassenverbandart());
    chkSEK2Klassenverband->setChecked(gruppe->Klassenverbandart() == kvaSEK2Klassenverband);
    Binden();
}

bool TJGDGruppenfunktionsFrame::BerechneAlleAbgegangen() const {
    return fGruppe && fGruppe->SindAlleAbgegangen();
}

// The hand-added mark is tested first and overrides everything else, even a deleted or departed
// record. Without it a record needs a function, must not be deleted and must have normal status;
// that last demand falls away once the whole group has left, as the frame would otherwise be empty
// of its former speakers.
bool TJGDGruppenfunktionsFrame::Anzeigen(const TJGD& jgd) const {
    if (jgd.Sichtbar)
        return true;
    if (!jgd.HatGruppenfunktion() || !(jgd.Status() == jgdsNormal || fbAlleAbgegangen) || jgd.Deleted())
        return false;
    if (ZeigtSchulgliederungsliste())
        return jgd.Klassenverbandart() == kvaSEK2 && fGruppe && jgd.JGDStufe() == fGruppe->Jahrgangsstufe();
    return true;
}

QString TJGDGruppenfunktionsFrame::Text(const TJGD& jgd, int column) const {
    switch (column) {
    case 0:
        // The rows of a kvaSEK2 group can come from several groups of the grade, so the name
        // carries its group. Passing both texts to one arg call keeps a percent sign in a name
        // from being taken for a placeholder.
        if (fGruppe && fGruppe->Klassenverbandart() == kvaSEK2)
            return QStringLiteral("%1 (%2)").arg(jgd.GetShortCaption(), jgd.GetGruppenbezeichnung());
        return jgd.GetShortCaption();
    case 1: {
        // The function's value serves as index into the entries, so each entry has to stand at the
        // position equal to its value. With three entries, value 2 gives the third and value 3 an
        // empty text.
        const int funktion = int(jgd.Klassensprecher());
        return funktion >= 0 && funktion < FKlassensprecherItems.Count() ? FKlassensprecherItems[funktion] : QString();
    }
    default:
        return QString();
    }
}

int TJGDGruppenfunktionsFrame::Vergleiche(const TJGD& a, const TJGD& b, int column) const {
    // Equal function texts fall through to the name, which keeps the pupils of one function in
    // name order.
    if (column == 1)
        if (const int result = AnsiCompareText(Text(a, 1), Text(b, 1)))
            return result;
    return AnsiCompareText(a.GetShortCaption(), b.GetShortCaption());
}

int TJGDGruppenfunktionsFrame::PickerJahrgangsstufe() const {
    // Without a group the picker gets -1 as grade, and kvaEgal from the method below as kind.
    return fGruppe ? fGruppe->Jahrgangsstufe() : -1;
}

int TJGDGruppenfunktionsFrame::PickerKlassenverbandart() const {
    return fGruppe ? int(fGruppe->Klassenverbandart()) : int(kvaEgal);
}

void TJGDGruppenfunktionsFrame::VorHinzufuegen() {
    if (FListe)
        ReadIfEmpty(*FListe);
}

void TJGDGruppenfunktionsFrame::Hinzugefuegt(const QList<TJGD*>& gewaehlt) {
    // A class has one class speaker: the first pupil added to a list without one becomes speaker, every further
    // one deputy. The representatives of an upper-secondary grade (the branch's list) all become speakers.
    const bool klassensprecherListe = qobject_cast<TJGDSListeForKlassensprecher*>(FListe) != nullptr;
    // Stays false for the branch's list, which makes everyone chosen a speaker. In a class list
    // without a speaker, choosing A, B and C gives speaker, deputy, deputy.
    bool hatKlassensprecher = false;
    if (klassensprecherListe)
        for (const TJGD* jgd : *FListe)
            if (jgd->Klassensprecher() == jgkKlassensprecher)
                hatKlassensprecher = true;
    for (TJGD* jgd : gewaehlt) {
        // Keeps the row visible even if the function is later set to none in the cell.
        jgd->Sichtbar = true;
        jgd->SetKlassensprecher(hatKlassensprecher ? jgkStellvertreter : jgkKlassensprecher);
        if (klassensprecherListe)
            hatKlassensprecher = true;
    }
}

void TJGDGruppenfunktionsFrame::FunktionenLoeschen(TJGD& jgd) {
    jgd.SetKlassensprecher(jgkKeineFunktion);
}

void TJGDGruppenfunktionsFrame::CreateEditor(TJGD& jgd, int column, std::shared_ptr<IVTEditLink>& link) {
    if (column != 1)
        return;
    TIndexComboItems items;
    // Each entry pairs its caption with the number stored as its object; the editor works on the
    // record's property named "Klassensprecher".
    for (int i = 0; i < FKlassensprecherItems.Count(); ++i)
        items.emplace_back(FKlassensprecherItems[i], FKlassensprecherItems.Objects(i).toInt());
    link = std::make_shared<TIndexComboEditLink>(items, &jgd, QStringLiteral("Klassensprecher"), false);
}

void TJGDGruppenfunktionsFrame::SEK2KlassenverbandClick() {
    if (!fGruppe)
        return;
    const TKlassenverbandArt neu = chkSEK2Klassenverband->isChecked() ? kvaSEK2Klassenverband : kvaSEK2;
    if (neu == fGruppe->Klassenverbandart())
        return;
    fGruppe->SetKlassenverbandart(neu);
    // Name suffix and display rule depend on the group's kind, so the rows are built again.
    Binden();
    if (FListe) {
        TtiObjectErrors errors;
        FListe->IsValid(errors);
    }
}

bool TJGDGruppenfunktionsFrame::Speichern() {
    if (!fGruppe || !FListe)
        return false;
    TtiObjectErrors errors;
    // Nothing is written when validation fails; the frame and its changes stay as they are.
    if (!FListe->IsValid(errors))
        return false;
    const bool ergebnis = fGruppe->GruppenfunktionenSpeichern();
    // GruppenfunktionenSpeichern wrote the class-speaker list; the branch's list of an upper-secondary group is
    // written here.
    if (FListe != fGruppe->JGDSListeForKlassensprecher())
        FListe->Save();
    // Reading again replaces the edited contents by the stored ones; Binden then builds the rows
    // from them.
    FListe->Clear();
    FListe->Read();
    Binden();
    return ergebnis;
}

void TJGDGruppenfunktionsFrame::Zuruecksetzen() {
    // The branch's list stays in the model after the frame lets it go, so unsaved functions would
    // live on in it. It has to be asked for before SetContent(nullptr) clears FListe.
    if (ZeigtSchulgliederungsliste()) {
        FListe->Clear();
        FListe->Read();
    }
    SetContent(nullptr);
}
