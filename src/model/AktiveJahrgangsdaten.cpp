#include "model/AktiveJahrgangsdaten.h"

#include "model/AktiveBelegung.h"
#include "model/BelegungenListe.h"
#include "model/FachVorgabe.h"
#include "model/Gruppe.h"
#include "model/ObjectHelpers.h"

TAktiveJahrgangsdaten::TAktiveJahrgangsdaten() = default;

TAktiveJahrgangsdaten::~TAktiveJahrgangsdaten() = default;

void TAktiveJahrgangsdaten::SetJahrgangsstufeKombi(int value) {
    FJahrgangsstufe = value;
    SetDirty(true);
}

TGruppe* TAktiveJahrgangsdaten::GetGruppe() const {
    return qobject_cast<TGruppe*>(GetParent(*this));
}

void TAktiveJahrgangsdaten::FachvorgabeDurchsetzen(const TFachVorgabe& vorgabe) {
    if (vorgabe.FachId().IsNull() || vorgabe.Deleted())
        return;
    TBelegungenListe& belegungen = *Belegungen();
    if (belegungen.ObjectState() == posEmpty)
        belegungen.Read();
    bool erstesBelegt = false;
    bool zweitesBelegt = false;
    for (const TBelegung* belegung : belegungen) {
        if (belegung->Deleted() || belegung->FachId().IsNull() || belegung->FachId() != vorgabe.FachId())
            continue;
        erstesBelegt = erstesBelegt || belegung->Von() == 1;
        zweitesBelegt = zweitesBelegt || belegung->Bis() == 2;
    }
    const int von = vorgabe.Von() == 1 && !erstesBelegt ? 1 : 2;
    const int bis = vorgabe.Bis() == 2 && !zweitesBelegt ? 2 : 1;
    if (bis < von)
        return;
    std::unique_ptr<TAktiveBelegung> neu = CreateNew<TAktiveBelegung>();
    neu->SetFachId(vorgabe.FachId());
    // Bis first: the new enrolment starts as 1 to 2, and Von must not be clamped by the old Bis.
    neu->SetBis(bis);
    neu->SetVon(von);
    neu->SetFremdsprachenTyp(vorgabe.FremdsprachenTyp());
    belegungen.Add(std::move(neu));
}

std::unique_ptr<TAktiveJahrgangsdaten> TAktiveJahrgangsdaten::JahrgangsdatenVersetzen(const TJahrgangsdaten& source,
                                                                                      TGruppe& zielGruppe,
                                                                                      TJahrgangsdatenStatus status,
                                                                                      TVersetzungsOptionen optionen) {
    Q_UNUSED(source);
    Q_UNUSED(status);
    Q_UNUSED(optionen);
    std::unique_ptr<TAktiveJahrgangsdaten> neu = CreateNew<TAktiveJahrgangsdaten>();
    neu->SetStatus(jgdsNormal);
    neu->SetKlassenverbandart(zielGruppe.Klassenverbandart());
    neu->SetJGDStufe(zielGruppe.Jahrgangsstufe());
    return neu;
}

void TAktiveJahrgangsdaten::AssignClassProps(const TtiObject& source) {
    TJahrgangsdaten::AssignClassProps(source);
    const auto& quelle = static_cast<const TAktiveJahrgangsdaten&>(source);
    fJGDStufe = quelle.fJGDStufe;
    fKlassenverbandart = quelle.fKlassenverbandart;
}
