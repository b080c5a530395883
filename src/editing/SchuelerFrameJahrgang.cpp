// The pupil frame's year-record context: the year record shown in year-record mode with its panel, grade level,
// special needs and profiles, and their discard.
#include "editing/SchuelerFrame.h"

#include "editing/FormSuchenErsetzen.h"

#include "base/AktualisierenEvent.h"
#include "editing/AdressenGrid.h"
#include "editing/DatumFelder.h"
#include "editing/KontakteGrid.h"
#include "editing/SchuelerGrids.h"
#include "editing/VerantwortlicheGrid.h"

#include "base/Log.h"
#include "base/StringList.h"
#include "base/UserInteraction.h"
#include "controls/CurrEdit.h"
#include "controls/CxHelper.h"
#include "controls/DateEdit.h"
#include "editing/BelegungenEditFrame.h"
#include "editing/JGDLernmittelUndFoerderungEditFrame.h"
#include "editing/JahrgangsdatenEditFrame.h"
#include "editing/JahrgangsdatenGruppeNullEditFrame.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/ApplicationData.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/BelegungenListe.h"
#include "model/Foerderung.h"
#include "model/Gruppe.h"
#include "model/HelperLernmittel.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Konfession.h"
#include "model/KontakteListe.h"
#include "model/LaenderIsoListe.h"
#include "model/LandIso.h"
#include "model/Lehrer.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Options.h"
#include "model/Ort.h"
#include "model/OrteListe.h"
#include "model/PersonenListe.h"
#include "model/Profil.h"
#include "model/RechteProvider.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/Schulform.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "model/Sonderpaed.h"
#include "model/TextLaengen.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/FrameBerichtePopup.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModalDialog.h"
#include "shell/SetzeRecht.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Round half to even, as the grade level's currency edit hands its value on.
int GanzzahlGerade(double wert) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, while 2.6 becomes 3.
    return int(std::nearbyint(wert));
}

} // namespace

// Throws with the first missing link in the chain pupil, group, school structure, school year. The
// record itself must not be null. SetJahrgangsdatenRef calls this before it changes anything, so a
// refused record leaves the frame as it was.
void TSchuelerFrame::JahrgangsdatenPruefen(TJahrgangsdaten* value) {
    QString fehlt;
    try {
        // A record of another class gives null here and is reported as lacking its group.
        auto* aktiv = qobject_cast<TAktiveJahrgangsdaten*>(value);
        TSchulgliederung* gliederung = aktiv ? aktiv->GetSchulgliederung() : nullptr;
        if (!value->GetSchueler())
            fehlt = QStringLiteral("der Schüler");
        else if (!aktiv || !aktiv->GetGruppe())
            fehlt = QStringLiteral("die Gruppe");
        else if (!gliederung)
            fehlt = QStringLiteral("die Schulgliederung");
        else if (!gliederung->GetSchuljahr())
            fehlt = QStringLiteral("das Schuljahr");
    } catch (const Exception&) {
        // The getters can throw themselves; such a failure is reported as a missing group too, so
        // the user gets the same kind of message.
        fehlt = QStringLiteral("die Gruppe");
    }
    if (!fehlt.isEmpty())
        throw Exception(QStringLiteral("Die Jahrgangsdaten können nicht angezeigt werden, weil %1 fehlt.").arg(fehlt));
}

// Switches the frame to a year record. The steps build on each other: the reference and the group
// are set first because LehrerToForm and JahrgangsdatenToForm read them from the members, not from
// a parameter.
void TSchuelerFrame::SetJahrgangsdatenRef(TJahrgangsdaten* value) {
    JahrgangsdatenPruefen(value);
    // The check above has thrown for a record of another class, so the unchecked cast is valid
    // here.
    auto* aktiv = static_cast<TAktiveJahrgangsdaten*>(value);
    // 2.
    fJahrgangsdatenRef = value;
    FGruppe = aktiv->GetGruppe();
    TSchulgliederung* gliederung = aktiv->GetSchulgliederung();
    TSchuljahr* schuljahr = gliederung->GetSchuljahr();
    TSchueler* schueler = value->GetSchueler();
    // 3.
    schueler->SetAktuellesSchuljahr(schuljahr->GetSchuljahr());
    // The recommendation is shown for school years before 2015: 2014 still shows it, 2015 no
    // longer does.
    GSEmpfehlungAnzeigen(schuljahr->GetSchuljahr4() < 2015);
    // 4.
    schueler->SchulgliederungBezeichnung = gliederung->GetBezeichnung();
    // The names are stored in the pupil as well as shown, and the label takes its text from the
    // pupil so that both agree.
    lblSchuljahr->setText(schueler->SchulgliederungBezeichnung);
    TSchulform* schulform = aktiv->GetSchulform();
    schueler->SchulformBezeichnung = schulform ? schulform->Kuerzel() : QString();
    lblSGL->setText(schueler->SchulformBezeichnung);
    schueler->GruppenBezeichnung = FGruppe->Bezeichnung();
    lblGruppe->setText(schueler->GruppenBezeichnung);
    LehrerToForm();
    // 5.
    cxGroupBoxProfil->show();
    // The copy is the state to which JahrgangsdatenZuruecksetzen returns. It is taken before the
    // form is filled and before the user can change the profiles.
    fJahrgangsdatenRefKopie = value->CloneAs<TJahrgangsdaten>();
    JahrgangsdatenToForm();
    // 6.
    ReadIfEmpty(*value->Belegungen());
    SeiteSichtbar(4, true);
    // A school structure without a school form passes 0 as its number.
    BelegungenEditFrame1->SetContent(value->Belegungen(),
                                     gliederung->GetSchulform() ? gliederung->GetSchulform()->Kennzahl() : 0,
                                     schuljahr->GetSchuljahr4());
    BelegungenEditFrame1->show();
    // 7.
    SeiteSichtbar(5, true);
    JahrgangsdatenEditFrame1->SetContent(aktiv);
    JahrgangsdatenEditFrame1->show();
    // 8.
    JahrgangsdatenGruppeNullEditFrame1->hide();
    // The frame for the group-null record is hidden and also emptied, so it does not hold on to a
    // record that is no longer shown.
    JahrgangsdatenGruppeNullEditFrame1->SetContent(nullptr);
    JGDLernmittelUndFoerderungEditFrame1->SetContent(aktiv);
    JGDLernmittelUndFoerderungEditFrame1->show();
}

// Null just clears the reference. With a record, its pupil is set to the application's current
// school year, provided both exist; an active year record instead brings the school year of its
// own school structure.
void TSchuelerFrame::SetGruppeNullJahrgangsdatenRef(TJahrgangsdaten* value) {
    fGruppeNullJahrgangsdatenRef = value;
    if (value) {
        if (TSchueler* schueler = value->GetSchueler(); schueler && AppData().AktuellesSchuljahr())
            schueler->SetAktuellesSchuljahr(AppData().AktuellesSchuljahr()->GetSchuljahr());
    }
}

// Fills the panel from fJahrgangsdatenRef, which must already be set.
void TSchuelerFrame::JahrgangsdatenToForm() {
    // 1.
    FoerderungLabelSetzen(fJahrgangsdatenRef);
    // 2.
    pnlJahrgangsdaten->show();
    // Runs after LehrerToForm, whose "Hint" properties it reads, and replaces the tooltips set
    // there where the panel is too narrow.
    PanelHinweiseAktualisieren();
    // 3.
    ProfileToForm(fJahrgangsdatenRef);
    // 4.
    SetGruppeNullJahrgangsdatenRef(nullptr);
    // Directs clicks on the special-needs boxes to the year record; SonderpaedGeklickt picks its
    // target by this flag.
    FSonderpaedZielJahrgang = true;
    SonderpaedToForm(fJahrgangsdatenRef, false);
}

// Fills the labels and the pupil's stored names for both class teachers. FGruppe must belong to
// the current record.
void TSchuelerFrame::LehrerToForm() {
    // The record's pupil: the frame takes it only after the record.
    TSchueler* schueler = fJahrgangsdatenRef->GetSchueler();
    struct TKlassenlehrer {
        TLehrer* lehrer;
        QLabel* label;
        QString* bezeichnung;
    };
    const TKlassenlehrer lehrer[] = {{FGruppe->GetLehrer1(), lblLehrer1, &schueler->KlassenLehrer1Bezeichnung},
                                     {FGruppe->GetLehrer2(), lblLehrer2, &schueler->KlassenLehrer2Bezeichnung}};
    for (const TKlassenlehrer& l : lehrer) {
        // The label shows the full name, the pupil gets the short code if there is one. A blank
        // code, even one of spaces, falls back to the full name, and without a teacher both get
        // "keine Angabe".
        const QString text = l.lehrer ? l.lehrer->Fullname() : QStringLiteral("keine Angabe");
        l.label->setText(text);
        if (l.lehrer && !l.lehrer->Kuerzel().trimmed().isEmpty()) {
            *l.bezeichnung = l.lehrer->Kuerzel();
            // The full name is kept as a property because PanelHinweiseAktualisieren may overwrite
            // the tooltip and must be able to find the original hint again.
            l.label->setProperty("Hint", text);
        } else {
            *l.bezeichnung = text;
            l.label->setProperty("Hint", QString());
        }
        l.label->setToolTip(l.label->property("Hint").toString());
    }
}

void TSchuelerFrame::PanelHinweiseAktualisieren() {
    // A value label shows its text as hint while the panel is too narrow for it.
    for (QLabel* wert : {lblSchuljahr, lblSGL, lblGruppe, lblLehrer1, lblLehrer2}) {
        // The caption is found by name, "cap" plus the name of the value label. A missing caption
        // counts as width 0.
        const auto* caption = pnlJahrgangsdaten->findChild<QLabel*>(QStringLiteral("cap") + wert->objectName());
        const int noetig = (caption ? caption->sizeHint().width() : 0) + wert->sizeHint().width();
        // Two pixels of the width are set aside. In a panel 200 wide, a caption of 60 and a value
        // of 140 need 200, which is more than 198, so the full text becomes the tooltip.
        const bool zuSchmal = pnlJahrgangsdaten->width() - 2 < noetig;
        const QString hint = wert->property("Hint").toString();
        wert->setToolTip(zuSchmal ? wert->text() : hint);
    }
}

// Brings the editor back in line with the record; JahrgangsstufeSetzen also uses it to undo a
// refused entry. The value is written just for a combined class or entry stage, since there the
// pupil's level can differ from the group's.
void TSchuelerFrame::SetzeEDJahrgangsstufe() {
    // The flag is restored to its former value, not set to false, so a call from within a running
    // form fill does not end that fill's protection.
    const bool vorher = bSchuelerToForm;
    bSchuelerToForm = true;
    auto* aktiv = qobject_cast<TAktiveJahrgangsdaten*>(fJahrgangsdatenRef);
    if (FGruppe && (FGruppe->Kombiklasse() || FGruppe->Eingangsstufe()) && aktiv) {
        edJahrgangsStufe->SetValue(Currency::FromDouble(aktiv->JahrgangsstufeKombi()));
        QFont font = edJahrgangsStufe->font();
        // Bold marks a level that deviates from the group's.
        font.setBold(aktiv->JahrgangsstufeKombi() != FGruppe->Jahrgangsstufe());
        edJahrgangsStufe->setFont(font);
    }
    // isHidden tells whether the editor itself was hidden. isVisible would also be false while a
    // parent is not shown, and the label would then be hidden by mistake.
    lblJahrgangsStufe->setVisible(!edJahrgangsStufe->isHidden());
    bSchuelerToForm = vorher;
}

// Returns true if the level was stored. A record that is not an active one is left alone without a
// message.
bool TSchuelerFrame::JahrgangsstufeSetzen(double wert) {
    auto* aktiv = qobject_cast<TAktiveJahrgangsdaten*>(fJahrgangsdatenRef);
    if (!aktiv)
        return false;
    // The range applies to the rounded value: 13.4 is accepted as 13, whereas 13.6 becomes 14 and
    // is refused.
    const int stufe = GanzzahlGerade(wert);
    if (stufe < 0 || stufe > 13) {
        User().Warn(QString(), QStringLiteral("Die Jahrgangsstufe sollte zwischen 0 und %1 liegen").arg(13));
        SetzeEDJahrgangsstufe();
        return false;
    }
    aktiv->SetJahrgangsstufeKombi(stufe);
    QFont font = edJahrgangsStufe->font();
    font.setBold(FGruppe && stufe != FGruppe->Jahrgangsstufe());
    edJahrgangsStufe->setFont(font);
    return true;
}

// Rebuilds the boxes from the catalogue, one for each entry. They start unchecked, so
// SonderpaedToForm has to follow before they show a record.
void TSchuelerFrame::SonderpaedLaden() {
    fbSonderpaed = true;
    // Deleting the boxes also removes them from the layout and ends their connections; the list is
    // cleared at once so that no dangling pointers remain in it.
    qDeleteAll(FSonderpaedBoxen);
    FSonderpaedBoxen.clear();
    TSonderpaedListe* katalog = AppData().SonderpaedListe();
    const int anzahl = katalog ? katalog->Count() : 0;
    for (int i = 0; i < anzahl; ++i) {
        TSonderpaed* eintrag = katalog->Items(i);
        auto* box = new QCheckBox(eintrag->Bezeichnung(), elcgSonderpaed);
        box->setObjectName(QStringLiteral("Sonderpaed%1").arg(i));
        // The box carries its catalogue entry, so reading and writing do not depend on position or
        // caption.
        box->setProperty("Sonderpaed", QVariant::fromValue<QObject*>(eintrag));
        // One column more than entries, as the group is laid out.
        FSonderpaedLayout->addWidget(box, 0, i);
        FSonderpaedBoxen.append(box);
        // clicked is emitted for user actions and not by setChecked, so filling the form does not
        // write back to the record.
        connect(box, &QCheckBox::clicked, this, &TSchuelerFrame::SonderpaedGeklickt);
    }
    // The empty column after the last box takes the spare width and keeps the boxes together on
    // the left. With three entries the boxes are in columns 0 to 2 and column 3 stretches.
    FSonderpaedLayout->setColumnStretch(anzahl, 1);
    // The new boxes take their place in the tab chain and the reader's rule.
    if (FGrids)
        TabReihenfolgeAllgemein1();
    EditorenNurLesen(*elcgSonderpaed);
    fbSonderpaed = false;
}

// Without a record the ticks stay as they are and just the enabled state changes.
void TSchuelerFrame::SonderpaedToForm(TJahrgangsdaten* jahrgangsdaten, bool readOnly) {
    fbSonderpaed = true;
    elcgSonderpaed->setEnabled(!readOnly);
    if (jahrgangsdaten) {
        TJGDSonderpaedListe* liste = jahrgangsdaten->JGDSonderpaedListe();
        // The list has to be read before the search, or an unread one would leave the boxes
        // unticked.
        ReadIfEmpty(*liste);
        for (QCheckBox* box : FSonderpaedBoxen) {
            auto* eintrag = qobject_cast<TSonderpaed*>(box->property("Sonderpaed").value<QObject*>());
            box->setChecked(eintrag && liste->FindSonderpaed(eintrag, false));
        }
    }
    fbSonderpaed = false;
}

// Writes the state of all boxes, not just the clicked one. AddSonderpaed and DeleteSonderpaed must
// therefore cope with an entry that is already in the list or not in it.
void TSchuelerFrame::SonderpaedFromForm(TJahrgangsdaten& jahrgangsdaten) {
    TJGDSonderpaedListe* liste = jahrgangsdaten.JGDSonderpaedListe();
    for (QCheckBox* box : FSonderpaedBoxen) {
        auto* eintrag = qobject_cast<TSonderpaed*>(box->property("Sonderpaed").value<QObject*>());
        if (!eintrag)
            continue;
        if (box->isChecked())
            liste->AddSonderpaed(eintrag);
        else
            liste->DeleteSonderpaed(eintrag);
    }
}

void TSchuelerFrame::SonderpaedGeklickt() {
    if (fbSonderpaed)
        return;
    // The target follows the flag and not whichever reference is set, unlike in ProfilSetzen.
    TJahrgangsdaten* ziel = FSonderpaedZielJahrgang ? fJahrgangsdatenRef : fGruppeNullJahrgangsdatenRef;
    if (ziel)
        SonderpaedFromForm(*ziel);
}

// Shows both profiles in the boxes and on the labels of the course page; null empties them.
void TSchuelerFrame::ProfileToForm(TJahrgangsdaten* jahrgangsdaten) {
    const bool vorher = bSchuelerToForm;
    // Changing the index can report a selection. While the flag is set ProfilSetzen returns at
    // once, so displaying a profile does not store it again.
    bSchuelerToForm = true;
    TProfil* profil = jahrgangsdaten ? jahrgangsdaten->Profil() : nullptr;
    TProfil* profil2 = jahrgangsdaten ? jahrgangsdaten->Profil2() : nullptr;
    // A profile that is not among the entries gives -1 and thus an empty selection, while the
    // label still shows its name.
    cbProfil->setCurrentIndex(profil ? cbProfil->findText(profil->Bezeichnung()) : -1);
    cbProfil2->setCurrentIndex(profil2 ? cbProfil2->findText(profil2->Bezeichnung()) : -1);
    labBelegungProfil->setText(QStringLiteral("Profil: %1").arg(profil ? profil->Bezeichnung() : QString()));
    labBelegungProfil2->setText(QStringLiteral("2. Profil: %1").arg(profil2 ? profil2->Bezeichnung() : QString()));
    bSchuelerToForm = vorher;
}

// Stores the selection from either box; the year record takes precedence over the group-null
// record.
void TSchuelerFrame::ProfilSetzen(QComboBox* box) {
    if (bSchuelerToForm)
        return;
    TJahrgangsdaten* ziel = fJahrgangsdatenRef ? fJahrgangsdatenRef : fGruppeNullJahrgangsdatenRef;
    if (!ziel)
        return;
    // An entry without data, or no selection, yields a null pointer and so removes the profile
    // from the record.
    auto* profil = static_cast<TProfil*>(box->currentData().value<void*>());
    if (box == cbProfil)
        ziel->SetProfil(profil);
    else
        ziel->SetProfil2(profil);
    // Displays what the record now holds, so the two labels follow the selection.
    ProfileToForm(ziel);
}

void TSchuelerFrame::FoerderungLabelSetzen(TJahrgangsdaten* jahrgangsdaten) {
    TFoerderung* foerderung = jahrgangsdaten ? jahrgangsdaten->Foerderung() : nullptr;
    labFoerderung->setText(QStringLiteral("Förderung: %1").arg(foerderung ? foerderung->Bezeichnung() : QString()));
}

// Takes special needs and profiles back to the copy made when the record was set. The copy belongs
// to fJahrgangsdatenRef, so the group-null record is just displayed again and not reset here.
void TSchuelerFrame::JahrgangsdatenZuruecksetzen() {
    if (fJahrgangsdatenRef && fJahrgangsdatenRefKopie) {
        // An unchanged list is left alone, which avoids overwriting it for nothing.
        if (fJahrgangsdatenRef->JGDSonderpaedListe()->Dirty())
            fJahrgangsdatenRef->JGDSonderpaedListe()->Assign(*fJahrgangsdatenRefKopie->JGDSonderpaedListe());
        fJahrgangsdatenRef->SetProfil(fJahrgangsdatenRefKopie->Profil());
        fJahrgangsdatenRef->SetProfil2(fJahrgangsdatenRefKopie->Profil2());
    }
    // The order counts: if both references are set, the values of the group-null record are the
    // ones left on the form.
    for (TJahrgangsdaten* j : {fJahrgangsdatenRef, fGruppeNullJahrgangsdatenRef}) {
        if (j) {
            ProfileToForm(j);
            SonderpaedToForm(j, false);
        }
    }
}

// The course frame is reset whether visible or not; the other two are reset just while shown, as
// they may hold no record otherwise.
void TSchuelerFrame::SubFramesZuruecksetzen() {
    BelegungenEditFrame1->Zuruecksetzen();
    if (SubFrameSichtbar(JahrgangsdatenGruppeNullEditFrame1))
        JahrgangsdatenGruppeNullEditFrame1->Zuruecksetzen();
    if (SubFrameSichtbar(JGDLernmittelUndFoerderungEditFrame1))
        JGDLernmittelUndFoerderungEditFrame1->Zuruecksetzen();
}

// Does nothing without a pupil or when he has no year record.
void TSchuelerFrame::ClearLastSchuelerBelegungsliste() {
    TSchueler* schueler = GetSchueler();
    if (TSchuelerJahrgangsdaten* letzte = schueler ? schueler->Jahrgangsdaten()->GetLast() : nullptr) {
        LesenVerwerfen(*letzte->Belegungen());
    }
}
