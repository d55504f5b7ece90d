// Centring a dialog over the main window and keeping it on the screen.
#include "dlg.h"

#include <gtest/gtest.h>

namespace {

struct CenterCase {
    POINTL clientOrigin;   // the client's lower-left corner on the screen
    LONG clientWidth, clientHeight, dialogWidth, dialogHeight, screenHeight;
    POINTL expected;
};

TEST(CenterDialog, CentresAndKeepsLeftBottomAndTopOnTheScreen)
{
    const CenterCase cases[] = {
        {{100, 100}, 400, 300, 200, 100, 768, {200, 200}},   // plainly centred
        {{10, 100}, 100, 300, 400, 100, 768, {0, 200}},      // wider than the client: x 0
        {{100, 600}, 400, 300, 200, 100, 768, {200, 668}},   // top edge at the screen's top
        {{100, -200}, 400, 100, 200, 200, 768, {200, 0}},    // below the bottom: y 0
        {{900, 100}, 400, 300, 200, 100, 768, {1000, 200}},  // the right edge is not clamped
        {{0, 0}, 400, 300, 200, 900, 768, {100, 0}},         // taller than the screen: y 0
        {{0, 0}, 401, 301, 200, 100, 768, {100, 100}},       // halving truncates
        {{500, 500}, 100, 100, 101, 103, 768, {500, 499}},   // halving truncates toward zero
    };
    for (const CenterCase& c : cases) {
        RECTL client = {0, 0, c.clientWidth, c.clientHeight};
        POINTL point = CenteredPoint(client, c.dialogWidth, c.dialogHeight);
        point.x += c.clientOrigin.x;
        point.y += c.clientOrigin.y;
        KeepOnScreen(point, c.dialogHeight, c.screenHeight);
        EXPECT_EQ(point.x, c.expected.x);
        EXPECT_EQ(point.y, c.expected.y);
    }
}

}  // namespace
