// The one application object; only the executable links it, so that tests
// can build dialogs without an application of their own.
#include "gateway_app.h"

CGatewayApp theApp(GetCommandLineW());
