/*
 * Switches the application's filter on and off and keeps the four actions in step with it. The
 * options hold the chosen name, AppData the filter and whether it is active, and the filter module
 * loads stored filters and serves the report side. Activating and deactivating first have the
 * detail area settled, then change the filter and end in NachFilterwechselAktualisieren, which
 * rebuilds the view. Choosing a filter runs through these same two commands.
 */
#include "shell/FilterBefehle.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/Filter.h"
#include "model/Options.h"
#include "shell/AnsichtBefehle.h"
#include "shell/BefehlsSchritte.h"
#include "shell/DetailViewHost.h"
#include "shell/FilterMenuModul.h"
#include "shell/MainForm.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>

TFilterBefehle::TFilterBefehle(TMainForm& form, TOptions& options) : QObject(&form), FForm(form), FOptions(options) {
    acFilterAktiv = FForm.NewAction(QStringLiteral("acFilterAktiv"), QStringLiteral("&Gewählten Filter aktivieren"), 0);
    connect(acFilterAktiv, &QAction::triggered, this, &TFilterBefehle::AktiviereFilter);
    acFilterInaktiv = FForm.NewAction(QStringLiteral("acFilterInaktiv"), QStringLiteral("&Filter deaktivieren"), 0);
    connect(acFilterInaktiv, &QAction::triggered, this, &TFilterBefehle::FilterDeaktivieren);
    acFilterSelect =
        FForm.NewAction(QStringLiteral("acFilterSelect"), QStringLiteral("F&ilter wählen/bearbeiten ..."), 0);
    acFilterSelect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(acFilterSelect, &QAction::triggered, this, &TFilterBefehle::FilterWaehlen);
    acFilterAnAus = FForm.NewAction(QStringLiteral("acFilterAnAus"), QStringLiteral("Filter aktivieren"), 0);
    acFilterAnAus->setCheckable(true);
    // The switch sets its own check mark in its update; a click only runs the command.
    connect(acFilterAnAus, &QAction::triggered, this, &TFilterBefehle::FilterAnAus);
    for (QAction* filter : {acFilterAktiv, acFilterInaktiv, acFilterSelect, acFilterAnAus})
        filter->setEnabled(false); // until the login frees the basic commands
}

const QString& TFilterBefehle::AktiverFilter() const {
    return FOptions.FilterName();
}

void TFilterBefehle::UpdateFilterMenuepunkt() {
    acFilterAktiv->setText(AktiverFilter().isEmpty()
                               ? QStringLiteral("Filter \"nicht gewählt\" aktivieren...")
                               : QStringLiteral("Filter \"%1\" aktivieren...").arg(AktiverFilter()));
}

void TFilterBefehle::AktualisiereFilterBefehle() {
    // acFilterSelect is enabled exactly while the basic commands are (a login is there).
    const bool frei = acFilterSelect->isEnabled();
    const bool aktiv = FForm.Active() && AppData().FilterAktiv();
    // After a login, with a name chosen and the filter off, only activation of this pair is
    // enabled; once the filter is on, only deactivation is.
    acFilterAktiv->setEnabled(frei && !AktiverFilter().isEmpty() && !aktiv);
    acFilterInaktiv->setEnabled(frei && aktiv);
    if (acFilterAnAus->isChecked() != aktiv) {
        // setChecked does not emit triggered, so this update does not start FilterAnAus.
        acFilterAnAus->setChecked(aktiv);
        acFilterAnAus->setText(aktiv ? QStringLiteral("Filter deaktivieren") : QStringLiteral("Filter aktivieren"));
    }
    acFilterAnAus->setToolTip(
        (aktiv ? QStringLiteral("Filter \"%1\" \r\ndeaktivieren") : QStringLiteral("Filter \"%1\" \r\naktivieren"))
            .arg(AktiverFilter()));
}

void TFilterBefehle::AktiviereFilter() {
    // The order matters: open changes are settled only when a module and an active form are there,
    // and before the filter is touched; a refusal ends the command.
    if (!FFilterModul || !FForm.Active() || !FForm.CheckDetailViewModified())
        return;
    if (AktiverFilter().isEmpty()) {
        // The choice activates the filter chosen there itself.
        FilterWaehlen();
        return;
    }
    AppData().Filter().Clear();
    AppData().SetFilterAktiv(false);
    try {
        // A name without a stored filter leaves everything else as it is.
        if (!FFilterModul->FilterAktivieren(AktiverFilter()))
            return;
    } catch (const std::exception& e) {
        // After an exception the filter is off and the window is still refreshed below, so it does
        // not keep showing the former filter's view.
        AppData().SetFilterAktiv(false);
        FForm.User().Error(QString(), ExceptionText(e));
    }
    NachFilterwechselAktualisieren();
}

void TFilterBefehle::FilterDeaktivieren() {
    if (!FForm.Active() || !FForm.CheckDetailViewModified())
        return;
    if (FFilterModul)
        FFilterModul->FilterDeaktivieren();
    TFilter& filter = AppData().Filter();
    filter.Conditions().clear();
    filter.Clear();
    AppData().SetFilterAktiv(false);
    NachFilterwechselAktualisieren();
}

void TFilterBefehle::FilterWaehlen() {
    if (!FFilterModul)
        return;
    // The dialog works on a copy of the name, so a cancel leaves the options as they were.
    QString name = AktiverFilter();
    if (!FFilterModul->FilterWaehlen(&FForm, name))
        return;
    FOptions.SetFilterName(name);
    UpdateFilterMenuepunkt();
    if (FForm.Active() && AppData().FilterAktiv())
        FilterDeaktivieren();
    // AktiviereFilter calls back here for an empty name; this test keeps the two from calling each
    // other endlessly.
    if (!AktiverFilter().isEmpty())
        AktiviereFilter();
}

void TFilterBefehle::FilterAnAus() {
    // The click has already toggled the check mark; this sets it back to the real state and renews
    // acFilterAktiv's enabled state, which the choice below reads.
    AktualisiereFilterBefehle();
    if (FForm.Active() && AppData().FilterAktiv())
        FilterDeaktivieren();
    else if (acFilterAktiv->isEnabled())
        AktiviereFilter();
    else
        FilterWaehlen();
    AktualisiereFilterBefehle();
}

void TFilterBefehle::NachFilterwechselAktualisieren() {
    FForm.AnsichtBefehle().AbgaengerAnzeigeAktualisieren();
    FForm.AktualisiereMainCaption();
    // The frame is freed before the tree is read anew, and the host forgets its nodes with it.
    FForm.DetailViewHost().CloseDetailView(cdvOther, true);
    // The refresh flushes the application data, so the school years are read again through the new filter.
    FForm.Aktualisieren(true);
    AktualisiereFilterBefehle();
}
