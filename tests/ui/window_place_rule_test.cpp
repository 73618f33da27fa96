// The rules of the remembered place, as tables: what Window.txt may hold, and
// where a window may go on the screens given. Built natively too, under the
// sanitizers, so that an overflow in them fails here.

#include "window_place_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using window_place::Place;
using window_place::Rect;
using window_place::Size;

constexpr int kLimit = window_place::kCoordinateLimit;

struct ParseCase {
    const char* text;
    std::optional<Place> place;
};

const ParseCase kParseCases[] = {
    {"20 30 940 530 0\r\n", Place{{20, 30, 940, 530}, false}},
    {"  -1280 0 -10 700 1", Place{{-1280, 0, -10, 700}, true}},
    // The columns' widths, once the player chose them; a file from before has none.
    {"20 30 940 530 0 180 120 144\r\n", Place{{20, 30, 940, 530}, false, window_place::Columns{180, 120, 144}}},
    {"20 30 940 530 1 -5 99999999999 0", Place{{20, 30, 940, 530}, true, window_place::Columns{0, kLimit, 48}}},
    {"20 30 940 530 0 180 120 99999999999", Place{{20, 30, 940, 530}, false, window_place::Columns{180, 120, 1920}}},
    // The extremes are clamped, so that nothing computed from them overflows.
    {"-2147483648 0 2147483647 500 0", Place{{-kLimit, 0, kLimit, 500}, false}},
    {"-99999999999 -99999999999 99999999999 99999999999 0", Place{{-kLimit, -kLimit, kLimit, kLimit}, false}},
    // Clamped, they leave nothing.
    {"2147483000 0 2147483647 500 0", std::nullopt},
    {"-2147483648 0 -2147483000 500 0", std::nullopt},
    // Not as written here.
    {"99999999999999999999 0 10 10 0", std::nullopt},
    {"20 30 940 530 2", std::nullopt},
    {"20 30 940 530", std::nullopt},
    {"20 30 940 530 0 7", std::nullopt},
    {"20 30 940 530 0 180 120", std::nullopt},
    {"20 30 940 530 0 180 120 96 7", std::nullopt},
    {"20 30 940 530 0 180 120 9x", std::nullopt},
    {"20 30 940 530 0x", std::nullopt},
    {"20,30,940,530,0", std::nullopt},
    {"+20 30 940 530 0", std::nullopt},
    {"940 30 20 530 0", std::nullopt},
    {"20 30 20 530 0", std::nullopt},
    {"", std::nullopt},
};

TEST(WindowPlaceRule, TheFileHoldsFiveOrEightNumbersClampedOrNothing) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const std::optional<Place> place = window_place::Parse(c.text);
        EXPECT_EQ(place.has_value(), c.place.has_value());
        if (place && c.place) {
            EXPECT_EQ(place->rect, c.place->rect);
            EXPECT_EQ(place->maximized, c.place->maximized);
            EXPECT_EQ(place->columns, c.place->columns);
            EXPECT_EQ(window_place::Parse(window_place::Format(*place)), place) << "reads back as written";
        }
    }
}

constexpr Size kMinimum{900, 500};
constexpr Size kMaximum{2572, 1036};  // as large as the system lets a window be
constexpr int kCaption = 20;
const std::vector<Rect> kOneScreen{{0, 0, 1280, 1024}};
// A second screen to the left, its top lower.
const std::vector<Rect> kTwoScreens{{0, 0, 1280, 1024}, {-1280, 200, 0, 1224}};

struct FitCase {
    const char* name;
    Rect place;
    const std::vector<Rect>& screens;
    std::optional<Rect> fitted;
};

const FitCase kFitCases[] = {
    {"as it was", {20, 30, 940, 530}, kOneScreen, Rect{20, 30, 940, 530}},
    {"grown to the smallest size", {20, 30, 120, 60}, kOneScreen, Rect{20, 30, 920, 530}},
    {"no larger than a window may be", {0, 0, 9000, 9000}, kOneScreen, Rect{0, 0, 2572, 1036}},
    {"the caption half off the right edge", {1240, 0, 2140, 500}, kOneScreen, Rect{1240, 0, 2140, 500}},
    {"a sliver of caption at the right edge", {1270, 0, 2170, 500}, kOneScreen, std::nullopt},
    {"the caption just above the screen", {0, -15, 900, 485}, kOneScreen, std::nullopt},
    {"off every screen", {30000, 30000, 31000, 31000}, kOneScreen, std::nullopt},
    {"on the second screen", {-1000, 300, -100, 800}, kTwoScreens, Rect{-1000, 300, -100, 800}},
    {"where no screen is, left of the second", {-2500, 300, -1600, 800}, kTwoScreens, std::nullopt},
    {"beside the second screen's top", {-1000, 0, -100, 500}, kTwoScreens, std::nullopt},
    {"no screen at all", {20, 30, 940, 530}, {}, std::nullopt},
    // Shrunk to the largest size from its left edge, the window is off every screen.
    {"the widest file", {-kLimit, 0, kLimit, 500}, kOneScreen, std::nullopt},
    {"the whole range", {-kLimit, -kLimit, kLimit, kLimit}, kTwoScreens, std::nullopt},
    {"at the far corner", {kLimit - 10, kLimit - 10, kLimit, kLimit}, kOneScreen, std::nullopt},
    // Given straight from the system, unclamped: no sum may overflow.
    {"beyond the limits", {2147483000, 0, 2147483647, 500}, kOneScreen, std::nullopt},
    {"below them", {-2147483647 - 1, -2147483647 - 1, -2147483000, 0}, kOneScreen, std::nullopt},
};

TEST(WindowPlaceRule, APlaceIsTakenOnlyWhereAScreenShowsItsCaption) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_place::Fit(c.place, kMinimum, kMaximum, kCaption, c.screens), c.fitted);
    }
    // What the system gives at exit is tested as it is, any numbers at all.
    constexpr int kMost = 2147483647, kLeast = -kMost - 1;
    EXPECT_FALSE(window_place::CaptionShown({kLeast, kLeast, kMost, kMost}, kCaption, kOneScreen));
    EXPECT_FALSE(window_place::CaptionShown({kMost - 5, kMost - 5, kMost, kMost}, kCaption, kOneScreen));
    EXPECT_TRUE(window_place::CaptionShown({20, 30, 940, 530}, kCaption, kOneScreen));
}

}  // namespace
