// Text conversions between our UTF-8 and what the JVM accepts: UTF-16 (NewString) and
// modified UTF-8 (NewStringUTF). Ours, because the JVM's own checks differ between devices.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8; every ill-formed sequence (stray or truncated bytes, overlong forms,
// encoded surrogates, code points past U+10FFFF) becomes one U+FFFD per maximal subpart.
std::u16string utf8ToUtf16(std::string_view utf8);

// Encodes UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD. U+0000 stays a 0 byte.
std::string utf16ToUtf8(std::u16string_view utf16);

// The JVM's modified UTF-8: U+0000 as C0 80, supplementary characters as two encoded
// surrogates. The input is decoded as utf8ToUtf16 does, so the result is always valid.
std::string utf8ToModifiedUtf8(std::string_view utf8);

// Reads modified UTF-8 (what GetStringUTFChars hands out) back into proper UTF-8.
std::string modifiedUtf8ToUtf8(std::string_view modifiedUtf8);

// The structural test a strict JVM applies before NewStringUTF: no 0 byte, no 4-byte
// forms, every lead byte followed by the right number of continuation bytes.
bool isModifiedUtf8(std::string_view bytes);

// The same text with every ill-formed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view utf8);

} // namespace engine
