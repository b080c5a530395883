/*
 * Gives a detail frame a context menu whose report submenu is refilled on each right click. The
 * click asks for the current main view, takes the object selected in its tree and hands both to
 * the frame's fill rule; the popup opens only if the rule returns true. The rules at the end
 * differ in the object kind they accept and in the identifiers they pass to the menu builder.
 */
#include "shell/FrameBerichtePopup.h"

#include "model/ApplicationData.h"
#include "model/Gruppe.h"
#include "model/Jahrgangsdaten.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/Schulgliederung.h"
#include "model/Schuljahr.h"
#include "shell/BerichteMenuBauer.h"
#include "shell/MainView.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

// The single area serves both as owner and as clickable area.
TFrameBerichtePopup::TFrameBerichtePopup(QWidget& flaeche, std::function<IMainView*()> mainView, TFuellen fuellen)
    : TFrameBerichtePopup(flaeche, {&flaeche}, std::move(mainView), std::move(fuellen)) {}

// The main view comes as a function and is asked for at each click, so it need not exist yet when
// the frame is built. The fill rule is called without a test and must not be empty.
TFrameBerichtePopup::TFrameBerichtePopup(QWidget& frame, const QList<QWidget*>& flaechen,
                                         std::function<IMainView*()> mainView, TFuellen fuellen)
    : QObject(&frame), FMainView(std::move(mainView)), FFuellen(std::move(fuellen)) {
    setObjectName(QStringLiteral("FrameBerichtePopup"));
    FPopup = new QMenu(&frame);
    FPopup->setObjectName(QStringLiteral("pmBerichte"));
    FBerichte = FPopup->addMenu(QStringLiteral("Berichte"));
    FBerichte->setObjectName(QStringLiteral("miBerichte"));
    // A QMenu and its menuAction are separate objects; both carry the name, so a search by either
    // type finds the entry.
    FBerichte->menuAction()->setObjectName(QStringLiteral("miBerichte"));
    for (QWidget* flaeche : flaechen) {
        // Qt emits customContextMenuRequested only under this policy. The lambda keeps the area,
        // since pos is relative to the widget that was clicked.
        flaeche->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(flaeche, &QWidget::customContextMenuRequested, this,
                [this, flaeche](const QPoint& pos) { RechtsklickAn(*flaeche, pos); });
    }
}

// An empty function, a view without a menu builder, no selected object and a rule that declines
// all give false.
bool TFrameBerichtePopup::Vorbereiten() {
    IBerichteMenuBauer* bauer = BerichteMenuBauerVon(FMainView ? FMainView() : nullptr);
    if (!bauer)
        return false;
    TtiObject* objekt = bauer->AusgewaehltesBaumObjekt();
    return objekt && FFuellen(*bauer, objekt, *FBerichte);
}

void TFrameBerichtePopup::RechtsklickAn(QWidget& flaeche, const QPoint& pos) {
    if (!Vorbereiten())
        return;
    // A click at screen position (400, 300) opens the popup at (405, 324).
    FPopup->popup(flaeche.mapToGlobal(pos) + QPoint(5, 24));
}

namespace {

// Lets a gap in the chain from group to branch to year pass as a default TOID instead of a null
// access.
TOID OidOderNull(const TtiObject* objekt) {
    return objekt ? objekt->OID() : TOID();
}

const QString kSchuelerOrdnerAusschluss = QStringLiteral("Gremien;Kreuztabellen;Lehrerlisten");

} // namespace

TFrameBerichtePopup::TFuellen SchuljahrFrameBerichte() {
    return [](IBerichteMenuBauer& bauer, TtiObject* objekt, QMenu& menu) {
        auto* jahr = qobject_cast<TSchuljahr*>(objekt);
        if (!jahr)
            return false;
        // The four identifiers stand for year record, group, branch and year, in this order, as
        // the pupil rule below shows; what does not apply stays a default TOID.
        bauer.BuildBerichteMenuItem(&menu, QString(), jahr, TOID(), TOID(), TOID(), jahr->OID(), QString());
        return true;
    };
}

TFrameBerichtePopup::TFuellen SchuelerFrameBerichte() {
    return [](IBerichteMenuBauer& bauer, TtiObject* objekt, QMenu& menu) {
        if (auto* jgd = qobject_cast<TJahrgangsdaten*>(objekt)) {
            TSchulgliederung* gliederung = jgd->GetSchulgliederung();
            // A record without a branch has no year either; both then go out as nullptr or default
            // TOID, and the menu is still built.
            TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
            bauer.BuildBerichteMenuItem(&menu, QStringLiteral("Texte"), jahr, jgd->OID(), OidOderNull(jgd->GetGruppe()),
                                        OidOderNull(gliederung), OidOderNull(jahr), kSchuelerOrdnerAusschluss);
            return true;
        }
        if (auto* schueler = qobject_cast<TSchueler*>(objekt)) {
            // A pupil has no single group, branch or year here, so the null group's identifier
            // fills all three places. The record's place takes Last(), or a default TOID if there
            // is none.
            const TOID null = OidOderNull(AppData().NullGruppe());
            bauer.BuildBerichteMenuItem(&menu, QStringLiteral("Texte"), nullptr, OidOderNull(schueler->Last()), null,
                                        null, null, kSchuelerOrdnerAusschluss);
            return true;
        }
        return false;
    };
}

TFrameBerichtePopup::TFuellen GruppeFrameBerichte() {
    return [](IBerichteMenuBauer& bauer, TtiObject* objekt, QMenu& menu) {
        auto* gruppe = qobject_cast<TGruppe*>(objekt);
        if (!gruppe)
            return false;
        // The year is reached through the branch, so a group without a branch passes neither.
        TSchulgliederung* gliederung = gruppe->GetSchulgliederung();
        TSchuljahr* jahr = gliederung ? gliederung->GetSchuljahr() : nullptr;
        bauer.BuildBerichteMenuItem(&menu, QString(), jahr, TOID(), gruppe->OID(), OidOderNull(gliederung),
                                    OidOderNull(jahr), QString());
        return true;
    };
}

TFrameBerichtePopup::TFuellen SchulgliederungFrameBerichte() {
    return [](IBerichteMenuBauer& bauer, TtiObject* objekt, QMenu& menu) {
        auto* gliederung = qobject_cast<TSchulgliederung*>(objekt);
        // Returning before the builder is called leaves the submenu as it was, and the popup stays
        // shut.
        if (!gliederung)
            return false;
        TSchuljahr* jahr = gliederung->GetSchuljahr();
        bauer.BuildBerichteMenuItem(&menu, QString(), jahr, TOID(), TOID(), gliederung->OID(), OidOderNull(jahr),
                                    QString());
        return true;
    };
}
