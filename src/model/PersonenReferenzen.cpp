/*
 * Creates, fills and empties the reference lists of the person search. Reading means running a
 * named visitor task on a list, which the task then fills. Guardian references are read by a
 * separate call, so they stay unread after Create.
 */
#include "model/PersonenReferenzen.h"

#include "model/LehrerReferenz.h"
#include "model/SchuelerReferenz.h"
#include "model/VerantwortlicherReferenz.h"
#include "opf/OPFManager.h"
#include "opf/VisitorManager.h"

TPersonenReferenzen::TPersonenReferenzen()
    : FSchuelerReferenzen(MakeOwned<TSchuelerReferenzListe>()), FLehrerReferenzen(MakeOwned<TLehrerReferenzListe>()),
      fVerantwortlicherReferenzen(MakeOwned<TVerantwortlichenReferenzListe>()),
      FSchuelerReferenzenAktuell(MakeOwned<TSchuelerReferenzAktuellListe>()) {}

TPersonenReferenzen::~TPersonenReferenzen() = default;

std::unique_ptr<TPersonenReferenzen> TPersonenReferenzen::Create() {
    auto referenzen = std::make_unique<TPersonenReferenzen>();
    // If the read throws, the unique_ptr frees the new object with its lists, and the caller gets
    // no half-filled one.
    referenzen->DoRead();
    return referenzen;
}

void TPersonenReferenzen::DoClear() {
    for (TtiObjectList* liste :
         std::initializer_list<TtiObjectList*>{FSchuelerReferenzen.get(), FLehrerReferenzen.get(),
                                               fVerantwortlicherReferenzen.get(), FSchuelerReferenzenAktuell.get()}) {
        liste->Clear();
        // Set after Clear, so the list ends as posEmpty whatever state Clear leaves.
        liste->SetObjectState(posEmpty);
    }
}

void TPersonenReferenzen::DoRead() {
    TtiVisitorManager& manager = TtiOPFManager::Get().VisitorManager();
    manager.Execute(QStringLiteral("FindenSchuelerTask_Read"), *FSchuelerReferenzen);
    // The same task name as for the first list; only the list passed in differs.
    manager.Execute(QStringLiteral("FindenSchuelerTask_Read"), *FSchuelerReferenzenAktuell);
    manager.Execute(QStringLiteral("FindenLehrerTask_Read"), *FLehrerReferenzen);
}

void TPersonenReferenzen::DoReadVerantwortliche() {
    TtiOPFManager::Get().VisitorManager().Execute(QStringLiteral("FindenVerantwortlicheTask_Read"),
                                                  *fVerantwortlicherReferenzen);
}
