#pragma once
// TGruppe: a class or teaching group of one school branch. So far only what the branch reads and writes of it:
// name, grade level, class-unit kind and the pupils' year records it owns.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TAktiveJahrgangsdatenListe;
class TSchulgliederung;
Q_MOC_INCLUDE("model/AktiveJahrgangsdatenListe.h")

class TGruppe : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(TAktiveJahrgangsdatenListe* Jahrgangsdaten READ Jahrgangsdaten)
    Q_PROPERTY(int Jahrgangsstufe READ Jahrgangsstufe WRITE SetJahrgangsstufe)
    Q_PROPERTY(TKlassenverbandArt Klassenverbandart READ Klassenverbandart WRITE SetKlassenverbandart)

public:
    // Grade level 1, kvaSEK1, an empty year-record list owned by the group.
    Q_INVOKABLE TGruppe();
    ~TGruppe() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    TAktiveJahrgangsdatenListe* Jahrgangsdaten() const { return FJahrgangsdaten.get(); }
    int Jahrgangsstufe() const { return FJahrgangsstufe; }
    void SetJahrgangsstufe(int value);
    TKlassenverbandArt Klassenverbandart() const { return FKlassenverbandart; }
    void SetKlassenverbandart(TKlassenverbandArt value);

    // The parent: the branch whose group list holds the group; nullptr without one.
    TSchulgliederung* GetSchulgliederung() const;

    QString Caption() const override { return FBezeichnung; }

private:
    QString FBezeichnung;
    std::unique_ptr<TAktiveJahrgangsdatenListe> FJahrgangsdaten;
    int FJahrgangsstufe = 1;
    TKlassenverbandArt FKlassenverbandart = kvaSEK1;
};
