#pragma once
// TBaseBenutzerList: the base of the user, role and right lists and of tBenutzer itself (a user is a framework
// list that never holds items). Reads and saves through the groups of TBaseBenutzer, without a right check.
#include "model/BaseBenutzer.h"
#include "model/BaseObjectList.h"

class TBaseBenutzerList : public TBaseObjectList {
    Q_OBJECT

public:
    Q_INVOKABLE TBaseBenutzerList();
    ~TBaseBenutzerList() override;

    void Read() override;
    void Save() override;
    // Ignored while Assign runs: the copy writes the properties through their setters, and a copy of an unsaved
    // object must neither change its state nor ask the generator for an identifier.
    void SetDirty(bool value) override;
    void Assign(const TtiObject& source) override;

private:
    bool FInAssignment = false;
};
