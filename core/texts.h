#pragma once
// The fixed texts that the program shows, as code page 936 bytes. They are written once, in
// UTF-8, in texts.cpp and converted by the codec, so that their byte lengths are the code
// page's ("总0图" is 5 bytes).
#include <cstdint>
#include <string>
#include <vector>

namespace morvane::texts {

const std::string& tips();            // the six usage tips, joined by CR
const std::string& hintCaption();     // "提示"
const std::string& waitReading();     // "系统正在读取数据，请稍后..."
const std::string& noLogChosen();     // "尚未选定日志文件！"
const std::string& waitProcessing();  // "系统正在处理，请稍后..."
const std::string& savedPrefix();     // "文件已经存盘"

std::string readProgress(int64_t linesRead);   // "已经处理完第" n "行"
std::string extractProgress(int64_t index);    // "处理完第" i "行."
std::string extractTotal(int64_t lines);       // "处理完总" n "行."
std::string pairProgress(int64_t index);       // "处理第" i "行.."
std::string photoTotal(int32_t count);         // "总" n "图"
std::string showProgress(int percent);         // "正在显示" n "%": the text area filling

// The warning before "加照片" for photos that the code page cannot name: a line of
// explanation, then each name's code page form, one per line, joined by CR.
std::string photoNamesWarning(const std::vector<std::string>& nativeNames);

// A file that begins as a binary log but cannot be read as one.
const std::string& notBinaryLog();
// What the read of a binary log skipped: places and bytes of damage, messages whose format
// could not be decoded (left out when 0).
std::string logDamage(int64_t places, int64_t bytes, int64_t undecodable);
// A text log whose last kept line has no line end and fewer fields than the one before.
const std::string& logCutShort();

// Start-up, the first time the settings file and P_Morvane.txt go to the user's folder
// because the program's folder takes no file: that folder, named.
std::string filesFolderNote(const std::string& nativeDir);

}  // namespace morvane::texts
