// Compiled with one layer's include path by the layer checks (tests/layers/CMakeLists.txt):
// the headers of the layers that it may use must be found, those of any other must not.
#if defined(PROBE_UI)
#include "ui/form_window.h"
#elif defined(PROBE_CLI)
#include "cli/options.h"
#endif
#include "core/survey/survey.h"
#if defined(PROBE_OWN_CLI)
#include "cli/options.h"
#endif

int main() { return 0; }
