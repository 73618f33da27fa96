// One verdict for a gateway's texts from every source: typing, Paste, /add,
// /set, a text import (command and window), a .reg import, a restore; and
// one for a stored gateway on every way out: Copy, /list, a text export.

#include "command_line.h"
#include "gateway_files.h"
#include "gateway_gate.h"
#include "gateway_model.h"
#include "gateway_value.h"
#include "latin1_code_page.h"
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
    std::map<std::wstring, std::vector<unsigned char>> files;

    void Reset() {
        registry.PutValue(GetGameInfo(kGame).keyPath, kGatewayValueName, kEmptyList.type, kEmptyList.bytes);
    }
    int Run(std::vector<std::wstring> args, NoSink& sink) {
        const CommandSystem system{
            Latin1CodePage(),
            [this](const std::wstring& path, std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
                bytes = files.at(path);
                return std::nullopt;
            },
            [this](const std::wstring& path, const std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
                files[path] = bytes;
                return std::nullopt;
            },
            {}};
        return RunCommand(args, system, sink);
    }
    int Run(std::vector<std::wstring> args) {
        NoSink sink;
        return Run(std::move(args), sink);
    }
    GatewayModel Loaded() {
        GatewayModel model(Latin1CodePage());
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
    value.name = Widen(kGatewayValueName);
    value.type = REG_MULTI_SZ;
    std::wstring strings;
    for (const std::wstring& text : {std::wstring(L"6000"), std::wstring(L"00"), std::wstring(L"g.example"),
                                     std::wstring(L"1"), name})
        strings += text + L'\0';
    value.data = ToUtf16Bytes(strings + L'\0');
    RegFile file;
    file.keys.push_back({GameRegPath(kGame), false, {value}, 0});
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
            return model.Import(ReadImportFile(paths.files.at(file), Latin1CodePage()), {false, true}).Merged();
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
                 return !paths.Loaded().Restore(ReadImportFile(paths.files.at(L"in.reg"), Latin1CodePage()), summary);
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

// Whether each way out lets a stored gateway of this name (Latin-1 bytes) leave as text.
std::map<std::string, bool> WaysOut(Paths& paths, const std::string& name) {
    const std::vector<BYTE> stored = MultiString({"6000", "00", "g.example", "1", name});
    paths.registry.PutValue(GetGameInfo(kGame).keyPath, kGatewayValueName, REG_MULTI_SZ, stored);
    GatewayModel model = paths.Loaded();
    NoSink listed;
    return {
        {"Copy", !model.CopyProblem(model.GetGateways(kGame).m_gateways)},
        {"text export", model.Export(ExportFormat::Text, kGame).refusal.empty()},
        {"/list", paths.Run({L"/list"}, listed) == kExitDone && !listed.out.empty()},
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
        std::string name;
        bool out;
    };
    const Case cases[] = {
        {"plain", "Gamma", true},
        {"Latin-1 letters", "\xC9lite\xA0", true},
        {"a tab", "Tab\tbed", false},
        {"a line break", "Two\r\nlines", false},
        {"C0", "C0\x1b", false},
        {"DEL", "Del\x7F", false},
        {"C1", "C1\x81name", false},
    };
    Paths paths;
    for (const Case& c : cases) {
        for (const auto& [way, out] : WaysOut(paths, c.name))
            EXPECT_EQ(out, c.out) << c.what << " by " << way;
    }
}

// What the gate lets out is what the gate takes back in: the very same bytes.
TEST(Gate, WhatLeavesComesBackTheSame) {
    const CodePage codePage = Latin1CodePage();
    for (const char* name : {"Gamma", "\xC9lite", " blanks ", "\xA0"}) {
        const CGateway stored{name, "1", "g.example"};
        ASSERT_TRUE(LetOut(stored, codePage).Admitted()) << name;
        const std::wstring wide = codePage.toWide(name);
        CGateway back;
        ASSERT_TRUE(AdmitGateway({wide, L"g.example", L"1"}, codePage.toAnsi, back).Admitted());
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
    EXPECT_EQ(AdmitGateway({huge, L"a", L"1"}, counting.toAnsi, gateway).problem, GateVerdict::Problem::TooLarge);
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
