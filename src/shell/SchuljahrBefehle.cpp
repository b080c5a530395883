/*
 * Registers four commands with the main window and runs each on the object its action refers to.
 * They share one path: fetch the context object, return without it or without the dialog module,
 * release the detail view, open the dialog, refresh the window. They differ in whether pending
 * changes are checked first and whether the refresh depends on the dialog's result.
 */
#include "shell/SchuljahrBefehle.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "shell/BefehlsSchritte.h"
#include "shell/MainForm.h"
#include "shell/ModalDialog.h"
#include "shell/SchuljahrDialogeModul.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

// The window becomes the QObject parent and deletes this object with itself, which keeps FForm
// valid for the commands.
TSchuljahrBefehle::TSchuljahrBefehle(TMainForm& form, QMenu& gruppePopup) : QObject(&form), FForm(form) {
    QAction* kopieren =
        FForm.NewAction(QStringLiteral("actSchulgliederungKopieren"), QStringLiteral("Kopie erzeugen..."), 3, 68);
    kopieren->setProperty("Category", QStringLiteral("Schulgliederung"));
    FForm.BefehlVerbinden(kopieren, [this] { SchulgliederungKopieren(); });
    QAction* zuweisen = FForm.NewAction(QStringLiteral("actKurseZuweisen"), QStringLiteral("Kurse zuweisen..."), 3, 62);
    zuweisen->setProperty("Category", QStringLiteral("Schuljahr"));
    FForm.BefehlVerbinden(zuweisen, [this] { KurseZuweisen(); });
    QAction* loeschen = FForm.NewAction(QStringLiteral("acAusgewaehlteSchuelerLoeschen"),
                                  QStringLiteral("Ausgewählte Schüler entfernen..."), 3, 88);
    loeschen->setProperty("Category", QStringLiteral("Schueler"));
    FForm.BefehlVerbinden(loeschen, [this] { AusgewaehlteSchuelerLoeschen(); });
    FForm.BefehlVerbinden(FForm.NewEintrag(&gruppePopup, QStringLiteral("miGruppenwechselZuruecknehmenGruppenweise"),
                               QStringLiteral("Gruppenwechsel zurücknehmen...")),
                    [this] { GruppenwechselGruppenweiseZuruecknehmen(); });
}

// Searches the window's children recursively by object name, so the names used below must match
// those given in the constructor; a name that is not found yields null.
QAction* TSchuljahrBefehle::Eintrag(const char* name) const {
    return FForm.findChild<QAction*>(QLatin1String(name));
}

void TSchuljahrBefehle::SchulgliederungKopieren() {
    auto* gliederung =
        KontextObjekt<TSchulgliederung>(FForm, Eintrag("actSchulgliederungKopieren"));
    if (!gliederung || !FSchuljahrDialoge || !DetailViewFreigeben(FForm))
        return;
    // The copy works on the application's school years; they are read anew with the tree whatever came of it.
    struct TDanach {
        TMainForm& form;
        ~TDanach() { form.Aktualisieren(true); }
    } danach{FForm};
    FSchuljahrDialoge->SchulgliederungKopieren(nullptr, *gliederung);
    DetailViewFreigeben(FForm);
}

void TSchuljahrBefehle::KurseZuweisen() {
    TtiObject* objekt = KontextObjekt(FForm, Eintrag("actKurseZuweisen"));
    // The conditions run from left to right and stop at the first failure, so pending changes are
    // dealt with before the detail view is released.
    if (!objekt || !FSchuljahrDialoge || !AenderungenPruefen(FForm) || !DetailViewFreigeben(FForm))
        return;
    if (FSchuljahrDialoge->KurseZuweisen(nullptr, *objekt) == mrOk)
        FForm.Aktualisieren(true);
}

void TSchuljahrBefehle::AusgewaehlteSchuelerLoeschen() {
    auto* liste = KontextObjekt<TSchuelerOhneZuordnungListe>(
        FForm, Eintrag("acAusgewaehlteSchuelerLoeschen"));
    if (!liste || !FSchuljahrDialoge || !DetailViewFreigeben(FForm))
        return;
    struct TDanach {
        TMainForm& form;
        ~TDanach() { form.Aktualisieren(true); }
    } danach{FForm};
    // The list is saved before the refresh: the destructor of `danach` runs only when the function
    // is left, so the tree is read anew after the save, and also after a cancelled dialog.
    if (FSchuljahrDialoge->SchuelerLoeschen(&FForm) == mrOk)
        AppData().SchuelerListe()->Save();
}

void TSchuljahrBefehle::GruppenwechselGruppenweiseZuruecknehmen() {
    auto* gruppe = KontextObjekt<TGruppe>(
        FForm, Eintrag("miGruppenwechselZuruecknehmenGruppenweise"));
    if (!gruppe || !FSchuljahrDialoge || !AenderungenPruefen(FForm))
        return;
    // The group must be complete before its year records are fetched, and those before they are
    // counted. A group without any ends here with its detail view untouched.
    ReadIfIncomplete(*gruppe);
    TAktiveJahrgangsdatenListe* jahrgangsdaten = gruppe->Jahrgangsdaten();
    ReadIfIncomplete(*jahrgangsdaten);
    if (jahrgangsdaten->Count() == 0 || !DetailViewFreigeben(FForm))
        return;
    // The last argument limits the dialog to leavers when SindAlleAbgegangen holds for the group.
    if (FSchuljahrDialoge->GruppenwechselZuruecknehmen(&FForm, *gruppe, gruppe->SindAlleAbgegangen()) == mrOk)
        FForm.Aktualisieren(true);
}
