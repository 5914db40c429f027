#pragma once
// "另存为": the working text saved under a name that the user chooses, with the rules of
// "存盘". The proposed name sits beside the log, so that the POS text of each flight stays
// with its photos; the log itself and its photos are never written over.
#include <optional>
#include <string>
#include <string_view>

#include "core/boxes.h"
#include "core/survey/survey.h"

namespace morvane {

// The folder and name to propose (code page 936): folder is the one chosen last in this run
// (empty before the first Save As), else the log's folder, else the program's; the name is
// the log's with "_pos.txt" in place of its extension ("P_Morvane_pos.txt" without a log).
std::string proposedSaveAsPath(const Survey& survey, std::string_view folder);

// Why a chosen output (另存为, 导出…) may not be written at path (code page 936), or nullopt:
// it is one of the inputs (core/output_inputs.h): the log, a photo of photoFolder (default
// the log's folder), the settings file, the program. Another name of the file is named too.
std::optional<std::string> outputRefusal(const Survey& survey, const std::string& path, const std::string& photoFolder = {});

// Why 另存为 may not write the path (code page 936), or nullopt: outputRefusal's inputs, and
// a new "*.jpg" name in the log's folder.
std::optional<std::string> saveAsRefusal(const Survey& survey, const std::string& path);

// Writes bytes to path as "存盘" writes its file (replaced whole, or the Failure that the
// user must see), then confirms with the same box.
void saveWorkingTextAs(const std::string& path, std::string_view bytes, Boxes& boxes);

}  // namespace morvane
