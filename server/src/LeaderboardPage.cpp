// The page is one self-contained document: inline style for narrow screens and a short script that
// re-reads the rows every 15 s and writes them with textContent, so a name is never markup.
#include "LeaderboardPage.h"

#include "Gateway.h"

#include <json/value.h>
#include <openssl/evp.h>

#include <ctime>

namespace vornel::server {
namespace {

// Builds the leaderboard in two forms from the same store call: page() writes it as HTML with the
// rows already in the table, and rows() returns it as a JSON array that the page's script fetches
// to replace the table body. Both number the rows from 1 in the order the store returns them. The
// script text sits in one constant that page() embeds and contentSecurityPolicy() hashes, so the
// policy matches the script that is sent. Times arrive in microseconds and are shown in UTC, to
// the minute, on both paths.
std::string formatWhen(std::int64_t micros) {
    // Integer division drops the fraction: 1700000000123456 becomes 1700000000, which prints as
    // 2023-11-14 22:13 UTC.
    std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

constexpr const char* kHead = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Leaderboard</title>
<style>
  body { font-family: sans-serif; margin: 0; background: #1d2330; color: #eef; }
  main { max-width: 40rem; margin: 0 auto; padding: 1rem; }
  h1 { font-size: 1.4rem; margin: 0.5rem 0 1rem; }
  table { width: 100%; border-collapse: collapse; }
  th, td { padding: 0.45rem 0.4rem; text-align: left; border-bottom: 1px solid #39415a; }
  td.rank, td.score, th.score { text-align: right; }
  td.name { overflow-wrap: anywhere; }
  td.when { color: #aab; font-size: 0.85rem; }
  tr:nth-child(-n+3) td.rank { color: #ffd257; font-weight: bold; }
  #empty { color: #aab; }
  #updated { color: #778; font-size: 0.8rem; margin-top: 1rem; }
</style>
</head>
<body>
<main>
)html";

// The tags are kept apart from the body because a script hash in the policy covers only the text
// between them, including the newline right after the opening tag.
constexpr const char* kScriptOpen = "<script>";
// Relies on the ids rows, empty and updated and on the data-game attribute that page() writes, so
// they must be renamed together. A failed fetch or unreadable reply is swallowed and the old rows
// stay until the next round.
constexpr const char* kScriptBody = R"html(
(function () {
  var table = document.getElementById('rows');
  var game = table.getAttribute('data-game');
  function cell(row, text, cls) {
    var td = document.createElement('td');
    td.className = cls;
    td.textContent = text;
    row.appendChild(td);
  }
  function when(seconds) {
    return new Date(seconds * 1000).toISOString().slice(0, 16).replace('T', ' ') + ' UTC';
  }
  function refresh() {
    fetch('/api/leaderboard?game=' + encodeURIComponent(game), { cache: 'no-store' })
      .then(function (r) { return r.json(); })
      .then(function (list) {
        var body = document.createElement('tbody');
        list.forEach(function (e) {
          var tr = document.createElement('tr');
          cell(tr, String(e.rank), 'rank');
          cell(tr, e.name, 'name');
          cell(tr, String(e.score), 'score');
          cell(tr, when(e.when), 'when');
          body.appendChild(tr);
        });
        table.replaceChild(body, table.tBodies[0]);
        document.getElementById('empty').hidden = list.length > 0;
        document.getElementById('updated').textContent = 'Updated ' + new Date().toLocaleTimeString();
      })
      .catch(function () {});
  }
  refresh();
  setInterval(refresh, 15000);
})();
)html";
constexpr const char* kScriptClose = "</script>\n";

} // namespace

// Copies byte by byte in a single pass, so an ampersand it inserts is not escaped again. UTF-8
// text passes through unchanged, since the bytes of a multi-byte character never equal one of the
// five ASCII characters handled here.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string LeaderboardPage::page(const std::string& game) {
    auto list = store_.top(game, kRows, 0);
    std::string html = kHead;
    html += "<h1>" + escapeHtml(game) + " leaderboard</h1>\n";
    // The browser undoes the escaping when the script reads data-game, so the script gets the
    // plain name and applies its own URL encoding.
    html += "<table id=\"rows\" data-game=\"" + escapeHtml(game) + "\">\n";
    html += "<thead><tr><th>#</th><th>Player</th><th "
            "class=\"score\">Score</th><th>When</th></tr></thead>\n<tbody>\n";
    // Raised before use, so the first row gets 1; equal scores still get different ranks.
    int rank = 0;
    for (const auto& row : list) {
        html += "<tr><td class=\"rank\">" + std::to_string(++rank) + "</td><td class=\"name\">" +
                escapeHtml(row.username) + "</td><td class=\"score\">" + std::to_string(row.score) +
                "</td><td class=\"when\">" + formatWhen(row.reachedAtMicros) + "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
    // Written even when there are rows, only hidden, because the script looks the element up to
    // switch it on or off.
    html += std::string("<p id=\"empty\"") + (list.empty() ? "" : " hidden") + ">No scores yet.</p>\n";
    html += "<p id=\"updated\"></p>\n</main>\n";
    // The script runs as soon as it is parsed, so it has to come after the table it looks up.
    html += kScriptOpen;
    html += kScriptBody;
    html += kScriptClose;
    html += "</body>\n</html>\n";
    return html;
}

std::string LeaderboardPage::contentSecurityPolicy() {
    // Computed on the first call and kept; the language makes concurrent first calls wait for the
    // one that initialises it.
    static const std::string policy = [] {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        std::string body = kScriptBody;
        EVP_Digest(body.data(), body.size(), digest, &length, EVP_sha256(), nullptr);
        // Base64 makes 4 characters of every 3 bytes, padded, and EVP_EncodeBlock adds a zero
        // byte. The largest digest, 64 bytes, needs 88 + 1 = 89, which is what 256 / 3 + 4 gives.
        unsigned char encoded[4 * EVP_MAX_MD_SIZE / 3 + 4];
        EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
        // With everything denied by default, connect-src is what lets the script fetch the rows,
        // and the other two admit the inline style and the one hashed script.
        return "default-src 'none'; connect-src 'self'; style-src 'unsafe-inline'; script-src 'sha256-" +
               std::string(reinterpret_cast<char*>(encoded)) + "'";
    }();
    return policy;
}

std::string LeaderboardPage::rows(const std::string& game) {
    // Starting as an array makes an empty leaderboard come out as an empty list, not null, on
    // which the script's forEach would fail.
    Json::Value out(Json::arrayValue);
    int rank = 0;
    for (const auto& row : store_.top(game, kRows, 0)) {
        Json::Value entry(Json::objectValue);
        entry["rank"] = ++rank;
        entry["name"] = row.username;
        entry["score"] = static_cast<Json::Int64>(row.score);
        entry["when"] = static_cast<Json::Int64>(row.reachedAtMicros / 1000000);
        out.append(std::move(entry));
    }
    return Gateway::toJson(out);
}

} // namespace vornel::server
