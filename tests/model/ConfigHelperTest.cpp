// Saved field lists and photo file-name configurations on a settings store, with the widgets played by lists.
#include "model/ConfigHelper.h"
#include "db/SqlTestConnection.h"
#include "model/Config.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace verko::test {
namespace {

// Records the entries the helper puts in, in order. The list is public so that a case can also
// plant old entries before a fill.
class TKombi : public IKonfigComboBox {
public:
    void Clear() override { items.clear(); }
    void AddItem(const QString& text) override { items << text; }
    QStringList items;
};

// Each text stays paired with its check mark in one vector, so a moved field takes its mark along.
class TFeldListe : public IFeldCheckListBox {
public:
    explicit TFeldListe(const QStringList& texts) {
        for (const QString& text : texts)
            items.emplace_back(text, false);
    }
    int Count() const override { return int(items.size()); }
    QString ItemText(int index) const override { return items[std::size_t(index)].first; }
    bool Checked(int index) const override { return items[std::size_t(index)].second; }
    void SetChecked(int index, bool checked) override { items[std::size_t(index)].second = checked; }
    // The position `to` counts in the list after the item has been taken out. MoveItem(3, 0) turns
    // Name, Vorname, Geburts datum, Klasse, Ort into Klasse, Name, Vorname, Geburts datum, Ort.
    // The item is copied first because erase destroys it. Neither index is checked.
    void MoveItem(int from, int to) override {
        const auto item = items[std::size_t(from)];
        items.erase(items.begin() + from);
        items.insert(items.begin() + to, item);
    }
    // Only adds marks: items checked earlier stay checked, and a text that is not in the list
    // changes nothing.
    void Check(const QString& text) {
        for (auto& item : items)
            item.second = item.second || item.first == text;
    }
    // "Name" for a checked item, "(Name)" for an unchecked one.
    QString Shown() const {
        QStringList shown;
        for (const auto& [text, checked] : items)
            shown << (checked ? text : '(' + text + ')');
        return shown.join(' ');
    }
    std::vector<std::pair<QString, bool>> items;
};

class ConfigHelperTest : public ::testing::Test {
protected:
    // The order of these members matters: the store takes its connection from the database, and
    // the helper is built on the store.
    TestDatabase FDb;
    tConfig FStore{SqlParamsFor(FDb), nullptr};
    TConfigHelper FHelper{FStore};
};

TEST_F(ConfigHelperTest, SavedFieldListsKeepTheirNamesSortedAndTheirFieldsInOrder) {
    FHelper.FeldList_Speichern(QStringLiteral("Zeugnis"), QStringLiteral("Listen"));
    FHelper.FeldList_Speichern(QStringLiteral("Adressen"), QStringLiteral("Listen"));
    // Differs from the first name only in case, so it must not become a second entry; the first
    // spelling is the one listed later.
    FHelper.FeldList_Speichern(QStringLiteral("zeugnis"), QStringLiteral("Listen"));
    TKombi kombi;
    // An entry from before the fill, which must be gone afterwards.
    kombi.items << QStringLiteral("alt");
    FHelper.KonfigList_FillCombobox(kombi, QStringLiteral("Listen"), QStringLiteral("- Neu -"));
    EXPECT_EQ(kombi.items, (QStringList{"- Neu -", "Adressen", "Zeugnis"}));
    FHelper.FeldList_Loeschen(QStringLiteral("Adressen"), QStringLiteral("Listen"));
    FHelper.KonfigList_FillCombobox(kombi, QStringLiteral("Listen"), QStringLiteral("- Neu -"));
    EXPECT_EQ(kombi.items, (QStringList{"- Neu -", "Zeugnis"}));

    const QStringList felder{"Name", "Vorname", "Geburts datum", "Klasse", "Ort"};
    TFeldListe gespeichert(felder);
    gespeichert.MoveItem(3, 0); // the user put Klasse first
    gespeichert.Check(QStringLiteral("Klasse"));
    gespeichert.Check(QStringLiteral("Geburts datum"));
    const QStringList zusatz{"Sortierung=Name"};
    // The list stands as Klasse, Name, Vorname, Geburts datum, Ort, with Klasse and Geburts datum
    // checked. Only the checked ones are stored, in list order, followed by the extra entries; the
    // name with a space gets quotes.
    FHelper.FeldList_Felder_Speichern(QStringLiteral("Zeugnis"), gespeichert, QStringLiteral("Listen"), &zusatz);
    EXPECT_EQ(FStore.GetAsString(QStringLiteral("Listen_Zeugnis")),
              QStringLiteral("Klasse;\"Geburts datum\";Sortierung=Name"));

    TFeldListe geladen(felder);
    // Ort is not in the saved list, so loading must take this mark away again.
    geladen.Check(QStringLiteral("Ort"));
    QStringList gelesen;
    FHelper.FeldList_Felder_Laden(QStringLiteral("Zeugnis"), geladen, QStringLiteral("Listen"), &gelesen);
    // Saved fields move to the front in their saved order, and the rest follow in their old order.
    // "Sortierung=Name" matches no field, so it comes back only through the raw list.
    EXPECT_EQ(geladen.Shown(), QStringLiteral("Klasse Geburts datum (Name) (Vorname) (Ort)"));
    EXPECT_EQ(gelesen, (QStringList{"Klasse", "Geburts datum", "Sortierung=Name"}));
}

TEST_F(ConfigHelperTest, ThePhotoFileNameConfigurationIsTheSelectedOnesList) {
    // The quotes around the date format and the True belong to the stored form; the getters must
    // return the values without them.
    FStore.SetAsStringList(
        QStringLiteral("FotoFilename_Standard"),
        {"Nachname", "Rufname", "Trennzeichen=_", "DatumFormat=\"yyyy-mm-dd\"", "Ausblenden=\"True\""});
    // Has neither Trennzeichen nor Ausblenden, so its case shows the fallbacks '-' and false.
    FStore.SetAsStringList(QStringLiteral("FotoFilename_Kurz"), {"Nachname", "DatumFormat=dd.mm.yy"});
    struct TCase {
        const char* selected;
        const char* desc;
        QChar trennzeichen;
        const char* datumFormat;
        bool ausblenden;
    } const cases[] = {
        {"FotoFilename_Standard", "Standard", '_', "yyyy-mm-dd", true},
        {"Kurz", "Kurz", '-', "dd.mm.yy", false},
        {"FotoFilename_Fehlt", "Fehlt", '-', "", false},
    };
    for (const TCase& c : cases) {
        // The selection may carry the prefix "FotoFilename_" or not; both find the same list. For
        // "Fehlt" there is no list, yet the description still comes from the name and the other
        // getters return their fallbacks.
        FStore.SetAsString(QStringLiteral("FotoFilename_Selected"), QString::fromUtf8(c.selected));
        EXPECT_EQ(FHelper.GetFotoFileNameDesc(), QString::fromUtf8(c.desc)) << c.selected;
        EXPECT_EQ(FHelper.GetTrennzeichen(), c.trennzeichen) << c.selected;
        EXPECT_EQ(FHelper.GetDatumFormat(), QString::fromUtf8(c.datumFormat)) << c.selected;
        EXPECT_EQ(FHelper.GetAusblenden(), c.ausblenden) << c.selected;
    }
    FStore.SetAsString(QStringLiteral("FotoFilename_Selected"), QStringLiteral("Standard"));
    EXPECT_EQ(FHelper.GetFotoFileNameStringList().first(), QStringLiteral("Nachname"));
}

} // namespace
} // namespace verko::test
