#include "MySQLTestSupport.h"

#include "opf/OpfException.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QMap>

namespace verko::test {
namespace {

QStringList& Ran() {
    static QStringList ran;
    return ran;
}

// Stands in for a visitor class of the table: notes its name when it runs on the start object.
class TVisRecorder : public TtiVisitor {
public:
    explicit TVisRecorder(QString name = QString()) : FName(std::move(name)) {}

protected:
    bool AcceptsObject() override { return Depth() == 0; }
    void Execute(TtiObject*) override { Ran() << FName; }

private:
    QString FName;
};

QStringList Group(const char* group) {
    QStringList names;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        if (QString::fromLatin1(row.GroupName) == QLatin1String(group))
            names << row.ClassName;
    return names;
}

TEST(RegVisitorsTest, TableHoldsEveryGroupWithItsCount) {
    EXPECT_EQ(VisitorRegistrations().size(), 232u);
    const QMap<QString, int> expected{{"StandardTask_Read", 84},    {"StandardTask_Save", 105},
                                      {"StandardTask_ReadPK", 6},   {"StandardTask_ReadThis", 1},
                                      {"BezeichnungTask_Read", 5},  {"GruppeTaskRead", 1},
                                      {"BezeichnungTask_Save", 6},  {"SelectTask_ReadPK", 1},
                                      {"IdentTask_ReadNext", 1},    {"IdentTask_Read", 2},
                                      {"IdentTask_Write", 2},       {"FindenSchuelerTask_Read", 1},
                                      {"FindenLehrerTask_Read", 1}, {"FindenVerantwortlicheTask_Read", 1},
                                      {"BenutzerTask_Read", 6},     {"BenutzerTask_Write", 9}};
    QMap<QString, int> counts;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        ++counts[QString::fromLatin1(row.GroupName)];
    EXPECT_EQ(counts, expected);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QStringList names = Group(it.key().toLatin1().constData());
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
            << "a class twice in " << it.key().toStdString();
    }
}

// The statement order a save relies on: parents first, inserts and updates before deletions, children deleted
// first, the picture row last among the person rows, neighbouring schools at the very end.
TEST(RegVisitorsTest, SaveOrderPutsParentsFirstAndDeletionsLast) {
    const QStringList save = Group("StandardTask_Save");
    EXPECT_EQ(save.first(), "TVisSchulformVorgaben_Create");
    EXPECT_EQ(save.mid(save.size() - 3),
              QStringList({"TVisNachBarSchule_Delete", "TVisNachBarSchule_Update", "TVisNachBarSchule_Create"}));
    const std::pair<const char*, const char*> before[] = {
        {"TVisAttributTyp_Update", "TVisAttributTyp_Create"}, {"TVisSchuljahr_Create", "TVisSchulgliederung_Create"},
        {"TVisSchulgliederung_Create", "TVisKurs_Create"},    {"TVisPerson_Create", "TVisBild_Create"},
        {"TVisPerson_Create", "TVisSchueler_Create"},         {"TVisSchueler_Create", "TVisJahrgangsdaten_Create"},
        {"TVisJGDSonderpaed_Create", "TVisLandIso_Delete"},   {"TVisJahrgangsdaten_Delete", "TVisGruppe_Delete"},
        {"TVisGruppe_Delete", "TVisSchulgliederung_Delete"},  {"TVisSchulgliederung_Delete", "TVisSchuljahr_Delete"},
        {"TVisSchueler_Delete", "TVisPerson_DeletePhysical"}, {"TVisPerson_DeleteLogical", "TVisBild_Delete"},
    };
    for (const auto& [first, second] : before)
        EXPECT_LT(save.indexOf(first), save.indexOf(second)) << first << " before " << second;
    const QStringList read = Group("StandardTask_Read");
    EXPECT_EQ(read.first(), "TVisSchulformVorgabensListe_Read");
    EXPECT_EQ(read.last(), "TVisGruppenJGDListe_Read");
    EXPECT_TRUE(read.contains("TVisHerkuenfteListe_Read") &&
                Group("BezeichnungTask_Read").first() == "TVisHerkuenfteListe_Read");
    EXPECT_EQ(Group("IdentTask_Write"), QStringList({"TVisIdent_Update", "TVisIdent_Create"}));
    EXPECT_EQ(Group("BezeichnungTask_Save").mid(4),
              QStringList({"TVisKennzahlBezeichnung_Delete", "TVisBezeichnung_Delete"}));
}

// Factories added in any order run in the table's order; classes without a factory are left out and listed.
TEST(RegVisitorsTest, RegisteredInTableOrderSkippingMissingClasses) {
    MySQLTestDatabase db;
    TVisitorFactoryRegistry registry;
    for (const char* name : {"TVisGruppe_Read", "TVisOrt_Read", "TVisHerkuenfteListe_Read", "TVisSchule_Read",
                             "TVisAttributTyp_Read", "TVisIdent_Create"})
        registry.Add(name, [name = QString::fromLatin1(name)] { return std::make_unique<TVisRecorder>(name); });
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    RegisterVisitorsFrom(registry, manager);

    struct Case {
        const char* group;
        QStringList ran;
    } cases[] = {
        {"StandardTask_Read",
         {"TVisSchule_Read", "TVisAttributTyp_Read", "TVisHerkuenfteListe_Read", "TVisOrt_Read", "TVisGruppe_Read"}},
        {"bezeichnungtask_read", {"TVisHerkuenfteListe_Read"}},
        {"GruppeTaskRead", {"TVisGruppe_Read"}},
        {"IdentTask_Write", {"TVisIdent_Create"}},
    };
    for (const Case& c : cases) {
        Ran().clear();
        TtiObject object;
        manager.Execute(c.group, object);
        EXPECT_EQ(Ran(), c.ran) << c.group;
    }
    TtiObject object;
    EXPECT_THROW(manager.Execute("IdentTask_Read", object), EtiOPFProgrammerException) << "a group without classes";

    const QStringList missing = MissingVisitorClasses(registry);
    QSet<QString> distinct;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        distinct.insert(row.ClassName);
    EXPECT_EQ(missing.size(), distinct.size() - 6);
    EXPECT_EQ(missing.first(), "TVisSchulformVorgabensListe_Read");
    EXPECT_FALSE(missing.contains("TVisGruppe_Read"));
    EXPECT_TRUE(missing.contains("TVisIdent_Update"));
}

TEST(RegVisitorsTest, TypedFactoryMustCarryItsClassName) {
    TVisitorFactoryRegistry registry;
    EXPECT_THROW(registry.Add<TVisRecorder>("TVisPerson_Read"), EtiOPFProgrammerException);
    EXPECT_FALSE(registry.Contains("TVisPerson_Read"));
    const QString own = TVisRecorder().ClassName();
    registry.Add<TVisRecorder>(own);
    ASSERT_TRUE(registry.Contains(own));
    EXPECT_EQ((*registry.Find(own))()->ClassName(), own);
}

} // namespace
} // namespace verko::test
