/*
 * Puts the school forms frame into a modal catalogue dialog; Anzeigen hands it the list, runs it
 * and finishes its content afterwards.
 */
#include "editing/SchulformenEditForm.h"

#include "editing/SchulformenEditFrame.h"

TSchulformenEditForm::TSchulformenEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TSchulformenEditFrame(user, this)) {
    setObjectName(QStringLiteral("SchulformenEditForm"));
    setWindowTitle(QStringLiteral("Schulformen bearbeiten"));
    SetFrame(FFrame);
    resize(742, 343);
    setMinimumSize(450, 300);
}

void TSchulformenEditForm::Anzeigen(TSchulformenListe* AValue, const QString& ACaption, int cHelpID,
                                    IUserInteraction* user) {
    TSchulformenEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetSchulformenListe(AValue);
    form.exec();
    // Runs whatever result exec returned, and while the form on the stack and its frame still
    // exist.
    form.InhaltAbschliessen();
}
