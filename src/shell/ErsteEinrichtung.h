#pragma once
// TErsteEinrichtung: a workstation with no database login configured at all (no server, database or account in
// either options file) gets the default of a new installation: the program runs its own local database server in
// the user's data folder, on a port of its own picked free at this moment (so a system server on 3306 and the
// servers of the machine's other users are left alone; cPort only when no port is free), with a database
// "verko" and an administrator account "verko" whose random password the options keep encrypted. Automatic
// database login then reaches the program-user login at once.
class TOptions;

class TErsteEinrichtung {
public:
    static constexpr int cPort = 3307;

    // True when the options had no login and now carry the default (and were written).
    static bool Einrichten(TOptions& options);
    static bool IstUnkonfiguriert(const TOptions& options);
};
