#pragma once
// The main program's wait display for ExecuteCommand: the wait cursor while a command runs with "show wait",
// only when a window of the program is visible (as the original showed it on the main form).
void InstallCommandWaitCursor();
