#pragma once
// The window's language: its own texts (tr(), ui/window_texts.h) and Qt's (the file dialogs,
// the buttons of message boxes and dialog button boxes, the overwrite question, the text
// areas' menus) in one language, and the core's texts with them (core/language.h).
#include <QString>

#include "core/language.h"

namespace morvane::ui {

// Installs the translators of `language`, replacing those of an earlier call, and makes it
// the shown language. Chinese: the window's own texts as written (the source language) and
// Qt's from the system's qtbase_zh_CN.qm (Debian's qt6-translations-l10n; without it Qt's
// texts stay English). English: the window's texts from the .qm built into the program,
// Qt's as Qt writes them. Dates and sizes in Qt's dialogs follow the language too.
void useWindowLanguage(Language language);

// Where Qt's Chinese translations are looked for.
QString qtTranslationsFolder();

}  // namespace morvane::ui
