/*
 * Resizes each visible column to its contents and leaves hidden ones out, so their stored width is
 * not touched.
 */
#include "shell/BaumSpaltenAnpassen.h"

#include "controls/ObjectAwareListTree.h"

#include <QtWidgets/QHeaderView>

void BaumSpaltenAnpassen(TObjectAwareVirtualIdTree& tree) {
    QHeaderView* header = tree.header();
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section))
            tree.resizeColumnToContents(section);
}
