/*
 * Runs the catalogue editors from one static table. The constructor turns each row into an action,
 * and a triggered action comes back through the event loop to Ausfuehren, which drives the main
 * window and the dialogs through two interfaces. The classes in the anonymous namespace implement
 * these for the running program: one forwards to TMainForm, the other picks list and dialog by
 * catalogue. The catalogue's enum value ties the parts together, as it indexes the table and the
 * action list alike. A main window has to be set before a command does anything.
 */
#include "editing/BearbeitenDatenModul.h"

#include "editing/BezeichnungEditForm.h"
#include "editing/FaecherEditForm.h"
#include "editing/Formsprachen.h"
#include "editing/LandIsoForm.h"
#include "editing/LehrmittelausleiheEditForm.h"
#include "editing/NachbarSchulenEditForm.h"
#include "editing/OrteEditForm.h"
#include "editing/SchulformenEditForm.h"
#include "editing/StandortEditForm.h"
#include "model/AbschlussArt.h"
#include "model/ApplicationData.h"
#include "model/Dienstbezeichnung.h"
#include "model/FaecherListe.h"
#include "model/Foerderung.h"
#include "model/Konfession.h"
#include "model/Krankenkasse.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/NachbarschulenListe.h"
#include "model/OrteListe.h"
#include "model/Profil.h"
#include "model/SchluessStore.h"
#include "model/Schule.h"
#include "model/SchulformenListe.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"
#include "model/StandortListe.h"
#include "shell/MainForm.h"
#include "shell/SetzeRecht.h"

#include <QtGui/QAction>

namespace {

// The main window behind the commands.
class TMainFormBearbeitenHauptfenster : public IBearbeitenHauptfenster {
public:
    // Keeps only a reference, so the main window must outlive every command run through this
    // adapter.
    explicit TMainFormBearbeitenHauptfenster(TMainForm& mainForm) : FMainForm(mainForm) {}
    bool CheckDetailViewModified() override { return FMainForm.CheckDetailViewModified(); }
    bool CloseDetailView(TCloseDetailViewArt art) override { return FMainForm.CloseDetailView(art); }
    void CloseNavTree() override { FMainForm.CloseNavTree(); }
    void OpenNavTree() override { FMainForm.OpenNavTree(); }
    void Aktualisieren(bool flushData) override { FMainForm.Aktualisieren(flushData); }
    void Schliessen() override { FMainForm.close(); }

private:
    TMainForm& FMainForm;
};

// The application data's catalogues and the real dialogs.
class TStandardBearbeitenDialoge : public IBearbeitenDialoge {
public:
    // The module owns this object, so the reference back to it stays valid. BenutzerDialog is
    // looked up through it at the moment of showing and may therefore be set long after
    // construction.
    explicit TStandardBearbeitenDialoge(TBearbeitenDatenModul& modul) : FModul(modul) {}

    void KatalogLesen(TBearbeitenKatalog katalog) override {
        TApplicationData& data = AppData();
        // Liste has no entry for the users and would yield null, so without this branch nothing
        // would be read for them.
        if (katalog == bkBenutzer) {
            data.LeseBenutzerliste();
            return;
        }
        if (TtiObject* liste = Liste(katalog))
            liste->Read();
    }

    // Both flags of the result start false and two cases deal with them: the subjects hand
    // FlushingRequired to their dialog, the users set Beenden. For the other catalogues the result
    // stays plain, and Ausfuehren then merely reopens the tree.
    TBearbeitenErgebnis Zeigen(const TBearbeitenBefehl& befehl) override {
        TApplicationData& data = AppData();
        const QString caption = QString::fromUtf8(befehl.DialogCaption);
        TBearbeitenErgebnis ergebnis;
        switch (befehl.Katalog) {
        case bkAbschlussarten:
        case bkFoerderungen:
        case bkProfile:
        case bkKonfessionen:
        case bkKrankenkassen:
        case bkDienstbezeichnungen:
        case bkLehraemter:
        case bkLaender:
        case bkSonderpaed:
            // The cast is unchecked: a catalogue may join this group only if Liste returns a real
            // TBezeichnungenListe for it. Without a case in Liste the dialog would be given a null
            // list.
            TBezeichnungEditForm::Anzeigen(static_cast<TBezeichnungenListe*>(Liste(befehl.Katalog)),
                                           Schluessliste(befehl.Katalog), caption, befehl.NeuErlauben,
                                           befehl.HelpContext, befehl.Breite);
            break;
        case bkOrte:
            TOrteEditForm::Anzeigen(data.Orte(), caption, befehl.HelpContext);
            break;
        case bkLehrmittelausleihen:
            TLehrmittelausleiheEditForm::Anzeigen(data.Lehrmittelausleihen(), caption, befehl.HelpContext);
            break;
        case bkFaecher:
            TFaecherEditForm::Anzeigen(data.Schule()->Faecher(), caption, befehl.HelpContext,
                                       ergebnis.FlushingRequired);
            break;
        case bkSchulformen:
            TSchulformenEditForm::Anzeigen(data.Schulformen(), caption, befehl.HelpContext);
            break;
        case bkLaenderIso:
            TfoLandIso::Anzeigen(data.LaenderIso(), caption, befehl.HelpContext);
            break;
        case bkSprachen:
            TFormsprachen::Anzeigen(caption, befehl.HelpContext, befehl.Breite);
            break;
        case bkNachbarschulen:
            TNachbarSchulenEditForm::Anzeigen(data.NachbarschulenListe(), caption, befehl.HelpContext, befehl.Breite);
            break;
        case bkStandorte:
            TStandortEditForm::Anzeigen(data.StandortListe(), caption, befehl.HelpContext);
            break;
        case bkBenutzer:
            // Calling an empty std::function throws std::bad_function_call, hence the test.
            if (FModul.BenutzerDialog)
                FModul.BenutzerDialog();
            // Asked only after the dialog has returned, so that a change made in it counts.
            ergebnis.Beenden = data.VerkoBeendenOhneNachfragen();
            break;
        default:
            break;
        }
        return ergebnis;
    }

private:
    // Gives the catalogue's list as the common base type, so that KatalogLesen can read it without
    // knowing its kind. The subjects hang on the school, so Schule() must exist when they are
    // asked for.
    static TtiObject* Liste(TBearbeitenKatalog katalog) {
        TApplicationData& data = AppData();
        switch (katalog) {
        case bkSchulformen:
            return data.Schulformen();
        case bkAbschlussarten:
            return data.Abschlussarten();
        case bkFaecher:
            return data.Schule()->Faecher();
        case bkFoerderungen:
            return data.FoerderungenListe();
        case bkProfile:
            return data.ProfilListe();
        case bkKonfessionen:
            return data.Konfessionen();
        case bkKrankenkassen:
            return data.Krankenkassen();
        case bkOrte:
            return data.Orte();
        case bkDienstbezeichnungen:
            return data.Dienstbezeichnungen();
        case bkLehraemter:
            return data.Lehraemter();
        case bkLaender:
            return data.Laender();
        case bkSonderpaed:
            return data.SonderpaedListe();
        case bkLehrmittelausleihen:
            return data.Lehrmittelausleihen();
        case bkStandorte:
            return data.StandortListe();
        case bkNachbarschulen:
            return data.NachbarschulenListe();
        case bkSprachen:
            return data.Sprachen();
        case bkLaenderIso:
            return data.LaenderIso();
        default:
            return nullptr;
        }
    }

    // The key list that goes with a designation catalogue. Of the nine catalogues sharing that
    // dialog four have one; for leaving certificates, support measures, profiles, health insurers
    // and special needs the dialog receives null.
    static TKennzahlBezeichnungenListe* Schluessliste(TBearbeitenKatalog katalog) {
        switch (katalog) {
        case bkKonfessionen:
            return SchluessStore().Konfessionen();
        case bkDienstbezeichnungen:
            return SchluessStore().Dienstbezeichnungen();
        case bkLehraemter:
            return SchluessStore().Lehraemter();
        case bkLaender:
            return SchluessStore().Laender();
        default:
            return nullptr;
        }
    }

    TBearbeitenDatenModul& FModul;
};

} // namespace

// Row order must equal the order of TBearbeitenKatalog, because rows and actions are found by the
// enum value: bkOrte is 7, and row 7 is the places row with help context 54. A row inserted in one
// place only would make the later commands open the wrong dialog. Breite reaches just the
// designation, languages and neighbouring-schools dialogs, and NeuErlauben just the designation
// dialog; in other rows they have no effect.
const QList<TBearbeitenBefehl>& TBearbeitenDatenModul::Befehle() {
    static const QList<TBearbeitenBefehl> befehle = {
        {bkSchulformen, "actSchulformenBearbeiten", "Schulformen bearbeiten...", 3, 20, "Schulformen bearbeiten", -1,
         true},
        {bkAbschlussarten, "actAbschlussartenbearbeiten", "Abschlussarten bearbeiten...", 3, 21,
         "Abschlussarten bearbeiten", -1, true},
        {bkFaecher, "actFaecherBearbeiten", "Fächer bearbeiten...", 3, 22, "Fächer bearbeiten", -1, true},
        {bkFoerderungen, "actFoerderungBearbeiten", "Förderungen bearbeiten...", 3, 23, "Förderungen bearbeiten", -1,
         true},
        {bkProfile, "actProfilBearbeiten", "Profile bearbeiten...", 3, 24, "Profile bearbeiten", -1, true},
        {bkKonfessionen, "actReligionenKonfessionenBearbeiten", "Religionen/Konfessionen bearbeiten...", 3, 25,
         "Religionen/Konfessionen bearbeiten", -1, true},
        {bkKrankenkassen, "KrankenkassenBearbeitenAction", "Krankenkassen bearbeiten...", 3, 26,
         "Krankenkassen bearbeiten", -1, true},
        {bkOrte, "OrteBearbeitenAction", "Orte bearbeiten...", 3, 54, "Orte bearbeiten", -1, true},
        {bkSprachen, "SprachenBearbeitenAction", "Sprachen bearbeiten...", 3, 28, "Sprachen bearbeiten", -1, true},
        {bkNachbarschulen, "acNachbarschulen", "Nachbarschulen bearbeiten...", 3, 29, "Nachbarschulen bearbeiten", -1,
         true},
        {bkStandorte, "actStandorteBearbeiten", "Standorte bearbeiten...", 3, 156, "Standorte bearbeiten", -1, true},
        {bkDienstbezeichnungen, "DienstbezeichnungenBearbeitenAction", "Dienstbezeichnungen bearbeiten...", 3, 30,
         "Dienstbezeichnungen bearbeiten", 600, true},
        {bkLehraemter, "LehraemterBearbeitenAction", "Lehrämter bearbeiten...", 3, 31, "Lehrämter bearbeiten", 580,
         true},
        {bkBenutzer, "actBenutzer", "Benutzer bearbeiten...", 2, 32, "Benutzer bearbeiten", -1, true},
        {bkLehrmittelausleihen, "actLehrmittelausleihenBearbeiten", "Ausleiharten bearbeiten...", 3, 53,
         "Lernmittelausleiharten bearbeiten", -1, true},
        {bkLaender, "LaenderBearbeitenAction", "Länder anzeigen ...", 3, 27, "Länder bearbeiten", -1, false},
        {bkSonderpaed, "actSonderpaedBearf", "Sonderpäd. Unterstützungsbedarfe bearbeiten...", 3, 14,
         "Sonderpäd. Unterstützungsbedarfe bearbeiten", -1, true},
        {bkLaenderIso, "actStatistikLaenderZuordnen", "Statistik Länder zuordnen...", 3, 27, "Länder anzeigen", -1,
         true},
    };
    return befehle;
}

TBearbeitenDatenModul::TBearbeitenDatenModul(IBearbeitenDialoge* dialoge, QObject* parent)
    : QObject(parent), FDialoge(dialoge), FActionList(new QObject(this)) {
    setObjectName(QStringLiteral("BearbeitenDatenModul"));
    FActionList->setObjectName(QStringLiteral("alBearbeiten"));
    for (const TBearbeitenBefehl& befehl : Befehle()) {
        // The captions contain umlauts and are decoded as UTF-8; the object names are plain ASCII,
        // for which Latin-1 is enough. The action list object is the parent and deletes the
        // actions together with the module.
        auto* action = new QAction(QString::fromUtf8(befehl.Caption), FActionList);
        action->setObjectName(QLatin1String(befehl.Name));
        // Buttons that show the command (the school frame's sites button) take its whole caption; Qt's icon text
        // would drop the "..." that says a dialog follows.
        action->setIconText(action->text());
        action->setProperty("Tag", befehl.Tag);
        action->setProperty("HelpContext", befehl.HelpContext);
        action->setProperty("Category", QStringLiteral("Bearbeiten"));
        const TBearbeitenKatalog katalog = befehl.Katalog;
        // Queued: the command closes the detail frame, which may hold the button that triggered it (the school
        // frame's sites button), so it runs once that button's click is over.
        connect(
            action, &QAction::triggered, this, [this, katalog] { Ausfuehren(katalog); }, Qt::QueuedConnection);
        // Appending in table order is what lets Action(katalog) find an action by its position.
        alBearbeiten << action;
    }
    FInstanz = this;
}

TBearbeitenDatenModul::~TBearbeitenDatenModul() {
    // An older module that is destroyed after a newer one was created must not wipe out the newer
    // one's registration.
    if (FInstanz == this)
        FInstanz = nullptr;
}

// Assigning the new adapter destroys one from an earlier call, so FHauptfenster is redirected
// right afterwards and must not be used in between.
void TBearbeitenDatenModul::SetMainForm(TMainForm& mainForm) {
    FOwnHauptfenster = std::make_unique<TMainFormBearbeitenHauptfenster>(mainForm);
    FHauptfenster = FOwnHauptfenster.get();
}

// Creates the default dialogs at the first command and keeps them for later ones. An object passed
// to the constructor is used as it is and never deleted here.
IBearbeitenDialoge& TBearbeitenDatenModul::Dialoge() {
    if (!FDialoge) {
        FOwnDialoge = std::make_unique<TStandardBearbeitenDialoge>(*this);
        FDialoge = FOwnDialoge.get();
    }
    return *FDialoge;
}

// The null entries split the list into groups of twelve, two and one, so whoever walks it must
// expect null. The three commands absent here are handed out by the two methods below.
QList<QAction*> TBearbeitenDatenModul::BearbeitenMenuActions() const {
    // The special-needs catalogue after the profiles.
    return {Action(bkSchulformen),
            Action(bkAbschlussarten),
            Action(bkFaecher),
            Action(bkFoerderungen),
            Action(bkProfile),
            Action(bkSonderpaed),
            Action(bkKonfessionen),
            Action(bkKrankenkassen),
            Action(bkOrte),
            Action(bkSprachen),
            Action(bkNachbarschulen),
            Action(bkStandorte),
            nullptr,
            Action(bkDienstbezeichnungen),
            Action(bkLehraemter),
            nullptr,
            Action(bkBenutzer)};
}

QList<QAction*> TBearbeitenDatenModul::LernmittelausleiheMenuActions() const {
    return {Action(bkLehrmittelausleihen)};
}

QList<QAction*> TBearbeitenDatenModul::StatistikMenuActions() const {
    return {Action(bkLaender), Action(bkLaenderIso)};
}

void TBearbeitenDatenModul::CheckRechte(const IRechteProvider* rechte) {
    SetzeRecht(alBearbeiten, rechte);
}

// Each step that can refuse comes before the tree is closed, so an early return leaves nothing to
// restore. From CloseNavTree on, both the normal path and the error path have to reach
// OpenNavTree.
void TBearbeitenDatenModul::Ausfuehren(TBearbeitenKatalog katalog) {
    if (!FHauptfenster)
        return;
    if (!FHauptfenster->CheckDetailViewModified())
        return;
    if (!FHauptfenster->CloseDetailView(cdvModul))
        return;
    FHauptfenster->CloseNavTree();
    TBearbeitenErgebnis ergebnis;
    // The main window is put back also when the dialog fails; the error goes on to the program's error handling.
    try {
        Dialoge().KatalogLesen(katalog);
        // The enum value converts to the row index: bkDienstbezeichnungen is 11, which gives the
        // row with width 600.
        ergebnis = Dialoge().Zeigen(Befehle().at(katalog));
    } catch (...) {
        FHauptfenster->OpenNavTree();
        throw;
    }
    // The flush comes before the tree is reopened, so that the tree is not opened on data about to
    // be dropped.
    if (ergebnis.FlushingRequired)
        FHauptfenster->Aktualisieren(true);
    FHauptfenster->OpenNavTree();
    // Closing comes last, when the tree is open again and the command has nothing left to do with
    // the window.
    if (ergebnis.Beenden)
        FHauptfenster->Schliessen();
}
