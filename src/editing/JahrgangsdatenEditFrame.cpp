/*
 * Displays the functions and conference memberships of a pupil's year record as check boxes and a
 * list with check pictures. When a record is bound, MitgliedschaftenFuellen loads the memberships
 * and fills the subject list, then FunktionenSetzen sets the boxes. Both work from
 * Jahrgangsdaten() and share FKonferenzteilnahmen, which stays null when pupil or group is
 * missing. BeforeSave and AfterSave work as a pair around storing, to put a new record into its
 * group's list.
 */
#include "editing/JahrgangsdatenEditFrame.h"

#include "base/UserInteraction.h"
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
#include "shell/ModalDialog.h"
#include "shell/ResDataModule.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>

namespace {

// A function's caption: the stored value's, or the plain function's while the box is not ticked.
QString FunktionsCaption(int wert, const std::function<QString(int)>& caption) {
    // Value 2 keeps its own caption, while 0 borrows that of value 1, so an unticked box still
    // names the function it stands for.
    return caption(wert == 0 ? 1 : wert);
}

} // namespace

TJahrgangsdatenEditFrame::TJahrgangsdatenEditFrame(IUserInteraction* user, QWidget* parent) : TDetailFrame(user) {
    setParent(parent);
    setObjectName("JahrgangsdatenEditFrame1");
    SetHelpContext(85);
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
    // Boxes appear in the order of these calls. Ignoring the mouse and refusing focus keeps the
    // user from ticking them, while setChecked in FunktionenSetzen still works.
    const auto box = [](QGroupBox* gruppe, QVBoxLayout* boxLayout, const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, gruppe);
        check->setObjectName(QLatin1String(name));
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        check->setFocusPolicy(Qt::NoFocus);
        boxLayout->addWidget(check);
        return check;
    };
    // The first four boxes start without a caption, because theirs depends on the stored value and
    // is set by FunktionenSetzen.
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
    // Gives the boxes their captions before any record is shown.
    FunktionenSetzen();
}

TJahrgangsdatenEditFrame::~TJahrgangsdatenEditFrame() {
    // Unbinds while the overrides of this class still apply; in the base destructor they no longer
    // would. An exception leaving a destructor would end the program, so it is swallowed.
    try {
        SetContent(nullptr);
    } catch (...) {
    }
}

const QMetaObject& TJahrgangsdatenEditFrame::ContentClass() const {
    return TAktiveJahrgangsdaten::staticMetaObject;
}

// The cast is unchecked and relies on ContentClass limiting the content to this type. Without
// content the result is null.
TAktiveJahrgangsdaten* TJahrgangsdatenEditFrame::Jahrgangsdaten() const {
    return static_cast<TAktiveJahrgangsdaten*>(Content());
}

void TJahrgangsdatenEditFrame::FillContent() {
    // The object is created for one pair of pupil and group, so it must not be reused for another
    // record; MitgliedschaftenFuellen creates a new one when it finds none.
    FKonferenzteilnahmen.reset();
    lvFachkonferenz->clear();
}

void TJahrgangsdatenEditFrame::BindControls(TBaseObject* object) {
    // MitgliedschaftenFuellen dereferences the record, so it must not run without one. It comes
    // before FunktionenSetzen, which takes the three conference boxes from the memberships it
    // loads.
    if (object)
        MitgliedschaftenFuellen();
    TDetailFrame::BindControls(object);
    FunktionenSetzen();
}

// Works without a record too: the boxes are then unticked and the captions are those of value 1.
void TJahrgangsdatenEditFrame::FunktionenSetzen() {
    const TAktiveJahrgangsdaten* j = Jahrgangsdaten();
    // The caption of the class speaker depends on the kind of group; without a record or group,
    // kvaSEK1 serves as the default.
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
    // Null when no record was shown yet or when pupil or group is missing; the conference boxes
    // are then unticked.
    const TSchuelerKonferenzteilnahmen* k = FKonferenzteilnahmen.get();
    elcbKlassenkoferenz->setChecked(k && k->Klassenkonferenz());
    elcbSchulvorstand->setChecked(k && k->Schulvorstand());
    elcbGesamtkonferenz->setChecked(k && k->Gesamtkonferenz());
}

void TJahrgangsdatenEditFrame::MitgliedschaftenFuellen() {
    TSchueler* schueler = Jahrgangsdaten()->GetSchueler();
    TGruppe* gruppe = Jahrgangsdaten()->GetGruppe();
    // Needs the ids of both pupil and group. An existing object is kept when the same record is
    // bound again.
    if (!FKonferenzteilnahmen && schueler && gruppe)
        FKonferenzteilnahmen = std::make_unique<TSchuelerKonferenzteilnahmen>(schueler->OID(), gruppe->OID());
    // Read on each binding, also for an object that already exists, so that changes stored
    // meanwhile are shown.
    if (FKonferenzteilnahmen)
        NeuLesen(*FKonferenzteilnahmen);
    // Repainting is held back while the list is emptied and refilled, and switched on again at the
    // end.
    lvFachkonferenz->setUpdatesEnabled(false);
    lvFachkonferenz->clear();
    struct TEintrag {
        QString text;
        bool teilnahme;
    };
    // Collected first, because the order depends on membership as well as on the name.
    std::vector<TEintrag> eintraege;
    if (TSchule* schule = AppData().Schule(); schule && schule->Faecher()) {
        TFaecherListe* faecher = schule->Faecher();
        for (int i = 0; i < faecher->Count(); ++i) {
            TFach* fach = faecher->Items(i);
            if (fach->Deleted())
                continue;
            // Without loaded memberships each subject counts as not attended.
            const bool teilnahme = FKonferenzteilnahmen && FKonferenzteilnahmen->Fachkonferenz()->Enthaelt(fach->OID());
            // A subject that is not selected appears only if the pupil belongs to its conference,
            // and is then marked "(nur entfernen)". One that is neither selected nor attended is
            // left out.
            if (fach->Ausgewaehlt())
                eintraege.push_back({fach->Bezeichnung(), teilnahme});
            else if (teilnahme)
                eintraege.push_back({fach->Bezeichnung() + QStringLiteral(" (nur entfernen)"), true});
        }
    }
    // Attended subjects come first, then by name ignoring case: Mathematik and Physik attended and
    // Deutsch not gives Mathematik, Physik, Deutsch. Entries that compare equal keep the order of
    // the subject list.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const TEintrag& a, const TEintrag& b) {
        if (a.teilnahme != b.teilnahme)
            return a.teilnahme;
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    const QList<QIcon>& bilder = TResDataModule::ilGridColumnsChecking();
    for (const TEintrag& e : eintraege) {
        // The list widget given as parent takes the item over and appends it. For an index outside
        // the picture list, value() returns an empty icon instead of failing.
        auto* item = new QListWidgetItem(
            bilder.value(e.teilnahme ? TResDataModule::cImgGesetzt : TResDataModule::cImgNichtGesetzt), e.text,
            lvFachkonferenz);
        // Keeps the membership as data, so it can be read from the item without judging by its
        // picture.
        item->setData(Qt::UserRole, e.teilnahme);
    }
    lvFachkonferenz->setUpdatesEnabled(true);
}

void TJahrgangsdatenEditFrame::BeforeSave() {
    // Remembered before storing, because afterwards the record may no longer count as new and
    // AfterSave could not tell.
    FNeuVorDemSpeichern = IstNeu();
}

void TJahrgangsdatenEditFrame::AfterSave() {
    TAktiveJahrgangsdaten* jahrgangsdaten = Jahrgangsdaten();
    // Applies to a record that was new before the save and has a group. The IndexOf test prevents
    // a second entry, which matters because the unique_ptr hands ownership to the group's list and
    // a record must not be owned twice.
    if (TGruppe* gruppe = jahrgangsdaten->GetGruppe();
        FNeuVorDemSpeichern && gruppe && gruppe->Jahrgangsdaten()->IndexOf(jahrgangsdaten) < 0)
        gruppe->Jahrgangsdaten()->Add(std::unique_ptr<TAktiveJahrgangsdaten>(jahrgangsdaten), false);
    // Cleared on each pass, so that a later save does not take the record for a new one.
    FNeuVorDemSpeichern = false;
}

QString TJahrgangsdatenEditFrame::ModifiedQuestion() const {
    return QStringLiteral("Es wurden jahrgangsbezogene Schülerdaten geändert. Wollen Sie die Änderungen speichern?");
}

int TJahrgangsdatenEditFrame::ShowMessageModified(bool) {
    // There is no way to cancel: an answer other than Yes becomes mrNo. The parameter is ignored,
    // so ShowMessageNewModified asks the same question.
    return User().Ask(QString(), ModifiedQuestion(), TUserAnswer::Yes | TUserAnswer::No, TUserAnswer::Yes,
                      TUserMessageKind::Confirmation) == TUserAnswer::Yes
               ? mrYes
               : mrNo;
}
