#pragma once
// TFach: a subject of the school's subject catalogue (TSchule::Faecher): name, official code, category, whether
// the school offers it, its place in the school's order of subjects and whether it has a subject conference.
// Subjects are never removed from the database: a deleted subject stays in the list in posDeleted.
#include "model/BaseObject.h"
#include "model/ModelTypes.h"

#include <memory>

class TFachFachkonferenzteilnahmeRefListe;
Q_MOC_INCLUDE("model/FachFachkonferenzteilnahmeRefListe.h")

class TFach : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TFachKategorie Kategorie READ Kategorie WRITE SetKategorie)
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(QString Kennzahl READ Kennzahl WRITE SetKennzahl)
    Q_PROPERTY(bool Ausgewaehlt READ Ausgewaehlt WRITE SetAusgewaehlt)
    Q_PROPERTY(bool StatRel READ StatRel WRITE SetStatRel)
    Q_PROPERTY(int Fachfolge READ Fachfolge WRITE SetFachfolge)
    Q_PROPERTY(bool Fachkonferenz READ Fachkonferenz WRITE SetFachkonferenz)
    Q_PROPERTY(TFachFachkonferenzteilnahmeRefListe* FachkonferenzTeilnehmerRef READ FachkonferenzTeilnehmerRef)

public:
    // fkSonstige, offered, not relevant for the statistics, no subject conference, an empty reference list.
    Q_INVOKABLE TFach();
    ~TFach() override;

    TFachKategorie Kategorie() const { return FKategorie; }
    // ERangeError "Der Wert %d liegt außerhalb des gültigen Bereichs für eine Fachkategorie." above fkIslam.
    void SetKategorie(TFachKategorie value);
    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    QString Kennzahl() const { return FKennzahl; }
    void SetKennzahl(const QString& value);
    bool Ausgewaehlt() const { return FAusgewaehlt; }
    void SetAusgewaehlt(bool value);
    bool StatRel() const { return FStatRel; }
    void SetStatRel(bool value);
    int Fachfolge() const { return FFachfolge; }
    void SetFachfolge(int value);
    bool Fachkonferenz() const { return FFachkonferenz; }
    void SetFachkonferenz(bool value);
    TFachFachkonferenzteilnahmeRefListe* FachkonferenzTeilnehmerRef() const {
        return FFachkonferenzTeilnehmerRef.get();
    }

    QString Caption() const override { return FBezeichnung; }
    // Not relevant for the statistics, code and name blank, category fkSonstige.
    bool IsEmpty() const override;
    // A code that another subject of the owning subject list has too (trimmed, a to z as capitals; deleted ones
    // included) adds one error per pair under "Kennzahl"; unless marked for deletion, a name and a code are
    // required. True when errors is empty.
    bool IsValid(TtiObjectErrors& errors) const override;
    // The base object's save; then each subject-conference membership that a reference of the subject deleted
    // (the reference now posDeleted) and that the application's school years hold in memory is set posDeleted
    // there too, so that saving its branch later does not try to write the row again.
    void Save() override;

    std::unique_ptr<TFach> Clone() const { return CloneAs<TFach>(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    TFachKategorie FKategorie = fkSonstige;
    QString FBezeichnung;
    QString FKennzahl;
    bool FAusgewaehlt = true;
    bool FStatRel = false;
    int FFachfolge = 0;
    bool FFachkonferenz = false;
    std::unique_ptr<TFachFachkonferenzteilnahmeRefListe> FFachkonferenzTeilnehmerRef;
};
