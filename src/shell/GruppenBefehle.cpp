// The main window's commands on school years, branches and groups that neither create nor remove them: the
// running school year, the subject presets of a group, group changes and their take-back, the class-unit kinds
// of a branch, and the launchers of the school-year wizards.
#include "shell/MainForm.h"

#include "base/UserInteraction.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "shell/AssistentenModul.h"
#include "shell/DetailViewHost.h"
#include "shell/ModalDialog.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

void TMainForm::BuildGruppenBefehle() {
    BefehlVerbinden(NewEintrag(pmSchuljahr, QStringLiteral("miLaufendesSchuljahr"),
                               QStringLiteral("Als laufendes Schuljahr kennzeichnen")),
                    [this] { miLaufendesSchuljahrClick(); });
    BefehlVerbinden(NewEintrag(pmGruppe, QStringLiteral("miFachvorgabenZuweisen"),
                               QStringLiteral("Fachvorgaben zuweisen")),
                    [this] { miFachvorgabenZuweisenClick(); });
    BefehlVerbinden(NewEintrag(pmGruppe, QStringLiteral("miFachvorgabenKopieren"),
                               QStringLiteral("Fachvorgaben kopieren")),
                    [this] { miFachvorgabenKopierenClick(); });
    BefehlVerbinden(NewEintrag(pmGruppe, QStringLiteral("miFachvorgabenEinfuegen"),
                               QStringLiteral("Fachvorgaben einfügen")),
                    [this] { miFachvorgabenEinfuegenClick(); });
    BefehlVerbinden(NewEintrag(pmJahrgangsdaten, QStringLiteral("miGruppenwechselZuruecknehmen"),
                               QStringLiteral("Gruppenwechsel zurücknehmen...")),
                    [this] { miGruppenwechselZuruecknehmenClick(); });

    actGruppenwechsel = NewAction(QStringLiteral("actGruppenwechsel"), QStringLiteral("Gruppenwechsel..."), 3);
    actGruppenwechsel->setProperty("Category", QStringLiteral("Gruppe"));
    BefehlVerbinden(actGruppenwechsel, [this] { actGruppenwechselExecute(); });
    actAufnahme = NewAction(QStringLiteral("actAufnahme"), QStringLiteral("Aufnahme..."), 3, 35);
    actAufnahme->setProperty("Category", QStringLiteral("Schueler"));
    BefehlVerbinden(actAufnahme, [this] { actAufnahmeExecute(); });
    actLernmittel =
        NewAction(QStringLiteral("actLernmittel"), QStringLiteral("&Lernmittellausleihen der Schüler..."), 3);
    actLernmittel->setProperty("Category", QStringLiteral("Bearbeiten"));
    BefehlVerbinden(actLernmittel, [this] { actLernmittelExecute(); });
    actKlassenverbandartenReset = NewAction(QStringLiteral("actKlassenverbandartenReset"),
                                            QStringLiteral("Klassenverbandarten aktualisieren"), 7, 44);
    actKlassenverbandartenReset->setProperty("Category", QStringLiteral("Schulgliederung"));
    BefehlVerbinden(actKlassenverbandartenReset, [this] { actKlassenverbandartenResetExecute(); });
    actSEK2Klassenverband = NewAction(QStringLiteral("actSEK2Klassenverband"),
                                      QStringLiteral("EPhase als SEK2-Klassenverband festlegen"), 7, 44);
    actSEK2Klassenverband->setProperty("Category", QStringLiteral("Schulgliederung"));
    BefehlVerbinden(actSEK2Klassenverband, [this] { actSEK2KlassenverbandExecute(); });
}

void TMainForm::DetailViewNeuZeigen() {
    FTree->viewport()->update();
    IDetailView* view = FDetailViewHost->DetailView();
    TObjectTreeNode* node = FDetailViewHost->CurrentNode();
    if (!view || !node)
        return;
    FTree->Model().NodeChanged(node);
    view->SetContent(node->Object());
}

void TMainForm::miLaufendesSchuljahrClick() {
    auto* schuljahr = KontextObjekt<TSchuljahr>(*this, findChild<QAction*>(QStringLiteral("miLaufendesSchuljahr")));
    // The frame settles its changes first: handed the year again, it would otherwise restore its old copy.
    if (!schuljahr || !AenderungenPruefen(*this))
        return;
    schuljahr->SetAktuell(true);
    schuljahr->Save();
    DetailViewNeuZeigen();
}

// ---------------------------------------------------------------------------------------------------------------
// Subject presets

namespace {

int AnzahlVorgaben(const TFachVorgabenListe& liste) {
    int anzahl = 0;
    for (const TFachVorgabe* vorgabe : liste)
        if (!vorgabe->Deleted())
            ++anzahl;
    return anzahl;
}

} // namespace

void TMainForm::miFachvorgabenKopierenClick() {
    auto* gruppe = KontextObjekt<TGruppe>(*this, findChild<QAction*>(QStringLiteral("miFachvorgabenKopieren")));
    if (!gruppe || !gruppe->FachVorgaben())
        return;
    auto speicher = std::make_unique<TFachVorgabenListe>();
    for (const TFachVorgabe* vorgabe : *gruppe->FachVorgaben())
        if (!vorgabe->Deleted())
            speicher->Add(vorgabe->CloneAs<TFachVorgabe>());
    FFachVorgabenSpeicher = std::move(speicher);
}

void TMainForm::miFachvorgabenEinfuegenClick() {
    auto* gruppe = KontextObjekt<TGruppe>(*this, findChild<QAction*>(QStringLiteral("miFachvorgabenEinfuegen")));
    if (!gruppe || !FFachVorgabenSpeicher)
        return;
    // The group's frame settles its edits first: handed the group again afterwards, it would otherwise put the
    // replaced presets back from its copy while the database holds the new ones.
    if (!AenderungenPruefen(*this))
        return;
    if (gruppe->ObjectState() == posEmpty)
        gruppe->Read();
    TFachVorgabenListe* liste = gruppe->FachVorgaben();
    if (liste->ObjectState() == posEmpty)
        liste->Read();
    if (AnzahlVorgaben(*liste) > 0) {
        if (FUser->Ask(QString(),
                       QStringLiteral("Durch das Einfügen werden die bestehenden Fachvorgaben ersetzt. Wollen Sie "
                                      "fortfahren?"),
                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                       TUserMessageKind::Confirmation) != TUserAnswer::Yes)
            return;
        for (TFachVorgabe* vorgabe : *liste)
            vorgabe->SetDeleted(true);
    }
    for (const TFachVorgabe* quelle : *FFachVorgabenSpeicher) {
        auto neu = TtiObject::CreateNew<TFachVorgabe>();
        // By key: a subject or teacher that the lists of a later read do not hold is kept all the same.
        neu->SetFachId(quelle->FachId());
        neu->SetVon(quelle->Von());
        neu->SetBis(quelle->Bis());
        neu->SetFremdsprachenTyp(quelle->FremdsprachenTyp());
        neu->SetLehrerId(quelle->LehrerId());
        liste->Add(std::move(neu));
    }
    liste->Save();
    DetailViewNeuZeigen();
}

void TMainForm::miFachvorgabenZuweisenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miFachvorgabenZuweisen")));
    if (!AenderungenPruefen(*this) || !DetailViewFreigeben(*this))
        return;
    auto* gruppe = node ? qobject_cast<TGruppe*>(node->Object()) : nullptr;
    if (!gruppe)
        return;
    gruppe->EnsureChildrenLoaded();
    TAktiveJahrgangsdatenListe* jahrgangsdaten = gruppe->Jahrgangsdaten();
    if (jahrgangsdaten->BewertungenVorhanden() &&
        FUser->Ask(QString(),
                   QStringLiteral("Zu den vorhandenen Belegungen existieren bereits Bewertungen.Beim Durchsetzen der "
                                  "Fachvorgaben gehen diese unwiderruflich verloren.\rMöchten Sie trotzdem die "
                                  "Fachvorgaben durchsetzen und die Bewertungen löschen?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                   TUserMessageKind::Warning) != TUserAnswer::Yes)
        return;
    // The group's records are read anew when the tree expands the group again, also after a failure.
    struct TDanach {
        TMainForm& form;
        TObjectTreeNode* node;
        TGruppe& gruppe;
        ~TDanach() {
            try {
                TObjectTreeModel& model = form.FTree->Model();
                model.SetChildCount(node, 0);
                gruppe.Jahrgangsdaten()->Clear();
                gruppe.Jahrgangsdaten()->SetObjectState(posEmpty);
                model.ReinitChildren(node);
                bool allowed = true;
                form.FNavContent->GruppeMappingSelectNode(form.FTree->CurrentNode(), &gruppe, allowed);
            } catch (const std::exception& e) {
                // The failure of the enforcement, if any, is the one the user hears of.
                form.FLog.Error(FehlerText(e));
            }
        }
    } danach{*this, node, *gruppe};
    gruppe->FachvorgabenDurchsetzen();
    jahrgangsdaten->Save();
}

// ---------------------------------------------------------------------------------------------------------------
// Group changes

void TMainForm::actGruppenwechselExecute() {
    if (!AenderungenPruefen(*this))
        return;
    TtiObject* objekt = KontextObjekt(*this, actGruppenwechsel);
    if (auto* gruppe = qobject_cast<TGruppe*>(objekt)) {
        if (!DetailViewFreigeben(*this) || !FAssistenten)
            return;
        const int ergebnis = FAssistenten->Gruppenwechsel(this, gruppe);
        Aktualisieren(ergebnis == mrOk);
        return;
    }
    auto* jgd = qobject_cast<TJahrgangsdaten*>(objekt);
    if (!jgd)
        return;
    if (jgd->Status() != jgdsNormal) {
        FUser->Warn(QString(), QStringLiteral("Der Schüler oder die Schülerin hat bereits die Gruppe gewechselt.\r\n"
                                              "Eine nochmaliger Gruppenwechsel ist nicht möglich."));
        return;
    }
    if (!DetailViewFreigeben(*this) || !FAssistenten)
        return;
    FAssistenten->Gruppenwechsel(nullptr, jgd);
    // The refresh reads the record's list again with everything else.
    Aktualisieren(true);
}

void TMainForm::miGruppenwechselZuruecknehmenClick() {
    if (!AenderungenPruefen(*this))
        return;
    auto* jgd = KontextObjekt<TAktiveJahrgangsdaten>(
        *this, findChild<QAction*>(QStringLiteral("miGruppenwechselZuruecknehmen")));
    if (!jgd || !jgd->GetSchueler())
        return;
    TSchueler* schueler = jgd->GetSchueler();
    if (schueler->ObjectState() == posPK || schueler->ObjectState() == posEmpty)
        schueler->Read();
    if (TtiObject* liste = schueler->Jahrgangsdaten();
        liste && (liste->ObjectState() == posPK || liste->ObjectState() == posEmpty))
        liste->Read();
    if (!DetailViewFreigeben(*this))
        return;
    bool aktualisieren = false;
    schueler->GruppenwechselZuruecknehmen(*jgd, aktualisieren, nullptr, *FUser);
    if (aktualisieren)
        Aktualisieren(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Class-unit kinds of a branch

void TMainForm::actKlassenverbandartenResetExecute() {
    if (!AenderungenPruefen(*this))
        return;
    auto* gliederung = KontextObjekt<TSchulgliederung>(*this, actKlassenverbandartenReset);
    if (!gliederung)
        return;
    const int anzahl = gliederung->KlassenverbandartReset();
    if (gliederung->Dirty())
        gliederung->Save();
    FUser->Inform(QString(), anzahl <= 0 ? QStringLiteral("Keine Anpassung notwendig!")
                                         : QStringLiteral("Die Klassenverbandart der jeweiligen Gruppe wurde an die "
                                                          "Schulform der Schulgliederung angepasst!"));
    if (anzahl > 0)
        Aktualisieren(true);
}

void TMainForm::actSEK2KlassenverbandExecute() {
    if (!AenderungenPruefen(*this))
        return;
    auto* gliederung = KontextObjekt<TSchulgliederung>(*this, actSEK2Klassenverband);
    if (!gliederung)
        return;
    const int anzahl = gliederung->Sek2KlassenverbandKleinsteJGStufeFestlegen();
    if (gliederung->Dirty())
        gliederung->Save();
    const int stufe = gliederung->GruppenJahrgangsstufeMin();
    if (anzahl <= 0)
        FUser->Inform(QString(),
                      QStringLiteral("Alle Gruppen (%1) der Jahrgangsstufe %2 sind schon auf Klassenverband "
                                     "umgestellt.")
                          .arg(gliederung->GetGruppenCountOfJahrgangsstufe(stufe))
                          .arg(stufe));
    else
        FUser->Inform(QString(), QStringLiteral("%1 Gruppen der Jahrgangsstufe %2 wurden auf Klassenverband "
                                                "umgestellt. ")
                                     .arg(anzahl)
                                     .arg(stufe));
    if (anzahl > 0)
        Aktualisieren(true);
}

// ---------------------------------------------------------------------------------------------------------------
// The wizards

void TMainForm::actAufnahmeExecute() {
    TtiObject* objekt = KontextObjekt(*this, actAufnahme);
    if (!FAssistenten || !(qobject_cast<TSchuelerOhneZuordnungListe*>(objekt) || qobject_cast<TSchueler*>(objekt)))
        return;
    if (!DetailViewFreigeben(*this))
        return;
    FAssistenten->Aufnahme(nullptr, objekt);
    Aktualisieren(true);
    const int ansicht = TNavigationTreeContent::ErmittleAnsicht();
    if (ansicht != 0 && ansicht != 3)
        return;
    TObjectTreeModel& model = FTree->Model();
    if (TObjectTreeNode* schule = model.NodeOf(model.index(0, 0)); schule && schule->ChildCount() > 0 &&
                                                                    schule->Child(0)->Object() ==
                                                                        AppData().SchuelerListe())
        FTree->expand(model.IndexOf(schule->Child(0)));
}

void TMainForm::actLernmittelExecute() {
    if (!FAssistenten)
        return;
    TtiObject* objekt = KontextObjekt(*this, actLernmittel);
    if (objekt) {
        if (!qobject_cast<TSchulgliederung*>(objekt) && !qobject_cast<TGruppe*>(objekt))
            return;
        if (!AenderungenPruefen(*this) || !DetailViewFreigeben(*this))
            return;
    }
    if (FAssistenten->Lernmittelausleihe(this, objekt) > 0)
        Aktualisieren(true);
}
