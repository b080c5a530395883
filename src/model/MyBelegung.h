#pragma once
// tMyBelegung: one enrolment row as the course assignment works on it, a plain record (no persistent object).
// Every field is set directly; only the two mark kinds are checked.
#include <QtCore/QObject>
#include <QtCore/QString>

class tMyBelegung : public QObject {
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int UpdateCount MEMBER UpdateCount)
    Q_PROPERTY(int Von MEMBER Von)
    Q_PROPERTY(int Bis MEMBER Bis)
    Q_PROPERTY(int Bewertungsart1 READ Bewertungsart1 WRITE SetBewertungsart1)
    Q_PROPERTY(int BewertungsWert1 MEMBER BewertungsWert1)
    Q_PROPERTY(int KursId MEMBER KursId)
    Q_PROPERTY(int FachId MEMBER FachId)
    Q_PROPERTY(int JahrgangsdatenId MEMBER JahrgangsdatenId)
    Q_PROPERTY(int BewertungsArt2 READ BewertungsArt2 WRITE SetBewertungsArt2)
    Q_PROPERTY(int BewertungsWert2 MEMBER BewertungsWert2)
    Q_PROPERTY(int FremdsprachenTyp MEMBER FremdsprachenTyp)
    Q_PROPERTY(int Art MEMBER Art)
    Q_PROPERTY(int Niveau MEMBER Niveau)
    Q_PROPERTY(QString KursBezeichnung MEMBER KursBezeichnung)

public:
    tMyBelegung() = default;

    int Bewertungsart1() const { return fBewertungsart1; }
    // Below 0 or above 3: Exception "Bewertungsart1 "<value>" außerhalb Bereich", nothing changes.
    void SetBewertungsart1(int value);
    int BewertungsArt2() const { return fBewertungsArt2; }
    // The same with "Bewertungsart2 ".
    void SetBewertungsArt2(int value);

    int id = 0;
    int UpdateCount = 0;
    int Von = 0;
    int Bis = 0;
    int BewertungsWert1 = 0;
    int KursId = 0;
    int FachId = 0;
    int JahrgangsdatenId = 0;
    int BewertungsWert2 = 0;
    int FremdsprachenTyp = 0;
    int Art = 0;
    int Niveau = 0;
    QString KursBezeichnung;

private:
    int fBewertungsart1 = 0;
    int fBewertungsArt2 = 0;
};
