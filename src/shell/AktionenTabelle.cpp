/*
 * Creates commands that carry their numbers as dynamic properties and records them in creation
 * order; the owner owns them, the table only keeps pointers.
 */
#include "shell/AktionenTabelle.h"

#include "shell/ResDataModule.h"

#include <QtGui/QAction>

QAction* TAktionenTabelle::Neu(QObject* owner, const QString& name, const QString& caption, int tag, int helpContext,
                               int imageIndex) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    action->setProperty("Tag", tag);
    action->setProperty("HelpContext", helpContext);
    action->setProperty("ImageIndex", imageIndex);
    // Numbers outside the list, such as the default -1, give no icon.
    if (imageIndex >= 0 && imageIndex < TResDataModule::ilCommon().size())
        action->setIcon(TResDataModule::ilCommon().at(imageIndex));
    FAktionen << action;
    return action;
}
