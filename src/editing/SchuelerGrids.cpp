#include "editing/SchuelerGrids.h"

#include "editing/AdressenGrid.h"
#include "editing/AenderungenWeitergabe.h"
#include "editing/KontakteGrid.h"
#include "editing/VerantwortlicheGrid.h"
#include "model/Schueler.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

void Einsetzen(QWidget& bereich, QWidget* grid, int hoehe) {
    QLayout* layout = bereich.layout();
    if (!layout)
        layout = new QVBoxLayout(&bereich);
    grid->setMinimumHeight(hoehe);
    layout->addWidget(grid);
}

} // namespace

TSchuelerGrids::TSchuelerGrids(QWidget& adressenBereich, QWidget& kontakteBereich, QWidget& verantwortlicheBereich,
                               TFrameZugang zugang)
    : FZugang(std::move(zugang)) {
    FAdressen = new TAdressenGrid(TAdressenGrid::agSchueler, &adressenBereich);
    FKontakte = new TKontakteGrid(*this, &kontakteBereich);
    FVerantwortliche = new TVerantwortlicheGrid(*this, FKontakte, &verantwortlicheBereich);
    Einsetzen(adressenBereich, FAdressen, 96);
    Einsetzen(kontakteBereich, FKontakte, 96);
    Einsetzen(verantwortlicheBereich, FVerantwortliche, 76);
}

TSchuelerGrids::~TSchuelerGrids() = default;

TSchueler* TSchuelerGrids::GridSchueler() const {
    return FZugang.Schueler ? FZugang.Schueler() : nullptr;
}

TGruppe* TSchuelerGrids::GridGruppe() const {
    return FZugang.Gruppe ? FZugang.Gruppe() : nullptr;
}

IMainView* TSchuelerGrids::GridMainView() const {
    return FZugang.MainView ? FZugang.MainView() : nullptr;
}

IUserInteraction& TSchuelerGrids::GridUser() {
    return FZugang.User();
}

void TSchuelerGrids::KontakteLayout() {
    if (FZugang.KontakteLayout)
        FZugang.KontakteLayout();
}

void TSchuelerGrids::FillGridAdressen() {
    FAdressen->SetPerson(GridSchueler());
    FAdressen->FillGridAdressen();
}

void TSchuelerGrids::FillGridKontakte() {
    FKontakte->FillGridKontakte();
}

void TSchuelerGrids::FillGridVerantwortliche() {
    FVerantwortliche->FillGridVerantwortliche();
}

void TSchuelerGrids::CheckRechte() {
    FAdressen->CheckRechte();
    FKontakte->CheckRechte();
    FVerantwortliche->CheckRechte();
}

void TSchuelerGrids::AenderungenWeitergebenAnbieten(const TSchueler& kopie) {
    TSchueler* schueler = GridSchueler();
    if (!schueler)
        return;
    TAenderungenWeitergabe weitergabe(*schueler, kopie, GridUser());
    weitergabe.Ausfuehren();
    if (weitergabe.VerantwortlicheGeaendert())
        FVerantwortliche->FillGridVerantwortliche();
    FKontakte->FillGridKontakte();
}
