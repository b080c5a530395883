#pragma once
// TFunctions: the program's own functions and enumeration constants for the expressions of report templates.
// Templates read the report view, whose code columns hold numbers; the decoders give the German caption of a
// code, the others a few facts of the program's state, read at call time. The designer lists the functions with
// their declaration, category and description.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <functional>
#include <optional>
#include <vector>

struct TBerichtFunktion {
    QString Name;
    QString Deklaration;
    QString Kategorie;
    QString Beschreibung;
};

struct TBerichtAufzaehlung {
    QString Typ;
    QStringList Mitglieder; // values 0, 1, 2, ... in this order
};

// Where the functions read the program's state; each empty source reads the program's own (the options, the
// report data module, the logged-in user's settings).
struct TFunctionsQuellen {
    std::function<QString()> Schulnummer;
    std::function<QString()> Filter;
    std::function<QString()> Sortierung;
};

class TFunctions {
public:
    explicit TFunctions(TFunctionsQuellen quellen = {});

    // The nineteen functions in the order the call handler compares them.
    static const std::vector<TBerichtFunktion>& Funktionen();
    // The seventeen enumeration lists as the templates name their codes.
    static const std::vector<TBerichtAufzaehlung>& Aufzaehlungen();
    // The value of an enumeration member (letter case ignored); nothing for another name.
    static std::optional<int> Konstante(const QString& name);
    // The function of that name (letter case ignored), nullptr when none.
    static const TBerichtFunktion* Funktion(const QString& name);

    // The one call handler: the first function of the table whose name equals methodName ignoring case decides.
    // A decoder reads its first argument as an integer; no argument, no number or a code outside its caption
    // table gives an empty text, and so does a name that matches none.
    QString CallMethod(const QString& methodName, const QVariantList& params) const;
    // The same for a function of the table (Funktion), found once by a template's expression.
    QString CallMethod(const TBerichtFunktion& funktion, const QVariantList& params) const;

private:
    TFunctionsQuellen FQuellen;
};
