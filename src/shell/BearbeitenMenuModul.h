#pragma once
// What the main window needs of the Edit-menu module: its catalogue commands for the menus "&Bearbeiten",
// "&Lernmittelausleihe" and "&Statistik", and their rights pass. The module itself lives above the shell.
#include <QtCore/QList>

class IRechteProvider;
class QAction;

class IBearbeitenMenuModul {
public:
    virtual ~IBearbeitenMenuModul() = default;
    // In menu order; a null entry is a separator.
    virtual QList<QAction*> BearbeitenMenuActions() const = 0;
    virtual QList<QAction*> LernmittelausleiheMenuActions() const = 0;
    virtual QList<QAction*> StatistikMenuActions() const = 0;
    // Every command of the module, also those no menu shows.
    virtual QList<QAction*> Actions() const = 0;
    virtual void CheckRechte(const IRechteProvider* rechte) = 0;
};
