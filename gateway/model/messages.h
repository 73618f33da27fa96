#pragma once
// Every text the model, the window and the command line give the player, in
// one table (messages.cpp), apart from the code that uses them: a translation
// changes that table and nothing else. The layers below say theirs as a
// Message, which is worded here too.

#include "message.h"

#include <cstddef>
#include <initializer_list>
#include <string>

// The text of `id`, with %1 to %9 replaced by `args` in order.
std::wstring Text(Msg id, std::initializer_list<std::wstring> args = {});
// A message in words, its arguments worded first.
std::wstring Text(const Message& message);

struct ListRow;
// A list's name in quotes, as every message names it.
std::wstring Quoted(const ListRow& row);
// "1 gateway", "2 gateways".
std::wstring GatewayCount(std::size_t count);
// A byte count as players read it: 10,000.
std::wstring Bytes(std::size_t count);
// The system's words for an error code (a registry function's result).
std::wstring SystemReason(long error);
#ifdef _WIN32
// The system's text for an error code, without the line break it ends in.
std::wstring SystemMessage(unsigned long error);
#endif
