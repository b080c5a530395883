#pragma once
// TSchulform: an entry of the state's catalogue of school types. The school chooses the forms it runs by keeping
// a preset (TSchulformVorgaben) for each; a form is chosen (Ausgewaehlt) while the school holds a preset for it
// that is not deleted. Deleting a form marks its row deleted; the form stays in the list.
#include "model/BaseObject.h"

class TSchulform : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(int Kennzahl READ Kennzahl WRITE SetKennzahl)
    Q_PROPERTY(QString Kuerzel READ Kuerzel WRITE SetKuerzel)
    Q_PROPERTY(bool StatRel READ StatRel WRITE SetStatRel)

public:
    Q_INVOKABLE TSchulform();
    ~TSchulform() override;

    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value);
    int Kennzahl() const { return FKennzahl; }
    void SetKennzahl(int value);
    QString Kuerzel() const { return FKuerzel; }
    void SetKuerzel(const QString& value);
    bool StatRel() const { return FStatRel; }
    void SetStatRel(bool value);

    // Whether the application data's school holds a preset for this form that is not deleted (reads the school
    // when it has not been read yet).
    bool Ausgewaehlt() const;

    QString Caption() const override { return FKuerzel; }
    // Empty texts, code 0, not relevant for the statistics and not chosen.
    bool IsEmpty() const override;
    // Does not empty errors and runs no check of the framework: a code that another form of the owning list has
    // too is reported once per message, whatever the state; unless marked for deletion, the designation and the
    // short name are required.
    bool IsValid(TtiObjectErrors& errors) const override;

    std::unique_ptr<TSchulform> Clone() const { return CloneAs<TSchulform>(); }

private:
    QString FBezeichnung;
    int FKennzahl = 0;
    QString FKuerzel;
    bool FStatRel = false;
};
