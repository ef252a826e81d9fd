// The main menu's key table, its layout under the pointer, and the rank of a score in the records table.
#include <gtest/gtest.h>

#include "core/saved_files.h"
#include "engine/engine.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"

TEST(MainMenuKeys, ArrowTable) {
  struct Case { int from, key, to; bool sound, reshow; } cases[] = {
    {1, Key::Up, 7, true, true},     {2, Key::Up, 1, true, true},     {6, Key::Up, 5, true, true},
    {7, Key::Up, 7, false, false},   {8, Key::Up, 8, false, false},   // the small items do not take Up
    {1, Key::Down, 2, true, true},   {5, Key::Down, 6, true, true},   {6, Key::Down, 6, true, true},  // stays, still a sound
    {7, Key::Down, 1, false, false}, {8, Key::Down, 1, false, false},                            // silently to item 1
    {7, Key::Right, 8, true, true},  {8, Key::Right, 8, true, true},  {8, Key::Left, 7, true, true},
    {7, Key::Left, 7, true, true},                                                          // stays, with the sound
    {1, Key::Right, 1, false, false}, {3, Key::Left, 3, false, false}, {3, Key::Enter, 3, false, false},
  };
  for (const Case& c : cases) {
    const MainMenuKeyOutcome outcome = MainMenuArrow(static_cast<uint8_t>(c.from), c.key);
    EXPECT_EQ(outcome.selected, c.to) << "item " << c.from << " key " << c.key;
    EXPECT_EQ(outcome.moveSound, c.sound) << "item " << c.from << " key " << c.key;
    EXPECT_EQ(outcome.reshow, c.reshow) << "item " << c.from << " key " << c.key;
  }
}

TEST(MainMenuLayout, NeighboursOverlapThirteenPixelsAndTheHigherItemWins) {
  TMainMenu menu;
  for (int i = 0; i < kMainMenuItems; ++i) {
    const MainMenuItemLayout& item = kMainMenuLayout[i];
    TMeshButton& button = menu.Buttons[i];
    button.Left = item.x;
    button.Top = item.y;
    button.Width = item.width;
    button.Height = item.height;
    button.SetHitMargins(item.marginX, item.marginY);
  }
  // Item 1 is hit from y 261 to 312, item 2 from 301 to 352.
  EXPECT_TRUE(menu.Buttons[0].Contains(100, 312));
  EXPECT_FALSE(menu.Buttons[0].Contains(100, 313));
  EXPECT_TRUE(menu.Buttons[1].Contains(100, 301));
  EXPECT_FALSE(menu.Buttons[1].Contains(100, 300));
  int overlap = 0;
  for (int y = 0; y < 600; ++y) overlap += menu.Buttons[0].Contains(100, y) && menu.Buttons[1].Contains(100, y);
  EXPECT_EQ(overlap, 12);              // the 13-pixel overlap less its open edge
  // The margins widen the big items 20 pixels beyond the screen's left edge, on screen from x 0.
  EXPECT_TRUE(menu.Buttons[0].Contains(0, 280));
  // Items 7 and 8 sit side by side (pointer rectangles 32..148 and 158..274 across, 190..258 down).
  EXPECT_TRUE(menu.Buttons[6].Contains(100, 200));
  EXPECT_FALSE(menu.Buttons[6].Contains(150, 200));
  EXPECT_FALSE(menu.Buttons[7].Contains(150, 200));
  EXPECT_TRUE(menu.Buttons[7].Contains(200, 200));

  menu.Selected = 1;
  menu.PointerMoved(100, 305);         // the overlap of items 1 and 2
  EXPECT_EQ(menu.Selected, 2);
  menu.PointerMoved(200, 200);
  EXPECT_EQ(menu.Selected, 8);
  menu.PointerMoved(700, 50);          // over nothing: the selection stays
  EXPECT_EQ(menu.Selected, 8);
}

TEST(RecordRank, ANewScoreGoesBelowEqualScores) {
  Records = DefaultRecords();
  for (int i = 0; i < 10; ++i) Records.Entries[i].Score = 10000 - 1000 * i;  // 10000 .. 1000
  EXPECT_EQ(RecordRank(10001), 1);
  EXPECT_EQ(RecordRank(10000), 2);     // equal to the best: below it
  EXPECT_EQ(RecordRank(5500), 6);
  EXPECT_EQ(RecordRank(1001), 10);
  EXPECT_EQ(RecordRank(1000), 0);      // equal to the last: not in the table
  EXPECT_EQ(RecordRank(0), 0);
}
