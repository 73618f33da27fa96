/* The least a command-line /add can do with the same work as Quenlow.exe /add:
   take a named mutex, read both games' values, write a backup of both as a .reg
   file into a folder under %APPDATA%, read them again, append one gateway to
   game 1's value and write it, then release. Nothing but kernel32 and advapi32.
   bench/cli_bench.sh times it beside Quenlow.exe /add and reg add, so that a
   busy machine's figures can be read against the floor. */
#include <windows.h>
#include <string.h>

#define LIMIT 10000

static const WCHAR gateway[] = L"a.example\0-5\0Alpha";
static const WCHAR valueName[] = L"Battle.net Gateways";
/* Game 0, then game 1, the one /add ... /game 1 writes. */
static const WCHAR *const paths[2] = {L"Software\\Blizzard Entertainment\\Warcraft III Expansion Beta",
                                      L"Software\\Blizzard Entertainment\\Warcraft III"};

typedef struct {
    HKEY key;  /* NULL: the game has no key */
    BOOL found;
    DWORD type, size;
    BYTE data[2 * LIMIT + sizeof gateway];
} Game;

static BOOL ReadValue(Game *game) {
    LONG error;
    game->size = 2 * LIMIT;
    game->found = FALSE;
    if (!game->key)
        return TRUE;
    error = RegQueryValueExW(game->key, valueName, NULL, &game->type, game->data, &game->size);
    game->found = error == ERROR_SUCCESS;
    return game->found || error == ERROR_FILE_NOT_FOUND;
}

/* Leaves `out` terminated, as the path is used between appends. */
static WCHAR *Append(WCHAR *out, const WCHAR *text) {
    while (*text)
        *out++ = *text++;
    *out = 0;
    return out;
}

/* The form regedit exports, as Quenlow's backup: its size is the point. */
static WCHAR *AppendValue(WCHAR *out, const Game *game) {
    static const WCHAR digits[] = L"0123456789abcdef";
    WCHAR type[] = L"hex(0):";
    DWORD i, column;
    out = Append(out, L"\"Battle.net Gateways\"=");
    if (!game->found)
        return Append(out, L"-\r\n");
    type[4] = digits[game->type & 0xF];
    out = Append(out, type);
    column = 22 + 7;
    for (i = 0; i < game->size; ++i) {
        *out++ = digits[game->data[i] >> 4];
        *out++ = digits[game->data[i] & 0xF];
        if (i + 1 == game->size)
            break;
        *out++ = L',';
        column += 3;
        if (column >= 77) {
            out = Append(out, L"\\\r\n  ");
            column = 2;
        }
    }
    return Append(out, L"\r\n");
}

static BOOL WriteBackup(const Game games[2]) {
    static WCHAR text[64 + 2 * (96 + 4 * (2 * LIMIT + 4))];
    WCHAR path[MAX_PATH + 64], *end = text, *name;
    FILETIME time;
    ULONGLONG now;
    HANDLE file;
    DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH), written, i;
    int g;
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    name = Append(path + length, L"\\QuenlowFloor");
    CreateDirectoryW(path, NULL);
    name = Append(name, L"\\Backups");
    if (!CreateDirectoryW(path, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
        return FALSE;
    /* A new name each run, as each backup is kept. */
    GetSystemTimeAsFileTime(&time);
    now = (ULONGLONG)time.dwHighDateTime << 32 | time.dwLowDateTime;
    name = Append(name, L"\\Gateways ");
    for (i = 0; i < 16; ++i)
        *name++ = L"0123456789abcdef"[(now >> (60 - 4 * i)) & 0xF];
    Append(name, L".reg");

    *end++ = 0xFEFF;
    end = Append(end, L"Windows Registry Editor Version 5.00\r\n\r\n");
    for (g = 0; g < 2; ++g) {
        end = Append(Append(Append(end, L"[HKEY_CURRENT_USER\\"), paths[g]), L"]\r\n");
        end = Append(AppendValue(end, &games[g]), L"\r\n");
    }
    file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    length = (DWORD)((end - text) * sizeof *text);
    if (!WriteFile(file, text, length, &written, NULL) || written != length) {
        CloseHandle(file);
        return FALSE;
    }
    return CloseHandle(file);
}

static int Add(Game games[2]) {
    static Game again[2];
    Game *game = &games[1];
    int g;
    for (g = 0; g < 2; ++g)
        if (!ReadValue(&games[g]))
            return 1;
    if (!WriteBackup(games))
        return 1;
    for (g = 0; g < 2; ++g) {
        again[g].key = games[g].key;
        if (!ReadValue(&again[g]) || again[g].found != games[g].found || again[g].size != games[g].size ||
            memcmp(again[g].data, games[g].data, games[g].size) != 0)
            return 1;
    }
    if (!game->found || game->type != REG_MULTI_SZ || game->size < sizeof(WCHAR) ||
        game->size / sizeof(WCHAR) + sizeof gateway / sizeof(WCHAR) > LIMIT)
        return 1;
    /* In place of the final NUL: the gateway's three strings, then the final NUL again. */
    memcpy(game->data + game->size - sizeof(WCHAR), gateway, sizeof gateway);
    game->size += sizeof gateway;
    return RegSetValueExW(game->key, valueName, 0, REG_MULTI_SZ, game->data, game->size) == ERROR_SUCCESS ? 0 : 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    static Game games[2];
    HANDLE mutex;
    DWORD taken;
    int result = 1;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, paths[0], 0, KEY_QUERY_VALUE, &games[0].key) != ERROR_SUCCESS)
        games[0].key = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, paths[1], 0, NULL, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, NULL,
                        &games[1].key, NULL) != ERROR_SUCCESS)
        return 1;
    mutex = CreateMutexW(NULL, FALSE, L"Local\\QuenlowFloor.Save");
    if (mutex) {
        taken = WaitForSingleObject(mutex, 30000);
        if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
            result = Add(games);
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
    }
    if (games[0].key)
        RegCloseKey(games[0].key);
    RegCloseKey(games[1].key);
    return result;
}
