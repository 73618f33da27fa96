// Update when the fields hold another gateway than the selected one: after a
// Remove (which keeps the fields and selects the next one), an Undo or an Add
// (which keeps the selection), it asks first, with No the default, and the
// fields' frame says so. The selected gateway's own texts, typed over, it
// replaces at once.

#include "dialog_fixture.h"

#include <functional>

namespace {

const std::string kOwnFrame = "Add Server";
const std::string kOtherFrame = "Add Server: not the selected gateway";

class UpdateFieldsTest : public DialogTest {
protected:
    std::string Frame() const {
        char text[256] = {};
        GetDlgItemTextA(hwnd, IDC_ADD_SERVER, text, sizeof text);
        return text;
    }
    // Update, its question (if any) answered: how many boxes it showed.
    int Update(int answer, std::string* question = nullptr) const {
        ui_test::ExpectBox box(answer);
        Click(IDC_UPDATE);
        if (question)
            *question = box.text();
        if (box.count() > 0) {
            EXPECT_EQ(box.owner(), hwnd);
            EXPECT_EQ(box.buttons(), (std::vector<int>{IDYES, IDNO}));
            EXPECT_EQ(box.icon(), LoadIconW(nullptr, IDI_WARNING));
            EXPECT_TRUE(box.pressed());
        }
        return box.count();
    }
    const std::vector<CGateway> gateways = NumberedGateways(0, 3);
};

TEST_F(UpdateFieldsTest, AfterRemoveAndItsUndoUpdateAsksAndNoKeepsBothGateways) {
    Store(0, gateways);
    Open();
    SelectGateway(0);
    EXPECT_EQ(Frame(), kOwnFrame);
    Click(IDC_REMOVE);
    ASSERT_EQ(Selected(), 0) << "the next one";
    ASSERT_EQ(ShownFields(), FieldsOf(gateways[0])) << "the fields keep the removed one's texts";
    EXPECT_EQ(Frame(), kOtherFrame);

    std::string question;
    ASSERT_EQ(Update(IDNO, &question), 1);
    EXPECT_EQ(question.substr(0, question.find('\n')),
              "Replace \"g0-name-1\" (g0-addr-1, timezone g0-tz-1) with \"g0-name-0\" (g0-addr-0, timezone g0-tz-0)?");
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-2"})) << "No changes nothing";
    EXPECT_EQ(dlg->GetGateways(0).m_gateways[0].m_strAddress, "g0-addr-1");

    // Undo brings the removed one back; the next one stays selected under the same fields.
    ui_test::ChooseMenuItem(hwnd, ID_EDIT_UNDO);
    ui_test::PumpMessages(hwnd);
    ASSERT_EQ(Names(), (std::vector<std::string>{"g0-name-0", "g0-name-1", "g0-name-2"}));
    ASSERT_EQ(Selected(), 1);
    EXPECT_EQ(Frame(), kOtherFrame);
    ASSERT_EQ(Update(ui_test::kPressEnter), 1) << "Enter picks the default";
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), NamesOf(gateways));
    EXPECT_FALSE(dlg->IsModified()) << "the undo left it as stored, and No changed nothing";

    // Yes replaces, and the fields are the selected gateway's from then on.
    ASSERT_EQ(Update(IDYES), 1);
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways),
              (std::vector<std::string>{"g0-name-0", "g0-name-0", "g0-name-2"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Frame(), kOwnFrame);
    EXPECT_EQ(Update(IDNO), 0);

    // Picking a gateway fills the fields with its texts again.
    SelectGateway(1);
    Click(IDC_REMOVE);
    ASSERT_EQ(Frame(), kOtherFrame);
    SelectGateway(1);
    EXPECT_EQ(Frame(), kOwnFrame);
}

TEST_F(UpdateFieldsTest, AsksOnlyWhenTheFieldsHoldAnotherGateway) {
    const Fields typed{"Typed", "typed.example", "-1"};
    const struct {
        const char* what;
        std::function<void()> before;
        bool asks;
    } cases[] = {
        {"the selected one's texts typed over",
         [&] {
             SelectGateway(1);
             Type(typed);
         },
         false},
        {"one field of the selected one typed over",
         [&] {
             SelectGateway(1);
             dlg->SetDlgItemText(IDC_TIMEZONE, L"-2");
         },
         false},
        {"added while another stays selected",
         [&] {
             SelectGateway(1);
             AddGateway(typed);
         },
         true},
        {"cleared, then typed",
         [&] {
             SelectGateway(1);
             Click(IDC_CLEAR_FIELDS);
             Type(typed);
         },
         true},
        {"removed, then typed to the next one's texts",
         [&] {
             SelectGateway(0);
             Click(IDC_REMOVE);
             Type(FieldsOf(gateways[1]));
         },
         false},
        {"moved: the same gateway, elsewhere",
         [&] {
             SelectGateway(1);
             ui_test::ChooseMenuItem(hwnd, ID_GATEWAY_MOVE_TOP);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(0, gateways);
        Open();
        c.before();
        ui_test::PumpMessages(hwnd);
        const std::vector<std::string> before = NamesOf(dlg->GetGateways(0).m_gateways);
        const int selected = Selected();
        ASSERT_GE(selected, 0);
        EXPECT_EQ(Frame(), c.asks ? kOtherFrame : kOwnFrame);
        EXPECT_EQ(Update(IDNO), c.asks ? 1 : 0);
        if (c.asks)
            EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), before) << "No changes nothing";
        else
            EXPECT_EQ(dlg->GetGateways(0).m_gateways[static_cast<std::size_t>(selected)].m_strName, ShownFields().name);
        dlg->DestroyWindow();
    }
}

// An empty field is said first, without a question, as Update says it before it looks at the selection.
TEST_F(UpdateFieldsTest, AFieldThatCantBeTakenIsSaidBeforeAnyQuestion) {
    Store(0, gateways);
    Open();
    SelectGateway(0);
    Click(IDC_REMOVE);
    dlg->SetDlgItemText(IDC_ADDRESS, L"");
    EXPECT_EQ(Frame(), kOtherFrame);
    EXPECT_EQ(Update(IDYES), 0);
    EXPECT_EQ(Notice().rfind("The Address field is empty.", 0), 0u) << Notice();
    EXPECT_EQ(Names(), (std::vector<std::string>{"g0-name-1", "g0-name-2"}));
}

}  // namespace
