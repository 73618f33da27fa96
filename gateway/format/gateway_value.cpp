#include "gateway_value.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a string of the read area ends, or npos when it doesn't count.
//
// A string counts when it is not empty and its NUL lies inside the area with
// at least one byte after it. Bytes past `delivered` were never read, so a
// string whose NUL isn't among the delivered bytes doesn't count either: the
// walk stops there, keeping every complete gateway that lay before it. That
// covers values without their final NULs, values of 0 bytes and values of
// other types alike.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::size_t FindEnd(const unsigned char* area, std::size_t start, std::size_t limit) {
    if (start >= limit)
        return npos;
    const void* nul = std::memchr(area + start, 0, limit - start);
    return nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - area) : npos;
}

class Walk {
public:
    Walk(const unsigned char* area, std::size_t delivered, const CodePage& codePage)
        : m_area(area), m_limit(std::min(delivered, kGatewayReadArea - 1)), m_codePage(codePage) {}

    // The next counting string, or false when the walk ends here.
    bool Next(std::string& text) {
        std::size_t nul = FindEnd(m_area, m_offset, m_limit);
        if (nul == npos)
            return false;
        std::string_view candidate(reinterpret_cast<const char*>(m_area) + m_offset, nul - m_offset);
        if (IsEmptyText(candidate, m_codePage))
            return false;
        text = candidate;
        m_offset = nul + 1;
        return true;
    }

    std::size_t Offset() const { return m_offset; }

private:
    const unsigned char* m_area;
    std::size_t m_limit;  // a NUL must lie below this offset
    const CodePage& m_codePage;
    std::size_t m_offset = 0;
};

}  // namespace

std::size_t DecodeGatewayValue(const unsigned char (&readArea)[kGatewayReadArea], std::size_t delivered,
                               CGameGateways& gateways, const CodePage& codePage) {
    Walk walk(readArea, delivered, codePage);
    if (!walk.Next(gateways.m_strHeader1) || !walk.Next(gateways.m_strHeader2))
        return walk.Offset();
    for (;;) {
        // A gateway cut short is not taken, so what was not taken starts where it does.
        const std::size_t start = walk.Offset();
        CGateway gateway;
        if (!walk.Next(gateway.m_strAddress) || !walk.Next(gateway.m_strTimezone) ||
            !walk.Next(gateway.m_strName))
            return start;
        gateways.AppendGateway(std::move(gateway));
    }
}

std::size_t EncodedGatewaySize(const CGateway& gateway) {
    return gateway.m_strAddress.size() + gateway.m_strTimezone.size() + gateway.m_strName.size() + 3;
}

std::size_t EncodedGatewaySize(const CGameGateways& gateways) {
    std::size_t size = gateways.m_strHeader1.size() + 1 + gateways.m_strHeader2.size() + 1 + 1;
    for (const CGateway& gateway : gateways.m_gateways)
        size += EncodedGatewaySize(gateway);
    return size;
}

std::vector<unsigned char> EncodeGatewayValue(const CGameGateways& gateways) {
    // Zero-filled, so the NULs are in place; the texts are copied in bulk,
    // as an element-wise insert from char iterators would not be.
    std::vector<unsigned char> value(EncodedGatewaySize(gateways));
    unsigned char* out = value.data();
    auto put = [&out](const std::string& text) {
        std::memcpy(out, text.data(), text.size());
        out += text.size() + 1;
    };
    put(gateways.m_strHeader1);
    put(gateways.m_strHeader2);
    for (const CGateway& g : gateways.m_gateways) {
        put(g.m_strAddress);
        put(g.m_strTimezone);
        put(g.m_strName);
    }
    return value;
}
