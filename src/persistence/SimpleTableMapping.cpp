/*
 * Finds the database table of a catalogue class by comparing the class names along its meta-object
 * chain with one of two constant tables. Each question comes in two forms: the name functions
 * throw when no row fits, while the Ist functions answer the same search with a bool, so asking
 * first avoids the exception. The object overloads pass on the object's runtime meta-object, so a
 * base-class reference still gives the table of the real class.
 */
#include "persistence/SimpleTableMapping.h"

#include "base/Exception.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <span>

namespace {

struct TTableRow {
    const char* ClassName;
    const char* TableName;
};

constexpr TTableRow cBezeichnungTabellen[] = {
    {"TKrankenkasse", "krankenkasse"},
    {"TFoerderung", "foerderung"},
    {"TProfil", "profil"},
    {"TSonderpaed", "sonderpaed"},
};

constexpr TTableRow cKennzahlBezeichnungTabellen[] = {
    {"TLand", "land"},
    {"TKonfession", "konfession"},
    {"TSprache", "sprache"},
    {"TDienstbezeichnung", "dienstbezeichnung"},
    {"TAbschlussArt", "abschlussart"},
    {"TLehramt", "lehramt"},
};

QString UnqualifiedName(const QMetaObject& cls) {
    const QString name = QString::fromLatin1(cls.className());
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    // The 2 skips both colons: for "Schule::TProfil" lastIndexOf gives 6 and mid(8) leaves
    // "TProfil". Without colons the index is -1 and the whole name is kept.
    return colon < 0 ? name : name.mid(colon + 2);
}

bool IsOrDerivesFrom(const QMetaObject& cls, const QString& className) {
    for (const QMetaObject* m = &cls; m; m = m->superClass())
        if (UnqualifiedName(*m) == className)
            return true;
    return false;
}

// Row order counts before closeness in the class chain, because a row is tried against the whole
// chain before the next row has its turn. The result points into a constant table and is not to be
// freed.
const TTableRow* Find(std::span<const TTableRow> rows, const QMetaObject& cls) {
    for (const TTableRow& row : rows)
        if (IsOrDerivesFrom(cls, QString::fromLatin1(row.ClassName)))
            return &row;
    return nullptr;
}

QString TableName(std::span<const TTableRow> rows, const QMetaObject& cls) {
    if (const TTableRow* row = Find(rows, cls))
        return QString::fromLatin1(row->TableName);
    throw Exception(
        QStringLiteral("Für die Klasse %1 konnte kein Tabellenname bestimmt werden.").arg(UnqualifiedName(cls)));
}

} // namespace

QString BezeichnungTabellenname(const QMetaObject& cls) {
    return TableName(cBezeichnungTabellen, cls);
}

bool IstBezeichnungKlasse(const QMetaObject& cls) {
    return Find(cBezeichnungTabellen, cls) != nullptr;
}

QString KennzahlBezeichnungTabellenname(const QMetaObject& cls) {
    return TableName(cKennzahlBezeichnungTabellen, cls);
}

bool IstKennzahlBezeichnungKlasse(const QMetaObject& cls) {
    return Find(cKennzahlBezeichnungTabellen, cls) != nullptr;
}

QString BezeichnungTabellenname(const QObject& object) {
    return BezeichnungTabellenname(*object.metaObject());
}

bool IstBezeichnungKlasse(const QObject& object) {
    return IstBezeichnungKlasse(*object.metaObject());
}

QString KennzahlBezeichnungTabellenname(const QObject& object) {
    return KennzahlBezeichnungTabellenname(*object.metaObject());
}

bool IstKennzahlBezeichnungKlasse(const QObject& object) {
    return IstKennzahlBezeichnungKlasse(*object.metaObject());
}
