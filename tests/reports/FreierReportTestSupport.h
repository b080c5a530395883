#pragma once
// Rows without a server, fixed text widths and a printer of fixed page for the list report's tests.
#include "base/Exception.h"
#include "base/ViewValueText.h"
#include "reports/FreierReport.h"
#include "reports/ReportDrucker.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <vector>

namespace verko::test {

// The texts of one page in insertion order.
inline QStringList Texte(const tSeite& seite) {
    QStringList texte;
    for (int i = 0; i < seite.pl().Count(); ++i)
        if (const auto* text = dynamic_cast<const tPaintText*>(&seite.pl().Item(i)))
            texte << text->fText;
    return texte;
}

// A table of rows behind the list report's data interface; an unknown field raises as the data layer does.
class TTestReportDaten : public IReportDaten {
public:
    TTestReportDaten(QStringList fields, std::vector<QVariantList> rows)
        : FFields(std::move(fields)), FRows(std::move(rows)) {}
    bool Active() const override { return FActive; }
    void Open() override {
        FActive = true;
        FRow = 0;
        ++OpenCount;
    }
    void Close() override { FActive = false; }
    void First() override { FRow = 0; }
    void Next() override { ++FRow; }
    bool Eof() const override { return !FActive || FRow >= int(FRows.size()); }
    int FieldIndex(const QString& name) const override {
        for (int i = 0; i < FFields.size(); ++i)
            if (FFields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QVariant FieldValue(const QString& name) const override {
        const int index = FieldIndex(name);
        if (index < 0)
            throw Exception(QStringLiteral("TSqlQuery: field \"%1\" not found").arg(name));
        return Eof() ? QVariant() : FRows[std::size_t(FRow)].value(index);
    }
    QString FieldText(const QString& name) const override { return ViewValueText(FieldValue(name)); }

    int OpenCount = 0;

private:
    QStringList FFields;
    std::vector<QVariantList> FRows;
    bool FActive = false;
    int FRow = 0;
};

// Every character as wide as the font's point size, bold ones a fifth wider.
class TFesteTextMessung : public ITextMessung {
public:
    int TextWidth(const TPageFont& font, const QString& text) const override {
        return int(text.size() * font.PointSize * (font.Bold ? 1.2 : 1.0) + 0.999);
    }
};

// The printer without a device (A4 at 600 dpi: 4961 x 7016 pixels portrait) measuring with fixed widths.
class TTestDrucker : public TReportDrucker {
public:
    const ITextMessung& Canvas() const override { return FMessung; }

private:
    TFesteTextMessung FMessung;
};

// GruppeID, Nachname and Rufname rows: `count` pupils, the group changing after the counts in `gruppen`.
inline std::vector<QVariantList> Schueler(const std::vector<int>& gruppen) {
    std::vector<QVariantList> rows;
    for (std::size_t g = 0; g < gruppen.size(); ++g)
        for (int i = 0; i < gruppen[g]; ++i)
            rows.push_back({qlonglong(g + 1), QStringLiteral("Name%1").arg(rows.size() + 1, 3, 10, QLatin1Char('0')),
                            QStringLiteral("R%1").arg(g + 1)});
    return rows;
}

inline QStringList SchuelerFelder() {
    return {QStringLiteral("GruppeID"), QStringLiteral("Nachname"), QStringLiteral("Rufname")};
}

} // namespace verko::test
