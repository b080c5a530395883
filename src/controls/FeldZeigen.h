#pragma once
// Brings a field in front of the user before it takes the focus: every tab or stacked page on its way up to the
// window becomes the current one, every scroll area scrolls it into view. A field on a hidden page takes no focus,
// so a refusal that names it would otherwise leave the keys going nowhere.
class QWidget;

void FeldZeigen(QWidget& feld);
