#pragma once
// TFilterSkripte: the application's record filter and the statements it gives each list kind. While the filter is
// active, the read visitors of branches, groups, year records and enrolments and the counts run its statements in
// place of their own. TApplicationData owns one and answers its questions through the functions of the same names.
#include <QtCore/QString>
#include <memory>

class TFilter;

class TFilterSkripte {
public:
    TFilterSkripte();
    ~TFilterSkripte();
    TFilterSkripte(const TFilterSkripte&) = delete;
    TFilterSkripte& operator=(const TFilterSkripte&) = delete;

    TFilter& Filter() { return *FFilter; }
    bool FilterAktiv() const;
    void SetFilterAktiv(bool value);

    // The filter's script of each list kind (the list's own parameters, SchuljahrId ..., are bound by the caller, the
    // filter's by TFilter::BindParams); empty while the filter is inactive, so that no caller runs the statement of a
    // filter the user switched off.
    QString GetFilterSchulgliederung() const;
    QString GetFilterGruppen() const;
    QString GetFilterGruppeNull() const;
    QString GetFilterJahrgangsdaten() const;
    QString GetFilterSchuelerOhnegruppe() const;
    QString GetFilterKursJahrgangsdaten() const;
    QString GetFilterKursBelegungCount() const;
    QString GetFilterKursBelegungCount2() const;
    QString GetFilterSchuelerFotosLoeschen() const;
    // The fixed conditions that drop pupils away today, whether or not the filter is active.
    static QString GetFilterBefristeteVorgaenge_Schuljahr();
    static QString GetFilterBefristeteVorgaenge_SchulGliederung();
    static QString GetFilterBefristeteVorgaenge_SchulGliederung_Gruppe();
    static QString GetFilterBefristeteVorgaenge_Gruppe();
    static QString GetFilterBefristeteVorgaenge_Kurs();
    static QString GetFilterBefristeteVorgaenge_Kurs2();

private:
    std::unique_ptr<TFilter> FFilter;
};
