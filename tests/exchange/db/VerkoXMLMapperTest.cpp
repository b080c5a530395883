// The exchange file mapper on the test server: a small school's pupils written with Write, checked by xmllint,
// read with Read into an emptied database and compared with what went out; the import's conflict answers, its
// summaries and the abort; the version check.
#include "exchange/db/RecordingProgress.h"
#include "persistence/CatalogueDbTest.h"
#include "support/SchulnummerOption.h"
#include "support/ScriptedUserInteraction.h"
#include "support/Xmllint.h"
#include "support/ZielDateiFaelle.h"

#include "base/FileVersion.h"
#include "exchange/CSVXMLMapper.h"
#include "exchange/SchuelerXMLMapper.h"
#include "exchange/VerkoXMLMapper.h"
#include "model/AbschlussArt.h"
#include "model/Adresse.h"
#include "model/AdressenListe.h"
#include "model/AlleSchuelerListe.h"
#include "model/AttributWerteListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BefristeterVorgang.h"
#include "model/BelegungenListe.h"
#include "model/Bild.h"
#include "model/FaecherListe.h"
#include "model/Foerderung.h"
#include "model/GespeicherteBelegung.h"
#include "model/Herkunft.h"
#include "model/JGDSonderpaedListe.h"
#include "model/Konfession.h"
#include "model/Kontakt.h"
#include "model/KontakteListe.h"
#include "model/Krankenkasse.h"
#include "model/LandIso.h"
#include "model/Lehrmittelausleihe.h"
#include "model/LehrmittelausleihenListe.h"
#include "model/Nachbarschule.h"
#include "model/Profil.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerListe.h"
#include "model/SchuelerOhneZuordnungListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Schule.h"
#include "model/Schulform.h"
#include "model/Sonderpaed.h"
#include "model/Sprache.h"
#include "model/Verantwortlicher.h"
#include "opf/OPFManager.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <deque>

namespace verko::test {
namespace {

// Encodes a 6 by 4 image of one colour through an in-memory buffer. The format name picks Qt's
// image writer, so "JPG" yields bytes beginning FFD8 and "BMP" bytes beginning 424D, the two
// signatures the round trip looks for in the stored photos.
QByteArray Bild(const char* format, QRgb farbe) {
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(farbe);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Answers the conflict questions from a script and records what it was asked.
class ScriptedEntscheidung : public IImportEntscheidung {
public:
    // The stored surname and the file's surname are noted before the script is consulted, so a
    // question nobody expected still shows up in the record. Each question takes one answer off
    // the front of the queue.
    TVorhandenBehandlung SchuelerVorhanden(const TSchueler& s, const TXMLSchueler& xml) override {
        Gefragt << s.Nachname() + QStringLiteral("=") + xml.Person()->Nachname();
        // An exhausted script fails the test and answers with an abort, which ends the import
        // early; front() on an empty deque would be undefined behaviour.
        if (Schueler.empty()) {
            ADD_FAILURE() << "unexpected pupil question for " << s.Nachname().toStdString();
            return vbAbort;
        }
        const TVorhandenBehandlung antwort = Schueler.front();
        Schueler.pop_front();
        return antwort;
    }
    // Unlike the pupil question this one gives the same answer however often it is asked. The "JGD
    // " prefix keeps its entries apart from the pupil entries in the shared list.
    TJahrgangsdatenBehandlung JahrgangsdatenVorhanden(const TJahrgangsdaten& jgd) override {
        Gefragt << QStringLiteral("JGD ") + jgd.GetGruppenbezeichnung();
        return Jahrgangsdaten;
    }
    // Answers in the order of the expected questions. A test that finds the queue empty afterwards
    // knows that no answer was left over, while a question too many fails in SchuelerVorhanden.
    std::deque<TVorhandenBehandlung> Schueler;
    TJahrgangsdatenBehandlung Jahrgangsdaten = jdUeberspringen;
    // Both kinds of question land here in the order asked, so a test can also check that the pupil
    // question comes before the one about the year record.
    QStringList Gefragt;
};

// A readable summary of one person element: names, birth data, addresses, contacts and the photo's digest.
QString PersonText(const IXMLPerson& p) {
    // A guardian or pupil without a person element gives a visible marker, so the mismatch appears
    // in the compared text and the test does not crash on a null element.
    if (!p)
        return QStringLiteral("<none>");
    QStringList teile{p->Rufname(),
                      p->Vornamen(),
                      p->Nachname(),
                      p->Namenszusatz(),
                      p->Akadtitel(),
                      TVerkoValueHelper::DateToText(p->Geburtsdatum()),
                      VerkoMemberName(p->Geschlecht())};
    // A missing list adds nothing to the text, the same as an empty one; the comparison does not
    // tell the two apart.
    if (IXMLAdressen a = p->Adressen())
        for (int i = 0; i < a->Count(); ++i) {
            IXMLAdresse adr = a->Get(i);
            // A place element that exists but is empty still contributes the blank between
            // postcode and name, whereas a missing one contributes nothing. That blank is part of
            // the "A:0/ ///1" which the round trip cuts out of Anna's text.
            IXMLOrt ort = adr->Ort();
            teile << QStringLiteral("A:%1/%2/%3/%4/%5")
                         .arg(adr->Hauptwohnsitz())
                         .arg(ort ? ort->Plz() + QLatin1Char(' ') + ort->Name() : QString(), adr->Strasse(),
                              adr->Opnv())
                         .arg(adr->Zweitwohnsitz());
        }
    if (IXMLKontakte k = p->Kontakte())
        for (int i = 0; i < k->Count(); ++i)
            teile << QStringLiteral("K:%1/%2/%3")
                         .arg(VerkoMemberName(k->Get(i)->Typ()), k->Get(i)->Text())
                         .arg(k->Get(i)->Hauptkontakt());
    // The digest is taken over the decoded picture and not over its text form, so equal digests
    // mean the same photo bytes, and a failing comparison stays short enough to read.
    if (IXMLBild b = p->Bild())
        teile << QStringLiteral("B:") +
                     QString::fromLatin1(
                         QCryptographicHash::hash(DecodeBildText(b->Text()), QCryptographicHash::Md5).toHex());
    return teile.join(QLatin1Char('|'));
}

// The first twelve fields have fixed positions and an unset value leaves its field empty, so the
// bars can be counted. "|OhneGruppe|OhneGruppe|0|jgdsNormal" starts with an empty school name,
// followed by branch, group, year 0 and status. Enrolments (F:) and special needs (S:) follow in
// the order of the file.
QString JahrgangsdatenText(const IXMLJahrgangsdaten& j) {
    QStringList teile{j->Schulname(),
                      j->Schulgliederungsbezeichnung(),
                      j->Gruppenbezeichnung(),
                      QString::number(j->Jahrgangsstufe()),
                      VerkoMemberName(j->Status()),
                      TVerkoValueHelper::DateToText(j->Enddatum()),
                      VerkoMemberName(j->Jgdklassensprecher()),
                      j->Lehrmittelausleiheart(),
                      TVerkoValueHelper::CurrencyToText(j->Lehrmittelgezahlterbetrag()),
                      j->Foerderung(),
                      j->Profil(),
                      j->Profil2()};
    if (IXMLBelegungen b = j->Belegungen())
        for (int i = 0; i < b->Count(); ++i) {
            // Subject and first grade are used without a null check, so an enrolment passed in
            // here must have both. Of the grades, just the first enters the text, with its kind
            // and its value.
            IXMLBelegung bel = b->Get(i);
            teile << QStringLiteral("F:%1/%2/%3/%4-%5/%6:%7")
                         .arg(bel->Fach()->Kennzahl(), bel->Fach()->Text(), bel->Kurs())
                         .arg(bel->Von())
                         .arg(bel->Bis())
                         .arg(VerkoMemberName(bel->Bewertung1()->Art()))
                         .arg(bel->Bewertung1()->Wert());
        }
    if (auto s = j->Sonderpaedbedarfe())
        for (int i = 0; i < s->Count(); ++i)
            teile << QStringLiteral("S:") + s->Get(i);
    return teile.join(QLatin1Char('|'));
}

// Everything of a pupil element that an import takes over as it stands.
QString SchuelerText(const IXMLSchueler& s) {
    // The ident number is part of the text, so two databases compare equal only if the import
    // keeps the number from the file and does not hand out a new one.
    QStringList teile{PersonText(s->Person()), s->Identnummer(),  TVerkoValueHelper::DateToText(s->Aufnahmedatum()),
                      s->Nachschule(),         s->Berufswunsch(), s->Geburtsort(),
                      s->Versbemerkung()};
    if (IXMLLandIso land = s->Staatsangehoerigkeitiso())
        teile << QStringLiteral("St:") + land->Code();
    if (IXMLVerantwortliche v = s->Verantwortliche())
        for (int i = 0; i < v->Count(); ++i)
            teile << QStringLiteral("V[%1/%2/%3]")
                         .arg(PersonText(v->Get(i)->Person()), VerkoMemberName(v->Get(i)->Art()))
                         .arg(v->Get(i)->Erziehungsberechtigt());
    // Procedures are compared by name and start date; a difference in the end date would not show
    // here.
    if (IXMLbefristetevorgaenge b = s->Befristetevorgaenge())
        for (int i = 0; i < b->Count(); ++i)
            teile << QStringLiteral("BV:") + b->Get(i)->Vorgang() + QLatin1Char('/') +
                         TVerkoValueHelper::DateToText(b->Get(i)->Von());
    if (IXMLJahrgangsdatenliste j = s->Jahrgangsdatenliste())
        for (int i = 0; i < j->Count(); ++i)
            teile << QStringLiteral("J:") + JahrgangsdatenText(j->Get(i));
    // Guardians, procedures and year records each get a line of their own, indented by two blanks.
    // The round trip relies on that layout when it appends the expected line for the new year
    // record.
    return teile.join(QStringLiteral("\n  "));
}

// Google Test builds a new object of this class for each test, so the scripted answers, the
// recorded calls and the temporary folder start fresh. The usual course of a test is Fixture,
// Write, PupilTablesLeeren, Read and then a look at the database with Scalar or Gespeichert; a
// test that skips the emptying meets the stored pupils and gets the conflict questions.
class VerkoXMLMapperTest : public CatalogueDbTest {
protected:
    VerkoXMLMapperTest() {
        // Points the program at the folder that holds verko.xsd before a test can read or write a
        // file. The destructor takes the variable away again, so later tests in the same process
        // do not inherit it.
        qputenv("VERKO_DATA_DIR", QByteArray(VERKO_XSD_DIR));
        // The fixed ids of these catalogue rows are used directly by the tests, as in
        // FindOrt(TOID(11)). PupilTablesLeeren leaves the catalogues alone, so the emptied
        // database stands for a second school with the same entries.
        Exec("INSERT INTO ort (Id, Name, PLZ, Landkreis) VALUES (11, 'Celle', '29221', 'Celle')");
        Exec("INSERT INTO landiso (Id, Code, Bezeichnung) VALUES (21, 'DE', 'Deutschland'), (22, 'TR', 'Türkei')");
        Exec("INSERT INTO sonderpaed (Id, Bezeichnung) VALUES (31, 'Lernen')");
        Exec("INSERT INTO fach (Id, Bezeichnung, Kennzahl) VALUES (41, 'Deutsch', 'D'), (42, 'Englisch', 'E')");
        Exec("INSERT INTO lehrmittelausleihe (Id, Bezeichnung, Prozent, LeihtAus) VALUES (51, 'Ausleihe', 100, 1)");
        Exec("INSERT INTO foerderung (Id, Bezeichnung) VALUES (61, 'Sprachförderung')");
        Exec("INSERT INTO profil (Id, Bezeichnung) VALUES (71, 'Musik'), (72, 'Sport')");
        FAusgabe = FDir.filePath(QStringLiteral("schueler.xml"));
    }
    ~VerkoXMLMapperTest() override { qunsetenv("VERKO_DATA_DIR"); }

    // Builds a mother with one address in Celle and one telephone number and hangs her on the
    // pupil through a link object. She takes her surname from the pupil, so the pupil's surname
    // must be set before this call. The pupil must still be saved for her to reach the database.
    static TVerantwortlicher* NeuerVerantwortlicher(TSchueler& s, const char* rufname, const char* strasse) {
        auto link = TtiObject::CreateNew<TSchuelerVerantwortlicher>(s.Verantwortliche());
        auto v = TtiObject::CreateNew<TVerantwortlicher>();
        v->SetRufname(QString::fromUtf8(rufname));
        v->SetNachname(s.Nachname());
        v->SetGeschlecht(gWeiblich);
        v->SetArt(vaMutter);
        auto adresse = TtiObject::CreateNew<TAdresse>(v->Adressen());
        adresse->SetOrt(AppData().FindOrt(TOID(11)));
        adresse->SetStrasse(QString::fromUtf8(strasse));
        v->Adressen()->Add(std::move(adresse));
        auto tel = TtiObject::CreateNew<TTelefonKontakt>(v->Kontakte());
        tel->SetAdresse(QStringLiteral("05141 1234"));
        v->Kontakte()->Add(std::move(tel));
        // The plain pointer is fetched before the move, since v is empty afterwards. The link owns
        // the guardian and the pupil's list owns the link, so the result is valid as long as the
        // pupil keeps them.
        TVerantwortlicher* result = v.get();
        link->SetVerantwortlicher(std::move(v));
        s.Verantwortliche()->Add(std::move(link));
        return result;
    }

    // Anna: two addresses (one without place), a contact of each kind, a JPEG photo, a procedure, a guardian and
    // a closed year record with enrolment, special need, loan, support and profiles. Ben: a bitmap photo and a
    // guardian who will already be stored in the receiving database.
    std::vector<TOID> Fixture() {
        // Saves both pupils and returns their ids with Anna first and Ben second. The tests build
        // on that order: ids[0] is Anna, ids[1] is Ben, and Ben is also the second element of the
        // written file.
        auto anna = TtiObject::CreateNew<TSchueler>();
        anna->SetRufname(QStringLiteral("Anna"));
        anna->SetVornamen(QStringLiteral("Anna Maria"));
        anna->SetNachname(QStringLiteral("Muster"));
        anna->SetNamenszusatz(QStringLiteral("von"));
        anna->SetGeschlecht(gWeiblich);
        anna->SetGeburtsdatum(TDateTime::EncodeDate(2010, 3, 4));
        anna->SetAufnahmedatum(TDateTime::EncodeDate(2016, 8, 1));
        anna->SetNachSchule(QStringLiteral("BBS Celle"));
        anna->SetBerufswunsch(QStringLiteral("Ärztin"));
        anna->SetGeburtsort(QStringLiteral("Celle"));
        // Markup characters and quotes must be escaped on the way out and restored on the way in,
        // or the file is not well formed or the remark comes back changed.
        anna->SetBemerkungen(QStringLiteral("<&> \"quoted\""));
        anna->SetStaatsangehoerigkeit(AppData().FindLandIso(TOID(22)));
        auto mit = TtiObject::CreateNew<TAdresse>(anna->Adressen());
        mit->SetOrt(AppData().FindOrt(TOID(11)));
        mit->SetStrasse(QStringLiteral("Lindenweg 3"));
        mit->SetOPNV(QStringLiteral("Bus 7"));
        anna->Adressen()->Add(std::move(mit));
        auto ohne = TtiObject::CreateNew<TAdresse>(anna->Adressen());
        // Marked as second residence and given a street but no place. The import drops such an
        // address, which the round trip allows for.
        ohne->SetWohnsitzNr(2);
        ohne->SetStrasse(QStringLiteral("Ohne Ort 1"));
        anna->Adressen()->Add(std::move(ohne));
        const std::pair<int, const char*> kontakte[] = {{kaTelefon, "05141 555"},
                                                        {kaEMail, "anna@example.org"},
                                                        {kaBank, "DE02120300000000202051"},
                                                        {kaFax, "05141 556"}};
        // CreateKontakt chooses the class by kind, so these objects do not come from CreateNew.
        // Owner, id and create state therefore have to be set by hand before the contact is added,
        // so that saving the pupil inserts it.
        for (const auto& [art, text] : kontakte) {
            std::unique_ptr<TKontakt> k = CreateKontakt(art, QString());
            k->SetOwner(anna->Kontakte());
            k->OID() = TtiOPFManager::Get().OIDGenerator().NextOID();
            k->SetObjectState(posCreate);
            k->SetAdresse(QString::fromUtf8(text));
            // The telephone alone becomes the main contact, so the comparison covers both values
            // of the flag.
            k->SetHauptkontakt(art == kaTelefon);
            anna->Kontakte()->Add(std::move(k));
        }
        anna->Bild()->SetBild(Bild("JPG", qRgb(200, 10, 10)), btJPG);
        auto vorgang = TtiObject::CreateNew<TBefristeterVorgang>(anna->BefristeteVorgaenge());
        vorgang->SetVorgang(QStringLiteral("Auslandsaufenthalt"));
        vorgang->SetVon(TDateTime::EncodeDate(2017, 1, 9));
        vorgang->SetBis(TDateTime::EncodeDate(2017, 6, 30));
        anna->BefristeteVorgaenge()->Add(std::move(vorgang));
        NeuerVerantwortlicher(*anna, "Eva", "Lindenweg 3");
        // The record already belongs to the pupil when CreateNewJGD returns it, so no Add follows
        // as it does for the other children. The pointer is good while Anna keeps the record.
        TSchuelerJahrgangsdaten* jgd = anna->CreateNewJGD();
        jgd->SetSchulname(QStringLiteral("GS Celle"));
        jgd->SetSchulgliederungbezeichnung(QStringLiteral("Grundschule"));
        jgd->SetGruppenbezeichnung(QStringLiteral("4a"));
        jgd->SetJahrgangsstufe(4);
        // Stored as status 1: after the round trip the closed record is read back from the
        // database as "4a:1", beside the new one with status 0.
        jgd->SetStatus(jgdsVersetzung);
        // The end date closes the record. The lookup test at the other end shows a record without
        // status and end date being given both by the import.
        jgd->SetEndDatum(TDateTime::EncodeDate(2016, 7, 20));
        jgd->SetKlassensprecher(jgkKlassensprecher);
        jgd->SetLehrmittelausleihe(AppData().FindLehrmittelausleihe(TOID(51)));
        jgd->SetLehrmittelGezahlterBetrag(Currency::FromDouble(12.5));
        jgd->SetFoerderung(AppData().FindFoerderung(TOID(61)));
        jgd->SetProfil(AppData().FindProfil(TOID(71)));
        jgd->SetProfil2(AppData().FindProfil(TOID(72)));
        jgd->JGDSonderpaedListe()->AddSonderpaed(AppData().FindSonderpaed(TOID(31)));
        auto belegung = TtiObject::CreateNew<TGespeicherteBelegung>(jgd->Belegungen());
        belegung->SetFach(AppData().Schule()->Faecher()->Find(TOID(41)));
        belegung->SetKursBezeichnung(QStringLiteral("D-4a"));
        // Index 0 is the first grade, which the exchange element holds as Bewertung1. Its value
        // appears in the file as <wert>2</wert>, the text that the "huge grade" case replaces.
        belegung->SetBewertung(0, TBewertung(baWert, 2));
        jgd->Belegungen()->Add(std::move(belegung));
        anna->Save(false);

        auto ben = TtiObject::CreateNew<TSchueler>();
        ben->SetRufname(QStringLiteral("Ben"));
        ben->SetNachname(QStringLiteral("Beispiel"));
        ben->SetGeschlecht(gMaennlich);
        ben->SetGeburtsdatum(TDateTime::EncodeDate(2011, 12, 24));
        ben->Bild()->SetBild(Bild("BMP", qRgb(10, 200, 10)), btBMP);
        // Name, place and street match the guardian that the round trip stores beforehand, so the
        // import can recognise her. She carries Ben's surname, which matters wherever a test
        // searches for "Beispiel".
        NeuerVerantwortlicher(*ben, "Rita", "Am Markt 1");
        ben->Save(false);
        return {anna->OID(), ben->OID()};
    }

    // Writes to the fixture's path, the one Read uses, with the recording user, decisions and
    // progress, so a test can see afterwards what was asked and shown. An error thrown by the
    // mapper passes through to the test.
    void Write(const std::vector<TOID>& ids, QString& meldung) {
        TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
        TVerkoXMLMapper::Write(ids, FAusgabe, meldung, true, ieaExportProgress, umgebung);
    }
    // No caller's list is handed over here; the test of the failing pupil passes its own to see
    // what becomes of it.
    void Read() {
        TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
    }

    // The pupils of the database as the mapper writes them, by surname.
    std::map<QString, QString> Gespeichert(std::vector<TOID>* ids = nullptr) {
        TAlleSchuelerListe alle;
        alle.ReadPK();
        std::vector<TOID> alleIds;
        for (const TSchueler* s : alle)
            alleIds.push_back(s->OID());
        if (ids)
            *ids = alleIds;
        IXMLVerko xml = TVerkoXMLMapper::NeuesDokument();
        // A separate progress object that records nothing keeps these extra exports out of
        // FProgress, whose calls the tests compare exactly.
        TNoExportProgress ohne;
        TVerkoXMLMapper::ObjToXML(xml, alleIds, false, false, ohne);
        std::map<QString, QString> result;
        for (int i = 0; i < xml->Count(); ++i)
            result[xml->Get(i)->Person()->Nachname()] += SchuelerText(xml->Get(i)) + QStringLiteral("\n");
        return result;
    }

    // Reads one pupil by id together with the children. The caller owns the object.
    static std::unique_ptr<TSchueler> Gelesen(const TOID& id) {
        auto schueler = std::make_unique<TSchueler>();
        schueler->OID() = id;
        schueler->Read();
        schueler->EnsureChildrenLoaded();
        return schueler;
    }

    // Empties the tables of pupils and guardians, both of whom have their names in person, so a
    // later count of 0 there means that neither was stored. The cached application data goes too,
    // since objects already loaded would otherwise outlive their rows.
    void PupilTablesLeeren() {
        for (const char* t :
             {"person", "schueler", "adresse", "kontakt", "bild", "verantwortlicher", "schuelerverantwortlicher",
              "jahrgangsdaten", "belegung", "jgdsonderpaed", "befristetervorgang", "ident"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        FreeAppData();
    }
    // The bytes of the file the export wrote.
    QByteArray Ausgabe() const {
        // A failed open is reported but the function goes on and returns what it can, because the
        // ASSERT macros return without a value and cannot be used in a function that has one.
        QFile file(FAusgabe);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << FAusgabe.toStdString();
        return file.readAll();
    }
    // The file to import, given these bytes in place of the export's.
    void AusgabeErsetzen(const QByteArray& bytes) const {
        QFile file(FAusgabe);
        // Truncating matters when the replacement is shorter than the export, as the old tail
        // would stay behind the new content. A failed ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << FAusgabe.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    SchulnummerOption FSchulnummer{QStringLiteral("123")};
    ScriptedUserInteraction FUi;
    ScriptedEntscheidung FEntscheidung;
    RecordingProgress FProgress;
    // The folder is deleted with its contents when the fixture object goes, so no exchange file
    // survives its test.
    QTemporaryDir FDir;
    QString FAusgabe;
};

TEST_F(VerkoXMLMapperTest, PupilsGoThroughAFileIntoAnEmptiedDatabaseAndReadBackEqual) {
    const std::vector<TOID> ids = Fixture();
    // Taken while the original rows are still there, as the emptying below removes the only other
    // source to compare with.
    const std::map<QString, QString> vorher = Gespeichert();
    QString meldung;
    Write(ids, meldung);
    EXPECT_EQ(meldung, "Export abgeschlossen. Es wurden 2 Schüler(innen) exportiert.");
    EXPECT_EQ(FProgress.Calls,
              QStringList({"Open export", "Art 3", "Show", "Max 2", "0 Muster, Anna, von", "1 Beispiel, Ben", "Close"}))
        << "the first label shows the counter 0";
    const XmllintResult lint = RunXmllint(FAusgabe, QStringLiteral(VERKO_XSD_DIR "/verko.xsd"));
    EXPECT_TRUE(lint.Valid()) << lint.Output.toStdString();

    // The receiving school: the same catalogues, no pupils, and Ben's mother stored already.
    PupilTablesLeeren();
    // Only her names and an address are given, so a match can rest on no more than those. The
    // comparison below expects Ben's text with her sex and telephone number as before, so the
    // import must also fill in what the stored record lacked.
    auto rita = TtiObject::CreateNew<TVerantwortlicher>();
    rita->SetRufname(QStringLiteral("Rita"));
    rita->SetNachname(QStringLiteral("Beispiel"));
    auto adresse = TtiObject::CreateNew<TAdresse>(rita->Adressen());
    adresse->SetOrt(AppData().FindOrt(TOID(11)));
    adresse->SetStrasse(QStringLiteral("Am Markt 1"));
    rita->Adressen()->Add(std::move(adresse));
    rita->Save();
    // The id is kept as text because the object is released two lines on, before the import starts
    // from fresh application data.
    const QString ritaId = rita->OID().AsString();
    rita.reset();
    FreeAppData();

    // Drops the export's calls so that the import's sequence can be compared by itself.
    FProgress.Calls.clear();
    Read();
    EXPECT_EQ(FUi.Texts(TUserCallKind::Inform), QStringList({"Import abgeschlossen. Es wurden insgesamt 2 (von 2) "
                                                             "Schüler(innen) importiert."}))
        << FUi.Transcript().toStdString();
    // The import's labels consist of a counter from 1 and a blank, without names, whereas the
    // export's began at 0 and named the pupil.
    EXPECT_EQ(FProgress.Calls, QStringList({"Open import", "Show", "Max 2", "1 ", "2 ", "Close"}));
    // With no pupils stored there is nothing to conflict with. The stored guardian does not lead
    // to a question either.
    EXPECT_TRUE(FEntscheidung.Gefragt.isEmpty()) << FEntscheidung.Gefragt.join(", ").toStdString();

    // Without this the second text could come from objects the import left in memory and say
    // nothing about the rows.
    FreeAppData();
    std::map<QString, QString> nachher = Gespeichert();
    ASSERT_EQ(nachher.size(), 2u);
    // The address without place is dropped on import, and each pupil gets a new current record beside what it
    // brought; the rest is taken over as written.
    QString anna = vorher.at(QStringLiteral("Muster"));
    // Anna's address without place in text form: not the main residence, a blank between empty
    // postcode and name, no street, no transport, second residence 1. The street "Ohne Ort 1" is
    // not in it.
    anna.remove(QStringLiteral("|A:0/ ///1"));
    // The new record field by field: no school name, branch and group both "OhneGruppe", year 0,
    // normal status, the zero date 1899-12-30 as end, no function, no loan kind, amount 0, then
    // support and both profiles empty. The text before it ends in a line break, so this starts
    // with the two blanks of an indented line.
    const QString neuerDatensatz =
        QStringLiteral("  J:|OhneGruppe|OhneGruppe|0|jgdsNormal|1899-12-30|jgkKeineFunktion||0|||");
    // Anna's new record also takes over the special need from the one she brought; Ben brought no
    // record and so has none to pass on.
    EXPECT_EQ(nachher[QStringLiteral("Muster")], anna + neuerDatensatz + QStringLiteral("|S:Lernen\n"));
    EXPECT_EQ(nachher[QStringLiteral("Beispiel")], vorher.at(QStringLiteral("Beispiel")) + neuerDatensatz + "\n");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM verantwortlicher"), "2") << "Ben's mother is the stored one";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schuelerverantwortlicher WHERE VerantwortlicherId = " + ritaId), "1");
    // Four hex digits are the first two bytes of each photo: 424D for the bitmap and FFD8 for the
    // JPEG, sorted as text so that the order of the rows does not matter. Rows without picture
    // data are left out.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(LEFT(HEX(Data), 4) ORDER BY 1) FROM bild WHERE Data IS NOT NULL"),
              "424D,FFD8")
        << "the JPEG and the bitmap photo keep their kinds";
    // The closed record comes back as it was, beside the new current record the import creates.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(CONCAT(IFNULL(Gruppenbezeichnung, '-'), ':', j.Status) ORDER BY j.Id) FROM "
                     "jahrgangsdaten j JOIN person p ON p.Id = j.SchuelerId WHERE p.Nachname = 'Muster'"),
              "4a:1,:0");
    // One row belongs to the closed record from the file and one to the new current record.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jgdsonderpaed"), "2") << "the current record takes the special need";
}

// The export reads of each pupil only what the file holds, in a few runs: the file is byte for byte the one built
// from each pupil read in full with everything it owns (attribute values and committee references included).
TEST_F(VerkoXMLMapperTest, TheFileHoldsWhatEachPupilReadInFullHolds) {
    const std::vector<TOID> ids = Fixture();
    // Gives Anna an attribute value, so that the full read below has something to load beyond what
    // the exchange file carries.
    Exec("INSERT INTO attributtyp (Id, Bezeichnung, Typ) VALUES (81, 'Schwimmer', 0)");
    Exec(QStringLiteral("INSERT INTO attributwert (Id, SchuelerId, TypId, Wert) VALUES (82, %1, 81, 'ja')")
             .arg(ids[0].AsString()));
    // The attribute was inserted behind the application's back, and the export should fetch its
    // pupils from the database and not from memory.
    FreeAppData();
    QString meldung;
    Write(ids, meldung);
    ASSERT_EQ(meldung, "Export abgeschlossen. Es wurden 2 Schüler(innen) exportiert.");
    QFile datei(FAusgabe);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray geschrieben = datei.readAll();

    // Freed again so that the reference document cannot borrow objects which the export has just
    // loaded.
    FreeAppData();
    IXMLVerko erwartet = TVerkoXMLMapper::NeuesDokument();
    for (const TOID& id : ids) {
        std::unique_ptr<TSchueler> schueler = Gelesen(id);
        // Proves that the reference side really is the complete read. Were the attributes still
        // unread, the test would compare two partial reads and pass for the wrong reason.
        ASSERT_EQ(schueler->Attribute()->ObjectState(), posClean) << "the full read reads the attribute values";
        TSchuelerXMLMapper::ObjToXML(erwartet->Add(), schueler.get());
    }
    // Compared as strings so that a failure prints readable XML.
    EXPECT_EQ(QString::fromUtf8(geschrieben), QString::fromUtf8(erwartet->Element().Document()->SaveToBytes()));
    // Two equal but empty files would satisfy the comparison above; these samples show that the
    // child lists were written at all.
    EXPECT_TRUE(geschrieben.contains("Lindenweg 3") && geschrieben.contains("Am Markt 1") &&
                geschrieben.contains("Auslandsaufenthalt") && geschrieben.contains("D-4a"))
        << "addresses of pupils and guardians, procedures and enrolments are there";
}

// The second pupil's save fails (a trigger of the test): the first stays stored, the second leaves no row, the
// report names "k von n", the pupil and the server's reason, and the caller's list is read again.
TEST_F(VerkoXMLMapperTest, AFailingPupilIsReportedWithItsPlaceAndTheCallersListIsReadAgain) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write(ids, meldung);
    PupilTablesLeeren();
    FreeAppData();
    // The trigger watches person, which takes guardians as well as pupils. Ben and his mother are
    // both called Beispiel, so whichever is inserted first sets it off, while Anna and her mother
    // pass. SQLSTATE 45000 is the code for a user-defined error, and its message has to reach the
    // report.
    Exec("CREATE TRIGGER kein_ben BEFORE INSERT ON person FOR EACH ROW BEGIN IF NEW.Nachname = 'Beispiel' THEN "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gesperrt'; END IF; END");
    TSchuelerListe liste;
    // The list starts as loaded, so the empty state found at the end can only come from the
    // import.
    liste.SetObjectState(posClean);
    TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};

    TVerkoXMLMapper::Read(&liste, FAusgabe, umgebung);
    // Dropped before the first check, because a failing ASSERT leaves the function and would leave
    // the trigger in the database.
    Exec("DROP TRIGGER kein_ben");

    const QStringList fehler = FUi.Texts(TUserCallKind::Error);
    // Must hold before fehler[0] is used below.
    ASSERT_EQ(fehler.size(), 1) << FUi.Transcript().toStdString();
    EXPECT_TRUE(fehler[0].startsWith(
        QStringLiteral("Der Import wurde bei Schüler(in) 2 von 2 (Beispiel, Ben) abgebrochen:\r\n")))
        << fehler[0].toStdString();
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("gesperrt"))) << fehler[0].toStdString();
    EXPECT_TRUE(fehler[0].endsWith(QStringLiteral("\r\nEs wurden 1 (von 2) Schüler(innen) importiert.")))
        << fehler[0].toStdString();
    EXPECT_TRUE(FUi.Texts(TUserCallKind::Inform).isEmpty());
    // The join restricts the result to pupils; Anna's mother is also a person named Muster and
    // would appear as a second entry.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(Nachname) FROM person p JOIN schueler s ON s.Id = p.Id"), "Muster");
    // An empty list counts as not yet loaded, so its next use reads the pupils afresh.
    EXPECT_EQ(liste.ObjectState(), posEmpty) << "the caller's clean-up ran";
}

TEST_F(VerkoXMLMapperTest, TheAnswersToStoredPupilsDecideWhatIsImportedAndWhichSummaryFollows) {
    std::vector<TOID> ids = Fixture();
    // With Anna and Ben these make five pupils in the order of the file, which is the order in
    // which the answers below are used up.
    for (const char* name : {"Carl", "Dora", "Emil"}) {
        auto s = TtiObject::CreateNew<TSchueler>();
        s->SetRufname(QString::fromLatin1(name));
        s->SetNachname(QString::fromLatin1(name) + QStringLiteral("mann"));
        s->SetGeburtsdatum(TDateTime::EncodeDate(2012, 1, 1));
        s->Save(false);
        ids.push_back(s->OID());
    }
    QString meldung;
    Write(ids, meldung);
    ASSERT_FALSE(meldung.isEmpty());
    // Remembered now so that the end of the test can check that the new pupil did not take Anna's
    // number.
    const QString annaIdent = Scalar("SELECT IdentNummer FROM person WHERE Rufname = 'Anna'");

    // The answers apply to Anna, Ben, Carl, Dora and Emil in turn. Overwriting and taking the year
    // records both count as imported, so one skip among five gives 4 of 5. With skip, overwrite,
    // abort, one pupil was imported before the stop, hence "nach 1". The cases share one database,
    // and the one that adds a second Anna comes last, since after it two pupils would match.
    struct Case {
        const char* name;
        std::vector<TVorhandenBehandlung> antworten;
        const char* inform;
        // Text of the warning, which the abort produces in place of the closing information; an
        // empty string means none is expected.
        const char* warn;
        const char* personen; // persons named Muster afterwards
    } cases[] = {
        {"all skipped",
         {vbUeberspringen, vbUeberspringen, vbUeberspringen, vbUeberspringen, vbUeberspringen},
         "Es wurden keine Schüler(innen) importiert.",
         "",
         "1"},
        {"one of five skipped",
         {vbUeberschreiben, vbNurJahrgangsdaten, vbUeberspringen, vbUeberschreiben, vbUeberschreiben},
         "Import abgeschlossen. Es wurden insgesamt 4 (von 5) Schüler(innen) importiert.",
         "",
         "1"},
        {"aborted at the third, after one import",
         {vbUeberspringen, vbUeberschreiben, vbAbort},
         "",
         "Der Import wurde nach 1 Schüler(inne)n abgebrochen.",
         "1"},
        {"the first as a new pupil",
         {vbNeuerSchueler, vbUeberspringen, vbUeberspringen, vbUeberspringen, vbUeberspringen},
         "Import abgeschlossen. Es wurden insgesamt 1 (von 5) Schüler(innen) importiert.",
         "",
         "2"},
    };
    for (const Case& c : cases) {
        // A transcript of its own for each case, so the joined texts below hold just this run's
        // messages.
        ScriptedUserInteraction ui;
        FEntscheidung.Schueler.assign(c.antworten.begin(), c.antworten.end());
        FEntscheidung.Gefragt.clear();
        TVerkoXMLUmgebung umgebung{ui, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
        EXPECT_EQ(ui.Texts(TUserCallKind::Inform).join('/'), QString::fromUtf8(c.inform)) << c.name;
        EXPECT_EQ(ui.Texts(TUserCallKind::Warn).join('/'), QString::fromUtf8(c.warn)) << c.name;
        // No answer is left, and a surplus question would have failed in SchuelerVorhanden, so the
        // number of questions is exactly right. For the abort this also shows that Dora and Emil
        // were not asked about.
        EXPECT_TRUE(FEntscheidung.Schueler.empty()) << c.name;
        // Joined with schueler because Anna's mother shares the surname and is stored in person
        // too.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person p JOIN schueler s ON s.Id = p.Id WHERE Nachname = 'Muster'"),
                  c.personen)
            << c.name;
        // The next case has to look for stored pupils in the database as this one left it.
        FreeAppData();
    }
    EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT IdentNummer) FROM person p JOIN schueler s ON s.Id = p.Id WHERE "
                     "Nachname = 'Muster'"),
              "2")
        << "the pupil imported as new has a number of its own";
    // Her old number still belongs to exactly one person.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person WHERE IdentNummer = '" + annaIdent + "'"), "1");
}

TEST_F(VerkoXMLMapperTest, APupilTwiceInOneFileIsFoundAsStoredTheSecondTime) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    // Ben stands in the file twice under one ident number. His first copy is stored, so the second
    // must be found even though both arrive in the same import.
    Write({ids[1], ids[1]}, meldung);
    PupilTablesLeeren();
    // One answer for two pupils: a question about the first copy would use it up and the second
    // would then fail the test.
    FEntscheidung.Schueler = {vbUeberspringen};
    Read();
    EXPECT_EQ(FEntscheidung.Gefragt, QStringList({"Beispiel=Beispiel"}));
    // The skipped copy counts in the total but not among the imported.
    EXPECT_EQ(FUi.Texts(TUserCallKind::Inform),
              QStringList({"Import abgeschlossen. Es wurden insgesamt 1 (von 2) Schüler(innen) importiert."}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), "1");
}

TEST_F(VerkoXMLMapperTest, AStoredYearRecordIsAskedAboutAndEachAnswerActsOnIt) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write({ids[0]}, meldung);
    EXPECT_EQ(FProgress.Calls.count("Show"), 0) << "a single pupil shows no window";
    // Each run starts from one record 4a with one enrolment, and the file brings the same again.
    // Skipping leaves 1 and 1; taking the enrolments adds one to the stored record, 2 and 1;
    // overwriting replaces, 1 and 1; adding creates a second record with its own enrolment, 2 and
    // 2.
    struct Case {
        TJahrgangsdatenBehandlung antwort;
        const char* belegungen; // enrolments of the records named 4a
        int records4a;
    } cases[] = {
        {jdUeberspringen, "1", 1},
        {jdNurBelegungen, "2", 1},
        {jdUeberschreiben, "1", 1},
        {jdZusaetzlich, "2", 2},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction ui;
        // Anna is already stored, so the pupil question comes first, and this answer leads on to
        // the question about her year record.
        FEntscheidung.Schueler = {vbNurJahrgangsdaten};
        FEntscheidung.Jahrgangsdaten = c.antwort;
        FEntscheidung.Gefragt.clear();
        // Resets to the oldest enrolment and, below, the oldest record 4a. The inner SELECT is
        // wrapped in a derived table because MySQL refuses to delete from a table that the same
        // statement reads directly in a subquery.
        Exec("DELETE FROM belegung WHERE Id NOT IN (SELECT MIN(Id) FROM (SELECT Id FROM belegung) b)");
        Exec("DELETE j FROM jahrgangsdaten j WHERE Gruppenbezeichnung = '4a' AND Id NOT IN (SELECT MIN(Id) FROM "
             "(SELECT Id FROM jahrgangsdaten WHERE Gruppenbezeichnung = '4a') x)");
        TVerkoXMLUmgebung umgebung{ui, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
        // Only the record named 4a is asked about, although earlier runs may have left other year
        // records with the pupil.
        EXPECT_EQ(FEntscheidung.Gefragt, QStringList({"Muster=Muster", "JGD 4a"})) << int(c.antwort);
        // A file with a single pupil has a closing text of its own, without the "von" count.
        EXPECT_EQ(ui.Texts(TUserCallKind::Inform), QStringList({"Import von 1 Schüler(in) abgeschlossen."}));
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM belegung b JOIN jahrgangsdaten j ON j.Id = b.JahrgangsdatenId WHERE "
                         "j.Gruppenbezeichnung = '4a'"),
                  c.belegungen)
            << int(c.antwort);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM jahrgangsdaten WHERE Gruppenbezeichnung = '4a'"),
                  QString::number(c.records4a))
            << int(c.antwort);
        FreeAppData();
    }
}

// A file that would stop the import halfway or store a wrong value is refused by the validation, with line and
// column, before the first pupil is stored; the good pupils before the fault are not stored either.
// Damaged stored photos among good ones: each is named with its person and reason, its person is exported
// without it, the summary counts them, and the stored bytes stay as they were.
TEST_F(VerkoXMLMapperTest, DamagedPhotosAreLeftOutNamedAndCounted) {
    const std::vector<TOID> ids = Fixture();
    const QString ben = ids[1].AsString();
    // Anna's mother has no photo row yet, so her damaged picture is inserted, whereas Ben's
    // existing one is changed. The id in bild is that of the person.
    const QString eva = Scalar("SELECT Id FROM person WHERE Rufname = 'Eva'");
    // Both damaged pictures keep the first bytes of their kind, 424D and FFD8, so they are taken
    // for a bitmap and a JPEG and fail on what follows. That is why the two reasons below differ.
    Exec("UPDATE bild SET Data = X'424D00000000' WHERE Id = " + ben);
    Exec("INSERT INTO bild (Id, Data) VALUES (" + eva + ", X'FFD8FFE000104A46')");
    // Keeps the export from using Ben's good photo, should it still be in memory.
    FreeAppData();
    QString meldung;
    Write(ids, meldung);
    // A single carriage return separates the lines: the summary, the count and one line for each
    // of the two photos.
    const QStringList zeilen = meldung.split(QLatin1Char('\r'));
    ASSERT_EQ(zeilen.size(), 4) << meldung.toStdString();
    EXPECT_EQ(zeilen[0], "Export abgeschlossen. Es wurden 2 Schüler(innen) exportiert.");
    EXPECT_EQ(zeilen[1], "2 beschädigte(s) Foto(s) wurde(n) nicht exportiert:");
    // A guardian is named together with the pupil she belongs to. She comes before Ben because the
    // report follows the order of the pupils, and Anna is first.
    EXPECT_TRUE(zeilen[2].endsWith(" (Verantwortliche(r) von Muster, Anna, von): Das JPEG-Bild ist ungültig."))
        << zeilen[2].toStdString();
    EXPECT_TRUE(zeilen[2].contains(QStringLiteral("Eva"))) << zeilen[2].toStdString();
    EXPECT_EQ(zeilen[3], "Beispiel, Ben: Die Bitmap ist ungültig.");

    const QByteArray xml = Ausgabe();
    EXPECT_EQ(xml.count("<bild>"), 1) << "Anna's good photo only";
    EXPECT_EQ(xml.count("<nachname>Beispiel</nachname>"), 2) << "Ben and his mother are exported";
    const XmllintResult lint = RunXmllint(FAusgabe, QStringLiteral(VERKO_XSD_DIR "/verko.xsd"));
    EXPECT_TRUE(lint.Valid()) << lint.Output.toStdString();
    EXPECT_EQ(Scalar("SELECT HEX(Data) FROM bild WHERE Id = " + ben), "424D00000000") << "stored as it was";
    EXPECT_EQ(Scalar("SELECT HEX(Data) FROM bild WHERE Id = " + eva), "FFD8FFE000104A46");
}

TEST_F(VerkoXMLMapperTest, BadFilesAreRefusedByTheValidationWithNothingStored) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write(ids, meldung);
    const QByteArray gut = Ausgabe();
    // Replaces text in a copy of the good file. The check that the old text occurs is needed
    // because a pattern without a match would leave the file intact, and the case would test
    // nothing.
    const auto ersetzt = [&](const char* alt, const char* neu) {
        EXPECT_TRUE(gut.contains(alt)) << alt;
        return QByteArray(gut).replace(alt, neu);
    };
    // The first two faults sit in Ben's birth date, behind a complete Anna; 2011 is not divisible
    // by 4 and so has no February 29th. The grade 99999999999 is too large for a 32-bit integer.
    // The last two append a pupil after two good ones.
    const struct {
        const char* fall;
        QByteArray bytes;
    } faelle[] = {
        {"impossible date",
         ersetzt("<geburtsdatum>2011-12-24</geburtsdatum>", "<geburtsdatum>2020-13-45</geburtsdatum>")},
        {"February 29th of a common year",
         ersetzt("<geburtsdatum>2011-12-24</geburtsdatum>", "<geburtsdatum>2011-02-29</geburtsdatum>")},
        {"huge grade", ersetzt("<wert>2</wert>", "<wert>99999999999</wert>")},
        {"empty pupil", ersetzt("</verko>", "<schueler/></verko>")},
        {"pupil without surname",
         ersetzt("</verko>", "<schueler><person><rufname>X</rufname></person></schueler></verko>")},
    };
    for (const auto& fall : faelle) {
        PupilTablesLeeren();
        AusgabeErsetzen(fall.bytes);
        // FUi collects messages across all cases of this test, so the number before the import is
        // what the new one is measured against.
        const qsizetype vorher = FUi.Texts(TUserCallKind::Error).size();
        Read();
        const QStringList fehler = FUi.Texts(TUserCallKind::Error);
        ASSERT_EQ(fehler.size(), vorher + 1) << fall.fall << FUi.Transcript().toStdString();
        EXPECT_TRUE(fehler.last().startsWith(QStringLiteral("Beim Einlesen der XML-Datei ist ein Fehler aufgetreten.")))
            << fall.fall;
        // The line number must be above zero, so a report with an unknown position would not pass.
        EXPECT_TRUE(fehler.last().contains(QRegularExpression(QStringLiteral("\rZeile:\t[1-9][0-9]*\rSpalte:\t"))))
            << fall.fall << fehler.last().toStdString();
        // Zero persons covers Anna too, who stands before the fault in most of these files.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person"), "0") << fall.fall;
    }
    // The unchanged file imports both pupils.
    PupilTablesLeeren();
    // The counter-check: the same path and steps accept the unaltered bytes, so the refusals above
    // come from the changes made.
    AusgabeErsetzen(gut);
    const qsizetype fehlerVorher = FUi.Texts(TUserCallKind::Error).size();
    Read();
    EXPECT_EQ(FUi.Texts(TUserCallKind::Error).size(), fehlerVorher) << FUi.Transcript().toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), "2");
}

// A file of more pupils than one save takes: a fault in its last pupil stores none of them (the file is validated
// whole before the first pupil is saved) and names its line; without the fault every pupil is stored.
TEST_F(VerkoXMLMapperTest, AFaultInTheLastPupilOfAFileOfSeveralBatchesStoresNothing) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write(ids, meldung);
    const QByteArray gut = Ausgabe();
    // Includes the indentation, so the copied piece can be repeated line after line and the line
    // numbers stay countable.
    const qsizetype anfang = gut.indexOf("  <schueler>");
    // sizeof counts the terminating null, hence the minus one: 13 - 1 = 12 characters, the closing
    // tag and its line break.
    const qsizetype ende = gut.indexOf("</schueler>") + qsizetype(sizeof("</schueler>\n") - 1);
    ASSERT_GT(anfang, 0);
    ASSERT_GT(ende, anfang);
    // Anna without her guardians and ident number: each copy is a new pupil of its own.
    QString kopie = QString::fromUtf8(gut.mid(anfang, ende - anfang));
    // With the number kept, the second copy would be recognised as the first and bring up a
    // question. The element stays in place, just empty.
    kopie.replace(QRegularExpression(QStringLiteral("<identnummer>[^<]*</identnummer>")),
                  QStringLiteral("<identnummer></identnummer>"));
    // The guardians stretch over several lines, which the dot does not cross without this option.
    // The greedy match ends at the last closing tag, which is safe to use here since the text
    // holds one pupil.
    kopie.replace(QRegularExpression(QStringLiteral("<verantwortliche>.*</verantwortliche>\\s*"),
                                     QRegularExpression::DotMatchesEverythingOption),
                  QString());
    const QByteArray element = kopie.toUtf8();
    // Makes sure that the date to be damaged is there; otherwise the faulty run would import a
    // good file.
    ASSERT_TRUE(element.contains("<geburtsdatum>2010-03-04</geburtsdatum>"));
    constexpr int kAnzahl = 300;
    for (const bool fehler : {true, false}) {
        SCOPED_TRACE(fehler ? "fault in the last pupil" : "no fault");
        PupilTablesLeeren();
        // Everything before the first pupil, that is the head of the document with its root
        // element. Ben is not taken over.
        QByteArray datei = gut.left(anfang);
        // Counts from 1, so it appends 299 copies; the 300th follows separately, with or without
        // the fault.
        for (int i = 1; i < kAnzahl; ++i)
            datei += element;
        const qsizetype letzter = datei.size();
        datei += fehler ? QByteArray(element).replace("2010-03-04", "2010-13-04") : element;
        datei += "</verko>\n";
        // Line numbers start at 1, so the line is the number of breaks before the date plus one.
        // The search begins at the last pupil, as 299 equal tags stand before it.
        const int zeile = int(datei.left(datei.indexOf("<geburtsdatum>", letzter)).count('\n')) + 1;
        AusgabeErsetzen(datei);
        ScriptedUserInteraction ui;
        TVerkoXMLUmgebung umgebung{ui, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
        FreeAppData();
        if (fehler) {
            ASSERT_EQ(ui.Texts(TUserCallKind::Error).size(), 1) << ui.Transcript().toStdString();
            EXPECT_TRUE(ui.Texts(TUserCallKind::Error)[0].contains(QStringLiteral("\rZeile:\t%1\r").arg(zeile)))
                << ui.Transcript().toStdString();
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person"), "0");
        } else {
            EXPECT_TRUE(ui.Texts(TUserCallKind::Error).isEmpty()) << ui.Transcript().toStdString();
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), QString::number(kAnzahl));
        }
        // Without ident numbers the copies are not taken for one another, though name and birth
        // date are the same throughout.
        EXPECT_TRUE(FEntscheidung.Gefragt.isEmpty()) << FEntscheidung.Gefragt.join(", ").toStdString();
    }
}

// A file of an earlier installation names another host's namespace: it imports as the same file in ours; a
// namespace that does not move is refused by the validation.
TEST_F(VerkoXMLMapperTest, AFileInAnEarlierInstallationsNamespaceImportsAsTheSameFileInOurs) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write(ids, meldung);
    const QByteArray gut = Ausgabe();
    // The attribute exactly as the export writes it. Replacing the whole attribute avoids touching
    // the same address elsewhere in the file.
    const QByteArray unser = QByteArray("xmlns=\"") + kVerkoNamespace + "\"";
    ASSERT_TRUE(gut.contains(unser));
    // The order counts: our own namespace comes first and supplies the result that the moved one
    // is compared with. The two foreign addresses differ in their scheme alone, and just the http
    // form is accepted.
    const struct {
        const char* uri;
        bool zieht;
    } faelle[] = {{kVerkoNamespace, true},
                  {"http://www.altes-land.example/Verko", true},
                  {"https://www.altes-land.example/Verko", false}};
    std::map<QString, QString> ausUnserem;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.uri);
        PupilTablesLeeren();
        AusgabeErsetzen(QByteArray(gut).replace(unser, QByteArray("xmlns=\"") + fall.uri + "\""));
        ScriptedUserInteraction ui;
        TVerkoXMLUmgebung umgebung{ui, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
        FreeAppData();
        EXPECT_EQ(ui.Texts(TUserCallKind::Error).isEmpty(), fall.zieht) << ui.Transcript().toStdString();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schueler"), fall.zieht ? "2" : "0");
        // Empty only in the first run, which fills it. The refused file has no pupils to compare
        // and gets here with neither branch applying.
        if (ausUnserem.empty()) {
            ausUnserem = Gespeichert();
        } else if (fall.zieht) {
            // The texts contain the ident numbers, so these too must come from the file and not be
            // drawn anew.
            EXPECT_EQ(Gespeichert(), ausUnserem);
        }
    }
}

// A pupil without a surname (empty, blanks, a no-break space) refuses the whole file before any pupil is read,
// naming the pupil with the model's message; the schema's place follows where the schema refused it too.
TEST_F(VerkoXMLMapperTest, APupilWithoutASurnameRefusesTheFileNamingThePupil) {
    const std::vector<TOID> ids = Fixture();
    QString meldung;
    Write(ids, meldung);
    const QByteArray gut = Ausgabe();
    // Index 1 is Ben. His number was given out when he was saved, so it has to be read from the
    // file before the expected message can be built.
    const QString ident = LoadVerkoBytes(gut, QString(), VerkoSchemaFile())->Get(1)->Identnummer();
    ASSERT_FALSE(ident.isEmpty());
    // Ben's surname, not his mother's.
    const qsizetype ben = gut.indexOf("<rufname>Ben</rufname>");
    ASSERT_GE(ben, 0);
    // Searching from his first name finds his own surname element, as his mother's comes further
    // on.
    const qsizetype nachname = gut.indexOf("<nachname>Beispiel</nachname>", ben);
    ASSERT_GT(nachname, ben);
    // The last case is the byte pair C2 A0, a no-break space in UTF-8. XML does not count it as
    // white space, so the schema accepts the name and the refusal has to come from the model's own
    // check.
    const struct {
        const char* fall;
        QByteArray element;
        bool schema; // the schema refuses it as well
    } faelle[] = {
        {"empty element", "<nachname/>", true},
        {"empty text", "<nachname></nachname>", true},
        {"blanks", "<nachname>  \t </nachname>", true},
        {"a no-break space", "<nachname>\xC2\xA0</nachname>", false},
    };
    // Pupils are counted from 1 in the message. It names first name and ident number, as the
    // surname is the very thing that is missing.
    const QString erwartet =
        QStringLiteral("Beim Einlesen der XML-Datei ist ein Fehler aufgetreten.\rSchüler(in) 2 von "
                       "2 (Rufname \"Ben\", Identnummer %1): Person: Es wurde kein Nachname "
                       "angegeben.\rEs wurden keine Schüler(innen) importiert.")
            .arg(ident);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.fall);
        PupilTablesLeeren();
        // Replaced by position and length and not by text, because Ben's mother has an identical
        // element that must stay as it is.
        AusgabeErsetzen(
            QByteArray(gut).replace(nachname, qsizetype(sizeof("<nachname>Beispiel</nachname>") - 1), fall.element));
        ScriptedUserInteraction ui;
        TVerkoXMLUmgebung umgebung{ui, FEntscheidung, FProgress};
        TVerkoXMLMapper::Read(nullptr, FAusgabe, umgebung);
        const QStringList fehler = ui.Texts(TUserCallKind::Error);
        ASSERT_EQ(fehler.size(), 1) << ui.Transcript().toStdString();
        // Where the schema refused the name too, file and line follow after an empty line.
        // Otherwise the message must end exactly where the expected text does.
        if (fall.schema)
            EXPECT_TRUE(fehler[0].startsWith(erwartet + QStringLiteral("\r\rDatei:\t") + FAusgabe + "\rZeile:\t"))
                << fehler[0].toStdString();
        else
            EXPECT_EQ(fehler[0], erwartet);
        EXPECT_TRUE(ui.Texts(TUserCallKind::Inform).isEmpty()) << ui.Transcript().toStdString();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person"), "0") << "nothing of the file, not even Anna";
    }
}

TEST_F(VerkoXMLMapperTest, APupilThatBreaksTheFormatStopsTheWriteBeforeTheFileIsWritten) {
    std::vector<TOID> ids = Fixture();
    auto kaputt = TtiObject::CreateNew<TSchueler>();
    kaputt->SetRufname(QStringLiteral("Carl"));
    // A surname of blanks, as an older program stored it: the save does not validate, the format refuses it.
    kaputt->SetNachname(QStringLiteral("   "));
    kaputt->SetGeburtsdatum(TDateTime::EncodeDate(2012, 1, 1));
    kaputt->Save(false);
    // Placed between Anna and Ben, so the pupil at fault is neither first nor last.
    ids.insert(ids.begin() + 1, kaputt->OID());

    QString meldung;
    // Checks that the message names the pupil and introduces a reason, without tying the test to
    // the wording of that reason.
    const auto analyse = [](const QString& text) {
        return text.startsWith(QStringLiteral("Fehler bei XML-Analyse der/des Schüler(in/s) '")) &&
               text.contains(QStringLiteral("Carl'\r\nGrund:\t"));
    };
    // Validating the single pupil returns false and leaves the text in meldung, whereas the write
    // below throws an exception with the same kind of text.
    EXPECT_TRUE(TVerkoXMLMapper::DoValidate(*kaputt, meldung, false) == false);
    EXPECT_TRUE(analyse(meldung)) << meldung.toStdString();
    try {
        Write(ids, meldung);
        ADD_FAILURE() << "the write went on";
    } catch (const Exception& e) {
        EXPECT_TRUE(analyse(e.Message())) << e.Message().toStdString();
    }
    // It still held the text from DoValidate, so the write must have cleared it before it failed.
    EXPECT_TRUE(meldung.isEmpty());
    EXPECT_FALSE(QFile::exists(FAusgabe));
    EXPECT_EQ(FProgress.Calls.last(), "Close") << "the window closes also after the failure";

    // A leftover value, to show that a successful validation empties the message.
    meldung = QStringLiteral("x");
    EXPECT_TRUE(TVerkoXMLMapper::DoValidate(*Gelesen(ids[0]), meldung, true));
    EXPECT_TRUE(meldung.isEmpty());
}

// The file is validated in parts of some hundred kilobytes side by side: a pupil that breaks the format behind
// several parts is named as one at the start is, and the pupils before it do not pass for it.
TEST_F(VerkoXMLMapperTest, APupilThatBreaksTheFormatBehindSeveralPartsIsNamed) {
    std::vector<TOID> ids = Fixture();
    // Five remarks of 60000 characters make 300000. The limit checked below is 300 * 1024 =
    // 307200, and the remaining 7200 or so come from Anna, Ben and the markup.
    for (int i = 0; i < 5; ++i) {
        auto lang = TtiObject::CreateNew<TSchueler>();
        lang->SetRufname(QStringLiteral("Lang%1").arg(i));
        lang->SetNachname(QStringLiteral("Bemerkt"));
        lang->SetGeburtsdatum(TDateTime::EncodeDate(2012, 1, 1));
        lang->SetBemerkungen(QString(60000, QLatin1Char('x')));
        lang->Save(false);
        ids.push_back(lang->OID());
    }
    QString meldung;
    Write(ids, meldung);
    ASSERT_FALSE(meldung.isEmpty()) << FUi.Transcript().toStdString();
    EXPECT_GT(QFileInfo(FAusgabe).size(), 300 * 1024) << "the file is more than two parts";

    auto kaputt = TtiObject::CreateNew<TSchueler>();
    kaputt->SetRufname(QStringLiteral("Carl"));
    kaputt->SetNachname(QStringLiteral("   "));
    kaputt->SetGeburtsdatum(TDateTime::EncodeDate(2012, 1, 1));
    kaputt->Save(false);
    ids.push_back(kaputt->OID());
    // Anna once more at the end, so that good pupils stand on both sides of the faulty one.
    ids.push_back(ids.front());
    // The first write left a file here. It has to go, or its presence at the end would say nothing
    // about the second write.
    ASSERT_TRUE(QFile::remove(FAusgabe));
    try {
        Write(ids, meldung);
        ADD_FAILURE() << "the write went on";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Fehler bei XML-Analyse der/des Schüler(in/s) '")) &&
                    e.Message().contains(QStringLiteral("Carl'\r\nGrund:\t")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(FAusgabe));
}

// One pupil element through the catalogue lookups of the import: each value's catalogue, what finds an entry and
// what happens without one (asked, created, none).
TEST_F(VerkoXMLMapperTest, CatalogueValuesAreLookedUpAskedForOrCreatedAsEachCatalogueSays) {
    // One entry for each kind of lookup. The two neighbouring schools differ so that the full name
    // and the shortened name lead to different rows, and the denomination is stored under key 5
    // while the element below asks for A.
    Exec("INSERT INTO abschlussart (Id, Bezeichnung, Kennzahl) VALUES (81, 'Hauptschulabschluss', 'H1')");
    Exec("INSERT INTO konfession (Id, Bezeichnung, Kennzahl) VALUES (82, 'katholisch', '5')");
    Exec("INSERT INTO krankenkasse (Id, Bezeichnung) VALUES (83, 'AOK')");
    Exec("INSERT INTO herkunft (Id, Bezeichnung, Kennzahl) VALUES (84, 'Grundschule', 'G')");
    Exec("INSERT INTO schulform (Id, Bezeichnung, Kennzahl, Kuerzel) VALUES (85, 'Realschule', 14, 'RS')");
    Exec("INSERT INTO nachbarschulen (Id, Schulformname, VonNach) VALUES (86, 'IGS', 'nach'), "
         "(87, 'Integrierte Gesamtschule', 'nach')");
    IXMLVerko neu = NewVerko();
    IXMLSchueler x = neu->Add();
    x->Person()->SetRufname(QStringLiteral("Lea"));
    x->Person()->SetNachname(QStringLiteral("Neu"));
    x->Person()->SetGeburtsdatum(TDateTime::EncodeDate(2011, 5, 6));
    IXMLAdresse adresse = x->Person()->Adressen()->Add();
    adresse->Ort()->SetPlz(QStringLiteral("99999"));
    adresse->Ort()->SetName(QStringLiteral("Nirgendwo"));
    adresse->SetStrasse(QStringLiteral("Weg 1"));
    // The stored place in different capitals, beside the unknown one above; a lookup that minds
    // the case would ask about both.
    IXMLAdresse bekannt = x->Person()->Adressen()->Add();
    bekannt->Ort()->SetPlz(QStringLiteral("29221"));
    bekannt->Ort()->SetName(QStringLiteral("CELLE"));
    bekannt->Ort()->SetLandkreis(QStringLiteral("celle"));
    bekannt->SetStrasse(QStringLiteral("Markt 2"));
    // Key and text are both absent from the catalogue, which leads to the second question.
    x->Abschluss()->SetKennzahl(QStringLiteral("Q9"));
    x->Abschluss()->SetText(QStringLiteral("Neuer Abschluss"));
    x->SetKrankenkasse(QStringLiteral("Unbekannte Kasse"));
    x->Verkehrssprache()->SetKennzahl(QStringLiteral("TR"));
    x->Verkehrssprache()->SetText(QStringLiteral("Türkisch"));
    x->Konfession()->SetKennzahl(QStringLiteral("A"));
    x->Konfession()->SetText(QStringLiteral("anders genannt"));
    x->Herkunft()->SetKennzahl(QStringLiteral("X"));
    x->Herkunft()->SetText(QStringLiteral("unbekannt"));
    x->Nachschulform()->SetBezeichnung(QStringLiteral("realschule"));
    x->Nachschulform()->SetKennzahl(14);
    // The whole name is in the catalogue, so it must be found as it stands. The wish below, "IGS
    // Celle", is not, and is found by the part before the blank, "IGS".
    x->Elternentscheidungneu()->SetSchulformname(QStringLiteral("Integrierte Gesamtschule"));
    x->Elternwunschneu()->SetSchulformname(QStringLiteral("IGS Celle"));
    x->Staatsangehoerigkeitiso()->SetCode(QStringLiteral("tr"));
    IXMLJahrgangsdaten j = x->Jahrgangsdatenliste()->Add();
    j->SetLehrmittelausleiheart(QStringLiteral("ausleihe"));
    j->SetFoerderung(QStringLiteral("Keine solche"));
    j->SetProfil(QStringLiteral("MUSIK"));
    IXMLBelegung fremd = j->Belegungen()->Add();
    fremd->Fach()->SetText(QStringLiteral("Latein"));
    IXMLBelegung englisch = j->Belegungen()->Add();
    // The key matches neither D nor E, so the subject can be found by its designation alone.
    // Latein above has no entry under either.
    englisch->Fach()->SetKennzahl(QStringLiteral("x"));
    englisch->Fach()->SetText(QStringLiteral("Englisch"));
    // The second spelling differs in its first letter. Since this catalogue is searched exactly,
    // one special need remains.
    j->Sonderpaedbedarfe()->Add(QStringLiteral("Lernen"));
    j->Sonderpaedbedarfe()->Add(QStringLiteral("lernen"));
    // Saved to bytes and loaded again with the schema, so the import gets an element that has gone
    // through the same validation as one from a real file.
    IXMLSchueler element =
        LoadVerkoBytes(neu->Element().Document()->SaveToBytes(), QStringLiteral("lookup.xml"), VerkoSchemaFile())
            ->Get(0);

    // The questions arrive in the order in which the import looks values up: addresses before the
    // qualification. Swapped answers would store the place and refuse the qualification.
    FUi.Answer(TUserAnswer::No).Answer(TUserAnswer::Yes); // the unknown place, then the unknown qualification
    TXMLImportKontext kontext{FUi, FEntscheidung};
    auto s = TtiObject::CreateNew<TSchueler>();
    TSchuelerXMLMapper::XMLToObj(*s, element, true, kontext);

    const QStringList fragen = FUi.Texts(TUserCallKind::Ask);
    ASSERT_EQ(fragen.size(), 2) << FUi.Transcript().toStdString();
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("Nirgendwo"))) << fragen[0].toStdString();
    EXPECT_TRUE(fragen[1].contains(QStringLiteral("Q9"))) << fragen[1].toStdString();
    // The record from the file is the first in the list.
    const TSchuelerJahrgangsdaten* jgd = s->Jahrgangsdaten()->Items(0);
    // All values are collected before the first check. A lookup without result gives "-", so a
    // missing entry shows as a plain difference and the remaining rows are still compared.
    struct Case {
        const char* was;
        QString ist;
        QString soll;
    } cases[] = {
        {"addresses: the unknown place refused, the known one found ignoring case",
         QString::number(s->Adressen()->Count()) + QLatin1Char(' ') + s->Adressen()->Items(0)->Strasse(), "1 Markt 2"},
        {"qualification created after Yes", s->Abschluss() ? s->Abschluss()->Kennzahl() : QString(), "Q9"},
        {"unknown health insurance: none, never created", s->Krankenkasse() ? s->Krankenkasse()->Bezeichnung() : "-",
         "-"},
        {"language created without asking", s->Verkehrssprache() ? s->Verkehrssprache()->Bezeichnung() : "-",
         "Türkisch"},
        {"denomination key A looked up as 5", s->Konfession() ? s->Konfession()->Bezeichnung() : "-", "katholisch"},
        {"unknown origin: none", s->Herkunft() ? s->Herkunft()->Bezeichnung() : "-", "-"},
        {"next school form by designation and key", s->NachSchulform() ? s->NachSchulform()->Kuerzel() : "-", "RS"},
        {"parents' decision by the whole name",
         s->ElternEntscheidung() ? s->ElternEntscheidung()->SchulFormName() : "-", "Integrierte Gesamtschule"},
        {"parents' wish by the name up to the first blank",
         s->ElternWunsch() ? s->ElternWunsch()->SchulFormName() : "-", "IGS"},
        {"nationality by ISO code ignoring case", s->Staatsangehoerigkeit() ? s->Staatsangehoerigkeit()->Code() : "-",
         "TR"},
        {"loan kind by designation", jgd->Lehrmittelausleihe() ? jgd->Lehrmittelausleihe()->Bezeichnung() : "-",
         "Ausleihe"},
        {"unknown support: none", jgd->Foerderung() ? jgd->Foerderung()->Bezeichnung() : "-", "-"},
        {"profile by designation ignoring case", jgd->Profil() ? jgd->Profil()->Bezeichnung() : "-", "Musik"},
        {"enrolments: unknown subject dropped, English by designation",
         QString::number(jgd->Belegungen()->Count()) + QLatin1Char(' ') +
             jgd->Belegungen()->Items(0)->GetFachbezeichnung(),
         "1 Englisch"},
        {"special needs by designation exactly", QString::number(jgd->JGDSonderpaedListe()->Count()), "1"},
        {"an open record: transfer ending today",
         QString::number(jgd->Status()) + QLatin1Char(' ') + jgd->EndDatum().ToGermanDate(),
         QStringLiteral("8 ") + TDateTime::Today().ToGermanDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ist, c.soll) << c.was;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM krankenkasse"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ort"), "1") << "the refused place is not stored";
    // Neither the fixture nor this test inserts a language, so the one row found is the one the
    // import created.
    EXPECT_EQ(Scalar("SELECT CONCAT(Kennzahl, ':', Bezeichnung) FROM sprache"), "TR:Türkisch")
        << "the created language is saved through its catalogue";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM person WHERE Nachname = 'Neu'"), "1") << "the pupil is saved";
}

TEST(VerkoXMLMapperVersionTest, OnlyTheSevenVersionsAreAcceptedAndTheRefusalNamesTheVersions) {
    // An accepted version has no message. The refusal takes its short form when the program
    // version is empty and otherwise names both versions. " 1.5" with a leading blank is refused
    // although "1.5" is accepted, and its message repeats the blank, so the text is compared
    // without trimming.
    struct Case {
        const char* version;
        const char* programmversion;
        bool accepted;
        const char* start; // the start of the error text
    } cases[] = {
        {"1.5", "", true, ""},
        {"0.9", "2.11", true, ""},
        {"1.6", "", false, "Die Version der Import-Datei wird nicht unterstützt (Version 1.6).\rMöglicherweise"},
        {" 1.5", "", false, "Die Version der Import-Datei wird nicht unterstützt (Version  1.5)."},
        {"2.0", "3.1", false,
         "Die Import-Datei hat die Formatversion 2.0 (erstellt mit der Verko-Version 3.1),\rdie Ihre "
         "verwendete Version "},
    };
    for (const Case& c : cases) {
        ScriptedUserInteraction ui;
        EXPECT_EQ(
            TVerkoXMLMapper::CheckVersion(QString::fromLatin1(c.version), QString::fromLatin1(c.programmversion), ui),
            c.accepted)
            << c.version;
        const QStringList errors = ui.Texts(TUserCallKind::Error);
        // Exactly one message for a refusal and none for an accepted version.
        EXPECT_EQ(errors.size(), c.accepted ? 0 : 1) << c.version;
        if (!errors.isEmpty()) {
            EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(c.start))) << errors[0].toStdString();
        }
    } // A file of this program's own version with a format it does not know names that format, not the program twice.
    ScriptedUserInteraction ui;
    EXPECT_FALSE(TVerkoXMLMapper::CheckVersion(QStringLiteral("1.6"), GetExeVersion(false), ui));
    // The marker %1 occurs twice and one arg call fills both, because the program that made the
    // file and the one reading it have the same version here.
    EXPECT_EQ(ui.Texts(TUserCallKind::Error),
              QStringList{QStringLiteral("Die Import-Datei hat die Formatversion 1.6 (erstellt mit der Verko-Version "
                                         "%1),\rdie Ihre verwendete Version %1 nicht unterstützt.\rBitte aktualisieren "
                                         "Sie Verko.")
                              .arg(GetExeVersion(false))});
}

// The exchange file of the export and the converter's: private and whole, or the old file stays.
TEST_F(VerkoXMLMapperTest, EveryExchangeFileIsPrivateAndWholeOrTheOldOneStays) {
    const std::vector<TOID> ids = Fixture();
    // The CSV writer receives no ids, so its pupils are put into the application's temporary list
    // beforehand; the list takes over each object.
    for (const TOID& id : ids)
        AppData().SchuelerListeTemp()->Add(Gelesen(id));
    // Both writers are wrapped to take nothing but a target path, so one shared check can run them
    // under the same conditions. Their result messages are not looked at here.
    const TZielDateiFall faelle[] = {
        {"the exchange file of the export",
         [&](const QString& ziel) {
             QString meldung;
             TVerkoXMLUmgebung umgebung{FUi, FEntscheidung, FProgress};
             TVerkoXMLMapper::Write(ids, ziel, meldung, true, ieaExportProgress, umgebung);
         }},
        {"the exchange file of the CSV list",
         [&](const QString& ziel) {
             QString meldung;
             TCSVXMLMapper::Write(ziel, meldung, FProgress);
         }},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        // A folder for each writer, "0" and "1", so that what one leaves behind cannot be mistaken
        // for the other's.
        const QString ordner = FDir.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(ordner));
        PruefeZielDatei(faelle[i], QDir(ordner).filePath(QStringLiteral("schueler.xml")));
    }
}

} // namespace
} // namespace verko::test
