#pragma once
// The text of a reply's input together with the sends on their way. A send that succeeds takes
// out of the input exactly the text that went out, and only while the user has left that text
// as it was; whatever was typed or changed meanwhile stays. A failed send leaves the input alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quilora::pages::messages {

class ReplyDraft {
 public:
  using SendId = std::uint64_t;

  const std::string& text() const noexcept { return text_; }

  // The input's whole value after one edit by the user.
  void edit(std::string value);

  // The whole text goes out.
  SendId send();
  void succeeded(SendId id);
  void failed(SendId id);

 private:
  // Where a send's text sits in the input. `expected` is what went out, less what an earlier
  // success of an overlapping send already took out.
  struct Outgoing {
    SendId id;
    std::size_t start;
    std::string expected;
  };

  // text_[from, to) becomes `inserted` bytes long. A user's edit that reaches inside a send's
  // text releases it from removal; a success's removal only cuts the bytes it took.
  void move_sends(std::size_t from, std::size_t to, std::size_t inserted, bool by_user);

  std::string text_;
  std::vector<Outgoing> outgoing_;
  SendId next_id_ = 1;
};

}  // namespace quilora::pages::messages
