/*
 * Runs the catalogue dialog for sites around one TStandortEditFrame: Anzeigen hands the list to
 * the frame, shows the dialog modally and then settles what was changed.
 */
#include "editing/StandortEditForm.h"

#include "editing/StandortEditFrame.h"

TStandortEditForm::TStandortEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TStandortEditFrame(user, this)) {
    setObjectName(QStringLiteral("StandortEditForm"));
    setWindowTitle(QStringLiteral("Standorte"));
    SetFrame(FFrame);
    SetBefehleMitRecht();
    resize(558, 343);
    setMinimumSize(400, 300);
}

void TStandortEditForm::Anzeigen(TStandortListe* AValue, const QString& ACaption, int cHelpID, IUserInteraction* user) {
    TStandortEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetStandortListe(AValue);
    form.exec();
    // Must run while the form still exists, since the form and its frame end with this function.
    form.InhaltAbschliessen();
}
