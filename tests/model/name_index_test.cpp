// Material names numbered in the order first seen.
#include "model/name_index.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int32_t add(NameIndex& index, const std::string& name) { return add_name(index, name.data(), name.size()); }

TEST(NameIndex, NumbersInTheOrderFirstAddedAndTheSameNumberAgain) {
    NameIndex index;
    EXPECT_EQ(find_name(index, "wood"), -1);
    EXPECT_EQ(add(index, "wood"), 0);
    EXPECT_EQ(add(index, "paint"), 1);
    EXPECT_EQ(add(index, "wood"), 0);
    EXPECT_EQ(add(index, ""), 2);
    // Bytes, not C strings: a zero byte is part of the name, case counts.
    EXPECT_EQ(add(index, std::string("wood\0x", 6)), 3);
    EXPECT_EQ(add(index, "Wood"), 4);
    EXPECT_EQ(find_name(index, "paint"), 1);
    EXPECT_EQ(find_name(index, ""), 2);
    EXPECT_EQ(find_name(index, "woo"), -1);
    EXPECT_EQ(index.names, (std::vector<std::string>{"wood", "paint", "", std::string("wood\0x", 6), "Wood"}));
}

// Through many growths of the table, names that differ only in their last
// bytes (as exporters number them) each keep their own number.
TEST(NameIndex, EveryNameKeepsItsNumberAsTheTableGrows) {
    NameIndex index;
    const int count = 200000;
    for (int k = 0; k < count; ++k) ASSERT_EQ(add(index, "m" + std::to_string(k)), k);
    for (int k = count - 1; k >= 0; --k) ASSERT_EQ(find_name(index, "m" + std::to_string(k)), k);
    EXPECT_EQ(find_name(index, "m" + std::to_string(count)), -1);
    EXPECT_EQ(index.names.size(), static_cast<size_t>(count));
    EXPECT_LE(2 * index.names.size(), index.slots.size());
}

}  // namespace
