#include "model/GruppenListe.h"

#include "model/ApplicationData.h"
#include "model/ListenPersonen.h"
#include "model/Schulgliederung.h"
#include "model/SchulgliederungsListe.h"
#include "opf/OPFManager.h"

TGruppenListe::TGruppenListe() = default;

TGruppenListe::~TGruppenListe() = default;

void TGruppenListe::Read() {
    TApplicationData& appData = AppData();
    if (ObjectState() == posEmpty && metaObject() == &staticMetaObject && !appData.PersonEditable() &&
        !appData.FilterAktiv())
        if (const auto* gliederung = qobject_cast<const TSchulgliederung*>(Owner()))
            if (auto* gliederungen = qobject_cast<TSchulgliederungsListe*>(gliederung->Owner())) {
                TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
                if (manager.IsGroupRegistered(cListenTaskRead)) {
                    manager.Execute(cListenTaskRead, *gliederungen);
                    // Read with the groups of the other branches: what the single read's run would do after it
                    // has filled the list (walk every group for each of its readers, none of which reads a fresh
                    // group or, coming from a group, one of its lists) is nothing here either.
                    if (ObjectState() == posClean)
                        return;
                }
            }
    TTypedObjectList::Read();
}

TGruppe* TGruppenListe::Find(const std::function<void(const TtiObject*, bool&)>& findMethod) const {
    for (TGruppe* gruppe : *this) {
        bool found = false;
        findMethod(gruppe, found);
        if (found)
            return gruppe;
    }
    return nullptr;
}
