#pragma once
// The state's key catalogue file "schluess.txt" (Windows-1252, a header line, then per line the table code in
// columns 1-5, the key in 6-15 and the designation after that) brings four catalogues of the database up to date:
// official titles ("ADB"), countries ("STK"), teaching qualifications ("LEH") and denominations ("KON"). Missing
// entries are added, names corrected, entries marked relevant for statistics and deleted ones revived; countries
// the file no longer holds are re-keyed by their name or retired (only when the file holds countries at all), and
// teaching qualifications it no longer holds are retired with their teachers' links. The key store gets the
// file's entries. The file stays where it is: the next login finds nothing left to change.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class IUserInteraction;
class TtiObject;

struct tSchluessRec {
    QString fKZ;
    QString fID;
    QString fBezeichnung;
};

class tSchluessRecList {
public:
    void Clear() { fList.clear(); }
    // Appends a record; its index.
    int Add(const QString& cKZ, const QString& cID, const QString& cBezeichnung);
    int Count() const { return int(fList.size()); }
    const tSchluessRec& Item(int cIx) const { return *fList[size_t(cIx)]; }

    // The index of the first record that matches (texts compared exactly), -1 when none does.
    int FindByKZ(const QString& cKZ, const QString& cID) const;
    int FindByBezeichnung(const QString& cKZ, const QString& cBezeichnung) const;
    int FindByBezeichnungAndKZ(const QString& cKZ, const QString& cBezeichnung, const QString& cID) const;
    int FindByBezeichnungAndNotKZ(const QString& cKZ, const QString& cBezeichnung, const QString& cID) const;
    // One line "code;key;designation" per record (Windows-1252).
    void SaveFile(const QString& cName) const;

private:
    std::vector<std::unique_ptr<tSchluessRec>> fList;
};

// What an import changed, in the order the report names it.
enum TSchluessModified : int { smKonfession, smLand, smDienstbezeichnung, smLehramt, smLehrer, smPerson, smSchueler };
using TSchluessModifiedSet = unsigned;

// The table name of the report ("Konfession" ...).
QString SchluessTabellenName(TSchluessModified member);

class tSchluessImport {
public:
    // `cPfad`: the folder of the key file.
    tSchluessImport(const QString& cPfad, IUserInteraction& ui);

    // The file of that folder whose name is "schluess.txt" in any letter case; empty when there is none.
    static QString SchluessDatei(const QString& cPfad);
    // The first of the program's data folders that holds the key file; empty when none does.
    static QString SchluessOrdner();
    // The whole import when the folder holds the key file; a failure of applying it shows its message.
    static void CheckImport(const QString& cPfad, IUserInteraction& ui);

    // Reads the file and applies it; a file that cannot be opened does nothing. The result is always 0.
    int ReadFile();

    const tSchluessRecList& Data() const { return fData; }
    TSchluessModifiedSet Modified() const { return fsmSet; }

private:
    bool LeseDatei(const QString& datei);
    // Applies the records and saves; on failure the application's lists are as before (TVorherStand).
    void Uebernehmen();
    void Abgleichen();
    void Aendern(TSchluessModified member) { fsmSet |= 1u << member; }
    bool Geaendert(TSchluessModified member) const { return fsmSet & (1u << member); }
    void LaenderBereinigen();
    void LehraemterBereinigen();
    // An object the clean-ups changed joins the import's one save run.
    void Vormerken(TtiObject* objekt);

    QString fPfad;
    IUserInteraction& FUi;
    tSchluessRecList fData;
    TSchluessModifiedSet fsmSet = 0;
    // The ISO countries were read for the clean-up (and are saved when it changed them).
    bool FIsoBenutzt = false;
    // The start objects of the save run (not owned).
    std::vector<TtiObject*> FLauf;
    class TVorherStand;
    // The picture of the lists while Uebernehmen runs (not owned).
    TVorherStand* FVorher = nullptr;
};
