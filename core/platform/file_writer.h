#pragma once
// Replacing a file whole: write a temporary file in the same folder, flush it, rename it
// over the old one, so that a failure leaves the old file as it was.
#include <string>
#include <string_view>

namespace morvane {

enum class WriteFailure { None, Create, Write };

// Writes bytes as the new content of the file at cp936Path. Returns which step failed:
// Create when no file could be made there, Write when the data did not reach the disk.
// Where the folder refuses a new file but the existing file is writable, that file is
// rewritten in place.
WriteFailure replaceFile(const std::string& cp936Path, std::string_view bytes);

// replaceFile, its failure thrown as the user sees it: EFCreateError for the path, or
// EWriteError.
void saveFile(const std::string& cp936Path, std::string_view bytes);

}  // namespace morvane
