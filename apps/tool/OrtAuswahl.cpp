/*
 * Fills a combo box with one item per place, the identifier stored as item data, and turns the
 * selection back into that identifier.
 */
#include "tool/OrtAuswahl.h"

#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "tool/ToolDatenModul.h"

TOrtAuswahl::TOrtAuswahl(QWidget* parent) : QComboBox(parent) {
    setObjectName("lcbOrt");
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30);
}

void TOrtAuswahl::Laden(TToolDatenModul& daten, IUserInteraction& user) {
    clear();
    try {
        for (const TOrtEintrag& ort : daten.HoleOrtsListe())
            addItem(ort.Text, ort.Id);
    } catch (const Exception& e) {
        clear();
        user.Error(QString(), e.Message());
    }
    // A combo box selects the first item added to it by itself, so the selection is taken back.
    setCurrentIndex(-1);
}

int TOrtAuswahl::OrtId() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}
