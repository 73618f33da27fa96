#pragma once
// Message maps: one table per class, its base class's table behind it.
// The table is the body of the class's own GetMessageMap override, so a
// class cannot have a table that its messages never reach:
//
//   const MessageMap* CMyDlg::GetMessageMap() const {
//       static const MessageMapEntry entries[] = {
//           OnMessage<&CMyDlg::OnPaint>(WM_PAINT),
//           OnCommand<&CMyDlg::OnAdd>(IDC_ADD),
//           OnCommandNotify<&CMyDlg::OnSelchangeList>(LBN_SELCHANGE, IDC_LIST),
//       };
//       static const MessageMap map{CDialog::GetMessageMap(), entries};
//       return &map;
//   }

#include "win.h"

#include <span>

class CCmdTarget;

using MessageThunk = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;  // WM_COMMAND for commands and control notifications
    UINT code;     // notification code of a WM_COMMAND entry
    UINT id;       // command or control number of a WM_COMMAND entry
    MessageThunk thunk;
};

struct MessageMap {
    const MessageMap* base;  // the base class's table; null at the root
    std::span<const MessageMapEntry> entries;
};

// Handler shapes a map can bind; the thunk casts the target back to its class.
namespace message_map_detail {

template <class T>
LRESULT Call(void (T::*handler)(), CCmdTarget* target, WPARAM, LPARAM) {
    (static_cast<T*>(target)->*handler)();
    return 0;
}

template <class T>
LRESULT Call(void (T::*handler)(UINT, LPARAM), CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    (static_cast<T*>(target)->*handler)(static_cast<UINT>(wParam), lParam);
    return 0;
}

// Both parameters whole, for a message that carries a handle in one.
template <class T>
LRESULT Call(LRESULT (T::*handler)(WPARAM, LPARAM), CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    return (static_cast<T*>(target)->*handler)(wParam, lParam);
}

template <class T>
LRESULT Call(HCURSOR (T::*handler)(), CCmdTarget* target, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((static_cast<T*>(target)->*handler)());
}

template <auto Handler>
LRESULT Thunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    return Call(Handler, target, wParam, lParam);
}

}  // namespace message_map_detail

// A window message, whatever its parameters.
template <auto Handler>
constexpr MessageMapEntry OnMessage(UINT message) {
    return {message, 0, 0, &message_map_detail::Thunk<Handler>};
}

// A menu command, accelerator or button click with this number.
template <auto Handler>
constexpr MessageMapEntry OnCommand(UINT id) {
    return {WM_COMMAND, BN_CLICKED, id, &message_map_detail::Thunk<Handler>};
}

// A control's notification, sent through WM_COMMAND.
template <auto Handler>
constexpr MessageMapEntry OnCommandNotify(UINT code, UINT id) {
    return {WM_COMMAND, code, id, &message_map_detail::Thunk<Handler>};
}
