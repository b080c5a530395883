#pragma once
// A tiny domain for the base-object tests: a person owns a list of addresses and refers to a catalogue entry it
// does not own (by default the first entry of a catalogue, as a pupil's default nationality); a catalogue entry
// owns a list of its own. Setters mark dirty, as every domain setter does.
#include "base/Exception.h"
#include "model/BaseObject.h"
#include "model/BaseObjectList.h"

namespace verko::test {

class TTestAdresse : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Strasse READ Strasse WRITE SetStrasse)

public:
    Q_INVOKABLE TTestAdresse() = default;
    QString Strasse() const { return FStrasse; }
    void SetStrasse(const QString& value) {
        FStrasse = value;
        SetDirty(true);
    }
    QString Caption() const override { return FStrasse; }
    bool IsValid(TtiObjectErrors& errors) const override {
        const int before = errors.Count();
        if (FStrasse.isEmpty())
            errors.Add(QStringLiteral("Straße fehlt (%1)").arg(OID().AsString()), 1);
        if (FStrasse.startsWith(' '))
            errors.Add(QStringLiteral("Straße beginnt mit Leerzeichen (%1)").arg(OID().AsString()), 2);
        return errors.Count() == before;
    }

private:
    QString FStrasse;
};

class TTestAdressen : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TTestAdressen() = default;
    TTestAdresse* Items(int index) const { return static_cast<TTestAdresse*>(TtiObjectList::Items(index)); }
    TTestAdresse* Add(std::unique_ptr<TTestAdresse> item) {
        return static_cast<TTestAdresse*>(TtiObjectList::Add(std::move(item)));
    }
};

class TTestKatalogEintrag : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Bezeichnung READ Bezeichnung WRITE SetBezeichnung)
    Q_PROPERTY(TTestAdressen* Details READ Details)

public:
    Q_INVOKABLE TTestKatalogEintrag() : FDetails(MakeOwned<TTestAdressen>()) {}
    QString Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& value) {
        FBezeichnung = value;
        SetDirty(true);
    }
    TTestAdressen* Details() const { return FDetails.get(); }

private:
    QString FBezeichnung;
    std::unique_ptr<TTestAdressen> FDetails;
};

class TTestKatalog : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TTestKatalog() = default;
    TTestKatalogEintrag* Items(int index) const {
        return static_cast<TTestKatalogEintrag*>(TtiObjectList::Items(index));
    }
    // The catalogue the application data would hold; a test fills it.
    static TTestKatalog*& Global() {
        static TTestKatalog* katalog = nullptr;
        return katalog;
    }
};

class TTestPerson : public TBaseObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TTestAdressen* Adressen READ Adressen)
    Q_PROPERTY(TTestKatalogEintrag* Konfession READ Konfession STORED false)

public:
    Q_INVOKABLE TTestPerson() : FAdressen(MakeOwned<TTestAdressen>()) {}
    QString Name() const { return FName; }
    void SetName(const QString& value) {
        FName = value;
        SetDirty(true);
    }
    TTestAdressen* Adressen() const { return FAdressen.get(); }
    // A reference: the set entry, else the catalogue's first one.
    TTestKatalogEintrag* Konfession() const {
        if (FKonfession)
            return FKonfession;
        TTestKatalog* katalog = TTestKatalog::Global();
        return katalog && katalog->Count() > 0 ? katalog->Items(0) : nullptr;
    }
    void SetKonfession(TTestKatalogEintrag* entry) {
        FKonfession = entry;
        SetDirty(true);
    }
    QString Caption() const override { return FName; }
    // A copy from a source with this set fails half-way, as the copy of a broken subtree would.
    bool FailAssign = false;

protected:
    void AssignClassProps(const TtiObject& source) override {
        const auto& person = static_cast<const TTestPerson&>(source);
        if (person.FailAssign)
            throw Exception(QStringLiteral("Kopie gescheitert"));
        if (!IsAssignFlat())
            FAdressen->Assign(*person.FAdressen);
        FKonfession = person.FKonfession;
    }

private:
    QString FName;
    std::unique_ptr<TTestAdressen> FAdressen;
    TTestKatalogEintrag* FKonfession = nullptr;
};

} // namespace verko::test
