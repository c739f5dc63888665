/*
 * Picks one of three texts by the process-wide language id, which is read afresh on each call, so
 * a language change shows at the next pick.
 */
#include "platform/language.h"

std::atomic<std::int32_t> g_LanguageId{LANGUAGE_ENGLISH};

namespace {

template <typename T>
const T& Pick(const T& polish, const T& english, const T& ukrainian) {
  switch (g_LanguageId.load(std::memory_order_relaxed)) {
    case LANGUAGE_POLISH:
      return polish;
    case LANGUAGE_UKRAINIAN:
      return ukrainian;
    default:
      return english;
  }
}

}  // namespace

const char* PickLanguageText(const char* polish, const char* english, const char* ukrainian) {
  return Pick(polish, english, ukrainian);
}

// Returns a reference to one of the arguments, not a copy: a temporary string passed in must not
// be used beyond the calling expression.
const std::string& PickLanguageText(const std::string& polish, const std::string& english,
                                    const std::string& ukrainian) {
  return Pick(polish, english, ukrainian);
}
