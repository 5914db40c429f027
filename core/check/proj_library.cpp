/*
 * Opens PROJ at run time and fills a table of function pointers, kept for the whole process by
 * projLibrary.
 */
#include "core/check/proj_library.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>
#include <string>

#include "core/check/check_texts.h"

#ifndef MORVANE_PROJ_SONAME
#error "MORVANE_PROJ_SONAME: the soname of PROJ, which core/CMakeLists.txt reads from the library"
#endif

namespace morvane::check {

ProjFunctions loadProjLibrary(const char* soname) {
    // RTLD_NOW resolves the symbols here, so a broken library fails now and not in mid-conversion.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        throw CheckFailure(Text::ProjNotLoaded, {soname, why ? why : "dlopen"});
    }
    ProjFunctions f;
    const auto take = [&](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(library, name));
        if (!pointer) {
            ::dlclose(library);
            throw CheckFailure(Text::ProjFunctionMissing, {soname, name});
        }
    };
// Each name serves as both member and symbol, so the two cannot drift apart.
#define MORVANE_PROJ_TAKE(name) take(f.name, #name);
    MORVANE_PROJ_FUNCTIONS(MORVANE_PROJ_TAKE)
#undef MORVANE_PROJ_TAKE
    return f;
}

const ProjFunctions& projLibrary() {
    static std::once_flag loaded;
    static ProjFunctions functions;
    // An exception leaves the flag unset, and functions keeps its null pointers.
    std::call_once(loaded, [] { functions = loadProjLibrary(MORVANE_PROJ_SONAME); });
    return functions;
}

}  // namespace morvane::check
