// One verdict for a gateway's texts from every source: typing, Paste, /add,
// /set, a text import (command and window), a .reg import, a restore; and
// one for a stored gateway on every way out: Copy, /list, a text export.

#include "command_line.h"
#include "first_lists.h"
#include "gateway_files.h"
#include "gateway_gate.h"
#include "gateway_model.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
#include "memory_files.h"
#include "own_save_turn.h"
#include "reg_file.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGame = 1;
const RawValue kEmptyList{REG_MULTI_SZ, MultiString({"6000", "00"})};

class NoSink : public OutputSink {
public:
    void UseUtf8() override {}
    std::optional<unsigned> CodePageLacking(std::wstring_view) const override { return std::nullopt; }
    bool Out(std::wstring_view text) override {
        out += text;
        return true;
    }
    bool Err(std::wstring_view) override { return true; }
    std::wstring out;
};

struct Paths {
    RegistrySandbox registry;
    MemoryFiles files;

    void Reset() {
        registry.PutValue(GameList(kGame), kEmptyList.type, kEmptyList.bytes);
    }
    int Run(std::vector<std::wstring> args, NoSink& sink) {
        return RunCommand(args, InMemory(files), sink);
    }
    int Run(std::vector<std::wstring> args) {
        NoSink sink;
        return Run(std::move(args), sink);
    }
    GatewayModel Loaded() {
        GatewayModel model(Latin1CodePage(), OwnSaveTurn());
        model.Load();
        return model;
    }
};

std::vector<unsigned char> Utf8Text(const std::wstring& line) {
    return EncodeUtf8File(line + L"\r\n");
}

// Version 5.00, the value as hex(7) in UTF-16, as Windows' regedit exports it.
std::vector<unsigned char> RegFileOf(const std::wstring& name) {
    RegValue value;
    value.name = Widen(GameList(1).valueName);
    value.type = REG_MULTI_SZ;
    std::wstring strings;
    for (const std::wstring& text : {std::wstring(L"6000"), std::wstring(L"00"), std::wstring(L"g.example"),
                                     std::wstring(L"1"), name})
        strings += text + L'\0';
    value.data = ToUtf16Bytes(strings + L'\0');
    RegFile file;
    file.keys.push_back({RegPath(GameList(kGame)), false, {value}, 0});
    return WriteRegFile(file);
}

// Whether each way in takes a gateway of this name (a good address and timezone besides).
std::map<std::string, bool> WaysIn(Paths& paths, const std::wstring& name) {
    const GatewayFields fields{name, L"g.example", L"1"};
    const std::wstring line = name + L"\tg.example\t1";
    paths.files[L"in.txt"] = Utf8Text(line);
    paths.files[L"in.reg"] = RegFileOf(name);
    const auto imported = [&](const wchar_t* file) {
        try {
            GatewayModel model = paths.Loaded();
            return model.Import(ReadImportFile(paths.files.at(file), Latin1CodePage(), model.Lists()),
                                First<bool>({false, true}))
                .Merged();
        } catch (const RegFileError&) {
            return false;
        }
    };
    const std::map<std::string, std::function<bool()>> ways = {
        {"typing", [&] { return paths.Loaded().Add(kGame, fields).Done(); }},
        {"Paste", [&] { return paths.Loaded().Paste(kGame, line).Done(); }},
        {"/add", [&] { return paths.Run({L"/add", name, L"g.example", L"1", L"/game", L"1"}) == kExitDone; }},
        {"/set", [&] { return paths.Run({L"/set", name, L"g.example", L"1", L"/game", L"1"}) == kExitDone; }},
        {"/import of text", [&] { return paths.Run({L"/import", L"in.txt", L"/game", L"1"}) == kExitDone; }},
        {"/import of .reg", [&] { return paths.Run({L"/import", L"in.reg"}) == kExitDone; }},
        {"File > Import of text", [&] { return imported(L"in.txt"); }},
        {"File > Import of .reg", [&] { return imported(L"in.reg"); }},
        {"Restore", [&] {
             try {
                 std::wstring summary;
                 GatewayModel model = paths.Loaded();
                 return !model.Restore(ReadImportFile(paths.files.at(L"in.reg"), Latin1CodePage(), model.Lists()),
                                       summary);
             } catch (const RegFileError&) {
                 return false;
             }
         }},
    };
    std::map<std::string, bool> verdicts;
    for (const auto& [way, taken] : ways) {
        paths.Reset();
        verdicts[way] = taken();
    }
    return verdicts;
}

// A multi-string of these texts, in UTF-16.
std::wstring Strings(const std::vector<std::wstring>& texts) {
    std::wstring strings;
    for (const std::wstring& text : texts)
        strings += text + L'\0';
    return strings + L'\0';
}

// Whether each way out lets a stored gateway of this name leave as text: as
// Latin-1 bytes, or as its own UTF-16 text when `wide`.
std::map<std::string, bool> WaysOut(Paths& paths, const std::wstring& name, bool wide = false) {
    const std::wstring strings = Strings({L"6000", L"01", L"g.example", L"1", name});
    if (wide) {
        paths.registry.PutWideValue(GameList(kGame), REG_MULTI_SZ, strings);
    } else {
        const std::string bytes(strings.begin(), strings.end());
        paths.registry.PutValue(GameList(kGame), REG_MULTI_SZ, std::vector<BYTE>(bytes.begin(), bytes.end()));
    }
    GatewayModel model = paths.Loaded();
    NoSink listed, named;
    const bool exported = model.Export(ExportFormat::Text, kGame).refusal.empty();
    // Edited, the list may be exported; what it holds still may not leave as text.
    EXPECT_TRUE(model.SetDefaultGateway(kGame, 0).Done());
    EXPECT_TRUE(model.Add(kGame, {L"Other", L"o.example", L"2"}).Done());
    return {
        {"Copy", model.Copy(kGame, model.GetGateways(kGame).m_gateways).refusal.empty()},
        {"text export", exported},
        {"text export, edited", model.Export(ExportFormat::Text, kGame).refusal.empty()},
        {"/list", paths.Run({L"/list"}, listed) == kExitDone && !listed.out.empty()},
        {"/default", paths.Run({L"/default"}, named) == kExitDone && !named.out.empty()},
    };
}

TEST(Gate, EveryWayInGivesOneVerdict) {
    struct Case {
        const char* what;
        std::wstring name;
        bool taken;
    };
    const Case cases[] = {
        {"plain", L"Gamma", true},
        {"Latin-1 letters and a no-break space", L"\xC9lite\xA0\xFF", true},
        {"C0", L"C0\x01name", false},
        {"a tab", L"Tab\tbed", false},
        {"DEL", L"Del\x7Fname", false},
        {"C1 U+0081", L"C1\x81name", false},
        {"C1 U+008D", L"C1\x8Dname", false},
        {"C1 U+009F", L"C1\x9Fname", false},
        {"outside the code page", L"\x0416uk", false},
        {"empty", L"", false},
        {"past the limit alone", std::wstring(kGatewayValueLimit, L'n'), false},
    };
    Paths paths;
    for (const Case& c : cases) {
        for (const auto& [way, taken] : WaysIn(paths, c.name))
            EXPECT_EQ(taken, c.taken) << c.what << " by " << way;
    }
}

TEST(Gate, EveryWayOutLetsOutWhatComesBackIn) {
    struct Case {
        const char* what;
        std::wstring name;
        bool out;
    };
    const Case cases[] = {
        {"plain", L"Gamma", true},
        {"Latin-1 letters", L"\xC9lite\xA0", true},
        {"a tab", L"Tab\tbed", false},
        {"a line break", L"Two\r\nlines", false},
        {"C0", L"C0\x1b", false},
        {"DEL", L"Del\x7F", false},
        {"C1", L"C1\x81name", false},
    };
    Paths paths;
    for (const Case& c : cases) {
        for (const auto& [way, out] : WaysOut(paths, c.name))
            EXPECT_EQ(out, c.out) << c.what << " by " << way;
    }
}

// A stored list with text the code page can't show reads as "?" through the
// ANSI calls: nothing of it leaves as text, whichever gateway would, and each way says why.
TEST(Gate, NothingOfAListStoredWithTextTheCodePageCantShowLeavesAsText) {
    Paths paths;
    for (const auto& [way, out] : WaysOut(paths, L"\x041c\x043e\x0441\x043a\x0432\x0430", true))
        EXPECT_FALSE(out) << way;
    for (const auto& [way, out] : WaysOut(paths, L"Moscow", true))
        EXPECT_TRUE(out) << "text the code page holds, stored through the Unicode calls, by " << way;

    paths.registry.PutWideValue(GameList(kGame), REG_MULTI_SZ,
                                Strings({L"6000", L"00", L"m.example", L"1", L"\x041c"}));
    GatewayModel model = paths.Loaded();
    const std::vector<CGateway> plain{{"Plain", "1", "p.example"}};
    EXPECT_NE(model.Copy(kGame, plain).refusal.find(L"holds characters that this system's code page cannot show"),
              std::wstring::npos)
        << "a gateway of the list that would pass on its own is held back too";
    ASSERT_TRUE(model.Add(kGame, {L"Other", L"o.example", L"2"}).Done());
    EXPECT_NE(model.Export(ExportFormat::Text, kGame).refusal.find(L"so it can't be written as text"),
              std::wstring::npos);
    // Saved with its "?", the stored list holds what the list shows: it may leave as text again.
    struct Yes : SaveQuestions {
        bool Replace(SavePlan plan, int, const StoredValue&) override { return plan == SavePlan::AskLossy; }
    } yes;
    ASSERT_TRUE(model.Save(yes).Complete());
    EXPECT_EQ(model.Copy(kGame, plain).refusal, L"");
}

// What the gate lets out is what the gate takes back in: the very same bytes.
TEST(Gate, WhatLeavesComesBackTheSame) {
    const CodePage codePage = Latin1CodePage();
    for (const char* name : {"Gamma", "\xC9lite", " blanks ", "\xA0"}) {
        const CGateway stored{name, "1", "g.example"};
        ASSERT_TRUE(LetOut(stored, codePage).Admitted()) << name;
        const std::wstring wide = codePage.toWide(name);
        CGateway back;
        ASSERT_TRUE(AdmitGateway({wide, L"g.example", L"1"}, codePage, back).Admitted());
        EXPECT_TRUE(SameGateway(back, stored)) << name;
    }
}

// A text the code page can't hold is found without converting it when it is past the limit anyway.
TEST(Gate, TooLargeIsSeenBeforeAnyConversion) {
    int conversions = 0;
    CodePage counting = Latin1CodePage();
    counting.toAnsi = [&, toAnsi = counting.toAnsi](std::wstring_view text) {
        ++conversions;
        return toAnsi(text);
    };
    CGateway gateway;
    const std::wstring huge(kGatewayValueLimit, L'n');
    EXPECT_EQ(AdmitGateway({huge, L"a", L"1"}, counting, gateway).problem, GateVerdict::Problem::TooLarge);
    EXPECT_EQ(conversions, 0);
}

TEST(Gate, NamesCompareWithoutCase) {
    const CodePage latin1 = Latin1CodePage();
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Realm", "REALM", true},   {"realm", "Realm", true},      {"Realm", "Realms", false},
        {"\xC9lite", "\xE9LITE", true},  // É and é, the rule without the system
        {"Stra\xDF" "e", "STRASSE", false},  // ordinal: one character is never two
        {"a_b", "A_B", true},       {"[x]", "{X}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameName(c.a, c.b, latin1), c.same) << c.a << " " << c.b;

    // Where the system compares, its answer is the one used.
    CodePage system = latin1;
    system.sameName = [](std::wstring_view, std::wstring_view) { return true; };
    EXPECT_TRUE(SameName("\xC9", "x\xE9", system));
    EXPECT_FALSE(SameName("A", "B", system)) << "ASCII is folded without asking";
}

}  // namespace
