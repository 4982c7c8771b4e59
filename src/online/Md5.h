// MD5 of a byte string as 32 lowercase hex digits: the promotion pictures' checksums.
#pragma once

#include <string>
#include <string_view>

std::string md5Hex(std::string_view bytes);
