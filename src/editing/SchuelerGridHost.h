#pragma once
// ISchuelerGridHost: what the contact and guardian grids of the pupil frame's page 0 need of the frame: the pupil
// shown, the group of year-record mode, the main window (its Save command), the user and the page layout that
// follows the number of contacts. The frame implements it; the grids never hold the frame itself.
class IMainView;
class IUserInteraction;
class TGruppe;
class TSchueler;

class ISchuelerGridHost {
public:
    virtual ~ISchuelerGridHost() = default;
    // The pupil shown; nullptr when the frame is empty.
    virtual TSchueler* GridSchueler() const = 0;
    // The group of the year record in year-record mode, nullptr in pupil mode.
    virtual TGruppe* GridGruppe() const = 0;
    virtual IMainView* GridMainView() const = 0;
    virtual IUserInteraction& GridUser() = 0;
    // After the contact grid was filled or grew: the heights and positions of the contact and guardian grids.
    virtual void KontakteLayout() = 0;
};
