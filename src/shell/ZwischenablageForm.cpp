/*
 * Shows lines in an editable memo and copies its current text to the clipboard on request. SetText
 * fills the memo, whose change signal leads to RenewScrollBar; resizing leads there too, so the
 * scroll bar follows both content and height.
 */
#include "shell/ZwischenablageForm.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

TZwischenablageForm::TZwischenablageForm(QWidget* owner)
    : TModalDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("ZwischenablageForm");
    setWindowTitle(QStringLiteral("Zwischenablage"));
    setSizeGripEnabled(true);

    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName("ElMemo");
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(FMemo, &QPlainTextEdit::textChanged, this, &TZwischenablageForm::RenewScrollBar);

    auto* kopieren = new QPushButton(QStringLiteral("Kopieren"), this);
    kopieren->setObjectName("btnKopieren");
    // Not a result button: a click only copies, so the user can edit and copy again.
    connect(kopieren, &QPushButton::clicked, this, &TZwischenablageForm::Kopieren);
    QPushButton* abbruch = AddResultButton(QStringLiteral("Abbruch"), "btnAbbruch", mrCancel);
    SetDefaultButton(kopieren);
    SetCancelButton(abbruch);
    SetInitialFocus(FMemo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(kopieren);
    buttons->addWidget(abbruch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
    resize(360, 200);
    // Applies the layout now, so the memo has its real height when text set before showing is
    // measured.
    layout->activate();
}

void TZwischenablageForm::resizeEvent(QResizeEvent* event) {
    TModalDialog::resizeEvent(event);
    RenewScrollBar();
}

void TZwischenablageForm::SetText(const QStringList& lines) {
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TZwischenablageForm::RenewScrollBar() {
    // Ten lines at 13 pixels need (10 + 2) * 13 = 156: a memo 156 high gets the bar, one of 157
    // does not. An empty memo still counts as one line.
    const int needed = (FMemo->document()->blockCount() + 2) * QFontInfo(FMemo->font()).pixelSize();
    FMemo->setVerticalScrollBarPolicy(needed >= FMemo->height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TZwischenablageForm::Kopieren() {
    QGuiApplication::clipboard()->setText(FMemo->toPlainText());
}
