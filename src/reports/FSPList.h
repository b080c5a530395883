#pragma once
// tFSPList: the per-language counts of one grade block of the group statistics file, kept sorted by key. The
// elective courses of the second and third foreign language are counted under codes of their own (41 to 49, 59).
#include <QtCore/QString>

#include <memory>
#include <vector>

class tFSPData {
public:
    int fSchluessel = 0;
    int fAnzahl = 0;
    int fWeib = 0;
    QString fBezeichnung;
};

class tFSPList {
public:
    // Adds to the item of the key (a new one when there is none); the name becomes `name`.
    void Add(int key, int count, const QString& name, int weib);
    // As above, for the rows of a course-language selection: with `queryKind` 1, enrolment kind baWahlfrei and a
    // second or third foreign language the key and name become the elective code's.
    void Add(int queryKind, int key, const QString& name, int fremdsprachenTyp, int belegungsArt, int weib, int count);

    tFSPData* Find(int key) const;
    int Count() const { return int(fList.size()); }
    // Null for an index outside 0 .. Count() - 1.
    tFSPData* Item(int index) const;
    void Clear() { fList.clear(); }

    // 29 and 39 give 59, any other key 40 plus its second digit (a one-digit key read with a leading zero).
    static int WahlfreiSchluessel(int key);
    // The names of the elective codes; empty for any other code.
    static QString WahlfreiBezeichnung(int code);

private:
    std::vector<std::unique_ptr<tFSPData>> fList;
};
