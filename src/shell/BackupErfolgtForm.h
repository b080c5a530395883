#pragma once
// TBackupErfolgtForm: the wait window while a restore runs ("Bitte warten...").
#include <QtWidgets/QDialog>

class QLabel;

class TBackupErfolgtForm : public QDialog {
    Q_OBJECT

public:
    explicit TBackupErfolgtForm(QWidget* owner = nullptr);
    void SetText(const QString& text);
    QString Text() const;
    // No key closes it: the restore it waits for takes it away when it ends.
    void reject() override {}

private:
    QLabel* FText;
};
