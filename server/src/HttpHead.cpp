// The request head, strictly: whatever this reader does not understand is refused rather than
// guessed at, since a front and a back that frame a request differently can be played off
// against each other.
#include "HttpHead.h"

#include <algorithm>
#include <cctype>

namespace vornel::server {
namespace {

// Turns the bytes received so far into one of three results: wait for more, refuse with a status,
// or a parsed GET or HEAD. readHead finds where the head ends, then walks it through Lines,
// checking each piece with the character helpers before copying it into the request. No state is
// kept between calls, so an unfinished head is scanned again from its start. The views point into
// the caller's bytes, while the result holds copies and can outlive them.
bool isTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Visible characters, spaces and tabs; the obsolete bytes above 0x7f are let through as text.
bool isFieldValue(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte above 0x7f would be negative and fail the 0x20 test without
        // this cast.
        auto u = static_cast<unsigned char>(c);
        return u == '\t' || (u >= 0x20 && u != 0x7f);
    });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns -1 for anything but a hex digit; decodePath tests for that before it combines two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end of the head: the first empty line, after CRLF or a bare LF. npos while there is none.
std::size_t headEnd(std::string_view bytes) {
    // "GET / HTTP/1.1\r\n\r\n" has its first LF at 15, followed by CR and LF, so the result is 18:
    // an offset just past the blank line. Mixed line ends such as "\r\n\n" count too.
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

// Builds a fresh result, so whatever was parsed before the refusal is dropped and `request` stays
// at its defaults.
HeadReading refuse(int status, std::string reason) {
    HeadReading out;
    out.state = HeadReading::State::Refused;
    out.status = status;
    out.reason = std::move(reason);
    return out;
}

// One line at a time, without its line end.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (text_.empty()) return false;
        std::size_t end = text_.find('\n');
        line = text_.substr(0, end);
        text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
        // Only one CR goes with the LF. In "A: b\r\r\n" the other stays in the line, and
        // isFieldValue then refuses the value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

private:
    std::string_view text_;
};

bool readRequestLine(std::string_view line, HttpRequest& request) {
    std::size_t first = line.find(' ');
    std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two spaces are accepted, so "GET /a b HTTP/1.1" fails here instead of leaving the
    // target's end open to interpretation.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return false;
    request.method = line.substr(0, first);
    request.target = line.substr(first + 1, second - first - 1);
    request.version = line.substr(second + 1);
    return isToken(request.method) && !request.target.empty() && isFieldValue(request.target) &&
           request.target.find_first_of(" \t") == std::string::npos;
}

} // namespace

// A single pass that never decodes its own output: "%2541" gives "%41", not "A". The result can
// hold bytes the raw target may not, as "%0A" becomes a line feed.
std::string decodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 &&
            hexValue(path[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

HeadReading readHead(std::string_view bytes, std::size_t maxHeadBytes) {
    // Blank lines before a request are allowed (a client's stray CRLF after the last one).
    std::size_t start = 0;
    // Without this skip, headEnd could take the stray blank lines for the end of a head.
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n') && start < maxHeadBytes)
        ++start;
    std::size_t end = headEnd(bytes.substr(start));
    bool complete = end != std::string_view::npos;
    // The limit counts the skipped blank lines as well. A head ending exactly at `maxHeadBytes`
    // passes; one byte more is refused even though it is all here.
    if (complete && start + end > maxHeadBytes) complete = false;
    if (!complete) {
        // With no end found, the caller waits only while there is room: 8191 bytes are incomplete
        // under the default limit, 8192 are refused with 431.
        if (end == std::string_view::npos && bytes.size() < maxHeadBytes) return {};
        return refuse(431, "request head over " + std::to_string(maxHeadBytes) + " bytes");
    }
    HeadReading out;
    HttpRequest& request = out.request;
    Lines lines(bytes.substr(start, end));
    std::string_view line;
    lines.next(line);
    if (!readRequestLine(line, request)) return refuse(400, "malformed request line");
    // Checked ahead of the method, so a POST with an unknown version gets 505, not 405.
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
        return refuse(505, "HTTP version not supported");
    if (request.method != "GET" && request.method != "HEAD") return refuse(405, "method not allowed");
    // front() is valid because readRequestLine has refused an empty target.
    if (request.target.front() != '/') return refuse(400, "target not in origin form");
    // The 4 stands for two spaces and CRLF: "GET / HTTP/1.1" counts 3 + 1 + 8 + 4 = 16. A bare LF
    // is counted as if it were CRLF.
    request.measuredBytes = request.method.size() + request.target.size() + request.version.size() + 4;

    bool sawLength = false;
    std::string connection;
    while (lines.next(line) && !line.empty()) {
        if (line.front() == ' ' || line.front() == '\t') return refuse(400, "folded header line");
        std::size_t colon = line.find(':');
        // The name must be a token right up to the colon, so "Host : x" is refused for its space,
        // and ":x" for its empty name.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return refuse(400, "malformed header line");
        std::string name = lower(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        if (!isFieldValue(value)) return refuse(400, "control character in a header");
        if (name == "content-length") {
            // Even two equal lengths are refused, so there is never a choice between them.
            if (sawLength) return refuse(400, "repeated Content-Length");
            sawLength = true;
            if (value.empty() ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return refuse(400, "malformed Content-Length");
            // Only zeros remain acceptable, "0" or "000". Testing characters instead of converting
            // to a number leaves no value that could overflow.
            if (value.find_first_not_of('0') != std::string_view::npos)
                return refuse(400, "a body on an operation that takes none");
        } else if (name == "transfer-encoding") {
            return refuse(400, "a body on an operation that takes none");
        } else if (name == "connection") {
            connection = lower(value);
        }
        // Here the 4 is the colon, one space and CRLF, whatever padding trim removed. The sum must
        // come before the next line, which moves `name` away.
        request.measuredBytes += name.size() + value.size() + 4;
        request.headers.emplace_back(std::move(name), std::string(value));
    }
    auto mentions = [&](std::string_view token) { return connection.find(token) != std::string::npos; };
    // HTTP/1.1 stays open unless told "close"; HTTP/1.0 closes unless told "keep-alive".
    request.keepAlive = request.version == "HTTP/1.1" ? !mentions("close") : mentions("keep-alive");
    std::string_view target = request.target;
    // The query is cut off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?x=1" gives "/a?b".
    request.path = decodePath(target.substr(0, target.find('?')));
    out.state = HeadReading::State::Complete;
    // Includes the blank lines skipped at the front, so dropping this many bytes leaves the buffer
    // at the next request.
    out.consumed = start + end;
    return out;
}

} // namespace vornel::server
