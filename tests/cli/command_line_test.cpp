// Quenlow.exe with arguments, run as a child process the way an install script runs it:
// exit status, what it prints, and the game keys' exact bytes afterwards.

#include "ansi_text.h"
#include "backup.h"
#include "command_line.h"
#include "gateway_value.h"
#include "gateways.h"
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
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, GetGameInfo(nGame).keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, kGatewayValueName, 0, value.type, value.bytes.data(),
                             static_cast<DWORD>(value.bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::optional<RawValue> GameValue(int nGame) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GetGameInfo(nGame).keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value{REG_NONE, std::vector<BYTE>(1 << 16)};
    DWORD size = static_cast<DWORD>(value.bytes.size());
    const LONG error = RegQueryValueExA(key, kGatewayValueName, nullptr, &value.type, value.bytes.data(), &size);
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
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + std::string(GetGameInfo(nGame).keyPath) +
                       "]\r\n\"Battle.net Gateways\"=hex(7):";
    const char* digits = "0123456789abcdef";
    const std::vector<BYTE> bytes = MultiString(strings);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += i ? "," : "";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text + "\r\n";
}

std::wstring ExePath() {
    std::string path = QUENLOW_EXE;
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

// Runs Quenlow.exe with this command line after the program's name, its
// standard output and error into pipes.
ChildRun RunQuenlow(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    // Large enough that the child never waits on a full pipe before the test reads.
    EXPECT_TRUE(CreatePipe(&outRead, &outWrite, &inherit, 1 << 20));
    EXPECT_TRUE(CreatePipe(&errRead, &errWrite, &inherit, 1 << 20));
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring commandLine = L"\"" + ExePath() + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    ChildRun run;
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                       &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    EXPECT_TRUE(started) << "CreateProcessW failed: " << GetLastError();
    if (started) {
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "Quenlow.exe did not end";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    run.out = ReadAll(outRead);
    run.err = ReadAll(errRead);
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

RawValue Multi(const std::vector<std::string>& strings) {
    return RawValue{REG_MULTI_SZ, MultiString(strings)};
}

using Games = std::array<std::optional<RawValue>, kGameCount>;

const RawValue kTwo = Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta"});
const RawValue kTwoAndGamma = Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta",
                                     "g.example", "1", "Gamma"});
// Another tool's headers, kept as they are.
const RawValue kAlphas = Multi({"7000", "01", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "c.example",
                                "3", "Alpha"});
const RawValue kBetaOnly = Multi({"7000", "01", "b.example", "8", "Beta"});
// A game missing before a save is created with an empty list, as "Save and Exit" creates it.
const RawValue kEmpty = Multi({"6000", "00"});
const RawValue kGammaOnly = Multi({"6000", "00", "g.example", "1", "Gamma"});

RawValue WellFormed(std::size_t size) {
    int gateways;
    return RawValue{REG_MULTI_SZ, WellFormedValue(size, gateways)};
}
const RawValue kNearlyFull = WellFormed(kGatewayValueLimit - 10);
const RawValue kTooLargeToRead = WellFormed(kGatewayValueLimit + 500);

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

class CommandLineTest : public ::testing::TestWithParam<CliCase> {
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

TEST_P(CommandLineTest, ExitStatusOutputAndStoredBytes) {
    const CliCase& c = GetParam();
    for (int nGame = 0; nGame < kGameCount; ++nGame)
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
    for (int nGame = 0; nGame < kGameCount; ++nGame) {
        const std::optional<RawValue> stored = GameValue(nGame);
        ASSERT_EQ(stored.has_value(), c.after[nGame].has_value()) << "game " << nGame;
        if (stored) {
            EXPECT_EQ(stored->type, c.after[nGame]->type) << "game " << nGame;
            EXPECT_EQ(stored->bytes, c.after[nGame]->bytes) << "game " << nGame;
        }
    }
}

const std::string kUsageStart = "Quenlow edits the Battle.net gateway lists of Warcraft III.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CliCase{"AddNew", L"/add Gamma g.example 1 /game 1", {kTwo, kTwo}, 0,
                "\"Warcraft III\": added Gamma.\n", nullptr, {kTwo, kTwoAndGamma}},
        CliCase{"AddToBothByDefault", L"-ADD Gamma g.example 1", {kTwo, kTwo}, 0,
                "\"Warcraft III Expansion Beta\": added Gamma.\n\"Warcraft III\": added Gamma.\n", nullptr,
                {kTwoAndGamma, kTwoAndGamma}},
        CliCase{"AddExisting", L"/add Beta b.example 8", {kTwo, kTwoAndGamma}, 0,
                "\"Warcraft III Expansion Beta\" has Beta already.\n\"Warcraft III\" has Beta already.\n", nullptr,
                {kTwo, kTwoAndGamma}},
        // Same name, another address: a gateway of its own.
        CliCase{"AddSameNameElsewhere", L"/add Gamma g.example 2 /game 0", {kGammaOnly, std::nullopt}, 0,
                "\"Warcraft III Expansion Beta\": added Gamma.\n", nullptr,
                {Multi({"6000", "00", "g.example", "1", "Gamma", "g.example", "2", "Gamma"}), std::nullopt}},
        CliCase{"AddPastTheLimit", L"/add Gamma g.example 1", {kTwo, kNearlyFull}, 1, "",
                "would need 10,008 bytes, but the game reads at most 10,000", {kTwo, kNearlyFull}},
        CliCase{"AddOutsideTheCodePage", L"/add \x0416 g.example 1", {kTwo, std::nullopt}, 1, "",
                "the name holds characters that this system's code page can't store", {kTwo, std::nullopt}},
        CliCase{"AddEmptyField", L"/add Gamma \"\" 1", {kTwo, kTwo}, 1, "", "the address is empty", {kTwo, kTwo}},
        CliCase{"AddToUnreadable", L"/add Gamma g.example 1", {kTwo, kTooLargeToRead}, 1, "",
                "the stored gateways of \"Warcraft III\" can't be read (they take 10,500 bytes",
                {kTwo, kTooLargeToRead}},
        CliCase{"AddToMissingKey", L"/add \"Gamma Land\" \"g.example:6112\" 1 /GAME 1", {}, 0,
                "\"Warcraft III\": added Gamma Land.\n", nullptr,
                {std::nullopt, Multi({"6000", "00", "g.example:6112", "1", "Gamma Land"})}},
        CliCase{"Remove", L"/remove Alpha", {kAlphas, kTwo}, 0,
                "\"Warcraft III Expansion Beta\": removed 2 gateways named Alpha.\n"
                "\"Warcraft III\": removed 1 gateway named Alpha.\n",
                nullptr, {kBetaOnly, Multi({"6000", "00", "b.example", "8", "Beta"})}},
        CliCase{"RemoveAbsent", L"/remove Zulu /game 0", {kTwo, std::nullopt}, 0,
                "\"Warcraft III Expansion Beta\" has no gateway named Zulu.\n", nullptr, {kTwo, std::nullopt}},
        CliCase{"ListGame1ByDefault", L"/list", {kTwo, kAlphas}, 0,
                "Alpha\ta.example\t-5\r\nBeta\tb.example\t8\r\nAlpha\tc.example\t3\r\n", nullptr, {kTwo, kAlphas}},
        CliCase{"ListGame0", L"-list -game 0", {kGammaOnly, kAlphas}, 0, "Gamma\tg.example\t1\r\n", nullptr,
                {kGammaOnly, kAlphas}},
        CliCase{"ListMissing", L"/list", {}, 0, "", nullptr, {}},
        CliCase{"ListBothIsAUsageError", L"/list /game both", {kTwo, kTwo}, 2, "", "/list takes /game 0 or /game 1",
                {kTwo, kTwo}},
        CliCase{"UnknownOption", L"/add Gamma g.example 1 /bogus", {kTwo, kTwo}, 2, "",
                "unknown option \"/bogus\"", {kTwo, kTwo}},
        CliCase{"MissingOperands", L"/add Gamma g.example", {kTwo, kTwo}, 2, "", "/add needs 3 arguments",
                {kTwo, kTwo}},
        CliCase{"ImportRegMerges", L"/import FILE /game 1", {kTwo, kTwo}, 0,
                "Warcraft III: 1 gateway added, 1 already there.\n", nullptr, {kTwo, kTwoAndGamma},
                Regedit4(1, {"6000", "00", "a.example", "-5", "Alpha", "g.example", "1", "Gamma"})},
        // The file's list is for game 1 only: /game 0 leaves it out.
        CliCase{"ImportRegOtherGame", L"/import FILE /game 0", {kTwo, kTwo}, 1, "",
                "nothing to import", {kTwo, kTwo}, Regedit4(1, {"6000", "00", "g.example", "1", "Gamma"})},
        CliCase{"ImportTextIntoBoth", L"/import FILE", {kTwo, kGammaOnly}, 0,
                "Warcraft III Expansion Beta: 1 gateway added, 0 already there.\n"
                "Warcraft III: 0 gateways added, 1 already there.\n",
                nullptr, {kTwoAndGamma, kGammaOnly}, "Gamma\tg.example\t1\r\n"},
        CliCase{"ImportPastTheLimit", L"/import FILE /game 1", {kTwo, kNearlyFull}, 1, "",
                "the list would grow past the 10,000 bytes", {kTwo, kNearlyFull}, "Gamma\tg.example\t1\r\n"},
        CliCase{"ImportMalformed", L"/import FILE", {kTwo, kTwo}, 2, "", ", line 2: not a .reg file", {kTwo, kTwo},
                "Gamma\tg.example\t1\r\nDelta\td.example\r\n"},
        CliCase{"Export", L"/export FILE", {kAlphas, kTwo}, 0, "Exported the gateways of both games.\n", nullptr,
                {kAlphas, kTwo}},
        CliCase{"ExportUnreadable", L"/export FILE", {kTwo, kTooLargeToRead}, 1, "", "can't be exported",
                {kTwo, kTooLargeToRead}},
        CliCase{"ImportMissingFile", L"/import Z:\\nonexistent\\servers.reg", {kTwo, kTwo}, 2, "",
                "can't open Z:\\nonexistent\\servers.reg", {kTwo, kTwo}},
        CliCase{"BadGame", L"/remove Alpha /game 2", {kTwo, kTwo}, 2, "", "/game takes 0, 1 or both",
                {kTwo, kTwo}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, UsageOnQuestionMark) {
    for (const wchar_t* arguments : {L"/?", L"-?", L"/list /?"}) {
        const ChildRun run = RunQuenlow(arguments);
        EXPECT_EQ(run.status, 0u);
        EXPECT_TRUE(run.out.starts_with(kUsageStart)) << run.out;
        EXPECT_NE(run.out.find("Quenlow.exe /add NAME ADDRESS TIMEZONE [/game 0|1|both]"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_FALSE(GameValue(0));
    EXPECT_FALSE(GameValue(1));
}

// What /export writes, /import gives back to the byte, into keys that were gone.
TEST_F(CommandLineTest, ExportThenImportRestoresTheBytes) {
    PutGameValue(0, kAlphas);
    PutGameValue(1, kTwo);
    const ChildRun exported = RunQuenlow(WithFile(L"/export FILE", m_file));
    ASSERT_EQ(exported.status, 0u) << exported.err;
    const std::string file = ReadTestFile(m_file);
    const std::wstring header = L"\xFEFFWindows Registry Editor Version 5.00";
    ASSERT_GE(file.size(), header.size() * 2);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(file.data()), header.size()), header);

    DeleteGameKeys();
    const ChildRun imported = RunQuenlow(WithFile(L"/import FILE", m_file));
    EXPECT_EQ(imported.status, 0u) << imported.err;
    EXPECT_EQ(imported.out, "Warcraft III Expansion Beta: 3 gateways added, 0 already there.\n"
                            "Warcraft III: 2 gateways added, 0 already there.\n");
    ASSERT_TRUE(GameValue(0) && GameValue(1));
    EXPECT_EQ(GameValue(0)->bytes, kAlphas.bytes);
    EXPECT_EQ(GameValue(1)->bytes, kTwo.bytes);
    EXPECT_EQ(GameValue(1)->type, DWORD{REG_MULTI_SZ});
}

// A write keeps a backup of what it replaces first; a command that writes nothing keeps none.
TEST_F(CommandLineTest, KeepsABackupBeforeAWriteOnly) {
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

struct SplitCase {
    const wchar_t* line;
    std::vector<std::wstring> args;
};

TEST(SplitCommandLineTest, FollowsTheRuntimesQuotingRules) {
    const SplitCase cases[] = {
        {L"Quenlow.exe", {L"Quenlow.exe"}},
        {L"\"C:\\Program Files\\Quenlow.exe\" /list", {L"C:\\Program Files\\Quenlow.exe", L"/list"}},
        // The program's name keeps its backslashes, even before a quote.
        {L"C:\\q\\Quenlow.exe  \t a\tb ", {L"C:\\q\\Quenlow.exe", L"a", L"b"}},
        {L"q \"Gamma Land\" \"\" x", {L"q", L"Gamma Land", L"", L"x"}},
        {L"q a\\\\b \"c\\\\\" d", {L"q", L"a\\\\b", L"c\\", L"d"}},
        {L"q a\\\"b \"c\\\"d\"", {L"q", L"a\"b", L"c\"d"}},
        {L"q a\\\\\\\"b", {L"q", L"a\\\"b"}},
        {L"q \"a\"\"b\" c", {L"q", L"a\"b", L"c"}},
        {L"q ab\"c d\"e", {L"q", L"abc de"}},
        {L"q \"unclosed arg", {L"q", L"unclosed arg"}},
        {L"q trailing\\", {L"q", L"trailing\\"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << std::string(c.line, c.line + wcslen(c.line));
}

}  // namespace
