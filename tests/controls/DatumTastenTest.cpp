// Dates typed key by key into the date spin boxes, as the user writes them: with the separators after full
// sections, with short sections ended by a separator, and without separators; then Enter.
#include "controls/DatumTasten.h"
#include "controls/EditLinks.h"
#include "support/UserInput.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QVBoxLayout>

namespace verko::test {
namespace {

TEST(DatumTastenTest, TheTypedDateIsTheDateOfTheBox) {
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    auto* feld = new QDateEdit(&fenster);
    feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DatumTastenWieGetippt(*feld);
    auto* zelle = new TMyDateTime(&fenster);
    layout->addWidget(feld);
    layout->addWidget(zelle);
    ShowActive(fenster);
    const struct {
        const char* getippt;
        QDate datum;
    } faelle[] = {
        {"31.07.2016", QDate(2016, 7, 31)}, {"31072016", QDate(2016, 7, 31)}, {"3.7.2016", QDate(2016, 7, 3)},
        {"01.8.2010", QDate(2010, 8, 1)},   {"1.08.2010", QDate(2010, 8, 1)}, {"24/12/2019", QDate(2019, 12, 24)},
    };
    for (const auto& f : faelle) {
        feld->setDate(QDate(2026, 12, 16));
        feld->clearFocus();
        feld->setFocus(Qt::TabFocusReason);
        TypeIntoFocus(QString::fromLatin1(f.getippt));
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_EQ(feld->date(), f.datum) << f.getippt << " in the spin box";

        zelle->SetDate(TDateTime::EncodeDate(2026, 12, 16));
        zelle->clearFocus();
        zelle->setFocus(Qt::TabFocusReason);
        TypeIntoFocus(QString::fromLatin1(f.getippt));
        KeyIntoFocus(Qt::Key_Return);
        EXPECT_EQ(zelle->Date().ToDate(), f.datum) << f.getippt << " in the cell's date";
    }
}

} // namespace
} // namespace verko::test
