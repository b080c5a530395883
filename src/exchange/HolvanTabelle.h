#pragma once
// THolvanTabelle: one table of the other program's folder as the import reads it: the records that are not
// deleted, in file order, with a current record, and its fields by name as the import takes them (texts decoded
// and trimmed, a blank field null, a null date the empty date, a null logical false). A missing field raises, as
// the import's reader did.
#include "base/DateTime.h"
#include "base/Exception.h"
#include "exchange/DBFTabelle.h"

#include <QtCore/QList>

#include <memory>

class THolvanTabelle {
public:
    THolvanTabelle(const QString& datei, TDBFZeichensatz zeichensatz)
        : FTabelle(TDBFTabelle::Oeffnen(datei, false, zeichensatz)) {
        const int anzahl = FTabelle->DatensatzAnzahl();
        for (int i = 0; i < anzahl; ++i)
            if (!FTabelle->IstGeloescht(i))
                FSaetze.append(i);
    }

    int RecordCount() const { return int(FSaetze.size()); }
    // 1-based, as the reader's record number.
    int RecNo() const { return FAktuell + 1; }
    bool Eof() const { return FAktuell >= RecordCount(); }
    void First() { FAktuell = 0; }
    void Last() { FAktuell = RecordCount() - 1; }
    void Next() { ++FAktuell; }
    bool HatFeld(const QString& feld) const { return FTabelle->FeldIndex(feld) >= 0; }

    QVariant Wert(const QString& feld) const { return FTabelle->Wert(Satz(), feld); }
    bool IstNull(const QString& feld) const { return Wert(feld).isNull(); }
    QString Text(const QString& feld) const { return FTabelle->Text(Satz(), feld); }
    TDateTime Datum(const QString& feld) const {
        const QVariant wert = Wert(feld);
        return wert.isNull() ? TDateTime() : TDateTime::FromDate(wert.toDate());
    }
    bool Logisch(const QString& feld) const {
        const QVariant wert = Wert(feld);
        return !wert.isNull() && wert.toBool();
    }
    int Ganzzahl(const QString& feld) const {
        const QVariant wert = Wert(feld);
        if (wert.isNull())
            return 0;
        bool ok = false;
        const int zahl = wert.toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Der Wert %1 in Feld %2 ist keine gültige Ganzzahl.").arg(Text(feld), feld));
        return zahl;
    }

private:
    int Satz() const {
        if (FAktuell < 0 || FAktuell >= RecordCount())
            throw Exception(QStringLiteral("Die Tabelle %1 steht auf keinem Datensatz.").arg(FTabelle->Dateiname()));
        return FSaetze.at(FAktuell);
    }

    std::unique_ptr<TDBFTabelle> FTabelle;
    QList<int> FSaetze;
    int FAktuell = 0;
};
