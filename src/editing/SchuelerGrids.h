#pragma once
// TSchuelerGrids: the address, contact and guardian grids of the pupil frame's page 0, placed into the frame's
// three containers, and the offer of the pupil's changes to the family at the frame's save. The frame hands in
// what the grids need of it (ISchuelerGridHost through functions); the grids are children of the containers.
#include "editing/SchuelerGridHost.h"

#include <functional>

class QWidget;
class TAdressenGrid;
class TKontakteGrid;
class TVerantwortlicheGrid;

class TSchuelerGrids : public ISchuelerGridHost {
public:
    struct TFrameZugang {
        std::function<TSchueler*()> Schueler;
        std::function<TGruppe*()> Gruppe;
        std::function<IMainView*()> MainView;
        std::function<IUserInteraction&()> User;
        // Layout steps after the contact grid changed; none: nothing.
        std::function<void()> KontakteLayout;
    };

    TSchuelerGrids(QWidget& adressenBereich, QWidget& kontakteBereich, QWidget& verantwortlicheBereich,
                   TFrameZugang zugang);
    ~TSchuelerGrids() override;

    TAdressenGrid& Adressen() const { return *FAdressen; }
    TKontakteGrid& Kontakte() const { return *FKontakte; }
    TVerantwortlicheGrid& Verantwortliche() const { return *FVerantwortliche; }

    void FillGridAdressen();
    void FillGridKontakte();
    void FillGridVerantwortliche();
    // The rights rule over the three grids' commands.
    void CheckRechte();
    // Step 3.1 of the pupil's save: the address and name changes against the comparison copy offered to the family
    // (only for a dirty pupil), then the grids show what changed.
    void AenderungenWeitergebenAnbieten(const TSchueler& kopie);

    // ISchuelerGridHost
    TSchueler* GridSchueler() const override;
    TGruppe* GridGruppe() const override;
    IMainView* GridMainView() const override;
    IUserInteraction& GridUser() override;
    void KontakteLayout() override;

private:
    TFrameZugang FZugang;
    TAdressenGrid* FAdressen;
    TKontakteGrid* FKontakte;
    TVerantwortlicheGrid* FVerantwortliche;
};
