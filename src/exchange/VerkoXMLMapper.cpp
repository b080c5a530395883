#include "exchange/VerkoXMLMapper.h"
#include "model/ModelExceptions.h"
#include "opf/ObjectErrors.h"
#include <QtCore/QStringList>

#include "base/Exception.h"
#include "base/FileVersion.h"
#include "base/Log.h"
#include "base/UserInteraction.h"
#include "base/XMLTools.h"
#include "base/XmlDom.h"
#include "base/ZielDatei.h"
#include "db/SqlVorauslesen.h"
#include "exchange/SchuelerXMLMapper.h"
#include "model/AdressenListe.h"
#include "model/AlleSchuelerListe.h"
#include "model/BefristeteVorgaengeListe.h"
#include "model/BelegungenListe.h"
#include "model/Bild.h"
#include "model/BildHelper.h"
#include "model/ExportSchuelerListe.h"
#include "model/JGDSonderpaedListe.h"
#include "model/KontakteListe.h"
#include "model/ObjektZustand.h"
#include "model/Options.h"
#include "model/Person.h"
#include "model/Schueler.h"
#include "model/SchuelerJahrgangsdaten.h"
#include "model/SchuelerJahrgangsdatenListe.h"
#include "model/SchuelerListe.h"
#include "model/SchuelerVerantwortlicher.h"
#include "model/SchuelerVerantwortlicherListe.h"
#include "model/Steuerzeichen.h"
#include "opf/UngueltigeWerte.h"
#include "model/Verantwortlicher.h"
#include "model/VorhandenenVerantwortlichenFindenListe.h"
#include "opf/OPFManager.h"
#include "opf/OidGenerator.h"
#include "model/Adresse.h"
#include "model/Ident.h"
#include "model/IdentFactory.h"
#include "model/Ort.h"
#include "model/BaseObject.h"
#include "opf/Object.h"
#include "opf/ObjectList.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

TLogger Log() {
    return TLogger::Get(QStringLiteral("VerkoXMLMapper"));
}

QString DokumentFehler(const QString& grund) {
    return QStringLiteral("Fehler beim Analysieren der Datendatei:\r%1").arg(grund);
}

QString Fundstelle(const QString& datei, const EValidateXMLError& e) {
    return QStringLiteral("Datei:\t") + datei + QStringLiteral("\r") + QStringLiteral("Zeile:\t") +
           QString::number(e.Line()) + QStringLiteral("\r") + QStringLiteral("Spalte:\t") +
           QString::number(e.LinePos()) + QStringLiteral("\r") + QStringLiteral("Text:\t") + e.SrcText() +
           QStringLiteral("\r") + QStringLiteral("Grund:\t") + e.Reason();
}

// A pupil whose surname is missing or blank, named by its first name and ident number, with the model's message;
// nothing when it has one. The whole file is refused for the first such pupil: the model refuses such a pupil, and
// the schema check (which refuses it too) names only a line.
std::optional<QString> OhneNachname(const TXMLSchueler& element) {
    const IXMLPerson person = element.Person();
    const QString nachname = person ? person->Nachname() : QString();
    if (!nachname.trimmed().isEmpty())
        return std::nullopt; // other faults of a surname (its length) refuse only its own pupil, when it is saved
    TPerson probe;
    probe.SetNachname(nachname);
    TtiObjectErrors fehler;
    probe.IsValid(fehler);
    for (const TtiObjectError& f : fehler) {
        if (f.ErrorProperty != QLatin1String("Nachname"))
            continue;
        const QString ident = element.Identnummer();
        return QStringLiteral("(Rufname \"%1\", %2): %3")
            .arg(person ? person->Rufname() : QString(),
                 ident.isEmpty() ? QStringLiteral("ohne Identnummer") : QStringLiteral("Identnummer ") + ident,
                 f.ErrorMessage);
    }
    return std::nullopt;
}

// What the first read of a file learns: its pupils' number and the first pupil without a surname ("Schüler(in) 2
// von 5 (...)"), empty when there is none or the file holds no exchange data.
struct TUeberblick {
    int Anzahl = 0;
    int OhneNachnamePosition = 0;
    QString OhneNachname;
    QString Text() const {
        return OhneNachname.isEmpty() ? QString()
                                      : QStringLiteral("Schüler(in) %1 von %2 %3")
                                            .arg(OhneNachnamePosition)
                                            .arg(Anzahl)
                                            .arg(OhneNachname);
    }
};

bool IstSchueler(const TXmlElement& element) {
    return element.LocalName() == QLatin1String("schueler");
}

bool IstAustauschWurzel(const TXmlElement& root) {
    return root && root.LocalName() == QLatin1String("verko") && root.NamespaceUri() == QLatin1String(kVerkoNamespace);
}

// The pupils of the file as the import walks them: read on demand in file order and forgotten once passed, so that
// only those ahead that one batch looks at are held.
class TSchuelerFenster {
public:
    TSchuelerFenster(int anzahl, std::function<IXMLSchueler()> naechstes)
        : FAnzahl(anzahl), FNaechstes(std::move(naechstes)) {}
    int Anzahl() const { return FAnzahl; }
    // The pupil at index i (from 0); null past the last one. Those before the last Vergessen are gone.
    IXMLSchueler Get(std::size_t i) {
        while (!FEnde && FBasis + FElemente.size() <= i) {
            IXMLSchueler element = FNaechstes();
            if (!element)
                FEnde = true;
            else
                FElemente.push_back(std::move(element));
        }
        if (i < FBasis || i >= FBasis + FElemente.size())
            return nullptr;
        return FElemente[i - FBasis];
    }
    void Vergessen(std::size_t bis) {
        while (FBasis < bis && !FElemente.empty()) {
            FElemente.pop_front();
            ++FBasis;
        }
    }

private:
    int FAnzahl;
    std::function<IXMLSchueler()> FNaechstes;
    std::deque<IXMLSchueler> FElemente;
    std::size_t FBasis = 0;
    bool FEnde = false;
};

void Importieren(TSchuelerListe* ASchuelerListe, TSchuelerFenster& fenster, TVerkoXMLUmgebung& AUmgebung);

// Open from construction to destruction, also when a failure leaves the loop.
class TProgressFenster {
public:
    TProgressFenster(IExportProgress& progress, bool exporting) : FProgress(progress) { FProgress.Open(exporting); }
    ~TProgressFenster() {
        if (FCursorVerborgen)
            FProgress.HideCursor(false);
        FProgress.Close();
    }
    TProgressFenster(const TProgressFenster&) = delete;
    TProgressFenster& operator=(const TProgressFenster&) = delete;
    IExportProgress* operator->() { return &FProgress; }
    void CursorVerbergen() {
        FProgress.HideCursor(true);
        FCursorVerborgen = true;
    }

private:
    IExportProgress& FProgress;
    bool FCursorVerborgen = false;
};

std::unique_ptr<TSchueler> Vollstaendig(const TOID& id) {
    auto schueler = std::make_unique<TSchueler>(TZumLesen{});
    schueler->OID() = id;
    schueler->Read();
    schueler->EnsureChildrenLoaded();
    return schueler;
}

// What a write learns on its way: the pupils' captions in file order (to name the pupil of a validation error),
// the photos it left out and the fields whose control characters it left out ("caption: fields").
struct TSchreibBericht {
    QStringList Captions;
    QStringList AusgelasseneFotos;
    QStringList OhneSteuerzeichen;
    int SteuerzeichenFelder = 0;
};

// How a field below the pupil is named in the summary: by the guardian, or by the kind of record it belongs to.
QString Fundort(const TtiObject& objekt, const QString& bisher) {
    if (const auto* verantwortlicher = qobject_cast<const TVerantwortlicher*>(&objekt))
        return QStringLiteral("Verantwortliche(r) %1, ").arg(verantwortlicher->Caption());
    if (qobject_cast<const TtiObjectList*>(&objekt) || objekt.inherits("TSchuelerVerantwortlicher"))
        return bisher;
    QString klasse = QString::fromLatin1(objekt.metaObject()->className());
    if (klasse.startsWith(u'T') || klasse.startsWith(u't'))
        klasse.remove(0, 1);
    return bisher + klasse + QStringLiteral(", ");
}

// The way from the pupil down to an object, named (Fundort) only where a field was changed.
struct TWeg {
    const TWeg* Oben;
    const TtiObject* Objekt; // null for the pupil itself
};

QString WegName(const TWeg& weg) {
    return weg.Oben ? Fundort(*weg.Objekt, WegName(*weg.Oben)) : QString();
}

// Stored data may hold control characters that no entry road lets in any more: an exchange file cannot hold them
// (U+0001 makes it invalid, a NUL would cut the rest of the text), and an import would refuse them. They are left
// out of the pupil's copy for the file, of everything it owns and the file takes (guardians, addresses, contacts,
// records), and every field changed is named; nothing is written back.
QStringList SteuerzeichenAuslassen(TSchueler& schueler) {
    QStringList felder;
    const std::function<void(TtiObject&, const TWeg&)> auslassen = [&](TtiObject& objekt, const TWeg& weg) {
        if (objekt.ObjectState() == posEmpty)
            return; // not read, so not in the file
        if (const QStringList geaendert = SteuerzeichenEntfernen(objekt); !geaendert.isEmpty()) {
            const QString wo = WegName(weg);
            for (const QString& feld : geaendert)
                felder << wo + feld;
        }
        for (TtiObject* kind : objekt.Children())
            if (objekt.Owns(kind))
                auslassen(*kind, TWeg{&weg, kind});
    };
    auslassen(schueler, TWeg{nullptr, nullptr});
    return felder;
}

// The person's stored photo that could not be read: "caption: reason" for the summary.
void MerkeAusgelassenesFoto(const TPerson& person, const QString& wer, TSchreibBericht& bericht) {
    const TBild* bild = person.Bild();
    if (bild && !bild->LeseFehler().isEmpty())
        bericht.AusgelasseneFotos << wer + QStringLiteral(": ") + bild->LeseFehler();
}

// Called with each pupil's element once it is complete (a writer that hands the file on part by part).
using TSchuelerFertig = std::function<void(TXmlElement&)>;

// The pupils read at once by an export: the first block is small, as its read is the one waited for whole; each
// later one is read ahead while the one before it is written, twice as large as that, up to kLeseBlock.
constexpr std::size_t kErsterBlock = 125;
constexpr std::size_t kLeseBlock = 1000;

void SchreibeBlock(const IXMLVerko& xml, TExportSchuelerListe& liste, int& zaehler, bool mitFortschritt,
                   bool bDoValidateSeparate, TProgressFenster& fenster, TSchreibBericht* bericht,
                   const TSchuelerFertig& fertig);

void SchreibeSchueler(const IXMLVerko& xml, const std::vector<TOID>& ids, bool mitFortschritt, bool bDoValidateSeparate,
                      TProgressFenster& fenster, TSchreibBericht* bericht, const TSchuelerFertig& fertig = {}) {
    int zaehler = 0;
    // Every pupil with what the file holds of it, read set-based (one statement per table) for a block of pupils at
    // a time; each pupil is freed as soon as it is in the document. The block bounds what is held (a whole school's
    // objects made every allocation and every walk over them slower), and the file of one block is validated while
    // the next one is read.
    // The statements of a block differ from those of the one before in its identifiers alone: the next block's
    // are sent ahead, on connections of their own, while this one is written.
    TSqlVorauslesen voraus;
    const auto block = [&ids](std::size_t von, std::size_t groesse) {
        const auto anfang = ids.begin() + qsizetype(von);
        return std::make_unique<TExportSchuelerListe>(
            std::vector<TOID>(anfang, anfang + qsizetype(std::min(groesse, ids.size() - von))));
    };
    std::size_t groesse = kErsterBlock;
    std::unique_ptr<TExportSchuelerListe> liste = ids.empty() ? nullptr : block(0, groesse);
    if (liste)
        voraus.Merkmal(liste->IdsAlsJson());
    for (std::size_t von = 0; von < ids.size();) {
        liste->Lesen();
        const std::size_t naechsterVon = von + std::size_t(liste->Count());
        const std::size_t naechsteGroesse = std::min(kLeseBlock, 2 * groesse);
        std::unique_ptr<TExportSchuelerListe> naechste =
            naechsterVon < ids.size() ? block(naechsterVon, naechsteGroesse) : nullptr;
        if (naechste)
            voraus.Vorauslesen(naechste->IdsAlsJson());
        SchreibeBlock(xml, *liste, zaehler, mitFortschritt, bDoValidateSeparate, fenster, bericht, fertig);
        liste = std::move(naechste);
        von = naechsterVon;
        groesse = naechsteGroesse;
    }
}

void SchreibeBlock(const IXMLVerko& xml, TExportSchuelerListe& liste, int& zaehler, bool mitFortschritt,
                   bool bDoValidateSeparate, TProgressFenster& fenster, TSchreibBericht* bericht,
                   const TSchuelerFertig& fertig) {
    while (std::unique_ptr<TSchueler> schueler = liste.ErstenAbgeben()) {
        IXMLSchueler element = xml->Add();
        const std::uint64_t vorher = XmlTexteMitZeichenUnterLeerzeichen();
        TSchuelerXMLMapper::ObjToXML(element, schueler.get());
        // Nearly every pupil's texts are free of characters below the blank, and a walk over all its objects'
        // texts cost more than the element: only a pupil whose element got one (a remark's line break, mostly)
        // has its objects' control characters left out, and its element is made again from them.
        if (XmlTexteMitZeichenUnterLeerzeichen() != vorher) {
            TXmlElement(element->Element()).Free();
            const QStringList ohneSteuerzeichen = SteuerzeichenAuslassen(*schueler);
            if (bericht && !ohneSteuerzeichen.isEmpty()) {
                bericht->OhneSteuerzeichen << schueler->Caption() + QStringLiteral(": ") +
                                                  ohneSteuerzeichen.join(QStringLiteral(", "));
                bericht->SteuerzeichenFelder += int(ohneSteuerzeichen.size());
            }
            element = xml->Add();
            TSchuelerXMLMapper::ObjToXML(element, schueler.get());
        }
        if (mitFortschritt)
            fenster->Progress(zaehler, schueler->Caption());
        if (bDoValidateSeparate) {
            QString meldung;
            if (!TVerkoXMLMapper::DoValidate(*schueler, meldung, false)) {
                TXmlElement(element->Element()).Free(); // the document keeps only the pupils before it
                throw Exception(meldung);
            }
        }
        if (fertig) {
            TXmlElement knoten = element->Element();
            fertig(knoten);
        }
        if (bericht) {
            bericht->Captions << schueler->Caption();
            MerkeAusgelassenesFoto(*schueler, schueler->Caption(), *bericht);
            for (const TSchuelerVerantwortlicher* link : *schueler->Verantwortliche())
                if (!link->Deleted() && link->Verantwortlicher())
                    MerkeAusgelassenesFoto(*link->Verantwortlicher(),
                                           QStringLiteral("%1 (Verantwortliche(r) von %2)")
                                               .arg(link->Verantwortlicher()->Caption(), schueler->Caption()),
                                           *bericht);
        }
        ++zaehler;
    }
}

// The pupils written under a progress window, shown for more than one pupil; the cursor waits only where the kind
// of run shows no progress.
void SchreibeMitFortschritt(const IXMLVerko& xml, const std::vector<TOID>& ids, TImportExportArt art,
                            bool bDoValidateSeparate, IExportProgress& progress, TSchreibBericht* bericht,
                            const TSchuelerFertig& fertig = {}) {
    TProgressFenster fenster(progress, true);
    fenster->SetImportExportArt(art);
    if (ids.size() > 1)
        fenster->Show();
    fenster->SetMax(int(ids.size()));
    const bool mitFortschritt = art == ieaImportProgress || art == ieaExportProgress;
    if (!mitFortschritt)
        fenster.CursorVerbergen();
    SchreibeSchueler(xml, ids, mitFortschritt, bDoValidateSeparate, fenster, bericht, fertig);
}

QString AnalyseFehler(const QString& caption, const QString& grund) {
    return QStringLiteral("Fehler bei XML-Analyse der/des Schüler(in/s) '%1'").arg(caption) + QStringLiteral("\r\n") +
           QStringLiteral("Grund:\t") + grund;
}

// Where the pupils' elements begin in the written bytes, told by the writer before each one. The line the schema
// check names is looked for among them only when it names one, in the bytes read again then, so that writing does
// not look at every byte.
class TSchuelerAnfaenge {
public:
    void Beginnt(qint64 stelle) { FAnfaenge.push_back(stelle); }
    // The index of the pupil in which line `zeile` (1-based) of the bytes lies; -1 before the first.
    int SchuelerAnZeile(const QByteArray& bytes, int zeile) const {
        qint64 stelle = 0;
        for (int z = 1; z < zeile && stelle < bytes.size(); ++z) {
            const qsizetype umbruch = bytes.indexOf('\n', stelle);
            stelle = umbruch < 0 ? bytes.size() : umbruch + 1;
        }
        return int(std::upper_bound(FAnfaenge.begin(), FAnfaenge.end(), stelle) - FAnfaenge.begin()) - 1;
    }

private:
    std::vector<qint64> FAnfaenge;
};

// The file holds personal data: written whole and privately into a temporary file, which replaces an existing file
// only when it is complete. With validation the bytes are checked as they are written; a pupil that breaks the
// schema leaves the target as it was, with the message of its own validation. A fault outside any pupil is written
// all the same and named.
class TAustauschDateiStrom {
public:
    TAustauschDateiStrom(const QString& datei, bool pruefen) : FDatei(datei) {
        FPuffer.reserve(kStueck + 64 * 1024);
        // A missing schema is said as it is, before anything is written.
        if (pruefen)
            FPruefung = std::make_unique<TXmlStromPruefung>(VerkoSchemaFile(), QString());
        try {
            FZiel = std::make_unique<TZielDatei>(datei);
            FAusgabe = &FZiel->Datei();
        } catch (const Exception& e) {
            throw Exception(DokumentFehler(e.Message()));
        }
    }
    // What the file holds before its first pupil and after its last; the pupils' bytes follow.
    void Rahmen(const QByteArray& vorher, const QByteArray& nachher) {
        FAusgabe->write(vorher);
        FWeitergegeben += vorher.size();
        FNachher = nachher;
        if (FPruefung)
            FPruefung->Rahmen(vorher, nachher);
    }
    // The bytes are gathered into larger pieces of whole pupils: the writer hands them on in small ones (each
    // pupil's element ends with one), and each piece costs a write to the file and is validated as a part.
    void Schreibe(const char* daten, int laenge) { FPuffer.append(daten, laenge); }
    void Schreibe(const QByteArray& daten) { Schreibe(daten.constData(), int(daten.size())); }
    // The next bytes begin a pupil's element.
    void SchuelerBeginnt() {
        if (FPuffer.size() >= kStueck)
            Weitergeben();
        FAnfaenge.Beginnt(FWeitergegeben + FPuffer.size());
    }
    // False when a fault outside any pupil was shown (the file is written all the same).
    bool Abschliessen(const QStringList& captions, IUserInteraction& ui) {
        Weitergeben();
        FAusgabe->write(FNachher);
        // To disk while the last parts are checked: the commit then has next to nothing left to flush.
        try {
            FZiel->Sichern();
        } catch (const Exception& e) {
            throw Exception(DokumentFehler(e.Message()));
        }
        std::optional<EValidateXMLError> fehler;
        if (FPruefung) {
            try {
                FPruefung->Finish([this] {
                    QFile geschrieben(FZiel->Pfad());
                    return geschrieben.open(QIODevice::ReadOnly) ? geschrieben.readAll() : QByteArray();
                });
            } catch (const EValidateXMLError& e) {
                FAusgabe->flush();
                QFile geschrieben(FZiel->Pfad());
                const int index = FAnfaenge.SchuelerAnZeile(
                    geschrieben.open(QIODevice::ReadOnly) ? geschrieben.readAll() : QByteArray(), e.Line());
                if (index >= 0 && index < captions.size())
                    throw Exception(AnalyseFehler(captions.at(index), e.Reason())); // the temporary file goes
                fehler = e;
            }
        }
        try {
            FZiel->Commit();
        } catch (const Exception& e) {
            throw Exception(DokumentFehler(e.Message()));
        }
        if (!fehler)
            return true;
        ui.Error(QString(), QStringLiteral("Beim Schreiben der XML-Datei ist ein Fehler aufgetreten.\rDiese Datei kann "
                                           "daher nicht in Verko importiert werden.\rBitte melden Sie den Fehler im "
                                           "Verko-Forum.\r\r") +
                                Fundstelle(FDatei, *fehler));
        return false;
    }

private:
    // Small enough that the validation of the last one, which the end of the write waits for, is short.
    static constexpr qsizetype kStueck = 128 * 1024;

    void Weitergeben() {
        if (FPuffer.isEmpty())
            return;
        const int laenge = int(FPuffer.size());
        FAusgabe->write(FPuffer.constData(), laenge);
        FWeitergegeben += laenge;
        if (!FPruefung) {
            FPuffer.resize(0); // keeps its room for the next piece
            return;
        }
        FPruefung->Teil(std::move(FPuffer));
        FPuffer = QByteArray();
        FPuffer.reserve(kStueck + 64 * 1024);
    }

    QString FDatei;
    QByteArray FPuffer;
    QByteArray FNachher;
    std::unique_ptr<TXmlStromPruefung> FPruefung;
    std::unique_ptr<TZielDatei> FZiel;
    QFile* FAusgabe = nullptr;
    TSchuelerAnfaenge FAnfaenge;
    qint64 FWeitergegeben = 0;
};

// What the document's save writes before its first pupil and after its last, learnt from the document with one
// empty pupil: the pupils between them go into the file one by one, each freed once written.
std::pair<QByteArray, QByteArray> Rahmen(const IXMLVerko& xml) {
    TXmlElement platzhalter = xml->Add()->Element();
    const QByteArray ganz = xml->Element().Document()->SaveToBytes();
    platzhalter.Free();
    static const QByteArray kLeer("  <schueler/>\n");
    const qsizetype stelle = ganz.indexOf(kLeer);
    return {ganz.left(stelle), ganz.mid(stelle + kLeer.size())};
}

// The stored pupils' ident numbers (the first pupil in key order for each), read once per file and kept up to date
// with the pupils the import saves, so that an import does not read every key again for each element.
class TIdentIndex {
public:
    TIdentIndex() {
        TAlleSchuelerListe alle;
        alle.ReadPK();
        for (const TSchueler* schueler : alle)
            Add(*schueler);
    }
    void Add(const TSchueler& schueler) {
        if (!schueler.IdentNummer().isEmpty())
            FIds.try_emplace(schueler.IdentNummer(), schueler.OID());
    }
    std::unique_ptr<TSchueler> Suche(const QString& ident) const {
        if (ident.isEmpty())
            return nullptr;
        const auto hit = FIds.find(ident);
        return hit == FIds.end() ? nullptr : Vollstaendig(hit->second);
    }

private:
    std::map<QString, TOID> FIds;
};

QString AbbruchText(int position, int anzahl, const QString& name, const QString& grund, int importiert) {
    return QStringLiteral("Der Import wurde bei Schüler(in) %1 von %2 (%3) abgebrochen:\r\n%4\r\nEs wurden %5 (von %2) "
                          "Schüler(innen) importiert.")
        .arg(position)
        .arg(anzahl)
        .arg(name, grund)
        .arg(importiert);
}

// A name as the server's case- and accent-blind comparison could still take it for another: lower case, without
// accents, umlauts and their spelling with "e" alike, "ß" as "ss", and only letters and digits. Two names the
// server takes as equal give the same text; two that give the same text may still differ there.
QString Grob(const QString& text) {
    QString zerlegt = text.toCaseFolded().normalized(QString::NormalizationForm_KD);
    zerlegt.replace(QChar(0x00DF), QLatin1String("ss"))
        .replace(QChar(0x00E6), QLatin1String("ae"))
        .replace(QChar(0x0153), QLatin1String("oe"))
        .replace(QChar(0x00F8), QLatin1Char('o'));
    QString grob;
    grob.reserve(zerlegt.size());
    for (const QChar c : zerlegt)
        if (c.isLetterOrNumber()) // accents were split off as marks, which are neither
            grob += c;
    grob.replace(QLatin1String("ae"), QLatin1String("a"))
        .replace(QLatin1String("oe"), QLatin1String("o"))
        .replace(QLatin1String("ue"), QLatin1String("u"));
    return grob;
}

// The four texts a stored guardian is looked for by, each as Grob makes it: the server finds a guardian only when
// all four are equal there, so a key that differs from a held-back guardian's cannot be meant for it.
QString GrobSchluessel(const QString& nachname, const QString& rufname, const QString& strasse, const QString& plz) {
    return Grob(nachname) + QLatin1Char('|') + Grob(rufname) + QLatin1Char('|') + Grob(strasse) + QLatin1Char('|') +
           Grob(plz);
}

// The pupils an import has mapped and not yet saved: saved together in one run whose rows go as multi-row
// INSERTs. What a later pupil of the file looks up in the database (a pupil by ident number, a guardian by names
// and address) could be one of them; the import saves them first then (KoennteIdentHalten,
// KoennteVerantwortlichenHalten, HaeltVerantwortlichen), so every look-up sees what saving one by one would show.
class TSammelSpeicher {
public:
    struct TEintrag {
        std::unique_ptr<TSchueler> Schueler;
        bool IdentUebernommen = false;
        int Position = 0; // in the file, from 1
        QString Name;
    };
    struct TFehler {
        int Position = 0;
        QString Name;
        QString Grund;
    };
    // Leaves the mapping of a pupil whose look-up found a held-back pupil refused; the refusal was shown.
    struct EGemeldet {};

    static constexpr std::size_t kGroesse = 250;

    bool Voll() const { return FEintraege.size() >= kGroesse; }

    void Add(TEintrag eintrag) {
        TSchueler& schueler = *eintrag.Schueler;
        if (!schueler.IdentNummer().isEmpty())
            FIdents.insert(schueler.IdentNummer());
        if (!TIdentFactory::IsValidIdentNummer(schueler.IdentNummer()))
            ++FOhneIdent;
        for (const TSchuelerVerantwortlicher* link : *schueler.Verantwortliche()) {
            const TVerantwortlicher* v = link->Verantwortlicher();
            if (!v)
                continue;
            FVerantwortliche.insert(v->OID().AsString());
            if (v->ObjectState() != posCreate || !v->Adressen())
                continue;
            for (const TAdresse* adresse : *v->Adressen())
                if (adresse->Ort())
                    FNeueVerantwortliche.insert(
                        GrobSchluessel(v->Nachname(), v->Rufname(), adresse->Strasse(), adresse->Ort()->PLZ()));
        }
        FEintraege.push_back(std::move(eintrag));
    }

    // True when a held-back pupil has this ident number, or could still be given it when it is saved.
    bool KoennteIdentHalten(const QString& ident) const {
        if (ident.isEmpty() || FEintraege.empty())
            return false;
        return FIdents.contains(ident) || (FOhneIdent > 0 && ident.startsWith(TIdentFactory::SchulPraefix()));
    }
    bool KoennteVerantwortlichenHalten(const QString& nachname, const QString& rufname, const QString& strasse,
                                       const QString& plz) const {
        return FNeueVerantwortliche.contains(GrobSchluessel(nachname, rufname, strasse, plz));
    }
    bool HaeltVerantwortlichen(const TOID& id) const { return FVerantwortliche.contains(id.AsString()); }

    // The guardian searches of the file's pupils from `von` on, as many as go into one batch, asked in one
    // statement unless they are asked already. The answers hold until the next save: what it stores could change them.
    void Vorschau(TSchuelerFenster& elemente, std::size_t von) {
        if (von < FVorschauBis)
            return;
        FVorab.clear();
        FVorschauBis = std::min(std::size_t(elemente.Anzahl()), von + kGroesse);
        std::vector<TVorhandenenVerantwortlichenFindenListe::TSuche> suchen;
        std::set<QString> gefragt;
        for (std::size_t i = von; i < FVorschauBis; ++i) {
            const IXMLSchueler element = elemente.Get(i);
            if (!element)
                break;
            const IXMLVerantwortliche verantwortliche = element->Verantwortliche();
            for (int v = 0; verantwortliche && v < verantwortliche->Count(); ++v) {
                const IXMLPerson person = verantwortliche->Get(v)->Person();
                const IXMLAdressen adressen = person ? person->Adressen() : nullptr;
                for (int a = 0; adressen && a < adressen->Count(); ++a) {
                    const IXMLAdresse adresse = adressen->Get(a);
                    const IXMLOrt ort = adresse->Ort();
                    TVorhandenenVerantwortlichenFindenListe::TSuche suche{person->Nachname(), person->Rufname(),
                                                                          adresse->Strasse(),
                                                                          ort ? ort->Plz() : QString()};
                    if (gefragt.insert(Schluessel(suche.Nachname, suche.Rufname, suche.Strasse, suche.PLZ)).second)
                        suchen.push_back(std::move(suche));
                }
            }
        }
        const std::vector<TOID> treffer = TVorhandenenVerantwortlichenFindenListe::AlleFinden(suchen);
        for (std::size_t i = 0; i < suchen.size() && i < treffer.size(); ++i)
            FVorab.emplace(Schluessel(suchen[i].Nachname, suchen[i].Rufname, suchen[i].Strasse, suchen[i].PLZ),
                           treffer[i]);
    }
    bool Vorab(const QString& nachname, const QString& rufname, const QString& strasse, const QString& plz,
               TOID& treffer) const {
        const auto hit = FVorab.find(Schluessel(nachname, rufname, strasse, plz));
        if (hit == FVorab.end())
            return false;
        treffer = hit->second;
        return true;
    }

    // Saves every pupil held back and calls `gespeichert` for each in file order. When the run is refused, the
    // pupils are saved one by one as the import did before: those before the refused one stay stored, and the
    // refused one is returned with the reason; the rest are not saved.
    std::optional<TFehler> Speichern(const std::function<void(const TSchueler&)>& gespeichert) {
        std::vector<TEintrag> eintraege = std::move(FEintraege);
        FEintraege.clear();
        FIdents.clear();
        FVerantwortliche.clear();
        FNeueVerantwortliche.clear();
        FOhneIdent = 0;
        FVorab.clear();
        FVorschauBis = 0;
        if (eintraege.empty())
            return std::nullopt;
        bool gemeinsam = false;
        try {
            // The new pupils without a number of their own get theirs in file order, all in one statement.
            std::vector<TSchueler*> ohneIdent;
            for (const TEintrag& eintrag : eintraege)
                if (eintrag.Schueler->ObjectState() == posCreate &&
                    !TIdentFactory::IsValidIdentNummer(eintrag.Schueler->IdentNummer()))
                    ohneIdent.push_back(eintrag.Schueler.get());
            const QStringList idents = TIdentFactory::GetUniqueIdents(int(ohneIdent.size()));
            for (std::size_t i = 0; i < ohneIdent.size() && i < std::size_t(idents.size()); ++i)
                ohneIdent[i]->SetIdentNummer(idents[qsizetype(i)]);
            for (const TEintrag& eintrag : eintraege)
                eintrag.Schueler->SpeichernVorbereiten(true);
            std::vector<TtiObject*> objekte;
            for (const TEintrag& eintrag : eintraege)
                objekte.push_back(eintrag.Schueler.get());
            TBaseObject::Save(objekte);
            gemeinsam = true;
        } catch (const std::exception&) {
            // found below, pupil by pupil
        }
        if (gemeinsam) {
            for (const TEintrag& eintrag : eintraege)
                eintrag.Schueler->NachDemSpeichern();
            SequenzenNachziehen(eintraege);
            for (const TEintrag& eintrag : eintraege)
                gespeichert(*eintrag.Schueler);
            return std::nullopt;
        }
        for (TEintrag& eintrag : eintraege) {
            try {
                eintrag.Schueler->Save(true);
                if (eintrag.IdentUebernommen)
                    TIdent::UpdateSequenceByIdentnummer(eintrag.Schueler->IdentNummer());
            } catch (const std::exception& e) {
                return TFehler{eintrag.Position, eintrag.Name, ExceptionText(e)};
            }
            gespeichert(*eintrag.Schueler);
        }
        return std::nullopt;
    }

private:
    // The sequence of each year raised to the highest number taken from the file: the sequence only ever grows,
    // so this leaves it where raising it for each number would.
    static void SequenzenNachziehen(const std::vector<TEintrag>& eintraege) {
        std::map<QString, std::pair<int, QString>> hoechste;
        for (const TEintrag& eintrag : eintraege) {
            if (!eintrag.IdentUebernommen)
                continue;
            const QString ident = eintrag.Schueler->IdentNummer();
            bool zahl = false;
            const int sequenz = ident.right(5).toInt(&zahl);
            auto [platz, neu] = hoechste.try_emplace(ident.left(ident.size() - 5), sequenz, ident);
            if (!neu && zahl && sequenz > platz->second.first)
                platz->second = {sequenz, ident};
        }
        for (const auto& [jahr, hoechster] : hoechste)
            TIdent::UpdateSequenceByIdentnummer(hoechster.second);
    }

    static QString Schluessel(const QString& nachname, const QString& rufname, const QString& strasse,
                              const QString& plz) {
        return QStringList{nachname, rufname, strasse, plz}.join(QChar(0x1F));
    }

    std::vector<TEintrag> FEintraege;
    std::map<QString, TOID> FVorab;
    std::size_t FVorschauBis = 0;
    std::set<QString> FIdents;
    std::set<QString> FVerantwortliche;
    std::set<QString> FNeueVerantwortliche;
    int FOhneIdent = 0;
};

} // namespace

IXMLVerko TVerkoXMLMapper::NeuesDokument() {
    IXMLVerko xml = NewVerko();
    xml->SetSchemaLocation();
    xml->SetVersion(QLatin1String(kVerkoVersion));
    xml->SetProgrammversion(GetExeVersion(false));
    xml->SetDbversion(Options().GetDBVersionAsString());
    return xml;
}

void TVerkoXMLMapper::Write(const std::vector<TOID>& ASchuelerIDs, const QString& AFileName, QString& strMessage,
                            bool bValidateOutput, TImportExportArt cImportExport, TVerkoXMLUmgebung& AUmgebung) {
    strMessage.clear();
    // Stored values the model cannot map are written as not given; the export's user hears of all of them once.
    const TUngueltigeWerteScope ungueltigeWerte(&AUmgebung.UI);
    IXMLVerko xml = NeuesDokument();
    // The output is validated once, while the file is written (in parts of whole pupils, side by side), instead of
    // each pupil on its own and then the file again: a pupil that breaks the schema is found by the line of the
    // error and stops the write with the same message as its own validation would.
    // The document holds one pupil at a time: each goes into the file as soon as it is complete.
    TSchreibBericht bericht;
    TAustauschDateiStrom strom(AFileName, bValidateOutput);
    const auto schreiben = [&strom](const char* daten, int laenge) { strom.Schreibe(daten, laenge); };
    if (ASchuelerIDs.empty()) {
        xml->Element().Document()->SaveTo(schreiben);
    } else {
        const auto [vorher, nachher] = Rahmen(xml);
        strom.Rahmen(vorher, nachher);
        const TDefekteBilderUebergehen defekteBilder;
        SchreibeMitFortschritt(xml, ASchuelerIDs, cImportExport, false, AUmgebung.Progress, &bericht,
                               [&](TXmlElement& element) {
                                   strom.SchuelerBeginnt();
                                   strom.Schreibe("  ", 2);
                                   element.SaveTo(schreiben, 1);
                                   strom.Schreibe("\n", 1);
                                   element.Free();
                               });
    }
    if (!strom.Abschliessen(bericht.Captions, AUmgebung.UI))
        return;
    strMessage = QStringLiteral("Export abgeschlossen. Es wurden %1 Schüler(innen) exportiert.")
                     .arg(qsizetype(ASchuelerIDs.size()));
    if (!bericht.AusgelasseneFotos.isEmpty())
        strMessage += QStringLiteral("\r%1 beschädigte(s) Foto(s) wurde(n) nicht exportiert:\r")
                          .arg(bericht.AusgelasseneFotos.size()) +
                      bericht.AusgelasseneFotos.join(QStringLiteral("\r"));
    if (!bericht.OhneSteuerzeichen.isEmpty())
        strMessage += QStringLiteral("\rIn %1 Feld(ern) wurden Steuerzeichen ausgelassen, die eine Austauschdatei "
                                     "nicht aufnehmen kann:\r")
                          .arg(bericht.SteuerzeichenFelder) +
                      bericht.OhneSteuerzeichen.join(QStringLiteral("\r"));
}

bool TVerkoXMLMapper::DoValidate(TSchueler& cSchueler, QString& strMessage, bool bDoRaise) {
    strMessage.clear();
    IXMLVerko xml = NeuesDokument();
    TSchuelerXMLMapper::ObjToXML(xml->Add(), &cSchueler);
    try {
        ValidateOutput(xml->Element().Document()->SaveToBytes());
    } catch (const EValidateXMLError& e) {
        strMessage = AnalyseFehler(cSchueler.Caption(), e.Reason());
        if (bDoRaise)
            throw Exception(strMessage);
        return false;
    }
    return true;
}

void TVerkoXMLMapper::ValidateOutput(const QByteArray& AStream) {
    auto doc = std::make_shared<TXmlDocument>();
    ValidateXMLBytes(*doc, AStream, QString(), VerkoSchemaFile());
}

void TVerkoXMLMapper::ObjToXML2(const IXMLVerko& xmlSchuelerList, const std::vector<TOID>& ASchuelerIDs,
                                TImportExportArt cImportExport, bool bDoValidateSeparate, IExportProgress& AProgress) {
    SchreibeMitFortschritt(xmlSchuelerList, ASchuelerIDs, cImportExport, bDoValidateSeparate, AProgress, nullptr);
}

void TVerkoXMLMapper::ObjToXML(const IXMLVerko& xmlSchuelerList, const std::vector<TOID>& ASchuelerIDs,
                               bool bShowProgress, bool bDoValidateSeparate, IExportProgress& AProgress) {
    TNoExportProgress ohne;
    TProgressFenster fenster(bShowProgress ? AProgress : ohne, true);
    if (ASchuelerIDs.size() > 1)
        fenster->Show();
    fenster->SetMax(int(ASchuelerIDs.size()));
    SchreibeSchueler(xmlSchuelerList, ASchuelerIDs, bShowProgress, bDoValidateSeparate, fenster, nullptr);
}

void TVerkoXMLMapper::Read(TSchuelerListe* ASchuelerListe, const QString& AFileName, TVerkoXMLUmgebung& AUmgebung) {
    const QString ohneNachnameText = QStringLiteral("Beim Einlesen der XML-Datei ist ein Fehler aufgetreten.\r%1\rEs "
                                                    "wurden keine Schüler(innen) importiert.");
    // The file is read twice as a stream, one pupil at a time: first validated (nothing is imported from a file
    // that is not valid) and counted, then imported.
    std::unique_ptr<TXmlStromLeser> leser;
    std::unique_ptr<TXmlStromLeser> voraus;
    TUeberblick ueberblick;
    IXMLVerko xml;
    try {
        const TXmlNamensraumUmzug umzug{QStringLiteral("verko"), QStringLiteral("/Verko"),
                                        QLatin1String(kVerkoNamespace)};
        leser = std::make_unique<TXmlStromLeser>(AFileName, VerkoSchemaFile(), umzug);
        // The second read starts at once on a thread of its own; what it reads waits for the first read's verdict.
        voraus = std::make_unique<TXmlStromLeser>(AFileName, QString(), umzug);
        voraus->VonVorn(false, true);
        const TXmlElement wurzel = leser->Wurzel();
        const bool austausch = IstAustauschWurzel(wurzel);
        while (const std::shared_ptr<TXmlDocument> doc = leser->Naechstes()) {
            const TXmlElement element = doc->Root();
            if (!IstSchueler(element))
                continue;
            ++ueberblick.Anzahl;
            if (!austausch || !ueberblick.OhneNachname.isEmpty())
                continue;
            if (const std::optional<QString> ohne = OhneNachname(TXMLSchueler(element))) {
                ueberblick.OhneNachname = *ohne;
                ueberblick.OhneNachnamePosition = ueberblick.Anzahl;
            }
        }
        // The load parsed the whole file before it looked at the pupils: a file that does not parse names none.
        if (!leser->Wohlgeformt())
            ueberblick.OhneNachname.clear();
        leser->Pruefen();
        xml = GetVerko(wurzel.Document());
    } catch (const EValidateXMLError& e) {
        if (!ueberblick.Text().isEmpty())
            AUmgebung.UI.Error(QString(), ohneNachnameText.arg(ueberblick.Text()) + QStringLiteral("\r\r") +
                                              Fundstelle(e.URL(), e));
        else
            AUmgebung.UI.Error(QString(), QStringLiteral("Beim Einlesen der XML-Datei ist ein Fehler aufgetreten.\r"
                                                         "Entweder ist die Datei beschädigt, oder Sie verwenden "
                                                         "möglicherweise nicht die aktuelle Version von Verko.\r\r") +
                                              Fundstelle(e.URL(), e));
        return;
    }
    // A surname of blanks the schema's pattern lets through (a no-break space) is refused all the same.
    if (!ueberblick.Text().isEmpty()) {
        AUmgebung.UI.Error(QString(), ohneNachnameText.arg(ueberblick.Text()));
        return;
    }
    QString programmversion;
    try {
        programmversion = xml->Programmversion();
    } catch (const Exception&) {
        programmversion.clear();
    }
    if (!CheckVersion(xml->Version(), programmversion, AUmgebung.UI))
        return;
    leser.reset();
    TSchuelerFenster fenster(ueberblick.Anzahl, [&voraus]() -> IXMLSchueler {
        while (const std::shared_ptr<TXmlDocument> doc = voraus->Naechstes())
            if (const TXmlElement element = doc->Root(); IstSchueler(element))
                return std::make_shared<TXMLSchueler>(element);
        return nullptr;
    });
    Importieren(ASchuelerListe, fenster, AUmgebung);
}

bool TVerkoXMLMapper::CheckVersion(const QString& Version, const QString& programmversion, IUserInteraction& AUI) {
    if (VerkoVersions().contains(Version))
        return true;
    if (!programmversion.isEmpty())
        // The file's format version is what is refused: the program version alone reads "made with 2.11, not
        // supported by your 2.11" when a file of that version holds an unknown format.
        AUI.Error(QString(), QStringLiteral("Die Import-Datei hat die Formatversion %1 (erstellt mit der Verko-Version "
                                            "%2),\rdie Ihre verwendete Version %3 nicht unterstützt.\rBitte "
                                            "aktualisieren Sie Verko.")
                                 .arg(Version, programmversion, GetExeVersion(false)));
    else
        AUI.Error(QString(), QStringLiteral("Die Version der Import-Datei wird nicht unterstützt (Version %1).\r"
                                            "Möglicherweise verwenden Sie nicht die aktuelle Version von Verko.")
                                 .arg(Version));
    return false;
}

std::unique_ptr<TSchueler> TVerkoXMLMapper::SucheSchueler(const IXMLSchueler& AXMLSchueler) {
    return TIdentIndex().Suche(AXMLSchueler->Identnummer());
}

void TVerkoXMLMapper::XMLToObj(TSchuelerListe* ASchuelerListe, const IXMLVerko& xmlSchuelerList,
                               TVerkoXMLUmgebung& AUmgebung) {
    std::vector<IXMLSchueler> elemente = xmlSchuelerList->Items();
    std::size_t naechstes = 0;
    TSchuelerFenster fenster(int(elemente.size()), [&]() -> IXMLSchueler {
        return naechstes < elemente.size() ? std::move(elemente[naechstes++]) : nullptr;
    });
    Importieren(ASchuelerListe, fenster, AUmgebung);
}

namespace {

void Importieren(TSchuelerListe* ASchuelerListe, TSchuelerFenster& elemente, TVerkoXMLUmgebung& AUmgebung) {
    const TLogger log = Log();
    const int anzahl = elemente.Anzahl();
    int importiert = 0;
    TIdentIndex index;
    TSammelSpeicher stapel;
    // Some fourteen objects a pupil: the identifiers of a batch come in one fetch.
    const TOIDGenerator::TVorrat vorrat(40);
    TXMLImportKontext kontext{AUmgebung.UI, AUmgebung.Entscheidung};
    // Pupils are mapped one after the other and saved together, several in one run; whatever ends the loop, the
    // caller's list is read again once a pupil was stored.
    struct TAufraeumen {
        TSchuelerListe* liste;
        const int& importiert;
        ~TAufraeumen() {
            if (importiert > 0 && liste)
                LesenVerwerfen(*liste);
        }
    } aufraeumen{ASchuelerListe, importiert};
    {
        TProgressFenster fenster(AUmgebung.Progress, false);
        if (anzahl > 1) {
            fenster->Show();
            fenster->SetMax(anzahl);
        }
        // The pupils held back are saved; false when one of them was refused, which ends the import with its
        // message as if it had been saved on its own (those before it are stored).
        const auto speichern = [&]() -> bool {
            const std::optional<TSammelSpeicher::TFehler> fehler =
                stapel.Speichern([&](const TSchueler& schueler) {
                    log.Info(QStringLiteral("Schueler ") + schueler.Rufname() + QStringLiteral(" ") +
                             schueler.Nachname() + QStringLiteral(" wurde gespeichert"));
                    index.Add(schueler);
                    ++importiert;
                    fenster->Progress(importiert, QString());
                });
            if (!fehler)
                return true;
            log.Error(QStringLiteral("Import abgebrochen bei ") + fehler->Name + QStringLiteral(": ") + fehler->Grund);
            AUmgebung.UI.Error(QString(), AbbruchText(fehler->Position, anzahl, fehler->Name, fehler->Grund, importiert));
            return false;
        };
        kontext.VorVerantwortlichenSuche = [&](const QString& nachname, const QString& rufname, const QString& strasse,
                                               const QString& plz) {
            if (stapel.KoennteVerantwortlichenHalten(nachname, rufname, strasse, plz) && !speichern())
                throw TSammelSpeicher::EGemeldet();
        };
        kontext.VerantwortlicherVorab = [&](const QString& nachname, const QString& rufname, const QString& strasse,
                                            const QString& plz, TOID& treffer) {
            return stapel.Vorab(nachname, rufname, strasse, plz, treffer);
        };
        kontext.VerantwortlicherGefunden = [&](const TOID& id) {
            if (stapel.HaeltVerantwortlichen(id) && !speichern())
                throw TSammelSpeicher::EGemeldet();
        };
        for (int i = 0; i < anzahl; ++i) {
            const IXMLSchueler element = elemente.Get(std::size_t(i));
            if (!element)
                break;
            elemente.Vergessen(std::size_t(i));
            IXMLPerson person = element->Person();
            log.Info(QStringLiteral("Importiere Schueler:") + (person ? person->Rufname() : QString()) +
                     QStringLiteral(" ") + (person ? person->Nachname() : QString()));
            // A pupil held back with this ident number (or one that may still get it) is stored before it is
            // looked for, so that it is found as stored.
            if (stapel.KoennteIdentHalten(element->Identnummer()) && !speichern())
                return;
            std::unique_ptr<TSchueler> schueler = index.Suche(element->Identnummer());
            stapel.Vorschau(elemente, std::size_t(i));
            bool stammdaten = true;
            bool identUebernehmen = true;
            if (schueler) {
                switch (AUmgebung.Entscheidung.SchuelerVorhanden(*schueler, *element)) {
                case vbUeberschreiben:
                    log.Info(QStringLiteral("Schueler ueberschreiben"));
                    break;
                case vbNurJahrgangsdaten:
                    log.Info(QStringLiteral("nur Jahrgangsdaten importieren"));
                    stammdaten = false;
                    break;
                case vbUeberspringen:
                    log.Info(QStringLiteral("Schueler ueberspringen"));
                    continue;
                case vbNeuerSchueler:
                    log.Info(QStringLiteral("Schueler als neu angelegten Schüler importieren"));
                    schueler = TtiObject::CreateNew<TSchueler>();
                    identUebernehmen = false;
                    break;
                case vbAbort:
                    log.Info(QStringLiteral("Import abbrechen"));
                    if (!speichern())
                        return;
                    AUmgebung.UI.Warn(
                        QString(),
                        QStringLiteral("Der Import wurde nach %1 Schüler(inne)n abgebrochen.").arg(importiert));
                    return;
                }
            } else {
                log.Info(QStringLiteral("Schueler neu anlegen"));
                schueler = TtiObject::CreateNew<TSchueler>();
            }
            const QString name = person ? person->Nachname() + QStringLiteral(", ") + person->Rufname() : QString();
            bool identUebernommen = false;
            try {
                identUebernommen =
                    TSchuelerXMLMapper::Abbilden(*schueler, element, stammdaten, kontext, identUebernehmen);
            } catch (const TSammelSpeicher::EGemeldet&) {
                return; // a pupil held back was refused and named
            } catch (const ETextZuLang& e) {
                // This record is refused with its message; the others are imported.
                log.Info(e.Message());
                AUmgebung.UI.Error(QString(), e.Message());
                continue;
            } catch (const std::exception& e) {
                // The pupils before this one are stored as they would have been on their own.
                if (!speichern())
                    return;
                const QString grund = ExceptionText(e);
                log.Error(QStringLiteral("Import abgebrochen bei ") + name + QStringLiteral(": ") + grund);
                AUmgebung.UI.Error(QString(), AbbruchText(i + 1, anzahl, name, grund, importiert));
                return;
            }
            stapel.Add({std::move(schueler), identUebernommen, i + 1, name});
            if (stapel.Voll() && !speichern())
                return;
        }
        if (!speichern())
            return;
    }
    if (importiert == 0)
        AUmgebung.UI.Inform(QString(), QStringLiteral("Es wurden keine Schüler(innen) importiert."));
    else if (anzahl == 1)
        AUmgebung.UI.Inform(QString(), QStringLiteral("Import von 1 Schüler(in) abgeschlossen."));
    else
        AUmgebung.UI.Inform(QString(),
                            QStringLiteral("Import abgeschlossen. Es wurden insgesamt %1 (von %2) Schüler(innen) "
                                           "importiert.")
                                .arg(importiert)
                                .arg(anzahl));
}

} // namespace
