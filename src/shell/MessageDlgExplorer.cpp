/*
 * Reports a written file and offers its path or its folder. The two Melde functions build the text
 * and pass it to ZeigeMeldungMitPfad, which fills a dialog on the stack and runs it. The path
 * buttons read fFileName when clicked, so it must be set before exec.
 */
#include "shell/MessageDlgExplorer.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

constexpr int TextLeft = 24;

} // namespace

TMessageDlgExplorer::TMessageDlgExplorer(QWidget* owner) : TModalDialog(owner) {
    setObjectName("MessageDlgExplorer");
    FText = new QLabel(this);
    FText->setObjectName("lblText");
    // A path is shown as it stands, even when it holds characters that look like markup.
    FText->setTextFormat(Qt::PlainText);

    QPushButton* clipboard = AddResultButton(QStringLiteral("Pfad in Zwischenablage"), "btnZwischenablage", mrOk);
    QPushButton* explorer = AddResultButton(QStringLiteral("Im Explorer anzeigen"), "btnExplorer", mrOk);
    QPushButton* ok = AddResultButton(QStringLiteral("OK"), "btnOK", mrOk);
    // These slots run after the handler that AddResultButton connected first, so done(mrOk) has
    // already hidden the dialog. The object is still alive, because exec returns only after the
    // click has been dealt with.
    connect(clipboard, &QPushButton::clicked, this, &TMessageDlgExplorer::PfadInZwischenablage);
    connect(explorer, &QPushButton::clicked, this, &TMessageDlgExplorer::ImExplorerAnzeigen);
    SetDefaultButton(ok);
    // OK is also the cancel button: Escape gives mrOk here, while closing by the border still
    // gives mrCancel through reject.
    SetCancelButton(ok);
    SetInitialFocus(ok);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clipboard);
    buttons->addWidget(explorer);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TextLeft, 16, 12, 12);
    layout->addWidget(FText);
    layout->addSpacing(12);
    layout->addLayout(buttons);
}

void TMessageDlgExplorer::SetText(const QString& text) {
    FText->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A text 700 pixels wide asks for 700 + 2 * 24 = 748; a dialog that is already wider keeps its
// width.
void TMessageDlgExplorer::showEvent(QShowEvent* event) {
    TModalDialog::showEvent(event);
    // Long paths widen the dialog rather than being cut.
    resize(qMax(width(), FText->sizeHint().width() + 2 * TextLeft), height());
}

void TMessageDlgExplorer::PfadInZwischenablage() {
    QGuiApplication::clipboard()->setText(fFileName);
}

void TMessageDlgExplorer::ImExplorerAnzeigen() {
    // The desktop's file manager opens the folder; when it is gone, nothing visible happens.
    const QFileInfo folder(QFileInfo(fFileName).absolutePath());
    // Only the folder must exist, the file itself need not: for C:/Export/daten.csv the folder
    // C:/Export is tested and opened.
    if (!fFileName.isEmpty() && folder.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

int ZeigeMeldungMitPfad(QWidget* owner, const QString& text, const QString& caption, int helpContext,
                        const QString& fileName) {
    TMessageDlgExplorer dialog(owner);
    dialog.SetText(text);
    dialog.SetFileName(fileName);
    dialog.setWindowTitle(caption);
    dialog.SetHelpContext(helpContext);
    return dialog.exec();
}

int MeldeExportErfolgreich(QWidget* owner, const QString& caption, const QString& fileName, int helpContext) {
    return ZeigeMeldungMitPfad(owner, QStringLiteral("Die Daten wurden erfolgreich exportiert:\r\n%1").arg(fileName),
                               caption, helpContext, fileName);
}

int MeldeExportMitFotosErfolgreich(QWidget* owner, const QString& caption, const QString& fileName, int helpContext) {
    return ZeigeMeldungMitPfad(owner,
                               QStringLiteral("Die Daten und Fotos wurden erfolgreich exportiert:\r\n%1").arg(fileName),
                               caption, helpContext, fileName);
}
