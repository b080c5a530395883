#include "db/SqlVorauslesen.h"

#include "db/SqlError.h"
#include "db/SqlQuery.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

thread_local TSqlVorauslesen* tAktiv = nullptr;
std::atomic<std::uint64_t> gGenommen{0};

// A mark is looked for and put in as the statement has it: a text the query writes as it is between its quotes
// (printable ASCII without quotes or backslashes), or none.
bool Schlicht(const QString& merkmal) {
    return !merkmal.isEmpty() && std::all_of(merkmal.cbegin(), merkmal.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('\'') && c != QLatin1Char('"') &&
               c != QLatin1Char('\\');
    });
}

QString Zitiert(const QString& merkmal) {
    return QLatin1Char('\'') + merkmal + QLatin1Char('\'');
}

} // namespace

struct TSqlVorauslesen::TZustand {
    enum class TStand { Wartend, Laeuft, Fertig, Fehler };
    struct TEintrag {
        QString Text;
        TStand Stand = TStand::Wartend;
        QStringList Namen;
        std::vector<TSqlFieldType> Typen;
        QList<QVariant> Zellen;
        std::size_t Spalten = 0;
        std::size_t Zeilen = 0;
    };

    // The caller's thread alone.
    // The connection whose reads are noted and answered: the first that sent the mark, and what it was opened with.
    TSqlConnection* Gebunden = nullptr;
    QString Merkmal; // quoted
    QStringList Notiert;
    bool Aus = false;
    // One connection per thread, made here (the driver is made on the caller's thread) and opened and used by its
    // thread alone until that has ended.
    std::vector<std::unique_ptr<TSqlConnection>> Eigene;
    std::vector<std::thread> Faeden;
    TSqlConnectionParams Params;

    // Shared with the thread under Sperre.
    std::mutex Sperre;
    std::condition_variable Signal;
    std::deque<std::shared_ptr<TEintrag>> Schlange; // in the order sent ahead
    bool Ende = false;

    void Arbeiten(TSqlConnection& eigene) {
        bool offen = false;
        try {
            eigene.Open(Params);
            offen = true;
        } catch (const ESqlError&) {
            // No connection (the server's limit reached, say): what this thread takes is sent by the caller.
        }
        for (;;) {
            std::shared_ptr<TEintrag> eintrag;
            {
                std::unique_lock<std::mutex> lock(Sperre);
                Signal.wait(lock, [this] { return Ende || NaechsterWartend() != nullptr; });
                if (Ende)
                    return;
                eintrag = NaechsterWartend();
                eintrag->Stand = TStand::Laeuft;
            }
            TSqlQuery query(eigene);
            query.SetRenderedSQL(eintrag->Text);
            // A failure here is not the caller's: it sends the text itself then and hears of its own failure.
            const bool gelesen = offen && query.OpenAhead();
            {
                std::lock_guard<std::mutex> lock(Sperre);
                if (gelesen) {
                    eintrag->Namen = std::move(query.FFieldNames);
                    eintrag->Typen = std::move(query.FFieldTypes);
                    eintrag->Zellen = std::move(query.FCells);
                    eintrag->Spalten = query.FColumns;
                    eintrag->Zeilen = query.FRowCount;
                }
                eintrag->Stand = gelesen ? TStand::Fertig : TStand::Fehler;
            }
            Signal.notify_all();
        }
    }

    // Under Sperre.
    std::shared_ptr<TEintrag> NaechsterWartend() const {
        for (const std::shared_ptr<TEintrag>& eintrag : Schlange)
            if (eintrag->Stand == TStand::Wartend)
                return eintrag;
        return nullptr;
    }

    // What was read ahead goes (a statement running ahead finishes and is dropped when next looked at).
    void Verwerfen() {
        std::lock_guard<std::mutex> lock(Sperre);
        std::erase_if(Schlange, [](const std::shared_ptr<TEintrag>& e) { return e->Stand != TStand::Laeuft; });
    }

    void Abschalten() {
        Verwerfen();
        Notiert.clear();
        Aus = true;
    }
};

TSqlVorauslesen::TSqlVorauslesen() : F(std::make_unique<TZustand>()), FVorher(tAktiv) {
    tAktiv = this;
}

TSqlVorauslesen::~TSqlVorauslesen() {
    tAktiv = FVorher;
    {
        std::lock_guard<std::mutex> lock(F->Sperre);
        F->Ende = true;
    }
    F->Signal.notify_all();
    for (std::thread& faden : F->Faeden)
        faden.join();
    F->Schlange.clear();
    F->Eigene.clear();
}

TSqlVorauslesen* TSqlVorauslesen::Aktiv() {
    return tAktiv;
}

std::uint64_t TSqlVorauslesen::Genommen() {
    return gGenommen.load();
}

void TSqlVorauslesen::Merkmal(const QString& merkmal) {
    F->Notiert.clear();
    if (!Schlicht(merkmal)) {
        F->Abschalten();
        return;
    }
    F->Merkmal = Zitiert(merkmal);
}

void TSqlVorauslesen::Vorauslesen(const QString& naechstes) {
    if (F->Aus || F->Notiert.isEmpty() || !F->Gebunden || !Schlicht(naechstes)) {
        Merkmal(naechstes);
        return;
    }
    if (F->Faeden.empty()) {
        // The statements of a block go to the threads in turn: a block is read in about the time of its largest.
        try {
            for (int i = 0; i < kVerbindungen; ++i) {
                F->Eigene.push_back(std::make_unique<TSqlConnection>());
                F->Faeden.emplace_back([z = F.get(), eigene = F->Eigene.back().get()] { z->Arbeiten(*eigene); });
            }
        } catch (const std::system_error&) {
            // No thread to be had: the blocks are read one after the other.
            F->Abschalten();
            return;
        }
    }
    // What the last block did not take will not be asked for again.
    F->Verwerfen();
    const QString ersatz = Zitiert(naechstes);
    {
        std::lock_guard<std::mutex> lock(F->Sperre);
        for (QString text : std::as_const(F->Notiert)) {
            auto eintrag = std::make_shared<TZustand::TEintrag>();
            eintrag->Text = text.replace(F->Merkmal, ersatz);
            F->Schlange.push_back(std::move(eintrag));
        }
    }
    F->Signal.notify_all();
    Merkmal(naechstes);
}

bool TSqlVorauslesen::Nehmen(TSqlConnection& connection, const QString& text, TSqlQuery& query) {
    if (F->Aus || &connection != F->Gebunden)
        return false;
    if (connection.InTransaction()) {
        F->Abschalten();
        return false;
    }
    std::shared_ptr<TZustand::TEintrag> eintrag;
    {
        std::unique_lock<std::mutex> lock(F->Sperre);
        const auto it = std::find_if(F->Schlange.begin(), F->Schlange.end(),
                                     [&text](const std::shared_ptr<TZustand::TEintrag>& e) { return e->Text == text; });
        if (it == F->Schlange.end())
            return false;
        eintrag = *it;
        F->Signal.wait(lock, [&eintrag] {
            return eintrag->Stand == TZustand::TStand::Fertig || eintrag->Stand == TZustand::TStand::Fehler;
        });
        // Those before it were sent otherwise by now (their texts differed): they go with it. The threads change
        // the entries alone, never the queue, so `it` still stands where it stood.
        F->Schlange.erase(F->Schlange.begin(), it + 1);
    }
    if (eintrag->Stand != TZustand::TStand::Fertig)
        return false;
    query.FFieldNames = std::move(eintrag->Namen);
    query.FFieldLookups.clear();
    query.FFieldTypes = std::move(eintrag->Typen);
    query.FCells = std::move(eintrag->Zellen);
    query.FColumns = eintrag->Spalten;
    query.FRowCount = eintrag->Zeilen;
    ++gGenommen;
    F->Notiert << text;
    return true;
}

void TSqlVorauslesen::Gesendet(TSqlConnection& connection, const QString& text, bool ergebnis) {
    if (F->Aus)
        return;
    if (F->Gebunden && &connection != F->Gebunden)
        return;
    if (!ergebnis || connection.InTransaction()) {
        // Rows read ahead before a change might not be what the change left.
        F->Abschalten();
        return;
    }
    if (F->Merkmal.isEmpty() || !text.contains(F->Merkmal))
        return;
    if (!F->Gebunden) {
        // Taken now: the connection is looked at by its address alone from here on.
        F->Gebunden = &connection;
        F->Params = connection.Params();
    }
    F->Notiert << text;
}
