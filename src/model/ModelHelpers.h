#pragma once
// Free routines and constant tables that many model classes, frames, filters and reports share: the captions of
// the model's enumerations, the name formats of persons, identifiers made from captions, school-type and
// school-year tests, save-question answers and the leaving states. No state besides the constants.
#include "base/Exception.h"
#include "base/UserInteraction.h"
#include "model/ModelTypes.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TStringList;

// The run-time's error for an operation that only a subclass implements (the base versions of
// TBezeichnungenListe.GetItemClass, TJahrgangsdaten.GetSchulname ... raise it).
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception(QStringLiteral("Abstrakter Fehler")) {}
};

// The text without blanks and control characters at both ends, as the Windows world's Trim sees them (no Unicode
// spaces).
QString TrimControl(const QString& text);

// Caption tables, indexed by the enumeration's value; a value outside the table gives an empty text.
QString GeschlechtCaption(TGeschlecht value);
QString KontaktArtCaption(TKontaktArt value);
QString WohnsitzCaption(int wohnsitzNr); // address kind: 0 further address, 1 main, 2 second residence
QString EmpfehlungCaption(TEmpfehlung value);
QString LehrmittelBUTCaption(TLehrmittelBUT value);
QString AttributTypTypCaption(TAttributTypTyp value);
QString BewertungsArtCaption(TBewertungsArt value);
QString ZuordnungsListenFunktionCaption(TZuordnungsListenFunktion value);
QString FachKategorieCaption(TFachKategorie value);
QString FremdsprachenTypCaption(TFremdsprachenTyp value);
QString BelegungsArtCaption(TBelegungsArt value);
QString KursNiveauCaption(TKursNiveau value);
QString VerantwortlichenArtCaption(TVerantwortlichenArt value);
QString JahrgangsdatenStatusCaption(TJahrgangsdatenStatus value);
QString JGDSchuelersprecherCaption(TJGDSchuelersprecher value);
QString JGDKreisschuelerratCaption(TJGDKreisschuelerrat value);
QString JGDStadtschuelerratCaption(TJGDStadtschuelerrat value);
QString Rollennamen(int rollenId); // program roles 0 to 5
QString FotosLoeschenOptionCaption(TFotosLoeschenOption value);
QString WochentagCaption(TWochentag value);

// Pupil-function captions of a group: upper-secondary classes (kvaSEK2) name a pupils' representation, every
// other kind a class speaker. A function outside 0 to 2 has no caption.
QString GetSchulfunktionCaption(int funktion, TKlassenverbandArt art);
// Adds the three captions in function order, each with its function number as the item's object.
void SchulfunktionenFuellen(TStringList& list, TKlassenverbandArt art);
// Empties the list and adds the five TLehrmittelBUT captions, each with its value as the item's object.
void LehrmittelBUTListeFuellen(TStringList& list);

// The year-record states that count as leaving: jgdsAbgang, jgdsUebergang, jgdsUeberweisung.
const QList<TJahrgangsdatenStatus>& AbgangsStatus();
bool IstAbgangsStatus(int status);

// The absence words, and the same in the capitalised form the group counts search for ("LERAUSTAUSCH": capitalising
// changes only a to z, so the word is cut after its umlaut).
const QStringList& AbwesenheitsWorte();
const QStringList& AbwesenheitsWorteGross();
// True when the text, capitalised (a to z only), contains one of the absence words, each capitalised too.
bool IstAbwesenheitsVorgang(const QString& text);
// Capitalises the text only (a to z); the words must already be in capitals.
bool EnthaeltEinesDerWorte(const QString& text, const QStringList& worte);

// The name fields of a person.
struct TPersonNamen {
    QString Nachname;
    QString Rufname;
    QString Namenszusatz;
    QString AdelsTitel;
    QString AkadTitel;
};

// Each leaves out an empty field together with its separator and passes the result through OhneSchlussKomma.
// "Nachname, Rufname, Namenszusatz, AdelsTitel, AkadTitel": the caption of every person.
QString PersonNameKommaListe(const TPersonNamen& namen);
// "AkadTitel AdelsTitel Rufname Namenszusatz Nachname": a guardian's name line in letter addresses.
QString VollerName(const TPersonNamen& namen);
// "AkadTitel AdelsTitel Rufname": first names of two guardians with one surname.
QString TitelUndRufname(const TPersonNamen& namen);
// "Namenszusatz Nachname": the shared surname of two guardians.
QString NachnameMitZusatz(const TPersonNamen& namen);
// "first name, academic title, title of nobility, name affix, surname": the pupil line of letter addresses.
QString NamensZeile(const QString& vorname, const QString& nachname, const QString& akadTitel,
                    const QString& adelsTitel, const QString& namenszusatz);
// Removes leading and trailing blanks and control characters, then one trailing comma.
QString OhneSchlussKomma(const QString& text);

// An identifier from a caption: blank to "_", letters A-Z, a-z and digits kept, umlauts and "ß" spelt out, every
// other character dropped.
QString ToValidIdentifier(const QString& text);

// School-type numbers with course levels; the upper-secondary ones (marks 0 to 15 points).
bool IstKursNiveauSchulform(int schulform);
bool IstSEK2Schulform(int schulform);
// The four-digit form of a stored year: 0 to 99 become 19xx from 70 on, else 20xx; 1000 to 9999 stay; anything
// else gives 0. The school year's Jahr4Stellen.
int Jahr4Stellen(int jahr);
bool SchuljahrNach2010(int schuljahr);
// Such school types use "G-Kurs", "E-Kurs", "Z-Kurs" in place of "gnd." and "erh." from school year 2011 on.
bool NeueKursNiveaus(int schulform, int schuljahr);

// OK, Yes and Yes to all save; Cancel, No, Close and No to all do not (Cancel is no cancel here); others unknown.
TModifiedHandling ModalResultToModifiedHandling(TUserAnswer answer);
TModifiedHandling YesNoToModifiedHandling(TUserAnswer answer);
TAbgaengerTemporaerWechsel GetAbgaengerTemporaerWechsel(bool warAbgaenger, bool istAbgaenger);
