#pragma once
// TConfigHelper: saved field lists of reports and exports, and the photo file-name configurations, on a settings
// store (the global one unless another is given). The widgets reach it through two small interfaces that the
// shell's combo box and check list box implement.
//
// A field list is kept under two keys: the list key holds the sorted names of the saved lists, and
// list key + "_" + name the fields of one list. A photo file-name configuration "name" is the string list under
// "FotoFilename_" + name (name=value items); "FotoFilename_Selected" names the chosen one.
#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtCore/QStringList>

class tConfig;

// A combo box that offers the saved lists.
class IKonfigComboBox {
public:
    virtual ~IKonfigComboBox() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& text) = 0;
};

// A list of fields, each with a check mark, in an order the user may change.
class IFeldCheckListBox {
public:
    virtual ~IFeldCheckListBox() = default;
    virtual int Count() const = 0;
    virtual QString ItemText(int index) const = 0;
    virtual bool Checked(int index) const = 0;
    virtual void SetChecked(int index, bool checked) = 0;
    // Takes the item out at `from` and puts it in at `to`, the others keeping their order.
    virtual void MoveItem(int from, int to) = 0;
};

class TConfigHelper {
public:
    TConfigHelper(); // on the global store
    explicit TConfigHelper(tConfig& store) : FStore(store) {}

    // The caption of the new entry first, then the saved names, sorted.
    void KonfigList_FillCombobox(IKonfigComboBox& combo, const QString& listKey, const QString& neuCaption);
    // Adds the name to the sorted names under the list key, once.
    void FeldList_Speichern(const QString& name, const QString& listKey);
    void FeldList_Loeschen(const QString& name, const QString& listKey);
    // The texts of the checked items in list order, then the additional strings when given.
    void FeldList_Felder_Speichern(const QString& name, const IFeldCheckListBox& list, const QString& listKey,
                                   const QStringList* zusatz = nullptr);
    // Moves the stored fields to the top in their stored order and checks exactly them; `felder` (when given)
    // receives the stored list.
    void FeldList_Felder_Laden(const QString& name, IFeldCheckListBox& list, const QString& listKey,
                               QStringList* felder = nullptr);

    // The name of the selected photo file-name configuration.
    QString GetFotoFileNameDesc();
    // Its name=value items.
    QStringList GetFotoFileNameStringList();
    bool GetAusblenden();
    QString GetDatumFormat();
    // "-" when the configuration names no separator.
    QChar GetTrennzeichen();

private:
    QString FotoValue(const QString& key);

    tConfig& FStore;
};
