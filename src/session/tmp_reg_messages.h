#pragma once
// The texts the user sees when a .tmpReg file is saved or loaded, in the
// language of the interface.

#include <cstdint>

enum class TTmpRegText : std::uint8_t {
  ErrorOpening,        // "Error opening file "
  ErrorWriting,        // "Error writing to file "
  ErrorReading,        // "Error reading file "
  FileCreated,         // "File created: "
  FittedFrom,          // "\n\nPositions that fitted in the required size start from #"
  FittedTo,            // " to #"
  FileRead,            // "File has been read: "
  FileReadWithErrors,  // "File has been read with errors: "
  InvalidPositions,    // "\n\nNOTE: invalid positions were detected - invalid data?"
  ClearOnStartNote,    // "\n\nNote: Option to clear temporary data on start of analysis (first move) is on"
  CaptionInformation,  // "Information"
  CaptionWarning,      // "Warning"
};

// The text in the current language (PickLanguageText).
const char* TmpRegText(TTmpRegText text);

// English only.
inline constexpr const char* COMPRESSION_SKIPPED_TEXT =
    "Compression will be skipped - not enough memory to allocate buffer.";
