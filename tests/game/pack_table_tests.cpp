// The menus place their pack pictures with tables of their own: each picture is shown at the size the pack
// table has it drawn at, so no menu item is stretched or squeezed.
#include <gtest/gtest.h>

#include "assets/pack_table.h"
#include "menus/main_menu.h"

namespace {

TEST(PackTable, TheMainMenuShowsEachItemAtTheSizeItsPictureIsDrawnAt) {
  for (const MainMenuItemLayout& item : kMainMenuLayout)
    for (int entry : {item.face, item.glow}) {
      const assets::PackRun* run = assets::FindPackRun(assets::kMainMenuPack, entry);
      ASSERT_NE(run, nullptr) << "entry " << entry << " is a spare";
      EXPECT_EQ(item.width, run->Width) << "entry " << entry;
      EXPECT_EQ(item.height, run->Height) << "entry " << entry;
    }
}

}  // namespace
