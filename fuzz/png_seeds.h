#pragma once
// The PNG files the PNG targets start from, made by code: small images of
// every colour type and bit depth, plain and Adam7, with the ancillary
// chunks; and the chunk names for libFuzzer's -dict.
#include <string>
#include <vector>

namespace fuzz {

std::vector<std::string> PngSeeds();
std::vector<std::string> PngDictionary();

} // namespace fuzz
