/*
 * Decides which visitors run for which named task. Two constant tables pair a group name with a
 * visitor class name; the visitor headers supply factories, which are collected in a registry
 * under the class name. RegisterVisitors fills that registry first, then goes through both tables
 * and hands each factory it finds to the visitor manager under the row's group. Tables and
 * factories meet only through the class name as text, so the compiler cannot notice a misspelt
 * one. MissingVisitorClasses makes that comparison and lists the names that have no factory.
 */
#include "persistence/RegVisitors.h"

#include "opf/OPFManager.h"
#include "persistence/visitors/AttributVisitors.h"
#include "persistence/visitors/BefristeterVorgangVisitors.h"
#include "persistence/visitors/BelegungVisitors.h"
#include "persistence/visitors/BenutzerVisitors.h"
#include "persistence/visitors/CatalogueVisitors.h"
#include "persistence/visitors/ElternschaftVisitors.h"
#include "persistence/visitors/FachVisitors.h"
#include "persistence/visitors/GruppeVisitors.h"
#include "persistence/visitors/IdentVisitors.h"
#include "persistence/visitors/JGDSonderpaedVisitors.h"
#include "persistence/visitors/JahrgangsdatenVisitors.h"
#include "persistence/visitors/KonferenzVisitors.h"
#include "persistence/visitors/KursVisitors.h"
#include "persistence/visitors/LehrerVisitors.h"
#include "persistence/visitors/LehrmittelausleiheVisitors.h"
#include "persistence/visitors/PersonAussuchenVisitors.h"
#include "persistence/visitors/PersonVisitors.h"
#include "persistence/visitors/SchuelerVisitors.h"
#include "persistence/visitors/SchuleVisitors.h"
#include "persistence/visitors/SchulformVisitors.h"
#include "persistence/visitors/SchuljahrVisitors.h"
#include "persistence/visitors/VerantwortlicherVisitors.h"

namespace {

// Group names as the model runs them; the visitor manager compares them without regard to case.
constexpr TVisitorRegistration cRegistrations[] = {
    // StandardTask_Read: catalogues and school structure
    {"StandardTask_Read", "TVisSchulformVorgabensListe_Read"},
    {"StandardTask_Read", "TVisSchulformVorgaben_Read"},
    {"StandardTask_Read", "TVisStandortListe_Read"},
    {"StandardTask_Read", "TVisStandort_Read"},
    {"StandardTask_Read", "TVisSchule_Read"},
    {"StandardTask_Read", "TVisAttributTyp_Read"},
    {"StandardTask_Read", "TVisAttributTypListe_Read"},
    {"StandardTask_Read", "TVisFach_Read"},
    {"StandardTask_Read", "TVisFachListe_Read"},
    {"StandardTask_Read", "TVisSchulform_Read"},
    {"StandardTask_Read", "TVisSchulformListe_Read"},
    {"StandardTask_Read", "TVisHerkunft_Read"},
    {"StandardTask_Read", "TVisHerkuenfteListe_Read"},
    {"StandardTask_Read", "TVisOrt_Read"},
    {"StandardTask_Read", "TVisOrteListe_Read"},
    // StandardTask_Read: school years, branches, courses, groups, year records
    {"StandardTask_Read", "TVisSchuelerJahrgangsdatenListe_Read"},
    {"StandardTask_Read", "TVisSchuljahr_Read"},
    {"StandardTask_Read", "TVisSchuljahrListe_Read"},
    {"StandardTask_Read", "TVisSchulgliederung_Read"},
    {"StandardTask_Read", "TVisSchulgliederungen_Read"},
    {"StandardTask_Read", "TVisKursBelegungRefs_Read"},
    {"StandardTask_Read", "TVisKursBelegungCount_Read"},
    {"StandardTask_Read", "TVisKurs_Read"},
    {"StandardTask_Read", "TVisKurse_Read"},
    {"StandardTask_Read", "TVisGruppe_Read"},
    {"StandardTask_Read", "TVisGruppen_Read"},
    {"StandardTask_Read", "TVisElternschaft_Read"},
    {"StandardTask_Read", "TVisElternschaften_Read"},
    {"StandardTask_Read", "TVisJahrgangsdaten_Read"},
    {"StandardTask_Read", "TVisSchulgliederungenKlassenJahrgangsdatenListe_Read"},
    // StandardTask_Read: committee memberships
    {"StandardTask_Read", "TVisFachkonferenzteilnahme_Read"},
    {"StandardTask_Read", "TVisFachkonferenzteilnahmen_Read"},
    {"StandardTask_Read", "TVisGesamtkonferenzteilnahme_Read"},
    {"StandardTask_Read", "TVisGesamtkonferenzTeilnahmen_Read"},
    {"StandardTask_Read", "TVisSchuelerKonferenzteilnamen_Read"},
    {"StandardTask_Read", "TVisVerantwortlicheKonferenzteilnamen_Read"},
    {"StandardTask_Read", "TVisSchulvorstandteilnahme_Read"},
    {"StandardTask_Read", "TVisSchulvorstandTeilnahmen_Read"},
    {"StandardTask_Read", "TVisKlassenkonferenzteilnahme_Read"},
    {"StandardTask_Read", "TVisKlassenkonferenzTeilnahmen_Read"},
    // StandardTask_Read: persons
    {"StandardTask_Read", "TVisLehrerListe_Read"},
    {"StandardTask_Read", "TVisSchuelerListe_Read"},
    {"StandardTask_Read", "TVisVerantwortlicherFinden_Read"},
    {"StandardTask_Read", "TVisPerson_Read"},
    {"StandardTask_Read", "TVisSchueler_Read"},
    {"StandardTask_Read", "TVisSchuelerVerantwortlicherListe_Read"},
    {"StandardTask_Read", "TVisLehrer_Read"},
    {"StandardTask_Read", "TVisVerantwortliche_Read"},
    {"StandardTask_Read", "TVisPersonVerantwortlicher_Read"},
    {"StandardTask_Read", "TVisVerantwortlicher_Read"},
    {"StandardTask_Read", "TVisPersonFachkonferenzteilnahmeRefs_Read"},
    {"StandardTask_Read", "TVisFachFachkonferenzteilnahmeRefs_Read"},
    {"StandardTask_Read", "TVisPersonGesamtkonferenzteilnahmeRefs_Read"},
    {"StandardTask_Read", "TVisVerantwortlicherElternschaftRefs_Read"},
    {"StandardTask_Read", "TVisPersonSchulvorstandteilnahmeRefs_Read"},
    {"StandardTask_Read", "TVisPersonKlassenkonferenzteilnahmeRefs_Read"},
    {"StandardTask_Read", "TVisVerantwortlicherSchuelerRefListe_Read"},
    {"StandardTask_Read", "TVisVorhandenenVerantwortlichenFinden_Read"},
    // StandardTask_Read: owned details
    {"StandardTask_Read", "TVisAdresse_Read"},
    {"StandardTask_Read", "TVisAdressenListe_Read"},
    {"StandardTask_Read", "TVisKontakt_Read"},
    {"StandardTask_Read", "TVisKontakte_Read"},
    {"StandardTask_Read", "TVisBelegung_Read"},
    {"StandardTask_Read", "TVisBelegungen_Read"},
    {"StandardTask_Read", "TVisAttributWert_Read"},
    {"StandardTask_Read", "TVisAttributWertListe_Read"},
    {"StandardTask_Read", "TVisBefristeterVorgang_Read"},
    {"StandardTask_Read", "TVisBefristeteVorgaengeListe_Read"},
    {"StandardTask_Read", "TVisFachStunden_Read"},
    {"StandardTask_Read", "TVisFachStundenListe_Read"},
    {"StandardTask_Read", "TVisFachvorgabe_Read"},
    // The rules of a branch's groups in one statement, before the reader of one group's rules.
    {"StandardTask_Read", "TVisListenFachvorgaben_Read"},
    {"StandardTask_Read", "TVisFachvorgaben_Read"},
    {"StandardTask_Read", "TVisLandIso_Read"},
    {"StandardTask_Read", "TVisLaenderIsoListe_Read"},
    {"StandardTask_Read", "TVisLehrmittelausleihe_Read"},
    {"StandardTask_Read", "TVisLehrmittelausleihenListe_Read"},
    {"StandardTask_Read", "TVisEinsatzInListe_Read"},
    {"StandardTask_Read", "TVisJGDSonderpaedListe_Read"},
    // StandardTask_Read: group choice, neighbouring schools, year-record lists
    {"StandardTask_Read", "tVisGruppeAuswahlListe_Read"},
    {"StandardTask_Read", "TVisGruppevonSchueler_Read"},
    {"StandardTask_Read", "TVisNachBarSchule_Read"},
    {"StandardTask_Read", "TVisNachBarSchuleListe_Read"},
    {"StandardTask_Read", "TVisSchulgliederungenJGDListe_Read"},
    {"StandardTask_Read", "TVisGruppenJGDListe_Read"},
    // StandardTask_Save: creating and updating the school structure and catalogues
    {"StandardTask_Save", "TVisSchulformVorgaben_Create"},
    {"StandardTask_Save", "TVisSchulformVorgaben_Update"},
    {"StandardTask_Save", "TVisStandort_Create"},
    {"StandardTask_Save", "TVisStandort_Update"},
    {"StandardTask_Save", "TVisSchule_Create"},
    {"StandardTask_Save", "TVisSchule_Update"},
    {"StandardTask_Save", "TVisAttributTyp_Update"},
    {"StandardTask_Save", "TVisAttributTyp_Create"},
    {"StandardTask_Save", "TVisFach_Create"},
    {"StandardTask_Save", "TVisFach_Update"},
    {"StandardTask_Save", "TVisSchulform_Create"},
    {"StandardTask_Save", "TVisSchulform_Update"},
    {"StandardTask_Save", "TVisHerkunft_Create"},
    {"StandardTask_Save", "TVisHerkunft_Update"},
    {"StandardTask_Save", "TVisOrt_Create"},
    {"StandardTask_Save", "TVisOrt_Update"},
    {"StandardTask_Save", "TVisSchuljahr_Create"},
    {"StandardTask_Save", "TVisSchuljahr_Update"},
    {"StandardTask_Save", "TVisSchulgliederung_Create"},
    {"StandardTask_Save", "TVisSchulgliederung_Update"},
    {"StandardTask_Save", "TVisKurs_Create"},
    {"StandardTask_Save", "TVisKurs_Update"},
    {"StandardTask_Save", "TVisGruppe_Create"},
    {"StandardTask_Save", "TVisGruppe_Update"},
    {"StandardTask_Save", "TVisElternschaft_Create"},
    {"StandardTask_Save", "TVisElternschaft_Update"},
    // StandardTask_Save: the person base row
    {"StandardTask_Save", "TVisPerson_Create"},
    // StandardTask_Save: committee memberships
    {"StandardTask_Save", "TVisFachkonferenzteilnahme_Create"},
    {"StandardTask_Save", "TVisFachkonferenzteilnahme_Update"},
    {"StandardTask_Save", "TVisGesamtkonferenzteilnahme_Create"},
    {"StandardTask_Save", "TVisGesamtkonferenzteilnahme_Update"},
    {"StandardTask_Save", "TVisSchulvorstandteilnahme_Create"},
    {"StandardTask_Save", "TVisSchulvorstandteilnahme_Update"},
    {"StandardTask_Save", "TVisKlassenkonferenzteilnahme_Create"},
    {"StandardTask_Save", "TVisKlassenkonferenzteilnahme_Update"},
    // StandardTask_Save: persons and their year records
    {"StandardTask_Save", "TVisBild_Create"},
    {"StandardTask_Save", "TVisSchueler_Create"},
    {"StandardTask_Save", "TVisLehrer_Create"},
    {"StandardTask_Save", "TVisVerantwortlicher_Create"},
    {"StandardTask_Save", "TVisSchuelerVerantwortlicher_Create"},
    {"StandardTask_Save", "TVisJahrgangsdaten_Create"},
    {"StandardTask_Save", "TVisJGD_Update"},
    {"StandardTask_Save", "TVisJahrgangsdaten_Update"},
    {"StandardTask_Save", "TVisPerson_Update"},
    {"StandardTask_Save", "TVisBild_Update"},
    {"StandardTask_Save", "TVisSchueler_Update"},
    {"StandardTask_Save", "TVisLehrer_Update"},
    {"StandardTask_Save", "TVisVerantwortlicher_Update"},
    // StandardTask_Save: owned details
    {"StandardTask_Save", "TVisAdresse_Create"},
    {"StandardTask_Save", "TVisAdresse_Update"},
    {"StandardTask_Save", "TVisKontakt_Create"},
    {"StandardTask_Save", "TVisKontakt_Update"},
    {"StandardTask_Save", "TVisBelegung_Create"},
    {"StandardTask_Save", "TVisBelegung_Update"},
    {"StandardTask_Save", "TVisAttributWert_Create"},
    {"StandardTask_Save", "TVisAttributWert_Update"},
    {"StandardTask_Save", "TVisBefristeterVorgang_Create"},
    {"StandardTask_Save", "TVisBefristeterVorgang_Update"},
    {"StandardTask_Save", "TVisFachStunden_Create"},
    {"StandardTask_Save", "TVisFachStunden_Update"},
    {"StandardTask_Save", "TVisFachvorgabe_Create"},
    {"StandardTask_Save", "TVisFachvorgabe_Update"},
    {"StandardTask_Save", "TVisLandIso_Create"},
    {"StandardTask_Save", "TVisLandIso_Update"},
    {"StandardTask_Save", "TVisLehrmittelausleihe_Create"},
    {"StandardTask_Save", "TVisLehrmittelausleihe_Update"},
    {"StandardTask_Save", "TVisEinsatzIn_Create"},
    {"StandardTask_Save", "TVisJGDSonderpaed_Create"},
    // StandardTask_Save: deletions
    {"StandardTask_Save", "TVisLandIso_Delete"},
    {"StandardTask_Save", "TVisJGDSonderpaed_Delete"},
    {"StandardTask_Save", "TVisEinsatzIn_Delete"},
    {"StandardTask_Save", "TVisSchulformVorgaben_Delete"},
    {"StandardTask_Save", "TVisSchule_Delete"},
    {"StandardTask_Save", "TVisAttributTyp_Delete"},
    {"StandardTask_Save", "TVisAttributTyp_UnDelete"},
    {"StandardTask_Save", "TVisFach_Delete"},
    {"StandardTask_Save", "TVisSchulform_Delete"},
    {"StandardTask_Save", "TVisOrt_Delete"},
    {"StandardTask_Save", "TVisFachkonferenzteilnahme_Delete"},
    {"StandardTask_Save", "TVisGesamtkonferenzteilnahme_Delete"},
    {"StandardTask_Save", "TVisSchulvorstandteilnahme_Delete"},
    {"StandardTask_Save", "TVisKlassenkonferenzteilnahme_Delete"},
    {"StandardTask_Save", "TVisAdresse_Delete"},
    {"StandardTask_Save", "TVisKontakt_Delete"},
    {"StandardTask_Save", "TVisBelegung_Delete"},
    {"StandardTask_Save", "TVisKurs_Delete"},
    {"StandardTask_Save", "TVisBefristeterVorgang_Delete"},
    {"StandardTask_Save", "TVisFachStunden_Delete"},
    {"StandardTask_Save", "TVisLehrmittelausleihe_Delete"},
    {"StandardTask_Save", "TVisJahrgangsdaten_Delete"},
    {"StandardTask_Save", "TVisFachvorgabe_Delete"},
    {"StandardTask_Save", "TVisElternschaft_Delete"},
    {"StandardTask_Save", "TVisGruppe_Delete"},
    {"StandardTask_Save", "TVisSchulgliederung_Delete"},
    {"StandardTask_Save", "TVisSchuljahr_Delete"},
    {"StandardTask_Save", "TVisAttributWert_Delete"},
    {"StandardTask_Save", "TVisSchuelerVerantwortlicher_Delete"},
    {"StandardTask_Save", "TVisVerantwortlicher_Delete"},
    {"StandardTask_Save", "TVisSchueler_Delete"},
    {"StandardTask_Save", "TVisPerson_DeletePhysical"},
    {"StandardTask_Save", "TVisPerson_DeleteLogical"},
    {"StandardTask_Save", "TVisBild_Delete"},
    // StandardTask_Save: neighbouring schools, registered last
    {"StandardTask_Save", "TVisNachBarSchule_Delete"},
    {"StandardTask_Save", "TVisNachBarSchule_Update"},
    {"StandardTask_Save", "TVisNachBarSchule_Create"},
    {"StandardTask_ReadPK", "TVisPerson_ReadPK"},
    {"StandardTask_ReadPK", "TVisAlleSchuelerListe_ReadPK"},
    {"StandardTask_ReadPK", "TVisSchuelerOhneZuordnungListe_ReadPK"},
    {"StandardTask_ReadPK", "TVisLehrerListe_ReadPK"},
    {"StandardTask_ReadPK", "TVisAktiveJahrgangsdatenListe_ReadPK"},
    {"StandardTask_ReadPK", "TVisOberstufenExportSchuelerListe_ReadPK"},
    {"StandardTask_ReadThis", "TVisAktiveJahrgangsdaten_ReadThis"},
    {"BezeichnungTask_Read", "TVisHerkuenfteListe_Read"},
    {"BezeichnungTask_Read", "TVisKennzahlBezeichnung_Read"},
    {"BezeichnungTask_Read", "TVisKennzahlBezeichnungen_Read"},
    {"BezeichnungTask_Read", "TVisBezeichnung_Read"},
    {"BezeichnungTask_Read", "TVisBezeichnungen_Read"},
    {"GruppeTaskRead", "TVisGruppe_Read"},
    {"BezeichnungTask_Save", "TVisKennzahlBezeichnung_Create"},
    {"BezeichnungTask_Save", "TVisKennzahlBezeichnung_Update"},
    {"BezeichnungTask_Save", "TVisBezeichnung_Create"},
    {"BezeichnungTask_Save", "TVisBezeichnung_Update"},
    {"BezeichnungTask_Save", "TVisKennzahlBezeichnung_Delete"},
    {"BezeichnungTask_Save", "TVisBezeichnung_Delete"},
    {"SelectTask_ReadPK", "TVisPersonAussuchen_ReadPK"},
    {"IdentTask_ReadNext", "TVisIdent_ReadNext"},
    {"IdentTask_Read", "TVisIdent_Read"},
    {"IdentTask_Read", "TVisIdentListe_Read"},
    {"IdentTask_Write", "TVisIdent_Update"},
    {"IdentTask_Write", "TVisIdent_Create"},
    {"FindenSchuelerTask_Read", "TVisSchuelerFindenListe_Read"},
    {"FindenLehrerTask_Read", "TVisLehrerFindenListe_Read"},
    {"FindenVerantwortlicheTask_Read", "TVisVerantwortlichenListe_Read"},
    // The enrolments of a group's records in one statement (TAktiveJahrgangsdatenListe::BelegungenLesen).
    {"BelegungenTask_Read", "TVisGruppenBelegungen_Read"},
    {"BenutzerTask_Read", "TVisBenutzer_Read"},
    {"BenutzerTask_Read", "TVisBenutzerListe_Read"},
    {"BenutzerTask_Read", "TVisRecht_Read"},
    {"BenutzerTask_Read", "TVisRechteListe_Read"},
    {"BenutzerTask_Read", "TVisRolle_Read"},
    {"BenutzerTask_Read", "TVisRollenListe_Read"},
    {"BenutzerTask_Write", "TVisBenutzer_Delete"},
    {"BenutzerTask_Write", "TVisBenutzer_Update"},
    {"BenutzerTask_Write", "TVisBenutzer_Create"},
    {"BenutzerTask_Write", "TVisRecht_Delete"},
    {"BenutzerTask_Write", "TVisRecht_Update"},
    {"BenutzerTask_Write", "TVisRecht_Create"},
    {"BenutzerTask_Write", "TVisRolle_Delete"},
    {"BenutzerTask_Write", "TVisRolle_Update"},
    {"BenutzerTask_Write", "TVisRolle_Create"},
};

// These rows use groups of their own, ListenTask_Read and ListenTask_ReadPK, which do not occur in
// the first table, so they add nothing to a run of StandardTask_Read. The class name does not tell
// which table a visitor belongs to: TVisListenFachvorgaben_Read sounds like one of these but
// stands in the first table, because it has to run with the StandardTask_Read group. When adding a
// row, go by the task that is to run the visitor. RegisterVisitorsFrom handles this table after
// the first one.
constexpr TVisitorRegistration cListenRegistrations[] = {
    // An export list's year records, in a second run once its pupils are read (model/ExportSchuelerListe.h).
    {"ListenTask_Read", "TVisListenSchuelerJahrgangsdatenListe_Read"},
    {"ListenTask_Read", "TVisListenGruppen_Read"},
    {"ListenTask_Read", "TVisListenPerson_Read"},
    {"ListenTask_Read", "TVisListenSchueler_Read"},
    {"ListenTask_Read", "TVisListenSchuelerVerantwortlicherListe_Read"},
    {"ListenTask_Read", "TVisListenPersonVerantwortlicher_Read"},
    {"ListenTask_Read", "TVisListenVerantwortlicher_Read"},
    {"ListenTask_Read", "TVisListenAdressenListe_Read"},
    {"ListenTask_Read", "TVisListenKontakte_Read"},
    {"ListenTask_Read", "TVisListenBelegungen_Read"},
    {"ListenTask_Read", "TVisListenAttributWertListe_Read"},
    {"ListenTask_Read", "TVisListenBefristeteVorgaengeListe_Read"},
    {"ListenTask_Read", "TVisListenJGDSonderpaedListe_Read"},
    {"ListenTask_ReadPK", "TVisListenAktiveJahrgangsdatenListe_ReadPK"},
};

} // namespace

// A view of the constant table, not a copy; the array lives as long as the program, so the span
// may be kept. Its size counts registrations, not classes, because a class may serve several
// groups: TVisGruppe_Read stands under StandardTask_Read and again under GruppeTaskRead,
// TVisHerkuenfteListe_Read under StandardTask_Read and BezeichnungTask_Read. Keep the order of the
// rows when editing, since it is the order of registration and notes in the table depend on it.
// Keep odd spellings as well: GruppeTaskRead has no underscore, and the name must match the one
// the model runs.
std::span<const TVisitorRegistration> VisitorRegistrations() {
    return cRegistrations;
}

// The second table is handed out separately, so code that wants every registration has to read
// both spans, as RegisterVisitorsFrom and MissingVisitorClasses do. A caller that uses only
// VisitorRegistrations() sees none of the ListenTask groups. Should a third table ever be added,
// both of those loops need it: without the first its visitors are not registered, without the
// second its misspelt names are not reported.
std::span<const TVisitorRegistration> ListenVisitorRegistrations() {
    return cListenRegistrations;
}

// Only fills the registry it is given; no visitor reaches a visitor manager here. Because the
// registry is a parameter, a separate one can be filled and passed to MissingVisitorClasses or
// RegisterVisitorsFrom without touching the program's own. RegisterVisitors calls this without an
// argument and then reads TVisitorFactoryRegistry::Get(), so the default argument in the header
// has to stand for that same registry.
void RegisterVisitorFactories(TVisitorFactoryRegistry& registry) {
    // Each visitor file adds its factories here, in one line: RegisterPersonVisitorFactories(registry); ...
    RegisterAttributVisitorFactories(registry);
    // The order of these calls does not set the order in which visitors are registered for a task,
    // since RegisterVisitorsFrom follows the rows of the tables. A new visitor file therefore
    // takes three changes: its include at the top, its call here, and a row for each visitor in
    // one of the tables, at the place where it should come within its group. Without the call, the
    // rows are passed over; without a row, the factory lies unused in the registry.
    RegisterBefristeterVorgangVisitorFactories(registry);
    RegisterBelegungVisitorFactories(registry);
    RegisterBenutzerVisitorFactories(registry);
    RegisterCatalogueVisitorFactories(registry);
    RegisterElternschaftVisitorFactories(registry);
    RegisterFachVisitorFactories(registry);
    RegisterGruppeVisitorFactories(registry);
    RegisterIdentVisitorFactories(registry);
    RegisterJGDSonderpaedVisitorFactories(registry);
    RegisterJahrgangsdatenVisitorFactories(registry);
    RegisterKonferenzVisitorFactories(registry);
    RegisterKursVisitorFactories(registry);
    RegisterLehrerVisitorFactories(registry);
    RegisterLehrmittelausleiheVisitorFactories(registry);
    RegisterPersonAussuchenVisitorFactories(registry);
    RegisterPersonVisitorFactories(registry);
    RegisterSchuelerVisitorFactories(registry);
    RegisterSchulformVisitorFactories(registry);
    RegisterSchuleVisitorFactories(registry);
    RegisterSchuljahrVisitorFactories(registry);
    // MissingVisitorClasses gives a meaningful answer only after this last call; run on a registry
    // filled halfway, it would also name the classes whose calls are still to come.
    RegisterVerantwortlicherVisitorFactories(registry);
}

// Takes each row's class name, looks for its factory and registers that under the row's group. For
// the row GruppeTaskRead / TVisGruppe_Read, Find is asked for "TVisGruppe_Read" and the factory
// goes to the manager under "GruppeTaskRead"; the same factory was already registered under
// StandardTask_Read by an earlier row. A row without a factory is skipped with no message, and its
// task then runs without that visitor. So a gap shows up as data not read or not saved rather than
// as an error here, and MissingVisitorClasses is the way to find it.
void RegisterVisitorsFrom(const TVisitorFactoryRegistry& registry, TtiVisitorManager& manager) {
    // The braces build a temporary list of two spans, which lives until the loop ends; only the
    // spans are copied, not the rows. The rows of the first table are registered before those of
    // the second, each table from top to bottom.
    for (const auto& table : {VisitorRegistrations(), ListenVisitorRegistrations()})
        for (const TVisitorRegistration& row : table)
            if (const TtiVisitorFactory* factory = registry.Find(QString::fromLatin1(row.ClassName)))
                manager.RegisterVisitor(QString::fromLatin1(row.GroupName), *factory);
}

// The order of the two steps matters: with the registry still empty, each lookup would find
// nothing, every row would be skipped, and the program would go on with no visitors and no error.
// The function keeps no note of having run, so a second call hands all the rows to the manager
// once more. It has to run before the first task that relies on these groups.
void RegisterVisitors() {
    RegisterVisitorFactories();
    // This is where the program-wide registry and the framework's own visitor manager come in;
    // RegisterVisitorsFrom itself works with whichever pair it is given.
    RegisterVisitorsFrom(TVisitorFactoryRegistry::Get(), TtiOPFManager::Get().VisitorManager());
}

// Returns the class names in the tables for which the registry has no factory, in table order and
// each one once; an empty list means that no row will be skipped. On an empty registry it returns
// every class of both tables. The check goes one way only: a factory that no row mentions is not
// reported, although RegisterVisitorsFrom never hands it to the manager. Group names are not
// checked either, so a misspelt group goes unnoticed here.
QStringList MissingVisitorClasses(const TVisitorFactoryRegistry& registry) {
    QStringList missing;
    // Must go through the same tables as RegisterVisitorsFrom, otherwise a row could be skipped
    // there without being named here.
    for (const auto& table : {VisitorRegistrations(), ListenVisitorRegistrations()})
        for (const TVisitorRegistration& row : table) {
            // Converted the same way as for the lookup in RegisterVisitorsFrom, so both ask the
            // registry for the identical text. The names in the tables are plain ASCII, for which
            // Latin-1 is exact.
            const QString name = QString::fromLatin1(row.ClassName);
            // The second condition is for classes in several groups: without a factory for
            // TVisGruppe_Read, its StandardTask_Read row adds the name and its GruppeTaskRead row
            // finds it already in the list. That search is linear, which costs little because the
            // list holds only the missing names.
            if (!registry.Contains(name) && !missing.contains(name))
                missing << name;
        }
    return missing;
}
