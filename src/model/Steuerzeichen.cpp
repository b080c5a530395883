#include "model/Steuerzeichen.h"

#include "model/Lehrer.h"
#include "model/Schueler.h"
#include "opf/Object.h"
#include "opf/ObjectErrors.h"

#include <QtCore/QMetaObject>
#include <QtCore/QMetaProperty>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>
#include <unordered_map>
#include <vector>

namespace {

struct TMehrzeilig {
    const QMetaObject* Klasse;
    const char* Eigenschaft;
};

// The remarks: edited in a memo (the teacher's) or filled from imports that carry their lines (the pupil's).
const TMehrzeilig cMehrzeilig[] = {
    {&TSchueler::staticMetaObject, "Bemerkungen"},
    {&TLehrer::staticMetaObject, "Bemerkung"},
};

bool Steuerzeichen(QChar c, bool mehrzeilig) {
    if (c.unicode() >= 0x20)
        return false;
    return !(mehrzeilig && (c == u'\t' || c == u'\n' || c == u'\r'));
}

QString ZeichenName(QChar c) {
    switch (c.unicode()) {
    case 0x00:
        return QStringLiteral("Nullzeichen");
    case 0x09:
        return QStringLiteral("Tabulator");
    case 0x0A:
        return QStringLiteral("Zeilenumbruch");
    case 0x0D:
        return QStringLiteral("Wagenrücklauf");
    default:
        return QStringLiteral("U+") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
    }
}

// The text properties a road writes: the object's own, not the computed ones without a setter. Found once per
// class: the export looks at every object it writes, and most properties are no texts.
template <class F> void FuerJedenText(const QMetaObject& meta, F f) {
    thread_local std::unordered_map<const QMetaObject*, std::vector<QMetaProperty>> jeKlasse;
    auto [eintrag, neu] = jeKlasse.try_emplace(&meta);
    std::vector<QMetaProperty>& texte = eintrag->second; // stays where it is when the table grows
    if (neu)
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (property.metaType().id() == QMetaType::QString && property.isWritable())
                texte.push_back(property);
        }
    for (const QMetaProperty& property : texte)
        f(property);
}

// The text property's value read by the class's own getter, without a QVariant between (the export reads every
// text of every object it writes).
QString LiesText(const QObject& objekt, const QMetaProperty& property) {
    QString text;
    int status = -1;
    void* argv[] = {&text, nullptr, &status};
    QMetaObject::metacall(const_cast<QObject*>(&objekt), QMetaObject::ReadProperty, property.propertyIndex(), argv);
    return text;
}

} // namespace

bool MehrzeiligerText(const QMetaObject& klasse, const QString& eigenschaft) {
    for (const QMetaObject* meta = &klasse; meta; meta = meta->superClass())
        for (const TMehrzeilig& feld : cMehrzeilig)
            if (meta == feld.Klasse && eigenschaft == QLatin1String(feld.Eigenschaft))
                return true;
    return false;
}

qsizetype SteuerzeichenStelle(const QString& text, bool mehrzeilig) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Steuerzeichen(text.at(i), mehrzeilig))
            return i;
    return -1;
}

QString SteuerzeichenMeldung(const QString& praefix, const QString& feld, const QString& text, bool mehrzeilig) {
    const qsizetype stelle = SteuerzeichenStelle(text, mehrzeilig);
    if (stelle < 0)
        return QString();
    // Counted in characters as the user sees them, from 1.
    const qsizetype zeichen = QStringView(text).left(stelle).toUcs4().size() + 1;
    return QStringLiteral("%1: Der Text im Feld \"%2\" enthält an Stelle %3 ein Steuerzeichen (%4), das nicht "
                          "gespeichert werden kann.")
        .arg(praefix, feld)
        .arg(zeichen)
        .arg(ZeichenName(text.at(stelle)));
}

bool SteuerzeichenPruefen(const TtiObject& objekt, const QString& praefix, TtiObjectErrors& errors) {
    bool gueltig = true;
    const QMetaObject& meta = *objekt.metaObject();
    FuerJedenText(meta, [&](const QMetaProperty& property) {
        const QString name = QString::fromLatin1(property.name());
        const QString meldung =
            SteuerzeichenMeldung(praefix, name, property.read(&objekt).toString(), MehrzeiligerText(meta, name));
        if (meldung.isEmpty())
            return;
        gueltig = false;
        errors.AddError(name, meldung);
    });
    return gueltig;
}

QString OhneSteuerzeichen(const QString& text, bool mehrzeilig) {
    QString ohne;
    ohne.reserve(text.size());
    for (const QChar c : text)
        if (!Steuerzeichen(c, mehrzeilig))
            ohne += c;
    return ohne;
}

QStringList SteuerzeichenEntfernen(TtiObject& objekt) {
    QStringList geaendert;
    const QMetaObject& meta = *objekt.metaObject();
    FuerJedenText(meta, [&](const QMetaProperty& property) {
        const QString text = LiesText(objekt, property);
        // Nearly every text holds no control character at all: the field's name and kind are looked up only for
        // one that does (the export runs this over every object it writes).
        if (SteuerzeichenStelle(text, false) < 0)
            return;
        const QString name = QString::fromLatin1(property.name());
        const bool mehrzeilig = MehrzeiligerText(meta, name);
        if (SteuerzeichenStelle(text, mehrzeilig) < 0)
            return;
        property.write(&objekt, OhneSteuerzeichen(text, mehrzeilig));
        geaendert << name;
    });
    return geaendert;
}
