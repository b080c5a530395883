#pragma once
// The mark of an anonymised export that works on the live data: an account that may not create a scratch database
// has the export anonymise the school database itself, between a plain dump of the original data and their
// restore. Before it anonymises it writes the table `anonymisierung_offen` with that dump's file; it removes it once
// the original data are back. A tool killed in between leaves the mark, which the tool and the main program look
// for after every database login: they offer the restore from the named file. Backups leave the table out.
#include <QtCore/QString>

#include <functional>
#include <optional>

class IUserInteraction;
class TSqlConnection;

namespace anonymisierungsmarke {

inline constexpr const char* kTabelle = "anonymisierung_offen";

// Writes the mark naming `dumpDatei` (committed at once: it must outlive a killed run).
void Setze(TSqlConnection& connection, const QString& dumpDatei);
// The file named by the mark; nothing when the database carries none.
std::optional<QString> Lies(TSqlConnection& connection);
// Puts back the last-backup stamp the mark kept (a restore from the wiped dump set its own) and removes the mark.
void Entferne(TSqlConnection& connection);

// After a database login. With a mark: the question whether the original data are to be restored from its file;
// Yes runs `wiederherstellen` with the file (it raises on failure), then the mark goes and the file is wiped. A
// missing file, a failed restore or No keep the mark, with a message naming the file. True when the database holds
// the school's own data afterwards (no mark, or restored).
bool PruefeNachAnmeldung(TSqlConnection& connection, IUserInteraction& user,
                         const std::function<void(const QString& datei)>& wiederherstellen);

} // namespace anonymisierungsmarke
