#pragma once
// TExportSchuelerListe: the pupils of one exchange export, in the order of the file, read for the whole set at once
// by the visitor group "ListenTask_Read" (model/ListenPersonen.h): the persons with their photos, the pupil rows,
// addresses, contacts, guardians, procedures, attribute values and the year records with their enrolments and
// special needs, one statement per table over the set's identifiers instead of some twenty for every pupil.
#include "model/Schueler.h"
#include "model/TypedObjectList.h"
#include "opf/ObjectList.h"

#include <QtCore/QString>
#include <memory>
#include <vector>

class TExportSchuelerListe : public TTypedObjectList<TExportSchuelerListe, TSchueler, TtiObjectList> {
    Q_OBJECT

public:
    // One unread pupil per identifier, in the given order (an identifier given twice gives two pupils).
    explicit TExportSchuelerListe(const std::vector<TOID>& ids);
    ~TExportSchuelerListe() override;

    // The identifiers it was made with as a JSON array ("[1001,1002]"), the one parameter of the set-based
    // statements; made once, as every reader of the list binds it.
    const QString& IdsAlsJson() const { return FIdsAlsJson; }
    // Reads every pupil of the list as described above; what the set-based run leaves unread (no list reader
    // registered) is read by the framework's read of each object.
    void Lesen();
    // Takes the first pupil out of the list for the caller, so that a written pupil is freed at once.
    std::unique_ptr<TSchueler> ErstenAbgeben();

private:
    QString FIdsAlsJson;
};
