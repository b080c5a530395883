#pragma once
// The two table templates of the exports, Holvan_Template.DBF and Ausleihe_Template.DBF: program data of ours,
// made from these column lists by the generator in vorlagen/ at build time. Types follow the columns' values;
// the widths are our own choice (texts wide enough for the model's values, dates 8, Booleans 1).
#include "exchange/DBFTabelle.h"

QList<TDBFFeld> HolvanVorlageFelder();
QList<TDBFFeld> AusleiheVorlageFelder();
// Writes both templates into the folder, replacing files of those names.
void ErzeugeDBFVorlagen(const QString& ordner);
