// parse_real must give exactly the float that (float)atof gives: the
// correctly rounded double, then rounded to float (not the decimal rounded
// to float directly, which differs in rare halfway cases).
#include "model/obj_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float atof_float(const std::string& s) { return static_cast<float>(std::atof(s.c_str())); }

float parse(const std::string& s) { return parse_real(s.data(), s.data() + s.size()); }

TEST(ParseReal, MatchesAtofOnEdgeCases) {
    const char* cases[] = {
        "0", "-0", "+0", "0.0", "-0.0", "00012", "1", "-1", "1.5", "-1.5", ".5", "-.5", "5.", "+.5e1",
        "1e5", "1E5", "1e-5", "1e+5", "1e", "1e+", "1e-", "1ex", "1.2.3", "1-2", "0.1", "0.2", "0.3",
        "3.14159265358979323846", "12345678901234567890", "1234567890123456789", "9007199254740993",
        "0.000000000000000000000000000000000000000000001", "1e-45", "7e-46", "1.4e-45", "1e-50",
        "3.4028235e38", "3.4028236e38", "3.40282356779733661637539395458142568448e38", "1e38", "1e39",
        "1e999", "-1e999", "1e-999", "1e22", "1e23", "123456789e-22", "4.35e-7", "-2.5e-13",
        "inf", "-inf", "INF", "infinity", "nan", "-nan", "NaN", "nan(123)", "0x1p3", "0X1.8P1", "-0x10",
        "0x", "-", "+", ".", "-.", "e5", "x", "1x", "1,5", "2\x01", "0.5000000000000000000000000001",
        // Halfway between two floats as decimals: the double in between
        // decides, as atof's double would.
        "1.00000005960464477539062", "1.000000059604644775390625", "1.0000000596046447753906251",
        "16777217", "16777217.000000001", "33554434", "33554435",
    };
    for (const char* c : cases) EXPECT_EQ(bits(parse(c)), bits(atof_float(c))) << '"' << c << '"';
}

TEST(ParseReal, StopsAtTheTokensEnd) {
    const std::string text = "1.25 99";
    EXPECT_EQ(parse_real(text.data(), text.data() + 4), 1.25f);
    EXPECT_EQ(parse_real(text.data(), text.data() + 1), 1.0f);
}

// Random decimals of every shape the fast path takes and some it refuses.
TEST(ParseReal, MatchesAtofOnRandomDecimals) {
    std::mt19937 random(20240601);
    for (int i = 0; i < 200000; ++i) {
        std::string s;
        if (random() % 3 == 0) s += random() % 2 ? "-" : "+";
        const int digits = 1 + static_cast<int>(random() % 24);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 == 0) s += (random() % 2 ? "e" : "e-") + std::to_string(random() % 60);
        ASSERT_EQ(bits(parse(s)), bits(atof_float(s))) << '"' << s << '"';
    }
}

// Decimals printed from random floats, as exporters write them.
TEST(ParseReal, MatchesAtofOnPrintedFloats) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    for (int i = 0; i < 100000; ++i) {
        char text[64];
        const int precision = static_cast<int>(random() % 10);
        std::snprintf(text, sizeof text, random() % 2 ? "%.*f" : "%.*e", precision, static_cast<double>(value(random)));
        ASSERT_EQ(bits(parse(text)), bits(atof_float(text))) << text;
    }
}

}  // namespace
