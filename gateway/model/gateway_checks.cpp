/*
 * Checks a gateway's name, address and timezone and puts what it finds into words. CheckGateway
 * gathers the findings: it compares the gateway with the rest of the list, then tests the address
 * as an IPv4 address or host name, then reads the timezone as the game's own number or else as a
 * UTC offset. The small parsers work on string views and share SmallNumber, which gives -1 for
 * text that is no number. DescribeFinding turns one finding into a message through a table indexed
 * by its kind.
 */
#include "gateway_checks.h"

#include "gateway_gate.h"
#include "messages.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// In the order of FindingKind.
constexpr Msg kFindingTexts[] = {
    Msg::FindingDuplicateGateway, Msg::FindingDuplicateName,    Msg::FindingAddressBlanks,
    Msg::FindingAddressNotHost,   Msg::FindingAddressOctal,     Msg::FindingTimezoneNotWhole,
    Msg::FindingTimezoneRange,    Msg::FindingTimezoneUtc,
};
// DescribeFinding indexes the table by kind, so a missing entry would read past its end. The check
// relies on TimezoneUtc being the last kind, and it covers the length only, not the order.
static_assert(std::size(kFindingTexts) == static_cast<std::size_t>(FindingKind::TimezoneUtc) + 1);

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A decimal number of at most `digits` digits, leading zeros aside, or -1.
long SmallNumber(std::string_view text, std::size_t digits) {
    if (!AllDigits(text))
        return -1;
    // Text of zeros alone gives npos, which min turns into the whole length: "000" becomes empty
    // and reads as 0, while "0012" becomes "12". Limiting the digits after this also keeps the sum
    // below from overflowing.
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    if (text.size() > digits)
        return -1;
    long number = 0;
    for (char c : text)
        number = number * 10 + (c - '0');
    return number;
}

bool IsIpv4(std::string_view host) {
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = host.find('.');
        const std::string_view number = host.substr(0, dot);
        // The length is tested apart because SmallNumber ignores leading zeros: "0001" would
        // otherwise pass as 1.
        if (number.size() > 3 || SmallNumber(number, 3) < 0 || SmallNumber(number, 3) > 255)
            return false;
        // The dots must run out exactly at the fourth part: "1.2.3" fails at the third,
        // "1.2.3.4.5" at the fourth.
        if ((dot == std::string_view::npos) != (part == 3))
            return false;
        host.remove_prefix(dot == std::string_view::npos ? host.size() : dot + 1);
    }
    return true;
}

// Whether an IPv4 address has a part with a leading 0, such as 010: Windows reads it as octal.
bool HasOctalPart(std::string_view host) {
    for (;;) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        if (part.size() > 1 && part.front() == '0')
            return true;
        if (dot == std::string_view::npos)
            return false;
        host.remove_prefix(dot + 1);
    }
}

// Letters, digits, hyphens and underscores in labels of 1 to 63, no hyphen at
// either end; a final dot names the root, as a fully qualified name may.
bool IsHostName(std::string_view host) {
    // One final dot goes. A "." alone stays and fails below on its empty label, as does the second
    // dot of "host..".
    if (host.size() > 1 && host.back() == '.')
        host.remove_suffix(1);
    if (host.empty() || host.size() > 253)
        return false;
    for (;;) {
        const std::size_t dot = host.find('.');
        const std::string_view label = host.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '-' && c != '_')
                return false;
        if (dot == std::string_view::npos)
            return true;
        host.remove_prefix(dot + 1);
    }
}

// The host of an address, without its :port.
std::string_view HostOf(std::string_view address) {
    return address.substr(0, address.find(':'));
}

bool IsAddress(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon != std::string_view::npos) {
        // A colon with nothing or with other text after it gives -1 and is refused like port 0.
        // Everything after the first colon has to be the port, so an IPv6 address fails here.
        const long port = SmallNumber(address.substr(colon + 1), 5);
        if (port < 1 || port > 65535)
            return false;
        address = address.substr(0, colon);
    }
    // Digits and dots alone are meant as an IPv4 address, and must be one.
    if (address.find_first_not_of("0123456789.") == std::string_view::npos)
        return IsIpv4(address);
    return IsHostName(address);
}

// Only `text` is lowered, and only its ASCII letters, so `prefix` must be given in lower case.
bool StartsWithoutCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool IsGatewayAddress(std::string_view address) {
    return IsAddress(address);
}

std::optional<int> GameTimezone(std::string_view timezone) {
    const bool negative = !timezone.empty() && timezone.front() == '-';
    if (!timezone.empty() && (timezone.front() == '-' || timezone.front() == '+'))
        timezone.remove_prefix(1);
    // Only one sign was taken off, so "+-1" fails here. "-14" gives -14 and "12" gives 12, while
    // "-15" and "13" give nothing.
    const long hours = SmallNumber(timezone, 3);
    if (hours < 0 || (negative ? hours > 14 : hours > 12))
        return std::nullopt;
    return static_cast<int>(negative ? -hours : hours);
}

std::optional<int> UtcTimezone(std::string_view timezone) {
    // "UTC" or "GMT" may stand alone; without either, only an offset with its
    // minutes (+01:00) is one, since "+1" is the game's own number.
    const bool named = StartsWithoutCase(timezone, "utc") || StartsWithoutCase(timezone, "gmt");
    if (named) {
        timezone.remove_prefix(3);
        while (!timezone.empty() && timezone.front() == ' ')
            timezone.remove_prefix(1);
        if (timezone.empty())
            return 0;
    }
    if (timezone.empty() || (timezone.front() != '+' && timezone.front() != '-'))
        return std::nullopt;
    const bool west = timezone.front() == '-';
    timezone.remove_prefix(1);
    std::string_view hours = timezone;
    std::string_view minutes;
    if (const std::size_t colon = timezone.find(':'); colon != std::string_view::npos) {
        hours = timezone.substr(0, colon);
        minutes = timezone.substr(colon + 1);
        if (minutes.size() != 2)
            return std::nullopt;
    } else if (!named) {
        // Without a name and a colon the text is the game's own number or no offset at all.
        return std::nullopt;
    } else if (hours.size() == 4) {
        minutes = hours.substr(2);  // UTC+0100
        hours = hours.substr(0, 2);
    }
    // Minutes other than 00 are no whole number of hours, which the game can't write.
    if (hours.empty() || hours.size() > 2 || !AllDigits(hours) || (!minutes.empty() && minutes != "00"))
        return std::nullopt;
    const int number = static_cast<int>(SmallNumber(hours, 2));
    // The game counts west as positive, so the sign turns round: "UTC+0100" gives -1 and "GMT-5"
    // gives 5. The range is left to the caller: "UTC+15" gives -15.
    return west ? number : -number;
}

std::vector<Finding> CheckGateway(const CGateway& gateway, const std::vector<CGateway>& list, int replacing,
                                  const CodePage& codePage) {
    std::vector<Finding> findings;
    int sameName = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const CGateway& other = list[static_cast<std::size_t>(i)];
        // A gateway being replaced doesn't count against itself, and one with another name can't
        // be a full duplicate.
        if (i == replacing || !SameName(other.m_strName, gateway.m_strName, codePage))
            continue;
        if (SameGateway(other, gateway)) {
            findings.push_back({FindingKind::DuplicateGateway, gateway.m_strName, i});
            // A full duplicate outweighs a shared name seen earlier in the list, so clearing this
            // leaves one finding about the name, not two. Otherwise the first gateway with the
            // same name is reported.
            sameName = -1;
            break;
        }
        if (sameName < 0)
            sameName = i;
    }
    if (sameName >= 0)
        findings.push_back({FindingKind::DuplicateName, gateway.m_strName, sameName});

    const std::string& address = gateway.m_strAddress;
    // An address gets at most one finding, the first that applies. The octal test comes last
    // because it makes sense only for an address already accepted, and it looks at the host alone,
    // so a port of 0080 doesn't count.
    if (address.find_first_of(" \t") != std::string::npos)
        findings.push_back({FindingKind::AddressBlanks, address});
    else if (!IsAddress(address))
        findings.push_back({FindingKind::AddressNotHost, address});
    else if (HostOf(address).find_first_not_of("0123456789.") == std::string_view::npos &&
             HasOctalPart(HostOf(address)))
        findings.push_back({FindingKind::AddressOctal, address});

    const std::string& timezone = gateway.m_strTimezone;
    std::string_view number = timezone;
    if (!number.empty() && (number.front() == '-' || number.front() == '+'))
        number.remove_prefix(1);
    // Plain digits, signed or not, are the game's own number and are never taken as a UTC offset.
    // "15" is out of range, "UTC+1" is reported with -1 as the number to use, and text that is
    // neither, an empty one included, is not whole hours.
    if (AllDigits(number)) {
        if (!GameTimezone(timezone))
            findings.push_back({FindingKind::TimezoneRange, timezone});
    } else if (const std::optional<int> utc = UtcTimezone(timezone)) {
        if (*utc < -14 || *utc > 12)
            findings.push_back({FindingKind::TimezoneRange, timezone});
        else
            findings.push_back({FindingKind::TimezoneUtc, timezone, -1, *utc});
    } else {
        findings.push_back({FindingKind::TimezoneNotWhole, timezone});
    }
    return findings;
}

std::wstring QuoteText(std::string_view text, const CodePage& codePage, std::size_t longest) {
    const std::wstring wide = codePage.toWide(text);
    std::wstring quoted = L"\"";
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // The limit counts characters of the text, not of its escapes, and a text of exactly
        // `longest` characters gets no dots.
        if (i == longest) {
            quoted += L"...";
            break;
        }
        const wchar_t c = wide[i];
        if (c == L'\n')
            quoted += L"\\n";
        else if (c == L'\r')
            quoted += L"\\r";
        else if (c == L'\t')
            quoted += L"\\t";
        else if (IsControlCharacter(c)) {
            constexpr wchar_t kHex[] = L"0123456789ABCDEF";
            quoted += L"\\x";
            // Two digits from the low byte, high half first: 0x1B is written \x1B.
            quoted += kHex[(c >> 4) & 0xF];
            quoted += kHex[c & 0xF];
        } else
            quoted += c;
    }
    return quoted + L"\"";
}

std::wstring DescribeFinding(const Finding& finding, const CodePage& codePage) {
    // The hours are passed for every kind, though CheckGateway sets them only for TimezoneUtc;
    // elsewhere they are 0.
    return Text(kFindingTexts[static_cast<std::size_t>(finding.kind)],
                {QuoteText(finding.text, codePage), L"\"" + std::to_wstring(finding.hours) + L"\""});
}
