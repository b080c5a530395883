// The pupil's contact and guardian grids and the offer of its changes to the family, on the test server with a
// family written as rows: the siblings Tom (101) and Lisa (102) Meyer share their mother Anna (201); Tom also has
// his father Bernd (202), who lives elsewhere, and the youth office (203). The grids stand in the containers of
// TSchuelerGrids, as in the pupil frame, with scripted answers.
#include "EditingDbTest.h"

#include "controls/ObjectAwareCheckBox.h"
#include "controls/ObjectAwareComboBox.h"
#include "controls/ObjectAwareEdit.h"
#include "controls/ObjectAwareListTree.h"
#include "editing/KontakteGrid.h"
#include "editing/PersonSelectForm.h"
#include "editing/SchuelerGrids.h"
#include "editing/VerantwortlicheGrid.h"
#include "editing/VerantwortlicherEditForm.h"
#include "editing/VerantwortlicherEditFrame.h"
#include "model/AdressenListe.h"
#include "model/AenderungenWeitergabe.h"
#include "model/KontakteListe.h"
#include "model/Schueler.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "shell/DialogTestSupport.h"
#include "shell/MainView.h"
#include "support/ScriptedUserInteraction.h"

#include "base/StringList.h"

#include <QtGui/QAction>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtTest/QTest>
#include <QtCore/QCoreApplication>

namespace verko::test {
namespace {

// Answers the grids as their main view. It counts each save request and writes the pupil when it
// is dirty, so that a grid action which asks for a save really reaches the database rows the tests
// query afterwards.
class TSpeichernZaehler : public IMainView {
public:
    void NewContentStored(IDetailView*) override {}
    void ContentStored(IDetailView*) override {}
    void SetClientCaption(const QString&) override {}
    QString GetClientCaption() override { return QString(); }
    TStringList& GetActiveColumns() override { return Spalten; }
    bool GetAutoSave() override { return false; }
    bool CheckDetailViewModified() override { return true; }
    // The count goes up before the dirty check, so Gespeichert holds the number of requests, not
    // of writes: a request with an unchanged pupil still counts as one.
    void SpeichernAusfuehren() override {
        ++Gespeichert;
        if (Schueler && Schueler->Dirty())
            Schueler->Save();
    }
    TStringList Spalten;
    // Not owned. A test that replaces tom has to point this at the new object before an action
    // that may ask for a save, because the assignment destroys the former pupil.
    TSchueler* Schueler = nullptr;
    int Gespeichert = 0;
};

class SchuelerFamilieTest : public EditingDbTest {
protected:
    // Writes the rows first, then reads Tom, builds the grids on him and fills them. A person's id
    // is reused for its pupil or guardian row, so 201 is Anna in both person and verantwortlicher.
    SchuelerFamilieTest() {
        Exec("INSERT INTO ort (Id, Name, PLZ) VALUES (70, 'Hannover', '30159'), (71, 'Celle', '29221')");
        Exec("INSERT INTO person (Id, Nachname, Rufname, Geschlecht) VALUES "
             "(101, 'Meyer', 'Tom', 'm'), (102, 'Meyer', 'Lisa', 'w'), (201, 'Meyer', 'Anna', 'w'), "
             "(202, 'Meyer', 'Bernd', 'm'), (203, 'Jugendamt', 'Celle', NULL)");
        Exec("INSERT INTO schueler (Id) VALUES (101), (102)");
        // Art decides the kind shown in brackets: 0 gives Mutter, 1 Vater and 9 Jugendamt. Only
        // 203 is without custody, which the decoration check relies on.
        Exec("INSERT INTO verantwortlicher (Id, Erziehungsberechtigt, Umgangsberechtigt, Art) VALUES "
             "(201, 1, 0, 0), (202, 1, 1, 1), (203, 0, 0, 9)");
        Exec("INSERT INTO schuelerverantwortlicher (Id, SchuelerId, VerantwortlicherId) VALUES "
             "(301, 101, 201), (302, 102, 201), (303, 101, 202), (304, 101, 203)");
        // Anna and Lisa have Tom's street and town, Bernd has neither, and 203 has no address at
        // all. The tests on guardian rows and on the moved address both depend on this split.
        Exec("INSERT INTO adresse (Id, PersonId, Strasse, OrtId, Hauptwohnsitz) VALUES "
             "(401, 201, 'Am Markt 1', 70, 1), (402, 202, 'Bahnhofstr. 2', 71, 1), (403, 101, 'Am Markt 1', 70, 1), "
             "(404, 102, 'Am Markt 1', 70, 1)");
        // Bernd sits in a class conference.
        Exec("INSERT INTO schuljahr (Id) VALUES (599)");
        // Conference 602 names group 601, which names 600, which names 599, so the rows are
        // written from the outermost inwards.
        Exec("INSERT INTO schulgliederung (Id, SchuljahrId) VALUES (600, 599)");
        Exec("INSERT INTO gruppe (Id, SchulgliederungId) VALUES (601, 600)");
        Exec("INSERT INTO klassenkonferenz (Id, PersonId, GruppeId) VALUES (602, 202, 601)");
        // Anna's number 502 sits between Tom's own two in the grid: 503 and 502 have report level
        // 1, and 501 has level 2.
        Exec("INSERT INTO kontakt (Id, PersonId, Art, Adresse, Berichtsstufe) VALUES "
             "(501, 101, 0, '0511 1', 2), (502, 201, 0, '0511 2', 1), (503, 101, 1, 'tom@example.org', 1)");
        // Read after the last insert. Rows changed later by Exec do not reach this object, so such
        // a test calls Lies again.
        tom = Lies(101);
        main.Schueler = tom.get();
        // The lambdas look up tom at each call instead of holding the pointer, so the same grids
        // work on a newly read pupil once they are filled again.
        grids = std::make_unique<TSchuelerGrids>(
            adressen, kontakte, verantwortliche,
            TSchuelerGrids::TFrameZugang{[this] { return tom.get(); },
                                         [] { return static_cast<TGruppe*>(nullptr); },
                                         [this] { return &main; },
                                         [this]() -> IUserInteraction& { return user; },
                                         {}});
        // Holds the pupil as he was before a test's edits. The offers to the family compare
        // against it, so it has to be cloned before the first change.
        kopie = tom->Clone();
        grids->FillGridAdressen();
        grids->FillGridKontakte();
        grids->FillGridVerantwortliche();
    }
    // Reads a pupil by id into a fresh object: the key and state are set before Read, and the
    // children are loaded afterwards. Assigning the result to tom drops unsaved changes and
    // invalidates every pointer taken from the former pupil.
    static std::unique_ptr<TSchueler> Lies(int id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID().SetAsInteger(id);
        schueler->SetObjectState(posPK);
        schueler->Read();
        schueler->EnsureChildrenLoaded();
        return schueler;
    }
    // The display texts of column 0 in row order, so that a comparison checks wording and sorting
    // together.
    QStringList VerantwortlicheZeilen() {
        QStringList zeilen;
        for (int row = 0; row < grids->Verantwortliche().Zeilen(); ++row)
            zeilen << grids->Verantwortliche().model()->index(row, 0).data().toString();
        return zeilen;
    }
    QStringList KontaktZeilen() {
        QStringList zeilen;
        for (int row = 0; row < grids->Kontakte().Zeilen(); ++row)
            zeilen << grids->Kontakte().model()->index(row, 0).data().toString();
        return zeilen;
    }
    // Goes through the links without skipping deleted ones, so a guardian is still found after his
    // link was marked for removal. Returns nullptr if no link leads to the id; the result lives
    // only as long as the current tom.
    TVerantwortlicher* Guardian(qint64 id) {
        for (TSchuelerVerantwortlicher* link : *tom->Verantwortliche())
            if (link->Verantwortlicher()->OID() == TOID(id))
                return link->Verantwortlicher();
        return nullptr;
    }
    // Makes the guardian's row the current one, which the remove action then works on. Without a
    // matching row the current index stays as it was.
    void Fokussiere(qint64 id) {
        TVerantwortlicheGrid& grid = grids->Verantwortliche();
        for (int row = 0; row < grid.Zeilen(); ++row)
            if (grid.ZeilenVerantwortlicher(row)->OID() == TOID(id))
                grid.setCurrentIndex(grid.model()->index(row, 0));
    }

    // Members are destroyed in reverse order, so grids goes first, while the containers, the pupil
    // and the objects its lambdas return still exist.
    ScriptedUserInteraction user;
    TSpeichernZaehler main;
    QWidget adressen, kontakte, verantwortliche;
    std::unique_ptr<TSchueler> tom;
    std::unique_ptr<TSchueler> kopie;
    std::unique_ptr<TSchuelerGrids> grids;
};

TEST_F(SchuelerFamilieTest, TheGuardianRowsNameTheKindAndAnAddressElsewhere) {
    EXPECT_EQ(VerantwortlicheZeilen(),
              (QStringList{"Meyer, Anna (Mutter)", "Meyer, Bernd (Vater), Bahnhofstr. 2, 29221 Celle",
                           "Jugendamt, Celle (Jugendamt)"}));
    // Row 2 is the youth office and row 0 is Anna, who has custody.
    EXPECT_TRUE(grids->Verantwortliche().model()->index(2, 0).data(Qt::DecorationRole).isValid())
        << "a guardian without custody is marked";
    EXPECT_FALSE(grids->Verantwortliche().model()->index(0, 0).data(Qt::DecorationRole).isValid());

    // A first address without place shows its street alone.
    Guardian(202)->Adressen()->First()->SetOrtId(TOID());
    // Bernd's street still differs from Tom's, so it is still shown; only the part "29221 Celle"
    // goes with the place.
    EXPECT_EQ(TVerantwortlicheGrid::VerantwortlichenBezeichnung(*tom, *Guardian(202)),
              QStringLiteral("Meyer, Bernd (Vater), Bahnhofstr. 2"));
}

TEST_F(SchuelerFamilieTest, TheContactGridShowsTheGuardiansContactsGreyAndReadOnly) {
    EXPECT_EQ(KontaktZeilen(), (QStringList{"tom@example.org", "Mutter: 0511 2", "0511 1"}))
        << "by report level, the pupil's own first";
    TKontakteGrid& grid = grids->Kontakte();
    // Row 1 is Anna's number and row 0 Tom's own e-mail address.
    EXPECT_FALSE(grid.model()->index(1, 0).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->index(0, 0).flags() & Qt::ItemIsEditable);
    grid.setCurrentIndex(grid.model()->index(1, 0));
    grid.AktualisierePopup();
    EXPECT_FALSE(grid.actKontaktEntfernen->isEnabled()) << "a guardian's contact is removed in the guardian dialog";

    // The main-contact rule on edit, per kind.
    tom->Kontakte()->Find(TOID(501))->SetHauptkontakt(true);
    // The mark was set on the contact itself, past the grid, so the rows are built again before
    // the test goes on.
    grid.FillGridKontakte();
    grid.actTelefonKontaktHinzufuegen->trigger();
    ASSERT_EQ(tom->Kontakte()->Count(), 3);
    // Rows and the pupil's list count differently: with Anna's number the grid now has four rows,
    // so the new contact is row 3 but item 2 of Tom's contacts.
    const int neu = grid.Zeilen() - 1;
    EXPECT_EQ(grid.ZeilenKontakt(neu), tom->Kontakte()->Items(2));
    EXPECT_EQ(grid.currentIndex().row(), neu);
    // The new contact is a telephone like 501, so marking it takes the mark from 501 and informs
    // the user once.
    grid.HauptkontaktGeaendert(neu, true);
    EXPECT_FALSE(tom->Kontakte()->Find(TOID(501))->Hauptkontakt());
    EXPECT_EQ(user.Texts(TUserCallKind::Inform),
              QStringList{QStringLiteral("Bisheriger Hauptkontakt der gleichen Art ist kein Hauptkontakt mehr")});
    // Row 0 is the e-mail contact. The new telephone keeps its mark because the kinds differ, so
    // the count of calls stays at one.
    grid.HauptkontaktGeaendert(0, true);
    EXPECT_EQ(user.Calls().size(), 1u) << "an e-mail contact takes no telephone's mark";
}

TEST_F(SchuelerFamilieTest, ASharedGuardianLosesOnlyTheLinkAndAMemberIsAskedAbout) {
    Fokussiere(201);
    grids->Verantwortliche().actVerantwEntfernen->trigger();
    // The removed link stays in the list, marked as deleted, and can therefore still be found by
    // its id.
    EXPECT_TRUE(tom->Verantwortliche()->Find(TOID(301))->Deleted());
    EXPECT_FALSE(Guardian(201)->Deleted()) << "Lisa keeps her mother";
    EXPECT_TRUE(user.Calls().empty());

    // Bernd sits in a class conference; answering No keeps him and the link.
    user.Answer(TUserAnswer::No);
    Fokussiere(202);
    grids->Verantwortliche().actVerantwEntfernen->trigger();
    // The first removal asked nothing, so this single call belongs to Bernd.
    ASSERT_EQ(user.Calls().size(), 1u);
    EXPECT_EQ(user.Calls()[0].caption, QStringLiteral("abhängige Mitgliedschaften"));
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Folgende Mitgliedschaften werden ebenfalls gelöscht:\r\r"
                             "Klassenkonferenzteilnahmen (Meyer, Bernd): 1\n\rWollen Sie fortfahren?"));
    EXPECT_EQ(user.Calls()[0].defaultButton, TUserAnswer::No);
    EXPECT_FALSE(tom->Verantwortliche()->Find(TOID(303))->Deleted());
    EXPECT_FALSE(Guardian(202)->Deleted());
    // Three rows less Anna's. Bernd's stays because the question was answered with No.
    EXPECT_EQ(VerantwortlicheZeilen().size(), 2) << "Anna's row is gone";
}

TEST_F(SchuelerFamilieTest, AddingOffersTheFamilysGuardiansAndTakesOneOver) {
    // Lisa's row of Anna is gone from Tom: the picker offers her as the sibling's mother.
    Exec("DELETE FROM schuelerverantwortlicher WHERE Id = 301");
    // With Bernd this makes two guardians with custody before Anna is added. She is stored with
    // custody herself, so the later check shows that taking her over switches it off.
    Exec("UPDATE verantwortlicher SET Erziehungsberechtigt = 1 WHERE Id = 203");
    tom = Lies(101);
    main.Schueler = tom.get();
    grids->FillGridVerantwortliche();
    ASSERT_EQ(VerantwortlicheZeilen().size(), 2);
    // Has to be set before the action is triggered, because the modal dialog opens and closes
    // within that call.
    OnModal([](QDialog* dialog) {
        auto* picker = qobject_cast<TPersonSelectForm*>(dialog);
        ASSERT_TRUE(picker);
        // The number in the title counts the candidates: only Anna, who is linked to Lisa but no
        // longer to Tom.
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Person auswählen (1)"));
        TObjectAwareVirtualStringTree& tree = picker->Tree();
        tree.selectionModel()->select(tree.Model().IndexOf(tree.GetFirstVisible(), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Click(dialog, "btnOk");
    });
    grids->Verantwortliche().actVerantwHinzufuegen->trigger();
    EXPECT_EQ(VerantwortlicheZeilen().last(), QStringLiteral("Meyer, Anna (Mutter)")) << "a new link comes last";
    ASSERT_TRUE(Guardian(201));
    EXPECT_EQ(Guardian(201)->Rufname(), QStringLiteral("Anna")) << "the taken-over guardian is read in full";
    EXPECT_FALSE(Guardian(201)->Erziehungsberechtigt()) << "two guardians had custody already";
    tom->Save();
    // Lisa's link 302 and Tom's new one. A copied guardian would have got an id of its own and
    // left the count at 1.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE VerantwortlicherId = 201"), "2")
        << "the same guardian for both pupils";
}

TEST_F(SchuelerFamilieTest, WithoutCandidatesANewGuardianIsPresetAsFather) {
    // Link 302 ties Anna to Lisa and 303 ties Bernd to Tom. Without them Lisa has no guardian left
    // to offer, so the action opens the edit form instead of the picker.
    Exec("DELETE FROM schuelerverantwortlicher WHERE Id IN (302, 303)");
    // Anna is Tom's first guardian; nobody else of the family is stored.
    tom = Lies(101);
    main.Schueler = tom.get();
    grids->FillGridVerantwortliche();
    OnModal([](QDialog* dialog) {
        auto* form = qobject_cast<TVerantwortlicherEditForm*>(dialog);
        ASSERT_TRUE(form);
        // The form's own object, already preset when the dialog opens. Anna is the mother, so the
        // next guardian is proposed as father, with the matching sex.
        TVerantwortlicher* neu = form->Verantwortlicher();
        EXPECT_EQ(neu->Nachname(), QStringLiteral("Meyer"));
        EXPECT_EQ(neu->Art(), vaVater);
        EXPECT_EQ(neu->Geschlecht(), gMaennlich);
        EXPECT_EQ(form->Frame().oacbVerantwortlichenArt->currentText(), QStringLiteral("Vater"));
        ASSERT_EQ(neu->Adressen()->Count(), 1);
        EXPECT_EQ(neu->Adressen()->First()->Strasse(), QStringLiteral("Am Markt 1"));
        neu->SetRufname(QStringLiteral("Bernd"));
        Click(dialog, "btnOk");
    });
    grids->Verantwortliche().actVerantwHinzufuegen->trigger();
    EXPECT_EQ(main.Gespeichert, 2) << "saved before and, after the dialog's OK, again";
    // Links 301 and 304 are left from the fixture, and the third is the new one.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE SchuelerId = 101"), "3");
    // The row of the first Bernd (202) is still stored although his link is gone, so the query
    // takes the highest id to get the one just saved.
    EXPECT_EQ(Scalar("SELECT Art FROM verantwortlicher v JOIN person p ON p.Id = v.Id WHERE p.Rufname = 'Bernd' "
                     "ORDER BY v.Id DESC LIMIT 1"),
              "1");
}

TEST_F(SchuelerFamilieTest, TheNameChangeAsksTheGuardiansAndEachSiblingOnce) {
    struct TFall {
        const char* name;
        TUserAnswer antwort;
        const char* annaDanach;
        const char* lisaDanach;
    } faelle[] = {
        {"No everywhere changes nothing", TUserAnswer::No, "Meyer", "Meyer"},
        {"Yes renames the guardians and saves the sibling", TUserAnswer::Yes, "Schmidt", "Schmidt"},
    };
    // Each case starts with its own script and a newly read pupil, so neither calls nor renamed
    // guardians carry over from the case before.
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        ScriptedUserInteraction fragen;
        tom = Lies(101);
        kopie = tom->Clone();
        // Changed after the clone, so kopie still has "Meyer" and the two differ in the surname
        // alone.
        tom->SetNachname(QStringLiteral("Schmidt"));
        // Anna, then her other pupil Lisa, then Bernd; the youth office is never asked.
        fragen.Answer(f.antwort).Answer(f.antwort).Answer(f.antwort);
        TAenderungenWeitergabe weitergabe(*tom, *kopie, fragen);
        weitergabe.Ausfuehren();
        // Lisa is reached through Anna and asked about once. Bernd has no other pupil, so he adds
        // one question: Anna, Lisa, Bernd.
        ASSERT_EQ(fragen.Calls().size(), 3u) << fragen.Transcript().toStdString();
        EXPECT_EQ(fragen.Calls()[0].caption, QStringLiteral("Namensänderung: Verantwortliche"));
        // The brackets list the pupils linked to Anna, so the user sees whom the guardian belongs
        // to.
        EXPECT_EQ(fragen.Calls()[0].text,
                  QStringLiteral("\r\nMutter: Meyer, Anna (Tom/Lisa)\r\n\r\nSoll der Nachname zu \"Schmidt\" geändert "
                                 "werden?"));
        EXPECT_EQ(fragen.Calls()[1].caption, QStringLiteral("Namensänderung: Geschwister"));
        EXPECT_EQ(fragen.Calls()[1].text,
                  QStringLiteral("\r\nSchüler: Meyer, Lisa\r\n\r\nSoll der Nachname zu \"Schmidt\" geändert werden?"));
        EXPECT_TRUE(fragen.Calls()[2].text.startsWith(QStringLiteral("\r\nVater: ")));
        // Anna is checked on the object in memory, Lisa in the database, because only the sibling
        // is written during the run.
        EXPECT_EQ(Guardian(201)->Nachname(), QString::fromUtf8(f.annaDanach));
        EXPECT_EQ(Scalar("SELECT Nachname FROM person WHERE Id = 102"), QString::fromUtf8(f.lisaDanach))
            << "the sibling is saved at once";
        EXPECT_EQ(weitergabe.VerantwortlicheGeaendert(), f.antwort == TUserAnswer::Yes);
        // Puts back the one name the run itself stored, so that the next case would again start
        // with a sibling called Meyer.
        Exec("UPDATE person SET Nachname = 'Meyer' WHERE Id = 102");
    }
}

TEST_F(SchuelerFamilieTest, AMovedAddressIsOfferedToTheGuardianWhoLivedThere) {
    TAdresse* adresse = tom->Adressen()->First();
    adresse->SetStrasse(QStringLiteral("Neue Str. 5"));
    adresse->SetOrtId(TOID(71));
    adresse->SetDirty(true);
    user.Answer(TUserAnswer::Yes);
    // The copy still has "Am Markt 1" in 30159 Hannover. Anna's address equals it and is offered;
    // Bernd's "Bahnhofstr. 2" does not and is passed over.
    grids->AenderungenWeitergebenAnbieten(*kopie);
    ASSERT_EQ(user.Calls().size(), 1u) << "only Anna lived at the old address" << user.Transcript().toStdString();
    EXPECT_EQ(user.Calls()[0].text,
              QStringLiteral("Es wurden ehemals gleiche Adressangaben bei folgendem Verantwortlichen gefunden:\r\n\r\n"
                             "Mutter: Meyer, Anna\r\n30159 Hannover\r\nAm Markt 1\r\n\r\n\r\nSollen diese entsprechend "
                             "Ihrer Änderungen angepasst werden?\r\n\r\n29221 Celle\r\nNeue Str. 5"));
    const TAdresse* annas = Guardian(201)->Adressen()->First();
    EXPECT_EQ(annas->Strasse(), QStringLiteral("Neue Str. 5"));
    EXPECT_EQ(annas->OrtId(), TOID(71));
    // Only Tom is saved here, yet Anna's address row 401 changes: the save goes on through the
    // link to the guardian and her addresses.
    tom->Save();
    EXPECT_EQ(Scalar("SELECT Strasse FROM adresse WHERE Id = 401"), QStringLiteral("Neue Str. 5"))
        << "saved with the pupil";
}

} // namespace
} // namespace verko::test

namespace verko::test {
namespace {

// Checks the height against the number of rows, including Anna's. The cases build on each other,
// since rows are only added until the end, so they have to stand in ascending order.
TEST_F(SchuelerFamilieTest, TheContactGridGrowsByARowForEachContactBeyondFourAndFiveAtMost) {
    TKontakteGrid& grid = grids->Kontakte();
    // As wide as on the pupil frame, so that no horizontal scroll bar takes room.
    kontakte.resize(1000, 400);
    kontakte.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kontakte));
    const int zeile = std::max(19, grid.verticalHeader()->defaultSectionSize());
    // Measured with the three rows of the fixture, before any contact is added; every later height
    // is compared with it.
    const int basis = grid.height();
    EXPECT_GE(basis, 96) << "three rows";
    // The growth is the number of rows beyond four, capped at five: 5 rows give 1, 9 give 5, and
    // 11 would give 7 but stay at 5.
    const struct {
        int zeilen;
        int mehr;
    } faelle[] = {{4, 0}, {5, 1}, {9, 5}, {11, 5}};
    for (const auto& fall : faelle) {
        while (grid.Zeilen() < fall.zeilen)
            grid.actTelefonKontaktHinzufuegen->trigger();
        EXPECT_EQ(grid.height(), basis + fall.mehr * zeile) << fall.zeilen << " rows";
        // Lets pending layout and paint events run, so that the row rectangles below belong to the
        // new height.
        QCoreApplication::processEvents();
        // Up to four rows, and one more for each added row, stand whole in the view: none is cut.
        const int sichtbar = std::min(fall.zeilen, 4 + fall.mehr);
        // An added contact becomes the current row, which can scroll the view; the rows are
        // measured from the top. With 11 rows, min(11, 4 + 5) is 9, so the row at index 8 must
        // still fit.
        grid.scrollToTop();
        EXPECT_LE(grid.visualRect(grid.model()->index(sichtbar - 1, 0)).bottom(), grid.viewport()->height())
            << fall.zeilen << " rows";
    }
    // Refilled after the contacts went, the grid shrinks again.
    while (tom->Kontakte()->Count() > 2)
        tom->Kontakte()->Delete(tom->Kontakte()->Count() - 1);
    // Tom's first two contacts and Anna's number make three rows again, the same as when basis was
    // measured.
    grid.FillGridKontakte();
    EXPECT_EQ(grid.height(), basis);
}

} // namespace
} // namespace verko::test
