/*
 * Converts between the header's 1-based decimal number and a 0-based index. MarkGateway reads the
 * present mark through MarkedGateway before it writes, and KeepMark hands over to it unless the
 * marked gateway went.
 */
#include "default_gateway.h"

#include <string>

std::optional<std::size_t> MarkedGateway(const CGameGateways& list) {
    const std::string& header = list.m_strHeader2;
    const std::size_t count = list.m_gateways.size();
    if (header.empty())
        return std::nullopt;
    std::size_t number = 0;
    for (const char c : header) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
        // Past the end already; stopping here also keeps a long run of digits from overflowing.
        if (number > count && number != 0)
            return std::nullopt;
    }
    if (number == 0)
        return std::nullopt;
    return number - 1;
}

bool Markable(std::size_t index) {
    return index < kMarkableGateways;
}

bool MarkGateway(CGameGateways& list, std::optional<std::size_t> index) {
    if (MarkedGateway(list) == index)
        return true;
    if (!index || !Markable(*index)) {
        list.m_strHeader2 = "00";
        return !index;
    }
    // Index 8 becomes 9 and is written "09"; index 98 becomes "99", the last that fits two digits.
    const std::size_t number = *index + 1;
    list.m_strHeader2 = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
    return true;
}

bool KeepMark(CGameGateways& list, std::optional<std::size_t> before, std::optional<std::size_t> after) {
    // MarkGateway would keep an old number that now lies past the end, and that number would mark
    // a gateway again once the list grew.
    if (before && !after) {
        list.m_strHeader2 = "00";
        return true;
    }
    return MarkGateway(list, after);
}
