/*
 * Turns lists of strings into multi-string bytes for tests. MultiString alone decides where the
 * NULs go; the sized value and the .reg text are both built on it, so a change of layout there
 * reaches both.
 */
#include "stored_values.h"

#include "list_table.h"

const ListLocation& GameList(int row) {
    return ListTable::Games().Row(row).location;
}

std::vector<BYTE> MultiString(const std::vector<std::string>& strings) {
    std::vector<BYTE> bytes;
    for (const std::string& s : strings) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    bytes.push_back(0);
    return bytes;
}

std::vector<BYTE> WellFormedValue(std::size_t size, int& gateways) {
    std::vector<std::string> strings{"6000", "00"};
    std::size_t used = 5 + 3 + 1;  // the headers and the final NUL
    // With a size of 100, gateway 0 takes 14 + 3 + 10 = 27 bytes on top of the 9 and fits, as 76
    // <= 100. Gateway 1 would need 103, so the loop ends with `gateways` at 1 and 64 bytes of
    // padding to add.
    for (gateways = 0;; ++gateways) {
        const std::string n = std::to_string(gateways);
        const std::string fields[] = {"host" + n + ".example", "-5", "Gateway " + n};
        std::size_t length = 0;
        for (const std::string& field : fields)
            length += field.size() + 1;
        // Room is left for the padding, whatever the next gateway's length.
        if (used + length + 40 > size)
            break;
        strings.insert(strings.end(), std::begin(fields), std::end(fields));
        used += length;
    }
    strings.back() += std::string(size - used, 'x');
    return MultiString(strings);
}

std::string Regedit4File(const std::string& keyPath, const std::vector<std::string>& strings) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + keyPath + "]\r\n\"Battle.net Gateways\"=hex(7):";
    const char* digits = "0123456789abcdef";
    const std::vector<BYTE> bytes = MultiString(strings);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += i ? "," : "";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text + "\r\n";
}
