// The main window's commands that create and remove the school's structure and its people from the tree's
// popups (and "Neue(r) Schüler(in)..." with Ctrl+N), and the deletion of the oldest school year.
#include "shell/MainForm.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "controls/EntfTaste.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "db/SqlConnection.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/DataQueries.h"
#include "model/DirectConnection.h"
#include "model/Gruppe.h"
#include "model/HelperJahrgangsdaten.h"
#include "model/Jahrgangsdaten.h"
#include "model/Lehrer.h"
#include "model/LehrerListe.h"
#include "model/LehrerRoutinen.h"
#include "model/ModelExceptions.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Options.h"
#include "model/PersonFachkonferenzteilnahmeRefListe.h"
#include "model/PersonGesamtkonferenzteilnahmeRefListe.h"
#include "model/PersonKlassenkonferenzteilnahmeRefListe.h"
#include "model/PersonSchulvorstandteilnahmeRefListe.h"
#include "model/Schueler.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/SchulformVorgaben.h"
#include "model/SchulformVorgabensListe.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "model/Verantwortlicher.h"
#include "model/VerantwortlicherElternschaftRef.h"
#include "model/VerkoLog.h"
#include "shell/DetailViewHost.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

const QString cBestaetigung = QStringLiteral("Bestätigung");

// The entries of a list that are not marked for deletion.
int AnzahlAktiv(const TtiObjectList* liste) {
    // No list counts as 0, the same as an empty one. With three entries of which one is marked for
    // deletion, the result is 2.
    int anzahl = 0;
    if (liste)
        for (int i = 0; i < liste->Count(); ++i)
            if (!liste->Items(i)->Deleted())
                ++anzahl;
    return anzahl;
}

// A count of 0 adds no line. An empty result therefore means that no membership is affected, and
// the removals skip their extra question on that ground.
void Zeile(QStringList& zeilen, const QString& text, int anzahl) {
    if (anzahl > 0)
        zeilen << text + QString::number(anzahl);
}

// The school's minimum data: read when it is still empty, then valid.
bool SchuleGueltig() {
    TSchule* schule = AppData().Schule();
    if (!schule)
        return false;
    ReadIfEmpty(*schule);
    // IsValid demands a place for its findings. Only the yes or no is used here; the callers word
    // their own message.
    TtiObjectErrors errors;
    return schule->IsValid(errors);
}

// Where the school forms a branch needs come from.
QString KatalogHinweisSchulformen() {
    return QStringLiteral("\r\nDie Schulformen werden im Menü \"Bearbeiten\" unter \"Schulformen bearbeiten...\" "
                          "angelegt und für die Schule ausgewählt (Spalte \"Auswahl\").");
}

// The school form of the school's first preset not marked for deletion; nullptr when there is none.
TSchulform* ErsteSchulform() {
    TSchule* schule = AppData().Schule();
    if (!schule)
        return nullptr;
    ReadIfEmpty(*schule);
    // The search ends at the first preset that is not marked for deletion, even if that preset
    // carries no school form. The caller then gets nullptr just as with no preset at all.
    if (TSchulformVorgabensListe* vorgaben = schule->SchulformVorgaben())
        for (TSchulformVorgaben* vorgabe : *vorgaben)
            if (!vorgabe->Deleted())
                return vorgabe->Schulform();
    return nullptr;
}

// The membership lines of a person that its removal takes along.
void PersonenZeilen(QStringList& zeilen, TPerson& person, const QString& wer, bool klassenkonferenz) {
    // Counts what the person's lists hold at this moment, so the caller has to run
    // EnsureChildrenLoaded first. The class conference line is asked for by the teacher's removal
    // and left out by the pupil's.
    Zeile(zeilen, QStringLiteral("Gesamtkonferenzteilnahmen %1: ").arg(wer),
          AnzahlAktiv(person.GesamtkonferenzteilnahmeReferenzen()));
    Zeile(zeilen, QStringLiteral("Mitglied des Schulvorstands %1: ").arg(wer),
          AnzahlAktiv(person.SchulvorstandteilnahmeReferenzen()));
    Zeile(zeilen, QStringLiteral("Fachkonferenzteilnahmen %1: ").arg(wer),
          AnzahlAktiv(person.FachkonferenzteilnahmeReferenzen()));
    if (klassenkonferenz)
        Zeile(zeilen, QStringLiteral("Klassenkonferenzteilnahmen %1: ").arg(wer),
              AnzahlAktiv(person.KlassenkonferenzteilnahmeReferenzen()));
}

} // namespace

// Makes the entries and commands and ties each to its handler, without placing them. BuildPopups
// must have run before, because the popups are the parents, and BuildMenus must follow, because it
// places the entries by the names given here. The handlers look up their own entry by the same
// name, so a name changed here has to change in three places.
void TMainForm::BuildStrukturBefehle() {
    BefehlVerbinden(NewEintrag(pmSchuljahrListe, QStringLiteral("miNeuesSchuljahr"), QStringLiteral("Neues Schuljahr")),
                    [this] { miNeuesSchuljahrClick(); });
    BefehlVerbinden(NewEintrag(pmSchuljahr, QStringLiteral("miNeueSchulgliederung"),
                               QStringLiteral("Neue Schulgliederung")),
                    [this] { miNeueSchulgliederungClick(); });
    BefehlVerbinden(NewEintrag(pmSchuljahr, QStringLiteral("miSchuljahrEntfernen"), QStringLiteral("Entfernen")),
                    [this] { miSchuljahrEntfernenClick(); });
    BefehlVerbinden(NewEintrag(pmSchulgliederung, QStringLiteral("miNeueGruppe"), QStringLiteral("Neue Gruppe"), 64),
                    [this] { miNeueGruppeClick(); });
    BefehlVerbinden(NewEintrag(pmSchulgliederung, QStringLiteral("miSchulgliederungEntfernen"),
                               QStringLiteral("Entfernen"), 64),
                    [this] { miSchulgliederungEntfernenClick(); });
    BefehlVerbinden(NewEintrag(pmGruppe, QStringLiteral("miGruppeEntfernen"), QStringLiteral("Entfernen")),
                    [this] { miGruppeEntfernenClick(); });
    BefehlVerbinden(NewEintrag(pmJahrgangsdaten, QStringLiteral("miJahrgangsdatenEntfernen"),
                               QStringLiteral("Entfernen")),
                    [this] { miJahrgangsdatenEntfernenClick(); });
    BefehlVerbinden(NewEintrag(pmLehrerListe, QStringLiteral("miNeuerLehrer"), QStringLiteral("Neue(r) Lehrer(in)")),
                    [this] { miNeuerLehrerClick(); });
    BefehlVerbinden(NewEintrag(pmLehrer, QStringLiteral("miLehrerEntfernen"), QStringLiteral("Entfernen")),
                    [this] { miLehrerEntfernenClick(); });

    actNeuerSchueler = NewAction(QStringLiteral("actNeuerSchueler"), QStringLiteral("Neue(r) Schüler(in)..."), 3);
    actNeuerSchueler->setProperty("Category", QStringLiteral("Schueler"));
    actNeuerSchueler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Anywhere in the window, whichever control has the focus.
    actNeuerSchueler->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget. Adding it to the window makes
    // Ctrl+N work without any popup being open.
    addAction(actNeuerSchueler);
    BefehlVerbinden(actNeuerSchueler, [this] { actNeuerSchuelerExecute(); });

    acSchuelerEntfernen =
        NewAction(QStringLiteral("acSchuelerEntfernen"), QStringLiteral("Schüler(in) entfernen"), 3, 88);
    acSchuelerEntfernen->setProperty("Category", QStringLiteral("Schueler"));
    BefehlVerbinden(acSchuelerEntfernen, [this] { acSchuelerEntfernenExecute(); });
    // Entf on a node runs its popup's removal, with the removal's questions.
    EntfEintrag(*acSchuelerEntfernen);
    // The entries are looked up by name, so this has to stay behind the NewEintrag calls above.
    // The pupil's removal is not in the list because it is a command with its own member and was
    // handed over just before.
    for (const char* name : {"miSchuljahrEntfernen", "miSchulgliederungEntfernen", "miGruppeEntfernen",
                             "miJahrgangsdatenEntfernen", "miLehrerEntfernen"})
        if (auto* eintrag = findChild<QAction*>(QLatin1String(name)))
            EntfEintrag(*eintrag);

    acSchuljahrLoeschen =
        NewAction(QStringLiteral("acSchuljahrLoeschen"), QStringLiteral("Ältestes Schuljahr &löschen"), 12);
    acSchuljahrLoeschen->setProperty("Category", QStringLiteral("Bearbeiten"));
    BefehlVerbinden(acSchuljahrLoeschen, [this] { acSchuljahrLoeschenExecute(); });
}

// Finds the node a command was called for by way of the popup it was called from. Without a popup
// the result is nullptr, as with Ctrl+N; each caller has to test the node before using it.
TObjectTreeNode* TMainForm::KontextKnoten(const QAction* action) {
    QMenu* popup = FPopupKontext->PopupVon(action);
    return popup ? FTree->GetPopupNode(popup) : nullptr;
}

// Two hurdles in fixed order: the question, with Cancel as default, and then the further warning,
// which appears only after Ok. True means that both were accepted. Nothing is changed here, so a
// caller can stop on false without undoing anything.
bool TMainForm::EntfernenBestaetigt(const QString& frage, const QString& titel, const QString& text) {
    if (FUser->Ask(cBestaetigung, frage, TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Cancel,
                   TUserMessageKind::Confirmation) != TUserAnswer::Ok)
        return false;
    return FZusatzWarnung(titel, text);
}

// ---------------------------------------------------------------------------------------------------------------
// Creating

void TMainForm::miNeuesSchuljahrClick() {
    // The node may be nullptr. It is tested only after the right and the school's data, so those
    // two messages come first, whatever the node turns out to be.
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miNeuesSchuljahr")));
    // A new year could never be saved without the right to write: the command says so instead of a frame that
    // refuses its save.
    if (!HatRecht(3)) {
        FUser->Inform(QString(), QStringLiteral("Um Schuljahre anlegen zu können, ist das Recht zum Schreiben "
                                                "notwendig."));
        return;
    }
    if (!SchuleGueltig()) {
        FUser->Inform(QString(), QStringLiteral("Um Schuljahre anlegen zu können, müssen erst die Mindestangaben zur "
                                                "Schule getätigt werden."));
        return;
    }
    if (!DetailViewFreigeben(*this, false))
        return;
    // Besides a missing node this turns away a node of another class, so the new year can only be
    // placed under the list of school years.
    if (!node || !qobject_cast<TSchuljahrListe*>(node->Object()))
        return;
    FTree->Model().InitChildren(node);
    auto schuljahr = TtiObject::CreateNew<TSchuljahr>();
    // The id is logged before the object is handed over: after std::move the local pointer must
    // not be used any more.
    FLog.Debug(QStringLiteral("Neues Schuljahr (Id:%1) hinzugefuegt.").arg(schuljahr->OID().AsString()));
    ShowNewDetailView(std::move(schuljahr), dfkSchuljahr, node);
}

void TMainForm::miNeueSchulgliederungClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miNeueSchulgliederung")));
    if (!AenderungenPruefen(*this))
        return;
    // The school form is looked for before the detail view is released, so the refusal below
    // leaves the open view as it is.
    TSchulform* schulform = ErsteSchulform();
    if (!schulform) {
        // A new database has none: the message says where they are made and chosen.
        FUser->Inform(QString(), QStringLiteral("Um Schulgliederungen anlegen zu können, muss für die Schule "
                                                "mindestens eine Schulform festgelegt sein.") +
                                     KatalogHinweisSchulformen());
        return;
    }
    if (!DetailViewFreigeben(*this, false))
        return;
    // One test covers both cases, no node and a node that is not a school year, since the cast is
    // made only when there is a node.
    auto* schuljahr = node ? qobject_cast<TSchuljahr*>(node->Object()) : nullptr;
    if (!schuljahr)
        return;
    FTree->Model().InitChildren(node);
    auto gliederung = TtiObject::CreateNew<TSchulgliederung>(schuljahr);
    // The new branch starts with the school's first usable form and so is never shown without one;
    // the check above has made sure that it exists.
    gliederung->SetSchulform(schulform);
    FLog.Debug(QStringLiteral("Neue Schulgliederung (Id:%1) hinzugefuegt.").arg(gliederung->OID().AsString()));
    ShowNewDetailView(std::move(gliederung), dfkSchulgliederung, node);
}

// The parent branch comes from the popup's node and is handed to CreateNew, so the group knows its
// branch before the detail view shows it. If the view is not released, no object is made.
void TMainForm::miNeueGruppeClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miNeueGruppe")));
    if (!DetailViewFreigeben(*this, false))
        return;
    auto* gliederung = node ? qobject_cast<TSchulgliederung*>(node->Object()) : nullptr;
    if (!gliederung)
        return;
    FTree->Model().InitChildren(node);
    auto gruppe = TtiObject::CreateNew<TGruppe>(gliederung);
    FLog.Debug(QStringLiteral("Neue Gruppe (Id:%1) hinzugefuegt.").arg(gruppe->OID().AsString()));
    ShowNewDetailView(std::move(gruppe), dfkGruppe, node);
}

namespace {

// A new teacher's or pupil's photo panel takes files dropped onto it.
void FotoAblageAn(QWidget* frame) {
    // The panel is found by its object name inside the frame. Without a frame, or in a frame that
    // has no such panel, nothing happens.
    if (!frame)
        return;
    if (auto* foto = frame->findChild<QWidget*>(QStringLiteral("pnlFoto")))
        foto->setAcceptDrops(true);
}

} // namespace

void TMainForm::miNeuerLehrerClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miNeuerLehrer")));
    if (!AenderungenPruefen(*this))
        return;
    if (!SchuleGueltig()) {
        FUser->Inform(QString(), QStringLiteral("Um Lehrer anlegen zu können, müssen erst die Mindestangaben zur "
                                                "Schule getätigt werden."));
        return;
    }
    if (!DetailViewFreigeben(*this, false))
        return;
    if (!node || !qobject_cast<TLehrerListe*>(node->Object()))
        return;
    FTree->Model().InitChildren(node);
    // The new teacher is made with the application's teacher list as its parent, while the view is
    // opened under the tree node; the check above has confirmed that the node stands for a teacher
    // list.
    auto lehrer = TtiObject::CreateNew<TLehrer>(AppData().LehrerListe());
    FLog.Debug(QStringLiteral("Neuer Lehrer (Id:%1) hinzugefuegt.").arg(lehrer->OID().AsString()));
    // Drops are switched on only when the view was really shown, because Frame() could otherwise
    // belong to something else than the new teacher.
    if (ShowNewDetailView(std::move(lehrer), dfkLehrer, node))
        FotoAblageAn(FDetailViewHost->Frame());
}

void TMainForm::actNeuerSchuelerExecute() {
    // The shortcut works anywhere in the window, without a popup or a chosen node, so the login
    // has to be tested here.
    if (!FLogin.Active() || !AenderungenPruefen(*this))
        return;
    if (!SchuleGueltig()) {
        FUser->Inform(QString(), QStringLiteral("Um Schüler anlegen zu können, müssen erst die Mindestangaben zur "
                                                "Schule getätigt werden."));
        return;
    }
    if (!DetailViewFreigeben(*this, false))
        return;
    const int ansicht = TNavigationTreeContent::ErmittleAnsicht();
    if (ansicht == 1 || ansicht == 2) {
        // The braces matter: klammer lives until the options are written and is destroyed before
        // the code below reads the tree's nodes.
        TBaumKlammer klammer(*this);
        FOptions.SetSchuljahr(QString());
        FOptions.SetSchulgliederung(QString());
        FOptions.Write();
    }
    // The school is the root; its first child shows the pupils without group.
    TObjectTreeModel& model = FTree->Model();
    TObjectTreeNode* schule = model.NodeOf(model.index(0, 0));
    if (!schule)
        return;
    model.InitChildren(schule);
    TObjectTreeNode* liste = schule->ChildCount() > 0 ? schule->Child(0) : nullptr;
    // The position alone is not relied on: the first child must hold the very list that the new
    // pupil joins. If it does not, the command ends without creating anything.
    if (!liste || liste->Object() != AppData().SchuelerListe())
        return;
    // The command may have come from anywhere, so the list is selected, focused and opened first.
    // The new pupil's view is then tied to this node and not to the one chosen before.
    FTree->SetCurrentNode(liste);
    FTree->setFocus();
    FTree->expand(model.IndexOf(liste));
    model.InitChildren(liste);

    auto schueler = TtiObject::CreateNew<TSchueler>(AppData().SchuelerListe());
    // One value per attribute type that is not deleted, with the type's default.
    if (TAttributWerteListe* attribute = schueler->Attribute())
        NeuVorbelegen(*attribute);
    // CreateNew made the pupil new (posCreate); its setters keep it so.
    schueler->SetGeburtsort(FOptions.LetzterGeburtsort());
    // As with a new teacher, the photo panel is touched only after the view has been shown.
    if (ShowNewDetailView(std::move(schueler), dfkSchueler, liste))
        FotoAblageAn(FDetailViewHost->Frame());
}

// ---------------------------------------------------------------------------------------------------------------
// Removing

void TMainForm::NachEntfernenAktualisieren() {
    // Common end of the removals of group, branch, year and yearly data. The detail view is closed
    // first, so that it does not go on showing an object that has just been deleted while the tree
    // is read again.
    FDetailViewHost->CloseDetailView(cdvOther, true);
    if (TSchuelerOhneZuordnungListe* liste = AppData().SchuelerListe()) {
        // The list is emptied and read anew instead of being corrected entry by entry, as a
        // removal can change which pupils have no assignment.
        liste->Clear();
        liste->ReadPK();
        TObjectTreeModel& model = FTree->Model();
        // The node must announce as many children as the list now holds: with 12 pupils after the
        // reading, the count becomes 12. It is set before the refresh, so the tree does not ask
        // for entries that are gone.
        if (TObjectTreeNode* schule = model.NodeOf(model.index(0, 0)); schule && schule->ChildCount() > 0)
            model.SetChildCount(schule->Child(0), liste->Count());
    }
    Aktualisieren(true);
}

void TMainForm::miGruppeEntfernenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miGruppeEntfernen")));
    if (!AenderungenPruefen(*this))
        return;
    auto* gruppe = node ? qobject_cast<TGruppe*>(node->Object()) : nullptr;
    if (!gruppe)
        return;
    if (!EntfernenBestaetigt(QStringLiteral("Wollen Sie wirklich die Gruppe ") + gruppe->Bezeichnung() +
                                 QStringLiteral(" löschen?"),
                             QStringLiteral("Gruppe löschen"),
                             QStringLiteral("Das Löschen einer Gruppe kann nicht rückgängig gemacht werden.\r\nAlle "
                                            "Daten der Schüler in der Gruppe für dieses Schulgliederung gehen "
                                            "verloren.\r\nStellen Sie zuvor sicher, dass eine Datensicherung "
                                            "existiert.")))
        return;
    // Shared pattern of the removals of group, branch and year: load the children, mark the
    // object, save, hide the node, refresh. The loading comes before the mark, so that the object
    // already holds its children when Save deals with the deletion.
    gruppe->EnsureChildrenLoaded();
    gruppe->SetDeleted(true);
    gruppe->Save();
    // Hides the node at once. It is the last use of node, since the refresh that follows renews
    // the tree.
    FTree->Model().SetVisible(node, false);
    NachEntfernenAktualisieren();
}

void TMainForm::miSchulgliederungEntfernenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miSchulgliederungEntfernen")));
    if (!AenderungenPruefen(*this))
        return;
    auto* gliederung = node ? qobject_cast<TSchulgliederung*>(node->Object()) : nullptr;
    if (!gliederung)
        return;
    // A branch can be without a school form. The question then shows an empty text after the dash,
    // and the removal stays possible.
    const TSchulform* schulform = gliederung->GetSchulform();
    if (!EntfernenBestaetigt(QStringLiteral("Wollen Sie wirklich das Schulgliederung ") +
                                 gliederung->GetBezeichnung() + QStringLiteral(" - ") +
                                 (schulform ? schulform->Bezeichnung() : QString()) + QStringLiteral(" löschen?"),
                             QStringLiteral("Schulgliederung löschen"),
                             QStringLiteral("Das Löschen eines Schulgliederungs kann nicht rückgängig gemacht "
                                            "werden.\r\nAlle Daten dieses Schulgliederungs gehen verloren.\r\n"
                                            "Stellen Sie zuvor sicher, dass eine Datensicherung existiert.")))
        return;
    gliederung->EnsureChildrenLoaded();
    gliederung->SetDeleted(true);
    gliederung->Save();
    FTree->Model().SetVisible(node, false);
    NachEntfernenAktualisieren();
}

// Takes the same path as the removal of a group or a branch, down to the shared refresh at the
// end. The popup handler has already decided whether the entry is enabled; here only the node's
// class is tested again.
void TMainForm::miSchuljahrEntfernenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miSchuljahrEntfernen")));
    if (!AenderungenPruefen(*this))
        return;
    auto* schuljahr = node ? qobject_cast<TSchuljahr*>(node->Object()) : nullptr;
    if (!schuljahr)
        return;
    if (!EntfernenBestaetigt(QStringLiteral("Wollen Sie wirklich das Schuljahr ") + schuljahr->Bezeichnung() +
                                 QStringLiteral(" löschen?"),
                             QStringLiteral("Schuljahr löschen"),
                             QStringLiteral("Das Löschen eines Schuljahrs kann nicht rückgängig gemacht werden.\r\n"
                                            "Alle Daten der Schüler für diesen Schuljahr gehen verloren.\r\nStellen "
                                            "Sie zuvor sicher, dass eine Datensicherung existiert.")))
        return;
    schuljahr->EnsureChildrenLoaded();
    schuljahr->SetDeleted(true);
    schuljahr->Save();
    FTree->Model().SetVisible(node, false);
    NachEntfernenAktualisieren();
}

void TMainForm::acSchuelerEntfernenExecute() {
    TObjectTreeNode* node = KontextKnoten(acSchuelerEntfernen);
    if (!AenderungenPruefen(*this))
        return;
    auto* schueler = node ? qobject_cast<TSchueler*>(node->Object()) : nullptr;
    if (!schueler)
        return;
    // The question names the pupil, so the name has to be read before it is asked.
    ReadIfIncomplete(*schueler);
    if (!EntfernenBestaetigt(QStringLiteral("Wollen Sie wirklich den Schüler ") + schueler->Nachname() +
                                 QStringLiteral(", ") + schueler->Vornamen() + QStringLiteral(" löschen?"),
                             QStringLiteral("Schüler löschen"),
                             QStringLiteral("Das Löschen eines Schülers kann nicht rückgängig gemacht werden.\r\n"
                                            "Alle Daten dieses Schülers gehen verloren.\r\nStellen Sie zuvor "
                                            "sicher, dass eine Datensicherung existiert.")))
        return;
    // From here on the tree shows the pupil's parent and is read again, whatever the steps below end with.
    struct TDanach {
        TMainForm& form;
        // Taken before the removal starts, because the pupil's own node is hidden at the end and
        // cannot remain the current one.
        TObjectTreeNode* eltern;
        ~TDanach() {
            // An exception that leaves a destructor ends the program, so a failing refresh is only
            // logged. This holds for the normal end, for an early return and for an error in the
            // steps below.
            try {
                if (eltern)
                    form.FTree->SetCurrentNode(eltern);
                form.Aktualisieren(true);
            } catch (const std::exception& e) {
                form.FLog.Error(ExceptionText(e));
            }
        }
    } danach{*this, node->Parent()};

    // From here to the question the lines for the pupil and for the affected guardians are
    // gathered. The lists must be loaded first, otherwise they would count as 0 and the question
    // would miss them.
    schueler->EnsureChildrenLoaded();
    QStringList zeilen;
    PersonenZeilen(zeilen, *schueler, QStringLiteral("Schüler"), false);
    if (TSchuelerVerantwortlicherListe* links = schueler->Verantwortliche())
        for (TSchuelerVerantwortlicher* link : *links) {
            TVerantwortlicher* v = link->Verantwortlicher();
            // Only guardians who would be left without a pupil concern this removal. With two
            // siblings at the school, the guardian still has the other child and adds no lines.
            // Links already marked for deletion are passed over as well.
            if (!v || link->Deleted() || v->ExistsSchuelerExceptOf(schueler))
                continue;
            // The guardian's own lists are loaded here, after the test, so guardians who are
            // skipped cause no loading.
            v->EnsureChildrenLoaded();
            const QString wer = QStringLiteral("Verantwortlicher (") + v->Caption() + u')';
            Zeile(zeilen, QStringLiteral("Gesamtkonferenzteilnahmen %1: ").arg(wer),
                  AnzahlAktiv(v->GesamtkonferenzteilnahmeReferenzen()));
            Zeile(zeilen, QStringLiteral("Mitglied des Schulvorstands %1: ").arg(wer),
                  AnzahlAktiv(v->SchulvorstandteilnahmeReferenzen()));
            Zeile(zeilen, QStringLiteral("Mitglied der Klassenkonferenz %1: ").arg(wer),
                  AnzahlAktiv(v->KlassenkonferenzteilnahmeReferenzen()));
            Zeile(zeilen, QStringLiteral("Elternschaften Fachkonferenzteilnahmen (%1): ").arg(v->Caption()),
                  AnzahlAktiv(v->FachkonferenzteilnahmeReferenzen()));
            Zeile(zeilen, QStringLiteral("Elternschaften Verantwortlicher (%1): ").arg(v->Caption()),
                  AnzahlAktiv(v->ElternschaftsReferenzen()));
        }
    // Without lines there is nothing to confirm and the removal goes straight on. A refusal leaves
    // the pupil untouched, but the tree is still refreshed by danach.
    if (!zeilen.isEmpty() && !MitgliedschaftenBestaetigt(zeilen))
        return;
    // The yearly data go first. If that step reports false, the pupil is not marked, so no pupil
    // is deleted while the yearly data could not be.
    if (!SchuelerJahrgangsdatenLoeschen(schueler->OID().AsString(), *FUser))
        return;
    // Closed before the mark is set, so that no open view still works on the pupil while it is
    // saved as deleted.
    FDetailViewHost->CloseDetailView(cdvOther, true);
    schueler->SetDeleted(true);
    schueler->Save();
    FTree->Model().SetVisible(node, false);
}

// Puts the gathered lines into one question, one per row. Both callers ask only when there is at
// least one line. Cancel is the default and every answer but Yes counts as a refusal.
bool TMainForm::MitgliedschaftenBestaetigt(const QStringList& zeilen) {
    QString text = QStringLiteral("Folgende Mitgliedschaften werden ebenfalls gelöscht:\r\n");
    for (const QString& zeile : zeilen)
        text += zeile + QStringLiteral("\r\n");
    text += QStringLiteral("Wollen Sie fortfahren?");
    return FUser->Ask(QString(), text, TUserAnswer::Yes | TUserAnswer::Cancel, TUserAnswer::Cancel,
                      TUserMessageKind::Confirmation) == TUserAnswer::Yes;
}

void TMainForm::miJahrgangsdatenEntfernenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miJahrgangsdatenEntfernen")));
    if (!AenderungenPruefen(*this))
        return;
    auto* jgd = node ? qobject_cast<TJahrgangsdaten*>(node->Object()) : nullptr;
    if (!jgd)
        return;
    ReadIfIncomplete(*jgd);
    // The yearly data are removed by way of their pupil, whose id is needed below; without a pupil
    // the command ends before any question.
    TSchueler* schueler = jgd->GetSchueler();
    if (!schueler)
        return;
    ReadIfIncomplete(*schueler);
    // Put together before the removal, because it is needed only afterwards, for the message at
    // the end. Without a name addition the text would begin with a blank, which trimmed() takes
    // away, leaving "Nachname, Vornamen".
    const QString anzeigename =
        QStringLiteral("%1, %2")
            .arg((schueler->Namenszusatz() + u' ' + schueler->Nachname()).trimmed(), schueler->Vornamen());
    if (!EntfernenBestaetigt(QStringLiteral("Wollen Sie wirklich die jahrgangsspezifischen Daten von ") +
                                 schueler->Caption() + QStringLiteral(" löschen?"),
                             QStringLiteral("Jahrgangsspezifischen Daten löschen"),
                             QStringLiteral("Das Löschen von jahrgangsspezifischen Daten kann nicht rückgängig "
                                            "gemacht werden.\r\nAlle Jahrgangsdaten dieses Schülers gehen "
                                            "verloren.\r\nStellen Sie zuvor sicher, dass eine Datensicherung "
                                            "existiert.")))
        return;
    // The view is released only after both confirmations, so a refused question leaves it open.
    if (!DetailViewFreigeben(*this))
        return;
    jgd->EnsureChildrenLoaded();
    QString meldung;
    // Fills meldung when there is something to tell and reports false when the removal did not go
    // through. In that case nothing is saved and the node stays visible.
    if (!JahrgangsdatenEntfernen(schueler->OID().AsString(), jeaGruppenwechsel, true, meldung, *FUser))
        return;
    jgd->Save();
    FTree->Model().SetVisible(node, false);
    NachEntfernenAktualisieren();
    // Shown after the refresh, so the user sees the finished tree behind the message. The text
    // carries "%s" as the place for the name, which Qt's arg() would not fill, hence the
    // replacement.
    if (!meldung.isEmpty())
        FUser->Inform(QStringLiteral("Gruppenwechsel zurückgenommen"), QString(meldung).replace(QStringLiteral("%s"), anzeigename));
}

void TMainForm::miLehrerEntfernenClick() {
    TObjectTreeNode* node = KontextKnoten(findChild<QAction*>(QStringLiteral("miLehrerEntfernen")));
    if (!AenderungenPruefen(*this))
        return;
    auto* lehrer = node ? qobject_cast<TLehrer*>(node->Object()) : nullptr;
    if (!lehrer)
        return;
    ReadIfIncomplete(*lehrer);
    // Kept as a number because the later deletion and the log entry need it after the teacher has
    // been saved as deleted.
    const int id = int(lehrer->OID().AsInteger());
    // This test comes before the question: a teacher who is still referred to cannot be removed,
    // and the message offers a leaving date instead.
    if (!LehrerReferenzenZaehlen(id, *FUser)) {
        FUser->Inform(QString(), QStringLiteral("Der Lehrer \"%1\" kann nicht entfernt werden. \r\nDurch Eintragung "
                                                "eines Abgangsdatums kann er deaktiviert werden.")
                                     .arg(lehrer->Caption()));
        return;
    }
    // Question and further warning are not taken together through EntfernenBestaetigt here,
    // because the guard for the refresh is set up between them. Refusing the question leaves the
    // tree alone; refusing the warning already refreshes it.
    if (FUser->Ask(cBestaetigung,
                   QStringLiteral("Wollen Sie wirklich den Lehrer ") + lehrer->Nachname() + QStringLiteral(", ") +
                       lehrer->Vornamen() + QStringLiteral(" löschen?"),
                   TUserAnswer::Ok | TUserAnswer::Cancel, TUserAnswer::Cancel,
                   TUserMessageKind::Confirmation) != TUserAnswer::Ok)
        return;
    struct TDanach {
        TMainForm& form;
        ~TDanach() {
            // As in the pupil's removal, the error is caught and logged because it must not leave
            // the destructor.
            try {
                form.Aktualisieren(true);
            } catch (const std::exception& e) {
                form.FLog.Error(ExceptionText(e));
            }
        }
    } danach{*this};
    if (!FZusatzWarnung(QStringLiteral("Lehrer löschen"),
                        QStringLiteral("Das Löschen eines Lehrers kann nicht rückgängig gemacht werden.\r\nAlle Daten "
                                       "dieses Lehrers gehen verloren.\r\nStellen Sie zuvor sicher, dass eine "
                                       "Datensicherung existiert.")))
        return;
    // The memberships are counted from the loaded lists, so the loading has to precede
    // PersonenZeilen.
    lehrer->EnsureChildrenLoaded();
    QStringList zeilen;
    PersonenZeilen(zeilen, *lehrer, QStringLiteral("Lehrer"), true);
    if (!zeilen.isEmpty() && !MitgliedschaftenBestaetigt(zeilen))
        return;
    // Last point at which the removal can still be stopped; nothing has been marked or saved up to
    // here.
    if (!DetailViewFreigeben(*this))
        return;
    lehrer->SetDeleted(true);
    lehrer->Save();
    // The node is hidden only if the teacher still counts as deleted after saving; otherwise it
    // stays in sight.
    FTree->Model().SetVisible(node, !lehrer->Deleted());
    // A second step after Save, working with the id alone. The log entry is written only when this
    // step reports success.
    if (LehrerLoeschen(id, *FUser))
        FLog.Debug(QStringLiteral("Lehrer mit (Id:%1) gelöscht.").arg(id));
}

// ---------------------------------------------------------------------------------------------------------------
// The oldest school year

void TMainForm::acSchuljahrLoeschenExecute() {
    TSchuljahrListe* liste = AppData().SchuljahrListe();
    // Also protects the next method, which uses the list without testing it; another caller would
    // have to make this check itself.
    if (!liste || !liste->GetAeltesteSchuljahr())
        return;
    SchuljahrEndgueltigLoeschen();
}

void TMainForm::SchuljahrEndgueltigLoeschen() {
    TSchuljahr* schuljahr = AppData().SchuljahrListe()->GetAeltesteSchuljahr();
    if (!schuljahr || !AenderungenPruefen(*this))
        return;
    // No is the default, and closing the question any other way also counts as a refusal. The
    // further warning and the offer of a backup follow later, in SchuljahrDatenLoeschen.
    if (FUser->Ask(QString(),
                   QStringLiteral("Soll das Schuljahr %1 endgültig gelöscht werden?").arg(schuljahr->Caption()),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::No,
                   TUserMessageKind::Confirmation) != TUserAnswer::Yes)
        return;
    if (!DetailViewFreigeben(*this, false))
        return;
    // Both values are copied before the tree is closed, and from then on schuljahr is no longer
    // used. The deletion works with the numbers alone.
    const qint64 id = schuljahr->OID().AsInteger();
    const int startJahr = schuljahr->GetSchuljahr4();
    CloseNavTree();
    // Returns normally after a refusal, a missing connection or a reported error, so the refresh
    // below opens the tree again in those cases too.
    SchuljahrDatenLoeschen(id, startJahr);
    Aktualisieren(true);
    // Tested after the refresh, on the data as read again. If no current school year is set then,
    // for example because the deleted one was the current, the caller learns it through this
    // exception.
    if (!AppData().SchuljahrAktuellGesetzt())
        throw EKeinLaufendesSchuljahrError();
}

void TMainForm::SchuljahrDatenLoeschen(qint64 schuljahrId, int startJahr) {
    std::unique_ptr<TSqlConnection> verbindung;
    try {
        // The connection is opened before any warning or backup, so a database that cannot be
        // reached is reported before the user has answered anything. The pointer owns the
        // connection and releases it on every return below.
        verbindung = OpenDirectConnection(DirectConnectionParams(FOptions));
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
        return;
    }
    if (!FZusatzWarnung(QStringLiteral("Schuljahr löschen"),
                        QStringLiteral("Beim Löschen gehen alle Jahrgangsdaten dieses Schuljahres unwiderruflich "
                                       "verloren!\rDes weiteren werden die Daten der Lehrer gelöscht, die von der "
                                       "Schule abgegangen sind und in jüngeren Jahrgängen nicht mehr vorkommen.\r"
                                       "Daher sollten Sie vorher unbedingt eine Datensicherung durchführen.\r")))
        return;
    // The conditions are tested from left to right and stop at the first that fails. Without right
    // 5 there is no question and the deletion goes on; after No it goes on as well. Only Yes
    // followed by a backup that reports false leads into this branch.
    if (HatRecht(5) &&
        FUser->Ask(QString(), QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                   TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                   TUserMessageKind::Confirmation) == TUserAnswer::Yes &&
        !FDatensicherung()) {
        // Asked for and not written: nothing is deleted without it.
        FUser->Inform(QString(), QStringLiteral("Die Datensicherung wurde nicht durchgeführt. Das Schuljahr wurde "
                                                "nicht gelöscht."));
        return;
    }
    // Errors are shown to the user here and not passed on, so the caller cannot tell success from
    // failure. The success message stands behind the deletion and is skipped when that throws.
    try {
        DataQueries().SchuljahrLoeschen(*verbindung, schuljahrId, startJahr, VerkoLog());
        FUser->Inform(QString(), QStringLiteral("Der Jahrgang wurde gelöscht"));
    } catch (const std::exception& e) {
        FUser->Error(QString(), QStringLiteral("Fehler beim Verbinden: ") + ExceptionText(e));
    }
}
