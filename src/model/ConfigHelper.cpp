/*
 * Keeps named field selections and photo file-name settings as string lists in a tConfig store and
 * carries them to and from the widgets. Each change reads a whole list, alters a copy and stores
 * it whole. Names and fields lie under separate keys, so a complete save takes both
 * FeldList_Speichern and FeldList_Felder_Speichern.
 */
#include "model/ConfigHelper.h"

#include "base/StringList.h"
#include "base/TextCase.h"
#include "model/Config.h"
#include "model/ConfigStores.h"

namespace {

const QString kFotoPrefix = QStringLiteral("FotoFilename_");

QString WithoutQuotes(QString text) {
    return text.remove(QLatin1Char('"'));
}

} // namespace

TConfigHelper::TConfigHelper() : FStore(GlobalConfig()) {}

void TConfigHelper::KonfigList_FillCombobox(IKonfigComboBox& combo, const QString& listKey, const QString& neuCaption) {
    QStringList names = FStore.GetAsStringList(listKey);
    // Sorts a copy; the stored order stays.
    TStringList::SortText(names);
    combo.Clear();
    combo.AddItem(neuCaption);
    for (const QString& name : names)
        combo.AddItem(name);
}

void TConfigHelper::FeldList_Speichern(const QString& name, const QString& listKey) {
    TStringList names(FStore.GetAsStringList(listKey));
    if (names.IndexOf(name) < 0)
        names.Add(name);
    // Sorted even when the name was present, which also puts an unsorted stored list in order.
    names.Sort();
    FStore.SetAsStringList(listKey, names.Items());
}

void TConfigHelper::FeldList_Loeschen(const QString& name, const QString& listKey) {
    TStringList names(FStore.GetAsStringList(listKey));
    const int index = names.IndexOf(name);
    if (index < 0)
        return;
    names.Delete(index);
    FStore.SetAsStringList(listKey, names.Items());
}

void TConfigHelper::FeldList_Felder_Speichern(const QString& name, const IFeldCheckListBox& list,
                                              const QString& listKey, const QStringList* zusatz) {
    QStringList felder;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Checked(i))
            felder << list.ItemText(i);
    }
    // These follow the checked fields and come back through the felder argument of
    // FeldList_Felder_Laden.
    if (zusatz)
        felder << *zusatz;
    FStore.SetAsStringList(listKey + QLatin1Char('_') + name, felder);
}

void TConfigHelper::FeldList_Felder_Laden(const QString& name, IFeldCheckListBox& list, const QString& listKey,
                                          QStringList* felder) {
    const QStringList stored = FStore.GetAsStringList(listKey + QLatin1Char('_') + name);
    // Runs backwards because each hit goes to the top: with A, B stored, the list C, A, B becomes
    // B, C, A and then A, B, C.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        for (int i = 0; i < list.Count(); ++i) {
            if (AnsiSameText(list.ItemText(i), *it)) {
                list.MoveItem(i, 0);
                list.SetChecked(0, true);
                break;
            }
        }
    }
    // The first pass only sets checks; this one also clears those of items that are not stored.
    const TStringList storedList(stored);
    for (int i = 0; i < list.Count(); ++i)
        list.SetChecked(i, storedList.IndexOf(list.ItemText(i)) >= 0);
    if (felder)
        *felder = stored;
}

// The stored text may carry the prefix or not: "FotoFilename_Kurz" and "Kurz" both give "Kurz".
QString TConfigHelper::GetFotoFileNameDesc() {
    return FStore.GetAsString(kFotoPrefix + QStringLiteral("Selected")).remove(kFotoPrefix);
}

QStringList TConfigHelper::GetFotoFileNameStringList() {
    return FStore.GetAsStringList(kFotoPrefix + GetFotoFileNameDesc());
}

QString TConfigHelper::FotoValue(const QString& key) {
    return WithoutQuotes(TStringList(GetFotoFileNameStringList()).Values(key));
}

bool TConfigHelper::GetAusblenden() {
    // Anything but the word true, in any case, counts as false.
    return SameText(FotoValue(QStringLiteral("Ausblenden")), QStringLiteral("true"));
}

QString TConfigHelper::GetDatumFormat() {
    return FotoValue(QStringLiteral("DatumFormat"));
}

QChar TConfigHelper::GetTrennzeichen() {
    const QString value = FotoValue(QStringLiteral("Trennzeichen"));
    // Only the first character of a longer text is used.
    return value.isEmpty() ? QLatin1Char('-') : value.at(0);
}
