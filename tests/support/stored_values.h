#pragma once
// Stored values as the game writes them, built for tests.

#include "gateway_store.h"
#include "registry.h"

#include <cstddef>
#include <string>
#include <vector>

// Where the games' list `row` is stored (of ListTable::Games()).
const ListLocation& GameList(int row);

// The bytes of a multi-string value: each string with its NUL, then one more.
std::vector<BYTE> MultiString(const std::vector<std::string>& strings);

// A well-formed value of exactly `size` bytes: the default headers, then
// gateways "host<i>.example", "-5", "Gateway <i>" whose last name is padded
// so that the final NUL lands at size - 1. `gateways` receives their count.
std::vector<BYTE> WellFormedValue(std::size_t size, int& gateways);

// A REGEDIT4 file that sets the value "Battle.net Gateways" under
// HKEY_CURRENT_USER\`keyPath` to these strings, as code-page bytes.
std::string Regedit4File(const std::string& keyPath, const std::vector<std::string>& strings);
