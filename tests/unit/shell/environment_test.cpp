/*
 * Checks window_environment, which builds the window's extra variables from two injected probes:
 * an environment lookup and a path-exists test. GDK_BACKEND=x11 is expected in every case. The
 * DMA-BUF renderer switch is added only when the session type is exactly "wayland" and /dev/dri
 * exists.
 */
#include "platform/shell/environment.hpp"

#include <gtest/gtest.h>

#include <map>

using platform::shell::window_environment;
using Vars = std::vector<std::pair<std::string, std::string>>;

TEST(WindowEnvironment, ForcesX11AndDisablesDmabufOnlyOnWaylandWithDri) {
  struct Case {
    std::optional<std::string> session;
    bool dri;
    Vars expected;
  };
  const Vars x11_only{{"GDK_BACKEND", "x11"}};
  const Vars with_dmabuf{{"GDK_BACKEND", "x11"}, {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"}};
  // The "Wayland" case shows that the session match is case-sensitive.
  const Case cases[] = {
      {std::nullopt, true, x11_only},
      {"x11", true, x11_only},
      {"wayland", false, x11_only},
      {"Wayland", true, x11_only},
      {"wayland", true, with_dmabuf},
  };
  for (const Case& c : cases) {
    const auto vars = window_environment(
        [&](const std::string& name) -> std::optional<std::string> {
          if (name == "XDG_SESSION_TYPE") return c.session;
          return std::nullopt;
        },
        [&](const std::string& path) { return path == "/dev/dri" && c.dri; });
    EXPECT_EQ(vars, c.expected) << c.session.value_or("(unset)") << " dri=" << c.dri;
  }
}
