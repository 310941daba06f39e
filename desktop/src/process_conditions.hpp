#pragma once

namespace quilora {

// Reopens each of the descriptors 0, 1 and 2 that is closed on /dev/null (read and write), so
// that no file the program opens later lands on a standard stream, and ignores SIGPIPE, so a
// write to a closed pipe or socket fails with EPIPE instead of ending the process.
void prepare_process_conditions() noexcept;

}  // namespace quilora
