#pragma once
// What the person search decides apart from its widgets: the icons of a row, the guardian tree with its head rows,
// the sort orders of the three lists, and the incremental search over the typed text.
#include "model/ModelTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class TLehrerReferenz;
class TSchuelerReferenz;
class TVerantwortlicherReferenz;
class TVerantwortlichenReferenzListe;

// Image numbers of the common image list; -1 for no image.
int SchuelerStatusBild(TJahrgangsdatenStatus status);
int SchuelerGeschlechtBild(TGeschlecht geschlecht);
int LehrerStatusBild(const TLehrerReferenz& lehrer);
int LehrerGeschlechtBild(TGeschlecht geschlecht);

// A head row of the guardian tree: the guardian's first reference, and one child per taking reference (the head's
// own first). The head's StatusNormal, GruppenListe and SchulformKuerzelListe are set while building.
struct TVerantwortlichenGruppe {
    TVerantwortlicherReferenz* Kopf = nullptr;
    std::vector<TVerantwortlicherReferenz*> Kinder;
};
// The references in list order that take part: pupils still at the school (status 0), only those of the current
// school year when nurAktuell; consecutive references of one guardian form one group.
std::vector<TVerantwortlichenGruppe> VerantwortlichenBaum(const TVerantwortlichenReferenzListe& liste, bool nurAktuell);

// The sort columns of the lists, by the list's column index.
enum TSchuelerSpalte : int { ssStatus, ssGeschlecht, ssNachname, ssRufname, ssSchuljahr, ssGruppe, ssKlassenlehrer };
enum TLehrerSpalte : int { lsStatus, lsGeschlecht, lsNachname, lsRufname, lsDienstbezeichnung };
enum TVerantwortlichenSpalte : int { vsGeschlecht, vsNachname, vsRufname };
// Negative, zero or positive as a comes before, with or after b in ascending order; texts compare without letter
// case by the user's locale. A teacher's job title designation is empty when there is none.
int SchuelerVergleich(const TSchuelerReferenz& a, const TSchuelerReferenz& b, TSchuelerSpalte spalte);
int LehrerVergleich(const TLehrerReferenz& a, const QString& dienstA, const TLehrerReferenz& b, const QString& dienstB,
                    TLehrerSpalte spalte);
int VerantwortlichenVergleich(const TVerantwortlicherReferenz& a, const TVerantwortlicherReferenz& b,
                              TVerantwortlichenSpalte spalte);

// The key of the incremental search: surname and call name, or call name and surname while sorted by call name.
QString SuchSchluessel(const QString& nachname, const QString& rufname, bool nachRufname);
// The first key that starts with the text, without letter case, over the length of the shorter of the two; -1 for
// none.
int InkrementelleSuche(const QStringList& schluessel, const QString& text);

// The typed text of the incremental search; it expires 2 seconds after the last key.
class TSuchEingabe {
public:
    static constexpr qint64 kAblaufMs = 2000;
    // The text after a key typed at the time given in milliseconds.
    const QString& Taste(const QString& zeichen, qint64 zeitMs);
    void Zuruecksetzen() { FText.clear(); }
    // "-" while nothing was typed.
    QString Anzeige() const { return FText.isEmpty() ? QStringLiteral("-") : FText; }

private:
    QString FText;
    qint64 FLetzteTaste = 0;
};
