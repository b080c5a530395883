#pragma once
// The report module of the operations tests: on its own test database, with a filter of the test's own and a
// filter environment that hides no leavers.
#include "db/SqlTestConnection.h"
#include "model/Filter.h"
#include "operations/FilterFelder.h"
#include "reports/ReportDatenModul.h"
#include "reports/ReportsTestSupport.h"
#include "support/TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace verko::test {

class OperationsReportModul {
public:
    OperationsReportModul() { modul.SetFilterD(&filter); }

    TestDatabase db;
    ReportFilterEnvironment environment;
    TFilter filter;
    TReportDatenModul modul{[this] { return SqlParamsFor(db); }};
};

// Two profiles and, for the name-or-text fields, two countries.
class FilterTestKatalog : public IFilterKatalog {
public:
    TFilterVorgaben Katalogwerte(const QString& feld) const override {
        if (feld == QLatin1String("JahrgangsdatenProfil"))
            return {{QStringLiteral("Musik"), 71}, {QStringLiteral("Sport"), 72}};
        return {};
    }
    QStringList Vorschlaege(const QString& feld) const override {
        if (feld == QLatin1String("SchuelerStaatsangehoerigkeit"))
            return {QStringLiteral("Deutschland"), QStringLiteral("Dänemark")};
        return {};
    }
};

// The widget's picture at its size when VERKO_SCREENSHOT names a folder: <folder>/<name>.png.
inline void OperationsScreenshot(QWidget& widget, const char* name) {
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        widget.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT") + QLatin1Char('/') + QLatin1String(name) +
                           QStringLiteral(".png"));
}

// A mouse click on the visual rectangle of the list's entry, as the user chooses it (the list must be shown).
inline void KlickeEintrag(QListWidget& liste, int zeile) {
    QListWidgetItem* item = liste.item(zeile);
    ASSERT_NE(item, nullptr) << liste.objectName().toStdString() << " row " << zeile;
    liste.scrollToItem(item);
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, Qt::NoModifier, liste.visualItemRect(item).center());
}

// The entries' texts of a list.
inline QStringList ListenTexte(const QListWidget& liste) {
    QStringList texte;
    for (int i = 0; i < liste.count(); ++i)
        texte << liste.item(i)->text();
    return texte;
}

} // namespace verko::test
