#pragma once
// Links in problem descriptions. A description may name where a problem comes
// from by short codes (a capital letter and a number, such as P1234567 or
// Y45) and may contain web addresses. The main window draws it cut into
// segments of plain text and links. Only http and https addresses are ever
// links, and nothing from a description reaches a shell: the window hands a
// link's address (checked by IsOpenableLink) to the desktop's URL opener.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/engine_settings.h"

// One piece of a drawn description.
struct TDescriptionSegment {
  std::string m_wsText;      // the text, in the case of the description
  std::string m_sUrl;        // the web address; empty for plain text
  std::string m_wsFullText;  // the unshortened text, kept by the display code when it shortens m_wsText
};

// One token read from a text.
struct TLinkToken {
  std::string m_sDigits;   // the digits of a code; empty for a web address
  std::int32_t m_iNumber;  // their value (kept at INT32_MAX when it would overflow); 0 for a web address
  std::size_t m_End;       // index of the first character after the token
};

// The earliest token ("YACPDB=", one of the letters P A M Y G S before a
// digit, or "http://" / "https://") in `text` at or after `from`; `upper`
// is the text with ASCII letters upper-cased. npos when there is none. A
// token counts only at the start of the text or after a character that is
// neither a letter nor a digit; a code letter must be a capital in the text.
std::size_t FindFirstLinkToken(std::string_view upper, std::size_t from, std::string_view text);

// Reads the token that begins at `position` of `text`.
TLinkToken ParseLinkToken(std::string_view text, std::size_t position);

// Cuts a description at its link codes and web addresses, appending to the
// segments; a code links to its host of `hosts` (a setting). True when it
// made at least one link; else nothing is appended.
bool SplitDescriptionLinks(std::string_view description, std::vector<TDescriptionSegment>& segments,
                           const TDescriptionLinkHosts& hosts);

// Cuts a description around its first "http://" address (or, when there is
// none, its first "https://" one), which runs to the next blank. True when
// it made a link.
bool SplitAtLiteralUrl(std::string_view description, std::vector<TDescriptionSegment>& segments);

// True for an address the window may open: "http://" or "https://" (any
// case), a host, and no blank, control character, backslash, quote or angle
// bracket anywhere.
bool IsOpenableLink(std::string_view url);
