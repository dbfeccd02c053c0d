/*
 * Fills the build's version into a text of the chosen language and writes it with fwrite, so a '%'
 * left in it prints literally.
 */
#include "usage/usage.hpp"

#include <cstdio>
#include <string>

#include "texts/texts.hpp"

namespace rotchamp {

namespace {

constexpr const char* VERSION_TEXT = ROTCHAMP_VERSION;  // set by the build

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

void print_usage() { print(fill(Text::USAGE, {VERSION_TEXT})); }

void print_version() { print(fill(Text::VERSION_LINE, {VERSION_TEXT})); }

}  // namespace rotchamp
