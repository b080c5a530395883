/*
 * Carries out the tree's commands for school years, groups, pupils and branches. A command usually
 * finds the object it was called on, lets the open detail frame settle its edits, may ask the
 * detail view to give way, then changes and saves the model or starts a wizard. The order matters
 * because the frame works on a copy of its own: edits settled too late would undo what the command
 * has stored. At the end either the current detail view gets its object again or the whole form is
 * refreshed. Copied subject presets stay in FFachVorgabenSpeicher between commands.
 */
#include "shell/GruppenBefehle.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/FachVorgabe.h"
#include "model/FachVorgabenListe.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "shell/AssistentenModul.h"
#include "shell/BefehlsSchritte.h"
#include "shell/DetailViewHost.h"
#include "shell/MainForm.h"
#include "shell/ModalDialog.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

// Creates the entries in the three popups and the actions, and ties each to its method. The
// entries are not kept as members: the methods find them again by object name, so a name changed
// here must be changed in the matching Eintrag call too.
TGruppenBefehle::TGruppenBefehle(TMainForm& form, QMenu& schuljahrPopup, QMenu& gruppePopup,
                                 QMenu& jahrgangsdatenPopup)
    : QObject(&form), FForm(form) {
    FForm.BefehlVerbinden(FForm.NewEintrag(&schuljahrPopup, QStringLiteral("miLaufendesSchuljahr"),
                               QStringLiteral("Als laufendes Schuljahr kennzeichnen")),
                    [this] { LaufendesSchuljahrKennzeichnen(); });
    FForm.BefehlVerbinden(FForm.NewEintrag(&gruppePopup, QStringLiteral("miFachvorgabenZuweisen"),
                               QStringLiteral("Fachvorgaben zuweisen")),
                    [this] { FachvorgabenZuweisen(); });
    FForm.BefehlVerbinden(FForm.NewEintrag(&gruppePopup, QStringLiteral("miFachvorgabenKopieren"),
                               QStringLiteral("Fachvorgaben kopieren")),
                    [this] { FachvorgabenKopieren(); });
    FForm.BefehlVerbinden(FForm.NewEintrag(&gruppePopup, QStringLiteral("miFachvorgabenEinfuegen"),
                               QStringLiteral("Fachvorgaben einfügen")),
                    [this] { FachvorgabenEinfuegen(); });
    FForm.BefehlVerbinden(FForm.NewEintrag(&jahrgangsdatenPopup, QStringLiteral("miGruppenwechselZuruecknehmen"),
                               QStringLiteral("Gruppenwechsel zurücknehmen...")),
                    [this] { GruppenwechselZuruecknehmen(); });

    actGruppenwechsel = FForm.NewAction(QStringLiteral("actGruppenwechsel"), QStringLiteral("Gruppenwechsel..."), 3);
    actGruppenwechsel->setProperty("Category", QStringLiteral("Gruppe"));
    FForm.BefehlVerbinden(actGruppenwechsel, [this] { Gruppenwechsel(); });
    actAufnahme = FForm.NewAction(QStringLiteral("actAufnahme"), QStringLiteral("Aufnahme..."), 3, 35);
    actAufnahme->setProperty("Category", QStringLiteral("Schueler"));
    FForm.BefehlVerbinden(actAufnahme, [this] { Aufnahme(); });
    actLernmittel =
        FForm.NewAction(QStringLiteral("actLernmittel"), QStringLiteral("&Lernmittellausleihen der Schüler..."), 3);
    actLernmittel->setProperty("Category", QStringLiteral("Bearbeiten"));
    FForm.BefehlVerbinden(actLernmittel, [this] { Lernmittelausleihe(); });
    actKlassenverbandartenReset = FForm.NewAction(QStringLiteral("actKlassenverbandartenReset"),
                                            QStringLiteral("Klassenverbandarten aktualisieren"), 7, 44);
    actKlassenverbandartenReset->setProperty("Category", QStringLiteral("Schulgliederung"));
    FForm.BefehlVerbinden(actKlassenverbandartenReset, [this] { KlassenverbandartenAktualisieren(); });
    actSEK2Klassenverband = FForm.NewAction(QStringLiteral("actSEK2Klassenverband"),
                                      QStringLiteral("EPhase als SEK2-Klassenverband festlegen"), 7, 44);
    actSEK2Klassenverband->setProperty("Category", QStringLiteral("Schulgliederung"));
    FForm.BefehlVerbinden(actSEK2Klassenverband, [this] { Sek2KlassenverbandFestlegen(); });
}

TGruppenBefehle::~TGruppenBefehle() = default;

// Searches the form's children at all depths; an unknown name gives nullptr.
QAction* TGruppenBefehle::Eintrag(const char* name) const {
    return FForm.findChild<QAction*>(QLatin1String(name));
}

// Repaints the tree in any case, but hands the object to the detail view again only if there are
// both a view and a current node. The frame then shows the stored state instead of its older copy.
void TGruppenBefehle::DetailViewNeuZeigen() {
    FForm.Tree().viewport()->update();
    IDetailView* view = FForm.DetailViewHost().DetailView();
    TObjectTreeNode* node = FForm.DetailViewHost().CurrentNode();
    if (!view || !node)
        return;
    FForm.Tree().Model().NodeChanged(node);
    view->SetContent(node->Object());
}

void TGruppenBefehle::LaufendesSchuljahrKennzeichnen() {
    auto* schuljahr = KontextObjekt<TSchuljahr>(FForm, Eintrag("miLaufendesSchuljahr"));
    // The frame settles its changes first: handed the year again, it would otherwise restore its old copy.
    if (!schuljahr || !AenderungenPruefen(FForm))
        return;
    schuljahr->SetAktuell(true);
    schuljahr->Save();
    DetailViewNeuZeigen();
}

// ---------------------------------------------------------------------------------------------------------------
// Subject presets

namespace {

// Deleted presets are only marked and still sit in the list, so its size would count too many:
// five presets, two of them marked, give 3.
int AnzahlVorgaben(const TFachVorgabenListe& liste) {
    int anzahl = 0;
    for (const TFachVorgabe* vorgabe : liste)
        if (!vorgabe->Deleted())
            ++anzahl;
    return anzahl;
}

} // namespace

void TGruppenBefehle::FachvorgabenKopieren() {
    auto* gruppe = KontextObjekt<TGruppe>(FForm, Eintrag("miFachvorgabenKopieren"));
    if (!gruppe || !gruppe->FachVorgaben())
        return;
    // Filled with clones, so later edits in the source group do not reach the store. It replaces
    // the old store only when complete; a failure on the way leaves the earlier copy usable. A
    // group without presets gives an empty store, and pasting that just removes the target's
    // presets.
    auto speicher = std::make_unique<TFachVorgabenListe>();
    for (const TFachVorgabe* vorgabe : *gruppe->FachVorgaben())
        if (!vorgabe->Deleted())
            speicher->Add(vorgabe->CloneAs<TFachVorgabe>());
    FFachVorgabenSpeicher = std::move(speicher);
}

// Replaces the target group's presets with the stored ones. The store is read but not emptied, so
// one copy can be pasted into several groups.
void TGruppenBefehle::FachvorgabenEinfuegen() {
    auto* gruppe = KontextObjekt<TGruppe>(FForm, Eintrag("miFachvorgabenEinfuegen"));
    if (!gruppe || !FFachVorgabenSpeicher)
        return;
    // The group's frame settles its edits first: handed the group again afterwards, it would otherwise put the
    // replaced presets back from its copy while the database holds the new ones.
    if (!AenderungenPruefen(FForm))
        return;
    // Group and list are read before counting. An unread list would look empty, the question would
    // be skipped and the old presets would remain beside the new ones.
    ReadIfEmpty(*gruppe);
    TFachVorgabenListe* liste = gruppe->FachVorgaben();
    ReadIfEmpty(*liste);
    // Without live presets nothing is lost, so no question is asked.
    if (AnzahlVorgaben(*liste) > 0) {
        if (FForm.User().Ask(QString(),
                       QStringLiteral("Durch das Einfügen werden die bestehenden Fachvorgaben ersetzt. Wollen Sie "
                                      "fortfahren?"),
                       TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                       TUserMessageKind::Confirmation) != TUserAnswer::Yes)
            return;
        // Marked rather than taken out, so the Save below still meets them. With three old and
        // four stored presets the list then holds seven entries, four of them live.
        for (TFachVorgabe* vorgabe : *liste)
            vorgabe->SetDeleted(true);
    }
    for (const TFachVorgabe* quelle : *FFachVorgabenSpeicher) {
        // Each preset becomes a new object instead of the stored one, so pasting twice never puts
        // the same object into two lists.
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

// Enforces the group's subject presets on its year records. The node is needed here and not just
// its object, because the node's children are rebuilt afterwards.
void TGruppenBefehle::FachvorgabenZuweisen() {
    TObjectTreeNode* node = FForm.KontextKnoten(Eintrag("miFachvorgabenZuweisen"));
    // Edits are settled first, then the view gives way; a refusal at either step ends the command
    // before anything is changed.
    if (!AenderungenPruefen(FForm) || !DetailViewFreigeben(FForm))
        return;
    auto* gruppe = node ? qobject_cast<TGruppe*>(node->Object()) : nullptr;
    if (!gruppe)
        return;
    // The records must be there before they are asked for grades, otherwise the warning could be
    // missed.
    gruppe->EnsureChildrenLoaded();
    TAktiveJahrgangsdatenListe* jahrgangsdaten = gruppe->Jahrgangsdaten();
    // Grades would be lost for good, so No is the default answer here, while pasting presets has
    // Yes.
    if (jahrgangsdaten->BewertungenVorhanden() &&
        FForm.User().Ask(QString(),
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
        // Runs at the end of the method and also while an exception unwinds it. A destructor that
        // lets an exception out ends the program, so a failure in here is caught and logged.
        ~TDanach() {
            try {
                TObjectTreeModel& model = form.Tree().Model();
                // The order counts: the children leave the node before the list is handed to
                // LesenVerwerfen, and they are set up again only after that.
                model.SetChildCount(node, 0);
                LesenVerwerfen(*gruppe.Jahrgangsdaten());
                model.ReinitChildren(node);
                // Needed as an argument of the call; its value is not looked at afterwards.
                bool allowed = true;
                form.NavigationTree().GruppeMappingSelectNode(form.Tree().CurrentNode(), &gruppe, allowed);
            } catch (const std::exception& e) {
                // The failure of the enforcement, if any, is the one the user hears of.
                form.Log().Error(ExceptionText(e));
            }
        }
    } danach{FForm, node, *gruppe};
    // The guard above is created only after the question, so a No leaves the tree alone; from here
    // on it acts whether these two calls succeed or throw.
    gruppe->FachvorgabenDurchsetzen();
    jahrgangsdaten->Save();
}

// ---------------------------------------------------------------------------------------------------------------
// Group changes

void TGruppenBefehle::Gruppenwechsel() {
    // Serves two kinds of object: a group, where the wizard's result decides on the refresh, and a
    // single year record, which is refreshed in any case.
    if (!AenderungenPruefen(FForm))
        return;
    TtiObject* objekt = KontextObjekt(FForm, actGruppenwechsel);
    if (auto* gruppe = qobject_cast<TGruppe*>(objekt)) {
        if (!DetailViewFreigeben(FForm) || !FAssistenten)
            return;
        const int ergebnis = FAssistenten->Gruppenwechsel(&FForm, gruppe);
        // Called after a cancelled wizard too, but then with false.
        FForm.Aktualisieren(ergebnis == mrOk);
        return;
    }
    auto* jgd = qobject_cast<TJahrgangsdaten*>(objekt);
    if (!jgd)
        return;
    // Tested before the detail view is asked to give way, so a refused change leaves the view as
    // it is.
    if (jgd->Status() != jgdsNormal) {
        FForm.User().Warn(QString(), QStringLiteral("Der Schüler oder die Schülerin hat bereits die Gruppe gewechselt.\r\n"
                                              "Eine nochmaliger Gruppenwechsel ist nicht möglich."));
        return;
    }
    if (!DetailViewFreigeben(FForm) || !FAssistenten)
        return;
    FAssistenten->Gruppenwechsel(nullptr, jgd);
    // The refresh reads the record's list again with everything else.
    FForm.Aktualisieren(true);
}

// The undoing itself lies with the pupil; this method prepares the data and refreshes afterwards.
// Records that are not TAktiveJahrgangsdaten, or that have no pupil, are passed over.
void TGruppenBefehle::GruppenwechselZuruecknehmen() {
    if (!AenderungenPruefen(FForm))
        return;
    auto* jgd = KontextObjekt<TAktiveJahrgangsdaten>(
        FForm, Eintrag("miGruppenwechselZuruecknehmen"));
    if (!jgd || !jgd->GetSchueler())
        return;
    TSchueler* schueler = jgd->GetSchueler();
    // The pupil and then the list of year records are completed first, so the undoing does not
    // work on a partly read list.
    ReadIfIncomplete(*schueler);
    if (TtiObject* liste = schueler->Jahrgangsdaten())
        ReadIfIncomplete(*liste);
    if (!DetailViewFreigeben(FForm))
        return;
    // Set by the call below; if it stays false, the form is not refreshed.
    bool aktualisieren = false;
    schueler->GruppenwechselZuruecknehmen(*jgd, aktualisieren, nullptr, FForm.User());
    if (aktualisieren)
        FForm.Aktualisieren(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Class-unit kinds of a branch

void TGruppenBefehle::KlassenverbandartenAktualisieren() {
    if (!AenderungenPruefen(FForm))
        return;
    auto* gliederung = KontextObjekt<TSchulgliederung>(FForm, actKlassenverbandartenReset);
    if (!gliederung)
        return;
    // The count of changed groups picks the message and decides on the refresh. Saving depends on
    // Dirty instead, so a branch without changes is not written.
    const int anzahl = gliederung->KlassenverbandartReset();
    if (gliederung->Dirty())
        gliederung->Save();
    // The message comes before the refresh, while the branch is still the object that was worked
    // on.
    FForm.User().Inform(QString(), anzahl <= 0 ? QStringLiteral("Keine Anpassung notwendig!")
                                         : QStringLiteral("Die Klassenverbandart der jeweiligen Gruppe wurde an die "
                                                          "Schulform der Schulgliederung angepasst!"));
    if (anzahl > 0)
        FForm.Aktualisieren(true);
}

void TGruppenBefehle::Sek2KlassenverbandFestlegen() {
    if (!AenderungenPruefen(FForm))
        return;
    auto* gliederung = KontextObjekt<TSchulgliederung>(FForm, actSEK2Klassenverband);
    if (!gliederung)
        return;
    // As in the command above, the returned count decides on text and refresh, and Dirty on
    // saving.
    const int anzahl = gliederung->Sek2KlassenverbandKleinsteJGStufeFestlegen();
    if (gliederung->Dirty())
        gliederung->Save();
    // The grade level goes into both messages. With a count of 3 and level 11 the text begins "3
    // Gruppen der Jahrgangsstufe 11"; with a count of 0 it names the number of groups at that
    // level instead.
    const int stufe = gliederung->GruppenJahrgangsstufeMin();
    if (anzahl <= 0)
        FForm.User().Inform(QString(),
                      QStringLiteral("Alle Gruppen (%1) der Jahrgangsstufe %2 sind schon auf Klassenverband "
                                     "umgestellt.")
                          .arg(gliederung->GetGruppenCountOfJahrgangsstufe(stufe))
                          .arg(stufe));
    else
        FForm.User().Inform(QString(), QStringLiteral("%1 Gruppen der Jahrgangsstufe %2 wurden auf Klassenverband "
                                                "umgestellt. ")
                                     .arg(anzahl)
                                     .arg(stufe));
    if (anzahl > 0)
        FForm.Aktualisieren(true);
}

// ---------------------------------------------------------------------------------------------------------------
// The wizards

void TGruppenBefehle::Aufnahme() {
    TtiObject* objekt = KontextObjekt(FForm, actAufnahme);
    // Admission starts from the list of pupils without assignment or from a single pupil; other
    // objects, or no wizards, end it silently.
    if (!FAssistenten || !(qobject_cast<TSchuelerOhneZuordnungListe*>(objekt) || qobject_cast<TSchueler*>(objekt)))
        return;
    if (!DetailViewFreigeben(FForm))
        return;
    FAssistenten->Aufnahme(nullptr, objekt);
    // The wizard's result is not examined: the form is refreshed after a cancelled admission as
    // well.
    FForm.Aktualisieren(true);
    const int ansicht = TNavigationTreeContent::ErmittleAnsicht();
    // The pupil list is opened again only in views 0 and 3.
    if (ansicht != 0 && ansicht != 3)
        return;
    TObjectTreeModel& model = FForm.Tree().Model();
    // The nodes are fetched from the model after the refresh, because pointers from before might
    // no longer be valid. The branch is expanded only if the first child of the first root node
    // really is the application data's pupil list; an empty or differently built tree is left
    // closed.
    if (TObjectTreeNode* schule = model.NodeOf(model.index(0, 0)); schule && schule->ChildCount() > 0 &&
                                                                    schule->Child(0)->Object() ==
                                                                        AppData().SchuelerListe())
        FForm.Tree().expand(model.IndexOf(schule->Child(0)));
}

void TGruppenBefehle::Lernmittelausleihe() {
    if (!FAssistenten)
        return;
    // No object is a valid case: the wizard then starts with nullptr, and neither pending edits
    // nor the detail view are asked about. With an object, it must be a branch or a group.
    TtiObject* objekt = KontextObjekt(FForm, actLernmittel);
    if (objekt) {
        if (!qobject_cast<TSchulgliederung*>(objekt) && !qobject_cast<TGruppe*>(objekt))
            return;
        if (!AenderungenPruefen(FForm) || !DetailViewFreigeben(FForm))
            return;
    }
    // Only a result above 0 leads to a refresh.
    if (FAssistenten->Lernmittelausleihe(&FForm, objekt) > 0)
        FForm.Aktualisieren(true);
}
