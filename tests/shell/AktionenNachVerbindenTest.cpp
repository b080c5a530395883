// The repairs after a database login: their fixed order, the conditional steps (the address index, the attribute
// index after the duplicates went, the duplicate-records dialog), the messages of the deleted addresses and
// contacts, and the duplicate-records dialog's lines.
#include "shell/AktionenNachVerbinden.h"
#include "base/StringList.h"
#include "shell/FormDoppelteDatensaetze.h"
#include "support/ScriptedUserInteraction.h"

#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Stands in for the database. Each step appends its own name to calls, and the steps with a result
// return the value set in the public members beforehand. A test thus chooses the path through
// AktionenNachVerbinden and reads afterwards which steps ran and in which order.
class TSchritte : public IAktionenNachVerbinden {
public:
    int adressen = 0, kontakte = 0;
    // The defaults describe a database without need of repair: no address index to drop, and the
    // attribute index already present.
    bool indexAdresse = false, indexAttribut = true, doppelteGeloescht = false;
    QStringList doppelte;
    QStringList calls;
    // bereich and gezeigt keep the arguments of ZeigeDoppelteDatensaetze, and stay empty as long
    // as that step is not called.
    QString bereich;
    QStringList gezeigt;

    void VersionsReparaturen() override { calls << "VersionsReparaturen"; }
    void BereinigeBewertungsArtenInBelegungen() override { calls << "BereinigeBewertungsArtenInBelegungen"; }
    void LogBereinigen() override { calls << "LogBereinigen"; }
    void EinsatzInFuellen() override { calls << "EinsatzInFuellen"; }
    void DoppelteFachkonferenzteilnahmenLoeschen() override { calls << "DoppelteFachkonferenzteilnahmenLoeschen"; }
    void DeleteJahrgangsdatenOhneGruppeUndStatus0() override { calls << "DeleteJahrgangsdatenOhneGruppeUndStatus0"; }
    int DeleteLeereAdressen() override {
        calls << "DeleteLeereAdressen";
        return adressen;
    }
    int DeleteLeereKontakte() override {
        calls << "DeleteLeereKontakte";
        return kontakte;
    }
    bool IndexAdresseVorhanden() override {
        calls << "IndexAdresseVorhanden";
        return indexAdresse;
    }
    void Drop_Index_Adresse() override { calls << "Drop_Index_Adresse"; }
    // Hands over the prepared lines by adding them to the caller's list. Whether that list ends up
    // empty decides if the duplicate-records dialog is shown.
    void DoppelteHauptwohnsitzeListe(TStringList& liste) override {
        calls << "DoppelteHauptwohnsitzeListe";
        for (const QString& zeile : doppelte)
            liste.Add(zeile);
    }
    bool IndexAttributWertVorhanden() override {
        calls << "IndexAttributWertVorhanden";
        return indexAttribut;
    }
    // The answer decides about the index: true lets Add_Index_AttributWert follow, false leaves it
    // out.
    bool DeleteDoppelteAttributWerte() override {
        calls << "DeleteDoppelteAttributWerte";
        return doppelteGeloescht;
    }
    void Add_Index_AttributWert() override { calls << "Add_Index_AttributWert"; }
    void ZeigeDoppelteDatensaetze(const QString& b, const TStringList& liste) override {
        calls << "ZeigeDoppelteDatensaetze";
        bereich = b;
        gezeigt = liste.Items();
    }
};

// The nine calls that open the run in each case, whatever the answers are. The last one is a
// question, and from its answer on the sequence can differ, so the cases list only what comes
// after it. A new unconditional step in front has to be entered here, at its place.
const QStringList kImmer = {"VersionsReparaturen",
                            "BereinigeBewertungsArtenInBelegungen",
                            "LogBereinigen",
                            "EinsatzInFuellen",
                            "DoppelteFachkonferenzteilnahmenLoeschen",
                            "DeleteJahrgangsdatenOhneGruppeUndStatus0",
                            "DeleteLeereAdressen",
                            "DeleteLeereKontakte",
                            "IndexAdresseVorhanden"};

TEST(AktionenNachVerbindenTest, TheStepsInTheirOrderWithTheirConditions) {
    // The first members are the answers given to the procedure, the last two lists what is
    // expected from it. The initialisers below follow this order without names, so a new member
    // has to be added to every case at the same position.
    struct Case {
        const char* name;
        int adressen, kontakte;
        bool indexAdresse, indexAttribut, doppelteGeloescht;
        QStringList doppelte;
        QStringList nachIndexAdresse; // the calls after IndexAdresseVorhanden
        QStringList meldungen;
    };
    const Case cases[] = {
        {"nothing to repair",
         0,
         0,
         false,
         true,
         false,
         {},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden"},
         {}},
        {"two addresses and no contacts: only the address message",
         2,
         0,
         false,
         true,
         false,
         {},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden"},
         {"Es wurden 2 unvollständige Adressen gelöscht."}},
        {"both counts",
         1,
         3,
         false,
         true,
         false,
         {},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden"},
         {"Es wurden 1 unvollständige Adressen gelöscht.", "Es wurden 3 unvollständige Kontakte gelöscht."}},
        {"the address index goes",
         0,
         0,
         true,
         true,
         false,
         {},
         {"Drop_Index_Adresse", "DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden"},
         {}},
        {"attribute index missing, duplicates could not go: no index",
         0,
         0,
         false,
         false,
         false,
         {},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden", "DeleteDoppelteAttributWerte"},
         {}},
        {"attribute index missing, duplicates gone: index added",
         0,
         0,
         false,
         false,
         true,
         {},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden", "DeleteDoppelteAttributWerte",
          "Add_Index_AttributWert"},
         {}},
        {"duplicate main residences: the dialog last",
         0,
         0,
         false,
         false,
         true,
         {"7, Anna Muster"},
         {"DoppelteHauptwohnsitzeListe", "IndexAttributWertVorhanden", "DeleteDoppelteAttributWerte",
          "Add_Index_AttributWert", "ZeigeDoppelteDatensaetze"},
         {}},
    };
    // A new recorder and a new message collector for each case, so no calls or messages are
    // carried over from the one before.
    for (const Case& c : cases) {
        TSchritte schritte;
        schritte.adressen = c.adressen;
        schritte.kontakte = c.kontakte;
        schritte.indexAdresse = c.indexAdresse;
        schritte.indexAttribut = c.indexAttribut;
        schritte.doppelteGeloescht = c.doppelteGeloescht;
        schritte.doppelte = c.doppelte;
        ScriptedUserInteraction user;
        AktionenNachVerbinden(schritte, user);
        // Compares the complete sequence, so a missing, additional or misplaced step fails. With
        // the address index present, the nine fixed calls are followed by three more, beginning
        // with Drop_Index_Adresse. With duplicate main residences and the attribute index rebuilt
        // it is nine plus five, ending with the dialog.
        EXPECT_EQ(schritte.calls, kImmer + c.nachIndexAdresse) << c.name;
        // A count of zero gives no message, and the address message comes before the one for
        // contacts. The wording does not change for a single record: a count of 1 gives "Es wurden
        // 1 unvollständige Adressen gelöscht."
        EXPECT_EQ(user.Texts(TUserCallKind::Inform), c.meldungen) << c.name;
        // Without duplicates the dialog step is not called, so there is no heading to compare; its
        // absence is already covered by the list of calls.
        if (!c.doppelte.isEmpty()) {
            EXPECT_EQ(schritte.bereich, QStringLiteral("Kein eindeutiger Hauptwohnsitz bei folgenden Personen"));
            EXPECT_EQ(schritte.gezeigt, c.doppelte) << c.name;
        }
    }
}

TEST(AktionenNachVerbindenTest, TheDuplicateRecordsDialogListsTheHeadingAndItsEntries) {
    TFormDoppelteDatensaetze dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vorsicht: Doppelte Datensätze"));
    // Runs first, while the list is still empty, so the count of 0 directly shows that nothing was
    // added.
    dialog.Add(QStringLiteral("Leer"), TStringList());
    EXPECT_EQ(dialog.Liste()->count(), 0) << "an empty list adds nothing, not even its heading";
    dialog.Add(QStringLiteral("Kein eindeutiger Hauptwohnsitz bei folgenden Personen"),
               TStringList(QStringList{"7, Anna Muster", "9, Bert Beispiel"}));
    QStringList zeilen;
    for (int i = 0; i < dialog.Liste()->count(); ++i)
        zeilen << dialog.Liste()->item(i)->text();
    // The heading stands as given and each entry is set off with two spaces and a dash: "7, Anna
    // Muster" becomes "  - 7, Anna Muster". The entries keep the order of the list passed in.
    EXPECT_EQ(zeilen, (QStringList{"Kein eindeutiger Hauptwohnsitz bei folgenden Personen", "  - 7, Anna Muster",
                                   "  - 9, Bert Beispiel"}));
}

} // namespace
} // namespace verko::test
