/*
 * Supplies the group and branch frames with texts, comparisons and sort handling for their
 * membership lists. TStrukturSortierung keeps one column and direction per tree: Klick changes
 * them and sorts through Anwenden, which can be called again later to restore the order, and
 * Faerben marks the same column while painting. The remaining functions keep no state between
 * calls beyond their fixed text lists.
 */
#include "editing/StrukturFrameHilfen.h"

#include "controls/ObjectAwareListTree.h"
#include "model/ApplicationData.h"
#include "model/Konferenzteilnahme.h"
#include "model/ObjectHelpers.h"
#include "model/Person.h"
#include "model/Verantwortlicher.h"
#include "shell/ResDataModule.h"

#include <cmath>

const QStringList& StrukturFunktionsNamen() {
    static const QStringList texte{QStringLiteral("Teilnehmer(in)"), QStringLiteral("Stellvertreter(in)"),
                                   QStringLiteral("Vorsitzende(r)"), QStringLiteral("Beisitzer(in)"), QString()};
    return texte;
}

const QStringList& StrukturFremdsprachenTypen() {
    static const QStringList texte{QStringLiteral("Nicht zutreffend"),    QStringLiteral("erste Fremdsprache"),
                                   QStringLiteral("zweite Fremdsprache"), QStringLiteral("dritte Fremdsprache"),
                                   QStringLiteral("Herk. spr. Unt."),     QStringLiteral("Sonstige")};
    return texte;
}

// The position becomes the stored value, so "Stellvertreter(in)" at position 1 is stored as 1;
// inserting a text in the middle would shift the meaning of stored values.
TIndexComboItems StrukturIndexItems(const QStringList& texte) {
    TIndexComboItems items;
    for (int i = 0; i < texte.size(); ++i)
        items.emplace_back(texte.at(i), i);
    return items;
}

QString StrukturDatum(TDateTime datum) {
    return datum.IsEmpty() ? QString() : datum.ToGermanDate();
}

QString TeilnehmerCaption(TPerson* person) {
    if (!person)
        return QString();
    // Asked before the read below, because a guardian's caption comes from its own method.
    if (auto* verantwortlicher = qobject_cast<TVerantwortlicher*>(person))
        return verantwortlicher->CaptionMitSchueler();
    ReadIfIncomplete(*person);
    return person->Caption();
}

int TeilnahmenVergleich(TKonferenzteilnahme& a, TKonferenzteilnahme& b, int spalteFunktion, int spalteVon,
                        int spalteBis, int column) {
    // Sorted by text, not by number: "Beisitzer(in)" (3) comes before "Teilnehmer(in)" (0). An
    // index outside the list gives an empty text instead of an error.
    if (column == spalteFunktion)
        return QString::compare(StrukturFunktionsNamen().value(int(a.Funktion())),
                                StrukturFunktionsNamen().value(int(b.Funktion())), Qt::CaseInsensitive);
    if (column == spalteVon || column == spalteBis) {
        const double d = column == spalteVon ? a.Von().Value() - b.Von().Value() : a.Bis().Value() - b.Bis().Value();
        // Rounded to the nearest day: a difference of 0.4 gives 0 and counts as equal, 0.6 gives
        // 1.
        return int(std::lround(d));
    }
    return QString::compare(TeilnehmerCaption(a.Person()), TeilnehmerCaption(b.Person()), Qt::CaseInsensitive);
}

void TStrukturSortierung::Klick(TObjectAwareVirtualIdTree& tree, int column, bool sortierbar) {
    // Bound by reference, so the assignments below change the stored state of this tree.
    auto& [spalte, absteigend] = FSortierung[&tree];
    if (!sortierbar || column < 0) {
        // -1 stands for no sort column; Anwenden then leaves the rows in their present order.
        spalte = -1;
    } else if (spalte != column) {
        spalte = column;
        absteigend = false;
    } else {
        // Starting from no sort column, three clicks on column 2 give ascending, descending,
        // ascending.
        absteigend = !absteigend;
    }
    Anwenden(tree);
    // Repaints even when nothing was sorted, because the tint has to leave the old column.
    tree.viewport()->update();
}

void TStrukturSortierung::Anwenden(TObjectAwareVirtualIdTree& tree) const {
    const auto [spalte, absteigend] = FSortierung.value(&tree, {-1, false});
    if (spalte >= 0)
        tree.SortTree(spalte, absteigend ? sdDescending : sdAscending);
}

void TStrukturSortierung::Faerben(const TObjectAwareVirtualIdTree& tree, TVTPaintText& paint) const {
    // The check for a column of at least 0 matters: without it a paint column of -1 would match
    // the -1 of an unsorted tree.
    if (paint.Option && paint.Column >= 0 && paint.Column == Spalte(&tree))
        paint.Option->backgroundBrush = TResDataModule::FromBGR(16250871);
}

bool MitPersonenFlagsLesen(TtiObject& liste) {
    // Both objects need names: as unnamed temporaries they would end, and restore their modes,
    // before the list is read.
    const TLesemodus ohneAdressen(ELesemodus::AdressenKontakte, false);
    const TLesemodus personen(ELesemodus::PersonEditable, true);
    return ReadIfEmpty(liste);
}

