#pragma once
// TSqlVorauslesen: reading ahead for a run of alike blocks (the exchange export reads its pupils block by block, the
// same statements each time with another list of identifiers). The SELECTs that one block sends on a connection,
// known by a mark in their text (the block's identifiers as they are written in it), are sent again for the next
// block, with its mark in their place, on connections and threads of its own (kVerbindungen, the statements in
// turn), while the caller still works on the block it has. A query of the caller's thread that then sends the same
// text on the same connection takes those rows instead of sending it; a text that differs is sent as always, so what
// is read is never other than what the statement reads at that moment.
// Anything else on that connection drops what was read ahead and stops it: a statement without a result set (a
// write), or a read inside a transaction (the other connections would not see its changes).
// Active from its construction to its end, on the thread that made it; made, used and ended on that thread.
#include "db/SqlConnection.h"

#include <QtCore/QString>
#include <cstdint>
#include <memory>

class TSqlQuery;

class TSqlVorauslesen {
public:
    // The connections (and threads) it reads ahead on, opened when it first sends something ahead.
    static constexpr int kVerbindungen = 3;

    TSqlVorauslesen();
    ~TSqlVorauslesen(); // waits for the statements running ahead, if any; drops the rest
    TSqlVorauslesen(const TSqlVorauslesen&) = delete;
    TSqlVorauslesen& operator=(const TSqlVorauslesen&) = delete;

    // The reads sent from now on whose text holds `merkmal` (quoted, as a string parameter is written) are noted. A
    // mark of anything but printable ASCII without quotes and backslashes (a list of numbers, say) stops the
    // reading ahead: it would be written otherwise in the text.
    void Merkmal(const QString& merkmal);
    // The reads noted since Merkmal are sent ahead with `naechstes` in place of the mark; then the reads that hold
    // `naechstes` are noted.
    void Vorauslesen(const QString& naechstes);

    // How many reads this process has taken from what was read ahead (tests, benchmarks).
    static std::uint64_t Genommen();

    // The reading ahead of the calling thread, or nullptr (for TSqlQuery).
    static TSqlVorauslesen* Aktiv();
    // The result of `text` read ahead on `connection`, moved into `query`; false when there is none (the query
    // sends the text itself).
    bool Nehmen(TSqlConnection& connection, const QString& text, TSqlQuery& query);
    // `text` was sent on `connection`; `ergebnis`: it gave a result set.
    void Gesendet(TSqlConnection& connection, const QString& text, bool ergebnis);

private:
    struct TZustand;
    std::unique_ptr<TZustand> F;
    TSqlVorauslesen* FVorher = nullptr;
};
