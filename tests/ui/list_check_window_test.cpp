// The list check in the window: the notice on a list with findings, Edit >
// Check List's box, Edit > Repair List and its Undo, and a save without
// edits that leaves the list's bytes as they were.

#include "dialog_fixture.h"

namespace {

// As a Nix package for StarCraft writes its list: a mark string of one character.
const std::vector<CGateway> kRealm = {{"Realm", "-1", "realm.example.net"}, {"Other", "8", "other.example.net"}};

class ListCheckWindowTest : public DialogTest {
protected:
    bool Enabled(int id) {
        const HMENU edit = GetSubMenu(GetMenu(hwnd), 1);
        SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        return !(GetMenuState(edit, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED);
    }
    void Choose(int id) {
        ui_test::ChooseMenuItem(hwnd, id);
        ui_test::PumpMessages(hwnd);
    }
    std::string Mark() const { return dlg->GetGateways(1).m_strHeader2; }
};

TEST_F(ListCheckWindowTest, AOneCharacterMarkIsToldRepairedUndoneAndLeftAsStored) {
    const std::vector<BYTE> stored = GatewayValue(kRealm, "6000", "1");
    registry.PutValue(GameList(1), REG_MULTI_SZ, stored);
    Open();
    ASSERT_EQ(Game(), 1);
    const std::string told = "The second header \"1\", which marks the gateway the game starts on, is one character";
    EXPECT_EQ(Notice().rfind(told, 0), 0u) << Notice();
    EXPECT_NE(Notice().find("Repair List makes it \"01\"."), std::string::npos) << Notice();
    EXPECT_FALSE(dlg->IsModified()) << "shown, not repaired";

    // The box holds every finding, selected, so that Ctrl+C copies them.
    {
        ui_test::ExpectBox box(IDOK);
        Choose(ID_EDIT_CHECK_LIST);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.caption(), "Check List");
        EXPECT_EQ(box.owner(), hwnd);
        EXPECT_EQ(box.buttons(), std::vector<int>{IDOK});
        const std::string heading = "What the game will do with \"Warcraft III\":\r\n\r\n";
        EXPECT_EQ(box.field().rfind(heading + told, 0), 0u) << box.field();
        EXPECT_NE(box.field().find("Edit > Repair List puts right"), std::string::npos) << box.field();
        EXPECT_TRUE(box.fieldSelected());
    }

    ASSERT_TRUE(Enabled(ID_EDIT_REPAIR_LIST));
    SelectGateway(0);
    Choose(ID_EDIT_REPAIR_LIST);
    EXPECT_EQ(Mark(), "01") << "the same gateway marked, in two digits";
    EXPECT_TRUE(dlg->IsModified());
    EXPECT_EQ(Notice(), "Repaired \"Warcraft III\": 1 finding put right. Undo takes the repair back.");
    EXPECT_FALSE(Enabled(ID_EDIT_REPAIR_LIST)) << "nothing left to repair";
    EXPECT_TRUE(Enabled(ID_EDIT_CHECK_LIST));
    EXPECT_EQ(Stored(1)->bytes, stored) << "nothing is written before a save";
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(ExitAsksToDiscard()) << "a repair is an edit";

    dlg->GotoDlgCtrl(IDC_GATEWAY_LIST);
    Choose(ID_EDIT_UNDO);
    EXPECT_EQ(Mark(), "1");
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_TRUE(Enabled(ID_EDIT_REPAIR_LIST));
    EXPECT_EQ(Notice().rfind("The second header \"1\"", 0), 0u) << "the finding is told again: " << Notice();

    // Save and Exit with no edits: the list keeps its own bytes.
    Click(IDC_SAVE_AND_EXIT);
    ui_test::PumpMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(1)->bytes, stored);
}

TEST_F(ListCheckWindowTest, ARepairSavedIsWrittenAndAListWithoutFindingsSaysSo) {
    registry.PutValue(GameList(1), REG_MULTI_SZ, GatewayValue(kRealm, "6000", "1"));
    Open();
    Choose(ID_EDIT_REPAIR_LIST);
    Click(IDC_SAVE_AND_EXIT);
    ui_test::PumpMessages();
    ASSERT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(kRealm, "6000", "01"));

    Open();
    SelectGame(1);
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(Enabled(ID_EDIT_REPAIR_LIST));
    ui_test::ExpectBox box(IDOK);
    Choose(ID_EDIT_CHECK_LIST);
    EXPECT_EQ(box.field(), "The game reads \"Warcraft III\" as Quenlow shows it: nothing needs repairing.");
}

}  // namespace
