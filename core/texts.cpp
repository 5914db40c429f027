#include "core/texts.h"

#include "core/platform/codec.h"
#include "core/platform/native_path.h"

namespace morvane::texts {
namespace {


struct Table {
    std::string notBinary, damagePre, damageMid, damagePost, undecodablePre, undecodablePost;
    std::string tips, hint, waitReading, noLog, waitProcessing, saved;
    std::string readPre, readPost, extractPre, extractPost, totalPre, pairPre, pairPost, photoPre, photoPost;
    std::string unnamedPhotos;
    std::string showPre, showPost;
    std::string cutShort;
    Table() {
        auto c = [](const char* s) { return utf8ToCp936(s); };
        tips = c("1)确认照片文件和日志文件在同一个目录中\r"
                 "  如果不在同一个目录下则加照片名功能数据错\r"
                 "2)没有照片的也可以处理日志文件\r"
                 "3)建议使用快速读取功能读取日志\r"
                 "4)设置选项可以设置日志中需要提取的数据项\r"
                 "5)快速读取旁输入框可以选输其他关键词");
        hint = c("提示");
        waitReading = c("系统正在读取数据，请稍后...");
        noLog = c("尚未选定日志文件！");
        waitProcessing = c("系统正在处理，请稍后...");
        saved = c("文件已经存盘");
        readPre = c("已经处理完第");
        readPost = c("行");
        extractPre = c("处理完第");
        extractPost = c("行.");
        totalPre = c("处理完总");
        pairPre = c("处理第");
        pairPost = c("行..");
        photoPre = c("总");
        photoPost = c("图");
        unnamedPhotos = c("以下照片名含有代码页936无法表示的字符，POS数据中以“?”代替，这些行将对不上照片文件：");
        showPre = c("正在显示");
        showPost = c("%");
        notBinary = c("Not a readable binary log: it does not begin with the FMT message of FMT messages");
        damagePre = c("日志有损坏：跳过了 ");
        damageMid = c(" 处，共 ");
        damagePost = c(" 字节");
        undecodablePre = c("；");
        undecodablePost = c(" 条消息的格式无法解码，已略过");
        cutShort = c("日志的最后一行没有行尾，字段也比前一行少：日志可能被截断了，最后一行的数据可能不完整");
    }
};

const Table& table() {
    static const Table t;
    return t;
}

}  // namespace

const std::string& tips() { return table().tips; }
const std::string& hintCaption() { return table().hint; }
const std::string& waitReading() { return table().waitReading; }
const std::string& noLogChosen() { return table().noLog; }
const std::string& waitProcessing() { return table().waitProcessing; }
const std::string& savedPrefix() { return table().saved; }

std::string readProgress(int64_t n) { return table().readPre + std::to_string(n) + table().readPost; }
std::string extractProgress(int64_t i) { return table().extractPre + std::to_string(i) + table().extractPost; }
std::string extractTotal(int64_t n) { return table().totalPre + std::to_string(n) + table().extractPost; }
std::string pairProgress(int64_t i) { return table().pairPre + std::to_string(i) + table().pairPost; }
const std::string& notBinaryLog() { return table().notBinary; }
const std::string& logCutShort() { return table().cutShort; }

std::string logDamage(int64_t places, int64_t bytes, int64_t undecodable) {
    const Table& t = table();
    std::string s;
    if (places > 0) s = t.damagePre + std::to_string(places) + t.damageMid + std::to_string(bytes) + t.damagePost;
    if (undecodable > 0) {
        if (!s.empty()) s += t.undecodablePre;
        s += std::to_string(undecodable) + t.undecodablePost;
    }
    return s;
}
std::string photoTotal(int32_t n) { return table().photoPre + std::to_string(n) + table().photoPost; }
std::string showProgress(int percent) { return table().showPre + std::to_string(percent) + table().showPost; }

std::string photoNamesWarning(const std::vector<std::string>& nativeNames) {
    std::string text = table().unnamedPhotos;
    for (const std::string& name : nativeNames) text += "\r" + pathText(name);
    return text;
}

std::string filesFolderNote(const std::string& nativeDir) {
    static const std::string note =
        utf8ToCp936("程序所在的文件夹不能写入，设置文件P_Morvane.ini和存盘文件P_Morvane.txt改存在：\r");
    return note + pathText(nativeDir);
}

}  // namespace morvane::texts
