#pragma once
// PROJ, loaded when a conversion first needs it rather than at every start: its chain of
// libraries (curl, sqlite, tiff ...) costs the loader ~12 ms, far more than the rest of the
// program's start. PROJ's header gives the types and signatures; the functions come from
// the library found at build time, by its soname.
#include <proj.h>

namespace morvane::check {

// The functions of PROJ that the converter calls, named as PROJ names them.
#define MORVANE_PROJ_FUNCTIONS(X)                                                                              \
    X(proj_context_create) X(proj_context_destroy) X(proj_context_errno) X(proj_context_errno_string)         \
    X(proj_context_set_enable_network) X(proj_coordoperation_has_ballpark_transformation) X(proj_create)     \
    X(proj_create_crs_to_crs_from_pj) X(proj_create_operation_factory_context) X(proj_create_operations)     \
    X(proj_crs_get_coordinate_system) X(proj_cs_get_axis_info) X(proj_destroy) X(proj_errno_reset)           \
    X(proj_get_area_of_use) X(proj_get_name) X(proj_get_type) X(proj_list_destroy) X(proj_list_get)          \
    X(proj_list_get_count) X(proj_log_level) X(proj_normalize_for_visualization)                             \
    X(proj_operation_factory_context_destroy) X(proj_operation_factory_context_set_grid_availability_use)    \
    X(proj_operation_factory_context_set_spatial_criterion) X(proj_trans_generic)

struct ProjFunctions {
#define MORVANE_PROJ_POINTER(name) decltype(&::name) name = nullptr;
    MORVANE_PROJ_FUNCTIONS(MORVANE_PROJ_POINTER)
#undef MORVANE_PROJ_POINTER
};

// PROJ's functions, the library loaded on the first call (once, whichever thread calls).
// Throws the CheckFailure that names the library or the function that cannot be loaded;
// the next call tries again.
const ProjFunctions& projLibrary();

// The functions of the library of this soname, which stays loaded once they are all found.
// Throws as projLibrary() does.
ProjFunctions loadProjLibrary(const char* soname);

}  // namespace morvane::check
