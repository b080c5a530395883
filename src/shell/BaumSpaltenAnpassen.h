#pragma once
// Fits every column of an object-aware list tree to its contents (the texts its frame gives).
class TObjectAwareVirtualIdTree;

void BaumSpaltenAnpassen(TObjectAwareVirtualIdTree& tree);
