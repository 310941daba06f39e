// The program: prepares the process, installs logging and opens the window with Root.
// Command-line arguments are not read.

#include "desktop/src/logging/install_logging.hpp"
#include "desktop/src/process_conditions.hpp"
#include "desktop/src/root.hpp"
#include "platform/shell/launch.hpp"

namespace {

// Before any static initialiser can open a file onto a closed standard stream or write to a
// closed pipe.
[[gnu::constructor(101)]] void prepare_process() { quilora::prepare_process_conditions(); }

}  // namespace

int main() {
  quilora::logging::install_logging();
  const int status = platform::shell::launch(platform::reactive::component(quilora::Root));
  platform::shell::end_process(status);
}
