// The list of gateways as a Windows user expects it: Delete removes, a
// right-click acts on the gateway under the pointer; and Clear Fields leaves
// the focus on Name, ready for the next gateway.

#include "dialog_fixture.h"

namespace {

class ListMouseKeysTest : public DialogTest {
protected:
    void FocusList() const {
        SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_GATEWAY_LIST)), TRUE);
        ASSERT_EQ(Focus(), Item(IDC_GATEWAY_LIST));
    }
};

TEST_F(ListMouseKeysTest, DeleteRemovesTheSelectedGatewayAndNothingWithoutOne) {
    Store(0, NumberedGateways(0, 3));
    Open();
    FocusList();
    SelectGateway(1);

    ui_test::PressKey(hwnd, VK_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-2"}));
    EXPECT_TRUE(dlg->IsModified());

    SelectGateway(-1);
    ui_test::PressKey(hwnd, VK_DELETE);
    EXPECT_EQ(Count(), 2);
}

TEST_F(ListMouseKeysTest, RightClickSelectsTheGatewayUnderThePointerBeforeTheMenuOpens) {
    const std::vector<CGateway> gateways = NumberedGateways(0, 3);
    Store(0, gateways);
    Open();
    SelectGateway(0);
    const HWND list = Item(IDC_GATEWAY_LIST);
    RECT last{};
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last)), LB_ERR);
    const LPARAM at = MAKELPARAM(last.left + 3, last.top + 1);

    // The menu is made for the clicked gateway: the last one can't move down.
    ui_test::MenuWatcher menu(ID_GATEWAY_MOVE_UP);
    PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(list, WM_RBUTTONUP, 0, at);
    ui_test::PumpMessages(hwnd);
    ASSERT_EQ(menu.count(), 1);
    for (const ui_test::MenuWatcher::Item& item : menu.items()) {
        if (item.id == ID_GATEWAY_MOVE_UP) {
            EXPECT_TRUE(item.enabled);
        } else if (item.id == ID_GATEWAY_MOVE_DOWN) {
            EXPECT_FALSE(item.enabled);
        }
    }
    // The dialog was told, as by a click, and the command acted on that gateway.
    EXPECT_EQ(ShownFields(), FieldsOf(gateways[2]));
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-2", "g0-name-1"}));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ListMouseKeysTest, ClearFieldsPutsTheFocusOnName) {
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(1);
    FocusList();

    Click(IDC_CLEAR_FIELDS);
    EXPECT_EQ(ShownFields(), Fields{});
    EXPECT_EQ(Focus(), Item(IDC_NAME));
}

}  // namespace
