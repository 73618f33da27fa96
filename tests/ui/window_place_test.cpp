// Window.txt as a hand or a fault may leave it: numbers at the ends of their
// range open the window where a screen shows it, and what is written back at
// the end is a place a screen shows.

#include "dialog_fixture.h"

#include "file_io.h"
#include "window_place.h"

#include <string>
#include <vector>

namespace {

class WindowPlaceTest : public DialogTest {
protected:
    void WriteFile(const std::string& text) {
        ASSERT_EQ(WriteWholeFile(PlaceFile(), {text.begin(), text.end()}), std::nullopt);
    }
    std::string ReadFile() {
        std::vector<unsigned char> bytes;
        EXPECT_EQ(ReadWholeFile(PlaceFile(), bytes), std::nullopt);
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(WindowPlaceTest, ExtremeNumbersOpenTheWindowOnTheScreenAndAreNotWrittenBack) {
    const char* const files[] = {
        "-2147483648 0 2147483647 500 0",
        "-2147483648 -2147483648 2147483647 2147483647 1",
        "2147483000 0 2147483647 500 0",
        "2147483000 2147483000 2147483600 2147483600 0",
        "-2147483648 0 -2147483000 500 1",
        "0 -2147483648 900 2147483647 0",
    };
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        WriteFile(file);
        Open();
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        EXPECT_TRUE(IsPlaceVisible(rect));
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, screenWidth);
        EXPECT_LE(rect.bottom, screenHeight);
        EXPECT_FALSE(IsZoomed(hwnd));

        dlg->DestroyWindow();
        ui_test::PumpMessages();
        const std::optional<WindowPlace> kept = ReadWindowPlace(PlaceFile());
        ASSERT_TRUE(kept) << ReadFile();
        EXPECT_TRUE(IsPlaceVisible(kept->rect)) << ReadFile();
        EXPECT_TRUE(EqualRect(&kept->rect, &rect)) << ReadFile();
    }
}

}  // namespace
