#include "shell/ResDataModule.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
