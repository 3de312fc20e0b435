// The program's icon: a red pennant with a pale stripe on a wooden pole with
// a gold finial, 32 x 32, as XPM text. The frame, the task list and the About
// box show it.
#include "resources/catalog.h"
#include "resources/resource.h"

namespace pennant_resources {

namespace {

const char* const kPennantXpm[] = {"32 32 6 1",
                                   ". c None",
                                   "k c #3a1a10",
                                   "p c #8a5a2b",
                                   "y c #e8b830",
                                   "r c #c8202e",
                                   "w c #fff4e0",
                                   ".....yy.........................",
                                   "....yyyy........................",
                                   "....yyyy........................",
                                   "....kppk........................",
                                   "....kppkkk......................",
                                   "....kppkrkkk....................",
                                   "....kppkrrrrkkk.................",
                                   "....kppkrrrrrrkkk...............",
                                   "....kppkrrrrrrrrrkkk............",
                                   "....kppkrrrrrrrrrrrkkk..........",
                                   "....kppkrrrrrrrrrrrrrrkk........",
                                   "....kppkrrrrrrrrrrrrrrrrkkk.....",
                                   "....kppkwwwwwwwwwwwwwwwwrrrkk...",
                                   "....kppkwwwwwwwwwwwwwwwwrrrrrkk.",
                                   "....kppkwwwwwwwwwwwwwwwwrrrkk...",
                                   "....kppkrrrrrrrrrrrrrrrrkkk.....",
                                   "....kppkrrrrrrrrrrrrrrkk........",
                                   "....kppkrrrrrrrrrrrkkk..........",
                                   "....kppkrrrrrrrrrkkk............",
                                   "....kppkrrrrrrkkk...............",
                                   "....kppkrrrrkkk.................",
                                   "....kppkrkkk....................",
                                   "....kppkkk......................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kppk........................",
                                   "....kkkk........................"};

}  // namespace

const ICONDEF& PennantIcon() {
    static const ICONDEF icon = {IDICON_PENNANT, kPennantXpm};
    return icon;
}

}  // namespace pennant_resources
