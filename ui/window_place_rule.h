#pragma once
// The rules of the window's remembered place, apart from the system so that
// they are tested anywhere: what the file may hold, and where a window may go.
// Every number is clamped first, so that no sum below can overflow however
// the file was edited.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace window_place {

// As Win32's RECT, in pixels of the virtual screen.
struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

// The list's first two columns as the player made them, in pixels at that DPI.
struct Columns {
    int name, address;
    int dpi;
    bool operator==(const Columns&) const = default;
};

// Beyond what any screen is set to, either way.
inline constexpr int kLeastDpi = 48, kMostDpi = 1920;

struct Place {
    Rect rect;  // the window's place when not maximised
    bool maximized;
    std::optional<Columns> columns = {};  // nothing until the player widens or narrows one
    bool operator==(const Place&) const = default;
};

struct Size {
    int cx, cy;
};

// Far beyond any screen's pixels, and far enough from INT_MAX that a sum of
// two of them, or of one and a window's size, stays an int.
inline constexpr int kCoordinateLimit = 1 << 20;

inline int Clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -kCoordinateLimit, kCoordinateLimit));
}

// "left top right bottom maximized [name address dpi]": five whole numbers,
// the fifth 0 or 1, then the two columns' widths and the DPI they are for,
// once the player chose them (files written before there were any have
// none), with spaces between and after; nothing when the text is anything
// else, or the rectangle is empty once clamped. The widths are clamped to 0
// and up, the DPI to what screens are set to.
inline std::optional<Place> Parse(std::string_view text) {
    long long numbers[8];
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    auto skipSpace = [&] {
        while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n'))
            ++at;
    };
    for (skipSpace(); at != end; skipSpace()) {
        if (count == std::size(numbers))
            return std::nullopt;
        const std::from_chars_result read = std::from_chars(at, end, numbers[count]);
        if (read.ec != std::errc() || read.ptr == at)
            return std::nullopt;
        at = read.ptr;
        if (at != end && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n')
            return std::nullopt;
        ++count;
    }
    if ((count != 5 && count != 8) || (numbers[4] != 0 && numbers[4] != 1))
        return std::nullopt;
    const Rect rect{Clamped(numbers[0]), Clamped(numbers[1]), Clamped(numbers[2]), Clamped(numbers[3])};
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return std::nullopt;
    std::optional<Columns> columns;
    if (count == 8)
        columns = Columns{std::max(Clamped(numbers[5]), 0), std::max(Clamped(numbers[6]), 0),
                          static_cast<int>(std::clamp<long long>(numbers[7], kLeastDpi, kMostDpi))};
    return Place{rect, numbers[4] == 1, columns};
}

inline std::string Format(const Place& place) {
    const Rect& r = place.rect;
    std::string text = std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                       std::to_string(r.bottom) + " " + (place.maximized ? "1" : "0");
    if (place.columns)
        text += " " + std::to_string(place.columns->name) + " " + std::to_string(place.columns->address) + " " +
                std::to_string(place.columns->dpi);
    return text + "\r\n";
}

// Whether a work area shows enough of the window's caption to take hold of it
// and move the window: as wide as the caption is tall, and half as tall.
inline bool CaptionShown(const Rect& rect, int captionHeight, std::span<const Rect> workAreas) {
    const Rect caption{Clamped(rect.left), Clamped(rect.top), Clamped(rect.right),
                       Clamped(static_cast<long long>(rect.top) + captionHeight)};
    for (const Rect& work : workAreas) {
        const long long across = static_cast<long long>(std::min(caption.right, work.right)) -
                                 std::max(caption.left, work.left);
        const long long down = static_cast<long long>(std::min(caption.bottom, work.bottom)) -
                               std::max(caption.top, work.top);
        if (across >= captionHeight && down >= (captionHeight + 1) / 2)
            return true;
    }
    return false;
}

// The place as the window may take it: as large as `minimum` and no larger
// than `maximum`, from the same top left corner; nothing when then no work
// area shows its caption.
inline std::optional<Rect> Fit(const Rect& place, Size minimum, Size maximum, int captionHeight,
                               std::span<const Rect> workAreas) {
    const Rect clamped{Clamped(place.left), Clamped(place.top), Clamped(place.right), Clamped(place.bottom)};
    auto fitted = [](int from, int to, int least, int most) {
        const long long size = static_cast<long long>(to) - from;
        return static_cast<int>(std::max<long long>(std::min<long long>(size, most), least));
    };
    const int width = fitted(clamped.left, clamped.right, minimum.cx, maximum.cx);
    const int height = fitted(clamped.top, clamped.bottom, minimum.cy, maximum.cy);
    const Rect rect{clamped.left, clamped.top, Clamped(static_cast<long long>(clamped.left) + width),
                    Clamped(static_cast<long long>(clamped.top) + height)};
    if (!CaptionShown(rect, captionHeight, workAreas))
        return std::nullopt;
    return rect;
}

}  // namespace window_place
