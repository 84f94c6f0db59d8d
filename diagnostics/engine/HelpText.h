#pragma once
// Help pages are small HTML files: the short help is the line after the first <BR> tag,
// the paged help is the page reduced to its text.
#include "platform/os/Types.h"

#include <string>

constexpr u32 DIAG_HELP_READ_LIMIT = 10000;   // bytes read from a help file
constexpr u32 DIAG_HELP_TEXT_LIMIT = 2046;    // characters of reduced help text
constexpr u32 DIAG_HELP_LINE_LIMIT = 254;     // characters of one shown help line
constexpr u32 DIAG_SHORT_HELP_LIMIT = 255;

// The text after the first tag named exactly "BR", up to the next line feed (a carriage
// return before it is not part of it), at most 255 characters; "No help available"
// without such a tag.
std::string ShortHelpFromPage(const std::string& page);

// The page's text: output starts at a "FONT" tag name ended by a blank and ends at a
// "/BODY" tag; tags and entities ("&...;") are dropped; after a blank inside a tag the rest
// of the tag is text. At most 2046 characters.
std::string ReduceHelpPage(const std::string& page);
