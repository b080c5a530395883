#pragma once
// TFilterMenuModul: the main window's filter commands over the stored-filter dialog, table `filter` and the
// program's report module.
#include "shell/FilterMenuModul.h"
#include "shell/MessageBoxUserInteraction.h"

class TFilterMenuModul : public IFilterMenuModul {
public:
    bool FilterWaehlen(QWidget* owner, QString& name) override;
    bool FilterAktivieren(const QString& name) override;
    void FilterDeaktivieren() override;

private:
    TMessageBoxUserInteraction FMeldungen;
};
