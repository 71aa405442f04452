// The named styles: "Specification" is the program's own look, every other
// keeps its strokes steady and spreads them by area, all within range.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "style/named_styles.h"
#include "style/style_fields.h"

namespace {

// Names the first field outside its limits in why, and leaves why alone when all fit. Flags and
// colours pass unchecked, as they have no range.
bool within_ranges(const StyleSettings& s, std::string& why) {
    for (const StyleField& f : style_fields) {
        // Only the member pointer that belongs to the field's kind may be followed. The 0.0 for
        // other kinds is not compared, since the next test asks for the kind again.
        const double v = f.kind == StyleValueKind::whole    ? s.*f.whole
                         : f.kind == StyleValueKind::number ? s.*f.number
                                                            : 0.0;
        if ((f.kind == StyleValueKind::whole || f.kind == StyleValueKind::number) && (v < f.low || v > f.high)) {
            why = f.key;
            return false;
        }
        // A choice is an index into the field's names, so name_count itself is already too high.
        if (f.kind == StyleValueKind::choice && (f.get_choice(s) < 0 || f.get_choice(s) >= f.name_count)) {
            why = f.key;
            return false;
        }
    }
    return true;
}

TEST(NamedStyles, SpecificationIsTheRecordsDefaults) {
    ASSERT_EQ(std::string(named_styles()[0].key), "specification");
    EXPECT_EQ(std::string(named_styles()[0].label), "Specification");
    EXPECT_TRUE(same_style(named_styles()[0].settings, StyleSettings()));
    // Compares addresses: the lookup hands out the table's own entry, not a copy.
    EXPECT_EQ(find_named_style("specification"), &named_styles()[0]);
}

TEST(NamedStyles, EveryPaintingStyleIsSteadySpreadByAreaAndWithinRange) {
    const char* keys[] = {"impressionist", "expressionist", "pointillist", "watercolour-wash", "detailed"};
    const char* labels[] = {"Impressionist", "Expressionist", "Pointillist", "Watercolour Wash", "Detailed"};
    // Starts with the program's own look, so each style is compared with it and with every style
    // before it in keys.
    std::set<const NamedStyle*> seen{&named_styles()[0]};
    for (int k = 0; k < 5; ++k) {
        const NamedStyle* style = find_named_style(keys[k]);
        ASSERT_NE(style, nullptr) << keys[k];
        EXPECT_EQ(std::string(style->label), labels[k]);
        EXPECT_TRUE(style->settings.steady) << keys[k];
        EXPECT_TRUE(style->settings.spread_by_area) << keys[k];
        std::string why;
        EXPECT_TRUE(within_ranges(style->settings, why)) << keys[k] << ": " << why;
        for (const NamedStyle* other : seen) EXPECT_FALSE(same_style(style->settings, other->settings)) << keys[k];
        seen.insert(style);
    }
    // One plus the five keys must be the whole table. A style added there without a row in keys
    // and labels fails here.
    EXPECT_EQ(seen.size(), static_cast<size_t>(named_style_count));
    EXPECT_EQ(find_named_style("pointillist")->settings.layers, 2);
    EXPECT_EQ(find_named_style("impressionist")->settings.layers, 3);
    EXPECT_EQ(find_named_style("detailed")->settings.layers, 4);
    // The names come in table order, so moving an entry changes this text too.
    EXPECT_EQ(named_style_keys(),
              "specification, impressionist, expressionist, pointillist, watercolour-wash, detailed");
}

TEST(NamedStyles, NamesAreMatchedWhole) {
    // Wrong case, a trailing space, a beginning of a key and an underscore for the hyphen must all
    // miss.
    for (const char* unknown : {"", "Impressionist", "impressionist ", "watercolour", "watercolour_wash", "impress"})
        EXPECT_EQ(find_named_style(unknown), nullptr) << unknown;
}

}  // namespace
