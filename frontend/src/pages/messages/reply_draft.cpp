#include "frontend/src/pages/messages/reply_draft.hpp"

#include <algorithm>
#include <utility>

namespace quilora::pages::messages {
namespace {

bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void ReplyDraft::edit(std::string value) {
  // The input reports only its new value: the edit is what lies between the common start and
  // the common end.
  const std::string& old = text_;
  const std::size_t shorter = std::min(old.size(), value.size());
  std::size_t prefix = 0;
  while (prefix < shorter && old[prefix] == value[prefix]) ++prefix;
  // Between characters, or "à" typed in front of "é" would share its first byte and seem to
  // land inside it.
  while (prefix > 0 && ((prefix < old.size() && continues_character(old[prefix])) ||
                        (prefix < value.size() && continues_character(value[prefix])))) {
    --prefix;
  }
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         old[old.size() - 1 - suffix] == value[value.size() - 1 - suffix]) {
    ++suffix;
  }

  move_sends(prefix, old.size() - suffix, value.size() - suffix - prefix, true);
  text_ = std::move(value);
}

ReplyDraft::SendId ReplyDraft::send() {
  outgoing_.push_back({next_id_, 0, text_});
  return next_id_++;
}

void ReplyDraft::succeeded(SendId id) {
  const auto it = std::find_if(outgoing_.begin(), outgoing_.end(),
                               [id](const Outgoing& send) { return send.id == id; });
  if (it == outgoing_.end()) return;  // the user changed its text meanwhile
  const Outgoing send = std::move(*it);
  outgoing_.erase(it);
  // Checked rather than trusted: a removal must never take bytes the user has.
  if (send.start > text_.size() ||
      text_.compare(send.start, send.expected.size(), send.expected) != 0) {
    return;
  }
  move_sends(send.start, send.start + send.expected.size(), 0, false);
  text_.erase(send.start, send.expected.size());
}

void ReplyDraft::failed(SendId id) {
  std::erase_if(outgoing_, [id](const Outgoing& send) { return send.id == id; });
}

void ReplyDraft::move_sends(std::size_t from, std::size_t to, std::size_t inserted,
                            bool by_user) {
  std::erase_if(outgoing_, [&](Outgoing& send) {
    const std::size_t end = send.start + send.expected.size();
    if (to <= send.start) {
      send.start = send.start - (to - from) + inserted;
      return false;
    }
    // Typing on right after a sent text leaves it whole.
    if (from >= end) return false;
    if (by_user) return true;
    // Another send's success took out text this one shares (it inserts nothing): what remains
    // of this one is still its own to take out.
    const std::size_t cut_from = std::max(from, send.start);
    send.expected.erase(cut_from - send.start, std::min(to, end) - cut_from);
    send.start = std::min(send.start, from);
    return false;
  });
}

}  // namespace quilora::pages::messages
