/*
 * Turns URL text into a Url following the WHATWG states, then writes it back out through
 * without_fragment and href. parse_url first preprocesses the input and reads a scheme. Input
 * without a scheme, or with a special scheme that matches the base and lacks "//", goes to
 * parse_relative. Text after the slashes goes to parse_authority, and the rest is kept as an
 * opaque path. parse_authority splits userinfo, host and port, checks the host through parse_host,
 * and hands the rest to parse_tail. parse_tail resolves dot segments with parse_path and
 * percent-encodes the query and fragment.
 */
#include "platform/http/url.hpp"

#include <arpa/inet.h>

#include <cstdint>
#include <vector>

#include "platform/text/percent_coding.hpp"

namespace platform::http {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// ASCII-only lowering: bytes outside A-Z, including every non-ASCII byte, pass through unchanged.
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = to_lower(c);
  return out;
}

// Special schemes treat a backslash as a slash, refuse most empty hosts, percent-decode hosts and
// get a non-empty path.
bool scheme_is_special(std::string_view s) {
  return s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp" || s == "file";
}

// Returns 0 for "file" and every non-special scheme, which effective_port then reports as the
// port.
std::uint16_t default_port(std::string_view s) {
  if (s == "http" || s == "ws") return 80;
  if (s == "https" || s == "wss") return 443;
  if (s == "ftp") return 21;
  return 0;
}

// Percent-encode sets of the URL standard.
bool c0_control(unsigned char c) { return c < 0x20 || c > 0x7E; }
bool fragment_set(unsigned char c) {
  return c0_control(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
// Each set below adds bytes to the one before it: query, then special query, then path, then
// userinfo.
bool query_set(unsigned char c) {
  return c0_control(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
bool special_query_set(unsigned char c) { return query_set(c) || c == '\''; }
bool path_set(unsigned char c) {
  return query_set(c) || c == '?' || c == '`' || c == '{' || c == '}';
}
bool userinfo_set(unsigned char c) {
  return path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || c == '[' ||
         c == '\\' || c == ']' || c == '^' || c == '|';
}

// Writes a set byte as "%" and two upper-case hex digits, high nibble first; a space (0x20)
// becomes "%20".
void append_encoded(std::string& out, unsigned char c, bool (*set)(unsigned char)) {
  static constexpr char hex[] = "0123456789ABCDEF";
  if (set(c)) {
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0x0F];
  } else {
    out += static_cast<char>(c);
  }
}

std::string encode(std::string_view s, bool (*set)(unsigned char)) {
  std::string out;
  // Only a lower bound: each encoded byte adds two more characters.
  out.reserve(s.size());
  for (unsigned char c : s) append_encoded(out, c, set);
  return out;
}

// Drops leading and trailing C0 controls and spaces, and every tab and line break.
std::string preprocess(std::string_view in) {
  std::size_t b = 0, e = in.size();
  while (b < e && static_cast<unsigned char>(in[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(in[e - 1]) <= 0x20) --e;
  const std::string_view kept = in.substr(b, e - b);
  // When no tab or line break is left, the trimmed text is returned as it is, without the per-byte
  // copy.
  if (kept.find_first_of("\t\n\r") == std::string_view::npos) return std::string(kept);
  std::string out;
  out.reserve(kept.size());
  for (char c : kept)
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

// --- IPv4 in the WHATWG number forms ("127.1", "0x7f.0.0.1", "017.0.0.1") ---

std::optional<std::uint64_t> ipv4_number(std::string_view s) {
  // An empty part such as the middle of "1..2" is not a number, so parse_ipv4 fails on it.
  if (s.empty()) return std::nullopt;
  int radix = 10;
  // A "0x" prefix selects hex, and a leading "0" with more after it selects octal; a lone "0"
  // stays decimal.
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    radix = 16;
    s.remove_prefix(2);
  } else if (s.size() >= 2 && s[0] == '0') {
    radix = 8;
    s.remove_prefix(1);
  }
  // A bare "0x" reads as zero.
  if (s.empty()) return 0;
  std::uint64_t v = 0;
  for (char c : s) {
    const int d = text::hex_digit_value(c);
    // The hex-digit reader serves every radix, and a digit at or above the radix is refused: "8"
    // fails in octal, and "a" fails in decimal.
    if (d < 0 || d >= radix) return std::nullopt;
    // Growth stops at 2^40 so that long digit strings cannot wrap, while every later digit is
    // still checked; any value this large exceeds every limit in parse_ipv4, which is at most
    // 2^32.
    if (v < (std::uint64_t{1} << 40)) v = v * radix + static_cast<unsigned>(d);
  }
  return v;
}

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty input gives one empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Checks only the last label, after dropping one trailing dot. Any all-decimal label counts, even
// one parse_ipv4 then refuses, and so does any hex or octal form: "example.0x1" ends in a number.
bool ends_in_number(std::string_view host) {
  if (host.empty()) return false;
  if (host.back() == '.') host.remove_suffix(1);
  const std::size_t dot = host.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
  if (!last.empty()) {
    bool digits = true;
    for (char c : last) digits = digits && is_digit(c);
    if (digits) return true;
  }
  return ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view host) {
  // A lone "." keeps its dot and then fails as an empty part.
  if (host.size() > 1 && host.back() == '.') host.remove_suffix(1);
  std::uint64_t numbers[4];
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    // The check comes before parsing, so a fifth part fails even when it is valid.
    if (count == 4) return std::nullopt;  // a fifth part
    auto n = ipv4_number(host.substr(start, dot == std::string_view::npos ? host.npos : dot - start));
    if (!n) return std::nullopt;
    numbers[count++] = *n;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  for (std::size_t i = 0; i + 1 < count; ++i)
    if (numbers[i] > 255) return std::nullopt;
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - count));
  if (numbers[count - 1] >= limit) return std::nullopt;
  std::uint64_t address = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
  std::string out;
  out.reserve(15);
  // Prints each byte in decimal with no leading zeros, most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned byte = static_cast<unsigned>((address >> shift) & 255);
    if (byte >= 100) out += static_cast<char>('0' + byte / 100);
    if (byte >= 10) out += static_cast<char>('0' + byte / 10 % 10);
    out += static_cast<char>('0' + byte % 10);
    if (shift != 0) out += '.';
  }
  return out;
}

// The standard's IPv6 serialisation: lower-case hex pieces, the first longest run of two or
// more zero pieces as "::", no embedded IPv4 form.
std::optional<std::string> parse_ipv6(std::string_view inside) {
  // Only hex digits, colons and dots reach inet_pton; a "%" zone suffix, for one, is refused here.
  for (char c : inside)
    if (text::hex_digit_value(c) < 0 && c != ':' && c != '.') return std::nullopt;
  unsigned char bytes[16];
  if (::inet_pton(AF_INET6, std::string(inside).c_str(), bytes) != 1) return std::nullopt;
  std::uint16_t pieces[8];
  for (int i = 0; i < 8; ++i) pieces[i] = static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  // run_length starts at 1, so only runs of two or more zero pieces qualify, and the strict ">"
  // keeps the first of equal runs. With pieces 1:0:0:2:0:0:0:3, the run at 4 wins and the output
  // is "[1:0:0:2::3]".
  int run_start = -1, run_length = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    if (j - i > run_length) {
      run_start = i;
      run_length = j - i;
    }
    // Jumps past a zero run, or moves one piece forward past a non-zero piece.
    i = j == i ? i + 1 : j;
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    // A run at the start writes "::"; elsewhere the preceding piece already wrote one colon. Both
    // "[::1]" and "[1::]" come out this way.
    if (i == run_start) {
      out += i == 0 ? "::" : ":";
      i += run_length - 1;
      continue;
    }
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (pieces[i] >> shift) & 0xF;
      // Leading zeros are dropped, but the last digit is always written, so a zero piece prints
      // "0".
      if (digit != 0 || started || shift == 0) out += hex[digit];
      started = started || digit != 0;
    }
    if (i != 7) out += ':';
  }
  return out + "]";
}

// Brackets mean IPv6 and need at least one character inside. A non-special scheme takes an opaque
// host: forbidden bytes are refused and the rest is C0-encoded. A special scheme gets a
// lower-cased ASCII domain or IPv4.
std::optional<std::string> parse_host(std::string_view input, bool special) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 3 || input.back() != ']') return std::nullopt;
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (!special) {
    for (char c : input) {
      if (c == ' ' || c == '#' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' ||
          c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|' || c == '\0')
        return std::nullopt;
    }
    return encode(input, c0_control);
  }
  const std::string domain =
      lower(input.find('%') == std::string_view::npos ? input : *text::percent_decode(input));
  if (domain.empty()) return std::nullopt;
  for (unsigned char c : domain) {
    if (c >= 0x80 || c <= 0x20 || c == 0x7F || c == '#' || c == '%' || c == '/' || c == ':' ||
        c == '<' || c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' ||
        c == '^' || c == '|')
      return std::nullopt;
  }
  if (ends_in_number(domain)) return parse_ipv4(domain);
  return domain;
}

// "." or its encoded form "%2e" in either case.
bool is_dot(std::string_view s) {
  return s == "." || (s.size() == 3 && s[0] == '%' && s[1] == '2' && to_lower(s[2]) == 'e');
}
bool is_single_dot(std::string_view s) { return is_dot(s); }
// Lengths 2 to 6 cover ".." through "%2e%2e". The text is split after 1 or 3 characters, so mixed
// forms such as ".%2E" also match.
bool is_double_dot(std::string_view s) {
  if (s.size() < 2 || s.size() > 6) return false;
  for (std::size_t first : {std::size_t{1}, std::size_t{3}})
    if (s.size() > first && is_dot(s.substr(0, first)) && is_dot(s.substr(first))) return true;
  return false;
}

// The path state: reads segments from p (its leading separator already taken) onto segs.
void parse_path(std::string_view p, bool special, std::vector<std::string>& segs) {
  std::string buffer;
  for (std::size_t i = 0;; ++i) {
    const bool end = i >= p.size();
    const bool sep = !end && (p[i] == '/' || (special && p[i] == '\\'));
    if (end || sep) {
      if (is_double_dot(buffer)) {
        if (!segs.empty()) segs.pop_back();
        if (!sep) segs.emplace_back();
      } else if (is_single_dot(buffer)) {
        if (!sep) segs.emplace_back();
      } else {
        segs.push_back(std::move(buffer));
      }
      buffer.clear();
      if (end) return;
    } else {
      // "%" is outside path_set, so "%2e" stays literal in the buffer and the dot checks can still
      // see it.
      append_encoded(buffer, static_cast<unsigned char>(p[i]), path_set);
    }
  }
}

// No segments give "", and one empty segment gives "/".
std::string join_path(const std::vector<std::string>& segs) {
  std::string out;
  for (const auto& s : segs) {
    out += '/';
    out += s;
  }
  return out;
}

// A path without a leading slash is opaque and yields no segments; "/" yields one empty segment,
// and "/a/b" yields "a" and "b".
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segs;
  if (path.empty() || path.front() != '/') return segs;
  for (auto s : split(path.substr(1), '/')) segs.emplace_back(s);
  return segs;
}

// Everything after the authority: path, query and fragment.
void parse_tail(std::string_view rest, Url& url, std::vector<std::string> segs,
                bool resolve_from_base) {
  const bool special = url.is_special();
  std::size_t end = rest.find_first_of("?#");
  std::string_view path_text = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
  // An absolute path drops any base segments.
  if (!path_text.empty() && (path_text[0] == '/' || (special && path_text[0] == '\\'))) {
    segs.clear();
    parse_path(path_text.substr(1), special, segs);
  } else if (!path_text.empty() || (special && !resolve_from_base)) {
    if (resolve_from_base && !segs.empty()) segs.pop_back();
    parse_path(path_text, special, segs);
  }
  // A special URL's path is never empty; it is at least "/".
  if (special && segs.empty()) segs.emplace_back();
  url.path = join_path(segs);

  if (end == std::string_view::npos) return;
  rest.remove_prefix(end);
  if (rest.front() == '?') {
    const std::size_t hash = rest.find('#');
    // rest starts at "?", so the query runs from index 1 up to the "#".
    const std::string_view q = rest.substr(1, hash == std::string_view::npos ? rest.npos : hash - 1);
    url.query = encode(q, special ? special_query_set : query_set);
    if (hash == std::string_view::npos) return;
    rest.remove_prefix(hash);
  }
  // The fragment is everything after the first "#", including any later "#".
  url.fragment = encode(rest.substr(1), fragment_set);
}

// Authority then tail; rest starts right after the slashes.
std::optional<Url> parse_authority(std::string_view rest, Url url) {
  const bool special = url.is_special();
  // The authority ends at the first slash, "?" or "#", or also at a backslash for special schemes.
  const std::size_t end = rest.find_first_of(special ? "/\\?#" : "/?#");
  std::string_view authority = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
  rest.remove_prefix(authority.size());

  // The last "@" ends the userinfo, so an earlier one is encoded into it: "a@b@h" gives username
  // "a%40b". The first ":" in the userinfo separates the password.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view info = authority.substr(0, at);
    const std::size_t colon = info.find(':');
    url.username = encode(info.substr(0, colon), userinfo_set);
    if (colon != std::string_view::npos) url.password = encode(info.substr(colon + 1), userinfo_set);
    authority.remove_prefix(at + 1);
  }

  std::string_view host_text = authority;
  std::optional<std::string_view> port_text;
  const std::size_t bracket = authority.rfind(']');
  const std::size_t colon = authority.rfind(':');
  // Only a colon after the last "]" starts a port, so the colons inside a bracketed IPv6 host are
  // never taken for one.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host_text = authority.substr(0, colon);
    port_text = authority.substr(colon + 1);
  }

  // An empty host passes only for "file" and non-special schemes, and only with no userinfo and no
  // port text, not even an empty one after a colon.
  if (host_text.empty()) {
    if (special && url.scheme != "file") return std::nullopt;
    if (!url.username.empty() || !url.password.empty() || port_text) return std::nullopt;
    url.host = std::string();
  } else {
    url.host = parse_host(host_text, special);
    if (!url.host) return std::nullopt;
  }

  if (port_text && !port_text->empty()) {
    std::uint32_t port = 0;
    for (char c : *port_text) {
      if (!is_digit(c)) return std::nullopt;
      port = port * 10 + static_cast<std::uint32_t>(c - '0');
      // Checking inside the loop stops a long digit string before it can wrap the 32-bit value.
      if (port > 65535) return std::nullopt;
    }
    if (port != default_port(url.scheme)) url.port = static_cast<std::uint16_t>(port);
  }
  parse_tail(rest, url, {}, false);
  return url;
}

std::string_view skip_slashes(std::string_view s, bool special) {
  while (!s.empty() && (s.front() == '/' || (special && s.front() == '\\'))) s.remove_prefix(1);
  return s;
}

// The scheme always comes from base. A leading pair of slashes starts a new authority, and
// otherwise the base's userinfo, host and port carry over.
std::optional<Url> parse_relative(std::string_view in, const Url& base) {
  const bool special = base.is_special();
  Url url;
  url.scheme = base.scheme;
  auto is_slash = [special](char c) { return c == '/' || (special && c == '\\'); };
  if (in.size() >= 2 && is_slash(in[0]) && is_slash(in[1]))
    return parse_authority(skip_slashes(in, special), std::move(url));
  // A non-empty path without a leading slash is opaque; an empty base path goes on to normal
  // resolution.
  if (!base.path.empty() && base.path.front() != '/') {
    // A base with an opaque path only takes a fragment.
    if (in.empty() || in.front() != '#') return std::nullopt;
    url = base;
    url.fragment = encode(in.substr(1), fragment_set);
    return url;
  }
  url.username = base.username;
  url.password = base.password;
  url.host = base.host;
  url.port = base.port;
  // Empty input copies the base's path and query but not its fragment.
  if (in.empty()) {
    url.path = base.path;
    url.query = base.query;
    return url;
  }
  // "?" or "#" keep the base path, and "#" keeps the base query as well. parse_tail rebuilds the
  // path from the base segments, adding an empty segment for special schemes, so the base path is
  // put back afterwards.
  if (in.front() == '?' || in.front() == '#') {
    url.path = base.path;
    if (in.front() == '#') url.query = base.query;
    parse_tail(in, url, split_path(base.path), false);
    url.path = base.path;
    return url;
  }
  parse_tail(in, url, split_path(base.path), true);
  return url;
}

}  // namespace

// Runs on the stored lower-case scheme.
bool Url::is_special() const { return scheme_is_special(scheme); }

// An https URL without a stored port gives 443, and "mailto" gives 0.
std::uint16_t Url::effective_port() const { return port ? *port : default_port(scheme); }

std::string Url::without_fragment() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + std::to_string(*port);
  }
  out += path;
  if (query) out += "?" + *query;
  return out;
}

std::string Url::href() const {
  std::string out = without_fragment();
  if (fragment) out += "#" + *fragment;
  return out;
}

// Compares effective ports, so an absent port equals an explicit default; two host-less URLs of
// the same scheme compare equal.
bool Url::same_origin(const Url& other) const {
  return scheme == other.scheme && host == other.host && effective_port() == other.effective_port();
}

std::optional<Url> parse_url(std::string_view raw, const Url* base) {
  const std::string input = preprocess(raw);
  std::string_view in = input;

  std::size_t i = 0;
  // A scheme is a letter followed by letters, digits, "+", "-" or ".". Text starting with anything
  // else, such as "1a:", has no scheme.
  if (!in.empty() && is_alpha(in[0])) {
    i = 1;
    while (i < in.size() && (is_alpha(in[i]) || is_digit(in[i]) || in[i] == '+' || in[i] == '-' ||
                             in[i] == '.'))
      ++i;
  }
  // No scheme, or no ":" right after it, means relative input, which fails without a base.
  if (i == 0 || i >= in.size() || in[i] != ':') {
    if (!base) return std::nullopt;
    return parse_relative(in, *base);
  }

  Url url;
  url.scheme = lower(in.substr(0, i));
  std::string_view rest = in.substr(i + 1);
  const bool special = url.is_special();
  if (special) {
    // "http:/other" against an http base stays on the base's host; only "//" starts an
    // authority there.
    const bool authority_first = rest.size() >= 2 && rest[0] == '/' && rest[1] == '/';
    if (base && base->scheme == url.scheme && !authority_first) return parse_relative(rest, *base);
    return parse_authority(skip_slashes(rest, true), std::move(url));
  }
  // For a non-special scheme only exactly "//" starts an authority; any further slashes become
  // part of the host text.
  if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/')
    return parse_authority(rest.substr(2), std::move(url));
  if (!rest.empty() && rest[0] == '/') {
    // A path with no authority: host stays absent.
    parse_tail(rest, url, {}, false);
    return url;
  }
  // Opaque path ("mailto:x", "localhost:3000/x").
  const std::size_t end = rest.find_first_of("?#");
  url.path = encode(rest.substr(0, end == std::string_view::npos ? rest.size() : end), c0_control);
  if (end != std::string_view::npos) {
    Url tail;
    tail.scheme = url.scheme;
    parse_tail(rest.substr(end), tail, {}, false);
    url.query = tail.query;
    url.fragment = tail.fragment;
  }
  return url;
}

// Everything but letters, digits and "-._~" is encoded, so "/", "?", "&" and "=" cannot act as
// delimiters.
std::string percent_encode_component(std::string_view text) {
  return encode(text, [](unsigned char c) {
    return !(is_alpha(static_cast<char>(c)) || is_digit(static_cast<char>(c)) || c == '-' ||
             c == '.' || c == '_' || c == '~');
  });
}

}  // namespace platform::http
