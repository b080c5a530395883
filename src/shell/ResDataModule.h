#pragma once
// TResDataModule: the application's marker colours, kept as the Windows world's 0x00BBGGRR numbers that options
// and older code use, and the image lists that frames and the navigation tree look their pictures up in by index.
// The pictures come from the installed freedesktop icon theme where it has a fitting one, else they are drawn
// here; persons are drawn in the colour of their gender, teachers with a book.
#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <QtGui/QColor>
#include <QtGui/QIcon>

class TResDataModule {
public:
    static constexpr quint32 AbgaengerColorValue = 42742;        // leavers in lists and frames
    static constexpr quint32 AbgaengerBaumColorValue = 11990015; // leavers in the navigation tree
    static constexpr quint32 FilterColorValue = 11980533;        // a record filter is active

    static QColor AbgaengerColor() { return FromBGR(AbgaengerColorValue); }
    static QColor AbgaengerBaumColor() { return FromBGR(AbgaengerBaumColorValue); }
    static QColor FilterColor() { return FromBGR(FilterColorValue); }

    static QColor FromBGR(quint32 value) {
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    }

    // The indexes of the common list `ilCommon` that the program uses; the others are empty.
    enum TCommonImage {
        cImgHauptwohnsitz = 3,
        cImgTelefon = 4,
        cImgEMail = 5,
        cImgSchule = 7, // the school in the tree, the homepage in the school's frame
        cImgLehrerin = 9,
        cImgSchuelerin = 10,
        cImgSchueler = 11, // also the male sign of the counts
        cImgBank = 12,
        cImgBeurlaubt = 13, // on leave, seconded; year records of status 1 to 3
        cImgStatusWechsel = 14,
        cImgStatusAbschluss = 15,
        cImgAbgegangen = 16,
        cImgPersonOhneGeschlecht = 17,
        cImgLehrer = 18,
        cImgFax = 24,
        cImgOhneSorgerecht = 28, // a guardian without custody
        cImgZweitwohnsitz = 32,
        // Nodes of the navigation tree that would otherwise look alike.
        cImgGruppe = 33,
        cImgSchulgliederung = 34,
        cImgSchuljahr = 35,
        cImgListe = 36,
        cCommonCount
    };
    // The indexes of the state list `ilGridColumnsChecking`.
    enum TGridColumnsCheckingImage {
        cImgNichtGesetzt = 9,
        cImgKeinerGesetzt = 12, // a column header: no row ticked
        cImgGesetzt = 13,
        cImgEinigeGesetzt = 15, // a column header: some rows ticked
        cImgWarten = 18,
        cGridColumnsCheckingCount
    };

    static const QList<QIcon>& ilCommon();
    static const QList<QIcon>& ilGridColumnsChecking();
    // One picture of `ilCommon`; an empty icon outside the list.
    static QIcon Common(int index);
};
