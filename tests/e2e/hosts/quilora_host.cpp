// The program as shipped (Root through the same launch) plus the test hook.

#include "desktop/src/root.hpp"
#include "tests/e2e/hosts/run_host.hpp"

int main() { e2e::run_host(platform::reactive::component(quilora::Root)); }
