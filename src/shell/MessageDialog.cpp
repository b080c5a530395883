/*
 * Shows a list of messages, either modally or as a running log. Both constructors go through
 * Build, which lays out memo and panel and adds OK only on request, so that a derived dialog can
 * bring its own buttons. Execute fills the dialog and runs it, and showEvent then fits the height
 * to the text. AddLine, AddLines and Clear change the memo of a dialog already on screen and
 * process events so that the change is seen.
 */
#include "shell/MessageDialog.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int ClientWidth = 600;
constexpr int ClientHeight = 384;
constexpr int PanelHeight = 41;

Qt::WindowFlags BorderIcons() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint;
}

} // namespace

TfoMessageDialog::TfoMessageDialog(QWidget* owner) : TModalDialog(owner, BorderIcons()) {
    Build(true);
}

TfoMessageDialog::TfoMessageDialog(QWidget* owner, bool withOkButton) : TModalDialog(owner, BorderIcons()) {
    Build(withOkButton);
}

void TfoMessageDialog::Build(bool withOkButton) {
    setObjectName("foMessageDialog");
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName("memMessages");
    FMemo->setReadOnly(true);
    FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Low enough for the height rule of short lists.
    FMemo->setMinimumHeight(QFontInfo(FMemo->font()).pixelSize());

    FPanel = new QWidget(this);
    FPanel->setObjectName("Panel1");
    FPanel->setFixedHeight(PanelHeight);
    auto* panelLayout = new QHBoxLayout(FPanel);
    panelLayout->setContentsMargins(8, 4, 8, 4);
    panelLayout->addStretch(1);
    if (withOkButton) {
        QPushButton* ok = AddResultButton(QStringLiteral("OK"), "btnOK", mrOk);
        AddPanelButton(ok);
        SetDefaultButton(ok);
        SetInitialFocus(ok);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FMemo, 1);
    layout->addWidget(FPanel);
    resize(ClientWidth, ClientHeight);
}

void TfoMessageDialog::AddPanelButton(QPushButton* button) {
    FPanel->layout()->addWidget(button);
}

void TfoMessageDialog::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    const int fontHeight = QFontInfo(FMemo->font()).pixelSize();
    const int lines = FMemo->document()->blockCount();
    // The height only shrinks: with a 13 pixel font and the 41 pixel panel, 3 lines give 41 + 13 *
    // 5 = 106, while 25 lines would need 392 and stay at 384. Blocks are counted, not wrapped
    // rows, so a long line counts once. An empty memo still has one block.
    resize(width(), qMin(height(), FPanel->height() + fontHeight * (lines + 2)));
}

void TfoMessageDialog::SetText(const QString& text) {
    // Windows line ends become single ones before the text is split into the blocks that showEvent
    // counts.
    FMemo->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

int TfoMessageDialog::Execute(const QString& text, const QString& caption, int helpContext) {
    SetText(text);
    setWindowTitle(caption);
    SetHelpContext(helpContext);
    return exec();
}

void TfoMessageDialog::AddLine(const QString& line) {
    FMemo->appendPlainText(line);
    // Runs all waiting events, not just the repaint, so a click on a button is also handled before
    // this returns.
    QCoreApplication::processEvents();
}

void TfoMessageDialog::AddLines(const QStringList& lines) {
    for (const QString& line : lines)
        FMemo->appendPlainText(line);
    // Events are processed once for the whole batch, not after each line.
    QCoreApplication::processEvents();
}

void TfoMessageDialog::Clear() {
    FMemo->clear();
    QCoreApplication::processEvents();
}

int ZeigeMeldungsliste(QWidget* owner, const QStringList& lines, const QString& caption, int helpContext) {
    return ZeigeMeldungstext(owner, lines.join(QLatin1Char('\n')), caption, helpContext);
}

int ZeigeMeldungstext(QWidget* owner, const QString& text, const QString& caption, int helpContext) {
    TfoMessageDialog dialog(owner);
    return dialog.Execute(text, caption, helpContext);
}
