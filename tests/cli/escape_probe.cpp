// Quenlow's application, run with arguments, whose start-up throws something
// that is no standard exception: the entry point's last catch must end the
// process with a line on standard error and a failure status, and no box.

#include "gateway_app.h"

#include <windows.h>

namespace {

class EscapeProbeApp : public CGatewayApp {
public:
    using CGatewayApp::CGatewayApp;
    BOOL InitInstance() override { throw 42; }
};

EscapeProbeApp theApp(GetCommandLineW());

}  // namespace
