#include "editing/OrteEditForm.h"

#include "editing/OrtEditFrame.h"
#include "model/OrteListe.h"

#include <QtCore/QPointer>

TOrteEditForm::TOrteEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TOrtEditFrame(user, this)) {
    setObjectName(QStringLiteral("OrteEditForm"));
    setWindowTitle(QStringLiteral("Orte bearbeiten"));
    SetFrame(FFrame);
    resize(442, 343);
    setMinimumSize(400, 300);
}

TOrt* TOrteEditForm::Anzeigen(TOrteListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TOrteEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetOrteListe(AValue);
    const int result = form.exec();
    QPointer<TOrt> kandidat = result == mrOk ? form.FFrame->AusgewaehlterOrt() : nullptr;
    // The closing question runs now; what it discards or fails to save is no result.
    form.InhaltAbschliessen();
    if (!kandidat || kandidat->ObjectState() != posClean)
        return nullptr;
    return kandidat.data();
}
