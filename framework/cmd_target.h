#pragma once
// Anything that receives messages through a message map.

#include "message_map.h"

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // The class's table (see message_map.h); the root's is empty.
    virtual const MessageMap* GetMessageMap() const;

    // Finds the first entry for the message in this class's map or its bases'
    // and calls it; false when no entry matches. Exceptions pass through.
    bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};
