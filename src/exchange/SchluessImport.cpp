#include "exchange/SchluessImport.h"

#include "base/CodePage.h"
#include "base/Exception.h"
#include "base/ProgramData.h"
#include "base/StringList.h"
#include "base/TextCase.h"
#include "base/UserInteraction.h"
#include "model/ApplicationData.h"
#include "model/BaseObject.h"
#include "model/Bezeichnung.h"
#include "model/Dienstbezeichnung.h"
#include "model/Konfession.h"
#include "model/LaenderIsoListe.h"
#include "model/Land.h"
#include "model/Lehramt.h"
#include "model/LehrerListe.h"
#include "model/ModelHelpers.h"
#include "model/ObjectHelpers.h"
#include "model/ObjektZustand.h"
#include "model/SchluessStore.h"
#include "model/Sprache.h"
#include "opf/OPFManager.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

const QString kDateiName = QStringLiteral("schluess.txt");
const QString kADB = QStringLiteral("ADB");
const QString kSTK = QStringLiteral("STK");
const QString kLEH = QStringLiteral("LEH");
const QString kKON = QStringLiteral("KON");

// Removes the entries marked deleted; the list owns and frees them.
template <class TListe> void GeloeschteEntfernen(TListe& liste) {
    for (int i = liste.Count() - 1; i >= 0; --i)
        if (liste.Items(i)->Deleted())
            liste.Remove(liste.Items(i));
}

// The records of one table code brought into the catalogue and the key store's list; true when the catalogue
// changed. A name stays when it equals the designation or its first `laenge` characters (letter case ignored).
template <class TEintrag, class TListe>
bool TabelleAbgleichen(const tSchluessRecList& data, const QString& kz, int laenge, TListe& liste, TListe& store) {
    bool geaendert = false;
    for (int i = 0; i < data.Count(); ++i) {
        const tSchluessRec& rec = data.Item(i);
        if (rec.fKZ != kz)
            continue;
        // The key store's entries are never stored: clean, so that their setters draw no identifier.
        auto schluessel = std::make_unique<TEintrag>();
        AlsUnveraendertFuehren(*schluessel);
        schluessel->SetKennzahl(rec.fID);
        schluessel->SetBezeichnung(rec.fBezeichnung);
        schluessel->SetStatRel(true);
        AlsUnveraendertFuehren(*schluessel);
        store.Add(std::move(schluessel));

        auto* eintrag = static_cast<TEintrag*>(liste.FindByKennzahl(rec.fID, true));
        if (!eintrag) {
            auto neu = TtiObject::CreateNew<TEintrag>();
            neu->SetKennzahl(rec.fID);
            neu->SetBezeichnung(rec.fBezeichnung);
            neu->SetStatRel(true);
            liste.Add(std::move(neu));
            geaendert = true;
            continue;
        }
        if (!AnsiSameText(eintrag->Bezeichnung(), rec.fBezeichnung.left(laenge)) &&
            !AnsiSameText(eintrag->Bezeichnung(), rec.fBezeichnung)) {
            eintrag->SetBezeichnung(rec.fBezeichnung);
            geaendert = true;
        }
        if (!eintrag->StatRel()) {
            eintrag->SetStatRel(true);
            geaendert = true;
        }
        if (eintrag->Deleted()) {
            // Saved as the existing row again, which makes it active.
            eintrag->SetBezeichnung(rec.fBezeichnung + u'X');
            eintrag->SetBezeichnung(rec.fBezeichnung);
            eintrag->Reaktivieren();
            geaendert = true;
        }
    }
    return geaendert;
}

} // namespace

// What the import changes in the application's lists, as it was before: a failed save puts it back, so that the
// lists show what the database holds and a later save of a catalogue writes nothing of the failed import.
class tSchluessImport::TVorherStand {
public:
    // The list's items as they are now (once per list; later calls keep the first picture).
    void Liste(TtiObjectList& liste) {
        for (const Liste_& l : FListen)
            if (l.Liste == &liste)
                return;
        Liste_& l = FListen.emplace_back();
        l.Liste = &liste;
        l.Zustand = liste.ObjectState();
        for (int i = 0; i < liste.Count(); ++i) {
            l.Eintraege.push_back(liste.Items(i));
            l.Kopien.push_back(liste.Items(i)->Clone());
        }
    }
    // A teacher's qualification before the clean-up takes it away (teachers are not copied whole: their child
    // lists would be replaced by new objects that others may point to).
    void Lehrer(TLehrer& lehrer) { FLehrer.push_back({&lehrer, lehrer.LehramtId(), lehrer.ObjectState()}); }

    void Zurueck() {
        for (auto it = FLehrer.rbegin(); it != FLehrer.rend(); ++it) {
            AenderungZuruecknehmen(*it->Lehrer, it->Zustand, [&] { it->Lehrer->SetLehramtId(it->LehramtId); });
        }
        for (Liste_& l : FListen) {
            AenderungZuruecknehmen(*l.Liste, l.Zustand, [&l] {
                // The import only appends: what stands after the old items is its own.
                for (int i = l.Liste->Count() - 1; i >= 0; --i)
                    if (std::find(l.Eintraege.begin(), l.Eintraege.end(), l.Liste->Items(i)) == l.Eintraege.end())
                        l.Liste->Remove(l.Liste->Items(i));
                for (size_t i = 0; i < l.Eintraege.size(); ++i)
                    l.Eintraege[i]->Assign(*l.Kopien[i]);
            });
        }
    }

private:
    struct Liste_ {
        TtiObjectList* Liste = nullptr;
        TPerObjectState Zustand = posEmpty;
        std::vector<TtiObject*> Eintraege;
        std::vector<std::unique_ptr<TtiObject>> Kopien;
    };
    struct Lehrer_ {
        TLehrer* Lehrer;
        TOID LehramtId;
        TPerObjectState Zustand;
    };
    std::vector<Liste_> FListen;
    std::vector<Lehrer_> FLehrer;
};

namespace {

void ZeigeFehler(IUserInteraction& ui, const QString& meldung) {
    ui.Inform(QString(), QStringLiteral("Es ist ein Fehler bei der Verarbeitung der schluess.txt aufgetreten:\r\n") +
                             meldung + QStringLiteral("\r\r") +
                             QStringLiteral("Bitte setzen Sie sich mit dem Verko-Support in Verbindung!"));
}

} // namespace

int tSchluessRecList::Add(const QString& cKZ, const QString& cID, const QString& cBezeichnung) {
    fList.push_back(std::make_unique<tSchluessRec>(tSchluessRec{cKZ, cID, cBezeichnung}));
    return Count() - 1;
}

int tSchluessRecList::FindByKZ(const QString& cKZ, const QString& cID) const {
    for (int i = 0; i < Count(); ++i)
        if (fList[size_t(i)]->fKZ == cKZ && fList[size_t(i)]->fID == cID)
            return i;
    return -1;
}

int tSchluessRecList::FindByBezeichnung(const QString& cKZ, const QString& cBezeichnung) const {
    for (int i = 0; i < Count(); ++i)
        if (fList[size_t(i)]->fKZ == cKZ && fList[size_t(i)]->fBezeichnung == cBezeichnung)
            return i;
    return -1;
}

int tSchluessRecList::FindByBezeichnungAndKZ(const QString& cKZ, const QString& cBezeichnung,
                                             const QString& cID) const {
    for (int i = 0; i < Count(); ++i) {
        const tSchluessRec& rec = *fList[size_t(i)];
        if (rec.fKZ == cKZ && rec.fBezeichnung == cBezeichnung && rec.fID == cID)
            return i;
    }
    return -1;
}

int tSchluessRecList::FindByBezeichnungAndNotKZ(const QString& cKZ, const QString& cBezeichnung,
                                                const QString& cID) const {
    for (int i = 0; i < Count(); ++i) {
        const tSchluessRec& rec = *fList[size_t(i)];
        if (rec.fKZ == cKZ && rec.fBezeichnung == cBezeichnung && rec.fID != cID)
            return i;
    }
    return -1;
}

void tSchluessRecList::SaveFile(const QString& cName) const {
    QString text;
    for (const auto& rec : fList)
        text += QStringLiteral("%1;%2;%3\r\n").arg(rec->fKZ, rec->fID, rec->fBezeichnung);
    QFile file(cName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToCp1252(text)) < 0)
        throw Exception(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(cName, file.errorString()));
}

QString SchluessTabellenName(TSchluessModified member) {
    switch (member) {
    case smKonfession:
        return QStringLiteral("Konfession");
    case smLand:
        return QStringLiteral("Land");
    case smDienstbezeichnung:
        return QStringLiteral("Dienstbezeichnung");
    case smLehramt:
        return QStringLiteral("Lehramt");
    case smLehrer:
        return QStringLiteral("Lehrer");
    case smPerson:
        return QStringLiteral("Person");
    case smSchueler:
        return QStringLiteral("Schueler");
    }
    return QString();
}

tSchluessImport::tSchluessImport(const QString& cPfad, IUserInteraction& ui)
    : fPfad(cPfad.isEmpty() || cPfad.endsWith(u'/') ? cPfad : cPfad + u'/'), FUi(ui) {}

QString tSchluessImport::SchluessDatei(const QString& cPfad) {
    if (cPfad.isEmpty())
        return QString();
    const QDir ordner(cPfad);
    for (const QString& name : ordner.entryList(QDir::Files | QDir::Readable | QDir::Hidden))
        if (name.compare(kDateiName, Qt::CaseInsensitive) == 0)
            return ordner.filePath(name);
    return QString();
}

QString tSchluessImport::SchluessOrdner() {
    for (const QString& ordner : ProgramDataSearchFolders())
        if (!SchluessDatei(ordner).isEmpty())
            return ordner;
    return QString();
}

void tSchluessImport::CheckImport(const QString& cPfad, IUserInteraction& ui) {
    if (SchluessDatei(cPfad).isEmpty())
        return;
    tSchluessImport import(cPfad, ui);
    try {
        import.ReadFile();
    } catch (const Exception& e) {
        ZeigeFehler(ui, e.Message());
    } catch (const std::exception& e) {
        ZeigeFehler(ui, ExceptionText(e));
    }
}

int tSchluessImport::ReadFile() {
    const QString datei = SchluessDatei(fPfad);
    if (datei.isEmpty() || !LeseDatei(datei))
        return 0;
    Uebernehmen();
    if (fsmSet != 0) {
        QString text = QStringLiteral("Die Schlüsseldatei SCHLUESS.TXT wurde verarbeitet. \r\nDamit sind die "
                                      "Dienstbezeichnungen, Lehrämter, \r\nLändernamen und Konfessionen auf dem "
                                      "aktuellen Stand.\r\n");
        for (int member = smKonfession; member <= smSchueler; ++member)
            if (Geaendert(TSchluessModified(member)))
                text += QStringLiteral("\r\nTabelle \"") + SchluessTabellenName(TSchluessModified(member)) +
                        QStringLiteral("\" wurde aktualisiert.");
        FUi.Inform(QStringLiteral("Information"), text);
    }
    return 0;
}

bool tSchluessImport::LeseDatei(const QString& datei) {
    QFile file(datei);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FUi.Error(QString(),
                  QStringLiteral("Fehler beim lesen der Datei \"Schluess.txt\". Fehler: ") + file.errorString());
        return false;
    }
    fData.Clear();
    TStringList zeilen;
    zeilen.SetText(FromCp1252(bytes));
    for (int i = 1; i < zeilen.Count(); ++i) {
        const QString& zeile = zeilen[i];
        // Codes are taken without regard to letter case and kept in capitals, so that every later lookup of a
        // code finds them.
        const QString kz = UpperCase(TrimControl(zeile.mid(0, 5)));
        if (kz != kADB && kz != kSTK && kz != kLEH && kz != kKON)
            continue;
        fData.Add(kz, TrimControl(zeile.mid(5, 10)), TrimControl(zeile.mid(15)));
    }
    return true;
}

void tSchluessImport::Uebernehmen() {
    TApplicationData& app = AppData();
    TSchluessStore& store = SchluessStore();
    // Every catalogue the import changed is saved in one run: a country re-keyed with its language, a teaching
    // qualification retired with its teachers, all of it or nothing. The lists change in memory first; when the
    // run fails they are put back as they were, the key store's lists with them.
    FLauf.clear();
    TVorherStand vorher;
    FVorher = &vorher;
    vorher.Liste(*app.Dienstbezeichnungen());
    vorher.Liste(*app.Laender());
    vorher.Liste(*app.Lehraemter());
    vorher.Liste(*app.Konfessionen());
    vorher.Liste(*store.Dienstbezeichnungen());
    vorher.Liste(*store.Laender());
    vorher.Liste(*store.Lehraemter());
    vorher.Liste(*store.Konfessionen());
    try {
        Abgleichen();
    } catch (...) {
        FLauf.clear();
        FVorher = nullptr;
        vorher.Zurueck();
        throw;
    }
    FVorher = nullptr;
}

void tSchluessImport::Abgleichen() {
    TApplicationData& app = AppData();
    TSchluessStore& store = SchluessStore();

    if (TabelleAbgleichen<TDienstbezeichnung>(fData, kADB, 67, *app.Dienstbezeichnungen(),
                                              *store.Dienstbezeichnungen())) {
        Aendern(smDienstbezeichnung);
        FLauf.push_back(app.Dienstbezeichnungen());
    }

    TLaenderListe& laender = *app.Laender();
    if (TabelleAbgleichen<TLand>(fData, kSTK, 64, laender, *store.Laender()))
        Aendern(smLand);
    // A file without country lines says nothing about the countries: the clean-up would retire every one.
    bool mitLaendern = false;
    for (int i = 0; i < fData.Count() && !mitLaendern; ++i)
        mitLaendern = fData.Item(i).fKZ == kSTK;
    if (mitLaendern)
        LaenderBereinigen();
    const bool laenderGeaendert = laender.Dirty();
    if (laenderGeaendert)
        FLauf.push_back(&laender);
    if (FIsoBenutzt && app.LaenderIso()->Dirty())
        FLauf.push_back(app.LaenderIso());

    TLehraemterListe& lehraemter = *app.Lehraemter();
    const bool lehraemterGeaendert = TabelleAbgleichen<TLehramt>(fData, kLEH, 64, lehraemter, *store.Lehraemter());
    if (lehraemterGeaendert) {
        Aendern(smLehramt);
        LehraemterBereinigen();
        FLauf.push_back(&lehraemter);
    }

    if (TabelleAbgleichen<TKonfession>(fData, kKON, 64, *app.Konfessionen(), *store.Konfessionen())) {
        Aendern(smKonfession);
        FLauf.push_back(app.Konfessionen());
    }

    if (!FLauf.empty())
        // One transaction over both save groups; like the catalogue lists' own saves it needs no program user
        // (the key file is imported after the database login, before anyone logs in to the program).
        TtiOPFManager::Get().VisitorManager().Execute(QStringList{cStandardTaskSave, cBezeichnungTaskSave}, FLauf);
    FLauf.clear();
    if (laenderGeaendert)
        GeloeschteEntfernen(laender);
    if (lehraemterGeaendert)
        GeloeschteEntfernen(lehraemter);
}

void tSchluessImport::Vormerken(TtiObject* objekt) {
    if (std::find(FLauf.begin(), FLauf.end(), objekt) == FLauf.end())
        FLauf.push_back(objekt);
}

void tSchluessImport::LaenderBereinigen() {
    TApplicationData& app = AppData();
    TLaenderListe& laender = *app.Laender();
    const auto iso = [this, &app]() -> TLaenderIsoListe& {
        FIsoBenutzt = true;
        FVorher->Liste(*app.LaenderIso());
        return *app.LaenderIso();
    };
    for (int i = laender.Count() - 1; i >= 0; --i) {
        TLand* land = laender.Items(i);
        const QString kz = land->Kennzahl();
        if (kz == QLatin1String("000") || kz == QLatin1String("998"))
            continue;
        if (land->ObjectState() == posCreate || land->Deleted()) {
            if (land->ObjectState() == posCreate && kz == QLatin1String("475"))
                if (TLandIso* syrien = iso().FindByCode(QStringLiteral("SY")))
                    syrien->SetLand(land);
            continue;
        }
        if (fData.FindByKZ(kSTK, kz) >= 0)
            continue;
        const int zeile = fData.FindByBezeichnungAndNotKZ(kSTK, land->Bezeichnung(), kz);
        const QString neueKz = zeile >= 0 ? fData.Item(zeile).fID : QString();
        auto* neu = zeile >= 0 ? static_cast<TLand*>(laender.FindByKennzahl(neueKz, true)) : nullptr;
        if (neu && neu->ObjectState() == posCreate) {
            // The country was re-keyed: it keeps its row under the new key, and so does its language.
            neu->SetDeleted(true);
            if (auto* sprache = static_cast<TSprache*>(app.Sprachen()->FindByKennzahl(kz, true))) {
                FVorher->Liste(*app.Sprachen());
                sprache->SetKennzahl(neueKz);
                Vormerken(sprache);
            }
            land->SetKennzahl(neueKz);
        } else {
            land->SetDeleted(true);
            iso().ReplaceLandID(land, laender.GetUngeklaert());
        }
        Aendern(smLand);
    }
}

void tSchluessImport::LehraemterBereinigen() {
    TApplicationData& app = AppData();
    TLehrerListe& lehrer = *app.LehrerListe();
    bool lehrerGeaendert = false;
    for (TLehramt* lehramt : *app.Lehraemter()) {
        if (fData.FindByKZ(kLEH, lehramt->Kennzahl()) >= 0)
            continue;
        if (lehrer.ObjectState() == posEmpty)
            app.ReadLehrerListe();
        if (lehramt->Deleted())
            continue;
        for (TLehrer* person : lehrer) {
            if (person->ObjectState() == posDeleted)
                continue;
            ReadIfIncomplete(*person);
            if (person->LehramtId() == lehramt->OID()) {
                FVorher->Lehrer(*person);
                person->SetLehramt(nullptr);
                lehrerGeaendert = true;
            }
        }
        lehramt->SetDeleted(true);
        Aendern(smLehramt);
    }
    if (lehrerGeaendert) {
        Aendern(smLehrer);
        Vormerken(&lehrer);
    }
}
