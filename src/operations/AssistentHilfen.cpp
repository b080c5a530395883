/*
 * Helpers for choosing a target Schulgliederung and group. TZielListen joins two lists and the
 * grade choice: a new current Schulgliederung refills the groups, a new current group shows or
 * hides TKombiStufenAuswahl, and each change ends in the signal Geaendert. The list items hold
 * plain pointers to model objects, which Schulgliederung and GruppeVon turn back. Refills block
 * the lists' signals, so listeners do not see half-filled states.
 */
#include "operations/AssistentHilfen.h"

#include "controls/NavigationTreeHost.h"
#include "model/Gruppe.h"
#include "model/GruppenListe.h"
#include "model/ObjectHelpers.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "model/Schuljahr.h"
#include "operations/VersetzungsRegeln.h"
#include "shell/ResDataModule.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <initializer_list>

namespace {
constexpr int kGruppenRolle = Qt::UserRole + 1;
constexpr int kGliederungRolle = Qt::UserRole + 2;
} // namespace

// The result refers to the host through a pointer and a captured reference, so the host must
// outlive it.
TAssistentUmgebung AssistentUmgebungVon(INavigationTreeHost& host) {
    TAssistentUmgebung umgebung;
    umgebung.Ui = &host.UserInteraction();
    umgebung.Warteanzeige = [&host](bool an) { host.SetzeWarteanzeige(an); };
    return umgebung;
}

TWarteanzeigeAn::TWarteanzeigeAn(const std::function<void(bool)>& anzeige) : FAnzeige(anzeige) {
    if (FAnzeige)
        FAnzeige(true);
}

// Runs on every way out of the scope, including an exception, so the display does not stay on.
TWarteanzeigeAn::~TWarteanzeigeAn() {
    if (FAnzeige)
        FAnzeige(false);
}

// Marks clean targets dirty although none of their values changed. Either pointer may be null, and
// an object in any other state keeps it.
void ZielVersionenPruefen(TGruppe* gruppe, TSchulgliederung* gliederung) {
    for (TtiObject* ziel : std::initializer_list<TtiObject*>{gruppe, gliederung})
        if (ziel && ziel->ObjectState() == posClean)
            ziel->SetDirty(true);
}

QIcon SchuelerBild(int geschlecht) {
    switch (geschlecht) {
    case 1:
        return TResDataModule::Common(TResDataModule::cImgSchueler);
    case 2:
        return TResDataModule::Common(TResDataModule::cImgSchuelerin);
    default:
        return TResDataModule::Common(TResDataModule::cImgPersonOhneGeschlecht);
    }
}

void GruppenListeFuellen(QListWidget& liste, TSchulgliederung& gliederung, const TGruppe* auslassen,
                         const TGruppe* aktuelle) {
    liste.clear();
    TGruppenListe& gruppen = *gliederung.Gruppen();
    ReadIfEmpty(gruppen);
    QList<TGruppe*> geordnet;
    for (TGruppe* gruppe : gruppen) {
        ReadIfIncomplete(*gruppe);
        if (gruppe->Deleted())
            continue;
        // A Kombiklasse stays in the list even when it is the group to leave out.
        if (auslassen && gruppe->OID() == auslassen->OID() && !gruppe->Kombiklasse())
            continue;
        // Insertion sort by grade, then caption without regard to case. With 1a and 2a placed, 1b
        // passes 1a, stops at 2a because grade 2 is above 1, and goes in at position 1.
        int pos = 0;
        while (pos < geordnet.size()) {
            const TGruppe* da = geordnet[pos];
            if (da->Jahrgangsstufe() > gruppe->Jahrgangsstufe() ||
                (da->Jahrgangsstufe() == gruppe->Jahrgangsstufe() &&
                 da->Caption().toLower().localeAwareCompare(gruppe->Caption().toLower()) >= 0))
                break;
            ++pos;
        }
        geordnet.insert(pos, gruppe);
    }
    for (TGruppe* gruppe : geordnet) {
        QString text = gruppe->Caption();
        if (gruppe->Kombiklasse())
            text += QStringLiteral(" (Kombikl.)");
        if (aktuelle && gruppe->OID() == aktuelle->OID())
            text += QStringLiteral(" [aktuelle]");
        auto* item = new QListWidgetItem(text, &liste);
        // The item does not own the group: the pointer travels as an integer and is good only
        // while the model object lives.
        item->setData(kGruppenRolle, QVariant::fromValue(reinterpret_cast<quintptr>(gruppe)));
    }
}

TGruppe* GruppeVon(const QListWidget& liste, int zeile) {
    // Row -1, meaning no current item, yields a null item and so nullptr.
    const QListWidgetItem* item = liste.item(zeile);
    return item ? reinterpret_cast<TGruppe*>(item->data(kGruppenRolle).value<quintptr>()) : nullptr;
}

TKombiStufenAuswahl::TKombiStufenAuswahl(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlKombi");
    auto* titel = new QLabel(QStringLiteral("Kombiklassenstufe"), this);
    titel->setObjectName("lblKombi");
    FBox = new QGroupBox(QStringLiteral("neue Jg-Stufe des Schülers"), this);
    FBox->setObjectName("rgKombi");
    auto* boxLayout = new QHBoxLayout(FBox);
    for (int i = 0; i < 3; ++i) {
        FStufen[i] = new QRadioButton(FBox);
        FStufen[i]->setObjectName(QStringLiteral("rbKombi%1").arg(i));
        boxLayout->addWidget(FStufen[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titel);
    layout->addWidget(FBox);
    SetzeStufen(1);
}

// Checks the middle button on every call, so an earlier choice does not carry over to another
// group.
void TKombiStufenAuswahl::SetzeStufen(int jahrgangsstufe) {
    const std::array<int, 3> stufen = KombiStufen(jahrgangsstufe);
    for (int i = 0; i < 3; ++i)
        FStufen[i]->setText(QString::number(stufen[i]));
    FStufen[1]->setChecked(true);
}

// The button's text is the value itself, so it must remain a bare number.
int TKombiStufenAuswahl::Stufe() const {
    for (const QRadioButton* stufe : FStufen)
        if (stufe->isChecked())
            return stufe->text().toInt();
    return FStufen[1]->text().toInt();
}

void TKombiStufenAuswahl::SetzeAnzahl(int schueler) {
    FBox->setTitle(schueler < 2 ? QStringLiteral("neue Jg-Stufe des Schülers")
                                : QStringLiteral("neue Jg-Stufe der Schüler"));
}

TZielListen::TZielListen(QWidget* parent) : QObject(parent) {
    // The widgets belong to the parent, not to this object, and the parent's layout has to place
    // them.
    FSchulgliederungen = new QListWidget(parent);
    FSchulgliederungen->setObjectName("SchulgliederungListe");
    FGruppen = new QListWidget(parent);
    FGruppen->setObjectName("GruppenListe");
    FKombi = new TKombiStufenAuswahl(parent);
    // The hidden state has a meaning: KombiStufe reads it as no Kombiklasse chosen.
    FKombi->hide();
    // The current item, not the selection: a mouse press makes the item current before it selects it.
    connect(FSchulgliederungen, &QListWidget::currentItemChanged, this, &TZielListen::SchulgliederungGewechselt);
    connect(FGruppen, &QListWidget::currentItemChanged, this, &TZielListen::GruppeGewechselt);
}

// Refills nothing itself. The function is asked again at every refill, so its answer may change;
// the pointer to the current group is kept and must stay valid.
void TZielListen::SetzeGruppenRegel(std::function<const TGruppe*()> auslassen, const TGruppe* aktuelle) {
    FAuslassen = std::move(auslassen);
    FAktuelle = aktuelle;
}

void TZielListen::SchulgliederungenFuellen(const QList<TSchuljahr*>& jahre) {
    GruppenLeeren();
    {
        // Without the blocker, clearing and inserting could trigger SchulgliederungGewechselt
        // midway. The inner scope ends it before the one Geaendert below.
        const QSignalBlocker block(FSchulgliederungen);
        FSchulgliederungen->clear();
        for (TSchuljahr* jahr : jahre) {
            if (jahr->Schulgliederungen()->ObjectState() == posEmpty)
                jahr->Schulgliederungen()->Read(true);
            for (TSchulgliederung* gliederung : *jahr->Schulgliederungen()) {
                if (gliederung->Deleted())
                    continue;
                const QString text = jahr->Caption() + QStringLiteral(" - ") + gliederung->ShortCaption();
                int pos = 0;
                // Passes equal texts too, so entries with the same text keep the order in which
                // they were read.
                while (pos < FSchulgliederungen->count() &&
                       FSchulgliederungen->item(pos)->text().toLower().localeAwareCompare(text.toLower()) <= 0)
                    ++pos;
                // Created without the list as parent, which would append it at the end instead of
                // at pos.
                auto* item = new QListWidgetItem(text);
                item->setData(kGliederungRolle, QVariant::fromValue(reinterpret_cast<quintptr>(gliederung)));
                FSchulgliederungen->insertItem(pos, item);
            }
        }
        FSchulgliederungen->setCurrentRow(-1);
    }
    Q_EMIT Geaendert();
}

void TZielListen::ErsteSchulgliederungWaehlen() {
    // Signals are not blocked here, so a change of row also fills the group list.
    if (FSchulgliederungen->count() > 0)
        FSchulgliederungen->setCurrentRow(0);
}

void TZielListen::SetzeNeueGruppe(bool neu) {
    // Must come first: SchulgliederungGewechselt reads the enabled state and leaves the list empty
    // for a new group.
    FGruppen->setEnabled(!neu);
    SchulgliederungGewechselt();
}

void TZielListen::GruppenLeeren() {
    const QSignalBlocker block(FGruppen);
    FGruppen->clear();
    FKombi->hide();
}

TSchulgliederung* TZielListen::Schulgliederung() const {
    const QListWidgetItem* item = FSchulgliederungen->currentItem();
    return item ? reinterpret_cast<TSchulgliederung*>(item->data(kGliederungRolle).value<quintptr>()) : nullptr;
}

TGruppe* TZielListen::Gruppe() const {
    return FGruppen->isEnabled() ? GruppeVon(*FGruppen, FGruppen->currentRow()) : nullptr;
}

int TZielListen::KombiStufe(int sonst) const {
    // isHidden rather than isVisible: the latter is also false while the window itself is not
    // shown, and a chosen grade would then be lost to the fallback.
    return !FKombi->isHidden() ? FKombi->Stufe() : sonst;
}

void TZielListen::SchulgliederungGewechselt() {
    GruppenLeeren();
    if (TSchulgliederung* gliederung = Schulgliederung(); gliederung && FGruppen->isEnabled()) {
        // Keeps GruppeGewechselt quiet during the fill. No group is current afterwards, so
        // Gruppe() answers nullptr until one is picked.
        const QSignalBlocker block(FGruppen);
        GruppenListeFuellen(*FGruppen, *gliederung, FAuslassen ? FAuslassen() : nullptr, FAktuelle);
        FGruppen->setCurrentRow(-1);
    }
    Q_EMIT Geaendert();
}

void TZielListen::GruppeGewechselt() {
    const TGruppe* gruppe = Gruppe();
    FKombi->setVisible(gruppe && gruppe->Kombiklasse());
    if (gruppe && gruppe->Kombiklasse())
        FKombi->SetzeStufen(gruppe->Jahrgangsstufe());
    Q_EMIT Geaendert();
}
