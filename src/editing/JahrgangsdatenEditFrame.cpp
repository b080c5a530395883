#include "editing/JahrgangsdatenEditFrame.h"

#include "base/UserInteraction.h"
#include "controls/ObjectAwarenessController.h"
#include "model/AktiveJahrgangsdaten.h"
#include "model/AktiveJahrgangsdatenListe.h"
#include "model/ApplicationData.h"
#include "model/Fach.h"
#include "model/FaecherListe.h"
#include "model/Gruppe.h"
#include "model/ModelHelpers.h"
#include "model/ObjektZustand.h"
#include "model/Schueler.h"
#include "model/SchuelerKonferenzteilnahmen.h"
#include "model/Schule.h"
#include "opf/ObjectErrors.h"
#include "shell/DetailFrame.h"
#include "shell/MainView.h"
#include "shell/MessageBoxUserInteraction.h"
#include "shell/ModalDialog.h"
#include "shell/ResDataModule.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A function's caption: the stored value's, or the plain function's while the box is not ticked.
QString FunktionsCaption(int wert, const std::function<QString(int)>& caption) {
    return caption(wert == 0 ? 1 : wert);
}

} // namespace

TJahrgangsdatenEditFrame::TJahrgangsdatenEditFrame(IUserInteraction* user, QWidget* parent)
    : QWidget(parent), FController(new TObjectAwarenessController(this)), FUser(user) {
    setObjectName("JahrgangsdatenEditFrame1");
    auto* layout = new QVBoxLayout(this);
    panReadOnly = new QWidget(this);
    panReadOnly->setObjectName("panReadOnly");
    // Read only, but legible: the boxes take no mouse or keyboard input (a disabled panel greys its texts away).
    panReadOnly->setAutoFillBackground(true);
    QPalette silber = panReadOnly->palette();
    silber.setColor(QPalette::Window, QColor(192, 192, 192));
    panReadOnly->setPalette(silber);
    auto* oben = new QVBoxLayout(panReadOnly);
    auto* hinweis =
        new QLabel(QStringLiteral("Nur zur Info! Die Daten können hier nicht geändert werden!"), panReadOnly);
    QFont fett = hinweis->font();
    fett.setBold(true);
    hinweis->setFont(fett);
    oben->addWidget(hinweis);
    auto* gruppen = new QHBoxLayout();
    auto* funktionen = new QGroupBox(QStringLiteral("Funktio&nen"), panReadOnly);
    auto* konferenzen = new QGroupBox(QStringLiteral("&Konferenzteilnahmen"), panReadOnly);
    auto* funktionenLayout = new QVBoxLayout(funktionen);
    auto* konferenzenLayout = new QVBoxLayout(konferenzen);
    const auto box = [](QGroupBox* gruppe, QVBoxLayout* boxLayout, const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, gruppe);
        check->setObjectName(QLatin1String(name));
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setFocusPolicy(Qt::NoFocus);
        boxLayout->addWidget(check);
        return check;
    };
    elcbKlassensprecher = box(funktionen, funktionenLayout, "elcbKlassensprecher", QString());
    elcbSchuelersprecher = box(funktionen, funktionenLayout, "elcbSchuelersprecher", QString());
    elcbStadtSchuelerrat = box(funktionen, funktionenLayout, "elcbStadtSchuelerrat", QString());
    elcbKreisschuelerrat = box(funktionen, funktionenLayout, "elcbKreisschuelerrat", QString());
    chkLandesschuelerrat =
        box(funktionen, funktionenLayout, "chkLandesschuelerrat", QStringLiteral("im Landesschülerrat"));
    elcbKlassenkoferenz =
        box(konferenzen, konferenzenLayout, "elcbKlassenkoferenz", QStringLiteral("Klassenkonferenz"));
    elcbSchulvorstand = box(konferenzen, konferenzenLayout, "elcbSchulvorstand", QStringLiteral("Schulvorstand"));
    elcbGesamtkonferenz = box(konferenzen, konferenzenLayout, "elcbGesamtkonferenz", QStringLiteral("Gesamtkonferenz"));
    konferenzenLayout->addStretch();
    gruppen->addWidget(funktionen);
    gruppen->addWidget(konferenzen);
    oben->addLayout(gruppen);
    layout->addWidget(panReadOnly);

    auto* fachkonferenzen = new QGroupBox(QStringLiteral("&Fachkonferenzteilnahmen"), this);
    auto* fachLayout = new QVBoxLayout(fachkonferenzen);
    lvFachkonferenz = new QListWidget(fachkonferenzen);
    lvFachkonferenz->setObjectName("lvFachkonferenz");
    lvFachkonferenz->setSelectionMode(QAbstractItemView::NoSelection);
    lvFachkonferenz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFachkonferenz->setMinimumWidth(280);
    QPalette liste = lvFachkonferenz->palette();
    liste.setColor(QPalette::Base, QColor(192, 192, 192));
    lvFachkonferenz->setPalette(liste);
    fachLayout->addWidget(lvFachkonferenz);
    layout->addWidget(fachkonferenzen, 1);
    FunktionenSetzen();
}

TJahrgangsdatenEditFrame::~TJahrgangsdatenEditFrame() {
    FController->SetDataObject(nullptr);
}

IUserInteraction& TJahrgangsdatenEditFrame::User() {
    if (!FUser) {
        FOwnUser = std::make_unique<TMessageBoxUserInteraction>(this);
        FUser = FOwnUser.get();
    }
    return *FUser;
}

bool TJahrgangsdatenEditFrame::IstNeu() {
    return FJahrgangsdaten && FJahrgangsdaten->ObjectState() == posCreate;
}

TtiObject* TJahrgangsdatenEditFrame::GetContent() {
    return FJahrgangsdaten;
}

void TJahrgangsdatenEditFrame::SetContent(TtiObject* value) {
    auto* jahrgangsdaten = qobject_cast<TAktiveJahrgangsdaten*>(value);
    if (value && !jahrgangsdaten)
        throw EInvalidCast();
    // 1. (nothing can be changed, so nothing is asked)
    FController->SetDataObject(nullptr);
    // 2. A new record is its list's (or its group's) and is freed there.
    FJahrgangsdatenKopie.reset();
    FKonferenzteilnahmen.reset();
    // 3.
    FJahrgangsdaten = jahrgangsdaten;
    if (jahrgangsdaten) {
        // 4.
        MitgliedschaftenFuellen();
        // 5.
        FJahrgangsdatenKopie = jahrgangsdaten->Clone();
        FController->SetDataObject(jahrgangsdaten);
    } else {
        lvFachkonferenz->clear();
    }
    FunktionenSetzen();
}

void TJahrgangsdatenEditFrame::FunktionenSetzen() {
    const TAktiveJahrgangsdaten* j = FJahrgangsdaten;
    const TKlassenverbandArt art = j && j->GetGruppe() ? j->GetGruppe()->Klassenverbandart() : kvaSEK1;
    elcbKlassensprecher->setChecked(j && j->Klassensprecher() != jgkKeineFunktion);
    elcbKlassensprecher->setText(
        FunktionsCaption(j ? j->Klassensprecher() : 0, [art](int f) { return GetSchulfunktionCaption(f, art); }));
    elcbSchuelersprecher->setChecked(j && j->Schuelersprecher() != jssKeineFunktion);
    elcbSchuelersprecher->setText(FunktionsCaption(
        j ? j->Schuelersprecher() : 0, [](int f) { return JGDSchuelersprecherCaption(TJGDSchuelersprecher(f)); }));
    elcbStadtSchuelerrat->setChecked(j && j->Stadtschuelerrat() != jssrKeineFunktion);
    elcbStadtSchuelerrat->setText(FunktionsCaption(
        j ? j->Stadtschuelerrat() : 0, [](int f) { return JGDStadtschuelerratCaption(TJGDStadtschuelerrat(f)); }));
    elcbKreisschuelerrat->setChecked(j && j->Kreisschuelerrat() != jskrKeineFunktion);
    elcbKreisschuelerrat->setText(FunktionsCaption(
        j ? j->Kreisschuelerrat() : 0, [](int f) { return JGDKreisschuelerratCaption(TJGDKreisschuelerrat(f)); }));
    chkLandesschuelerrat->setChecked(j && j->Landesschuelerrat());
    const TSchuelerKonferenzteilnahmen* k = FKonferenzteilnahmen.get();
    elcbKlassenkoferenz->setChecked(k && k->Klassenkonferenz());
    elcbSchulvorstand->setChecked(k && k->Schulvorstand());
    elcbGesamtkonferenz->setChecked(k && k->Gesamtkonferenz());
}

void TJahrgangsdatenEditFrame::MitgliedschaftenFuellen() {
    TSchueler* schueler = FJahrgangsdaten->GetSchueler();
    TGruppe* gruppe = FJahrgangsdaten->GetGruppe();
    if (!FKonferenzteilnahmen && schueler && gruppe)
        FKonferenzteilnahmen = std::make_unique<TSchuelerKonferenzteilnahmen>(schueler->OID(), gruppe->OID());
    if (FKonferenzteilnahmen)
        NeuLesen(*FKonferenzteilnahmen);
    lvFachkonferenz->setUpdatesEnabled(false);
    lvFachkonferenz->clear();
    struct TEintrag {
        QString text;
        bool teilnahme;
    };
    std::vector<TEintrag> eintraege;
    if (TSchule* schule = AppData().Schule(); schule && schule->Faecher()) {
        TFaecherListe* faecher = schule->Faecher();
        for (int i = 0; i < faecher->Count(); ++i) {
            TFach* fach = faecher->Items(i);
            if (fach->Deleted())
                continue;
            const bool teilnahme = FKonferenzteilnahmen && FKonferenzteilnahmen->Fachkonferenz()->Enthaelt(fach->OID());
            if (fach->Ausgewaehlt())
                eintraege.push_back({fach->Bezeichnung(), teilnahme});
            else if (teilnahme)
                eintraege.push_back({fach->Bezeichnung() + QStringLiteral(" (nur entfernen)"), true});
        }
    }
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const TEintrag& a, const TEintrag& b) {
        if (a.teilnahme != b.teilnahme)
            return a.teilnahme;
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    const QList<QIcon>& bilder = TResDataModule::ilGridColumnsChecking();
    for (const TEintrag& e : eintraege) {
        auto* item = new QListWidgetItem(
            bilder.value(e.teilnahme ? TResDataModule::cImgGesetzt : TResDataModule::cImgNichtGesetzt), e.text,
            lvFachkonferenz);
        item->setData(Qt::UserRole, e.teilnahme);
    }
    lvFachkonferenz->setUpdatesEnabled(true);
}

bool TJahrgangsdatenEditFrame::Speichern() {
    if (!FJahrgangsdaten)
        return false;
    TtiObjectErrors errors;
    if (!FJahrgangsdaten->IsValid(errors)) {
        User().Error(QString(), errors.Text());
        return false;
    }
    const bool neu = IstNeu();
    FJahrgangsdaten->Save();
    FJahrgangsdatenKopie->Assign(*FJahrgangsdaten);
    if (TGruppe* gruppe = FJahrgangsdaten->GetGruppe();
        neu && gruppe && gruppe->Jahrgangsdaten()->IndexOf(FJahrgangsdaten) < 0)
        gruppe->Jahrgangsdaten()->Add(std::unique_ptr<TAktiveJahrgangsdaten>(FJahrgangsdaten), false);
    if (FMainView) {
        if (neu)
            FMainView->NewContentStored(this);
        else
            FMainView->ContentStored(this);
    }
    return true;
}

void TJahrgangsdatenEditFrame::Zuruecksetzen() {
    if (!FJahrgangsdaten)
        return;
    FController->SetDataObject(nullptr);
    FJahrgangsdaten->AssignFlat(*FJahrgangsdatenKopie);
    MitgliedschaftenFuellen();
    FController->SetDataObject(FJahrgangsdaten);
    FunktionenSetzen();
}

int TJahrgangsdatenEditFrame::ShowMessageModified(bool) {
    return User().Ask(QString(),
                      QStringLiteral("Es wurden jahrgangsbezogene Schülerdaten geändert. Wollen Sie die Änderungen "
                                     "speichern?"),
                      TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                      TUserMessageKind::Confirmation) == TUserAnswer::Yes
               ? mrYes
               : mrNo;
}
