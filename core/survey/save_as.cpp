#include "core/survey/save_as.h"

#include <filesystem>
#include <system_error>

#include "core/failures.h"
#include "core/output_inputs.h"
#include "core/paths.h"
#include "core/platform/codec.h"
#include "core/platform/dir_listing.h"
#include "core/platform/file_writer.h"
#include "core/platform/native_path.h"
#include "core/platform/program_folder.h"
#include "core/texts.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

fs::path native(std::string_view nativePath) { return fs::path(nativePath); }

// Whether two paths name one file: the same file on disk, or, where either is missing, the
// same path once "." and ".." and repeated separators are gone.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::string nameOf(std::string_view path) { return std::string(path.substr(extractFilePath(path).size())); }

}  // namespace

std::string proposedSaveAsPath(const Survey& survey, std::string_view folder) {
    std::string dir(folder);
    // Without a log: the folder where 存盘 saves (the user's one when the program's takes no file).
    if (dir.empty()) dir = survey.LogFileName.empty() ? survey.filesDir() : survey.LogDir;
    if (!dir.empty() && !dir.ends_with('/')) dir += '/';
    std::string name = survey.LogFileName.empty() ? std::string("P_Morvane") : nameOf(survey.LogFileName);
    // A dot that starts the name is no extension (".log" is a name of its own).
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0) name.resize(dot);
    return dir + name + "_pos.txt";
}

std::optional<std::string> outputRefusal(const Survey& survey, const std::string& path, const std::string& photoFolder) {
    RunInputs inputs;
    inputs.log = survey.LogFileName;
    inputs.photoFolder = photoFolder.empty() ? survey.LogDir : photoFolder;
    if (!survey.ExeDir.empty()) inputs.settingsFiles.push_back(settingsFilePath(survey.ExeDir));
    if (survey.filesDir() != survey.ExeDir) inputs.settingsFiles.push_back(settingsFilePath(survey.filesDir()));
    try {
        inputs.program = programFilePath();
    } catch (const Failure&) {
        // A program that cannot find itself is not written over by a path it cannot name.
    }
    const auto clash = outputClash(path, inputs);
    if (!clash) return std::nullopt;
    texts::SavedOver over = texts::SavedOver::ReadFile;
    switch (clash->kind) {
    case InputKind::Log: over = texts::SavedOver::Log; break;
    case InputKind::Photo: over = texts::SavedOver::Photo; break;
    case InputKind::Settings: over = texts::SavedOver::Settings; break;
    case InputKind::Program: over = texts::SavedOver::Program; break;
    case InputKind::Other:
    case InputKind::StandardInput: break;
    }
    std::string text = texts::cannotSaveOver(over) + pathText(path);
    // Another name of the same file (a link): both are named.
    if (native(path).lexically_normal() != native(clash->input).lexically_normal()) text += "\r\n" + pathText(clash->input);
    return text;
}

std::optional<std::string> saveAsRefusal(const Survey& survey, const std::string& path) {
    if (auto refusal = outputRefusal(survey, path)) return refusal;
    if (survey.LogFileName.empty()) return std::nullopt;
    const fs::path target = native(path);
    // A missing log is compared by its path; a new "*.jpg" in the photo folder would be
    // paired as a photo.
    if (sameFile(target, native(survey.LogFileName)))
        return texts::cannotSaveOver(texts::SavedOver::Log) + pathText(path);
    if (endsWithFolded(nameOf(path), ".jpg") && sameFile(target.parent_path(), native(survey.LogDir).parent_path()))
        return texts::cannotSaveOver(texts::SavedOver::Photo) + pathText(path);
    return std::nullopt;
}

void saveWorkingTextAs(const std::string& path, std::string_view bytes, Boxes& boxes) {
    switch (replaceFile(path, bytes, SaveTarget::Chosen)) {
    case WriteFailure::Create: throw EFCreateError(pathText(path));
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: break;
    }
    boxes.messageBox(texts::savedPrefix() + pathText(path), texts::hintCaption(), MB_OK);
}

}  // namespace morvane
