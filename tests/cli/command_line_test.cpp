// The commands as a script gives them, run in this process against the
// registry sandbox, files kept in memory and an output that can fail: exit
// status, what is printed, and each game's stored bytes afterwards.

#include "command_line.h"
#ifdef _WIN32
#include "command_line_win.h"
#endif
#include "gateway_files.h"
#include "gateway_value.h"
#include "gateways.h"
#include "latin1_code_page.h"
#include "own_save_turn.h"
#include "reg_file.h"
#include "registry_sandbox.h"
#ifndef _WIN32
#include "registry_standin.h"
#endif
#include "stored_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Wraps strings as a stored multi-string value. The two headers come first, then address, timezone
// and name for each gateway. The command line and the text files put the name first, so a row's
// arguments and its stored strings differ in order.
RawValue Multi(const std::vector<std::string>& strings) {
    return RawValue{REG_MULTI_SZ, MultiString(strings)};
}

// One a list, from list 0 on; lists past the end are not stored.
using Games = std::vector<std::optional<RawValue>>;

// The usual starting list. The second header is the 1-based place of the gateway the game starts
// on, and "00" marks none, so a test that expects a mark has to use another list or set one.
const RawValue kTwo = Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta"});
// What /add leaves of kTwo: the new gateway goes after those already there, and both headers stay
// as they were.
const RawValue kTwoAndGamma =
    Multi({"6000", "00", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "g.example", "1", "Gamma"});
// Another tool's headers, kept as they are.
const RawValue kAlphas =
    Multi({"7000", "01", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "c.example", "3", "Alpha"});
// What is left of kAlphas without its Alphas: the marked first one went, so none is marked.
const RawValue kBetaOnly = Multi({"7000", "00", "b.example", "8", "Beta"});
// As a community's installer leaves it: its server, the second, is the one the game starts on.
const RawValue kBetaMarked = Multi({"1001", "02", "a.example", "-5", "Alpha", "b.example", "8", "Beta"});
// Headers without a gateway: a list that is stored but empty. Commands write to it like any list,
// and it is also what remains when /remove takes the last gateway.
const RawValue kEmpty = Multi({"6000", "00"});
// Paired with kTwo, this lets one command meet Gamma in one list and miss it in the other, which
// shows that each list is judged by itself.
const RawValue kGammaOnly = Multi({"6000", "00", "g.example", "1", "Gamma"});
// Code-page bytes that also read as UTF-8 ("Ã©" is "é" in UTF-8).
// As another tool may write it: Xray's timezone is empty, so the list reads as Alpha alone.
const RawValue kPartial =
    Multi({"6000", "00", "a.example", "1", "Alpha", "x.example", "", "Xray", "b.example", "2", "Bravo"});
// Stored, the name begins with the bytes C3 A9, two Latin-1 characters. Printed as UTF-8, each is
// encoded for itself: C3 becomes C3 83 and A9 becomes C2 A9, the four bytes that ListLookalike
// expects.
const RawValue kLookalike = Multi({"6000", "00", "q.example", "-1", "\xC3\xA9quipe"});
// Values under the gateways' name that hold no list: never written over unasked.
const RawValue kNumber{REG_DWORD, {5, 0, 0, 0}};
// One string where a list has at least two headers. The rows that store this value expect a
// refusal and the same type and bytes afterwards.
const RawValue kHello{REG_SZ, {'h', 'e', 'l', 'l', 'o', 0}};
const RawValue kDwordZero{REG_DWORD, {0, 0, 0, 0}};
// The bytes split as a multi-string would, into two strings where the headers belong. The row
// still expects a refusal, so splitting into strings can't be the whole test for a list.
const RawValue kDwordOfDigits{REG_DWORD, {0x31, 0x00, 0x32, 0x00}};  // reads as "1", "2"
// Two strings, as many as there are headers, so counting strings doesn't tell a list either. The
// tests of the classic lists load a list typed REG_SZ, so the type by itself doesn't rule this
// value out.
const RawValue kHelloWorld{REG_SZ, {'h', 'e', 'l', 'l', 'o', 0, 'w', 'o', 'r', 'l', 'd', 0}};
// A single NUL, which reads as one empty string and no more.
const RawValue kOneNul{REG_SZ, {0}};
// The value exists but has no bytes. That differs from a missing value, which /add fills with a
// new list; here /add has to refuse.
const RawValue kNoBytes{REG_BINARY, {}};
// The gateway after the headers is well formed, so it is the control characters in the headers
// that make this no list.
const RawValue kControlHeaders = Multi({"\x01\x07hdr", "\x1b", "a.example", "1", "A"});
// The stored spelling is "Realm", and the rows ask for "REALM" and "realm". /set finds the gateway
// by either case and then writes the name as it was given, so "Realm" becomes "REALM" in the
// stored bytes.
const RawValue kRealm = Multi({"6000", "00", "r.example", "1", "Realm"});

// WellFormedValue also reports how many gateways it made. Only the size matters to the rows here,
// since the expected messages quote byte counts.
RawValue WellFormed(std::size_t size) {
    int gateways;
    return RawValue{REG_MULTI_SZ, WellFormedValue(size, gateways)};
}
// 9,990 bytes, 10 below the limit of 10,000. Gamma needs 18 more: 10 for "g.example", 2 for "1"
// and 6 for "Gamma", each with its NUL. The sum is the 10,008 bytes that AddPastTheLimit finds in
// the message.
const RawValue kNearlyFull = WellFormed(kGatewayValueLimit - 10);
// 10,500 bytes: past what can be read, so the value exists but its gateways stay unknown. Commands
// have to refuse it and quote that size, since treating it as missing would write over it.
const RawValue kTooLargeToRead = WellFormed(kGatewayValueLimit + 500);

// The UTF-8 byte-order mark. An exported text file begins with it, while /list prints the same
// lines without it.
const std::string kBom = "\xEF\xBB\xBF";

std::vector<unsigned char> Bytes(std::string_view text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A REGEDIT4 file that sets one game's value to these strings, as code-page bytes.
std::string Regedit4(int nGame, const std::vector<std::string>& strings) {
    // The key path is what ties a .reg file to a list. ImportRegOtherGame builds a file for list 1
    // and imports it into list 0, and since the path doesn't match, nothing is left to import.
    return Regedit4File(GameList(nGame).keyPath, strings);
}

// Standard output and error kept in memory as UTF-8; either can refuse to be
// written, and standard output can stand for one in US-ASCII, until /utf8.
class TestSink : public OutputSink {
public:
    // Text is kept as UTF-8 in either case, so this changes just what CodePageLacking answers, and
    // lets a test see that /utf8 was obeyed.
    void UseUtf8() override { utf8 = true; }
    // Answers with the code page that can't hold `text`, or with nothing when the text can go out.
    // A command has to ask before it prints, because Out itself takes any text.
    std::optional<unsigned> CodePageLacking(std::wstring_view text) const override {
        // Three ways to pass: the sink isn't narrow, /utf8 was given, or each character is below
        // 0x80. "Alpha" passes on a narrow sink; "Café" doesn't, as its é is 0xE9.
        if (!asciiOnly || utf8 || std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; }))
            return std::nullopt;
        // The number of US-ASCII, which the refusal quotes to the user.
        return 20127;
    }
    // When output fails, the text is dropped before anything is appended, so `out` stays empty and
    // the caller learns of the failure from the return value alone.
    bool Out(std::wstring_view text) override {
        if (m_outFails)
            return false;
        out += ToUtf8(text);
        return true;
    }
    // Succeeds even after FailOut, so that a test can read the message about standard output
    // having failed.
    bool Err(std::wstring_view text) override {
        err += ToUtf8(text);
        return true;
    }
    // Holds for the rest of the sink's life; assigning a fresh TestSink ends it, along with the
    // collected text and both flags.
    void FailOut() { m_outFails = true; }

    std::string out;
    std::string err;
    bool asciiOnly = false;
    bool utf8 = false;

private:
    bool m_outFails = false;
};

// Files in memory, and a backup that can be refused.
struct TestSystem {
    // Paths are matched exactly, case included, so a test has to look a file up under the spelling
    // it gave the command.
    std::map<std::wstring, std::vector<unsigned char>> files;
    std::optional<std::wstring> backupRefusal;
    // Counts the attempts, refused ones too, since the count goes up before the refusal is
    // returned.
    int backups = 0;

    // The callbacks hold `this`, so the TestSystem has to outlive what it returns. The
    // CommandSystem comes by value: a test can replace its lock or its readFile for one run, and
    // the next Get starts from the usual ones, while files and backup count are shared.
    CommandSystem Get() {
        return CommandSystem{
            Latin1CodePage(),
            [this](const std::wstring& path, std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
                // Looks the path up with find, because operator[] would create an empty file for a
                // missing one. Both file callbacks return nothing on success and the system's
                // message on failure; the commands quote that message after the path.
                const auto file = files.find(path);
                if (file == files.end())
                    return L"The system cannot find the file specified.";
                bytes = file->second;
                return std::nullopt;
            },
            [this](const std::wstring& path, const std::vector<unsigned char>& bytes) -> std::optional<std::wstring> {
                // Any path below this folder stands for one that can't be written. The check comes
                // before the map is touched, so a refused write leaves no file behind.
                if (path.starts_with(L"Z:\\readonly\\"))
                    return L"Access is denied";
                files[path] = bytes;
                return std::nullopt;
            },
            [this](const StoredValues&, const std::vector<BackupList>&) -> BackupKept {
                // The stored values aren't looked at: the tests ask whether a backup was sought
                // and what a refusal leads to. Its contents are not checked here.
                ++backups;
                // An unset refusal means that the backup was kept. Once a test sets it, a command
                // that would write has to stop and pass the text on.
                return {L"", backupRefusal};
            },
            &OwnSaveTurn(),
        };
    }
};

// Registry, files and output live as long as one test and carry over from one Run to the next.
// Output is appended to, so a test that runs several commands resets m_output, or clears the
// stream it compares, before it checks a whole text.
class CommandLineTest : public ::testing::Test {
protected:
    // An empty entry is skipped, not deleted: whatever that list held stays. A test can therefore
    // put a value in by other means first and then call Store for the other lists, as the one with
    // the lossy list does.
    void Store(const Games& games) {
        for (int nGame = 0; nGame < static_cast<int>(games.size()); ++nGame)
            if (games[nGame])
                m_registry.PutValue(GameList(nGame), games[nGame]->type, games[nGame]->bytes);
    }
    // Compares every list of the table, not just those named: lists past the end of `games` have
    // to be missing. A command on Warcraft III's lists that also created a classic list would fail
    // here. Type and bytes are both compared, so a value rewritten under another type is noticed.
    void ExpectStored(const Games& games) {
        for (int nGame = 0; nGame < ListTable::Games().Count(); ++nGame) {
            const std::optional<RawValue> expected =
                nGame < static_cast<int>(games.size()) ? games[nGame] : std::nullopt;
            const std::optional<RawValue> stored = m_registry.GetValue(GameList(nGame));
            // Stops this list's comparison before a value that isn't there is used. As with any
            // ASSERT in a helper, it leaves just this function, and the calling test goes on.
            ASSERT_EQ(stored.has_value(), expected.has_value()) << "game " << nGame;
            if (stored) {
                EXPECT_EQ(stored->type, expected->type) << "game " << nGame;
                EXPECT_EQ(stored->bytes, expected->bytes) << "game " << nGame;
            }
        }
    }
    // The arguments come without the program's name. Each run gets a new CommandSystem over the
    // same files, so what one command exports the next can import.
    int Run(std::vector<std::wstring> args) { return RunCommand(args, m_system.Get(), m_output); }

    RegistrySandbox m_registry;
    TestSystem m_system;
    TestSink m_output;
};

// One row of the table below. Statuses are 0 for done, 1 for refused and 2 for a usage error. The
// lists are given from list 0, Warcraft III Expansion Beta, then list 1, Warcraft III. Rows are
// filled by position, so a new member belongs at the end with a default, as `file` has; put
// elsewhere, it would shift the values of every row.
struct CliCase {
    const char* name;
    std::vector<std::wstring> args;
    Games before;
    int status;
    std::string out;  // the whole of standard output
    const char* err;  // found in standard error; null: nothing there
    Games after;
    std::string file = {};  // the bytes of FILE, when the case gives one
};

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in testing::Test a second time, beside the one CommandLineTest already has.
class CommandTableTest : public CommandLineTest, public ::testing::WithParamInterface<CliCase> {};
// GoogleTest finds this by its name and the parameter's type when it reports a case. Without it, a
// failing row would be shown as the raw bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs one row from stored lists to stored lists. A refused command is held to the same final
// check as a successful one, which is how the rows show that a refusal changed nothing.
TEST_P(CommandTableTest, ExitStatusOutputAndStoredBytes) {
    const CliCase& c = GetParam();
    Store(c.before);
    // An empty string means that FILE doesn't exist, so a row can't stand for a file of no bytes.
    // The export rows rely on this: they name FILE as the place to write.
    if (!c.file.empty())
        m_system.files[L"FILE"] = std::vector<unsigned char>(c.file.begin(), c.file.end());

    // Expected, not asserted: when the status is wrong, the output and the stored bytes below are
    // still compared, and they usually tell why.
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(m_output.out, c.out);
    // A text is searched for, so a row can give just the telling part of a long message. Null is
    // stricter: any word on standard error fails the row, stray warnings included.
    if (c.err)
        EXPECT_NE(m_output.err.find(c.err), std::string::npos) << m_output.err;
    else
        EXPECT_EQ(m_output.err, "");
    ExpectStored(c.after);
}

// Without /game, the commands that write take lists 0 and 1, while /list and /default without a
// name read list 1. The mark follows its gateway: in RemoveBeforeTheMark it is "02" for Beta, and
// with Alpha gone Beta is first, so "01" is stored. In Remove the marked Alpha itself goes, and
// "01" becomes "00". The function at the end makes each row's name the test's name, so names have
// to be unique and hold letters, digits and underscores alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTableTest,
    ::testing::Values(
        CliCase{"AddNew", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, {kTwo, kTwo}, 0,
                "\"Warcraft III\": added Gamma.\r\n", nullptr, {kTwo, kTwoAndGamma}},
        CliCase{"AddToBothByDefault", {L"-ADD", L"Gamma", L"g.example", L"1"}, {kTwo, kTwo}, 0,
                "\"Warcraft III Expansion Beta\": added Gamma.\r\n\"Warcraft III\": added Gamma.\r\n", nullptr,
                {kTwoAndGamma, kTwoAndGamma}},
        CliCase{"AddExisting", {L"/add", L"Beta", L"b.example", L"8"}, {kTwo, kTwoAndGamma}, 0,
                "\"Warcraft III Expansion Beta\" has Beta already.\r\n\"Warcraft III\" has Beta already.\r\n", nullptr,
                {kTwo, kTwoAndGamma}},
        // Printed in UTF-8, stored in the code page.
        CliCase{"AddOutsideAscii", {L"/add", L"\xC9quipe", L"q.example", L"-1", L"/game", L"0"}, {kEmpty, kEmpty}, 0,
                "\"Warcraft III Expansion Beta\": added \xC3\x89quipe.\r\n", nullptr,
                {Multi({"6000", "00", "q.example", "-1", "\xC9quipe"}), kEmpty}},
        // Same name, other texts: the script likely means /set; /force adds a second one.
        CliCase{"AddSameNameRefused", {L"/add", L"Gamma", L"g.example", L"2", L"/game", L"0"},
                {kGammaOnly, std::nullopt}, 1, "",
                "Quenlow: nothing was written: \"Warcraft III Expansion Beta\": Another gateway of this list is named "
                "\"Gamma\" too: the game shows both under one name. /set replaces that gateway; /force adds this one "
                "beside it.\r\n",
                {kGammaOnly, std::nullopt}},
        CliCase{"AddSameNameForced", {L"/add", L"Gamma", L"g.example", L"2", L"/game", L"0", L"/force"},
                {kGammaOnly, std::nullopt}, 0, "\"Warcraft III Expansion Beta\": added Gamma.\r\n", nullptr,
                {Multi({"6000", "00", "g.example", "1", "Gamma", "g.example", "2", "Gamma"}), std::nullopt}},
        // Refused in one game, written in none.
        CliCase{"AddSameNameInOneGame", {L"/add", L"Gamma", L"g.example", L"2"}, {kTwo, kGammaOnly}, 1, "",
                "\"Warcraft III\": Another gateway of this list is named \"Gamma\" too", {kTwo, kGammaOnly}},
        // The game counts hours west of Greenwich: 8 for the U.S. west coast, -1 for central Europe.
        CliCase{"AddSignedTimezones", {L"-add", L"Europe", L"10.0.0.1:6112", L"-1", L"/game", L"0"},
                {kEmpty, std::nullopt}, 0, "\"Warcraft III Expansion Beta\": added Europe.\r\n", nullptr,
                {Multi({"6000", "00", "10.0.0.1:6112", "-1", "Europe"}), std::nullopt}},
        CliCase{"AddTimezoneNotWhole", {L"/add", L"Two", L"two.example.net", L"abc"}, {kTwo, kTwo}, 1, "",
                "Timezone \"abc\" is not a whole number of hours: the game may not list this server. /force writes "
                "it all the same.",
                {kTwo, kTwo}},
        CliCase{"AddTimezoneOutOfRange", {L"/add", L"Two", L"two.example.net", L"+25"}, {kTwo, kTwo}, 1, "",
                "Timezone \"+25\" is outside -14 to 12 hours", {kTwo, kTwo}},
        CliCase{"AddAddressWithBlanks", {L"/add", L"Two", L"fresh example net", L"1"}, {kTwo, kTwo}, 1, "",
                "Address \"fresh example net\" holds blanks", {kTwo, kTwo}},
        CliCase{"AddAddressNotAHost", {L"/add", L"Two", L"two_example!", L"1"}, {kTwo, kTwo}, 1, "",
                "Address \"two_example!\" is not a host name or an IPv4 address", {kTwo, kTwo}},
        CliCase{"AddForced", {L"/add", L"Two", L"two.example.net", L"UTC+1", L"/FORCE", L"/game", L"1"},
                {kTwo, kEmpty}, 0, "\"Warcraft III\": added Two.\r\n", nullptr,
                {kTwo, Multi({"6000", "00", "two.example.net", "UTC+1", "Two"})}},
        // /set: the gateway of that name changes in place, or is added.
        CliCase{"SetReplacesInPlace", {L"/set", L"Alpha", L"z.example", L"3", L"/game", L"1"}, {kTwo, kTwo}, 0,
                "\"Warcraft III\": replaced Alpha.\r\n", nullptr,
                {kTwo, Multi({"6000", "00", "z.example", "3", "Alpha", "b.example", "8", "Beta"})}},
        CliCase{"SetAddsWhenAbsent", {L"/set", L"Gamma", L"g.example", L"1"}, {kTwo, kGammaOnly}, 0,
                "\"Warcraft III Expansion Beta\": added Gamma.\r\n\"Warcraft III\" has Gamma already.\r\n", nullptr,
                {kTwoAndGamma, kGammaOnly}},
        CliCase{"SetChecksToo", {L"/set", L"Alpha", L"a.example", L"UTC-5"}, {kTwo, kTwo}, 1, "",
                "Timezone \"UTC-5\" is a UTC offset, which counts hours east of Greenwich: the game counts them west, "
                "and writes \"UTC-5\" as \"5\"", {kTwo, kTwo}},
        // Two gateways share the name: the first is replaced only when told so.
        CliCase{"SetOnANameHeldTwice", {L"/set", L"Alpha", L"z.example", L"3", L"/game", L"0"}, {kAlphas, kTwo}, 1,
                "", "Another gateway of this list is named \"Alpha\" too: the game shows both under one name. /force "
                    "writes it all the same.",
                {kAlphas, kTwo}},
        CliCase{"SetOnANameHeldTwiceForced", {L"/set", L"Alpha", L"z.example", L"3", L"/game", L"0", L"/force"},
                {kAlphas, kTwo}, 0, "\"Warcraft III Expansion Beta\": replaced Alpha.\r\n", nullptr,
                {Multi({"7000", "01", "z.example", "3", "Alpha", "b.example", "8", "Beta", "c.example", "3", "Alpha"}),
                 kTwo}},
        CliCase{"ForceOnlyWhereChecked", {L"/list", L"/force"}, {kTwo, kTwo}, 2, "", "/list takes no /force",
                {kTwo, kTwo}},
        // A command writes the games it names: game 0 gets no value of defaults.
        CliCase{"AddWritesOnlyTheNamedGame", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"},
                {std::nullopt, kTwo}, 0, "\"Warcraft III\": added Gamma.\r\n", nullptr, {std::nullopt, kTwoAndGamma}},
        // The window refuses these, and so does the command line.
        CliCase{"AddTab", {L"/add", L"Gamma\tLand", L"g.example", L"1"}, {kTwo, kTwo}, 1, "",
                "The Name field holds a tab, a line break or another control character", {kTwo, kTwo}},
        CliCase{"AddLineBreak", {L"/add", L"Gamma", L"g.example", L"1\n2"}, {kTwo, kTwo}, 1, "",
                "The Timezone field holds a tab, a line break or another control character", {kTwo, kTwo}},
        // The rest of the stored value, past what could be read, would be lost.
        CliCase{"AddToPartial", {L"/add", L"New", L"new.example", L"0", L"/game", L"1"}, {std::nullopt, kPartial}, 1,
                "", "only 1 gateway of the stored list of \"Warcraft III\" could be read; writing would lose the rest",
                {std::nullopt, kPartial}},
        CliCase{"RemoveFromPartial", {L"/remove", L"Alpha"}, {kTwo, kPartial}, 1, "",
                "only 1 gateway of the stored list of \"Warcraft III\" could be read", {kTwo, kPartial}},
        // "Not there" would be a guess where the list was not read whole.
        CliCase{"RemoveAbsentFromPartial", {L"/remove", L"Zulu", L"/game", L"1"}, {kTwo, kPartial}, 1, "",
                "only 1 gateway of the stored list of \"Warcraft III\" could be read", {kTwo, kPartial}},
        CliCase{"DefaultAbsentFromPartial", {L"/default", L"Beta"}, {kTwo, kPartial}, 1, "",
                "only 1 gateway of the stored list of \"Warcraft III\" could be read", {kTwo, kPartial}},
        CliCase{"RemoveAbsentFromUnreadable", {L"/remove", L"Zulu"}, {kTwo, kTooLargeToRead}, 1, "",
                "the stored gateways of \"Warcraft III\" can't be read (they take 10,500 bytes",
                {kTwo, kTooLargeToRead}},
        CliCase{"AddPastTheLimit", {L"/add", L"Gamma", L"g.example", L"1"}, {kTwo, kNearlyFull}, 1, "",
                "would need 10,008 bytes, but the game can read at most 10,000", {kTwo, kNearlyFull}},
        CliCase{"AddOutsideTheCodePage", {L"/add", L"\x0416", L"g.example", L"1"}, {kTwo, std::nullopt}, 1, "",
                "The Name field holds characters that this system's code page cannot store", {kTwo, std::nullopt}},
        CliCase{"AddEmptyField", {L"/add", L"Gamma", L"", L"1"}, {kTwo, kTwo}, 1, "", "The Address field is empty",
                {kTwo, kTwo}},
        CliCase{"AddToUnreadable", {L"/add", L"Gamma", L"g.example", L"1"}, {kTwo, kTooLargeToRead}, 1, "",
                "the stored gateways of \"Warcraft III\" can't be read (they take 10,500 bytes",
                {kTwo, kTooLargeToRead}},
        CliCase{"AddToANumber", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, {std::nullopt, kNumber}, 1,
                "", "the stored value of \"Warcraft III\" holds no list of gateways that Quenlow can read",
                {std::nullopt, kNumber}},
        CliCase{"AddToAString", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, {std::nullopt, kHello}, 1,
                "", "holds no list of gateways", {std::nullopt, kHello}},
        CliCase{"AddToADwordOfZero", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"},
                {std::nullopt, kDwordZero}, 1, "", "holds no list of gateways", {std::nullopt, kDwordZero}},
        CliCase{"AddToADwordOfDigits", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"},
                {std::nullopt, kDwordOfDigits}, 1, "", "holds no list of gateways", {std::nullopt, kDwordOfDigits}},
        CliCase{"AddToHelloWorld", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"},
                {std::nullopt, kHelloWorld}, 1, "", "holds no list of gateways", {std::nullopt, kHelloWorld}},
        CliCase{"AddToOneNul", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, {std::nullopt, kOneNul}, 1,
                "", "holds no list of gateways", {std::nullopt, kOneNul}},
        CliCase{"AddToNoBytes", {L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, {std::nullopt, kNoBytes}, 1,
                "", "holds no list of gateways", {std::nullopt, kNoBytes}},
        CliCase{"AddToControlHeaders", {L"/set", L"A", L"a.example", L"2", L"/game", L"1"},
                {std::nullopt, kControlHeaders}, 1, "", "holds no list of gateways", {std::nullopt, kControlHeaders}},
        CliCase{"ListANumber", {L"/list"}, {std::nullopt, kNumber}, 1, "",
                "the stored gateways of \"Warcraft III\" can't be read", {std::nullopt, kNumber}},
        // Names compare as Windows compares names: without case.
        CliCase{"SetWithoutCase", {L"/set", L"REALM", L"d.example.org", L"8", L"/game", L"1"}, {std::nullopt, kRealm},
                0, "\"Warcraft III\": replaced REALM.\r\n", nullptr,
                {std::nullopt, Multi({"6000", "00", "d.example.org", "8", "REALM"})}},
        CliCase{"RemoveWithoutCase", {L"/remove", L"realm", L"/game", L"1"}, {std::nullopt, kRealm}, 0,
                "\"Warcraft III\": removed 1 gateway named realm.\r\n", nullptr, {std::nullopt, kEmpty}},
        CliCase{"AddTakenNameWithoutCase", {L"/add", L"realm", L"s.example", L"1", L"/game", L"1"},
                {std::nullopt, kRealm}, 1, "", "Another gateway of this list is named \"realm\" too",
                {std::nullopt, kRealm}},
        CliCase{"AddFullyQualifiedHost", {L"/add", L"Dot", L"host.example.org.", L"8", L"/game", L"1"},
                {std::nullopt, kEmpty}, 0, "\"Warcraft III\": added Dot.\r\n", nullptr,
                {std::nullopt, Multi({"6000", "00", "host.example.org.", "8", "Dot"})}},
        CliCase{"AddUnderscoreHost", {L"/add", L"Under", L"under_score.example.org", L"8", L"/game", L"1"},
                {std::nullopt, kEmpty}, 0, "\"Warcraft III\": added Under.\r\n", nullptr,
                {std::nullopt, Multi({"6000", "00", "under_score.example.org", "8", "Under"})}},
        CliCase{"AddOctalPart", {L"/add", L"Octal", L"010.0.0.1", L"8", L"/game", L"1"}, {std::nullopt, kEmpty}, 1, "",
                "Address \"010.0.0.1\" has a part that begins with 0, which Windows reads as an octal number",
                {std::nullopt, kEmpty}},
        CliCase{"Remove", {L"/remove", L"Alpha"}, {kAlphas, kTwo}, 0,
                "\"Warcraft III Expansion Beta\": removed 2 gateways named Alpha.\r\n"
                "\"Warcraft III\": removed 1 gateway named Alpha.\r\n",
                nullptr, {kBetaOnly, Multi({"6000", "00", "b.example", "8", "Beta"})}},
        CliCase{"RemoveBeforeTheMark", {L"/remove", L"Alpha", L"/game", L"1"}, {kTwo, kBetaMarked}, 0,
                "\"Warcraft III\": removed 1 gateway named Alpha.\r\n", nullptr,
                {kTwo, Multi({"1001", "01", "b.example", "8", "Beta"})}},
        CliCase{"AddDefault", {L"/add", L"Gamma", L"g.example", L"1", L"/default", L"/game", L"1"}, {kTwo, kTwo}, 0,
                "\"Warcraft III\": added Gamma.\r\n\"Warcraft III\" now starts on Gamma.\r\n", nullptr,
                {kTwo, Multi({"6000", "03", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "g.example", "1",
                              "Gamma"})}},
        CliCase{"AddDefaultBothGames", {L"-Default", L"/add", L"Gamma", L"g.example", L"1"}, {kTwo, kGammaOnly}, 0,
                "\"Warcraft III Expansion Beta\": added Gamma.\r\n\"Warcraft III Expansion Beta\" now starts on Gamma.\r\n"
                "\"Warcraft III\" has Gamma already.\r\n\"Warcraft III\" now starts on Gamma.\r\n",
                nullptr,
                {Multi({"6000", "03", "a.example", "-5", "Alpha", "b.example", "8", "Beta", "g.example", "1", "Gamma"}),
                 Multi({"6000", "01", "g.example", "1", "Gamma"})}},
        CliCase{"AddDefaultHeldAndMarked", {L"/add", L"Beta", L"b.example", L"8", L"/game", L"1", L"/default"},
                {kTwo, kBetaMarked}, 0,
                "\"Warcraft III\" has Beta already.\r\n\"Warcraft III\" starts on Beta already.\r\n", nullptr,
                {kTwo, kBetaMarked}},
        CliCase{"SetDefault", {L"/set", L"Alpha", L"z.example", L"3", L"/default", L"/game", L"1"},
                {kTwo, kBetaMarked}, 0,
                "\"Warcraft III\": replaced Alpha.\r\n\"Warcraft III\" now starts on Alpha.\r\n", nullptr,
                {kTwo, Multi({"1001", "01", "z.example", "3", "Alpha", "b.example", "8", "Beta"})}},
        CliCase{"DefaultNamed", {L"/default", L"Alpha", L"/game", L"1"}, {kTwo, kBetaMarked}, 0,
                "\"Warcraft III\" now starts on Alpha.\r\n", nullptr,
                {kTwo, Multi({"1001", "01", "a.example", "-5", "Alpha", "b.example", "8", "Beta"})}},
        CliCase{"DefaultNamedAlready", {L"/default", L"Beta", L"/game", L"1"}, {kTwo, kBetaMarked}, 0,
                "\"Warcraft III\" starts on Beta already.\r\n", nullptr, {kTwo, kBetaMarked}},
        CliCase{"DefaultNamedInOneGame", {L"/default", L"Beta"}, {kGammaOnly, kTwo}, 0,
                "\"Warcraft III Expansion Beta\" has no gateway named Beta.\r\n\"Warcraft III\" now starts on Beta.\r\n",
                nullptr, {kGammaOnly, Multi({"6000", "02", "a.example", "-5", "Alpha", "b.example", "8", "Beta"})}},
        CliCase{"DefaultNamedAbsent", {L"/default", L"Zulu"}, {kTwo, kBetaMarked}, 1, "",
                "nothing was written: \"Warcraft III Expansion Beta\" has no gateway named Zulu. \"Warcraft III\" has "
                "no gateway named Zulu.",
                {kTwo, kBetaMarked}},
        CliCase{"DefaultShown", {L"/default"}, {kTwo, kBetaMarked}, 0, "Beta\r\n", nullptr, {kTwo, kBetaMarked}},
        CliCase{"DefaultShownGame0", {L"/default", L"/game", L"0"}, {kBetaMarked, kTwo}, 0, "Beta\r\n", nullptr,
                {kBetaMarked, kTwo}},
        CliCase{"DefaultNoneMarked", {L"/default"}, {kBetaMarked, kTwo}, 1, "",
                "Quenlow: \"Warcraft III\" marks no gateway as the one the game starts on.\r\n", {kBetaMarked, kTwo}},
        CliCase{"DefaultNoList", {L"/default"}, {kTwo, std::nullopt}, 1, "",
                "\"Warcraft III\" marks no gateway", {kTwo, std::nullopt}},
        CliCase{"DefaultShownOfOneGame", {L"/default", L"/game", L"both"}, {kTwo, kTwo}, 2, "",
                "/default takes one list", {kTwo, kTwo}},
        CliCase{"DefaultWithAnotherCommand", {L"/remove", L"Alpha", L"/default"}, {kTwo, kTwo}, 2, "",
                "/default goes on its own, with a name, or after /add or /set, with none", {kTwo, kTwo}},
        CliCase{"DefaultNamedAfterAdd", {L"/add", L"Gamma", L"g.example", L"1", L"/default", L"Alpha"}, {kTwo, kTwo},
                2, "", "/default goes on its own", {kTwo, kTwo}},
        // As reg delete of a missing value: a script's loop must not take it for done.
        CliCase{"RemoveAbsent", {L"/remove", L"Zulu", L"/game", L"0"}, {kTwo, std::nullopt}, 1, "",
                "Quenlow: nothing was written: \"Warcraft III Expansion Beta\" has no gateway named Zulu.\r\n",
                {kTwo, std::nullopt}},
        CliCase{"RemoveAbsentFromBoth", {L"/remove", L"Zulu"}, {kTwo, kTwo}, 1, "",
                "Quenlow: nothing was written: \"Warcraft III Expansion Beta\" has no gateway named Zulu. \"Warcraft "
                "III\" has no gateway named Zulu.\r\n",
                {kTwo, kTwo}},
        // Removed where it was: done, as /default NAME is.
        CliCase{"RemoveFromOneGame", {L"/remove", L"Gamma"}, {kTwo, kTwoAndGamma}, 0,
                "\"Warcraft III Expansion Beta\" has no gateway named Gamma.\r\n\"Warcraft III\": removed 1 gateway "
                "named Gamma.\r\n",
                nullptr, {kTwo, kTwo}},
        // UTF-8 without a byte-order mark: a script's first field is the first name.
        CliCase{"ListGame1ByDefault", {L"/list"}, {kTwo, kAlphas}, 0,
                "Alpha\ta.example\t-5\r\nBeta\tb.example\t8\r\nAlpha\tc.example\t3\r\n", nullptr,
                {kTwo, kAlphas}},
        CliCase{"ListGame0", {L"-list", L"-game", L"0"}, {kGammaOnly, kAlphas}, 0, "Gamma\tg.example\t1\r\n",
                nullptr, {kGammaOnly, kAlphas}},
        CliCase{"ListLookalike", {L"/list", L"/game", L"0"}, {kLookalike, std::nullopt}, 0,
                "\xC3\x83\xC2\xA9quipe\tq.example\t-1\r\n", nullptr, {kLookalike, std::nullopt}},
        CliCase{"ListMissing", {L"/list", L"/game", L"0"}, {std::nullopt, kTwo}, 0, "",
                "Quenlow: \"Warcraft III Expansion Beta\" has no stored list of gateways.", {std::nullopt, kTwo}},
        CliCase{"ListPartial", {L"/list"}, {std::nullopt, kPartial}, 0, "Alpha\ta.example\t1\r\n",
                "only 1 gateway of the stored list of \"Warcraft III\" could be read; the rest of the stored value is "
                "not listed",
                {std::nullopt, kPartial}},
        CliCase{"ListUnreadable", {L"/list"}, {kTwo, kTooLargeToRead}, 1, "",
                "the stored gateways of \"Warcraft III\" can't be read", {kTwo, kTooLargeToRead}},
        CliCase{"ListBothIsAUsageError", {L"/list", L"/game", L"both"}, {kTwo, kTwo}, 2, "",
                "/list takes one list", {kTwo, kTwo}},
        CliCase{"UnknownOption", {L"/add", L"Gamma", L"g.example", L"1", L"/bogus"}, {kTwo, kTwo}, 2, "",
                "unknown option \"/bogus\"", {kTwo, kTwo}},
        CliCase{"NotAnOption", {L"add"}, {kTwo, kTwo}, 2, "", "\"add\" is not an option", {kTwo, kTwo}},
        CliCase{"NoCommand", {L"/game", L"1"}, {kTwo, kTwo}, 2, "", "no command given", {kTwo, kTwo}},
        CliCase{"TwoCommands", {L"/list", L"/remove", L"Alpha"}, {kTwo, kTwo}, 2, "", "one command at a time",
                {kTwo, kTwo}},
        CliCase{"GameTwice", {L"/list", L"/game", L"0", L"/game", L"1"}, {kTwo, kTwo}, 2, "",
                "/game is given twice", {kTwo, kTwo}},
        CliCase{"GameWithoutValue", {L"/list", L"/game"}, {kTwo, kTwo}, 2, "", "/game needs a list's number or short name, or both",
                {kTwo, kTwo}},
        CliCase{"ExportOneGame", {L"/export", L"FILE", L"/game", L"war3"}, {kTwo, kTwo}, 0,
                "Exported the gateways of \"Warcraft III\".\r\n", nullptr, {kTwo, kTwo}},
        CliCase{"ExportTakesOneGame", {L"/export", L"FILE", L"/game", L"both"}, {kTwo, kTwo}, 2, "",
                "/export takes one list", {kTwo, kTwo}},
        CliCase{"MissingOperand", {L"/remove"}, {kTwo, kTwo}, 2, "",
                "Quenlow: /remove needs NAME. Quenlow.exe /? shows the usage.\r\n", {kTwo, kTwo}},
        // A name may begin with "-": operands are taken as they stand.
        CliCase{"OperandLikeAnOption", {L"/remove", L"-game", L"/game", L"1"}, {kTwo, kTwo}, 1, "",
                "\"Warcraft III\" has no gateway named -game.", {kTwo, kTwo}},
        CliCase{"BadGame", {L"/remove", L"Alpha", L"/game", L"5"}, {kTwo, kTwo}, 2, "",
                "/game takes a list's number or short name, or both", {kTwo, kTwo}},
        CliCase{"ImportRegMerges", {L"/import", L"FILE", L"/game", L"1"}, {kTwo, kTwo}, 0,
                "Warcraft III: 1 gateway added, 1 already there.\r\n", nullptr, {kTwo, kTwoAndGamma},
                Regedit4(1, {"6000", "00", "a.example", "-5", "Alpha", "g.example", "1", "Gamma"})},
        // The file's list is for game 1 only: /game 0 leaves it out.
        CliCase{"ImportRegOtherGame", {L"/import", L"FILE", L"/game", L"0"}, {kTwo, kTwo}, 1, "", "nothing to import",
                {kTwo, kTwo}, Regedit4(1, {"6000", "00", "g.example", "1", "Gamma"})},
        CliCase{"ImportTextIntoBoth", {L"/import", L"FILE"}, {kTwo, kGammaOnly}, 0,
                "Warcraft III Expansion Beta: 1 gateway added, 0 already there.\r\n"
                "Warcraft III: 0 gateways added, 1 already there.\r\n",
                nullptr, {kTwoAndGamma, kGammaOnly}, "Gamma\tg.example\t1\r\n"},
        CliCase{"ImportPastTheLimit", {L"/import", L"FILE", L"/game", L"1"}, {kTwo, kNearlyFull}, 1, "",
                "the list would grow past the 10,000 bytes the game reads", {kTwo, kNearlyFull}, "Gamma\tg.example\t1\r\n"},
        // What /add refuses, /import refuses too, naming the line, unless forced.
        // As regedit takes the file: what looks wrong is said, and imported all the same.
        CliCase{"ImportChecks", {L"/import", L"FILE", L"/game", L"1"}, {std::nullopt, kEmpty}, 0,
                "Warcraft III: 2 gateways added, 0 already there.\r\n",
                "line 3, \"Warcraft III\": Address \"not an address\" holds blanks",
                {std::nullopt, Multi({"6000", "00", "g.example", "1", "Gamma", "not an address", "abc", "Odd"})},
                "Gamma\tg.example\t1\r\n\r\nOdd\tnot an address\tabc\r\n"},
        CliCase{"ImportForced", {L"/import", L"FILE", L"/game", L"1", L"/force"}, {std::nullopt, kEmpty}, 0,
                "Warcraft III: 2 gateways added, 0 already there.\r\n", "Imported all the same, as regedit would.",
                {std::nullopt, Multi({"6000", "00", "g.example", "1", "Gamma", "not an address", "abc", "Odd"})},
                "Gamma\tg.example\t1\r\n\r\nOdd\tnot an address\tabc\r\n"},
        // As a script found on the web writes it: addresses where names and timezones belong.
        CliCase{"ImportMisplacedList", {L"/import", L"FILE"}, {std::nullopt, kEmpty}, 1, "",
                "the gateway \"europe.battle.net\" has an address where its timezone belongs",
                {std::nullopt, kEmpty},
                Regedit4(1, {"100", "uswest.battle.net", "useast.battle.net", "asia.battle.net", "europe.battle.net"})},
        // The C1 controls are control characters in a file as in a field.
        CliCase{"ImportC1", {L"/import", L"FILE", L"/game", L"1"}, {std::nullopt, kEmpty}, 1, "",
                "a field holds a control character (0x81)", {std::nullopt, kEmpty}, "C1\xC2\x81name\tg.example\t1\r\n"},
        CliCase{"ImportRegC1", {L"/import", L"FILE"}, {std::nullopt, kEmpty}, 1, "",
                "a field holds a control character (0x81)", {std::nullopt, kEmpty},
                Regedit4(1, {"6000", "00", "g.example", "1", "C1\x81name"})},
        CliCase{"DefaultHeldBack", {L"/default"}, {std::nullopt, Multi({"6000", "01", "t.example", "1", "Tab\tbed"})},
                1, "", "the gateway \"Tab bed\" of \"Warcraft III\" holds a control character",
                {std::nullopt, Multi({"6000", "01", "t.example", "1", "Tab\tbed"})}},
        CliCase{"ListHeldBack", {L"/list"}, {std::nullopt, Multi({"6000", "00", "t.example", "1", "Tab\tbed"})}, 1, "",
                "the gateway \"Tab bed\" of \"Warcraft III\" holds a control character",
                {std::nullopt, Multi({"6000", "00", "t.example", "1", "Tab\tbed"})}},
        CliCase{"ImportMalformed", {L"/import", L"FILE"}, {kTwo, kTwo}, 2, "", "FILE, line 2: not a .reg file",
                {kTwo, kTwo}, "Gamma\tg.example\t1\r\nDelta\td.example\r\n"},
        CliCase{"ImportMissingFile", {L"/import", L"Z:\\nonexistent\\servers.reg"}, {kTwo, kTwo}, 2, "",
                "can't read Z:\\nonexistent\\servers.reg: The system cannot find the file specified. Nothing", {kTwo, kTwo}},
        CliCase{"ExportUnwritable", {L"/export", L"Z:\\readonly\\servers.reg"}, {kTwo, kTwo}, 1, "",
                "can't write Z:\\readonly\\servers.reg: Access is denied", {kTwo, kTwo}},
        CliCase{"ExportLeavesOutUnreadable", {L"/export", L"FILE"}, {kTwo, kTooLargeToRead}, 0,
                "Exported the gateways of \"Warcraft III Expansion Beta\".\r\n",
                "\"Warcraft III\" was left out: Quenlow can't read its stored list as it is", {kTwo, kTooLargeToRead}},
        CliCase{"ExportNothingToRestore", {L"/export", L"FILE"}, {kPartial, kTooLargeToRead}, 1, "",
                "Nothing was exported. \"Warcraft III Expansion Beta\" was left out", {kPartial, kTooLargeToRead}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing argument is named as the usage names it.
TEST_F(CommandLineTest, MissingArgumentsAreNamed) {
    // `err` is the middle of the message; the loop adds the program's name before it and the
    // pointer to /? after it.
    struct Case {
        std::vector<std::wstring> args;
        const char* err;
    };
    // With no operand at all, the message lists what the command needs. Once some are given, it
    // also names those still missing: "/add X" lacks ADDRESS and TIMEZONE. In the row that begins
    // with /game, the "1" belongs to /game and isn't counted as an operand of /add.
    const Case cases[] = {
        {{L"/add"}, "/add needs NAME ADDRESS TIMEZONE."},
        {{L"/add", L"X"}, "/add needs NAME ADDRESS TIMEZONE; ADDRESS and TIMEZONE are missing."},
        {{L"/set", L"X", L"x.example"}, "/set needs NAME ADDRESS TIMEZONE; TIMEZONE is missing."},
        {{L"/game", L"1", L"/add", L"X", L"x.example"}, "/add needs NAME ADDRESS TIMEZONE; TIMEZONE is missing."},
        {{L"/import"}, "/import needs FILE."},
        {{L"/export"}, "/export needs FILE."},
    };
    Store({kTwo, kTwo});
    for (const Case& c : cases) {
        // Each message is compared whole, so the text of the row before has to go first.
        m_output = {};
        EXPECT_EQ(Run(c.args), kExitUsage);
        EXPECT_EQ(m_output.err, std::string("Quenlow: ") + c.err + " Quenlow.exe /? shows the usage.\r\n");
        EXPECT_EQ(m_output.out, "");
    }
    // One check after the loop is enough: nothing is stored again between the rows, so a write by
    // any of them would still show.
    ExpectStored({kTwo, kTwo});
}

// What goes out as bytes is in the code page cmd's for /f reads, unless /utf8 asks for UTF-8.
TEST(StreamFormTest, CodePageAsTheReaderReadsIt) {
    // The three inputs and the form they lead to. A form is a pair: whether the stream is written
    // as UTF-16 to a console, and otherwise the code page of its bytes, with 0 where none applies.
    struct Case {
        bool console;
        unsigned consoleCodePage;
        bool utf8;
        StreamForm form;
    };
    // The inputs count in this order. A console wins over everything. For a redirected stream
    // /utf8 comes next and gives 65001, then the console's code page, and where that is 0 the ANSI
    // one. So a redirected stream with 850 gets 850, and with 0 gets 1252.
    const Case cases[] = {
        {true, 850, false, {true, 0}},        // a console shows UTF-16 as it is
        {true, 850, true, {true, 0}},         // and /utf8 changes nothing there
        {true, 0, false, {true, 0}},
        {false, 850, false, {false, 850}},    // redirected: what the console's cmd reads
        {false, 65001, false, {false, 65001}},  // chcp 65001
        {false, 0, false, {false, 1252}},     // no console (Wine): the ANSI code page
        {false, 850, true, {false, 65001}},   // /utf8
        {false, 0, true, {false, 65001}},
    };
    // 1252 is handed in as the ANSI code page for every row, so the result doesn't depend on the
    // machine that runs the test.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStreamForm(c.console, c.consoleCodePage, 1252, c.utf8), c.form)
            << c.console << " " << c.consoleCodePage << " " << c.utf8;
}

// A name the output's code page lacks is refused, never printed as "?"; /utf8 prints it.
TEST_F(CommandLineTest, NameTheOutputCannotHoldIsRefused) {
    // The mark "01" makes the café's server the default, so /list and /default meet the same
    // unprintable name. Alpha is plain ASCII and could be printed; it is there to show what
    // becomes of the rest of the list.
    const RawValue cafe = Multi({"6000", "01", "c.example", "-1", "Caf\xE9 Server", "a.example", "1", "Alpha"});
    Store({std::nullopt, cafe});
    // Starts each run with an empty sink limited to ASCII. The flag is set after the reset, which
    // would clear it, and the reset also takes back the UTF-8 switch of an earlier run.
    const auto narrow = [&] {
        m_output = {};
        m_output.asciiOnly = true;
    };
    for (const std::vector<std::wstring>& args : {std::vector<std::wstring>{L"/list"}, {L"/default"}}) {
        narrow();
        EXPECT_EQ(Run(args), kExitRefused) << args[0];
        // Alpha isn't printed either. A script that reads the list gets all of it or none, not a
        // list with a gateway silently absent.
        EXPECT_EQ(m_output.out, "") << args[0];
        // The message can still show the name, because the limit is on standard output and this
        // text goes to standard error.
        EXPECT_EQ(m_output.err, "Quenlow: the gateway \"Caf\xC3\xA9 Server\" of \"Warcraft III\" holds characters that "
                                "the code page of standard output (20127) can't hold, so nothing is printed; with "
                                "/utf8 it is printed in UTF-8.\r\n")
            << args[0];
    }
    narrow();
    // The same list on the same narrow sink, now printed whole: /utf8 calls UseUtf8, after which
    // CodePageLacking finds nothing lacking.
    EXPECT_EQ(Run({L"/list", L"/utf8"}), kExitDone);
    EXPECT_EQ(m_output.out, "Caf\xC3\xA9 Server\tc.example\t-1\r\nAlpha\ta.example\t1\r\n");
    narrow();
    // The option is taken with a dash, in capitals and ahead of the command.
    EXPECT_EQ(Run({L"-UTF8", L"/default"}), kExitDone);
    EXPECT_EQ(m_output.out, "Caf\xC3\xA9 Server\r\n");
    // An address the code page lacks is refused alike.
    Store({std::nullopt, Multi({"6000", "00", "caf\xE9.example", "-1", "Cafe"})});
    // The é is in the address this time and the name is plain ASCII, so checking names alone would
    // let this list through.
    narrow();
    EXPECT_EQ(Run({L"/list"}), kExitRefused);
    // The gateway is identified by its name even though its address is at fault, since the name is
    // what the user sees in the game.
    EXPECT_NE(m_output.err.find("the gateway \"Cafe\" of"), std::string::npos) << m_output.err;
    // A usage error is said as /utf8 asked, as far as the arguments were read.
    narrow();
    // /utf8 stands before the option that is refused, and the sink is switched although the
    // command line as a whole fails.
    EXPECT_EQ(Run({L"/utf8", L"/bogus"}), kExitUsage);
    EXPECT_TRUE(m_output.utf8);
}

// /? says what each exit status means and fits an 80-column console, where
// a line of 80 would wrap and leave an empty one.
TEST_F(CommandLineTest, UsageFitsEightyColumnsAndNamesTheExitStatuses) {
    // Asserted, because everything below takes the usage text apart.
    ASSERT_EQ(Run({L"/?"}), kExitDone);
    const std::string& usage = m_output.out;
    std::size_t lines = 0;
    // `at` is the start of a line and `end` its CRLF. Each pass counts one line, and the loop ends
    // when the last CRLF is also the end of the text.
    for (std::size_t at = 0; at < usage.size(); ++lines) {
        const std::size_t end = usage.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "a line that does not end in CRLF";
        // At most 79 columns, for the reason given above the test. Bytes are counted, which equals
        // columns as long as the usage text is ASCII.
        EXPECT_LT(end - at, 80u) << usage.substr(at, end - at);
        // Steps over both characters of the CRLF; one less would leave the LF at the head of the
        // next line and count it as a column.
        at = end + 2;
    }
    // An empty text would pass the loop without a single check, so this asks for a text of real
    // length.
    EXPECT_GT(lines, 20u);
    // Each text begins with a CRLF, so the status has to stand at the start of its line and not
    // just somewhere in a sentence.
    for (const char* status : {"\r\n  0  done", "\r\n  1  refused", "\r\n  2  a usage error", "\r\n  3  done, but"})
        EXPECT_NE(usage.find(status), std::string::npos) << status;
    EXPECT_NE(usage.find("/utf8"), std::string::npos);
}

// /? is obeyed alone, with a dash, and after another command, even one that has its operand
// already. That command isn't carried out, and the status is that of a successful run.
TEST_F(CommandLineTest, UsageWhateverElseIsAsked) {
    for (const std::vector<std::wstring>& args :
         {std::vector<std::wstring>{L"/?"}, {L"-?"}, {L"/list", L"/?"}, {L"/remove", L"Alpha", L"/?"}}) {
        // A sink for each pass, since the text is compared from its first character on.
        TestSink output;
        EXPECT_EQ(RunCommand(args, m_system.Get(), output), kExitDone);
        EXPECT_TRUE(output.out.starts_with("Quenlow edits the Battle.net gateway lists of Warcraft III, StarCraft,\r\n"));
        EXPECT_NE(output.out.find("Quenlow.exe /add NAME ADDRESS TIMEZONE [/game LIST|both]"), std::string::npos);
        // Every list of the table, with its short names, and what a command takes unasked.
        EXPECT_NE(output.out.find("  2  StarCraft, Warcraft II and Diablo\r\n"
                                  "       starcraft, sc, warcraft2, war2, diablo, d1\r\n"),
                  std::string::npos)
            << output.out;
        // The line break right after "override" shows that this list has one short name and no
        // more, unlike the list above.
        EXPECT_NE(output.out.find("  4  Override (Diablo, Diablo II, Warcraft II)\r\n       override\r\n"),
                  std::string::npos);
        EXPECT_NE(output.out.find("the commands that write take lists 0 and 1,"), std::string::npos);
        std::size_t widest = 0;
        // The condition both finds the line's end and stops the loop when there is none left. With
        // a text of "ab", CRLF, "abcd", CRLF, `widest` goes from 2 to 4.
        for (std::size_t at = 0, end; (end = output.out.find("\r\n", at)) != std::string::npos; at = end + 2)
            widest = std::max(widest, end - at);
        EXPECT_LE(widest, 80u) << "/? fits a console of 80 columns";
        EXPECT_EQ(output.err, "");
    }
    // An empty set of lists means that every list of the table has to be missing: showing the
    // usage creates none.
    ExpectStored({});
}

// What /list /utf8 prints, /import takes back to the same stored bytes, even
// text that a reader trying UTF-8 first would take for other characters.
TEST_F(CommandLineTest, ListedGatewaysImportBackUnchanged) {
    // List 0 stays unstored, so whatever it holds at the end came from the imported file.
    Store({std::nullopt, kLookalike});
    ASSERT_EQ(Run({L"/list", L"/utf8"}), kExitDone);
    // The printed bytes become a file unchanged and without a byte-order mark. The importer has to
    // recognize UTF-8 by itself and decode it exactly once: C3 83 C2 A9 back to the two
    // characters, which are then stored as C3 A9.
    m_system.files[L"listed.txt"] = std::vector<unsigned char>(m_output.out.begin(), m_output.out.end());

    ASSERT_EQ(Run({L"/import", L"listed.txt", L"/game", L"0"}), kExitDone) << m_output.err;
    // A text file carries no headers. List 0 wasn't stored, so it gets the "6000" and "00" that a
    // new list of this game starts with, and these happen to be those of kLookalike.
    ExpectStored({kLookalike, kLookalike});
}

// What /export writes, /import gives back to the byte, into a registry that lost it.
TEST_F(CommandLineTest, ExportThenImportRestoresTheBytes) {
    // kAlphas has more to lose than kTwo: headers of its own, a mark and two gateways of one name.
    // An import that wrote its usual headers or merged the namesakes would be caught.
    Store({kAlphas, kTwo});
    ASSERT_EQ(Run({L"/export", L"both.reg"}), kExitDone);
    EXPECT_EQ(m_output.out, "Exported the gateways of \"Warcraft III Expansion Beta\" and \"Warcraft III\".\r\n");
    // Both values go, so the import can neither find a gateway already there nor take over the old
    // headers.
    m_registry.DeleteValue(GameList(0));
    m_registry.DeleteValue(GameList(1));

    m_output.out.clear();
    // Alpha is there twice, which the checks find fault with: a restore is forced.
    EXPECT_EQ(Run({L"/import", L"both.reg", L"/force"}), kExitDone) << m_output.err;
    // Three gateways are added to list 0, both Alphas among them: they share a name but not an
    // address or timezone, so the second isn't counted as already there.
    EXPECT_EQ(m_output.out, "Warcraft III Expansion Beta: 3 gateways added, 0 already there.\r\n"
                            "Warcraft III: 2 gateways added, 0 already there.\r\n");
    ExpectStored({kAlphas, kTwo});
}

// What File > Export leaves out, /export leaves out too, and says so.
TEST_F(CommandLineTest, ExportLeavesOutWhatTheFileWouldNotRestore) {
    Store({kPartial, kTwo});
    // One list that can be exported is enough for the command to count as done; the list left out
    // is reported on standard error.
    ASSERT_EQ(Run({L"/export", L"out.reg"}), kExitDone);
    EXPECT_NE(m_output.err.find("\"Warcraft III Expansion Beta\" was left out"), std::string::npos) << m_output.err;
    // The file is read back with the program's own reader, so the test depends on which keys it
    // holds and not on its layout.
    const RegFile file = ReadRegFile(m_system.files[L"out.reg"], Latin1CodePage());
    // Asserted, since the next line reads the first key and there might be none.
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].path, RegPath(GameList(1)));
}

// A game with no stored list is left out: the file would create an empty one.
// With neither, nothing is written: most likely Quenlow runs outside the game's prefix.
TEST_F(CommandLineTest, ExportWritesOnlyStoredListsAndPicksTheFormatByExtension) {
    // Nothing is stored yet at this point: the fixture starts with an empty registry, and the
    // lists come further down.
    EXPECT_EQ(Run({L"/export", L"none.reg"}), kExitRefused);
    EXPECT_EQ(m_output.err, "Quenlow: Nothing was exported. No gateways are stored for any game. Under Wine, "
                            "Quenlow must run in the game's own prefix (WINEPREFIX) to see them.\r\n");
    // Uses count, because looking the file up with operator[] would create it in the map.
    EXPECT_EQ(m_system.files.count(L"none.reg"), 0u);
    // The text format is refused in the same way, with its extension in capitals.
    EXPECT_EQ(Run({L"/export", L"none.TXT"}), kExitRefused);
    EXPECT_EQ(m_system.files.count(L"none.TXT"), 0u);

    Store({std::nullopt, kTwo});
    m_output.err.clear();
    ASSERT_EQ(Run({L"/export", L"one.reg"}), kExitDone);
    // The output wasn't cleared after the two refused runs, so this also shows that they printed
    // nothing on standard output.
    EXPECT_EQ(m_output.out, "Exported the gateways of \"Warcraft III\".\r\n");
    EXPECT_EQ(m_output.err,
              "Quenlow: \"Warcraft III Expansion Beta\" was left out: it has no stored list of gateways.\r\n");
    const RegFile file = ReadRegFile(m_system.files[L"one.reg"], Latin1CodePage());
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].path, RegPath(GameList(1)));

    // Text, as File > Export writes for .txt: the list /list prints.
    m_output = {};
    // The extension is recognized in mixed case. Without /game, a text export takes list 1, the
    // one /list prints.
    ASSERT_EQ(Run({L"/export", L"list.Txt"}), kExitDone);
    EXPECT_EQ(m_output.out, "Exported the gateways of \"Warcraft III\".\r\n");
    // No word about list 0: a text file holds one list, so nothing was left out of it.
    EXPECT_EQ(m_output.err, "");
    const std::vector<unsigned char>& bytes = m_system.files[L"list.Txt"];
    std::string text(bytes.begin(), bytes.end());
    // Name, address and timezone for each line, after the byte-order mark. The headers have no
    // place in this format, so a mark wouldn't survive the trip through a text file.
    EXPECT_EQ(text, kBom + "Alpha\ta.example\t-5\r\nBeta\tb.example\t8\r\n");
    ExpectStored({std::nullopt, kTwo});
}

// A save's turn that does not come: nothing is loaded for a change, and nothing written.
TEST_F(CommandLineTest, NoTurnNoLoadAndNoWrite) {
    // Another Quenlow holds the turn for the first wait, and gives it up before the next.
    struct LateTurn : SaveLock {
        // The first call counts to 1 and is refused, the second counts to 2 and gets the turn. A
        // command that went on after the refusal, and asked again before writing, would therefore
        // succeed in writing, and the checks below would show it. A lock that refused each time
        // would hide that mistake.
        bool Lock() override { return ++locks > 1; }
        void Unlock() override {}
        int locks = 0;
    } lock;
    // The commands that change a list, one of each kind. Commands that just read have no place
    // here.
    const std::vector<std::vector<std::wstring>> commands = {
        {L"/add", L"Gamma", L"g.example", L"1"},
        {L"/set", L"Alpha", L"z.example", L"3"},
        {L"/remove", L"Alpha"},
        {L"/default", L"Beta"},
        {L"/import", L"servers.txt"},
    };
    // The file is there and readable, so that /import fails for want of the turn and for no other
    // reason.
    m_system.files[L"servers.txt"] = Bytes("Gamma\tg.example\t1\r\n");
    for (const std::vector<std::wstring>& args : commands) {
        Store({kTwo, kTwo});
        // Each command has to meet the refusal. Without the reset, the second command onward would
        // get the turn at its first try.
        lock.locks = 0;
        CommandSystem system = m_system.Get();
        // Replaces the lock in this run's copy; the other parts stay those of the test system.
        system.lock = &lock;
        m_output = {};
        EXPECT_EQ(RunCommand(args, system, m_output), kExitRefused) << args[0];
        EXPECT_EQ(m_output.err, "Quenlow: another Quenlow is busy saving and kept its turn too long; nothing was "
                                "written. Please try again.\r\n")
            << args[0];
        EXPECT_EQ(m_output.out, "") << args[0];
        // The turn is asked for before a backup is made, so a command that can't save leaves no
        // backup behind. The count runs over all the commands, and one backup by any of them would
        // fail the rest too.
        EXPECT_EQ(m_system.backups, 0) << args[0];
        ExpectStored({kTwo, kTwo});
    }
}

// Stored text the code page can't hold would come back as "?": such a list is
// not replaced, not printed as text, and left out of exports, each saying why.
TEST_F(CommandLineTest, LossyListIsKeptNotPrintedAndLeftOut) {
    // The length has to be given, because without it the string would end at the first NUL. It is
    // 5 + 3 + 10 + 2 for the headers, address and timezone, 10 for the name and 2 for the closing
    // NULs, 32 in all. The literal is split before the "d", which would otherwise be read as one
    // more hexadecimal digit of the character in front.
    const std::wstring lossy(L"6000\0" L"01\0" L"l.example\0" L"1\0" L"\x0141\xF3" L"d\x017A Realm\0\0", 32);
    // Written as UTF-16, the one way to get these characters into the registry: Latin-1 has the ó,
    // but neither the Ł nor the ź.
    m_registry.PutWideValue(GameList(1), REG_MULTI_SZ, lossy);
    // List 1 is an empty entry, so Store leaves the value just written alone.
    Store({kTwo, std::nullopt});

    EXPECT_EQ(Run({L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}), kExitRefused);
    EXPECT_NE(m_output.err.find("hold characters that this system's code page can't store"), std::string::npos)
        << m_output.err;
    // Compared as UTF-16. Read through the code page, the lost characters would be "?" before and
    // after, and damage to the stored text wouldn't show.
    EXPECT_EQ(m_registry.GetWideValue(GameList(1)), lossy);

    // A name not found may be one of those shown as "?".
    m_output.err.clear();
    // No gateway is named Zulu as far as can be seen, yet the answer isn't "no gateway named
    // Zulu", since that couldn't be known.
    EXPECT_EQ(Run({L"/remove", L"Zulu", L"/game", L"1"}), kExitRefused);
    EXPECT_NE(m_output.err.find("hold characters that this system's code page can't store"), std::string::npos)
        << m_output.err;
    EXPECT_EQ(m_registry.GetWideValue(GameList(1)), lossy);

    // The list marks its first gateway, so /default has something to show and is refused for its
    // characters, not for want of a mark.
    for (const std::vector<std::wstring>& printing : {std::vector<std::wstring>{L"/list"}, {L"/default"}}) {
        m_output = {};
        EXPECT_EQ(Run(printing), kExitRefused);
        EXPECT_EQ(m_output.out, "") << "nothing of it leaves as \"?\"";
        EXPECT_EQ(m_output.err, "Quenlow: the stored list of \"Warcraft III\" holds characters that this system's "
                                "code page can't show, so none of it is printed: they would be printed as \"?\".\r\n");
    }
    m_output = {};
    // A text export takes list 1 alone. With that one left out nothing remains to write, so the
    // command is refused.
    EXPECT_EQ(Run({L"/export", L"list.txt"}), kExitRefused);
    EXPECT_NE(m_output.err.find("\"Warcraft III\" was left out"), std::string::npos) << m_output.err;

    m_output.err.clear();
    // A .reg export takes list 0 as well, so the command is done and reports just the list it left
    // out.
    ASSERT_EQ(Run({L"/export", L"out.reg"}), kExitDone);
    EXPECT_NE(m_output.err.find("\"Warcraft III\" was left out"), std::string::npos) << m_output.err;
    const RegFile file = ReadRegFile(m_system.files[L"out.reg"], Latin1CodePage());
    ASSERT_EQ(file.keys.size(), 1u);
    EXPECT_EQ(file.keys[0].path, RegPath(GameList(0)));
    // The last look comes after every command of the test: neither reading, printing nor exporting
    // touched the stored text.
    EXPECT_EQ(m_registry.GetWideValue(GameList(1)), lossy);
}

#ifdef _WIN32
// A code page holds a text only when it comes back the same: a best fit ("L"
// for "\x0141") would list another name than the stored one.
TEST(CodePageOutTest, HoldsOnlyWhatComesBackTheSame) {
    struct Case {
        const wchar_t* text;
        unsigned codePage;
        bool holds;
    };
    // Code page 437 has é but no euro sign, 1252 has the euro sign but no Ł, and 932 has the
    // Japanese characters but no é. UTF-8 takes them all. The rows with 1252 and 932 are those
    // where a conversion might otherwise offer a plain "L" or "e" and seem to succeed.
    const Case cases[] = {
        {L"Caf\xE9 Server", 437, true},  {L"\x20ACuro", 437, false},     {L"\x20ACuro", 1252, true},
        {L"\x0141\xF3" L"d\x017A", 1252, false}, {L"\x65E5\x672C", 932, true}, {L"Caf\xE9", 932, false},
        {L"\x0416\x20AC", kUtf8CodePage, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageHolds(c.text, c.codePage), c.holds) << c.codePage;
    // The same é is the one byte 82 in code page 437 and the two bytes C3 A9 in UTF-8, so both the
    // chosen page and the conversion are checked.
    EXPECT_EQ(InCodePage(L"Caf\xE9", 437), "Caf\x82");
    EXPECT_EQ(InCodePage(L"Caf\xE9", kUtf8CodePage), "Caf\xC3\xA9");
}
#endif

#ifndef _WIN32
// All or nothing: when the second game's write fails, the first game's is put back.
TEST_F(CommandLineTest, AFailedWriteLeavesBothGamesAsTheyWere) {
    Store({kTwo, kTwo});
    // The write to list 0 succeeds and the one to list 1 is refused. The order matters: had the
    // first write failed, there would be nothing to put back.
    registry_standin::FailNext(registry_standin::Operation::SetValue, ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(Run({L"/add", L"Gamma", L"g.example", L"1"}), kExitRefused);
    // The message names the list whose write failed and the registry's own code, 5 for
    // ERROR_ACCESS_DENIED. It can say that nothing was written because list 0 was restored first.
    EXPECT_EQ(m_output.err, "Quenlow: nothing was written: \"Warcraft III\" was not saved: its gateways could not be "
                            "written (error 5).\r\n");
    EXPECT_EQ(m_output.out, "");
    // List 0 held Gamma for a moment; its former type and bytes are back.
    ExpectStored({kTwo, kTwo});
}
#endif

// A backup before every write, none when there is nothing to write, and no write without one.
TEST_F(CommandLineTest, BackupBeforeAWriteOnly) {
    Store({kTwo, kTwo});
    // Beta is in both lists with the same address and timezone, so the command is done without a
    // change to save.
    EXPECT_EQ(Run({L"/add", L"Beta", L"b.example", L"8"}), kExitDone);
    EXPECT_EQ(m_system.backups, 0);

    EXPECT_EQ(Run({L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}), kExitDone);
    // One backup for the one command that wrote. The count is still 0 from the command before, so
    // a backup made too early would show here as 2.
    EXPECT_EQ(m_system.backups, 1);
    ExpectStored({kTwo, kTwoAndGamma});

    // Set after a write that worked, so the refusal below is due to the backup and not to the
    // lists.
    m_system.backupRefusal = L"no backup could be kept: Access is denied";
    // Gamma is in list 1, so there is something to remove, and the command gets as far as asking
    // for the backup.
    EXPECT_EQ(Run({L"/remove", L"Gamma"}), kExitRefused);
    EXPECT_NE(m_output.err.find("no backup could be kept: Access is denied"), std::string::npos) << m_output.err;
    ExpectStored({kTwo, kTwoAndGamma});
}

// Output that can't be written is a failure a script must see: 1 when
// nothing was written, 3 when the change was made all the same.
TEST_F(CommandLineTest, OutputThatCannotBeWrittenFails) {
    struct Case {
        std::vector<std::wstring> args;
        int status;
        Games after;
    };
    // What counts is whether something was changed by the time the output failed. Adding Beta
    // changes nothing and gives 1. Adding Gamma and removing Beta have already saved, and /export
    // has written its file although the registry is untouched, so these give 3.
    const Case cases[] = {
        {{L"/list"}, kExitRefused, {kTwo, kTwo}},
        {{L"/?"}, kExitRefused, {kTwo, kTwo}},
        // There already: nothing was written.
        {{L"/add", L"Beta", L"b.example", L"8"}, kExitRefused, {kTwo, kTwo}},
        {{L"/add", L"Gamma", L"g.example", L"1", L"/game", L"1"}, kExitUnsaid, {kTwo, kTwoAndGamma}},
        {{L"/remove", L"Beta", L"/game", L"0"}, kExitUnsaid, {Multi({"6000", "00", "a.example", "-5", "Alpha"}), kTwo}},
        {{L"/export", L"out.reg"}, kExitUnsaid, {kTwo, kTwo}},
    };
    for (const Case& c : cases) {
        // Undoes the change of the row before, so that each row starts from the same two lists.
        Store({kTwo, kTwo});
        // Removes an exported file of an earlier row, which the count below would otherwise find
        // again.
        m_system.files.clear();
        TestSink output;
        // Fails from the first word on. The change is saved before anything is said about it, so
        // it stands.
        output.FailOut();
        EXPECT_EQ(RunCommand(c.args, m_system.Get(), output), c.status) << c.args[0];
        // Each of the two statuses has a message of its own: the one for 3 tells the user not to
        // repeat the command as if it had failed.
        EXPECT_EQ(output.err, c.status == kExitUnsaid
                                  ? "Quenlow: the change was made, but what it did could not be written to standard "
                                    "output.\r\n"
                                  : "Quenlow: the output could not be written to standard output.\r\n")
            << c.args[0];
        ExpectStored(c.after);
        // The file is there after /export even though the command couldn't say so, and no other
        // command leaves one.
        EXPECT_EQ(m_system.files.count(L"out.reg"), c.args[0] == L"/export" ? 1u : 0u);
    }
}

// A failure that is no standard exception still ends in a line and a failure status.
TEST_F(CommandLineTest, AnyFailureEndsInALineOnStandardError) {
    m_system.files[L"servers.txt"] = {'x'};
    CommandSystem system = m_system.Get();
    system.readFile = [](const std::wstring&, std::vector<unsigned char>&) -> std::optional<std::wstring> {
        // An int isn't derived from std::exception, so a handler for that type alone would let it
        // pass and end the program. RunCommand has to catch it too and turn it into a status.
        throw 42;
    };
    EXPECT_EQ(RunCommand({L"/import", L"servers.txt"}, system, m_output), kExitRefused);
    EXPECT_EQ(m_output.err, "Quenlow: an unexpected error occurred; nothing was written.\r\n");
    EXPECT_EQ(m_output.out, "");

    system.readFile = [](const std::wstring&, std::vector<unsigned char>&) -> std::optional<std::wstring> {
        // Running out of memory gets a message of its own, so it has to be told apart from other
        // failures.
        throw std::bad_alloc();
    };
    m_output.err.clear();
    EXPECT_EQ(RunCommand({L"/import", L"servers.txt"}, system, m_output), kExitRefused);
    EXPECT_EQ(m_output.err, "Quenlow: out of memory; nothing was written.\r\n");
}

// `args` begins with the program's name, unlike the arguments that Run takes in the tests above.
struct SplitCase {
    const wchar_t* line;
    std::vector<std::wstring> args;
};

TEST(SplitCommandLineTest, FollowsTheRuntimesQuotingRules) {
    // Backslashes count only in front of a quote. Two of them and a quote give one backslash and
    // end the quoted part, so "c\\" is c\. Three and a quote give one backslash and a literal
    // quote. In a\\b no quote follows, and both stay. A doubled quote inside quotes gives one
    // quote. A quote left open runs to the end of the line, and an empty line still gives one
    // argument, the empty program name.
    const SplitCase cases[] = {
        {L"Quenlow.exe", {L"Quenlow.exe"}},
        {L"", {L""}},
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
    // The failure text turns each wide character into a char by itself, which is enough because
    // the lines above are all ASCII.
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << std::string(c.line, c.line + std::wcslen(c.line));
}

}  // namespace
