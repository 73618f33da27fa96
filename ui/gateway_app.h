#pragma once
// The application: runs the main dialog once, then the process ends.

#include "app.h"

class CGatewayApp : public CWinApp {
public:
    CGatewayApp();
    ~CGatewayApp() override;

    const MessageMap* GetMessageMap() const override;

    BOOL InitInstance() override;
};
