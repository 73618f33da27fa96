// Whole files in and out under Windows: the export's replacement through a
// temporary file, the one reader with its cap, and the system's words.

#include "file_io.h"
#include "said.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Exercises WriteWholeFile, ReadWholeFile and SystemMessage on real files in a temporary folder.
// Text goes in as raw bytes without a terminator, is written, and is read back for comparison,
// while a listing of the folder shows whether a stray file was left behind. Success is an empty
// optional; a failure is turned into words and compared with the system's own message for the
// expected error code, so those checks don't depend on the language of Windows.
std::vector<unsigned char> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The names in the folder, sorted.
std::vector<std::wstring> Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    // A folder that can't be searched gives an empty list, which then differs from the names a
    // test expects.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled data with the first entry, so the body must run before
    // FindNextFileW overwrites it.
    do {
        if (std::wstring(data.cFileName) != L"." && std::wstring(data.cFileName) != L"..")
            names.push_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // The order in which Windows lists a folder depends on the file system, so sorting makes the
    // comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

// A failed read is recorded with the path but doesn't stop the test; the caller then compares
// whatever bytes came back.
std::vector<unsigned char> Read(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), std::nullopt) << testing::PrintToString(path);
    return bytes;
}

TEST(WriteWholeFile, ReplacesOrCreatesTheFileAndLeavesNothingElse) {
    TempFolder folder;
    const std::wstring target = folder.Path() + L"\\Gateways.reg";
    ASSERT_EQ(WriteWholeFile(target, Bytes("old contents, longer than the new")), std::nullopt);
    EXPECT_EQ(Read(target), Bytes("old contents, longer than the new"));
    // The new contents are shorter than the old, so a write that didn't cut the file would leave a
    // tail of the old text and fail the next check.
    ASSERT_EQ(WriteWholeFile(target, Bytes("new")), std::nullopt);
    EXPECT_EQ(Read(target), Bytes("new"));
    // Empty contents are a valid write: the file must exist with no bytes, not be refused or
    // deleted.
    ASSERT_EQ(WriteWholeFile(target, {}), std::nullopt);
    EXPECT_EQ(Read(target), Bytes(""));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::wstring>{L"Gateways.reg"});
}

TEST(WriteWholeFile, AFailureLeavesTheOldFileAsItWasAndSaysWhyInWords) {
    TempFolder folder;
    const std::wstring target = folder.Path() + L"\\Gateways.reg";
    ASSERT_EQ(WriteWholeFile(target, Bytes("old")), std::nullopt);
    {
        // Another program has it open, and may not see it go.
        FileHandle held(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        // The handle shares reading and writing but not deletion, which is what makes the
        // replacement fail. Without a valid handle the write would succeed and the test would
        // prove nothing.
        ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
        const std::optional<std::wstring> error = Words(WriteWholeFile(target, Bytes("new")));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->find(L"error"), std::wstring::npos) << *error;
        EXPECT_EQ(*error, SystemMessage(ERROR_ACCESS_DENIED));
    }
    // The inner block has ended, so the other handle is closed, and the old contents must have
    // survived the refused replacement.
    EXPECT_EQ(Read(target), Bytes("old"));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::wstring>{L"Gateways.reg"}) << "the temporary file is gone";

    const std::optional<std::wstring> missing =
        Words(WriteWholeFile(folder.Path() + L"\\no such folder\\x.reg", Bytes("x")));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->find(L"error"), std::wstring::npos) << *missing;
    // The failed write must not have created the missing folder either, as it would be listed here
    // beside the file.
    EXPECT_EQ(Names(folder.Path()), std::vector<std::wstring>{L"Gateways.reg"});
}

TEST(ReadWholeFile, ReadsUpToTheCapAndRefusesPastItUnread) {
    TempFolder folder;
    const std::wstring path = folder.Path() + L"\\list.txt";
    ASSERT_EQ(WriteWholeFile(path, Bytes("0123456789")), std::nullopt);
    std::vector<unsigned char> bytes;
    // The cap is inclusive: ten bytes pass a limit of 10, and the same file is refused at 9.
    EXPECT_EQ(ReadWholeFile(path, bytes, 10), std::nullopt);
    EXPECT_EQ(bytes, Bytes("0123456789"));
    // Emptied so that the check after the refusal shows that nothing was read, instead of finding
    // the ten bytes of the read before.
    bytes.clear();
    EXPECT_EQ(Words(ReadWholeFile(path, bytes, 9)),
              L"The file is 10 bytes, more than the 9 that a file of gateways can be.");
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(kImportFileLimit, 16u * 1024 * 1024);

    const std::optional<std::wstring> missing = Words(ReadWholeFile(folder.Path() + L"\\nonexist.reg", bytes));
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, SystemMessage(ERROR_FILE_NOT_FOUND));
}

TEST(SystemMessage, IsTheSystemsWordsWithoutTheLineBreak) {
    const std::wstring text = SystemMessage(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(L"error"), std::wstring::npos) << text;
    // System messages usually end in a carriage return and a line feed, so both are checked:
    // cutting just the line feed would leave the other.
    EXPECT_NE(text.back(), L'\n');
    EXPECT_NE(text.back(), L'\r');
}

}  // namespace
