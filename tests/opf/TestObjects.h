#pragma once
// Small framework classes for the framework's own tests: a parent that owns one child object and a list of
// items and refers to an item it does not own (a reference property); a derived parent that adds one more child. Their
// setters do not mark dirty (that convention, and its guard while assigning, belong to the model's base object).
#include "opf/ObjectList.h"
#include "opf/OidPrinter.h"

namespace verko::test {

class TTestItem : public TtiObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Nummer READ Nummer WRITE SetNummer)
    Q_PROPERTY(TtiObject* Back READ Back)

public:
    Q_INVOKABLE TTestItem() = default;
    explicit TTestItem(const QString& name) : FName(name) {}

    QString Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    int Nummer() const { return FNummer; }
    void SetNummer(int value) { FNummer = value; }
    // A pointer back up the tree, declared as a child, so that a walk meets a cycle (null unless a test sets it).
    TtiObject* Back() const { return FBack; }
    void SetBack(TtiObject* object) { FBack = object; }
    QString Caption() const override { return FName; }

private:
    QString FName;
    int FNummer = 0;
    TtiObject* FBack = nullptr;
};

class TTestItemList : public TtiObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TTestItemList() = default;
    TTestItem* Items(int index) const { return static_cast<TTestItem*>(TtiObjectList::Items(index)); }
    TTestItem* Add(std::unique_ptr<TTestItem> item) {
        return static_cast<TTestItem*>(TtiObjectList::Add(std::move(item)));
    }
    TtiTypedIterator<TTestItem> begin() const { return {this, 0}; }
    TtiTypedIterator<TTestItem> end() const { return {this, Count()}; }
};

class TTestParent : public TtiObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TTestItem* Child READ Child)
    Q_PROPERTY(TTestItemList* Liste READ Liste)
    Q_PROPERTY(TTestItem* Ref READ Ref STORED false)

public:
    Q_INVOKABLE TTestParent() : FChild(MakeOwned<TTestItem>()), FListe(MakeOwned<TTestItemList>()) {}

    QString Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    TTestItem* Child() const { return FChild.get(); }
    TTestItemList* Liste() const { return FListe.get(); }
    // A reference: not owned, never freed here.
    TTestItem* Ref() const { return FRef; }
    void SetRef(TTestItem* item) { FRef = item; }

protected:
    void AssignClassProps(const TtiObject& source) override {
        const auto& parent = static_cast<const TTestParent&>(source);
        FChild->Assign(*parent.FChild);
        FListe->Assign(*parent.FListe);
        FRef = parent.FRef;
    }

private:
    QString FName;
    std::unique_ptr<TTestItem> FChild;
    std::unique_ptr<TTestItemList> FListe;
    TTestItem* FRef = nullptr;
};

class TTestDerived : public TTestParent {
    Q_OBJECT
    Q_PROPERTY(TTestItem* Extra READ Extra)

public:
    Q_INVOKABLE TTestDerived() : FExtra(MakeOwned<TTestItem>()) {}
    TTestItem* Extra() const { return FExtra.get(); }

private:
    std::unique_ptr<TTestItem> FExtra;
};

} // namespace verko::test
