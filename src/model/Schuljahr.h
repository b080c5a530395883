#pragma once
// TSchuljahr: a school year, the root of the school structure (school year > branches > groups and courses). It
// holds its name (17/18, 2017/2018), the running-year flag and its branches. The start year, parsed from the
// name, orders the years and switches the rules that changed with school year 2011/12.
//
// The branch list belongs to the year and stays unread (posEmpty) until it is read itself
// (TSchulgliederungsListe::Read); reading the years never reads it.
#include "model/BaseObject.h"

#include <memory>

class TSchulgliederungsListe;
Q_MOC_INCLUDE("model/SchulgliederungsListe.h")

class TSchuljahr : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(TSchulgliederungsListe* Schulgliederungen READ Schulgliederungen)
    Q_PROPERTY(bool Aktuell READ Aktuell WRITE SetAktuell)
    Q_PROPERTY(int Schuljahr READ GetSchuljahr)
    Q_PROPERTY(int Schuljahr4 READ GetSchuljahr4)

public:
    // Empty name, not running, an empty branch list owned by the year.
    Q_INVOKABLE TSchuljahr();
    ~TSchuljahr() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    bool Aktuell() const { return FAktuell; }
    void SetAktuell(bool value);
    TSchulgliederungsListe* Schulgliederungen() const { return FSchulgliederungen.get(); }

    // The start year as the name gives it (2017 for 17/18 and for 2017/2018, 201 for 201/202); -1 for an empty
    // name or one that does not parse.
    int GetSchuljahr() const;
    // The start year with four digits; 0 when it cannot be formed.
    int GetSchuljahr4() const;

    // The start year of a name; ESchulgliederungBezeichnungError when the name is not of the form
    // YY[YY]/YY[YY] (blanks allowed around the slash, anything after the end year ignored).
    static int TranslateBezeichnung(const QString& bezeichnung);
    // 0 to 99 become 19xx from 70 on, else 20xx; 1000 to 9999 stay; every other value gives 0.
    static int Jahr4Stellen(int jahr);

    QString Caption() const override { return FBezeichnung; }
    // Unless marked for deletion: a name is required, must parse and must not share its start year with another
    // year of the application's list as it stands (one error under "Bezeichnung").
    bool IsValid(TtiObjectErrors& errors) const override;
    // A new year whose start year another year of the application's list has is refused (Exception naming that
    // year). A running year first takes the flag from every other year of the application's school-year list, saving
    // each of them on its own, then saves itself. The other years are saved before this one: when this save
    // fails they stay saved without the flag.
    void Save() override;

    std::unique_ptr<TSchuljahr> Clone() const { return CloneAs<TSchuljahr>(); }

protected:
    // The branch list, unless the copy is flat.
    void AssignClassProps(const TtiObject& source) override;

private:
    QString FBezeichnung;
    std::unique_ptr<TSchulgliederungsListe> FSchulgliederungen;
    bool FAktuell = false;
};
