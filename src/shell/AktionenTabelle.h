#pragma once
// TAktionenTabelle: the main window's action table: every command it creates, with the right it needs as its Tag,
// its help id and image number as the properties "HelpContext" and "ImageIndex". The rights pass walks it; the
// command catalogue's test lists it.
#include <QtCore/QList>
#include <QtCore/QString>

class QAction;
class QObject;

class TAktionenTabelle {
public:
    // A command owned by `owner`, with the icon of its image number when the common images have one.
    QAction* Neu(QObject* owner, const QString& name, const QString& caption, int tag, int helpContext = 0,
                 int imageIndex = -1);
    const QList<QAction*>& Aktionen() const { return FAktionen; }

private:
    QList<QAction*> FAktionen;
};
