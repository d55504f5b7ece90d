// The program's icon (resource 1): a blue archive box with a zipper, as an XPM image.
#include "pmres.h"
#include "resources.h"

namespace {

// 32 x 32 pixels, 8 colours, one character per pixel.
const char* const ProgramIconXpm[] = {
    "32 32 8 1",
    "  c None",
    "k c #1E2A38",
    "b c #3A7BD5",
    "l c #5B9BEA",
    "z c #5A5A5A",
    "w c #E8E8E8",
    "y c #F2C230",
    "h c #A9CBF5",
    "                                ",
    "                                ",
    "                                ",
    "   kkkkkkkkkkkkkkkkkkkkkkkkkk   ",
    "   klhhhhhhhhlzwzwlhhhhhhhhlk   ",
    "   kllllllllllwzwzllllllllllk   ",
    "   kllllllllllzwzwllllllllllk   ",
    "   kkkkkkkkkkkkkkkkkkkkkkkkkk   ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbbzwzwbbbbbbbbbk    ",
    "    kbbbbbbbbbwzwzbbbbbbbbbk    ",
    "    kbbbbbbbbkkkkkkbbbbbbbbk    ",
    "    kbbbbbbbbkyyyykbbbbbbbbk    ",
    "    kbbbbbbbbkykkykbbbbbbbbk    ",
    "    kbbbbbbbbkkkkkkbbbbbbbbk    ",
    "    kbbbbbbbbbbbbbbbbbbbbbbk    ",
    "    kkkkkkkkkkkkkkkkkkkkkkkk    ",
    "                                ",
    "                                ",
    nullptr,
};

}  // namespace

const ICONDEF ProgramIcon = {ProgramIconXpm};
