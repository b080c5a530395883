/*
 * Runs the neighbour-schools frame in a modal dialog: the static call sets size, title, help topic
 * and list before showing it, and settles the changes afterwards.
 */
#include "editing/NachbarSchulenEditForm.h"

#include "editing/NachbarSchulenEditFrame.h"

TNachbarSchulenEditForm::TNachbarSchulenEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TNachbarSchulenEditFrame(user, this)) {
    setObjectName(QStringLiteral("NachbarSchulenEditForm"));
    setWindowTitle(QStringLiteral("Nachbarschulen"));
    SetFrame(FFrame);
    resize(572, 438);
}

void TNachbarSchulenEditForm::Anzeigen(TNachbarschulenListe* AValue, const QString& ACaption, int cHelpID, int AWidth,
                                       IUserInteraction* user) {
    TNachbarSchulenEditForm form(user);
    // The height stays as the constructor set it; -1 leaves its width of 572 as well.
    if (AWidth != -1)
        form.resize(AWidth, form.height());
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetNachBarSchulenListe(AValue);
    form.exec();
    form.InhaltAbschliessen();
}
