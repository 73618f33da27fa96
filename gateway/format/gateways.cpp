/*
 * Keeps one game's gateways as an ordered list addressed by position, and settles when a text
 * counts as empty and when two gateways are the same. An operation that takes an index checks it
 * before touching the list, so a bad index throws with nothing changed.
 */
#include "gateways.h"

#include <stdexcept>
#include <utility>

bool IsEmptyText(std::string_view text, const CodePage& codePage) {
    if (text.empty())
        return true;
    // A lead byte with nothing to pair with ends a multibyte string at once.
    return text.size() == 1 && codePage.isLeadByte && codePage.isLeadByte(static_cast<unsigned char>(text[0]));
}

bool SameGateway(const CGateway& a, const CGateway& b) {
    return a.m_strName == b.m_strName && a.m_strAddress == b.m_strAddress && a.m_strTimezone == b.m_strTimezone;
}

namespace {

// `limit` itself is allowed: callers pass the count less one to reach an existing record, and the
// count to insert, where it means the end. For an empty list the former is -1, so each index
// throws.
void CheckIndex(int index, int limit) {
    if (index < 0 || index > limit)
        throw std::out_of_range("gateway index " + std::to_string(index) + " is out of range");
}

}  // namespace

int CGameGateways::GetGatewayCount() const {
    return static_cast<int>(m_gateways.size());
}

CGateway CGameGateways::GetGateway(int index) const {
    CheckIndex(index, GetGatewayCount() - 1);
    return m_gateways[static_cast<std::size_t>(index)];
}

// The copy is made before the list grows, so a failing copy or allocation
// leaves every record as it was.
void CGameGateways::AppendGateway(const CGateway& gateway) {
    CGateway copy = gateway;
    m_gateways.push_back(std::move(copy));
}

void CGameGateways::AppendGateway(CGateway&& gateway) {
    m_gateways.push_back(std::move(gateway));
}

void CGameGateways::InsertGateway(int index, const CGateway& gateway) {
    CheckIndex(index, GetGatewayCount());
    // `gateway` may refer to a record of this same list, which the insert shifts; the copy is out
    // of its reach.
    CGateway copy = gateway;
    InsertGateway(index, std::move(copy));
}

void CGameGateways::InsertGateway(int index, CGateway&& gateway) {
    CheckIndex(index, GetGatewayCount());
    m_gateways.insert(m_gateways.begin() + index, std::move(gateway));
}

void CGameGateways::RemoveGateway(int index) {
    CheckIndex(index, GetGatewayCount() - 1);
    m_gateways.erase(m_gateways.begin() + index);
}

void CGameGateways::SwapGateways(int first, int second) {
    CheckIndex(first, GetGatewayCount() - 1);
    CheckIndex(second, GetGatewayCount() - 1);
    std::swap(m_gateways[static_cast<std::size_t>(first)], m_gateways[static_cast<std::size_t>(second)]);
}
