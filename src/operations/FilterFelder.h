#pragma once
// What the filter dialog knows of a field apart from its widgets: the field list over the report view, the
// classification of a field, its preset and catalogue values, and the check of a typed content.
#include "model/FilterTypes.h"
#include "reports/ReportDatenModul.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

// An entry of a drop-down content list: the text shown and the value stored in the clause.
struct TFilterVorgabe {
    QString Text;
    int Wert = 0;
};
using TFilterVorgaben = std::vector<TFilterVorgabe>;

// The field names the dialog offers: for every column of the view that is not hidden its second alias, then the
// five contact and time-limited-case fields the view does not carry; sorted as the field boxes sort.
QStringList FilterFeldNamen(const std::vector<TVerkoSpalte>& spalten);

// The classification of a field, in this order: an attribute column (attributTyp gives its type code, -1 for no
// attribute) by its type; the fixed lists of enumerations, catalogue references, catalogue names or free text, and
// the contact and case fields; else the type of the view's column (fftUnbekannt for a name that is none).
TFilterFeldTyp FilterFeldKlassifizieren(const QString& feld, const std::vector<TVerkoSpalte>& spalten,
                                        const std::function<int(const QString&)>& attributTyp);
// The same against the report module's last view.
TFilterFeldTyp FilterFeldKlassifizieren(const QString& feld, const TReportDatenModul& modul);

// The preset values of an enumeration field (empty for any other name), and those of a truth value.
TFilterVorgaben FilterVorgabewerte(const QString& feld);
TFilterVorgaben FilterWahrheitswerte();

// The catalogue entries a reference field offers and the names a name-or-text field suggests.
class IFilterKatalog {
public:
    virtual ~IFilterKatalog() = default;
    virtual TFilterVorgaben Katalogwerte(const QString& feld) const = 0;
    virtual QStringList Vorschlaege(const QString& feld) const = 0;
};

// The catalogue lists of the application data, in list order, each entry with its identifier.
class TAppDataFilterKatalog : public IFilterKatalog {
public:
    TFilterVorgaben Katalogwerte(const QString& feld) const override;
    QStringList Vorschlaege(const QString& feld) const override;
};

// The message for a typed content that does not fit the field's type, empty when it fits; a blank content always
// fits. Whole numbers must lie in the 32-bit range; decimals and dates are read in the German format.
QString FilterInhaltFehler(TFilterFeldTyp typ, const QString& text);
