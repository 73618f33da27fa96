/*
 * Compares the fields' texts with the selected gateway and, when they belong to another one,
 * builds the question that has to come before a replace.
 */
#include "fields_owner.h"

#include "messages.h"

bool FieldsHoldAnother(const std::optional<CGateway>& filled, const std::optional<CGateway>& typed,
                       const std::optional<CGateway>& selected) {
    if (!selected)
        return false;
    const auto same = [&](const std::optional<CGateway>& texts) { return texts && SameGateway(*texts, *selected); };
    // An empty optional matches nothing, so cleared fields whose texts are refused count as
    // another gateway's.
    return !same(filled) && !same(typed);
}

std::optional<std::wstring> ReplaceQuestion(const std::optional<CGateway>& filled, const CGateway& typed,
                                            const std::optional<CGateway>& selected, const CodePage& codePage) {
    if (!FieldsHoldAnother(filled, typed, selected))
        return std::nullopt;
    // Both whole: two gateways may share a name.
    const auto wide = [&](const std::string& text) { return codePage.toWide(text); };
    // The selected gateway's three texts come first, then the typed ones that would replace them.
    return Text(Msg::ReplaceSelected, {wide(selected->m_strName), wide(selected->m_strAddress),
                                       wide(selected->m_strTimezone), wide(typed.m_strName), wide(typed.m_strAddress),
                                       wide(typed.m_strTimezone)});
}
