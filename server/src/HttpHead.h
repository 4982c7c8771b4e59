// Reading one HTTP/1.x request head from the bytes a connection has sent so far. A pure function
// of the text: the front calls it as bytes arrive, the tests and the fuzzer call it directly.
// Nothing here reads a body: no operation of the service takes one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornel::server {

// The whole request head (request line, header lines, the blank line) must fit in this: a few KB
// beyond the 4 KB the gateway answers, so that a request just over that rule is still read and
// answered with "status":0 rather than cut off.
constexpr std::size_t kMaxHeadBytes = 8192;

struct HttpRequest {
    std::string method;  // "GET" or "HEAD"
    std::string target;  // as sent: "/path?query"
    std::string path;    // the target's path, percent-decoded ("+" stays)
    std::string version; // "HTTP/1.1" or "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    bool keepAlive = true;
    std::size_t measuredBytes = 0; // the request's size as the 4 KB rule counts it
    std::string remoteAddress;     // set by the front
};

struct HeadReading {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    std::size_t consumed = 0; // bytes of the head, its blank line included
    int status = 0;           // when refused: the reply's status (400, 405, 431, 505)
    std::string reason;       // when refused: why, for the log
    HttpRequest request;
};

// Reads the head at the start of `bytes`. Incomplete while no blank line has come and there is
// still room under `maxHeadBytes`; refused for a head over it, a malformed line, a method other
// than GET or HEAD, a body (any Content-Length but one "0", any Transfer-Encoding) or a
// repeated or malformed Content-Length.
HeadReading readHead(std::string_view bytes, std::size_t maxHeadBytes = kMaxHeadBytes);

// "%41" decoded, a broken escape kept as it is; "+" is not a space in a path.
std::string decodePath(std::string_view path);

} // namespace vornel::server
