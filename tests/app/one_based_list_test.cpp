// The profile's lists, counted from 1 as the game's design counts tracks, missions and cars.

#include "app/player_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace skidline::app {
namespace {

TEST(OneBasedList, ReadsEntriesFromOneAndDefaultsOutsideTheList) {
    const OneBasedList<int> list(std::vector<int>{10, 20, 30});
    struct Case {
        size_t index;
        int value;
    };
    for (Case c : {Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{0, 0}, Case{4, 0}, Case{1000, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list[c.index], c.value);
    }
}

TEST(OneBasedList, WritesEntriesFromOneAndGrowsPastTheEnd) {
    OneBasedList<int> list(std::vector<int>{10, 20, 30});
    list.set(1, 11);
    list.set(3, 33);
    list.set(5, 55);
    EXPECT_EQ(list.items(), (std::vector<int>{11, 20, 33, 0, 55}));
}

// Entry 0 lies before the list: writing it changes nothing, and it always reads as the default.
TEST(OneBasedList, EntryZeroIsNeverPartOfTheList) {
    OneBasedList<double> list(std::vector<double>{1.5, 2.5});
    const OneBasedList<double> before = list;
    list.set(0, 7);
    list.at(0) += 3;
    EXPECT_EQ(list.at(0), 0);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list.items(), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(list, before);
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace skidline::app
