/*
 * Looks up each text by using its key as an index into TEXT_TABLE, then replaces its specifiers
 * with typed values from left to right. text and fill read the shared variable chosen, while
 * text_in and fill_in take the language as an argument and leave it alone. environment_language
 * and language_named only work out a language; it takes effect once passed to choose_language.
 */
#include "texts/texts.hpp"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "platform/platform.hpp"
#include "texts/text_table.hpp"

namespace rotchamp {

namespace {

constexpr bool in_key_order() {
  for (std::size_t i = 0; i < std::size(TEXT_TABLE); ++i) {
    if (static_cast<std::size_t>(TEXT_TABLE[i].key) != i) return false;
  }
  return true;
}

static_assert(std::size(TEXT_TABLE) == static_cast<std::size_t>(Text::COUNT), "one entry for every key");
// text_in indexes by key without searching, so a swapped pair of entries would show the wrong
// text; this stops the build instead.
static_assert(in_key_order(), "the entries in the order of their keys");

Language chosen = Language::FRENCH;  // set once, at the start of a run

}  // namespace

void choose_language(Language language) { chosen = language; }

Language chosen_language() { return chosen; }

const char* text_in(Language language, Text key) {
  // The key must be below Text::COUNT, as nothing checks it here.
  const TextForms& forms = TEXT_TABLE[static_cast<std::size_t>(key)];
  return language == Language::ENGLISH ? forms.english : forms.french;
}

const char* text(Text key) { return text_in(chosen, key); }

void TextValue::append_to(std::string& out, char conversion, int precision) const {
  if (kind_ == Kind::WORDS) {  // words stand as they are under any specifier
    out.append(words_);
    return;
  }
  char digits[400];  // the largest double has 309 integer digits
  char* end = digits;
  switch (conversion) {
    case 's':
      // Without a precision, to_chars writes the shortest digits that read back as the same
      // double: 0.1 gives "0.1".
      end = kind_ == Kind::WHOLE ? std::to_chars(digits, digits + sizeof digits, whole_).ptr
                                 : std::to_chars(digits, digits + sizeof digits, real_).ptr;
      break;
    case 'd':
    case 'u':
      // The cast drops the fraction, so 2.9 gives "2" and -2.9 gives "-2".
      end = kind_ == Kind::WHOLE ? std::to_chars(digits, digits + sizeof digits, whole_).ptr
                                 : std::to_chars(digits, digits + sizeof digits, static_cast<long long>(real_)).ptr;
      break;
    default:  // 'f': printf's "%.<precision>f", rounded to nearest on the exact value
      end = std::to_chars(digits, digits + sizeof digits, kind_ == Kind::WHOLE ? static_cast<double>(whole_) : real_,
                          std::chars_format::fixed, precision)
                .ptr;
      break;
  }
  out.append(digits, end);
}

std::string fill_in(Language language, Text key, std::initializer_list<TextValue> values) {
  const std::string_view format = text_in(language, key);
  const TextValue* next = values.begin();
  std::string out;
  out.reserve(format.size() + 64);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    std::size_t at = i + 1;
    if (format[at] == '%') {
      out += '%';
      i = at;
      continue;
    }
    int precision = 6;  // printf's, when none is given
    if (format[at] == '.') {
      precision = 0;
      // For "%.3f" this leaves precision at 3 and at on the 'f'; "%.f" keeps 0.
      for (++at; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at) {
        precision = precision * 10 + (format[at] - '0');
      }
    }
    const char conversion = at < format.size() ? format[at] : '\0';
    if (conversion != 's' && conversion != 'd' && conversion != 'u' && conversion != 'f') {
      // i stays on the '%', so the loop copies what follows as plain text: "%.2x" comes out
      // unchanged.
      out += format[i];  // no specifier: the '%' as it stands
      continue;
    }
    if (next != values.end()) (next++)->append_to(out, conversion, precision);
    // Skips to the conversion letter even when no value was left; surplus values are ignored.
    i = at;
  }
  return out;
}

std::string fill(Text key, std::initializer_list<TextValue> values) { return fill_in(chosen, key, values); }

Language language_asked(const std::array<const char*, 4>& values, bool interface_is_english) {
  for (const char* value : values) {
    if (value == nullptr || *value == '\0') continue;
    // A LANGUAGE list ("en:fr") is decided by its first entry, which this
    // test reads as it reads a single name.
    const std::string_view name = value;
    // Any other name settles on French without asking the interface: "de_DE" gives French even
    // when interface_is_english is true.
    return name.starts_with("en") ? Language::ENGLISH : Language::FRENCH;
  }
  return interface_is_english ? Language::ENGLISH : Language::FRENCH;
}

Language environment_language() {
  std::array<const char*, 4> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::getenv(LANGUAGE_VARIABLES[i]);
  return language_asked(values, interface_language_is_english());
}

bool language_named(std::string_view name, Language& language) {
  if (name == "fr") {
    language = Language::FRENCH;
    return true;
  }
  if (name == "en") {
    language = Language::ENGLISH;
    return true;
  }
  // language keeps its previous value here.
  return false;
}

}  // namespace rotchamp
