// Which handler a message reaches: the derived map first, then the bases.

#include "cmd_target.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ids are picked to separate the ways a search can go. IDC_SHARED shows which map wins,
// IDC_BASE_ONLY shows that the search goes on into the parent map, and IDC_LIST shows that a
// notification is matched by its code as well as its id.
constexpr UINT IDC_SHARED = 10;     // bound in both maps
constexpr UINT IDC_BASE_ONLY = 11;  // bound in the base map only
constexpr UINT IDC_LIST = 12;       // a list box: one notification in each map
// Win32 sends WM_COMMAND with a zero lParam for menus and accelerators, so a nonzero value is what
// makes a command look as if it came from a control.
const LPARAM kControl = 0x1234;     // stands for the control's handle

class Base : public CCmdTarget {
public:
    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {
            OnCommand<&Base::OnShared>(IDC_SHARED),
            OnCommand<&Base::OnBaseOnly>(IDC_BASE_ONLY),
            OnCommandNotify<&Base::OnSelchangeList>(LBN_SELCHANGE, IDC_LIST),
            OnMessage<&Base::OnSysCommand>(WM_SYSCOMMAND),
        };
        // The parent is named with a qualified call, which bypasses virtual dispatch. An
        // unqualified call would land in the most derived override and recurse. The map is static
        // because its address is handed out and must outlive the call.
        static const MessageMap map{CCmdTarget::GetMessageMap(), entries};
        return &map;
    }

    // Stays empty until a handler runs, which is what the cases with an empty handler name compare
    // against.
    std::string called;
    UINT sysCommand = 0;
    LPARAM sysParam = 0;

    void OnShared() { called = "Base::OnShared"; }
    void OnBaseOnly() { called = "Base::OnBaseOnly"; }
    void OnSelchangeList() { called = "Base::OnSelchangeList"; }
    void OnSysCommand(UINT id, LPARAM lParam) {
        called = "Base::OnSysCommand";
        sysCommand = id;
        sysParam = lParam;
    }
};

class Derived : public Base {
public:
    const MessageMap* GetMessageMap() const override {
        // LBN_DBLCLK of IDC_LIST is bound here and LBN_SELCHANGE in Base. An entry for the same
        // control must not hide the parent's entry for another code.
        static const MessageMapEntry entries[] = {
            OnCommand<&Derived::OnShared>(IDC_SHARED),
            OnCommandNotify<&Derived::OnDblclkList>(LBN_DBLCLK, IDC_LIST),
            OnMessage<&Derived::OnQueryDragIcon>(WM_QUERYDRAGICON),
            OnMessage<&Derived::OnDropFiles>(WM_DROPFILES),
        };
        static const MessageMap map{Base::GetMessageMap(), entries};
        return &map;
    }

    // Hides Base::OnShared rather than overriding it, as neither is virtual. The member pointer in
    // the matching map entry decides which of the two runs.
    void OnShared() { called = "Derived::OnShared"; }
    void OnDblclkList() { called = "Derived::OnDblclkList"; }
    HCURSOR OnQueryDragIcon() {
        called = "Derived::OnQueryDragIcon";
        return reinterpret_cast<HCURSOR>(0x4321);
    }
    WPARAM dropped = 0;
    // Gives back lParam + 1, so that a lParam of 41 must come out as the result 42: one number
    // proves both the parameter and the return value.
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam) {
        called = "Derived::OnDropFiles";
        dropped = wParam;
        return lParam + 1;
    }
};

struct DispatchCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* handler;  // empty: no entry may match
};

// BN_CLICKED is 0, the same code a menu command carries, while an accelerator carries 1. Code 1
// therefore counts as a command with a zero lParam, but not when a control sent it.
const DispatchCase kCases[] = {
    {"DerivedEntryBeforeBase", WM_COMMAND, MAKEWPARAM(IDC_SHARED, BN_CLICKED), kControl, "Derived::OnShared"},
    {"BaseEntryReached", WM_COMMAND, MAKEWPARAM(IDC_BASE_ONLY, BN_CLICKED), kControl, "Base::OnBaseOnly"},
    {"MenuCommand", WM_COMMAND, MAKEWPARAM(IDC_BASE_ONLY, 0), 0, "Base::OnBaseOnly"},
    {"Accelerator", WM_COMMAND, MAKEWPARAM(IDC_BASE_ONLY, 1), 0, "Base::OnBaseOnly"},
    {"CodeOneFromControlIsNotAClick", WM_COMMAND, MAKEWPARAM(IDC_BASE_ONLY, 1), kControl, ""},
    {"NotificationInBase", WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SELCHANGE), kControl, "Base::OnSelchangeList"},
    {"NotificationInDerived", WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_DBLCLK), kControl, "Derived::OnDblclkList"},
    {"OtherNotificationOfBoundControl", WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SETFOCUS), kControl, ""},
    {"ClickOfUnboundControl", WM_COMMAND, MAKEWPARAM(13, BN_CLICKED), kControl, ""},
    {"WindowMessageInBase", WM_SYSCOMMAND, SC_MINIMIZE, 0x00450023, "Base::OnSysCommand"},
    {"WindowMessageInDerived", WM_QUERYDRAGICON, 0, 0, "Derived::OnQueryDragIcon"},
    {"UnboundWindowMessage", WM_PAINT, 0, 0, ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

class DispatchTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, ReachesTheExpectedHandler) {
    const DispatchCase& c = GetParam();
    Derived target;
    // An odd starting value, so that a write to the result by an unmatched message shows.
    LRESULT result = -7;
    const bool handled = target.DispatchMessage(c.message, c.wParam, c.lParam, result);
    EXPECT_EQ(target.called, c.handler);
    EXPECT_EQ(handled, *c.handler != '\0');
    if (!handled) {
        EXPECT_EQ(result, -7) << "the result is left alone when nothing matched";
    }
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(MessageMap, DispatchTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

TEST(MessageMap, HandlerGetsParametersAndGivesResult) {
    Derived target;
    LRESULT result = 0;
    ASSERT_TRUE(target.DispatchMessage(WM_SYSCOMMAND, SC_RESTORE, 0x00450023, result));
    EXPECT_EQ(target.sysCommand, static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(target.sysParam, 0x00450023);
    EXPECT_EQ(result, 0);

    ASSERT_TRUE(target.DispatchMessage(WM_QUERYDRAGICON, 0, 0, result));
    EXPECT_EQ(result, 0x4321);

    // A handle in wParam arrives whole, all 64 bits of it where there are 64.
    const WPARAM handle = ~WPARAM{0} - 0x10;
    ASSERT_TRUE(target.DispatchMessage(WM_DROPFILES, handle, 41, result));
    EXPECT_EQ(target.dropped, handle);
    EXPECT_EQ(result, 42);
}

TEST(MessageMap, BaseObjectSeesOnlyItsOwnMap) {
    Base target;
    LRESULT result = 0;
    ASSERT_TRUE(target.DispatchMessage(WM_COMMAND, MAKEWPARAM(IDC_SHARED, BN_CLICKED), kControl, result));
    EXPECT_EQ(target.called, "Base::OnShared");
    // The entry for this message is in Derived's map, which a plain Base object never consults.
    EXPECT_FALSE(target.DispatchMessage(WM_QUERYDRAGICON, 0, 0, result));
}

}  // namespace
