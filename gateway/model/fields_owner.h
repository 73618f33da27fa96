#pragma once
// Whose texts the window's fields hold. Showing a gateway fills them with its
// texts, and typed over they still belong to it. But a remove keeps them while
// the next gateway is selected, an add keeps the selection, and an undo or a
// change made elsewhere can put another gateway under the selection: the
// fields then hold another gateway than the selected one, and Update asks
// before it replaces that one with them.

#include "code_page.h"
#include "gateways.h"

#include <optional>
#include <string>

// `filled`: the texts the program last put in the fields (a gateway shown,
// added or updated), nothing once it cleared them. `typed`: the fields' texts
// now, as the gate admits them, nothing when it refuses them. `selected`: the
// selected gateway, nothing when none is. The fields hold another gateway when
// one is selected and they hold its texts neither as filled nor as typed.
bool FieldsHoldAnother(const std::optional<CGateway>& filled, const std::optional<CGateway>& typed,
                       const std::optional<CGateway>& selected);

// Update's question before it replaces the selected gateway with the fields'
// texts (`typed`); nothing when it replaces it unasked.
std::optional<std::wstring> ReplaceQuestion(const std::optional<CGateway>& filled, const CGateway& typed,
                                            const std::optional<CGateway>& selected, const CodePage& codePage);
