#pragma once

#include <string>
#include <string_view>

// The text table: named entries read from text files into the application's string properties, so
// that the keys of the table and of the properties files share one name space and a later entry
// replaces an earlier one. Texts the player reads are written in the program as "[KEY]" and
// resolved when they are shown.

// Reads a table file through the file system and stores its entries. A file that cannot be read
// or has a malformed entry logs one line and gives false; entries read before the fault stay.
bool LoadStringTable(const std::string& fileName);
// The parser alone, on text already converted to UTF-8.
bool ParseStringFile(std::string_view text);

// A text of at least three bytes that begins with "[" is a key: the text without its first and its
// last byte (whatever that byte is). A key resolves to its stored text, an unknown one to
// "<Missing " + key + ">"; any other text comes back unchanged. The result is owned, so it stays
// valid whatever later lookups or table updates happen.
std::string LookupText(std::string_view text);
// As LookupText, but an unknown key or a text that is not a key gives false and leaves out alone.
bool TryLookupText(std::string_view text, std::string& out);

// The text with the first occurrence of the placeholder replaced by the value, taken literally (a
// player's name such as "[AB]" is never looked up); unchanged when the placeholder is not in it.
std::string ReplaceFirstPlaceholder(std::string text, std::string_view placeholder, std::string_view value);
// LookupText (key) with the first placeholder replaced by LookupText (valueKey).
std::string TranslateWithText(std::string_view key, std::string_view placeholder, std::string_view valueKey);
// LookupText (key) with the first placeholder replaced by the number in decimal.
std::string TranslateWithInt(std::string_view key, std::string_view placeholder, int number);
