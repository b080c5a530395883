/*
 * Runs the ISO country frame in a modal dialog and hands back the selected country.
 */
#include "editing/LandIsoForm.h"

#include "editing/LandIsoFrame.h"
#include "model/LandIso.h"

#include <QtCore/QPointer>

TfoLandIso::TfoLandIso(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TfraLandIso(user, this)) {
    setObjectName(QStringLiteral("foLandIso"));
    setWindowTitle(QStringLiteral("Statistik-Länder zuordnen"));
    SetFrame(FFrame);
    resize(503, 329);
    setMinimumSize(400, 300);
}

TLandIso* TfoLandIso::Anzeigen(TLaenderIsoListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TfoLandIso form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetLaenderIsoListe(AValue);
    const int result = form.exec();
    // Guarded, because the object may be deleted while InhaltAbschliessen settles the changes. An
    // entry that is not posClean afterwards is not returned.
    QPointer<TLandIso> gewaehlt = result == mrOk ? form.FFrame->AusgewaehltesLand() : nullptr;
    form.InhaltAbschliessen();
    if (!gewaehlt || gewaehlt->ObjectState() != posClean)
        return nullptr;
    return gewaehlt.data();
}
