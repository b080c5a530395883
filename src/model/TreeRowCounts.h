#pragma once
// The direct counts with which the navigation tree's popup menus decide whether a school year, a branch or a group
// may be removed: each opens a short-lived connection of its own (the options' database login unless told
// otherwise), counts, and closes it again. A failing connection or statement raises ESqlError to the caller; a
// statement that returns no row gives -1, which is never "empty".
#include "model/DirectConnection.h"

int AnzahlSchulgliederungen(int schuljahrId, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int AnzahlGruppen(int schulgliederungId, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
int AnzahlJahrgangsdaten(int gruppeId, const TSqlConnectionParams& params = CurrentDirectConnectionParams());
