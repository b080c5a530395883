#pragma once
// TGespeicherteBelegung: the enrolment of a pupil's year record. It keeps the course only as a stored
// designation, which also serves for stays at other schools.
#include "model/Belegung.h"

class TGespeicherteBelegung : public TBelegung {
    Q_OBJECT
    Q_PROPERTY(QString Kursbezeichnung READ GetKursbezeichnung WRITE SetKursBezeichnung)

public:
    // An empty designation.
    Q_INVOKABLE TGespeicherteBelegung();
    ~TGespeicherteBelegung() override;

    // Both the stored designation.
    QString GetKursbezeichnung() const override;
    QString GetKursCaption() const override;
    void SetKursBezeichnung(const QString& value);

    using TBelegung::ConvertNiveau;
    // To the scheme of a school-type number and school year (NeueKursNiveaus).
    void ConvertNiveau(int cKennzahl, int cJahr);

    std::unique_ptr<TGespeicherteBelegung> Clone() const { return CloneAs<TGespeicherteBelegung>(); }

private:
    QString FKursbezeichnung;
};
