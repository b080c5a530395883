/*
 * Creates the commands that control what the navigation tree shows and how it marks its nodes, and
 * carries them out. The view commands change the stored options through AnsichtWechseln, and
 * Aktualisiere brings check marks, captions and tree colour back in line with those options. The
 * person search asks an injected dialog for a person, loosens the view where it would hide that
 * person, and then walks a path of class and id pairs down to the node. Change marks rest on one
 * moment, fMarkerTime, which Marken compares with the update time of each object.
 */
#include "shell/AnsichtBefehle.h"

#include "base/UserInteraction.h"
#include "controls/BaumSortierung.h"
#include "controls/NavigationTreeContent.h"
#include "controls/VirtualObjectTree.h"
#include "model/ApplicationData.h"
#include "model/BaseObject.h"
#include "model/Bild.h"
#include "model/ConfigStores.h"
#include "model/Jahrgangsdaten.h"
#include "model/LehrerListe.h"
#include "model/Options.h"
#include "model/Person.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schule.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/SchuljahrListe.h"
#include "shell/BefehlsSchritte.h"
#include "shell/MainForm.h"
#include "shell/ResDataModule.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>

namespace {

const QString cMarkerHint = QStringLiteral("Markieren aller geänderten Einträge");

// Returns the pupil behind a year record, read through the "Schueler" property, and null for any
// other object. A null object or an absent property also ends in null.
const TBaseObject* SchuelerDesJahrgangs(const TtiObject* object) {
    if (!qobject_cast<const TJahrgangsdaten*>(object))
        return nullptr;
    return qobject_cast<const TBaseObject*>(object->property("Schueler").value<QObject*>());
}

} // namespace

TAnsichtBefehle::TAnsichtBefehle(TMainForm& form, TOptions& options) : QObject(&form), FForm(form), FOptions(options) {
    actAllesAnzeigen = Neu("actAllesAnzeigen", QStringLiteral("&Alles Anzeigen"), 0);
    actAllesAnzeigen->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // The icon text is the short form for tool buttons; menus show the full caption.
    actAllesAnzeigen->setIconText(QStringLiteral("Alles"));
    connect(actAllesAnzeigen, &QAction::triggered, this, &TAnsichtBefehle::AllesAnzeigen);
    actLaufendesSchuljahrAnzeigen =
        Neu("actLaufendesSchuljahrAnzeigen", QStringLiteral("&Nur laufendes Schuljahr anzeigen"), 0);
    actLaufendesSchuljahrAnzeigen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    actLaufendesSchuljahrAnzeigen->setIconText(QStringLiteral("Laufendes SJ"));
    connect(actLaufendesSchuljahrAnzeigen, &QAction::triggered, this, &TAnsichtBefehle::LaufendesSchuljahrAnzeigen);
    actSchulgliederungAnzeigen =
        Neu("actSchulgliederungAnzeigen", QStringLiteral("A&usgewählte Schulgliederung anzeigen"), 0);
    actSchulgliederungAnzeigen->setIconText(QStringLiteral("Gewählte SG"));
    connect(actSchulgliederungAnzeigen, &QAction::triggered, this, &TAnsichtBefehle::SchulgliederungAnzeigen);
    actSchuljahrAnzeigen = Neu("actSchuljahrAnzeigen", QStringLiteral("Au&sgewähltes Schuljahr anzeigen"), 0);
    connect(actSchuljahrAnzeigen, &QAction::triggered, this, &TAnsichtBefehle::SchuljahrAnzeigen);
    // The four views are not in an exclusive action group. A click toggles only its own mark, and
    // Aktualisiere sets all four from the view really in force.
    for (QAction* ansicht :
         {actAllesAnzeigen, actLaufendesSchuljahrAnzeigen, actSchulgliederungAnzeigen, actSchuljahrAnzeigen})
        ansicht->setCheckable(true);

    actAbgaengerAusblenden = Neu("actAbgaengerAusblenden", QStringLiteral("Nu&r Aktive einblenden"), 0);
    actAbgaengerAusblenden->setCheckable(true);
    actAbgaengerAusblenden->setIconText(QStringLiteral("Nur Aktive einblenden"));
    connect(actAbgaengerAusblenden, &QAction::triggered, this, &TAnsichtBefehle::AbgaengerUmschalten);
    actKuerzelImBaum = Neu("actKuerzelImBaum", QStringLiteral("Bau&m mit Lehrerkürzeln"), 0);
    actKuerzelImBaum->setCheckable(true);
    actKuerzelImBaum->setIconText(QStringLiteral("Baum mit Lehrerkürzeln"));
    connect(actKuerzelImBaum, &QAction::triggered, this, &TAnsichtBefehle::KuerzelImBaum);

    actMarker = Neu("actMarker", QStringLiteral("Än&derungen markieren"), 0);
    actMarker->setCheckable(true);
    actMarker->setToolTip(cMarkerHint);
    actMarker->setStatusTip(cMarkerHint);
    actMarker->setIconText(QStringLiteral("Änderungen markieren"));
    // Connected to toggled, unlike the other commands, so a change of the check mark from code
    // also sets or clears the marker time.
    connect(actMarker, &QAction::toggled, this, &TAnsichtBefehle::Markieren);

    actMouseONOFF = Neu("actMouseONOFF", QStringLiteral("&Mauszeiger temporär ausblenden"), 0);
    actMouseONOFF->setCheckable(true);
    actMouseONOFF->setVisible(false);
    actMouseONOFF->setEnabled(false);
    connect(actMouseONOFF, &QAction::triggered, this, &TAnsichtBefehle::MausUmschalten);

    actPersonSuchen = Neu("actPersonSuchen", QStringLiteral("&Personen suchen..."), 4, 0, 22);
    actPersonSuchen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    actPersonSuchen->setIconText(QStringLiteral("Personen suchen..."));
    actPersonSuchen->setEnabled(false); // until the rights pass
    connect(actPersonSuchen, &QAction::triggered, this, &TAnsichtBefehle::PersonenSuchen);
}

TAnsichtBefehle::~TAnsichtBefehle() = default;

QAction* TAnsichtBefehle::Neu(const char* name, const QString& caption, int tag, int helpContext, int image) {
    return FForm.NewAction(QLatin1String(name), caption, tag, helpContext, image);
}

// -- update handlers ---------------------------------------------------------------------------------------------

void TAnsichtBefehle::Aktualisiere() {
    // The view number decides the marks: 0 everything, 1 a chosen year, 2 a chosen
    // Schulgliederung, 3 the current year. Setting them here starts no command, because those
    // handlers listen to triggered, which setChecked does not emit.
    const int ansicht = TNavigationTreeContent::ErmittleAnsicht();
    actAllesAnzeigen->setChecked(ansicht == 0);
    actLaufendesSchuljahrAnzeigen->setChecked(ansicht == 3);
    actSchuljahrAnzeigen->setChecked(ansicht == 1);
    actSchulgliederungAnzeigen->setChecked(ansicht == 2);
    const bool baum = FForm.BenutzerActive();
    // The selection is read only while a user is active; otherwise it stays null and both commands
    // that depend on it are disabled.
    TtiObject* auswahl = baum ? FForm.Tree().CurrentObject() : nullptr;
    actSchuljahrAnzeigen->setEnabled(baum && qobject_cast<TSchuljahr*>(auswahl));
    actSchulgliederungAnzeigen->setEnabled(baum && qobject_cast<TSchulgliederung*>(auswahl));
    actKuerzelImBaum->setChecked(FOptions.BaumMitKuerzel());
    actAbgaengerAusblenden->setChecked(!FOptions.AbgaengerAusblenden());
    AbgaengerAnzeigeAktualisieren();
}

// The caption names what the next click does, not the present state: while the inactive persons
// are hidden it offers to show them.
QString TAnsichtBefehle::AbgaengerCaption(bool abgaengerAusblenden) {
    return abgaengerAusblenden ? QStringLiteral("Nicht Aktive ein&blenden") : QStringLiteral("Nur Aktive ein&blenden");
}

// The filter colour takes precedence, so a filtered tree looks the same whether or not leavers are
// hidden. Without a filter, hidden leavers give the normal base colour and shown leavers the
// special one.
QColor TAnsichtBefehle::BaumFarbe(bool filterAktiv, bool abgaengerAusblenden) {
    if (filterAktiv)
        return TResDataModule::FilterColor();
    if (abgaengerAusblenden)
        return QApplication::palette().color(QPalette::Base);
    return TResDataModule::AbgaengerBaumColor();
}

void TAnsichtBefehle::AbgaengerAnzeigeAktualisieren() {
    actAbgaengerAusblenden->setText(AbgaengerCaption(FOptions.AbgaengerAusblenden()));
    // The filter is asked for only while the form is active; otherwise the tree counts as
    // unfiltered.
    const bool filterAktiv = FForm.Active() && AppData().FilterAktiv();
    const QColor farbe = BaumFarbe(filterAktiv, FOptions.AbgaengerAusblenden());
    QPalette palette = FForm.Tree().palette();
    // The palette is set only when the colour differs, which spares the tree a palette change and
    // repaint at each update.
    if (palette.color(QPalette::Base) != farbe) {
        palette.setColor(QPalette::Base, farbe);
        FForm.Tree().setPalette(palette);
    }
}

// -- views -------------------------------------------------------------------------------------------------------

bool TAnsichtBefehle::AnsichtWechseln(const std::function<void()>& aendern) {
    // The detail view must be released first. If that is refused, neither the options nor the tree
    // are touched and the caller gets false.
    if (!DetailViewFreigeben(FForm))
        return false;
    // Lives until the function returns, so the option change and the writing both happen inside
    // the bracket.
    TBaumKlammer baum(FForm);
    aendern();
    FOptions.Write();
    return true;
}

void TAnsichtBefehle::AllesAnzeigen() {
    AnsichtWechseln([this] { FOptions.SetSchuljahr(QString()); });
}

void TAnsichtBefehle::LaufendesSchuljahrAnzeigen() {
    AnsichtWechseln([this] { FOptions.SetNurLaufendesSchuljahr(true); });
}

void TAnsichtBefehle::SchuljahrAnzeigen() {
    auto* jahr = qobject_cast<TSchuljahr*>(FForm.Tree().CurrentObject());
    if (!jahr)
        return;
    // The id is copied before the switch, so the lambda depends neither on the selection nor on
    // the object while the tree is being changed.
    const QString id = jahr->OID().AsString();
    AnsichtWechseln([this, id] { FOptions.SetSchuljahr(id); });
}

void TAnsichtBefehle::SchulgliederungAnzeigen() {
    auto* gliederung = qobject_cast<TSchulgliederung*>(FForm.Tree().CurrentObject());
    // The view needs the year as well as the Schulgliederung; if either is missing the command
    // does nothing.
    const TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
    if (!jahr)
        return;
    const QString jahrId = jahr->OID().AsString();
    const QString gliederungId = gliederung->OID().AsString();
    AnsichtWechseln([this, jahrId, gliederungId] {
        FOptions.SetSchuljahr(jahrId);
        FOptions.SetSchulgliederung(gliederungId);
    });
}

void TAnsichtBefehle::AbgaengerUmschalten() {
    // Flips the stored option instead of reading the check mark. The tree is refreshed after that,
    // and Aktualisiere then adapts the caption and the colour.
    FOptions.SetAbgaengerAusblenden(!FOptions.AbgaengerAusblenden());
    FOptions.Write();
    FForm.Aktualisieren(true);
    Aktualisiere();
}

void TAnsichtBefehle::KuerzelImBaum() {
    FOptions.SetBaumMitKuerzel(!FOptions.BaumMitKuerzel());
    // The nodes are only reported as changed, without the refresh through Aktualisieren that the
    // leaver switch needs.
    FForm.Tree().Model().AllNodesChanged();
    FForm.AusgewaehltenKnotenNeuZeichnen();
    FOptions.Write();
    actKuerzelImBaum->setChecked(FOptions.BaumMitKuerzel());
}

// -- order and marks ---------------------------------------------------------------------------------------------

int TAnsichtBefehle::SortOrder() const {
    // Without an active user there is no personal setting, and a failed read is treated the same
    // way: the tree is then sorted alphabetically instead of failing.
    if (!FForm.BenutzerActive())
        return psAlphabetisch;
    try {
        return MitarbeiterConfig(FForm.BenutzerID()).Read(QStringLiteral("SortOrder"), 0);
    } catch (...) {
        return psAlphabetisch;
    }
}

void TAnsichtBefehle::SortierungGewaehlt() {
    // Adds up the Tags of the checked sort commands. An unchecked one adds 0 and one that is not
    // found is skipped, so with a single checked command whose Tag is 2 the code is 0 + 2 + 0 = 2.
    int code = 0;
    for (const char* name : {"acSortAlphabetisch", "acSortMJ", "acSortJM"})
        if (auto* sort = FForm.findChild<QAction*>(QLatin1String(name)))
            code += sort->property("Tag").toInt() * (sort->isChecked() ? 1 : 0);
    // The code is stored per user. Without an active user it is dropped, though the tree is still
    // refreshed.
    if (FForm.BenutzerActive())
        MitarbeiterConfig(FForm.BenutzerID()).SetAsInteger(QStringLiteral("SortOrder"), code);
    FForm.Aktualisieren(false);
}

std::function<int(TObjectTreeNode*, TObjectTreeNode*)> TAnsichtBefehle::Vergleich() {
    // The order is read anew at each call, so a changed setting takes effect with the next
    // comparison function fetched.
    return BaumSortierung(SortOrder());
}

void TAnsichtBefehle::Markieren(bool an) {
    if (an) {
        // Changes count from this moment on. Switching off and on again starts afresh, and what
        // was marked before loses its mark until it changes again. The hint then ends in, for
        // example, "seit 14:05:09".
        fMarkerTime = TDateTime::Now();
        const QString hint = cMarkerHint + QStringLiteral(" seit ") + fMarkerTime.ToTime().toString(u"hh:mm:ss");
        actMarker->setToolTip(hint);
        actMarker->setStatusTip(hint);
    } else {
        fMarkerTime = TDateTime();
        actMarker->setToolTip(cMarkerHint);
        actMarker->setStatusTip(cMarkerHint);
    }
    // Nodes already drawn must be shown again, since their marks depend on the new time.
    FForm.Tree().Model().AllNodesChanged();
}

// Works out the font marks of one node. Bold stands for the current school year, red for a change
// since the marker time. Italic has two sources, a change or an existing photo, so only the colour
// tells them apart.
TAnsichtBefehle::TMarken TAnsichtBefehle::Marken(const TtiObject* object, bool fotoFensterSichtbar) const {
    TMarken marken;
    if (const auto* jahr = qobject_cast<const TSchuljahr*>(object))
        marken.Bold = jahr->Aktuell();
    const TBaseObject* schueler = SchuelerDesJahrgangs(object);
    if (actMarker->isChecked() && !fMarkerTime.IsEmpty()) {
        const auto* base = qobject_cast<const TBaseObject*>(object);
        // A year record also counts as changed when its pupil was. The comparison is strict: with
        // marking switched on at 10:00:00, an update at exactly that time stays unmarked and a
        // later one is marked.
        if ((base && base->UpdateTime() > fMarkerTime) || (schueler && schueler->UpdateTime() > fMarkerTime)) {
            marken.Italic = true;
            marken.Color = Qt::red;
        }
    }
    // While the photo window is visible, pupils whose picture holds data are set in italics.
    if (fotoFensterSichtbar && schueler) {
        const auto* person = qobject_cast<const TPerson*>(schueler);
        if (person && person->Bild() && person->Bild()->HasData())
            marken.Italic = true;
    }
    return marken;
}

// -- mouse switch ------------------------------------------------------------------------------------------------

void TAnsichtBefehle::MausUmschalten() {
    const bool an = actMouseONOFF->isChecked();
    // The check mark means "hide the pointer" while the setting means "show it", hence the
    // negation.
    AppData().SetShowMouseWhileLoading(!an);
    FForm.ZeigerWiederZeigen();
    if (an)
        FForm.User().Inform(actMouseONOFF->text(),
                            QStringLiteral("Die Maus wird nun während größerer Datenbankabfragen ausgeblendet. "
                                           "Dadurch kann Verko auf bestimmten Rechnern beschleunigt werden. Falls Sie "
                                           "diesbezüglich keine Probleme mit Verko haben, können sie diese Option "
                                           "ausgeschaltet lassen."));
}

// -- person search -----------------------------------------------------------------------------------------------

bool TAnsichtBefehle::SuchKontext(const TObjectTreeNode* node) {
    // Tells whether the search should start with current persons only. No selection counts as yes.
    if (!node)
        return true;
    try {
        // Climbs from the node to the root, and the nearest deciding ancestor settles the answer.
        // Below a school year that is its Aktuell(), so a node under a past year gives false;
        // below one of the lists or the school it is true. Reaching the root undecided, or an
        // exception on the way, gives false.
        for (; node; node = node->Parent()) {
            const TtiObject* object = node->Object();
            if (const auto* jahr = qobject_cast<const TSchuljahr*>(object))
                return jahr->Aktuell();
            if (qobject_cast<const TSchuelerOhneZuordnungListe*>(object) || qobject_cast<const TLehrerListe*>(object) ||
                qobject_cast<const TSchule*>(object) || qobject_cast<const TSchuljahrListe*>(object))
                return true;
        }
    } catch (...) {
        // The walk's errors are swallowed.
    }
    return false;
}

void TAnsichtBefehle::PersonenSuchen() {
    // The dialog is a replaceable function; as long as none is set, the command does nothing.
    if (!FPersonenSuchDialog || !FForm.Active())
        return;
    const bool nurAktuell = SuchKontext(FForm.Tree().CurrentNode());
    TPersonenSuchErgebnis ergebnis;
    // A cancelled dialog ends silently, whereas a confirmed one without a person leads to the
    // warning below.
    if (!FPersonenSuchDialog(&FForm, nurAktuell, ergebnis))
        return;
    if (ergebnis.Art == TPersonenSuchErgebnis::Keine) {
        FForm.User().Warn(QString(), QStringLiteral("Es wurde keine Person ausgewählt."));
        return;
    }
    PersonAnsteuern(ergebnis);
}

TSuchPfad TAnsichtBefehle::Pfad(const TPersonenSuchErgebnis& ergebnis) {
    // Lists that do not exist leave their id in the context at its default. The view is read at
    // the time of the call, so the path has to be computed again after each change of view.
    TSuchPfadKontext kontext;
    TApplicationData& data = AppData();
    if (TSchule* schule = data.Schule())
        kontext.Schule = schule->OID();
    if (TSchuljahrListe* jahre = data.SchuljahrListe())
        kontext.SchuljahrListe = jahre->OID();
    if (TSchuelerOhneZuordnungListe* schueler = data.SchuelerListe())
        kontext.SchuelerOhneZuordnungListe = schueler->OID();
    if (TLehrerListe* lehrer = data.LehrerListe())
        kontext.LehrerListe = lehrer->OID();
    return PersonenSuchPfadFuer(ergebnis, TNavigationTreeContent::ErmittleAnsicht(), kontext);
}

// Selects the found person in the tree. It first applies only the changes that the present view
// needs, and if the node is still missing it lifts every restriction and searches once more.
void TAnsichtBefehle::PersonAnsteuern(const TPersonenSuchErgebnis& ergebnis) {
    TSuchAnsicht ansicht;
    ansicht.Ansicht = TNavigationTreeContent::ErmittleAnsicht();
    ansicht.Schuljahr = FOptions.Schuljahr();
    ansicht.Schulgliederung = FOptions.Schulgliederung();
    // View 3 follows the current year rather than a stored one, so that year's id is supplied
    // separately.
    if (ansicht.Ansicht == 3)
        if (const TSchuljahr* aktuell = AppData().AktuellesSchuljahr())
            ansicht.AktuellesSchuljahr = aktuell->OID();
    // False means the detail view was not released; the selection then stays where it is.
    if (!AenderungenAnwenden(PersonenSuchAenderungen(ergebnis, ansicht)))
        return;
    TObjectTreeNode* node = SuchePfad(Pfad(ergebnis));
    if (!node) {
        // Second and last attempt: everything shown, leavers included, filter off. The path is
        // built anew because the view has changed; if this fails too, the method ends without a
        // message.
        if (!AenderungenAnwenden(aaAllesZeigen | aaAbgaengerZeigen | aaFilterAus))
            return;
        node = SuchePfad(Pfad(ergebnis));
    }
    if (!node)
        return;
    // Opens all ancestors, from the direct parent upwards, so the node is in an expanded branch
    // before it becomes current.
    for (TObjectTreeNode* parent = node->Parent(); parent; parent = parent->Parent())
        FForm.Tree().expand(FForm.Tree().Model().IndexOf(parent));
    FForm.Tree().SetCurrentNode(node);
    FForm.Tree().setFocus();
}

// The argument is a set of bits, and several changes can be made in one pass. True means that the
// caller may go on to search, including when nothing had to change.
bool TAnsichtBefehle::AenderungenAnwenden(unsigned aenderungen) {
    // Returns before the detail view is asked, so a search that needs no change of view does not
    // disturb it.
    if (aenderungen == aaKeine)
        return true;
    if (!DetailViewFreigeben(FForm))
        return false;
    {
        TBaumKlammer baum(FForm);
        // The filter goes first, because switching it off builds the tree, which has to be closed
        // again before the options below change.
        if (aenderungen & aaFilterAus) {
            FForm.FilterDeaktivieren();
            // Switching the filter off built the tree already.
            FForm.CloseNavTree();
        }
        if (aenderungen & aaAbgaengerZeigen)
            FOptions.SetAbgaengerAusblenden(false);
        if (aenderungen & aaAllesZeigen)
            FOptions.SetSchuljahr(QString());
        FOptions.Write();
    }
    // Runs after the inner block has destroyed the bracket, so that pending events are handled
    // before the caller searches the tree.
    QCoreApplication::processEvents();
    return true;
}

// Follows the path one level at a time: the first pair is looked for among the top rows, the
// second among the children of that match, and so on. A step without a match gives null rather
// than a partial result, and so does an empty path.
TObjectTreeNode* TAnsichtBefehle::SuchePfad(const TSuchPfad& pfad) {
    TObjectTreeModel& model = FForm.Tree().Model();
    TObjectTreeNode* gefunden = nullptr;
    for (const auto& [klasse, id] : pfad) {
        TObjectTreeNode* naechster = nullptr;
        // InitChildren must run before ChildCount, because the count is taken from the children it
        // sets up.
        const int anzahl = gefunden ? (model.InitChildren(gefunden), gefunden->ChildCount()) : model.rowCount();
        for (int i = 0; i < anzahl && !naechster; ++i) {
            TObjectTreeNode* kind = gefunden ? gefunden->Child(i) : model.NodeOf(model.index(i, 0));
            const TtiObject* object = kind ? kind->Object() : nullptr;
            // A node the view hides is not where the user can see the person.
            if (object && kind->IsVisible() && object->ClassName() == klasse && object->OID() == id)
                naechster = kind;
        }
        if (!naechster)
            return nullptr;
        gefunden = naechster;
    }
    return gefunden;
}
