#pragma once
// TAnzahlPanel: one panel of the list frames: a small caption and, below it from left to right, the total, the
// female icon with the number of women, "/", the male icon with the number of men. The labels are named by the
// frame (lblAnzahlSchueler ...), so that tests and the frame find them.
#include <QtWidgets/QFrame>

class QHBoxLayout;
class QLabel;

class TAnzahlPanel : public QFrame {
    Q_OBJECT

public:
    // The names of the three labels; the icons carry the image indexes of the common image list.
    TAnzahlPanel(const QString& name, const QString& caption, const QString& gesamt, const QString& weiblich,
                 const QString& maennlich, int bildWeiblich, int bildMaennlich, QWidget* parent);

    void Setze(int gesamt, int weiblich, int maennlich);
    // A widget aligned right of the counts (the panel becomes its parent).
    void AddRight(QWidget* widget);

private:
    QHBoxLayout* FAussen;
    QLabel* FGesamt;
    QLabel* FWeiblich;
    QLabel* FMaennlich;
};
