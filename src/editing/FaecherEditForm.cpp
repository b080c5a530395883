/*
 * Runs the subject frame in a modal dialog: the static call builds the form on the stack, hands
 * the caller's list to the frame, settles open changes after exec and reads the flush flag last,
 * so bFlush also covers a late save.
 */
#include "editing/FaecherEditForm.h"

#include "editing/FaecherEditFrame.h"

TFaecherEditForm::TFaecherEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TFaecherEditFrame(user, this)) {
    setObjectName(QStringLiteral("FaecherEditForm"));
    setWindowTitle(QStringLiteral("Fächer"));
    SetFrame(FFrame);
    resize(684, 351);
    setMinimumSize(400, 300);
}

void TFaecherEditForm::Anzeigen(TFaecherListe* AValue, const QString& ACaption, int cHelpID, bool& bFlush,
                                IUserInteraction* user) {
    TFaecherEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetFaecherListe(AValue);
    form.exec();
    // The closing question may save too.
    form.InhaltAbschliessen();
    bFlush = form.FFrame->FlushingRequired();
}
