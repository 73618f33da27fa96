// Quenlow.exe with arguments, run as a child process the way an install script runs it:
// exit status, what it prints, and the game keys' exact bytes afterwards.

#include "ansi_text.h"
#include "backup.h"
#include "gateway_value.h"
#include "gateways.h"
#include "list_table.h"
#include "reg_file.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// The real game keys of this prefix: the child sees no sandbox of ours.
const char kBlizzard[] = "Software\\Blizzard Entertainment";

void DeleteGameKeys() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kBlizzard);
}

void PutGameValue(int nGame, const RawValue& value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, GameList(nGame).keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, GameList(nGame).valueName.c_str(), 0, value.type, value.bytes.data(),
                             static_cast<DWORD>(value.bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::optional<RawValue> GameValue(int nGame) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GameList(nGame).keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value{REG_NONE, std::vector<BYTE>(1 << 16)};
    DWORD size = static_cast<DWORD>(value.bytes.size());
    const LONG error =
        RegQueryValueExA(key, GameList(nGame).valueName.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    RegCloseKey(key);
    if (error != ERROR_SUCCESS)
        return std::nullopt;
    value.bytes.resize(size);
    return value;
}

// A file of this test's own in the temporary folder.
std::wstring TestFilePath(const wchar_t* name) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder, length) + name;
}

void WriteTestFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
}

std::string ReadTestFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes(1 << 20, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// FILE in the arguments stands for `path`.
std::wstring WithFile(std::wstring arguments, const std::wstring& path) {
    if (const std::size_t at = arguments.find(L"FILE"); at != std::wstring::npos)
        arguments.replace(at, 4, L"\"" + path + L"\"");
    return arguments;
}

// A REGEDIT4 file that sets one game's value to these strings, as code-page bytes.
std::string Regedit4(int nGame, const std::vector<std::string>& strings) {
    return Regedit4File(GameList(nGame).keyPath, strings);
}

// A program of the build, as the child's command line names it.
std::wstring BuiltProgram(std::string path) {
    if (path.starts_with('/')) {
        // A build path of the host; Wine shows the host's root as drive Z.
        path = "Z:" + path;
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    return std::wstring(path.begin(), path.end());
}

struct ChildRun {
    DWORD status = 0;
    std::string out;
    std::string err;
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

// The folder Quenlow.exe is in, where a script finds it by its name.
std::wstring QuenlowFolder() {
    const std::wstring exe = BuiltProgram(QUENLOW_EXE);
    return exe.substr(0, exe.rfind(L'\\'));
}

struct ChildOptions {
    std::wstring exe = BuiltProgram(QUENLOW_EXE);
    bool outputClosed = false;  // nobody reads standard output: every write to it fails
    DWORD waitMs = 60000;
    DWORD flags = 0;            // CreateProcessW's
    std::wstring folder = {};   // its current folder; empty: this process's
};

// Runs Quenlow.exe with this command line after the program's name, its
// standard output and error into pipes.
ChildRun RunQuenlow(const std::wstring& arguments, const ChildOptions& options = {}) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    // Large enough that the child never waits on a full pipe before the test reads.
    EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 1 << 20));
    EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 1 << 20));
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    if (options.outputClosed) {
        CloseHandle(outRead);
        outRead = nullptr;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring commandLine = L"\"" + options.exe + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    ChildRun run;
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, options.flags, nullptr,
                       options.folder.empty() ? nullptr : options.folder.c_str(), &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    EXPECT_TRUE(started) << "CreateProcessW failed: " << GetLastError();
    if (started) {
        if (WaitForSingleObject(process.hProcess, options.waitMs) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the child did not end; a box would keep it waiting";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (outRead) {
        run.out = ReadAll(outRead);
        CloseHandle(outRead);
    }
    run.err = ReadAll(errRead);
    CloseHandle(errRead);
    return run;
}

RawValue Multi(const std::vector<std::string>& strings) {
    return RawValue{REG_MULTI_SZ, MultiString(strings)};
}

// One a list, from list 0 on; lists past the end are not stored.
using Games = std::vector<std::optional<RawValue>>;

const RawValue kTwo = Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta"});
const RawValue kTwoAndGamma = Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta",
                                     "g.example", "1", "Gamma"});
// Another tool's headers, kept as they are.
const RawValue kAlphas = Multi({"7000", "01", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "c.example",
                                "3", "Alpha"});
const RawValue kGammaOnly = Multi({"6000", "00", "g.example", "1", "Gamma"});

// As another tool may write it: Xray's timezone is empty, so the list reads as Alpha alone.
const RawValue kPartial =
    Multi({"6000", "00", "a.example", "1", "Alpha", "x.example", "", "Xray", "b.example", "2", "Bravo"});
// Names with letters of the code page, as a European community's list has them.
const RawValue kCafe = Multi({"6000", "00", "c.example", "-1", "Caf\xE9 Server", "e.example", "-1", "Europa (S\xFC" "d)"});
// Code-page bytes that also read as UTF-8 ("\xC3\xA9" is "\xE9" there).
const RawValue kLookalike = Multi({"6000", "00", "q.example", "-1", "\xC3\xA9quipe"});

struct CliCase {
    const char* name;
    const wchar_t* arguments;
    Games before;
    DWORD status;
    const char* out;  // the whole of standard output
    const char* err;  // found in standard error; null: nothing there
    Games after;
    std::string file = {};  // written to a file of its own, named where the arguments say FILE
};
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class ExeCommandTest : public ::testing::TestWithParam<CliCase> {
protected:
    void SetUp() override {
        DeleteGameKeys();
        DeleteFileW(m_file.c_str());
    }
    void TearDown() override {
        DeleteGameKeys();
        DeleteFileW(m_file.c_str());
    }
    const std::wstring m_file = TestFilePath(L"quenlow-command-line-test.reg");
};

TEST_P(ExeCommandTest, ExitStatusOutputAndStoredBytes) {
    const CliCase& c = GetParam();
    for (int nGame = 0; nGame < static_cast<int>(c.before.size()); ++nGame)
        if (c.before[nGame])
            PutGameValue(nGame, *c.before[nGame]);

    if (!c.file.empty())
        WriteTestFile(m_file, c.file);

    const ChildRun run = RunQuenlow(WithFile(c.arguments, m_file));

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (c.err)
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    else
        EXPECT_EQ(run.err, "");
    for (int nGame = 0; nGame < ListTable::Games().Count(); ++nGame) {
        const std::optional<RawValue> after = nGame < static_cast<int>(c.after.size()) ? c.after[nGame] : std::nullopt;
        const std::optional<RawValue> stored = GameValue(nGame);
        ASSERT_EQ(stored.has_value(), after.has_value()) << "game " << nGame;
        if (stored) {
            EXPECT_EQ(stored->type, after->type) << "game " << nGame;
            EXPECT_EQ(stored->bytes, after->bytes) << "game " << nGame;
        }
    }
}

const std::string kUsageStart = "Quenlow edits the Battle.net gateway lists of Warcraft III, StarCraft,\r\n";

// What only the process shows: arguments through the real command line,
// output through real handles, files through the system; the commands' own
// rules are tested in-process (command_line_test.cpp).
INSTANTIATE_TEST_SUITE_P(
    Cases, ExeCommandTest,
    ::testing::Values(
        CliCase{"AddNew", L"/add Gamma g.example 1 /game 1", {kTwo, kTwo}, 0,
                "\"Warcraft III\": added Gamma.\r\n", nullptr, {kTwo, kTwoAndGamma}},
        CliCase{"AddToMissingKey", L"/add \"Gamma Land\" \"g.example:6112\" 1 /GAME 1", {}, 0,
                "\"Warcraft III\": added Gamma Land.\r\n", nullptr,
                {std::nullopt, Multi({"6000", "00", "g.example:6112", "1", "Gamma Land"})}},
        CliCase{"AddOutsideTheCodePage", L"/add \x0416 g.example 1", {kTwo, std::nullopt}, 1, "",
                "The Name field holds characters that this system's code page cannot store", {kTwo, std::nullopt}},
        // Refused as the window refuses it: a tab would split the gateway in /list's output.
        CliCase{"AddTab", L"/add \"Gamma\tLand\" g.example 1", {kTwo, kTwo}, 1, "",
                "The Name field holds a tab, a line break or another control character", {kTwo, kTwo}},
        CliCase{"AddToPartial", L"/add New new.example 0 /game 1", {std::nullopt, kPartial}, 1, "",
                "only 1 gateway of the stored list of \"Warcraft III\" could be read", {std::nullopt, kPartial}},
        CliCase{"ExportLeavesOutPartial", L"/export FILE", {kTwo, kPartial}, 0,
                "Exported the gateways of \"Warcraft III Expansion Beta\".\r\n",
                "\"Warcraft III\" was left out: Quenlow can't read its stored list as it is", {kTwo, kPartial}},
        // No byte-order mark: the first line starts with the first name, as findstr /b or cut -f1 sees it.
        CliCase{"ListGame1ByDefault", L"/list", {kTwo, kAlphas}, 0,
                "Alpha\ta.example\t-5\r\nBeta\tb.example\t8\r\nAlpha\tc.example\t3\r\n", nullptr,
                {kTwo, kAlphas}},
        // With no console, in the ANSI code page, as Wine's cmd reads it; /utf8 for other tools.
        CliCase{"ListInTheAnsiCodePage", L"/list", {std::nullopt, kCafe}, 0,
                "Caf\xE9 Server\tc.example\t-1\r\nEuropa (S\xFC" "d)\te.example\t-1\r\n", nullptr,
                {std::nullopt, kCafe}},
        CliCase{"ListInUtf8", L"/list /utf8", {std::nullopt, kCafe}, 0,
                "Caf\xC3\xA9 Server\tc.example\t-1\r\nEuropa (S\xC3\xBC" "d)\te.example\t-1\r\n", nullptr,
                {std::nullopt, kCafe}},
        CliCase{"RemoveMissing", L"/remove Zulu /game 1", {kTwo, kTwo}, 1, "",
                "Quenlow: nothing was written: \"Warcraft III\" has no gateway named Zulu.\r\n", {kTwo, kTwo}},
        CliCase{"ListMissing", L"/list", {}, 0, "",
                "Quenlow: \"Warcraft III\" has no stored list of gateways.", {}},
        // A value that holds no list is never written over unasked.
        CliCase{"AddToANumber", L"/add Gamma g.example 1 /game 1", {std::nullopt, RawValue{REG_DWORD, {5, 0, 0, 0}}},
                1, "", "the stored value of \"Warcraft III\" holds no list of gateways that Quenlow can read",
                {std::nullopt, RawValue{REG_DWORD, {5, 0, 0, 0}}}},
        // The C1 controls are control characters in a file as in a field.
        CliCase{"ImportC1Text", L"/import FILE /game 1", {std::nullopt, kGammaOnly}, 1, "",
                "a field holds a control character (0x81)", {std::nullopt, kGammaOnly},
                "C1\xC2\x81name\tg.example\t1\r\n"},
        CliCase{"ImportC1Reg", L"/import FILE", {std::nullopt, kGammaOnly}, 1, "",
                "a field holds a control character (0x81)", {std::nullopt, kGammaOnly},
                Regedit4(1, {"6000", "00", "g.example", "1", "C1\x81name"})},
        CliCase{"UnknownOption", L"/add Gamma g.example 1 /bogus", {kTwo, kTwo}, 2, "",
                "unknown option \"/bogus\"", {kTwo, kTwo}},
        CliCase{"ImportRegMerges", L"/import FILE /game 1", {kTwo, kTwo}, 0,
                "Warcraft III: 1 gateway added, 1 already there.\r\n", nullptr, {kTwo, kTwoAndGamma},
                Regedit4(1, {"6000", "00", "a.example", "-5", "Alpha", "g.example", "1", "Gamma"})},
        CliCase{"ImportTextIntoBoth", L"/import FILE", {kTwo, kGammaOnly}, 0,
                "Warcraft III Expansion Beta: 1 gateway added, 0 already there.\r\n"
                "Warcraft III: 0 gateways added, 1 already there.\r\n",
                nullptr, {kTwoAndGamma, kGammaOnly}, "Gamma\tg.example\t1\r\n"},
        CliCase{"Export", L"/export FILE", {kAlphas, kTwo}, 0, "Exported the gateways of \"Warcraft III Expansion Beta\" and \"Warcraft III\".\r\n", nullptr,
                {kAlphas, kTwo}},
        // The system's reason in words (Wine's words here).
        CliCase{"ImportMissingFile", L"/import Z:\\nonexistent\\servers.reg", {kTwo, kTwo}, 2, "",
                "can't read Z:\\nonexistent\\servers.reg: Path not found. Nothing was written.", {kTwo, kTwo}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExeCommandTest, UsageOnQuestionMark) {
    for (const wchar_t* arguments : {L"/?", L"-?", L"/list /?"}) {
        const ChildRun run = RunQuenlow(arguments);
        EXPECT_EQ(run.status, 0u);
        EXPECT_TRUE(run.out.starts_with(kUsageStart)) << run.out;
        EXPECT_NE(run.out.find("Quenlow.exe /add NAME ADDRESS TIMEZONE [/game LIST|both]"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(GameValue(0));
    EXPECT_FALSE(GameValue(1));
}

// What /export writes, /import gives back to the byte, into keys that were gone.
TEST_F(ExeCommandTest, ExportThenImportRestoresTheBytes) {
    PutGameValue(0, kAlphas);
    PutGameValue(1, kTwo);
    const ChildRun exported = RunQuenlow(WithFile(L"/export FILE", m_file));
    ASSERT_EQ(exported.status, 0u) << exported.err;
    const std::string file = ReadTestFile(m_file);
    const std::wstring header = L"\xFEFFWindows Registry Editor Version 5.00";
    ASSERT_GE(file.size(), header.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(file.data()), header.size()), header);

    DeleteGameKeys();
    // Alpha is there twice, which the checks find fault with: a restore is forced.
    const ChildRun imported = RunQuenlow(WithFile(L"/import FILE /force", m_file));
    EXPECT_EQ(imported.status, 0u) << imported.err;
    EXPECT_EQ(imported.out, "Warcraft III Expansion Beta: 3 gateways added, 0 already there.\r\n"
                            "Warcraft III: 2 gateways added, 0 already there.\r\n");
    ASSERT_TRUE(GameValue(0) && GameValue(1));
    EXPECT_EQ(GameValue(0)->bytes, kAlphas.bytes);
    EXPECT_EQ(GameValue(1)->bytes, kTwo.bytes);
    EXPECT_EQ(GameValue(1)->type, DWORD{REG_MULTI_SZ});
}

// Run outside the game's prefix, /export finds no list: a file of empty lists,
// imported into the game's prefix, would replace its real ones.
TEST_F(ExeCommandTest, ExportFromAPrefixWithoutListsWritesNothing) {
    for (const wchar_t* extension : {L"", L".txt"}) {
        const std::wstring path = m_file + extension;
        const ChildRun run = RunQuenlow(L"/export \"" + path + L"\"");
        EXPECT_EQ(run.status, 1u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Nothing was exported."), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Under Wine, Quenlow must run in the game's own prefix (WINEPREFIX)"), std::string::npos)
            << run.err;
        EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "a file was written";
        EXPECT_FALSE(GameValue(0));
        EXPECT_FALSE(GameValue(1));
    }
}

// A write keeps a backup of what it replaces first; a command that writes nothing keeps none.
TEST_F(ExeCommandTest, KeepsABackupBeforeAWriteOnly) {
    const std::optional<std::wstring> folder = BackupFolder();
    ASSERT_TRUE(folder);
    const auto newest = [&] {
        const std::vector<std::wstring> backups = ListBackups(*folder);
        return backups.empty() ? std::wstring() : backups.front();
    };
    PutGameValue(1, kTwo);
    const std::wstring before = newest();

    EXPECT_EQ(RunQuenlow(L"/add Beta b.example 8 /game 1").status, 0u);
    EXPECT_EQ(newest(), before);

    EXPECT_EQ(RunQuenlow(L"/add Gamma g.example 1 /game 1").status, 0u);
    const std::wstring backup = newest();
    ASSERT_NE(backup, before);
    // What it replaced: game 1's value as it was, before Gamma.
    const std::string file = ReadTestFile(backup);
    const RegFile reg = ReadRegFile(std::vector<unsigned char>(file.begin(), file.end()), CodePage{ToAnsiLossless, ToWide});
    const std::string stored(kTwo.bytes.begin(), kTwo.bytes.end());
    bool found = false;
    for (const RegKey& key : reg.keys)
        for (const RegValue& value : key.values)
            if (key.path.ends_with(L"\\Warcraft III")) {
                found = true;
                EXPECT_EQ(value.type, DWORD{REG_MULTI_SZ});
                EXPECT_EQ(value.data, ToUtf16Bytes(ToWide(stored)));
            }
    EXPECT_TRUE(found);
}

// What /list /utf8 prints, without a mark, /import takes back to the same bytes: UTF-8 is known by its validity.
TEST_F(ExeCommandTest, ListedGatewaysImportBackUnchanged) {
    PutGameValue(1, kLookalike);
    const ChildRun listed = RunQuenlow(L"/list /utf8");
    ASSERT_EQ(listed.status, 0u) << listed.err;
    WriteTestFile(m_file, listed.out);

    const ChildRun imported = RunQuenlow(WithFile(L"/import FILE /game 0", m_file));
    ASSERT_EQ(imported.status, 0u) << imported.err;
    ASSERT_TRUE(GameValue(0));
    EXPECT_EQ(GameValue(0)->bytes, kLookalike.bytes);
}

// Standard output that can't be written is a failure: 1 when nothing was
// written, 3 when the change was made all the same.
TEST_F(ExeCommandTest, OutputThatCannotBeWrittenFails) {
    PutGameValue(1, kTwo);
    const ChildRun listed = RunQuenlow(L"/list", {.outputClosed = true});
    EXPECT_EQ(listed.status, 1u) << listed.err;
    EXPECT_EQ(listed.err, "Quenlow: the output could not be written to standard output.\r\n");

    const ChildRun added = RunQuenlow(L"/add Gamma g.example 1 /game 1", {.outputClosed = true});
    EXPECT_EQ(added.status, 3u) << added.err;
    EXPECT_EQ(added.err, "Quenlow: the change was made, but what it did could not be written to standard output.\r\n");
    ASSERT_TRUE(GameValue(1));
    EXPECT_EQ(GameValue(1)->bytes, kTwoAndGamma.bytes);
}

// A cmd script reads /list's names with for /f and hands them back to
// /remove: each comes back as the name it was, letters of the code page too.
TEST_F(ExeCommandTest, CmdForLoopOverListRemovesWhatItLists) {
    PutGameValue(0, Multi({"6000", "00", "c.example", "-1", "Caf\xE9 Server", "a.example", "-5", "Alpha",
                           "e.example", "-1", "Europa (S\xFC" "d)"}));
    PutGameValue(1, kCafe);
    const std::wstring script = TestFilePath(L"quenlow-for-loop.cmd");
    WriteTestFile(script, "@echo off\r\n"
                          "for /f \"tokens=1 delims=\t\" %%a in ('Quenlow.exe /list /game 0') do "
                          "Quenlow.exe /remove \"%%a\" /game 0\r\n"
                          "Quenlow.exe /remove Alpha /game 0\r\n"
                          "exit /b %errorlevel%\r\n");
    const ChildRun run = RunQuenlow(L"/c \"" + script + L"\"", {.exe = L"cmd.exe", .folder = QuenlowFolder()});
    DeleteFileW(script.c_str());

    // The last /remove finds the name gone, as reg delete would, and the script says so.
    EXPECT_EQ(run.status, 1u) << run.err;
    EXPECT_EQ(run.out, "\"Warcraft III Expansion Beta\": removed 1 gateway named Caf\xE9 Server.\r\n"
                       "\"Warcraft III Expansion Beta\": removed 1 gateway named Alpha.\r\n"
                       "\"Warcraft III Expansion Beta\": removed 1 gateway named Europa (S\xFC" "d).\r\n");
    EXPECT_EQ(run.err, "Quenlow: nothing was written: \"Warcraft III Expansion Beta\" has no gateway named Alpha.\r\n");
    ASSERT_TRUE(GameValue(0));
    EXPECT_EQ(GameValue(0)->bytes, Multi({"6000", "00"}).bytes);
    EXPECT_EQ(GameValue(1)->bytes, kCafe.bytes);
}

// Started from a console, redirected output is in that console's code page,
// the one its cmd reads (437 here, the prefix's OEM one), and a name that code
// page lacks is refused rather than printed as "?".
TEST_F(ExeCommandTest, RedirectedFromAConsoleInItsCodePage) {
    const ChildOptions inAConsole{.exe = L"cmd.exe", .flags = CREATE_NO_WINDOW, .folder = QuenlowFolder()};
    PutGameValue(1, kCafe);
    ChildRun run = RunQuenlow(L"/c Quenlow.exe /list", inAConsole);
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(run.out, "Caf\x82 Server\tc.example\t-1\r\nEuropa (S\x81" "d)\te.example\t-1\r\n");

    // The euro sign is the ANSI code page's 0x80, and has no place in 437.
    const RawValue euro = Multi({"6000", "00", "e.example", "-1", "\x80uro"});
    PutGameValue(1, euro);
    run = RunQuenlow(L"/c Quenlow.exe /list", inAConsole);
    EXPECT_EQ(run.status, 1u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("the code page of standard output (437) can't hold, so nothing is printed; with /utf8"),
              std::string::npos)
        << run.err;

    run = RunQuenlow(L"/c Quenlow.exe /list /utf8", inAConsole);
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(run.out, "\xE2\x82\xACuro\te.example\t-1\r\n");
    EXPECT_EQ(GameValue(1)->bytes, euro.bytes);
}

// A failure that escapes every handler ends the run with a line and a failure status, never a box.
TEST_F(ExeCommandTest, EscapedFailureEndsWithALineNotABox) {
    const ChildRun run = RunQuenlow(L"/list", {.exe = BuiltProgram(ESCAPE_EXE), .waitMs = 20000});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.err, "Quenlow: an unexpected error occurred\r\n");
    EXPECT_EQ(run.out, "");
}

// Import reads through the one file reader, which refuses a file past its cap unread.
TEST_F(ExeCommandTest, ImportRefusesAFileTooLargeToHoldGateways) {
    PutGameValue(1, kTwo);
    {
        HANDLE file = CreateFileW(m_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = 16 * 1024 * 1024 + 1;
        EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }
    const ChildRun run = RunQuenlow(WithFile(L"/import FILE", m_file));
    EXPECT_EQ(run.status, 2u);
    EXPECT_NE(run.err.find("bytes, more than the 16,777,216 that a file of gateways can be. Nothing was written."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(GameValue(1)->bytes, kTwo.bytes);
    EXPECT_FALSE(GameValue(0));
}

// Quenlow processes take turns to save: of /add commands run all at once, every one that exits 0 is stored.
TEST_F(ExeCommandTest, ConcurrentAddsAreAllStored) {
    PutGameValue(1, kTwo);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                             nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    std::vector<HANDLE> processes;
    for (int pair = 0; pair < 20; ++pair) {
        for (const char* side : {"A", "B"}) {
            names.push_back(side + std::to_string(pair));
            const std::string name = names.back();
            std::wstring commandLine = L"\"" + BuiltProgram(QUENLOW_EXE) + L"\" /add " +
                                       std::wstring(name.begin(), name.end()) + L" s.example 1 /game 1";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = nul;
            startup.hStdError = nul;
            PROCESS_INFORMATION process{};
            ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                       &startup, &process));
            CloseHandle(process.hThread);
            processes.push_back(process.hProcess);
        }
    }
    for (std::size_t i = 0; i < processes.size(); ++i) {
        EXPECT_EQ(WaitForSingleObject(processes[i], 120000), WAIT_OBJECT_0);
        DWORD status = 99;
        GetExitCodeProcess(processes[i], &status);
        EXPECT_EQ(status, 0u) << names[i];
        CloseHandle(processes[i]);
    }
    CloseHandle(nul);

    const std::optional<RawValue> stored = GameValue(1);
    ASSERT_TRUE(stored);
    std::vector<std::string> strings;
    for (auto at = stored->bytes.begin(); at < stored->bytes.end();) {
        const auto end = std::find(at, stored->bytes.end(), '\0');
        strings.emplace_back(at, end);
        at = end + 1;
    }
    for (const std::string& name : names)
        EXPECT_EQ(std::count(strings.begin(), strings.end(), name), 1) << name;
}

}  // namespace
