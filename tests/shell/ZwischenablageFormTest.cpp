#include "shell/ZwischenablageForm.h"
#include "DialogTestSupport.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QPlainTextEdit>

namespace {

using verko::test::Child;
using verko::test::Click;
using verko::test::OnModal;

TEST(ZwischenablageForm, EditedLinesAreCopiedAndTheDialogStaysOpen) {
    const QStringList address = {"Familie Muster", "Lindenweg 3", "50667 Köln"};
    OnModal([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Zwischenablage");
        auto* memo = Child<QPlainTextEdit>(d, "ElMemo");
        EXPECT_EQ(memo->toPlainText(), "Familie Muster\nLindenweg 3\n50667 Köln");
        memo->setPlainText("Herrn Max Muster\nLindenweg 3\n50667 Köln");
        Click(d, "btnKopieren");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Herrn Max Muster\nLindenweg 3\n50667 Köln");
        Click(d, "btnAbbruch");
    });
    TZwischenablageForm form;
    form.SetText(address);
    EXPECT_EQ(form.exec(), mrCancel);
}

TEST(ZwischenablageForm, ScrollBarOnlyWhenTheLinesDoNotFit) {
    TZwischenablageForm form;
    form.show();
    form.SetText({"eine Zeile"});
    EXPECT_EQ(form.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    form.SetText(QStringList(40, "Zeile"));
    EXPECT_EQ(form.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

} // namespace
