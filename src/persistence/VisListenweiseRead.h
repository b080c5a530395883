#pragma once
// TVisListenweise_Read<TEinzeln>: the reader of one object (or of one object's list) run for every such object
// below a list at once, for the visitor groups "ListenTask_Read" (model/ListenPersonen.h) and "ListenTask_ReadPK"
// (the key-only year records of a branch's groups). One statement keyed by
// the list's owner (:Id) returns the single reader's columns for all of them, plus the key of each row's target in
// the column "ListenSchluessel" (the target's identifier, or for a list its owner's); each row goes through the
// single reader's MapRowToObject with its target as the visited object. The single reader's AcceptsObject picks
// the targets, and its own statement stays that of the single read.
//
// By default the targets are the list's persons that are pupils or guardians, the guardians of those pupils, and the
// lists such a person owns. The statement names the list's persons as "{P}" (a SELECT of one column Id), those
// persons with their pupils' guardians as "{PV}" and those guardians alone as "{V}". An export list
// (model/ExportSchuelerListe.h) names its pupils by their identifiers, bound as one JSON array, so that a set of any
// size is one statement per reader. Its guardians are found through the links on the server as well, not bound as
// the keys of the targets in memory: so every statement of an export block differs from the next block's in the
// pupils' array alone, and the export reads the next block ahead (db/SqlVorauslesen.h). A row of a person that is
// no target (a guardian read already) finds no target and is passed over.
//
// The visitor accepts only the start of the walk (a list) and walks nothing below it. A list it fills counts as
// read at once, so that no reader later in the run reads it again; an object target gets the single reader's
// Final after the commit, as in a run over the objects one by one; the start list keeps its state.
#include "opf/ObjectList.h"
#include "opf/Query.h"
#include "opf/Visitor.h"
#include "persistence/VisUtils.h"

#include <QtCore/QPointer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using TListenZiel = std::pair<qint64, TtiObject*>;

// What of the list's persons a reader fills: the persons (pupils and their guardians) or one kind of list they own;
// "all" gives every kind.
enum class TPersonenZiele { Alle, Personen, Adressen, Kontakte, Verantwortliche, Attribute, BefristeteVorgaenge };
// The targets below the list, each with its key (see above), those of one kind only where `art` names one.
void ListenPersonenZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele,
                         TPersonenZiele art = TPersonenZiele::Alle);
// The statement with "{P}", "{PV}" and "{V}" filled for the kind of the list; empty for a list of another kind.
QString ListenPersonenSQL(const TtiObjectList& liste, const QString& sql);
// Binds what the statement of ListenPersonenSQL names: the list's owner as :Id, or for an export list its pupils'
// identifiers as the JSON array :Ids.
void ListenPersonenParameter(const TtiObjectList& liste, TtiQuery& query);

template <class TEinzeln> class TVisListenweise_Read : public TEinzeln {
public:
    bool EntersBranch(TtiObject* parent, TtiObject*) override { return parent == nullptr; }
    // The start list itself was not read here and keeps its state.
    void Final(TtiObject*) override {
        for (const QPointer<TtiObject>& ziel : FZiele)
            if (ziel && !qobject_cast<TtiObjectList*>(ziel))
                TEinzeln::Final(ziel);
    }

protected:
    // The single reader's columns, "ListenSchluessel" and the condition on {P}, {PV} or {V}.
    virtual QString ListenSQL() const = 0;
    virtual void SammleZiele(const TtiObjectList& liste, std::vector<TListenZiel>& ziele) const {
        ListenPersonenZiele(liste, ziele, ZielArt());
    }
    // The kind of target the single reader accepts: the others are not offered to it (a run has a dozen readers,
    // and each would look at every person and list of the others).
    virtual TPersonenZiele ZielArt() const { return TPersonenZiele::Alle; }
    virtual QString ListenSQLFuer(const TtiObjectList& liste) const { return ListenPersonenSQL(liste, ListenSQL()); }

    bool AcceptsObject() override {
        FZiele.clear();
        FNachSchluessel.clear();
        auto* liste = qobject_cast<TtiObjectList*>(this->Visited());
        if (this->Depth() != 0 || !liste || ListenSQLFuer(*liste).isEmpty())
            return false;
        std::vector<TListenZiel> kandidaten;
        SammleZiele(*liste, kandidaten);
        // The single reader's check first, which looks at the target alone: most candidates are of another kind.
        // The accepted ones are sorted by key, so that a row finds its targets by halving and a target that comes
        // more than once (a guardian of siblings comes once for each of them, always with its one key) is kept once.
        for (const auto& [schluessel, ziel] : kandidaten) {
            if (!ziel)
                continue;
            this->SetVisited(ziel);
            if (TEinzeln::AcceptsObject())
                FNachSchluessel.emplace_back(schluessel, ziel);
        }
        this->SetVisited(liste);
        const auto vor = [](const TListenZiel& a, const TListenZiel& b) {
            return a.first != b.first ? a.first < b.first : std::less<const TtiObject*>()(a.second, b.second);
        };
        std::sort(FNachSchluessel.begin(), FNachSchluessel.end(), vor);
        FNachSchluessel.erase(std::unique(FNachSchluessel.begin(), FNachSchluessel.end()), FNachSchluessel.end());
        FZiele.reserve(FNachSchluessel.size());
        for (const auto& [schluessel, ziel] : FNachSchluessel)
            FZiele.emplace_back(ziel);
        return !FZiele.empty();
    }
    void PrepareStatement() override {
        this->Query().SetSQLText(ListenSQLFuer(*static_cast<TtiObjectList*>(this->Visited())));
    }
    void FillParams() override {
        ListenPersonenParameter(*static_cast<TtiObjectList*>(this->Visited()), this->Query());
    }
    void MapRowToObject() override {
        TtiObject* start = this->Visited();
        // The key's column looked up once per result set, not by its name on every row.
        const TtiQuery& query = this->Query();
        if (FSchluesselOpen != query.OpenCount() || FSchluesselQuery != &query) {
            FSchluesselSpalte = query.FieldIndex(QStringLiteral("ListenSchluessel"));
            if (FSchluesselSpalte < 0)
                query.FieldIsNull(QStringLiteral("ListenSchluessel")); // raises the unknown field's error
            FSchluesselOpen = query.OpenCount();
            FSchluesselQuery = &query;
        }
        const qint64 schluessel = query.FieldAsIntegerByIndex(FSchluesselSpalte);
        auto it = std::lower_bound(FNachSchluessel.begin(), FNachSchluessel.end(), schluessel,
                                   [](const TListenZiel& ziel, qint64 wert) { return ziel.first < wert; });
        for (; it != FNachSchluessel.end() && it->first == schluessel; ++it) {
            this->SetVisited(it->second);
            TEinzeln::MapRowToObject();
        }
        this->SetVisited(start);
    }
    // The keys of the accepted targets, each once, in ascending order.
    std::vector<qint64> ZielSchluessel() const {
        std::vector<qint64> schluessel;
        for (const auto& [key, ziel] : FNachSchluessel)
            if (schluessel.empty() || schluessel.back() != key)
                schluessel.push_back(key);
        return schluessel;
    }
    // The accepted targets (a target freed meanwhile reads as null).
    const std::vector<QPointer<TtiObject>>& Ziele() const { return FZiele; }
    void CleanUp() override {
        for (const QPointer<TtiObject>& ziel : FZiele)
            if (ziel && qobject_cast<TtiObjectList*>(ziel) && ziel->ObjectState() == posEmpty)
                ziel->SetObjectState(posClean);
    }

private:
    std::vector<QPointer<TtiObject>> FZiele;
    std::vector<TListenZiel> FNachSchluessel; // the accepted targets by key (see AcceptsObject)
    const TtiQuery* FSchluesselQuery = nullptr;
    quint64 FSchluesselOpen = 0;
    int FSchluesselSpalte = -1;
};
