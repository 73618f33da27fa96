#pragma once
// Anything that receives messages through a message map.

#include "message_map.h"

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    virtual const MessageMap* GetMessageMap() const { return ThisMessageMap(); }
    static const MessageMap* ThisMessageMap();

    // Finds the first entry for the message in this class's map or its bases'
    // and calls it; false when no entry matches. Exceptions pass through.
    bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
