#pragma once
// Backups of the lists' stored values, kept before every save, as .reg files
// that regedit imports back to exactly the state they were taken from.
//
// They are numbered in the order they were written, and that number, not the
// clock, decides which are the newest: a clock set back or a change of time
// zone can't make the backup just written look old.

#include "list_location.h"
#include "message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBackupsKept = 50;

struct UtcTime {
    int year, month, day, hour, minute, second;
};

// What the backups need from the machine, so that naming and pruning are
// tested with stand-ins: the folder's file names, and the time.
class BackupShelf {
public:
    virtual ~BackupShelf() = default;
    // The names of the files in the folder.
    virtual std::vector<std::wstring> Names() const = 0;
    // Writes a new file, never over one that exists (`taken` is set then);
    // gives what went wrong, if anything.
    virtual std::optional<Message> Add(const std::wstring& name, const std::vector<unsigned char>& bytes,
                                       bool& taken) = 0;
    virtual void Remove(const std::wstring& name) = 0;
    virtual UtcTime Now() const = 0;
};

// "Gateways 000042 2026-12-15 134501 UTC.reg"; the number has at least six
// digits, and as many more as it needs.
std::wstring BackupName(std::wstring_view number, const UtcTime& time);
std::wstring BackupName(long number, const UtcTime& time);

// The backups among `names`, newest first: numbered ones by their number, then
// those named by the local time alone (as earlier versions did), by that time.
// A name of any other shape is not a backup.
std::vector<std::wstring> NewestBackupsFirst(const std::vector<std::wstring>& names);

// Adds `bytes` as the next backup, then removes all but the newest `keep`
// backups, never the one just written nor a file not named as a backup. Gives
// the name written, or what went wrong.
struct BackupOutcome {
    std::wstring name;
    std::optional<Message> error;
};
BackupOutcome AddBackup(BackupShelf& shelf, const std::vector<unsigned char>& bytes, int keep = kBackupsKept);

// %APPDATA%\Quenlow, where this user's files of Quenlow go, or nothing when
// the system can't name %APPDATA%.
std::optional<std::wstring> QuenlowFolder();
// Its Backups folder.
std::optional<std::wstring> BackupFolder();

// A list a backup holds: where it is stored, and its name for the player.
struct BackupList {
    ListLocation location;
    std::wstring label;
};

// Writes the lists' values as they stand, with their exact type and data, or
// a deletion for a value that doesn't exist, as the next backup in `folder`
// (created when missing), and prunes to `keep`. Gives what went wrong, or
// nothing when the backup was written: saving must not go on without it.
std::optional<Message> KeepBackup(const std::wstring& folder, const std::vector<BackupList>& lists,
                                  int keep = kBackupsKept);

// What a save is told of the backup it keeps first.
struct BackupKept {
    std::wstring where;               // the backup's path, for a message after a failed put-back
    std::optional<Message> problem;   // for the player; stops the save with nothing written
};
// The backup every save keeps, the window's and the command line's alike.
BackupKept KeepBackupBeforeSave(const std::optional<std::wstring>& folder, const std::vector<BackupList>& lists);
// Its part on the shelf of `folder`: `where` names the backup written here.
BackupKept KeepBackupOn(BackupShelf& shelf, const std::wstring& folder, const std::vector<unsigned char>& bytes,
                        int keep = kBackupsKept);

// The backups in `folder`, full paths, newest first.
std::vector<std::wstring> ListBackups(const std::wstring& folder);
