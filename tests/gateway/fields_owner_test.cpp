// Whether the window's fields hold another gateway than the selected one, and
// what Update asks then.

#include "fields_owner.h"
#include "latin1_code_page.h"

#include <gtest/gtest.h>

namespace {

// Checks when replacing the selected gateway would overwrite one that the fields never showed, and
// the wording of the question that then comes up. FieldsHoldAnother takes three gateways: the one
// that filled the fields, the one they hold now and the selected one. ReplaceQuestion takes the
// same three plus a code page, and gives no text where no other gateway is at stake.
const CGateway kNorthrend{"Northrend", "-1", "europe.example"};
const CGateway kKalimdor{"Kalimdor", "-9", "asia.example"};
const CGateway kNorthrendTyped{"Northrend", "-2", "europe.example"};  // Northrend, its timezone typed over

TEST(FieldsHoldAnother, WhenTheSelectedGatewayIsNeitherWhatFilledThemNorWhatTheyHold) {
    using G = std::optional<CGateway>;
    // In each row the answer is true when a gateway is selected and it equals neither filled nor
    // typed. With Northrend in both and Kalimdor selected it is true; once Kalimdor's texts are
    // typed in, it is false.
    const struct {
        const char* what;
        // An empty typed stands for fields that make no whole gateway, an empty filled for fields
        // that no gateway filled, and an empty selected for no selection.
        G filled, typed, selected;
        bool another;
    } cases[] = {
        {"shown", kNorthrend, kNorthrend, kNorthrend, false},
        {"shown, then typed over", kNorthrend, kNorthrendTyped, kNorthrend, false},
        {"typed over, a field emptied", kNorthrend, {}, kNorthrend, false},
        {"Remove kept them, the next one selected", kNorthrend, kNorthrend, kKalimdor, true},
        {"the same, then typed over", kNorthrend, kNorthrendTyped, kKalimdor, true},
        {"the same, a field emptied", kNorthrend, {}, kKalimdor, true},
        {"the same, typed to the selected one's texts", kNorthrend, kKalimdor, kKalimdor, false},
        {"Add kept the selection", kNorthrendTyped, kNorthrendTyped, kNorthrend, true},
        {"Update, then Undo", kNorthrendTyped, kNorthrendTyped, kNorthrend, true},
        {"cleared, the selection kept", {}, {}, kNorthrend, true},
        {"cleared, then typed", {}, kKalimdor, kNorthrend, true},
        // Equal texts are one gateway as far as the fields can tell: replacing loses nothing seen.
        {"Remove of one of two equal ones", kNorthrend, kNorthrendTyped, kNorthrend, false},
        {"nothing selected: Update replaces nothing", kNorthrend, kNorthrend, {}, false},
        {"nothing selected, cleared", {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the three gateways alone would not tell which
        // situation failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FieldsHoldAnother(c.filled, c.typed, c.selected), c.another);
    }
}

TEST(ReplaceQuestion, NamesBothGatewaysWholeOnlyWhenTheFieldsHoldAnother) {
    const CodePage latin1 = Latin1CodePage();
    EXPECT_EQ(ReplaceQuestion(kNorthrend, kNorthrendTyped, kNorthrend, latin1), std::nullopt) << "typed over";
    EXPECT_EQ(ReplaceQuestion(kNorthrend, kKalimdor, std::nullopt, latin1), std::nullopt) << "nothing selected";

    // The selected gateway is the one to be replaced and the typed one is its replacement, so
    // Kalimdor must come first in the sentence although it is the third argument.
    const std::optional<std::wstring> question = ReplaceQuestion(kNorthrend, kNorthrend, kKalimdor, latin1);
    ASSERT_TRUE(question);
    // Compares just the first line, up to the line break, so the explanation below it can be
    // reworded without touching this check.
    EXPECT_EQ(question->substr(0, question->find(L'\n')),
              L"Replace \"Kalimdor\" (asia.example, timezone -9) with \"Northrend\" (europe.example, timezone -1)?");
    EXPECT_NE(question->find(L"No changes nothing."), std::wstring::npos);

    // Two of one name told apart, in the code page's characters.
    const CGateway sued{"Europa (S\xFC" "d)", "-1", "eu.example"};
    // The typed address differs from the selected one, but filled equals selected, so this is an
    // ordinary edit and needs no question.
    const std::optional<std::wstring> same = ReplaceQuestion(sued, CGateway{sued.m_strName, "-1", "eu2.example"},
                                                            sued, latin1);
    EXPECT_EQ(same, std::nullopt) << "filled from the selected one";
    // Now the fields were filled from the eu2 gateway while the eu one is selected. The names are
    // equal, so the address is what tells the two apart in the question.
    const std::optional<std::wstring> named =
        ReplaceQuestion(CGateway{sued.m_strName, "-1", "eu2.example"}, CGateway{sued.m_strName, "-1", "eu2.example"},
                        sued, latin1);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->substr(0, named->find(L'\n')),
              L"Replace \"Europa (S\u00FCd)\" (eu.example, timezone -1) with \"Europa (S\u00FCd)\" (eu2.example, "
              L"timezone -1)?");
}

}  // namespace
