// /check and /repair as a script runs them, against the registry sandbox:
// their exit statuses, the lines they print, and the stored bytes after them.

#include "check_lists.h"
#include "command_line.h"
#include "memory_files.h"
#include "registry_sandbox.h"
#include "stored_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWar3 = 1, kClassic = 2, kSecond = 3, kOverride = 4;

const std::vector<BYTE> kClean = MultiString({"1000", "00", "a.example", "-1", "Alpha"});
const std::vector<BYTE> kMarkOne = MultiString({"6000", "1", "a.example", "-1", "Alpha"});
const std::vector<BYTE> kVersion100 = MultiString({"100", "01", "a.example", "-1", "Alpha"});
const std::vector<BYTE> kLineFeed = MultiString({"1000", "00", "45.231.215.141\n", "-1", "Alpha"});
const std::vector<BYTE> kSwapped = MultiString({"1000", "00", "-1", "d2.example.net", "Launcher"});
const std::vector<BYTE> kNoMark = MultiString({"1001", "play.example.net", "-1", "Example"});
const std::vector<BYTE> kCutShort = MultiString({"100", "00", "a.example", "-1", "Alpha", "b.example", "1"});

class CheckCommands : public testing::Test {
protected:
    const ListTable lists = CheckLists();
    RegistrySandbox registry;
    MemoryFiles files;
    MemorySink output;
    int backups = 0;
    std::optional<std::wstring> backupRefusal;

    void Put(int nGame, const std::vector<BYTE>& bytes) {
        registry.PutValue(lists.Row(nGame).location, REG_MULTI_SZ, bytes);
    }
    std::optional<std::vector<BYTE>> Stored(int nGame) const {
        const std::optional<RawValue> value = registry.GetValue(lists.Row(nGame).location);
        return value ? std::optional<std::vector<BYTE>>(value->bytes) : std::nullopt;
    }
    int Run(std::vector<std::wstring> args) {
        output = {};
        CommandSystem system = InMemory(files);
        system.lists = &lists;
        system.keepBackup = [this](const StoredValues&, const std::vector<BackupList>&) -> BackupKept {
            ++backups;
            return {L"backup.reg", backupRefusal ? std::optional<Message>(*backupRefusal) : std::nullopt};
        };
        return RunCommand(args, system, output);
    }
    // Every line printed on standard output.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < output.out.size();) {
            const std::size_t end = output.out.find("\r\n", at);
            lines.push_back(output.out.substr(at, end - at));
            at = end == std::string::npos ? output.out.size() : end + 2;
        }
        return lines;
    }
};

// One stored list each, as real tools leave them; /check names the list and
// the gateway, and writes nothing.
TEST_F(CheckCommands, CheckPrintsALineAFindingAndExitsOneWhenThereIsAny) {
    struct Case {
        const char* what;
        int list;
        std::vector<BYTE> stored;
        int status;
        std::vector<std::string> lines;  // each printed line holds these, in order
    };
    const Case cases[] = {
        {"clean", kWar3, kClean, kExitDone, {"\"Warcraft III\": the game reads it as it is stored."}},
        {"a one-character mark", kWar3, kMarkOne, kExitRefused,
         {"\"Warcraft III\": The second header \"1\", which marks the gateway the game starts on, is one character"}},
        {"a version of 100", kClassic, kVersion100, kExitRefused, {"\"Classic\": ", "\"100\"", "\"1000\"."}},
        {"a line feed after an address", kSecond, kLineFeed, kExitRefused,
         {"\"Second\": Gateway 1 (\"Alpha\"): its address", "Repair List makes it \"45.231.215.141\"."}},
        {"timezone, address, name", kSecond, kSwapped, kExitRefused,
         {"\"Second\": Gateway 1 (\"Launcher\"): its address \"-1\" is a timezone"}},
        {"no mark", kClassic, kNoMark, kExitRefused, {"\"Classic\": The list has no second header"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int stored : {kWar3, c.list})
            if (Stored(stored))
                registry.DeleteValue(lists.Row(stored).location);
        Put(c.list, c.stored);
        EXPECT_EQ(Run({L"/check", L"/game", std::to_wstring(c.list)}), c.status) << output.err;
        const std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), 1u) << output.out;
        std::size_t at = 0;
        for (const std::string& part : c.lines) {
            at = lines[0].find(part, at);
            EXPECT_NE(at, std::string::npos) << part << "\n in " << lines[0];
        }
        // Each of these is repairable: the hint follows.
        EXPECT_EQ(output.err.find("/repair") != std::string::npos, c.status != kExitDone) << output.err;
        EXPECT_EQ(Stored(c.list), c.stored) << "checked, not written";
    }
    EXPECT_EQ(backups, 0);
}

// Without /game every stored list, and only those; a stored override is told on each list it hides.
TEST_F(CheckCommands, CheckWithoutAGameTakesEveryStoredList) {
    Put(kWar3, kClean);
    Put(kSecond, kClean);
    EXPECT_EQ(Run({L"/check"}), kExitDone) << output.err;
    EXPECT_EQ(Lines(), (std::vector<std::string>{"\"Warcraft III\": the game reads it as it is stored.",
                                                 "\"Second\": the game reads it as it is stored."}));

    Put(kOverride, kClean);
    EXPECT_EQ(Run({L"/check"}), kExitRefused);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u) << output.out;
    EXPECT_EQ(lines[0], "\"Warcraft III\": the game reads it as it is stored.");
    EXPECT_TRUE(lines[1].starts_with("\"Second\": ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("\"Override\": ")) << lines[2];
    EXPECT_EQ(output.err.find("/repair"), std::string::npos) << "nothing here is repairable";

    // A list named that is not stored has nothing to check.
    EXPECT_EQ(Run({L"/check", L"/game", L"classic"}), kExitDone);
    EXPECT_TRUE(output.out.empty());
    EXPECT_NE(output.err.find("\"Classic\" has no stored list"), std::string::npos) << output.err;
    EXPECT_FALSE(Stored(kClassic));
    EXPECT_EQ(Run({L"/check", L"/game", L"both"}), kExitUsage) << "one list, or all";
}

TEST_F(CheckCommands, RepairWritesTheRepairWithABackupAndChecksClean) {
    Put(kWar3, kMarkOne);
    Put(kClassic, kNoMark);
    Put(kSecond, kLineFeed);
    EXPECT_EQ(Run({L"/repair", L"/game", L"1"}), kExitDone) << output.err;
    EXPECT_EQ(Lines().size(), 1u) << output.out;
    EXPECT_TRUE(output.out.starts_with("Repaired \"Warcraft III\": The second header \"1\"")) << output.out;
    EXPECT_EQ(Stored(kWar3), MultiString({"6000", "01", "a.example", "-1", "Alpha"}));
    EXPECT_EQ(Stored(kClassic), kNoMark) << "another list, not named";
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(Run({L"/check", L"/game", L"1"}), kExitDone);

    // Every stored list: the one read in part is written whole, with its mark put back.
    EXPECT_EQ(Run({L"/repair"}), kExitDone) << output.err;
    EXPECT_NE(output.out.find("\"Warcraft III\": nothing to repair."), std::string::npos) << output.out;
    EXPECT_EQ(Stored(kClassic), MultiString({"1001", "00", "play.example.net", "-1", "Example"}));
    EXPECT_EQ(Stored(kSecond), MultiString({"1000", "00", "45.231.215.141", "-1", "Alpha"}));
    EXPECT_EQ(backups, 2);
    EXPECT_EQ(Run({L"/check"}), kExitDone) << output.out;

    // Nothing left to do: nothing written, no backup, and still done.
    EXPECT_EQ(Run({L"/repair"}), kExitDone);
    EXPECT_EQ(backups, 2);
}

TEST_F(CheckCommands, RepairThatCannotBeSavedChangesNothing) {
    // The override is told, never repaired; and what no repair puts right is said after it.
    Put(kOverride, MultiString({"1000", "1", "o.example", "-1", "Over"}));
    EXPECT_EQ(Run({L"/repair", L"/game", L"override"}), kExitDone) << output.err;
    EXPECT_NE(output.out.find("\"Override\" has 1 finding that no repair puts right"), std::string::npos)
        << output.out;

    // Strings that form no gateway would be cut by the save: it asks, and no one is there to say yes.
    Put(kClassic, kCutShort);
    EXPECT_EQ(Run({L"/repair", L"/game", L"classic"}), kExitRefused);
    EXPECT_NE(output.err.find("nothing was written"), std::string::npos) << output.err;
    EXPECT_TRUE(output.out.empty());
    EXPECT_EQ(Stored(kClassic), kCutShort);

    Put(kWar3, kMarkOne);
    backupRefusal = L"no backup could be kept: Access is denied";
    EXPECT_EQ(Run({L"/repair", L"/game", L"1"}), kExitRefused);
    EXPECT_NE(output.err.find("Access is denied"), std::string::npos) << output.err;
    EXPECT_EQ(Stored(kWar3), kMarkOne);
}

}  // namespace
