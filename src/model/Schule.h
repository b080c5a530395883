#pragma once
// TSchule: the school. So far only what the school forms need of it: the presets of the school forms it runs,
// which it owns and saves with itself.
#include "model/BaseObject.h"
#include "model/SchulformVorgabensListe.h"

class TSchule : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(TSchulformVorgabensListe* SchulformVorgaben READ SchulformVorgaben)

public:
    Q_INVOKABLE TSchule();
    ~TSchule() override;

    TSchulformVorgabensListe* SchulformVorgaben() const { return FSchulformVorgaben.get(); }

protected:
    void AssignClassProps(const TtiObject& source) override;

private:
    std::unique_ptr<TSchulformVorgabensListe> FSchulformVorgaben;
};
