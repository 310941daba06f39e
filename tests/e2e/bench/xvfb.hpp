#pragma once
// A private X server for one test: started with -displayfd (no guessing of free display numbers,
// no sleeps) and killed by its PID when the object goes.

#include <sys/types.h>

#include <string>

namespace e2e {

class Xvfb {
 public:
  Xvfb();  // throws std::runtime_error when the server does not come up within 30 s
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  std::string display() const { return ":" + std::to_string(number_); }

 private:
  pid_t pid_ = -1;
  int number_ = -1;
};

}  // namespace e2e
