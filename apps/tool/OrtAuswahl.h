#pragma once
// The drop-down list "&Ort" of the place and street changes: the place list of the tool's data module, read anew
// each time its tab is shown, with nothing chosen.
#include <QtWidgets/QComboBox>

class IUserInteraction;
class TToolDatenModul;

class TOrtAuswahl : public QComboBox {
    Q_OBJECT

public:
    explicit TOrtAuswahl(QWidget* parent = nullptr);

    // Reads the places anew; nothing is chosen afterwards. A failure to read is shown and leaves the list empty.
    void Laden(TToolDatenModul& daten, IUserInteraction& user);
    // The chosen place's identifier, 0 when none is chosen.
    int OrtId() const;
};
