/*
 * Builds a small frameless window with one centred text that the caller can replace while it
 * waits; the text lives in the label alone, so SetText and Text work directly on it.
 */
#include "shell/BackupErfolgtForm.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TBackupErfolgtForm::TBackupErfolgtForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("BackupErfolgtForm");
    setWindowTitle(QStringLiteral("Datenwiederherstellung"));
    FText = new QLabel(QStringLiteral("Bitte warten..."), this);
    FText->setObjectName("lblText");
    FText->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FText);
    setMinimumSize(260, 80);
}

void TBackupErfolgtForm::SetText(const QString& text) {
    FText->setText(text);
}

QString TBackupErfolgtForm::Text() const {
    return FText->text();
}
