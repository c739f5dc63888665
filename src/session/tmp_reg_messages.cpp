/*
 * Keeps the texts in three languages and hands out the one for the current language. The enum's
 * value picks the row and PickLanguageText the column, so the rows must follow the order of the
 * enum. The texts carry their own spaces and line breaks, because callers join paths directly to
 * them.
 */
#include "session/tmp_reg_messages.h"

#include "platform/language.h"

namespace {

// Rows are filled by position, so moving a field here would put texts under the wrong language.
struct TTexts {
  const char* m_pPolish;
  const char* m_pEnglish;
  const char* m_pUkrainian;
};

// In the order of TTmpRegText.
constexpr TTexts TEXTS[] = {
    {"Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу "},
    {"Błąd zapisu do pliku ", "Error writing to file ", "Помилка запису файлу "},
    {"Błąd odczytu pliku ", "Error reading file ", "Помилка читання файлу "},
    {"Plik utworzony: ", "File created: ", "Створений файл: "},
    {"\n\nW zadanym rozmiarze pliku zmieściły się pozycje od #",
     "\n\nPositions that fitted in the required size start from #",
     "\n\nЗазначений розмір файлу відповідає шаховим позиціям від #"},
    {" do #", " to #", " до #"},
    {"Plik wczytany: ", "File has been read: ", "Файл прочитано: "},
    {"Plik wczytany z błędami: ", "File has been read with errors: ", "Файл прочитано з помилками: "},
    {"\n\nUWAGA: wykryte zostały błędne pozycje - nieprawidłowe dane?",
     "\n\nNOTE: invalid positions were detected - invalid data?",
     "\n\nПРИМІТКА. Виявлено неправильні елементи – неправильні дані?"},
    {"\n\nUwaga: włączona jest opcja czyszczenia rejestru na starcie rozwiązywania głównego problemu (znajdowania "
     "pierwszego ruchu)",
     "\n\nNote: Option to clear temporary data on start of analysis (first move) is on",
     "\n\nПримітка. Опція очищення реєстру під час запуску ввімкнена для усунення основної проблеми (знайти перший "
     "крок)"},
    {"Informacja", "Information", "Інформація"},
    {"Ostrzeżenie", "Warning", "Увага"},
};

// CaptionWarning is 11, so 12 rows are required. This catches a missing or extra row but not two
// swapped ones, and an enumerator added after CaptionWarning must take its place here.
static_assert(sizeof TEXTS / sizeof TEXTS[0] == static_cast<int>(TTmpRegText::CaptionWarning) + 1);

}  // namespace

const char* TmpRegText(TTmpRegText text) {
  const TTexts& texts = TEXTS[static_cast<int>(text)];
  return PickLanguageText(texts.m_pPolish, texts.m_pEnglish, texts.m_pUkrainian);
}
