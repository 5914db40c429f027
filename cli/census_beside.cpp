/*
 * Takes the photo census on a thread of its own and keeps either the census or the exception for
 * take(), which joins the thread before it reads them.
 */
#include "cli/census_beside.h"

#include <system_error>
#include <utility>

namespace morvane::cli {

CensusBeside::CensusBeside(std::string logDir, bool wanted) : logDir_(std::move(logDir)), wanted_(wanted) {
    if (!wanted_) return;
    try {
        thread_ = std::thread([this] {
            try {
                census_ = takePhotoCensus(logDir_);
            } catch (...) {
                // Kept for take(), because an exception that leaves a thread's function ends the
                // program.
                failure_ = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No room for a thread (a tight address-space limit): the census is taken when asked.
    }
}

CensusBeside::~CensusBeside() { wait(); }

void CensusBeside::wait() noexcept {
    if (thread_.joinable()) thread_.join();
}

const PhotoCensus& CensusBeside::take() {
    wait();
    // The exchange clears the failure, so it is thrown once and a later take() runs the census
    // again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!census_) census_ = takePhotoCensus(logDir_);
    return *census_;
}

}  // namespace morvane::cli
