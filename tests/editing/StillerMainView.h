#pragma once
// A main window that asks nothing and counts nothing: for frame tests that only need a frame to have one (no auto
// save, every column hidden, a changed detail may be left).
#include "base/StringList.h"
#include "shell/MainView.h"

namespace verko::test {

class TStillerMainView : public IMainView {
public:
    void NewContentStored(IDetailView*) override {}
    void ContentStored(IDetailView*) override {}
    void SetClientCaption(const QString&) override {}
    QString GetClientCaption() override { return QString(); }
    TStringList& GetActiveColumns() override { return Columns; }
    bool GetAutoSave() override { return false; }
    bool CheckDetailViewModified() override { return true; }
    TStringList Columns;
};

} // namespace verko::test
