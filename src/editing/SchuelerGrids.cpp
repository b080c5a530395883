#include "editing/SchuelerGrids.h"

#include "editing/AdressenGrid.h"
#include "editing/KontakteGrid.h"
#include "editing/VerantwortlicheGrid.h"
#include "model/AenderungenWeitergabe.h"
#include "model/Schueler.h"

#include <algorithm>
#include <initializer_list>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

// `hoehe` 0: the grid takes the room left below it.
void Einsetzen(QWidget& bereich, QWidget* grid, int hoehe, int minimum) {
    QLayout* layout = bereich.layout();
    if (!layout)
        layout = new QVBoxLayout(&bereich);
    grid->setMinimumHeight(minimum);
    if (hoehe > 0)
        grid->setFixedHeight(hoehe);
    layout->addWidget(grid);
}

} // namespace

TSchuelerGrids::TSchuelerGrids(QWidget& adressenBereich, QWidget& kontakteBereich, QWidget& verantwortlicheBereich,
                               TFrameZugang zugang)
    : FZugang(std::move(zugang)) {
    FAdressen = new TAdressenGrid(TAdressenGrid::agSchueler, &adressenBereich);
    FAdressen->SetUserInteraction(&FZugang.User());
    FKontakte = new TKontakteGrid(*this, &kontakteBereich);
    FVerantwortliche = new TVerantwortlicheGrid(*this, FKontakte, &verantwortlicheBereich);
    // The address and contact grids keep their heights (the contacts' grows with its rows); the guardians take
    // what is left, so all three stay in sight.
    Einsetzen(adressenBereich, FAdressen, 96, 96);
    Einsetzen(kontakteBereich, FKontakte, 96, 96);
    Einsetzen(verantwortlicheBereich, FVerantwortliche, 0, 76);
    // Tab goes on to the next control of the page, not to the next row.
    for (QAbstractItemView* grid : std::initializer_list<QAbstractItemView*>{FAdressen, FKontakte, FVerantwortliche})
        grid->setTabKeyNavigation(false);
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
    // Four contacts fit; each further one adds a row, five at most, and the guardians below move down with it.
    const int zeilen = FKontakte->model() ? FKontakte->model()->rowCount() : 0;
    const int zeilenHoehe = std::max(19, FKontakte->verticalHeader()->defaultSectionSize());
    // 96 pixels are four rows of the original's font; with the font here the four rows, the frame and the
    // header must fit whole, so none of them is cut.
    const QHeaderView* kopf = FKontakte->horizontalHeader();
    const int kopfHoehe = kopf->isHidden() ? 0 : kopf->sizeHint().height();
    const int vierZeilen = 4 * zeilenHoehe + kopfHoehe + 2 * FKontakte->frameWidth();
    FKontakte->setFixedHeight(std::max(96, vierZeilen) + std::clamp(zeilen - 4, 0, 5) * zeilenHoehe);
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
