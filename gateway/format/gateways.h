#pragma once
// Gateway records, and one game's list of them.

#include "code_page.h"

#include <string>
#include <string_view>
#include <vector>

// A text is empty when it holds nothing; under a double-byte ANSI code page a
// lone lead byte counts as empty too, as the game's multibyte comparison sees it.
bool IsEmptyText(std::string_view text, const CodePage& codePage);

struct CGateway {
    std::string m_strName;
    std::string m_strTimezone;
    std::string m_strAddress;
};

// The same three texts: how an import, a command or the window tells a gateway already held.
bool SameGateway(const CGateway& a, const CGateway& b);

struct CGameGateways {
    std::string m_strHeader1;
    std::string m_strHeader2;
    std::vector<CGateway> m_gateways;

    int GetGatewayCount() const;
    // The index checks throw std::out_of_range and leave the list unchanged.
    CGateway GetGateway(int index) const;
    void AppendGateway(const CGateway& gateway);
    void AppendGateway(CGateway&& gateway);
    void InsertGateway(int index, const CGateway& gateway);
    // Allocates nothing when the list has room: a remove followed by this
    // insert at the same index cannot lose the record.
    void InsertGateway(int index, CGateway&& gateway);
    void RemoveGateway(int index);
    // Exchanges two gateways; nothing is copied, so nothing can fail half-way.
    void SwapGateways(int first, int second);
};

// The header strings a list starts with when Warcraft III has stored none.
inline constexpr const char* kDefaultHeader1 = "6000";
inline constexpr const char* kDefaultHeader2 = "00";
