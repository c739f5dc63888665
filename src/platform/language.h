#pragma once
// The language of the texts the user sees. Every such text exists in Polish,
// English and Ukrainian; one process-wide id picks among them.

#include <atomic>
#include <cstdint>
#include <string>

inline constexpr std::int32_t LANGUAGE_POLISH = 0;
inline constexpr std::int32_t LANGUAGE_ENGLISH = 1;
inline constexpr std::int32_t LANGUAGE_UKRAINIAN = 2;

// 0 Polish, 1 English (the default), 2 Ukrainian. Set from the settings at
// start and by the interface's language commands; read from any thread.
extern std::atomic<std::int32_t> g_LanguageId;

// The text of the current language: id 0 the first, id 2 the third, every
// other id (1 and out-of-range values from a hand-edited settings file) the
// English one.
const char* PickLanguageText(const char* polish, const char* english, const char* ukrainian);
const std::string& PickLanguageText(const std::string& polish, const std::string& english,
                                    const std::string& ukrainian);
