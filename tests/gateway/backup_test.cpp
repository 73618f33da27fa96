// Naming and pruning the backups, with a folder and a clock that the test
// holds: a clock that goes back, old names, files that are no backups.

#include "backup.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A shelf held in memory. Tests fill files and times directly, set refuse to make writes fail, and
// derive from it to let another writer step in around Add.
class ShelfStandIn : public BackupShelf {
public:
    // The names come out in the map's text order, not by age, so the code under test has to do its
    // own sorting.
    std::vector<std::wstring> Names() const override {
        std::vector<std::wstring> names;
        for (const auto& [name, bytes] : files)
            names.push_back(name);
        return names;
    }
    std::optional<Message> Add(const std::wstring& name, const std::vector<unsigned char>& bytes,
                               bool& taken) override {
        // A refusal returns before taken is set or a file is stored, so a failed write leaves the
        // shelf as it was.
        if (refuse)
            return L"The disk is full.";
        // A name in use is reported through taken with no error, and its bytes are left alone. The
        // caller is expected to try another name.
        taken = files.count(name) > 0;
        if (!taken)
            files[name] = bytes;
        return std::nullopt;
    }
    void Remove(const std::wstring& name) override { files.erase(name); }
    // Each read moves on to the next time and the last one repeats: with two times, the reads give
    // the first, the second, the second and so on. The list must not be empty, or at() throws.
    UtcTime Now() const override { return times.at(std::min(clockReads++, times.size() - 1)); }

    std::map<std::wstring, std::vector<unsigned char>> files;
    std::vector<UtcTime> times{{2026, 12, 15, 13, 45, 1}};
    mutable std::size_t clockReads = 0;
    bool refuse = false;
};

// One byte that differs from write to write, so that a file can be matched to the write that made
// it. Distinct for 0 to 255.
std::vector<unsigned char> Backup(int i) {
    return {static_cast<unsigned char>(i)};
}

TEST(Backup, NamesCarryTheNumberAndTheTimeInUtc) {
    // The number is padded to six digits, 42 becoming 000042, and a longer one such as 1234567 is
    // written in full.
    EXPECT_EQ(BackupName(42, {2026, 12, 15, 13, 45, 1}), L"Gateways 000042 2026-12-15 134501 UTC.reg");
    EXPECT_EQ(BackupName(1234567, {2027, 1, 2, 3, 4, 5}), L"Gateways 1234567 2027-01-02 030405 UTC.reg");
}

TEST(Backup, OrderIsByNumberThenOldNamesByTheirTimeAndOtherFilesAreNoBackups) {
    const std::vector<std::wstring> names = {
        L"Gateways 2027-01-01 000000.reg",            // an old name, stamped in the future
        L"Gateways 000002 2020-01-01 000000 UTC.reg",  // written after number 1, with the clock set back
        L"Gateways 000001 2026-12-15 134501 UTC.REG",
        L"Gateways 2026-12-15 134501 (2).reg",
        L"Gateways 2026-12-15 134501.reg",
        L"Gateways 000010 2026-12-15 134501 UTC.reg",
        L"notes.txt",
        L"Gateways from a friend.reg",
        L"Gateways 000003 2026-12-15 134501.reg",
        L"Gateways 000000 2026-12-15 134501 UTC.reg",
        L"Gateways 000004 2026-12-15 134501 UTC.reg.bak",
        L"Gateways 2026-12-15 134501 ().reg",
        L"Gateways 2026-12-15 1345.reg",
        L"gateways 000005 2026-12-15 134501 UTC.reg",
        L"Gateways 0000000005 2026-12-15 134501 UTC.reg",
        L"Gateways 12345678901234567890 2026-12-15 134501 UTC.reg",
        L"Gateways 9999999999 2026-12-15 134501 UTC.reg",
    };
    // Numbered names come first and compare by value, not as text: 0000000005 stands below 000010.
    // Their time plays no part, as 000002 from 2020 stands above 000001 from 2026. Old names
    // follow by time, with (2) counting as newer than the plain name. The extension may be in
    // capitals but the leading word may not be in small letters. Number zero, a numbered name
    // without UTC, empty brackets, a short time and a further extension all rule a name out.
    EXPECT_EQ(NewestBackupsFirst(names), (std::vector<std::wstring>{
                                             L"Gateways 12345678901234567890 2026-12-15 134501 UTC.reg",
                                             L"Gateways 9999999999 2026-12-15 134501 UTC.reg",
                                             L"Gateways 000010 2026-12-15 134501 UTC.reg",
                                             L"Gateways 0000000005 2026-12-15 134501 UTC.reg",
                                             L"Gateways 000002 2020-01-01 000000 UTC.reg",
                                             L"Gateways 000001 2026-12-15 134501 UTC.REG",
                                             L"Gateways 2027-01-01 000000.reg",
                                             L"Gateways 2026-12-15 134501 (2).reg",
                                             L"Gateways 2026-12-15 134501.reg",
                                         }));
}

TEST(Backup, PruningKeepsTheNewestWrittenWhateverTheClockSays) {
    struct Case {
        const char* what;
        std::vector<std::wstring> before;
        std::vector<UtcTime> times;
        // The number of backups written one after the other, and the keep passed to each write.
        int writes, keep;
        std::vector<std::wstring> after;
    };
    const UtcTime now{2026, 12, 15, 13, 45, 1};
    std::vector<std::wstring> future;
    // Gives the seconds 10 to 59, so the names are in order of age with the oldest at index 0.
    for (int i = 0; i < 50; ++i)
        future.push_back(L"Gateways 2030-01-01 0000" + std::to_wstring(10 + i) + L".reg");
    const Case cases[] = {
        {"a clock that goes back", {}, {now, {2026, 12, 15, 13, 0, 0}, {2001, 1, 1, 0, 0, 0}, {1999, 1, 1, 0, 0, 0}},
         4, 2,
         {L"Gateways 000004 1999-01-01 000000 UTC.reg", L"Gateways 000003 2001-01-01 000000 UTC.reg"}},
        {"50 old backups stamped later than now", future, {now}, 1, 50,
         [&] {
             // One write on top of 50 makes 51 backups, and a keep of 50 drops one. The new backup
             // is numbered and so ranks above the old names despite their later stamps; index 0,
             // the oldest of them, is the one to go.
             std::vector<std::wstring> kept = {BackupName(1, now)};
             for (int i = 49; i >= 1; --i)
                 kept.push_back(future[static_cast<std::size_t>(i)]);
             return kept;
         }()},
        {"the numbers go on past the highest", {L"Gateways 000041 2026-01-01 000000 UTC.reg", L"notes.txt"}, {now},
         2, 50,
         {BackupName(43, now), BackupName(42, now), L"Gateways 000041 2026-01-01 000000 UTC.reg"}},
        // Past nine digits, and past what any integer holds.
        {"the numbers go on past nine digits",
         {L"Gateways 999999999 2026-01-01 000000 UTC.reg", L"Gateways 000041 2026-01-01 000000 UTC.reg"}, {now}, 2,
         2, {BackupName(L"1000000001", now), BackupName(L"1000000000", now)}},
        {"and past twenty", {L"Gateways 99999999999999999999 2026-01-01 000000 UTC.reg"}, {now}, 1, 1,
         {L"Gateways 100000000000000000000 2026-12-15 134501 UTC.reg"}},
        {"a keep below one keeps the one just written", {BackupName(7, now), L"Gateways from a friend.reg"}, {now},
         1, 0, {BackupName(8, now)}},
    };
    for (const Case& c : cases) {
        ShelfStandIn shelf;
        for (const std::wstring& name : c.before)
            shelf.files[name] = {};
        // Where a case writes more often than it has times, the last time repeats. The four
        // falling times of the first case are used up one per write, yet numbers 4 and 3 are the
        // ones kept.
        shelf.times = c.times;
        for (int i = 0; i < c.writes; ++i) {
            const BackupOutcome outcome = AddBackup(shelf, Backup(i), c.keep);
            ASSERT_EQ(outcome.error, std::nullopt) << c.what;
            // Pruning has already run by now, so this also shows that the backup just written
            // survived it. at() throws if the name is gone.
            EXPECT_EQ(shelf.files.at(outcome.name), Backup(i)) << c.what;
        }
        EXPECT_EQ(NewestBackupsFirst(shelf.Names()), c.after) << c.what;
        for (const std::wstring& name : c.before) {
            // Asking about a single name tells whether it counts as a backup. Those that do may
            // have been pruned, but any other file must still be there.
            if (NewestBackupsFirst({name}).empty()) {
                EXPECT_EQ(shelf.files.count(name), 1u) << c.what << ": another file was touched";
            }
        }
    }
}

TEST(Backup, ANameTakenMeanwhileTakesTheNextAndAFailureRemovesNothing) {
    ShelfStandIn shelf;
    const UtcTime now = shelf.times[0];
    // Another Quenlow wrote number 2 between our look at the folder and our write.
    struct RacingShelf : ShelfStandIn {
        std::optional<Message> Add(const std::wstring& name, const std::vector<unsigned char>& bytes,
                                   bool& taken) override {
            // True at the first Add alone, when the shelf holds just number 1. Number 2 then
            // appears right before the write, which finds the name taken; the second try sees two
            // files, plants nothing and gets number 3.
            if (files.size() == 1)
                files[BackupName(2, times[0])] = {9};
            return ShelfStandIn::Add(name, bytes, taken);
        }
    } racing;
    racing.files[BackupName(1, now)] = {};
    const BackupOutcome outcome = AddBackup(racing, Backup(5), 50);
    ASSERT_EQ(outcome.error, std::nullopt);
    EXPECT_EQ(outcome.name, BackupName(3, now));
    // The other writer's bytes must not have been overwritten.
    EXPECT_EQ(racing.files.at(BackupName(2, now)), std::vector<unsigned char>{9});

    for (int i = 0; i < 3; ++i)
        shelf.files[BackupName(i + 1, now)] = {};
    shelf.refuse = true;
    // A keep of 1 would leave one file of the three if pruning ran, so the count of 3 below shows
    // that a failed write skips it.
    const BackupOutcome failed = AddBackup(shelf, Backup(1), 1);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(Text(*failed.error), L"The disk is full.");
    EXPECT_EQ(shelf.files.size(), 3u);
}

// The put-back message names the backup this save wrote, though another
// Quenlow wrote a newer one right after it.
TEST(Backup, TheSaveIsToldOfTheBackupItWrote) {
    struct OvertakenShelf : ShelfStandIn {
        std::optional<Message> Add(const std::wstring& name, const std::vector<unsigned char>& bytes,
                                   bool& taken) override {
            std::optional<Message> result = ShelfStandIn::Add(name, bytes, taken);
            // Number 99 appears before Add returns, so looking up the newest backup afterwards
            // would give the wrong name. The name has to come from the write itself, which is 7 +
            // 1 = 8.
            files[BackupName(99, times[0])] = {9};
            return result;
        }
    } shelf;
    const UtcTime now = shelf.times[0];
    shelf.files[BackupName(7, now)] = {};
    const BackupKept kept = KeepBackupOn(shelf, L"C:\\Backups", Backup(1));
    EXPECT_EQ(kept.problem, std::nullopt);
    EXPECT_EQ(kept.where, L"C:\\Backups\\" + BackupName(8, now));
    EXPECT_EQ(shelf.files.at(BackupName(8, now)), Backup(1));

    shelf.refuse = true;
    const BackupKept refused = KeepBackupOn(shelf, L"C:\\Backups", Backup(2));
    EXPECT_EQ(refused.where, L"");
    ASSERT_TRUE(refused.problem);
    // The shelf's own reason has to appear within the message, whatever text surrounds it.
    EXPECT_NE(Text(*refused.problem).find(L"The disk is full."), std::wstring::npos);
}

}  // namespace
