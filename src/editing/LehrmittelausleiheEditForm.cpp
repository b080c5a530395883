/*
 * Runs the lending-kinds frame in a modal dialog: the constructor creates the frame and hands it
 * to the base form, and the static call loads a list, shows the dialog and settles the changes.
 */
#include "editing/LehrmittelausleiheEditForm.h"

#include "editing/LehrmittelausleiheEditFrame.h"

TLehrmittelausleiheEditForm::TLehrmittelausleiheEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TLehrmittelausleiheEditFrame(user, this)) {
    setObjectName(QStringLiteral("LehrmittelausleiheEditForm"));
    setWindowTitle(QStringLiteral("Lehrmittelausleihen"));
    SetFrame(FFrame);
    SetBefehleMitRecht();
    resize(400, 343);
    setMinimumSize(400, 300);
}

void TLehrmittelausleiheEditForm::Anzeigen(TLehrmittelausleihenListe* AValue, const QString& ACaption, int cHelpID,
                                           IUserInteraction* user) {
    TLehrmittelausleiheEditForm form(user);
    form.setWindowTitle(ACaption);
    form.FFrame->SetHelpContext(cHelpID);
    form.FFrame->SetLehrmittelausleihenListe(AValue);
    form.exec();
    // Reached however the dialog was closed, while the form and its frame still exist.
    form.InhaltAbschliessen();
}
