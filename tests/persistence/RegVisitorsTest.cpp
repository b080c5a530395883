/*
 * Checks the table that lists the visitor classes by group, and the order of work that follows
 * from it. Some tests read the table alone and compare counts, positions or the whole list. Others
 * put recorders behind the class names, let RegisterVisitorsFrom fill the program's visitor
 * manager and run a group, after which Ran() holds the names in the order they ran. The fixture at
 * the end works on the test server instead: it saves pupils and rebuilds the sequence of changed
 * tables from the SQL log. Ran() is shared between the tests, so it has to be cleared before each
 * run.
 */
#include "CatalogueDbTest.h"
#include "MySQLTestSupport.h"
#include "support/SchulnummerOption.h"

#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "opf/OpfException.h"
#include "persistence/RegVisitors.h"

#include <QtCore/QMap>

namespace verko::test {
namespace {

// The recorders are made by the factories, out of the test's reach, so they leave their names in
// this one list that lives as long as the program.
QStringList& Ran() {
    static QStringList ran;
    return ran;
}

// Stands in for a visitor class of the table: notes its name when it runs on the start object.
class TVisRecorder : public TtiVisitor {
public:
    // The default name lets TypedFactoryMustCarryItsClassName create a recorder without arguments.
    explicit TVisRecorder(QString name = QString()) : FName(std::move(name)) {}

protected:
    // Depth 0 is the start object itself, so a recorder does not note its name again for objects
    // below it.
    bool AcceptsObject() override { return Depth() == 0; }
    void Execute(TtiObject*) override { Ran() << FName; }

private:
    QString FName;
};

// Collects the class names of one group in table order. Upper and lower case count here, and an
// unknown group gives an empty list, on which first() and last() must not be called.
QStringList Group(const char* group) {
    QStringList names;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        if (QString::fromLatin1(row.GroupName) == QLatin1String(group))
            names << row.ClassName;
    return names;
}

TEST(RegVisitorsTest, TableHoldsEveryGroupWithItsCount) {
    // 234 is the sum of the counts below: 85 and 105 for the standard read and save, and 44 for
    // the other fifteen groups. A new registration changes this number, its group's count and
    // kErwartet.
    EXPECT_EQ(VisitorRegistrations().size(), 234u);
    const QMap<QString, int> expected{{"StandardTask_Read", 85},    {"StandardTask_Save", 105},
                                      {"StandardTask_ReadPK", 6},   {"StandardTask_ReadThis", 1},
                                      {"BezeichnungTask_Read", 5},  {"GruppeTaskRead", 1},
                                      {"BezeichnungTask_Save", 6},  {"SelectTask_ReadPK", 1},
                                      {"IdentTask_ReadNext", 1},    {"IdentTask_Read", 2},
                                      {"IdentTask_Write", 2},       {"FindenSchuelerTask_Read", 1},
                                      {"FindenLehrerTask_Read", 1}, {"FindenVerantwortlicheTask_Read", 1},
                                      {"BenutzerTask_Read", 6},     {"BenutzerTask_Write", 9},
                                      {"BelegungenTask_Read", 1}};
    // Missing keys start at 0 when counted up. A group that is not expected adds a key of its own
    // and so fails the comparison too.
    QMap<QString, int> counts;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        ++counts[QString::fromLatin1(row.GroupName)];
    EXPECT_EQ(counts, expected);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QStringList names = Group(it.key().toLatin1().constData());
        // A set drops repeats, so equal sizes mean that no class stands twice within the group.
        // The same class in two groups is allowed: TVisGruppe_Read is in StandardTask_Read and in
        // GruppeTaskRead.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
            << "a class twice in " << it.key().toStdString();
    }
}

// The statement order a save relies on: parents first, inserts and updates before deletions, children deleted
// first, the picture row last among the person rows, neighbouring schools at the very end.
TEST(RegVisitorsTest, SaveOrderPutsParentsFirstAndDeletionsLast) {
    const QStringList save = Group("StandardTask_Save");
    EXPECT_EQ(save.first(), "TVisSchulformVorgaben_Create");
    // With 105 names this is the part from index 102 on. The neighbouring schools are the
    // exception to inserts before deletions: they delete first and insert last.
    EXPECT_EQ(save.mid(save.size() - 3),
              QStringList({"TVisNachBarSchule_Delete", "TVisNachBarSchule_Update", "TVisNachBarSchule_Create"}));
    // Pairs that must keep their relative order, whatever is registered between them. The
    // attribute type is a special case, with its update ahead of its insert, while school, subject
    // and place insert first.
    const std::pair<const char*, const char*> before[] = {
        {"TVisAttributTyp_Update", "TVisAttributTyp_Create"}, {"TVisSchuljahr_Create", "TVisSchulgliederung_Create"},
        {"TVisSchulgliederung_Create", "TVisKurs_Create"},    {"TVisPerson_Create", "TVisBild_Create"},
        {"TVisPerson_Create", "TVisSchueler_Create"},         {"TVisSchueler_Create", "TVisJahrgangsdaten_Create"},
        {"TVisJGDSonderpaed_Create", "TVisLandIso_Delete"},   {"TVisJahrgangsdaten_Delete", "TVisGruppe_Delete"},
        {"TVisGruppe_Delete", "TVisSchulgliederung_Delete"},  {"TVisSchulgliederung_Delete", "TVisSchuljahr_Delete"},
        {"TVisSchueler_Delete", "TVisPerson_DeletePhysical"}, {"TVisPerson_DeleteLogical", "TVisBild_Delete"},
    };
    // A second name that is not in the list has index -1 and fails here. Whether all the names are
    // present is settled by the full comparison with kErwartet further down.
    for (const auto& [first, second] : before)
        EXPECT_LT(save.indexOf(first), save.indexOf(second)) << first << " before " << second;
    const QStringList read = Group("StandardTask_Read");
    EXPECT_EQ(read.first(), "TVisSchulformVorgabensListe_Read");
    EXPECT_EQ(read.last(), "TVisGruppenJGDListe_Read");
    // This class is registered for two tasks, so that the origins are read by the standard read
    // and also at the head of the designations.
    EXPECT_TRUE(read.contains("TVisHerkuenfteListe_Read") &&
                Group("BezeichnungTask_Read").first() == "TVisHerkuenfteListe_Read");
    EXPECT_EQ(Group("IdentTask_Write"), QStringList({"TVisIdent_Update", "TVisIdent_Create"}));
    // Index 4 skips the two inserts and two updates, which leaves the deletions at the end of the
    // six names.
    EXPECT_EQ(Group("BezeichnungTask_Save").mid(4),
              QStringList({"TVisKennzahlBezeichnung_Delete", "TVisBezeichnung_Delete"}));
}

// Factories added in any order run in the table's order; classes without a factory are left out and listed.
TEST(RegVisitorsTest, RegisteredInTableOrderSkippingMissingClasses) {
    // Not used by name below, but it lives until the end of the test and so spans the runs of the
    // manager.
    MySQLTestDatabase db;
    TVisitorFactoryRegistry registry;
    // Deliberately not in table order: TVisGruppe_Read is added first, yet it has to run last of
    // the five in StandardTask_Read. A result in the order of adding would therefore be noticed.
    for (const char* name : {"TVisGruppe_Read", "TVisOrt_Read", "TVisHerkuenfteListe_Read", "TVisSchule_Read",
                             "TVisAttributTyp_Read", "TVisIdent_Create"})
        registry.Add(name, [name = QString::fromLatin1(name)] { return std::make_unique<TVisRecorder>(name); });
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    RegisterVisitorsFrom(registry, manager);

    // The expected names are those of the six added classes that belong to the group. One group is
    // written in lower case, because the manager has to find it regardless of case, and
    // TVisHerkuenfteListe_Read has to run in both of its groups.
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
        // Without this the names of the previous case would still be in the list.
        Ran().clear();
        TtiObject object;
        manager.Execute(c.group, object);
        EXPECT_EQ(Ran(), c.ran) << c.group;
    }
    TtiObject object;
    // The table has two classes for this group, but neither was given a factory. Running such a
    // group counts as a programming error and is not passed over as a run without work.
    EXPECT_THROW(manager.Execute("IdentTask_Read", object), EtiOPFProgrammerException) << "a group without classes";

    const QStringList missing = MissingVisitorClasses(registry);
    // A class can stand in several groups and is reported as missing just once, so the comparison
    // needs the number of different names and not the number of rows.
    QSet<QString> distinct;
    for (const auto& table : {VisitorRegistrations(), ListenVisitorRegistrations()})
        for (const TVisitorRegistration& row : table)
            distinct.insert(row.ClassName);
    // All six added names occur in the table, so exactly six of the different names are not
    // missing.
    EXPECT_EQ(missing.size(), distinct.size() - 6);
    // The missing names come in table order, and the first row of the table has no factory here.
    EXPECT_EQ(missing.first(), "TVisSchulformVorgabensListe_Read");
    EXPECT_FALSE(missing.contains("TVisGruppe_Read"));
    // The group IdentTask_Write is only half filled: its insert has a factory, its update has
    // none.
    EXPECT_TRUE(missing.contains("TVisIdent_Update"));
}

TEST(RegVisitorsTest, TypedFactoryMustCarryItsClassName) {
    TVisitorFactoryRegistry registry;
    // The typed form compares the given name with the one the class itself reports. A mismatch
    // throws, and the next line shows that nothing is left behind in the registry.
    EXPECT_THROW(registry.Add<TVisRecorder>("TVisPerson_Read"), EtiOPFProgrammerException);
    EXPECT_FALSE(registry.Contains("TVisPerson_Read"));
    const QString own = TVisRecorder().ClassName();
    registry.Add<TVisRecorder>(own);
    ASSERT_TRUE(registry.Contains(own));
    // Find gives a pointer to the factory, which is called here to show that it makes an object of
    // the right class.
    EXPECT_EQ((*registry.Find(own))()->ClassName(), own);
}

// The program's registrations as they must be, each group whole and in registration order: the statement order of
// every read and save rests on it.
const std::pair<const char*, std::vector<const char*>> kErwartet[] = {
    {"StandardTask_Read",
     {"TVisSchulformVorgabensListe_Read",
      "TVisSchulformVorgaben_Read",
      "TVisStandortListe_Read",
      "TVisStandort_Read",
      "TVisSchule_Read",
      "TVisAttributTyp_Read",
      "TVisAttributTypListe_Read",
      "TVisFach_Read",
      "TVisFachListe_Read",
      "TVisSchulform_Read",
      "TVisSchulformListe_Read",
      "TVisHerkunft_Read",
      "TVisHerkuenfteListe_Read",
      "TVisOrt_Read",
      "TVisOrteListe_Read",
      "TVisSchuelerJahrgangsdatenListe_Read",
      "TVisSchuljahr_Read",
      "TVisSchuljahrListe_Read",
      "TVisSchulgliederung_Read",
      "TVisSchulgliederungen_Read",
      "TVisKursBelegungRefs_Read",
      "TVisKursBelegungCount_Read",
      "TVisKurs_Read",
      "TVisKurse_Read",
      "TVisGruppe_Read",
      "TVisGruppen_Read",
      "TVisElternschaft_Read",
      "TVisElternschaften_Read",
      "TVisJahrgangsdaten_Read",
      "TVisSchulgliederungenKlassenJahrgangsdatenListe_Read",
      "TVisFachkonferenzteilnahme_Read",
      "TVisFachkonferenzteilnahmen_Read",
      "TVisGesamtkonferenzteilnahme_Read",
      "TVisGesamtkonferenzTeilnahmen_Read",
      "TVisSchuelerKonferenzteilnamen_Read",
      "TVisVerantwortlicheKonferenzteilnamen_Read",
      "TVisSchulvorstandteilnahme_Read",
      "TVisSchulvorstandTeilnahmen_Read",
      "TVisKlassenkonferenzteilnahme_Read",
      "TVisKlassenkonferenzTeilnahmen_Read",
      "TVisLehrerListe_Read",
      "TVisSchuelerListe_Read",
      "TVisVerantwortlicherFinden_Read",
      "TVisPerson_Read",
      "TVisSchueler_Read",
      "TVisSchuelerVerantwortlicherListe_Read",
      "TVisLehrer_Read",
      "TVisVerantwortliche_Read",
      "TVisPersonVerantwortlicher_Read",
      "TVisVerantwortlicher_Read",
      "TVisPersonFachkonferenzteilnahmeRefs_Read",
      "TVisFachFachkonferenzteilnahmeRefs_Read",
      "TVisPersonGesamtkonferenzteilnahmeRefs_Read",
      "TVisVerantwortlicherElternschaftRefs_Read",
      "TVisPersonSchulvorstandteilnahmeRefs_Read",
      "TVisPersonKlassenkonferenzteilnahmeRefs_Read",
      "TVisVerantwortlicherSchuelerRefListe_Read",
      "TVisVorhandenenVerantwortlichenFinden_Read",
      "TVisAdresse_Read",
      "TVisAdressenListe_Read",
      "TVisKontakt_Read",
      "TVisKontakte_Read",
      "TVisBelegung_Read",
      "TVisBelegungen_Read",
      "TVisAttributWert_Read",
      "TVisAttributWertListe_Read",
      "TVisBefristeterVorgang_Read",
      "TVisBefristeteVorgaengeListe_Read",
      "TVisFachStunden_Read",
      "TVisFachStundenListe_Read",
      "TVisFachvorgabe_Read",
      "TVisListenFachvorgaben_Read",
      "TVisFachvorgaben_Read",
      "TVisLandIso_Read",
      "TVisLaenderIsoListe_Read",
      "TVisLehrmittelausleihe_Read",
      "TVisLehrmittelausleihenListe_Read",
      "TVisEinsatzInListe_Read",
      "TVisJGDSonderpaedListe_Read",
      "tVisGruppeAuswahlListe_Read",
      "TVisGruppevonSchueler_Read",
      "TVisNachBarSchule_Read",
      "TVisNachBarSchuleListe_Read",
      "TVisSchulgliederungenJGDListe_Read",
      "TVisGruppenJGDListe_Read"}},
    {"StandardTask_Save",
     {"TVisSchulformVorgaben_Create",
      "TVisSchulformVorgaben_Update",
      "TVisStandort_Create",
      "TVisStandort_Update",
      "TVisSchule_Create",
      "TVisSchule_Update",
      "TVisAttributTyp_Update",
      "TVisAttributTyp_Create",
      "TVisFach_Create",
      "TVisFach_Update",
      "TVisSchulform_Create",
      "TVisSchulform_Update",
      "TVisHerkunft_Create",
      "TVisHerkunft_Update",
      "TVisOrt_Create",
      "TVisOrt_Update",
      "TVisSchuljahr_Create",
      "TVisSchuljahr_Update",
      "TVisSchulgliederung_Create",
      "TVisSchulgliederung_Update",
      "TVisKurs_Create",
      "TVisKurs_Update",
      "TVisGruppe_Create",
      "TVisGruppe_Update",
      "TVisElternschaft_Create",
      "TVisElternschaft_Update",
      "TVisPerson_Create",
      "TVisFachkonferenzteilnahme_Create",
      "TVisFachkonferenzteilnahme_Update",
      "TVisGesamtkonferenzteilnahme_Create",
      "TVisGesamtkonferenzteilnahme_Update",
      "TVisSchulvorstandteilnahme_Create",
      "TVisSchulvorstandteilnahme_Update",
      "TVisKlassenkonferenzteilnahme_Create",
      "TVisKlassenkonferenzteilnahme_Update",
      "TVisBild_Create",
      "TVisSchueler_Create",
      "TVisLehrer_Create",
      "TVisVerantwortlicher_Create",
      "TVisSchuelerVerantwortlicher_Create",
      "TVisJahrgangsdaten_Create",
      "TVisJGD_Update",
      "TVisJahrgangsdaten_Update",
      "TVisPerson_Update",
      "TVisBild_Update",
      "TVisSchueler_Update",
      "TVisLehrer_Update",
      "TVisVerantwortlicher_Update",
      "TVisAdresse_Create",
      "TVisAdresse_Update",
      "TVisKontakt_Create",
      "TVisKontakt_Update",
      "TVisBelegung_Create",
      "TVisBelegung_Update",
      "TVisAttributWert_Create",
      "TVisAttributWert_Update",
      "TVisBefristeterVorgang_Create",
      "TVisBefristeterVorgang_Update",
      "TVisFachStunden_Create",
      "TVisFachStunden_Update",
      "TVisFachvorgabe_Create",
      "TVisFachvorgabe_Update",
      "TVisLandIso_Create",
      "TVisLandIso_Update",
      "TVisLehrmittelausleihe_Create",
      "TVisLehrmittelausleihe_Update",
      "TVisEinsatzIn_Create",
      "TVisJGDSonderpaed_Create",
      "TVisLandIso_Delete",
      "TVisJGDSonderpaed_Delete",
      "TVisEinsatzIn_Delete",
      "TVisSchulformVorgaben_Delete",
      "TVisSchule_Delete",
      "TVisAttributTyp_Delete",
      "TVisAttributTyp_UnDelete",
      "TVisFach_Delete",
      "TVisSchulform_Delete",
      "TVisOrt_Delete",
      "TVisFachkonferenzteilnahme_Delete",
      "TVisGesamtkonferenzteilnahme_Delete",
      "TVisSchulvorstandteilnahme_Delete",
      "TVisKlassenkonferenzteilnahme_Delete",
      "TVisAdresse_Delete",
      "TVisKontakt_Delete",
      "TVisBelegung_Delete",
      "TVisKurs_Delete",
      "TVisBefristeterVorgang_Delete",
      "TVisFachStunden_Delete",
      "TVisLehrmittelausleihe_Delete",
      "TVisJahrgangsdaten_Delete",
      "TVisFachvorgabe_Delete",
      "TVisElternschaft_Delete",
      "TVisGruppe_Delete",
      "TVisSchulgliederung_Delete",
      "TVisSchuljahr_Delete",
      "TVisAttributWert_Delete",
      "TVisSchuelerVerantwortlicher_Delete",
      "TVisVerantwortlicher_Delete",
      "TVisSchueler_Delete",
      "TVisPerson_DeletePhysical",
      "TVisPerson_DeleteLogical",
      "TVisBild_Delete",
      "TVisNachBarSchule_Delete",
      "TVisNachBarSchule_Update",
      "TVisNachBarSchule_Create"}},
    {"StandardTask_ReadPK",
     {"TVisPerson_ReadPK", "TVisAlleSchuelerListe_ReadPK", "TVisSchuelerOhneZuordnungListe_ReadPK",
      "TVisLehrerListe_ReadPK", "TVisAktiveJahrgangsdatenListe_ReadPK", "TVisOberstufenExportSchuelerListe_ReadPK"}},
    {"StandardTask_ReadThis", {"TVisAktiveJahrgangsdaten_ReadThis"}},
    {"BezeichnungTask_Read",
     {"TVisHerkuenfteListe_Read", "TVisKennzahlBezeichnung_Read", "TVisKennzahlBezeichnungen_Read",
      "TVisBezeichnung_Read", "TVisBezeichnungen_Read"}},
    {"GruppeTaskRead", {"TVisGruppe_Read"}},
    {"BezeichnungTask_Save",
     {"TVisKennzahlBezeichnung_Create", "TVisKennzahlBezeichnung_Update", "TVisBezeichnung_Create",
      "TVisBezeichnung_Update", "TVisKennzahlBezeichnung_Delete", "TVisBezeichnung_Delete"}},
    {"SelectTask_ReadPK", {"TVisPersonAussuchen_ReadPK"}},
    {"IdentTask_ReadNext", {"TVisIdent_ReadNext"}},
    {"IdentTask_Read", {"TVisIdent_Read", "TVisIdentListe_Read"}},
    {"IdentTask_Write", {"TVisIdent_Update", "TVisIdent_Create"}},
    {"FindenSchuelerTask_Read", {"TVisSchuelerFindenListe_Read"}},
    {"FindenLehrerTask_Read", {"TVisLehrerFindenListe_Read"}},
    {"FindenVerantwortlicheTask_Read", {"TVisVerantwortlichenListe_Read"}},
    {"BelegungenTask_Read", {"TVisGruppenBelegungen_Read"}},
    {"BenutzerTask_Read",
     {"TVisBenutzer_Read", "TVisBenutzerListe_Read", "TVisRecht_Read", "TVisRechteListe_Read", "TVisRolle_Read",
      "TVisRollenListe_Read"}},
    {"BenutzerTask_Write",
     {"TVisBenutzer_Delete", "TVisBenutzer_Update", "TVisBenutzer_Create", "TVisRecht_Delete", "TVisRecht_Update",
      "TVisRecht_Create", "TVisRolle_Delete", "TVisRolle_Update", "TVisRolle_Create"}},
};

// The table holds exactly these pairs in this order, and a visitor manager filled from it runs each group's
// visitors in that order.
TEST(RegVisitorsTest, TheTableIsTheProgramsRegistrationListAndTheManagerRunsIt) {
    // Both lists are flattened to pairs of group and class, so that the order of the groups is
    // compared along with the order inside them. StandardTask_Read has 85 entries, so a failure at
    // registration 86 means the first entry of StandardTask_Save.
    std::vector<std::pair<QString, QString>> erwartet;
    for (const auto& [gruppe, klassen] : kErwartet)
        for (const char* klasse : klassen)
            erwartet.emplace_back(QString::fromLatin1(gruppe), QString::fromLatin1(klasse));
    std::vector<std::pair<QString, QString>> tabelle;
    for (const TVisitorRegistration& row : VisitorRegistrations())
        tabelle.emplace_back(QString::fromLatin1(row.GroupName), QString::fromLatin1(row.ClassName));
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(tabelle.size(), erwartet.size());
    for (size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_EQ(tabelle[i], erwartet[i]) << "registration " << i + 1;

    MySQLTestDatabase db;
    TVisitorFactoryRegistry registry;
    // A class that stands in two groups is added twice under the same name. Both factories make
    // the same recorder, so the result does not depend on which of them is used.
    for (const TVisitorRegistration& row : VisitorRegistrations())
        registry.Add(row.ClassName,
                     [name = QString::fromLatin1(row.ClassName)] { return std::make_unique<TVisRecorder>(name); });
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    RegisterVisitorsFrom(registry, manager);
    for (const auto& [gruppe, klassen] : kErwartet) {
        // With a factory for every row nothing is left out, so the whole group has to run, in the
        // order of the expected list.
        QStringList soll;
        for (const char* klasse : klassen)
            soll << klasse;
        // Cleared for each group, since the comparison below takes the list as a whole.
        Ran().clear();
        TtiObject object;
        manager.Execute(QString::fromLatin1(gruppe), object);
        EXPECT_EQ(Ran(), soll) << gruppe;
    }
}

// The readers of whole lists form groups of their own, each reader the list form of a reader of the standard group
// of the same task and in that reader's order, so that a list read runs its statements in the order of the single
// reads.
TEST(RegVisitorsTest, TheListReadersFollowTheirSingleReadersOrder) {
    // Holds for each group the position of the single reader matched last, so that the order is
    // checked within a group and rows of different groups may alternate.
    QMap<QString, int> vorher;
    for (const TVisitorRegistration& row : ListenVisitorRegistrations()) {
        const QString name = QString::fromLatin1(row.ClassName);
        const QString gruppe = QString::fromLatin1(row.GroupName);
        // Has to hold before the names are cut below, as the cuts rely on the 11 characters of
        // ListenTask_ and the 10 of TVisListen.
        ASSERT_TRUE(gruppe.startsWith("ListenTask_") && name.startsWith("TVisListen")) << name.toStdString();
        // Replaces the beginning of the group name, so that ListenTask_Read leads to
        // StandardTask_Read.
        const QStringList einzeln = Group(("StandardTask_" + gruppe.mid(11)).toLatin1().constData());
        // The class name is treated the same way: a row TVisListenAdresse_Read would be looked up
        // as TVisAdresse_Read.
        const int index = einzeln.indexOf("TVis" + name.mid(10));
        // The default of -1 lets the first reader of a group stand at index 0. A list reader
        // without a single reader gets -1 and fails, and so does a second one for the same single
        // reader.
        EXPECT_GT(index, vorher.value(gruppe, -1)) << name.toStdString();
        vorher[gruppe] = index;
    }
    // The loop would also pass on an empty table, so the number of rows is fixed as well.
    EXPECT_EQ(ListenVisitorRegistrations().size(), 14u);
}

// Every class of the table has its factory once every visitor file is registered, and no factory stands outside
// the table.
TEST(RegVisitorsTest, EveryRegisteredClassHasAFactory) {
    TVisitorFactoryRegistry registry;
    // These are the program's own factories, in contrast to the recorders of the other tests.
    RegisterVisitorFactories(registry);
    const QStringList missing = MissingVisitorClasses(registry);
    EXPECT_TRUE(missing.isEmpty()) << "no factory for: " << missing.join(", ").toStdString();
    QSet<QString> distinct;
    // Both tables count, since the list readers need factories just as the single readers do.
    for (const auto& table : {VisitorRegistrations(), ListenVisitorRegistrations()})
        for (const TVisitorRegistration& row : table)
            distinct.insert(row.ClassName);
    // The right side is the number of table classes that have a factory. A larger count in the
    // registry means a factory whose name no row mentions, which would never be registered from
    // the tables.
    EXPECT_EQ(registry.Count(), distinct.size() - missing.size()) << "a factory of a class outside the table";
}

// The statements of one save on the test server, in order, as "START", the first words of each changing statement
// up to its table, and "COMMIT" or "ROLLBACK"; the identifier generator's and the ident number's runs left out.
class RegistrationOrderTest : public CatalogueDbTest {
protected:
    // Walks through the SQL log and keeps a stack of the open transactions. A start line pushes an
    // empty list, a changing statement goes to the innermost open list, and a commit or rollback
    // takes that list off and writes it out. An inner run therefore appears as a block of its own
    // before the outer one, and its statements do not mix with those around it.
    QStringList Laeufe() const {
        QStringList tokens;
        // A catalogue read on first use opens a run of its own inside a save: one statement list per open run.
        QList<QStringList> offen;
        for (const QString& line : FLog.Of(lsSQL)) {
            if (line.contains(QStringLiteral("[Start Trans]"))) {
                offen.append(QStringList());
            } else if (line.contains(QStringLiteral("[Commit Trans]")) ||
                       line.contains(QStringLiteral("[RollBack Trans]"))) {
                // An end without a start, as when the log was cleared in between, counts as an
                // empty run.
                const QStringList lauf = offen.isEmpty() ? QStringList() : offen.takeLast();
                // Runs that changed nothing are dropped, so a transaction that merely reads leaves
                // no START and COMMIT in the expected lists.
                if (!lauf.isEmpty())
                    tokens << QStringLiteral("START") << lauf
                           << (line.contains(QStringLiteral("Commit")) ? QStringLiteral("COMMIT")
                                                                       : QStringLiteral("ROLLBACK"));
            } else if (!offen.isEmpty() && line.contains(QStringLiteral("[Prepare] ")) &&
                       !line.contains(QStringLiteral("GetUniqueIdentCount"))) {
                // The marker with its blank is 10 characters long. simplified() turns line breaks
                // and repeated blanks into single ones, so that the split gives clean words even
                // for a statement laid out over several lines.
                const QStringList words =
                    line.mid(line.indexOf(QStringLiteral("[Prepare] ")) + 10).simplified().split(' ');
                // The table is the second word after UPDATE, but the third after INSERT INTO or
                // DELETE FROM. So "update Person set ..." becomes "UPDATE person", and "insert
                // into Person ..." becomes "INSERT INTO person".
                const int tableWord =
                    words.value(0).compare(QStringLiteral("UPDATE"), Qt::CaseInsensitive) == 0 ? 1 : 2;
                const QString table = words.value(tableWord).toLower();
                // Drops reads and the bookkeeping of identifiers and ident numbers, whose place in
                // the run is not what these tests are about.
                if (table != QLatin1String("next_oid") && table != QLatin1String("ident") &&
                    words.value(0).compare(QStringLiteral("SELECT"), Qt::CaseInsensitive) != 0)
                    offen.last() << words.mid(0, tableWord).join(' ').toUpper() + QLatin1Char(' ') + table;
            }
        }
        return tokens;
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    CapturedOpfLog FLog;
};

TEST_F(RegistrationOrderTest, ANewPupilIsInsertedPersonFirstThenPupilYearRecordAndAddress) {
    auto schueler = TtiObject::CreateNew<TSchueler>();
    schueler->SetNachname(QStringLiteral("Meier"));
    schueler->SetRufname(QStringLiteral("Tom"));
    schueler->SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 4));
    auto adresse = TtiObject::CreateNew<TAdresse>(schueler->Adressen());
    adresse->SetStrasse(QStringLiteral("Lindenweg 3"));
    schueler->Adressen()->Add(std::move(adresse));
    // Discards what creating the pupil has logged, so that the list below belongs to the save.
    FLog.Lines.clear();
    schueler->Save(true);
    // The sequence is that of the four insert visitors in StandardTask_Save. The test adds no year
    // record itself, yet a new pupil is stored with one, and no picture row appears because none
    // was set.
    EXPECT_EQ(Laeufe(), QStringList({"START", "INSERT INTO person", "INSERT INTO schueler",
                                     "INSERT INTO jahrgangsdaten", "INSERT INTO adresse", "COMMIT"}));
    const QString id = schueler->OID().AsString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE SchuelerId = " + id), "1");
    EXPECT_FALSE(schueler->Dirty());
}

TEST_F(RegistrationOrderTest, ADeletedPupilGoesYearRecordsFirstThenLinksPupilPersonAndPicture) {
    // Tom (101) and Lisa (102) share the guardian Anna (201). Deleting Tom must therefore take his
    // link 301, but leave link 302 and Anna herself.
    Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES (101, 'Meyer', 'Tom', 'm'), "
         "(102, 'Meyer', 'Lisa', 'w'), (201, 'Meyer', 'Anna', 'w')");
    Exec("INSERT INTO schueler (Id) VALUES (101), (102)");
    Exec("INSERT INTO verantwortlicher (Id, Art) VALUES (201, 0)");
    Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES (301, 101, 201), "
         "(302, 102, 201)");
    Exec("INSERT INTO jahrgangsdaten (Id, SchuelerId, GruppeId) VALUES (501, 101, -1), (502, 101, -1)");
    TSchueler tom;
    tom.OID() = TOID(101);
    tom.Read();
    // The two year records are loaded so that the save deletes each as an object of its own, which
    // gives the two equal statements at the start of the expected list.
    tom.Jahrgangsdaten()->Read();
    // The links with their guardians read by key only, as the pupil frame holds them.
    {
        const TLesemodus nurSchluessel(ELesemodus::PersonEditable, false);
        tom.Verantwortliche()->Read();
    }
    // The expected statements depend on both records being loaded, so the test stops here if they
    // are not.
    ASSERT_EQ(tom.Jahrgangsdaten()->Count(), 2);
    // This marks the pupil. The rows are deleted by the save below.
    tom.SetDeleted(true);
    FLog.Lines.clear();
    tom.Save(false);
    // The pupil's statement begins with what hangs on its year records (and takes any record read by no one).
    EXPECT_EQ(Laeufe(), QStringList({"START", "DELETE FROM jahrgangsdaten", "DELETE FROM jahrgangsdaten",
                                     "DELETE FROM schuelerverantwortlicher", "DELETE FROM belegung",
                                     "DELETE FROM person", "DELETE FROM bild", "COMMIT"}));
    // The counts mean no year records, Lisa's link as the one left, and two persons, Lisa and
    // Anna.
    EXPECT_EQ(Scalar("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM jahrgangsdaten), (SELECT COUNT(*) FROM "
                     "schuelerverantwortlicher), (SELECT COUNT(*) FROM person))"),
              "0|1|2")
        << "the shared guardian stays";
}

} // namespace
} // namespace verko::test
