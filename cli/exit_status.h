#pragma once
// The exit statuses of morvane, for every option.
namespace morvane::cli {

constexpr int kDone = 0;        // the run did what was asked
constexpr int kFailed = 1;      // a command failed, nothing was kept, or a check found what it looks for
constexpr int kUsageError = 2;  // unknown option, bad value, options that do not go together, empty LOG

}  // namespace morvane::cli
