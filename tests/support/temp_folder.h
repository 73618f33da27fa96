/*
 * Creates a uniquely named folder on construction and deletes it, subfolders included, on
 * destruction. The object owns the folder, so it cannot be copied: two owners would both delete
 * it.
 */
#pragma once
// A folder of its own below the system's temporary folder, removed with the
// files it holds when the object goes.

#include <windows.h>

#include <string>

class TempFolder {
public:
    TempFolder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        // The process id keeps apart test programs that run side by side, the counter the folders
        // of one process.
        m_path = std::wstring(temp) + L"quenlow-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter);
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TempFolder() { Remove(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    static void Remove(const std::wstring& folder) {
        WIN32_FIND_DATAW data;
        const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(folder + L"\\" + name);
                else
                    DeleteFileW((folder + L"\\" + name).c_str());
            } while (FindNextFileW(search, &data));
            // The search handle keeps the folder in use, so it is closed before the folder, empty
            // by now, is removed.
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};
