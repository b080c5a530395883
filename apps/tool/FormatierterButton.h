#pragma once
// A large button of the start page whose caption is formatted text ("<b>Titel</b><br>Beschreibung"): a label
// inside the button draws it, the button takes the clicks, the focus and the keys.
#include <QtWidgets/QPushButton>

class QLabel;

class TFormatierterButton : public QPushButton {
    Q_OBJECT

public:
    TFormatierterButton(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QLabel* FLabel;
};
