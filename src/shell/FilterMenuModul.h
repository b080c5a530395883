#pragma once
// What the main window's filter commands need of the stored filters and the report module, which live above the
// shell: the stored-filter dialog, and the report side of switching the application's filter on and off.
#include <QtCore/QString>

class QWidget;

class IFilterMenuModul {
public:
    virtual ~IFilterMenuModul() = default;
    // The stored-filter dialog over `owner`, given the chosen name; true only on its OK, with the choice in `name`.
    virtual bool FilterWaehlen(QWidget* owner, QString& name) = 0;
    // Loads the stored filter of that name into the application's filter and switches it on (the report view
    // built again over it, the report module's filter name set); the report module's session is closed afterwards
    // in any case. False, with the filter off, when no stored filter has the name.
    virtual bool FilterAktivieren(const QString& name) = 0;
    // The report side of switching the filter off: no filter name, the helper tables built again.
    virtual void FilterDeaktivieren() = 0;
};
