#pragma once
// TFortschrittanz: the download progress form of the updater (no cancel). A transfer drives it through WorkBegin,
// Work and WorkEnd, or the updater sets the labels itself; the caller sets caption and heading.
#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;

class TFortschrittanz : public QDialog {
    Q_OBJECT

public:
    explicit TFortschrittanz(QWidget* owner = nullptr);

    QLabel* Label3() const { return FLabel3; } // bold
    QLabel* Label4() const { return FLabel4; }
    QLabel* Label5() const { return FLabel5; }
    QProgressBar* Fortschritt() const { return FBar; }

    // The full amount of the transfer: "0" in Label3, the amount / 1000 ("%5.2f") in Label5.
    void WorkBegin(qint64 amount);
    // The amount so far in Label3 and in per cent of the full amount in Label4; repaints at once.
    void Work(qint64 amount);
    void WorkEnd();

    qint64 ProgressMax() const { return FProgressMax; }
    qint64 Step() const { return FStep; }

    void reject() override {} // no cancel

private:
    QLabel* FLabel3;
    QLabel* FLabel4;
    QLabel* FLabel5;
    QProgressBar* FBar;
    qint64 FProgressMax = 1;
    qint64 FStep = 1;
};
