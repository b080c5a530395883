/*
 * Checks the shared marker colours and the picture lists that are looked up by index. The colours
 * are compared as red, green and blue parts, the pictures pixel by pixel after drawing them at one
 * size. Index lookups must also give an empty icon, not a failure, for gaps and for numbers
 * outside the list.
 */
#include "shell/ResDataModule.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

// In a BGR number red is the lowest byte. Reading it the other way round would turn the leavers'
// (246, 166, 0) into (0, 166, 246).
TEST(ResDataModule, MarkerColoursFromTheirBgrNumbers) {
    struct Case {
        const char* name;
        QColor colour;
        QColor expected;
    } cases[] = {
        {"leavers", TResDataModule::AbgaengerColor(), QColor(246, 166, 0)},
        {"leavers in the tree", TResDataModule::AbgaengerBaumColor(), QColor(255, 243, 182)},
        {"filter", TResDataModule::FilterColor(), QColor(245, 206, 182)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, c.expected) << c.name;
}

// Brings both pictures to one size and pixel format, because QImage also counts images of
// different formats as unequal.
QImage Bild(int index) {
    return TResDataModule::Common(index).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ResDataModule, TheTreeTellsItsKindsOfNodesApartByPicture) {
    // The pictures the tree and the frames look up by index; each kind has one of its own.
    const int indexes[] = {TResDataModule::cImgSchule,          TResDataModule::cImgSchueler,
                           TResDataModule::cImgSchuelerin,      TResDataModule::cImgPersonOhneGeschlecht,
                           TResDataModule::cImgLehrer,          TResDataModule::cImgLehrerin,
                           TResDataModule::cImgBeurlaubt,       TResDataModule::cImgStatusWechsel,
                           TResDataModule::cImgStatusAbschluss, TResDataModule::cImgAbgegangen,
                           TResDataModule::cImgGruppe,          TResDataModule::cImgSchulgliederung,
                           TResDataModule::cImgSchuljahr,       TResDataModule::cImgListe};
    ASSERT_EQ(TResDataModule::ilCommon().size(), int(TResDataModule::cCommonCount));
    // Each pair is compared once, the smaller index first; 14 different indexes make 91 pairs.
    for (int i : indexes) {
        EXPECT_FALSE(TResDataModule::Common(i).isNull()) << i;
        for (int j : indexes)
            if (i < j) {
                EXPECT_NE(Bild(i), Bild(j)) << i << " and " << j << " look alike";
            }
    }
    EXPECT_TRUE(TResDataModule::Common(0).isNull()) << "an index the program does not use stays empty";
    // Valid indexes run from 0 to cCommonCount - 1; this and the next check take the first number
    // beyond each end.
    EXPECT_TRUE(TResDataModule::Common(-1).isNull());
    EXPECT_TRUE(TResDataModule::Common(int(TResDataModule::cCommonCount)).isNull());
    for (int i :
         {int(TResDataModule::cImgNichtGesetzt), int(TResDataModule::cImgGesetzt), int(TResDataModule::cImgWarten)})
        EXPECT_FALSE(TResDataModule::ilGridColumnsChecking().at(i).isNull()) << i;
}

} // namespace
