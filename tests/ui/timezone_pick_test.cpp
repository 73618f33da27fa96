// The timezone's drop-down: the UTC offsets from -12 to +14 with their cities,
// opened by its button or, as a combo box's list, by Alt+Down or F4 in the
// field; the entry chosen puts the game's number in the field as if typed.

#include "dialog_fixture.h"

namespace {

constexpr int kUtcPlus1 = ID_TIMEZONE_FIRST + 13;

class TimezonePickTest : public DialogTest {
protected:
    std::string Timezone() const { return ShownFields().timezone; }
    const ui_test::MenuWatcher::Item* Entry(const ui_test::MenuWatcher& watcher, int id) const {
        for (const auto& item : watcher.items())
            if (item.id == id)
                return &item;
        return nullptr;
    }
};

TEST_F(TimezonePickTest, UtcPlus1FillsMinus1AsTypedText) {
    Store(0, {{"Lordaeron", "8", "lordaeron.example"}});
    Open();
    ui_test::Activate(hwnd);
    SelectGateway(0);
    ASSERT_EQ(Timezone(), "8");

    ui_test::MenuWatcher watcher(kUtcPlus1);
    Click(IDC_TIMEZONE_PICK);
    ui_test::PumpMessages(hwnd);
    ASSERT_EQ(watcher.count(), 1);
    ASSERT_EQ(watcher.items().size(), 27u);
    EXPECT_EQ(watcher.items().front(),
              (ui_test::MenuWatcher::Item{ID_TIMEZONE_FIRST, "UTC-12 Baker Island\t12", true}));
    EXPECT_EQ(watcher.items().back().text, "UTC+14 Kiritimati\t-14");
    const ui_test::MenuWatcher::Item* plus1 = Entry(watcher, kUtcPlus1);
    ASSERT_TRUE(plus1);
    EXPECT_EQ(plus1->text, "UTC+1 Berlin, Paris\t-1");
    // The field's number is checked: 8 is UTC-8.
    const ui_test::MenuWatcher::Item* minus8 = Entry(watcher, ID_TIMEZONE_FIRST + 4);
    ASSERT_TRUE(minus8);
    EXPECT_EQ(minus8->text, "UTC-8 Los Angeles, Vancouver\t8");
    EXPECT_TRUE(minus8->checked);
    EXPECT_FALSE(plus1->checked);

    EXPECT_EQ(Timezone(), "-1");
    EXPECT_EQ(Focus(), Item(IDC_TIMEZONE));
    EXPECT_EQ(ShownFields().name, "Lordaeron") << "the other fields stay";
    EXPECT_TRUE(ExitAsksToDiscard()) << "typed, not yet updated";
    // As typed: the field's own Undo takes it back.
    SendMessageW(Item(IDC_TIMEZONE), EM_UNDO, 0, 0);
    EXPECT_EQ(Timezone(), "8");

    SendMessageW(Item(IDC_TIMEZONE), EM_UNDO, 0, 0);  // redo, as an edit control's undo does
    ASSERT_EQ(Timezone(), "-1");
    Click(IDC_UPDATE);
    EXPECT_EQ(dlg->GetGateways(0).m_gateways[0].m_strTimezone, "-1");
}

// As a combo box opens its list; Escape closes it and leaves the field as it was.
TEST_F(TimezonePickTest, AltDownAndF4InTheFieldOpenIt) {
    Open();
    ui_test::Activate(hwnd);
    dlg->GotoDlgCtrl(IDC_TIMEZONE);
    ui_test::PumpMessages(hwnd);
    ASSERT_EQ(Focus(), Item(IDC_TIMEZONE));
    for (const bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "Alt+Down" : "F4");
        ui_test::MenuWatcher watcher;
        if (alt)
            ui_test::PressKey(hwnd, VK_DOWN, ui_test::kAlt);
        else
            ui_test::PressKey(hwnd, VK_F4);
        ui_test::PumpMessages(hwnd);
        EXPECT_EQ(watcher.count(), 1);
        EXPECT_EQ(Timezone(), "");
        EXPECT_EQ(Focus(), Item(IDC_TIMEZONE));
        for (const auto& item : watcher.items())
            EXPECT_FALSE(item.checked) << item.text;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &info));
    EXPECT_EQ(info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE), 0u) << "the menu bar took the keyboard";
}

}  // namespace
