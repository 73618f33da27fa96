#pragma once
// The widths of the list's three columns, apart from the system so that the
// rule is tested anywhere: the name's and the address's as the player chose
// them, as far as the row has room, and the timezone's across what is left.

#include <algorithm>
#include <optional>

namespace list_columns {

struct Widths {
    int name, address, timezone;
    bool operator==(const Widths&) const = default;
};

// What the player made of the first two columns by dragging or fitting a divider.
struct Chosen {
    int name, address;
    bool operator==(const Chosen&) const = default;
};

// The columns across a row `row` pixels wide. The timezone's is no narrower
// than `timezone` and takes the rest of the row. Chosen widths are kept
// where the row has room for them; where it has not, the address gives way
// first, then the name, neither narrower than `least`. Unchosen, the name
// takes at least half the row and the address most of what is left. On a
// row too narrow for all that, the columns run past its end.
inline Widths Lay(int row, int timezone, int least, const std::optional<Chosen>& chosen) {
    row = std::max(row, 0);
    if (!chosen) {
        const int name = std::max(row / 2, (row - timezone) * 3 / 5);
        const int address = std::max(0, row - name - timezone);
        return {name, address, std::max(row - name - address, 0)};
    }
    const int room = row - timezone;
    const int name = std::clamp(chosen->name, least, std::max(least, room - least));
    const int address = std::clamp(chosen->address, least, std::max(least, room - name));
    return {name, address, std::max(timezone, row - name - address)};
}

}  // namespace list_columns
