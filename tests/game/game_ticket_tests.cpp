// The game ticket's reply: what the score worker takes from the server, and what it leaves.
#include <gtest/gtest.h>

#include "online/game_ticket.h"

namespace {
TEST(GameTicket, TheReplyGivesTheTicketAndItsSeedOrNothing) {
  const auto good = TicketFromReply("OK|Quorvane|1|0|0123456789abcdef0123456789abcdef|4294967295|\n");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Id, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(good->Seed, 4294967295u);
  for (const char* reply : {
           "",
           "replays are not checked here\n",                       // a server that has no tickets (404's text)
           "OK|Quorvane|1|0|0123abcd|\n",                           // a version reply: no seed
           "OK|Quorvane|1|0|0123abcd|4294967296|",                  // past 32 bits
           "OK|Quorvane|1|0|0123abcd|-1|",
           "OK|Quorvane|1|0|0123abcd|12x|",
           "OK|Quorvane|1|0|../etc|12|",                            // not a ticket of hex digits
           "OK|Quorvane|1|0||12|",
       })
    EXPECT_FALSE(TicketFromReply(reply)) << reply;
}
}  // namespace
