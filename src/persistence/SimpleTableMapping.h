#pragma once
// Which table the generic catalogue visitors write for a catalogue class. Two tables of (class name, table
// name), tried in order: the first row whose class the given class is or derives from gives the table. Classes
// are matched by name along the meta-object's chain of base classes, so a class derived from TProfil gives
// "profil" (a namespace in front of a class name is not looked at).
// Designation classes: TKrankenkasse, TFoerderung, TProfil, TSonderpaed. Code-and-designation classes: TLand,
// TKonfession, TSprache, TDienstbezeichnung, TAbschlussArt, TLehramt.
#include <QtCore/QString>

struct QMetaObject;
class QObject;

// No matching row raises Exception "Für die Klasse <class> konnte kein Tabellenname bestimmt werden.".
QString BezeichnungTabellenname(const QMetaObject& cls);
bool IstBezeichnungKlasse(const QMetaObject& cls);
QString KennzahlBezeichnungTabellenname(const QMetaObject& cls);
bool IstKennzahlBezeichnungKlasse(const QMetaObject& cls);

// The same for an object's class.
QString BezeichnungTabellenname(const QObject& object);
bool IstBezeichnungKlasse(const QObject& object);
QString KennzahlBezeichnungTabellenname(const QObject& object);
bool IstKennzahlBezeichnungKlasse(const QObject& object);
