/*
 * Runs the catalogue frame as a modal dialog. Anzeigen builds the form on the stack, fills it and
 * settles the contents after closing; the form keeps no list itself, as its list accessors forward
 * to FFrame.
 */
#include "editing/BezeichnungEditForm.h"

#include "editing/BezeichnungEditFrame.h"
#include "model/BezeichnungenListe.h"

#include <QtGui/QAction>

TBezeichnungEditForm::TBezeichnungEditForm(IUserInteraction* user, QWidget* parent)
    : TKatalogEditForm(user, parent), FFrame(new TBezeichnungEditFrame(user, this)) {
    setObjectName(QStringLiteral("BezeichnungEditForm"));
    SetFrame(FFrame);
    resize(442, 343);
    setMinimumSize(400, 300);
}

// InhaltAbschliessen runs after exec however the dialog was closed, and before the form and its
// frame are destroyed. Qt bounds the width by the minimum size: -1 keeps 442, 500 is taken, 300
// becomes 400.
void TBezeichnungEditForm::Anzeigen(TBezeichnungenListe* AValue, TKennzahlBezeichnungenListe* ASchluessValue,
                                    const QString& ACaption, bool cNeuErlauben, int cHelpID, int AWidth,
                                    IUserInteraction* user) {
    TBezeichnungEditForm form(user);
    if (AWidth != -1)
        form.resize(AWidth, form.height());
    form.setWindowTitle(ACaption);
    form.SetBezeichnungenListe(AValue);
    form.SetSchluessBezeichnungenListe(ASchluessValue);
    form.SetNeuErlauben(cNeuErlauben);
    form.FFrame->SetHelpContext(cHelpID);
    form.exec();
    form.InhaltAbschliessen();
}

TBezeichnungenListe* TBezeichnungEditForm::BezeichnungenListe() const {
    return FFrame->BezeichnungenListe();
}

void TBezeichnungEditForm::SetBezeichnungenListe(TBezeichnungenListe* value) {
    FFrame->SetBezeichnungenListe(value);
}

TKennzahlBezeichnungenListe* TBezeichnungEditForm::SchluessBezeichnungenListe() const {
    return FFrame->SchluessBezeichnungenListe();
}

void TBezeichnungEditForm::SetSchluessBezeichnungenListe(TKennzahlBezeichnungenListe* value) {
    FFrame->SetSchluessBezeichnungenListe(value);
}

// Hides the action but leaves the lists alone; the flag is kept for NeuErlauben().
void TBezeichnungEditForm::SetNeuErlauben(bool value) {
    fNeuErlauben = value;
    FFrame->NeuerEintrag().setVisible(value);
}
