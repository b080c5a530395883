#pragma once
// TFach: a subject of the school's subject catalogue (TSchule::Faecher). So far only what the school and the
// courses read of it: name, category and whether the school offers it.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

class TFach : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TFachKategorie Kategorie READ Kategorie WRITE SetKategorie)
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(bool Ausgewaehlt READ Ausgewaehlt WRITE SetAusgewaehlt)

public:
    // fkSonstige, offered.
    Q_INVOKABLE TFach();
    ~TFach() override;

    TFachKategorie Kategorie() const { return FKategorie; }
    void SetKategorie(TFachKategorie value);
    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    bool Ausgewaehlt() const { return FAusgewaehlt; }
    void SetAusgewaehlt(bool value);

    QString Caption() const override { return FBezeichnung; }

private:
    TFachKategorie FKategorie = fkSonstige;
    QString FBezeichnung;
    bool FAusgewaehlt = true;
};
