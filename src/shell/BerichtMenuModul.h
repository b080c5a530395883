#pragma once
// What the main window needs of the report module: the commands of its menu "B&ericht", the rights pass over the
// module's commands, and the report commands of the report menus. The module itself lives above the shell.
#include <QtCore/QList>

class IRechteProvider;
class QAction;
class QObject;
struct TBerichtEintrag;

class IBerichtMenuModul {
public:
    virtual ~IBerichtMenuModul() = default;
    // "Bericht anzeigen...", "Bericht erstellen...", "Vorschau-Datei öffnen...", in menu order.
    virtual QList<QAction*> BerichtMenuActions() const = 0;
    virtual void CheckRechte(const IRechteProvider* rechte) = 0;
    // The report command of a report entry (file, kind, photo export, identifiers, transport text), owned by owner;
    // its caption, enabling and help id follow the entry.
    virtual QAction* CreateAction(QObject* owner, const TBerichtEintrag& eintrag) = 0;
};
