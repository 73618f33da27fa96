#pragma once
// Backups of both games' stored values, kept before every save, as .reg files
// that regedit imports back to exactly the state they were taken from.

#include <optional>
#include <string>
#include <vector>

inline constexpr int kBackupsKept = 50;

// %APPDATA%\Quenlow\Backups, or nothing when the system can't name %APPDATA%.
std::optional<std::wstring> BackupFolder();

// Writes both games' values as they stand, with their exact type and data, or
// a deletion for a value that doesn't exist, into a new file of `folder`
// (created when missing), named for the time; then removes all but the newest
// `keep` backups there. Gives what went wrong, or nothing when the backup was
// written: saving must not go on without it.
std::optional<std::wstring> KeepBackup(const std::wstring& folder, int keep = kBackupsKept);
// The same in BackupFolder().
std::optional<std::wstring> KeepBackup();

// The backups in `folder`, full paths, newest first.
std::vector<std::wstring> ListBackups(const std::wstring& folder);
