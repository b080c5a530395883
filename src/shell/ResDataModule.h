#pragma once
// TResDataModule: the application's marker colours, kept as the Windows world's 0x00BBGGRR numbers that options
// and older code use. The image lists come with the program's pictures.
#include <QtCore/QtGlobal>
#include <QtGui/QColor>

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
};
