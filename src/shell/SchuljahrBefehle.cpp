// The main window's commands that open the school-year dialogs of the school-year module: the copy of a school
// branch, the course assignment, the deletion of pupils without a group and the group-wise take-back of group
// changes.
#include "shell/MainForm.h"

#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/Schulgliederung.h"
#include "shell/ModalDialog.h"
#include "shell/SchuljahrDialogeModul.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

void TMainForm::BuildSchuljahrDialogBefehle() {
    QAction* kopieren =
        NewAction(QStringLiteral("actSchulgliederungKopieren"), QStringLiteral("Kopie erzeugen..."), 3, 68);
    kopieren->setProperty("Category", QStringLiteral("Schulgliederung"));
    BefehlVerbinden(kopieren, [this] { actSchulgliederungKopierenExecute(); });
    QAction* zuweisen = NewAction(QStringLiteral("actKurseZuweisen"), QStringLiteral("Kurse zuweisen..."), 3, 62);
    zuweisen->setProperty("Category", QStringLiteral("Schuljahr"));
    BefehlVerbinden(zuweisen, [this] { actKurseZuweisenExecute(); });
    QAction* loeschen = NewAction(QStringLiteral("acAusgewaehlteSchuelerLoeschen"),
                                  QStringLiteral("Ausgewählte Schüler entfernen..."), 3, 88);
    loeschen->setProperty("Category", QStringLiteral("Schueler"));
    BefehlVerbinden(loeschen, [this] { acAusgewaehlteSchuelerLoeschenExecute(); });
    BefehlVerbinden(NewEintrag(pmGruppe, QStringLiteral("miGruppenwechselZuruecknehmenGruppenweise"),
                               QStringLiteral("Gruppenwechsel zurücknehmen...")),
                    [this] { miGruppenwechselZuruecknehmenGruppenweiseClick(); });
}

void TMainForm::actSchulgliederungKopierenExecute() {
    auto* gliederung =
        KontextObjekt<TSchulgliederung>(*this, findChild<QAction*>(QStringLiteral("actSchulgliederungKopieren")));
    if (!gliederung || !FSchuljahrDialoge || !DetailViewFreigeben(*this))
        return;
    // The copy works on the application's school years; they are read anew with the tree whatever came of it.
    struct TDanach {
        TMainForm& form;
        ~TDanach() { form.Aktualisieren(true); }
    } danach{*this};
    FSchuljahrDialoge->SchulgliederungKopieren(nullptr, *gliederung);
    DetailViewFreigeben(*this);
}

void TMainForm::actKurseZuweisenExecute() {
    TtiObject* objekt = KontextObjekt(*this, findChild<QAction*>(QStringLiteral("actKurseZuweisen")));
    if (!objekt || !FSchuljahrDialoge || !AenderungenPruefen(*this) || !DetailViewFreigeben(*this))
        return;
    if (FSchuljahrDialoge->KurseZuweisen(nullptr, *objekt) == mrOk)
        Aktualisieren(true);
}

void TMainForm::acAusgewaehlteSchuelerLoeschenExecute() {
    auto* liste = KontextObjekt<TSchuelerOhneZuordnungListe>(
        *this, findChild<QAction*>(QStringLiteral("acAusgewaehlteSchuelerLoeschen")));
    if (!liste || !FSchuljahrDialoge || !DetailViewFreigeben(*this))
        return;
    struct TDanach {
        TMainForm& form;
        ~TDanach() { form.Aktualisieren(true); }
    } danach{*this};
    if (FSchuljahrDialoge->SchuelerLoeschen(this) == mrOk)
        AppData().SchuelerListe()->Save();
}

void TMainForm::miGruppenwechselZuruecknehmenGruppenweiseClick() {
    auto* gruppe = KontextObjekt<TGruppe>(
        *this, findChild<QAction*>(QStringLiteral("miGruppenwechselZuruecknehmenGruppenweise")));
    if (!gruppe || !FSchuljahrDialoge || !AenderungenPruefen(*this))
        return;
    if (gruppe->ObjectState() == posEmpty || gruppe->ObjectState() == posPK)
        gruppe->Read();
    TAktiveJahrgangsdatenListe* jahrgangsdaten = gruppe->Jahrgangsdaten();
    if (jahrgangsdaten->ObjectState() == posEmpty || jahrgangsdaten->ObjectState() == posPK)
        jahrgangsdaten->Read();
    if (jahrgangsdaten->Count() == 0 || !DetailViewFreigeben(*this))
        return;
    if (FSchuljahrDialoge->GruppenwechselZuruecknehmen(this, *gruppe, gruppe->SindAlleAbgegangen()) == mrOk)
        Aktualisieren(true);
}
