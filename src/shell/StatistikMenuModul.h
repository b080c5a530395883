#pragma once
// What the main window needs of the statistics module: the commands of its menu "&Statistik" and their rights
// pass. The module itself lives above the shell.
#include <QtCore/QList>

class IRechteProvider;
class QAction;

class IStatistikMenuModul {
public:
    virtual ~IStatistikMenuModul() = default;
    // In menu order; a null entry is a separator.
    virtual QList<QAction*> StatistikMenuActions() const = 0;
    virtual void CheckRechte(const IRechteProvider* rechte) = 0;
};
