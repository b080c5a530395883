#include "editing/DatumFelder.h"

#include "controls/DateEdit.h"

#include <QtCore/QObject>

void TDatumFelder::Hinzufuegen(TDateEdit& edit, const QString& feld, TSchreiber schreiber) {
    FFelder.push_back(std::make_unique<TFeld>(TFeld{&edit, feld, std::move(schreiber)}));
    TFeld* eintrag = FFelder.back().get();
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [eintrag] { eintrag->Offen = true; });
    QObject::connect(&edit, &TDateEdit::OnExit, &edit, [this, eintrag] { Schreiben(*eintrag); });
    QObject::connect(&edit, &QLineEdit::returnPressed, &edit, [this, eintrag] {
        if (eintrag->Edit->IsValidDate())
            Schreiben(*eintrag);
    });
    // Leaving with a bad text raises nothing: the red text stays, and the save roads name the field. So a
    // click on "Zurücksetzen" is never swallowed by the exit error.
    edit.OnInvalidDate = [](TDateEdit*) {};
}

void TDatumFelder::Schreiben(TFeld& feld) {
    if (!feld.Offen)
        return;
    feld.Offen = false;
    feld.Schreiber(feld.Edit->Date());
}

void TDatumFelder::Verwerfen() {
    for (const auto& feld : FFelder)
        feld->Offen = false;
}

bool TDatumFelder::Offen() const {
    for (const auto& feld : FFelder)
        if (feld->Offen)
            return true;
    return false;
}

bool TDatumFelder::Uebernehmen(IUserInteraction& user) {
    for (const auto& feld : FFelder)
        if (feld->Offen && !DatumPruefen(*feld->Edit, feld->Name, user))
            return false;
    for (const auto& feld : FFelder)
        Schreiben(*feld);
    return true;
}
