// Runs with a Japanese locale: under Wine that makes the ANSI code page 932.

#include "ansi_text.h"
#include "gateways.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

TEST(EmptyText, LoneLeadByteIsEmptyUnderADoubleByteCodePage) {
    if (!IsDBCSLeadByte(0x82)) {
        if (UnderWine())
            FAIL() << "code page " << GetACP() << " is not double-byte; the locale did not reach Wine";
        GTEST_SKIP() << "the ANSI code page " << GetACP() << " has no lead bytes";
    }
    EXPECT_TRUE(IsEmptyText("\x82", SystemCodePage()));
    EXPECT_FALSE(IsEmptyText("\x82\xa0", SystemCodePage()));  // a whole double-byte character
    EXPECT_FALSE(IsEmptyText("a\x82", SystemCodePage()));
    EXPECT_FALSE(IsEmptyText("\x41", SystemCodePage()));      // 'A' is no lead byte
    EXPECT_TRUE(IsEmptyText("", SystemCodePage()));
}

}  // namespace
