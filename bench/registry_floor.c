/* The least a command-line /add can do: read game 1's value, check its size,
   append one gateway and write it back, with nothing but the registry's DLL.
   bench/cli_bench.sh times it beside Quenlow.exe /add and reg add, so that a
   busy machine's figures can be read against the floor. */
#include <windows.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    static const char gateway[] = "a.example\0-5\0Alpha";
    BYTE value[10000 + sizeof gateway];
    DWORD size = 10000;
    HKEY key;
    (void)instance, (void)previous, (void)commandLine, (void)show;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Blizzard Entertainment\\Warcraft III", 0, NULL, 0,
                        KEY_READ | KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return 1;
    if (RegQueryValueExA(key, "Battle.net Gateways", NULL, NULL, value, &size) != ERROR_SUCCESS || size < 1 ||
        size + sizeof gateway > 10000) {
        RegCloseKey(key);
        return 1;
    }
    /* In place of the final NUL: the gateway's three strings, then the final NUL again. */
    memcpy(value + size - 1, gateway, sizeof gateway);
    size += sizeof gateway - 1 + 1;
    value[size - 1] = 0;
    RegSetValueExA(key, "Battle.net Gateways", 0, REG_MULTI_SZ, value, size);
    RegCloseKey(key);
    return 0;
}
