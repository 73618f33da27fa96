/*
 * Decides which texts may become a gateway and which stored values count as a gateway list.
 * AdmitGateway checks and converts three UTF-16 texts, and LetOut sends a stored gateway through
 * the same checks, so both directions follow one set of rules. The functions keep no state; what
 * depends on the system comes in through the CodePage.
 */
#include "gateway_gate.h"

#include "gateway_value.h"

#include <algorithm>
#include <optional>
#include <string>

bool IsControlCharacter(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool HoldsControlCharacter(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return IsControlCharacter(c); });
}

namespace {

GateVerdict Refuse(GateVerdict::Problem problem, int field, wchar_t control = 0) {
    GateVerdict verdict;
    verdict.problem = problem;
    verdict.field = field;
    verdict.control = control;
    return verdict;
}

// The rule without the system: ASCII and Latin-1 letters fold to their capitals.
wchar_t Upper(wchar_t c) {
    // Capitals lie 0x20 below their small letters: 0xE9 becomes 0xC9. 0xF7 is the division sign,
    // which would otherwise turn into the multiplication sign 0xD7.
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 0x20);
    // The capital of 0xFF lies outside Latin-1, at 0x178, so the subtraction can't reach it.
    return c == 0xFF ? static_cast<wchar_t>(0x178) : c;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

GateVerdict AdmitGateway(const GatewayTexts& texts, const CodePage& codePage, CGateway& gateway) {
    // The position here is the field number a verdict reports.
    const std::wstring_view fields[] = {texts.name, texts.address, texts.timezone};
    // Every UTF-16 unit becomes at least one byte: past this, no conversion can help.
    if (fields[0].size() + fields[1].size() + fields[2].size() + 3 > kGatewayReadArea)
        return Refuse(GateVerdict::Problem::TooLarge, 0);
    std::string ansi[3];
    for (int i = 0; i < 3; ++i) {
        const std::wstring_view text = fields[i];
        if (text.empty())
            return Refuse(GateVerdict::Problem::Empty, i);
        // Looked for before the conversion, so that the verdict can name the character.
        const auto control = std::find_if(text.begin(), text.end(), IsControlCharacter);
        if (control != text.end())
            return Refuse(GateVerdict::Problem::Control, i, *control);
        std::optional<std::string> converted = codePage.toAnsi(text);
        if (!converted)
            return Refuse(GateVerdict::Problem::CodePage, i);
        // Text that isn't empty in UTF-16 can still count as empty once converted, such as a lone
        // lead byte.
        if (IsEmptyText(*converted, codePage))
            return Refuse(GateVerdict::Problem::Empty, i);
        ansi[i] = std::move(*converted);
    }
    // CGateway takes the timezone before the address, so the indices run 0, 2, 1.
    CGateway admitted{std::move(ansi[0]), std::move(ansi[2]), std::move(ansi[1])};
    // The exact check: the first one counted UTF-16 units, but a character may need two or more
    // bytes.
    if (EncodedGatewaySize(admitted) > kGatewayReadArea)
        return Refuse(GateVerdict::Problem::TooLarge, 0);
    // Assigned only after every check has passed, which is what leaves `gateway` untouched on a
    // refusal.
    gateway = std::move(admitted);
    return {};
}

GateVerdict LetOut(const CGateway& gateway, const CodePage& codePage) {
    const std::wstring name = codePage.toWide(gateway.m_strName);
    const std::wstring address = codePage.toWide(gateway.m_strAddress);
    const std::wstring timezone = codePage.toWide(gateway.m_strTimezone);
    CGateway back;
    // Converting without an error isn't enough: two byte sequences may share one UTF-16 text, so
    // the result is also compared with the stored bytes.
    GateVerdict verdict = AdmitGateway({name, address, timezone}, codePage, back);
    // A text that comes back as other bytes would not be the gateway stored.
    if (verdict.Admitted() && !SameGateway(back, gateway))
        verdict = Refuse(GateVerdict::Problem::CodePage, back.m_strName != gateway.m_strName       ? 0
                                                         : back.m_strAddress != gateway.m_strAddress ? 1
                                                                                                     : 2);
    return verdict;
}

bool HeadersAdmitted(const CGameGateways& list, const CodePage& codePage) {
    return !HoldsControlCharacter(codePage.toWide(list.m_strHeader1)) &&
           !HoldsControlCharacter(codePage.toWide(list.m_strHeader2));
}

bool CanHoldList(std::uint32_t type) {
    constexpr std::uint32_t kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegMultiSz = 7;
    return type == kRegSz || type == kRegExpandSz || type == kRegBinary || type == kRegMultiSz;
}

bool IsVersion(std::string_view header) {
    // The test for empty is needed because all_of is true for an empty range.
    return !header.empty() && std::all_of(header.begin(), header.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsList(std::uint32_t type, const CGameGateways& decoded, const CodePage& codePage) {
    // The type is tested first, because bytes of another type could resemble a list by chance; the
    // headers are converted only when all else fits.
    return CanHoldList(type) && IsVersion(decoded.m_strHeader1) && !decoded.m_strHeader2.empty() &&
           HeadersAdmitted(decoded, codePage);
}

bool SameName(std::string_view a, std::string_view b, const CodePage& codePage) {
    // Two ASCII names need no conversion. If either one holds another byte, both are widened, so
    // that they are compared in the same form.
    if (IsAscii(a) && IsAscii(b))
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return Upper(static_cast<wchar_t>(x)) == Upper(static_cast<wchar_t>(y));
               });
    const std::wstring wideA = codePage.toWide(a);
    const std::wstring wideB = codePage.toWide(b);
    if (codePage.sameName)
        return codePage.sameName(wideA, wideB);
    // The lengths must be compared first, since this form of std::equal reads as many characters
    // from the second name as the first one has.
    return wideA.size() == wideB.size() &&
           std::equal(wideA.begin(), wideA.end(), wideB.begin(), [](wchar_t x, wchar_t y) { return Upper(x) == Upper(y); });
}
