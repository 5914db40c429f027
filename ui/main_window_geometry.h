#pragma once
// Where everything of the main window stands, in px at 96 dpi: the design layout (client
// area; the tool panel's controls in the panel's coordinates, which agree with the
// window's), the resize rule's offsets, and the places kept free on the tool panel.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace morvane::ui::main_window {

constexpr QSize kClientSize{818, 566};
// What the design frame adds to the client size: 4 px on the left and on the right, the
// title bar and the edges above and below (826 by 600 outside).
constexpr QSize kFrame{8, 34};

constexpr int kPanelHeight = 41;   // Panel1, across the top
constexpr int kStatusHeight = 19;  // StatusBar1, across the bottom

// The tool panel, left to right. 日志文件 belongs to the window and lies over the panel.
constexpr QRect kLogFileButton{8, 8, 65, 25};    // Button2 日志文件
constexpr QRect kFastReadButton{80, 8, 76, 25};  // BT_Fast 快速读取
constexpr QRect kKeywordBox{163, 8, 73, 21};     // Edit1
constexpr QRect kExtractButton{272, 8, 65, 25};  // Button1 提取POS
constexpr QRect kPhotosButton{352, 8, 67, 25};   // bt_CreatPos 加照片
// Free between 加照片 and 存盘, for the commands that come next.
constexpr QRect kSaveAsButton{426, 8, 56, 25};  // 另存为
constexpr QRect kCheckButton{488, 8, 56, 25};   // 核对
constexpr QRect kSaveButton{552, 8, 41, 25};    // Button3 存盘
// 取消, shown only while a command runs on the worker, over the hidden 读取CAM's place.
constexpr QRect kCancelButton{608, 8, 56, 25};
// Two buttons that exist and are never shown.
constexpr QRect kReadCamButton{608, 8, 65, 25};      // bt_readCam, on the window
constexpr QRect kDataExtractButton{656, 8, 75, 25};  // BitBtn1, on the panel

// The picture buttons: their design places, before the resize rule moves them.
constexpr QSize kPictureButtonSize{28, 28};
constexpr QPoint kSetupButtonAt{752, 8};  // sbtSetup, the gear
constexpr QPoint kAboutButtonAt{784, 8};  // spBtAbout, the "i"
// The resize rule: their left edges stand this far left of the window's outer width.
constexpr int kSetupFromOuterRight = 76;
constexpr int kAboutFromOuterRight = 43;

}  // namespace morvane::ui::main_window
