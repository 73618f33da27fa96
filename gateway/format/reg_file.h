#pragma once
// Registry files as regedit reads and writes them: "REGEDIT4" and "Windows
// Registry Editor Version 5.00".

#include "code_page.h"
#include "message.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct RegValue {
    std::wstring name;  // empty: the key's default value, "@"
    bool deleted = false;  // "name"=-
    std::uint32_t type = 0;
    // As the Unicode registry functions hand them out: the text types in UTF-16LE.
    std::vector<unsigned char> data;
    int line = 0;  // where it starts in the file
};

struct RegKey {
    std::wstring path;  // the full path, root included, as the file spells it
    bool deleted = false;  // [-path]
    std::vector<RegValue> values;
    int line = 0;
};

// A value line that can't be read, skipped as regedit skips it.
struct RegSkipped {
    int line = 0;
    int key = -1;            // the index of the key it stands under in `keys`; -1 before any key
    bool named = false;      // its name was read
    std::wstring name;
    Message reason;          // why it can't be read
};

struct RegFile {
    std::vector<RegKey> keys;  // in file order; a key may come more than once
    std::vector<RegSkipped> skipped;
};

// Adds the value under the key of that path: values that share a key share
// its lines, as regedit writes them.
void AddValue(RegFile& file, const std::wstring& path, RegValue value);

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ: the types whose data is text.
bool IsTextType(std::uint32_t type);
// ASCII text, such as the games' registry paths, in UTF-16.
std::wstring Widen(std::string_view ascii);

// What is wrong with a file, and on which line (0 when it is the file as a whole).
class RegFileError : public std::runtime_error {
public:
    RegFileError(int line, Message reason);
    int Line() const { return m_line; }
    const Message& Reason() const { return m_reason; }
    // The reason with its line, as a player is told it.
    Message Described() const;

private:
    int m_line;
    Message m_reason;
};

// What a file's hex(1), hex(2) and hex(7) hold, told as regedit tells it by
// the file's encoding, whatever its header line says.
enum class HexText {
    Utf16,     // a UTF-16 file: UTF-16LE
    CodePage,  // any other: bytes in the code page, as REGEDIT4 writes them
};

// Reads UTF-16LE (with its byte-order mark), UTF-8 (with or without one) and
// 8-bit text in the code page. Text values come back in UTF-16LE, whatever
// the file held. A value line that can't be read (with its continuation lines)
// goes to `skipped`; a header or key line that can't be read throws RegFileError.
RegFile ReadRegFile(const std::vector<unsigned char>& bytes, const CodePage& codePage);
// The same for text already decoded by DecodeFileText.
RegFile ParseRegText(std::wstring_view text, const CodePage& codePage, HexText hex);
// Whether decoded text begins with one of the two headers.
bool StartsLikeRegFile(std::wstring_view text);

// The form Windows' regedit exports: version 5.00, UTF-16LE with a byte-order
// mark, CRLF, hex lists wrapped at 80 columns. Text values go out as hex(1),
// hex(2) and hex(7), never as quoted strings, so any bytes come back exactly.
std::vector<unsigned char> WriteRegFile(const RegFile& file);

// The text of a file in the forms the reader takes, decoded to UTF-16; throws
// RegFileError when a UTF-16 or UTF-8 file is broken. `hex`, when given, tells
// what the file's hex lists of text hold.
std::wstring DecodeFileText(const std::vector<unsigned char>& bytes, const CodePage& codePage,
                            HexText* hex = nullptr);
// Eight-bit text without a mark: UTF-8 when the bytes are valid UTF-8 (what
// /list prints), else text in the code page. A file, a pipe and the clipboard alike.
std::wstring DecodeEightBitText(std::string_view bytes, const CodePage& codePage);
// UTF-16 text as UTF-16LE bytes, and back (a last odd byte is dropped).
std::vector<unsigned char> ToUtf16Bytes(std::wstring_view text);
std::wstring FromUtf16Bytes(const std::vector<unsigned char>& bytes);
// UTF-16 to UTF-8, with a byte-order mark, as text files are written.
std::vector<unsigned char> EncodeUtf8File(std::wstring_view text);
