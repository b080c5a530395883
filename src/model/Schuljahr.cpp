#include "model/Schuljahr.h"

#include "model/ApplicationData.h"
#include "model/ModelExceptions.h"
#include "model/ModelHelpers.h"
#include "model/SchulgliederungsListe.h"
#include "model/SchuljahrListe.h"
#include "model/TextLaengen.h"

namespace {

// Trimmed as the stored texts were: blanks and control characters at both ends.
QString TrimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString DigitsFrom(const QString& text, qsizetype& pos) {
    const qsizetype start = pos;
    while (pos < text.size() && IsDigit(text.at(pos)))
        ++pos;
    return text.mid(start, pos - start);
}

void SkipBlanks(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
}

// Another year of the application's list, as the list stands, with the start year of the given one.
const TSchuljahr* GleichesAnfangsjahr(const TSchuljahr& jahr) {
    const int anfang = jahr.GetSchuljahr();
    if (anfang == -1)
        return nullptr;
    const TSchuljahrListe* liste = AppData().SchuljahrListe();
    for (int i = 0; i < liste->Count(); ++i) {
        const TSchuljahr* anderes = liste->Items(i);
        // The editor's working copy of a listed year carries that year's identifier.
        if (anderes != &jahr && anderes->OID() != jahr.OID() && !anderes->Deleted() &&
            anderes->GetSchuljahr() == anfang)
            return anderes;
    }
    return nullptr;
}

QString DoppeltesJahrText(const TSchuljahr& vorhanden) {
    return QStringLiteral("Schuljahr: Das Schuljahr \"%1\" mit dem Anfangsjahr %2 ist bereits vorhanden.")
        .arg(vorhanden.Bezeichnung())
        .arg(vorhanden.GetSchuljahr());
}

} // namespace

TSchuljahr::TSchuljahr() : FSchulgliederungen(MakeOwned<TSchulgliederungsListe>()) {}

TSchuljahr::~TSchuljahr() = default;

void TSchuljahr::SetBezeichnung(const QString& value) {
    FBezeichnung = value;
    SetDirty(true);
}

void TSchuljahr::SetAktuell(bool value) {
    FAktuell = value;
    SetDirty(true);
}

int TSchuljahr::GetSchuljahr() const {
    if (FBezeichnung.isEmpty())
        return -1;
    try {
        return TranslateBezeichnung(FBezeichnung);
    } catch (...) {
        return -1;
    }
}

int TSchuljahr::GetSchuljahr4() const {
    return Jahr4Stellen(GetSchuljahr());
}

int TSchuljahr::TranslateBezeichnung(const QString& bezeichnung) {
    const QString text = TrimControls(bezeichnung);
    qsizetype pos = 0;

    const QString anfang = DigitsFrom(text, pos);
    if (anfang.size() < 2)
        throw ESchulgliederungBezeichnungError(
            QStringLiteral("%1 ist kein zwei- oder mehrstelliges Anfangsjahr.").arg(anfang));
    bool ok = false;
    int jahr = anfang.toInt(&ok);
    if (!ok)
        throw ESchulgliederungBezeichnungError(QStringLiteral("Das Anfangsjahr ist keine gültige Zahl."));
    if (anfang.size() <= 2)
        jahr += jahr >= 70 ? 1900 : 2000;

    SkipBlanks(text, pos);
    if (pos >= text.size() || text.at(pos) != QLatin1Char('/'))
        throw ESchulgliederungBezeichnungError(QStringLiteral(
            "Das Anfangs- und das Endjahr eines Jahrgangs müssen durch einen Schrägstrich getrennt sein."));
    ++pos;
    SkipBlanks(text, pos);

    const QString ende = DigitsFrom(text, pos);
    if (ende.size() < 2)
        throw ESchulgliederungBezeichnungError(
            QStringLiteral("Es ist kein zwei- oder mehrstelliges Endjahr vorhanden."));
    ende.toInt(&ok);
    if (!ok)
        throw ESchulgliederungBezeichnungError(QStringLiteral("Das Endjahr ist keine gültige Zahl."));
    return jahr;
}

int TSchuljahr::Jahr4Stellen(int jahr) {
    return ::Jahr4Stellen(jahr);
}

bool TSchuljahr::IsValid(TtiObjectErrors& errors) const {
    TBaseObject::IsValid(errors);
    if (!Deleted()) {
        if (FBezeichnung.trimmed().isEmpty())
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Schuljahr: Es wurde keine Bezeichnung angegeben."));
        else if (GetSchuljahr() == -1)
            errors.AddError(QStringLiteral("Bezeichnung"),
                            QStringLiteral("Schuljahr: Die Bezeichnung entspricht nicht dem vorgegebenen Format "
                                           "(JJ[JJ]/JJ[JJ])"));
        else if (const TSchuljahr* vorhanden = GleichesAnfangsjahr(*this))
            // The start year orders the years and picks the running and the oldest one: two years of one start
            // year make both choices arbitrary.
            errors.AddError(QStringLiteral("Bezeichnung"), DoppeltesJahrText(*vorhanden));
    }
    TextLaengenPruefen(*this, DatensatzPraefix(*this, QStringLiteral("Schuljahr"), {"Bezeichnung"}), errors);
    return errors.IsEmpty();
}

void TSchuljahr::Save() {
    // Roads that save a new year without asking IsValid are refused too; years already stored keep saving, so a
    // database that holds two of one start year can still mark its running year.
    if (ObjectState() == posCreate)
        if (const TSchuljahr* vorhanden = GleichesAnfangsjahr(*this))
            throw Exception(DoppeltesJahrText(*vorhanden));
    if (FAktuell) {
        TSchuljahrListe* liste = AppData().SchuljahrListe();
        for (int i = 0; i < liste->Count(); ++i) {
            TSchuljahr* anderes = liste->Items(i);
            // A copy of this year in the list (an editor's working copy is not the list's object) is this year.
            if (anderes != this && anderes->OID() != OID() && anderes->Aktuell()) {
                anderes->SetAktuell(false);
                anderes->Save();
            }
        }
    }
    TBaseObject::Save();
}

void TSchuljahr::AssignClassProps(const TtiObject& source) {
    TBaseObject::AssignClassProps(source);
    if (!IsAssignFlat())
        FSchulgliederungen->Assign(*static_cast<const TSchuljahr&>(source).Schulgliederungen());
}
