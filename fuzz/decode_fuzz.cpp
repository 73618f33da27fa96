// Decodes arbitrary stored values and checks what the decoder promises.

#include "gateway_value.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Aborting, rather than throwing or returning, gives the fuzzer a crash to record, and unlike
// assert it still works when NDEBUG is defined.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "decoder guarantee broken: %s\n", what);
        std::abort();
    }
}

// Single bytes, with the lead bytes of Shift-JIS, so that a lone lead byte's rule is walked too.
const CodePage kCodePage{{},
                         [](std::string_view ansi) { return std::wstring(ansi.begin(), ansi.end()); },
                         {},
                         [](unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }};

// Both headers get their defaults before decoding, so a header the value doesn't supply can be
// told from one that was taken.
CGameGateways DecodeFresh(const unsigned char (&area)[kGatewayReadArea], std::size_t delivered) {
    CGameGateways list;
    list.m_strHeader1 = kDefaultHeader1;
    list.m_strHeader2 = kDefaultHeader2;
    DecodeGatewayValue(area, delivered, list, kCodePage);
    return list;
}

bool SameList(const CGameGateways& a, const CGameGateways& b) {
    if (a.m_strHeader1 != b.m_strHeader1 || a.m_strHeader2 != b.m_strHeader2 ||
        a.m_gateways.size() != b.m_gateways.size())
        return false;
    // The sizes were found equal above, so i is in range for both lists.
    for (std::size_t i = 0; i < a.m_gateways.size(); ++i) {
        const CGateway& x = a.m_gateways[i];
        const CGateway& y = b.m_gateways[i];
        if (x.m_strName != y.m_strName || x.m_strTimezone != y.m_strTimezone || x.m_strAddress != y.m_strAddress)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The buffer outlives the run, so all of it must be overwritten each time: the copy fills the
    // first `delivered` bytes, the loop the rest with "ZZ" and a NUL, repeated.
    static unsigned char area[kGatewayReadArea];
    const std::size_t delivered = size < kGatewayReadArea ? size : kGatewayReadArea;
    std::memcpy(area, data, delivered);
    // What was not delivered holds complete, tempting strings.
    for (std::size_t i = delivered; i < kGatewayReadArea; ++i)
        area[i] = (i - delivered) % 3 == 2 ? 0 : 'Z';

    CGameGateways list = DecodeFresh(area, delivered);

    Require(!IsEmptyText(list.m_strHeader1, kCodePage) && !IsEmptyText(list.m_strHeader2, kCodePage), "empty header");
    for (const CGateway& g : list.m_gateways)
        Require(!IsEmptyText(g.m_strName, kCodePage) && !IsEmptyText(g.m_strTimezone, kCodePage) &&
                    !IsEmptyText(g.m_strAddress, kCodePage),
                "gateway with an empty text");

    // Everything taken is the delivered bytes' start, string by string.
    std::vector<unsigned char> encoded = EncodeGatewayValue(list);
    const std::size_t taken = encoded.size() - 1;  // without the final NUL
    // The 2 counts the NUL behind each header: headers of 4 and 2 characters take 4 + 2 + 2 = 8
    // bytes.
    const std::size_t headersOnly = list.m_strHeader1.size() + list.m_strHeader2.size() + 2;
    if (!list.m_gateways.empty()) {
        // Strictly below the area, so that the final NUL fits too and the encoded value can be
        // copied into `again`.
        Require(taken <= delivered && taken < kGatewayReadArea, "took bytes that were not delivered");
        Require(std::memcmp(encoded.data(), data, taken) == 0, "took something other than the delivered bytes");
    } else {
        const std::string h1 = list.m_strHeader1 + '\0';
        // A header equal to its default may have come from either place, so only a differing one
        // must be found in the input.
        if (list.m_strHeader1 != kDefaultHeader1)
            Require(h1.size() <= delivered && std::memcmp(h1.data(), data, h1.size()) == 0, "first header not taken from the value");
        // The second header can only be located behind the first, so this compares both: taking
        // the second implies having taken the first.
        if (list.m_strHeader2 != kDefaultHeader2)
            Require(headersOnly <= delivered && std::memcmp(encoded.data(), data, headersOnly) == 0,
                    "second header not taken from the value");
    }

    // What was decoded reads back the same.
    static unsigned char again[kGatewayReadArea];
    // Filled with 'Z' instead of zeros, so that no stray NUL behind the encoded value ends a
    // string by luck.
    std::memset(again, 'Z', sizeof again);
    std::memcpy(again, encoded.data(), encoded.size());
    Require(SameList(DecodeFresh(again, encoded.size()), list), "re-encoded value decodes differently");
    return 0;
}
