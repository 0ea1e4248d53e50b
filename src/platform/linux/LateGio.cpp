/*
 * Fills one table of GIO, GObject and GLib function pointers by name at run time, so this code
 * needs no link to those libraries. The first call to OpenGio opens the library and passes each
 * pointer through LateSymbol; later calls return the same table. Callers have to read `ready`
 * before calling through a pointer, because a failed open or lookup still returns a table.
 */
#include "platform/linux/LateGio.h"

#include <dlfcn.h>

#include "platform/linux/LateSymbols.h"

namespace varnholm {

// The table is a function-local static, so the lambda runs once even when two threads arrive
// together. Failure is kept too: a library missing at the first call is not looked for again in
// this process.
const Gio& OpenGio() {
    static const Gio gio = [] {
        Gio g;
        void* lib = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        // Leaves `ready` false and every pointer null.
        if (!lib) return g;
        bool ok = true;
        LateSymbol(lib, g.getAll, "g_app_info_get_all", ok);
        LateSymbol(lib, g.displayName, "g_app_info_get_display_name", ok);
        LateSymbol(lib, g.executable, "g_app_info_get_executable", ok);
        LateSymbol(lib, g.icon, "g_app_info_get_icon", ok);
        LateSymbol(lib, g.shouldShow, "g_app_info_should_show", ok);
        LateSymbol(lib, g.desktopType, "g_desktop_app_info_get_type", ok);
        LateSymbol(lib, g.filename, "g_desktop_app_info_get_filename", ok);
        LateSymbol(lib, g.isA, "g_type_check_instance_is_a", ok);
        LateSymbol(lib, g.iconToString, "g_icon_to_string", ok);
        LateSymbol(lib, g.keyFileNew, "g_key_file_new", ok);
        LateSymbol(lib, g.keyFileLoad, "g_key_file_load_from_file", ok);
        LateSymbol(lib, g.localeString, "g_key_file_get_locale_string", ok);
        LateSymbol(lib, g.keyFileFree, "g_key_file_free", ok);
        // g_free and the other GLib and GObject functions are found through this handle too,
        // because dlsym also searches the libraries libgio depends on.
        LateSymbol(lib, g.free, "g_free", ok);
        LateSymbol(lib, g.listFreeFull, "g_list_free_full", ok);
        LateSymbol(lib, g.unref, "g_object_unref", ok);
        LateSymbol(lib, g.sourceDefault, "g_settings_schema_source_get_default", ok);
        LateSymbol(lib, g.lookup, "g_settings_schema_source_lookup", ok);
        LateSymbol(lib, g.schemaUnref, "g_settings_schema_unref", ok);
        LateSymbol(lib, g.settingsNew, "g_settings_new", ok);
        LateSymbol(lib, g.settingsWithPath, "g_settings_new_with_path", ok);
        LateSymbol(lib, g.getStrv, "g_settings_get_strv", ok);
        LateSymbol(lib, g.setStrv, "g_settings_set_strv", ok);
        LateSymbol(lib, g.getString, "g_settings_get_string", ok);
        LateSymbol(lib, g.setString, "g_settings_set_string", ok);
        LateSymbol(lib, g.reset, "g_settings_reset", ok);
        LateSymbol(lib, g.sync, "g_settings_sync", ok);
        LateSymbol(lib, g.strfreev, "g_strfreev", ok);
        LateSymbol(lib, g.listKeys, "g_settings_schema_list_keys", ok);
        LateSymbol(lib, g.getValue, "g_settings_get_value", ok);
        LateSymbol(lib, g.isOfType, "g_variant_is_of_type", ok);
        LateSymbol(lib, g.variantStrv, "g_variant_get_strv", ok);
        LateSymbol(lib, g.variantString, "g_variant_get_string", ok);
        LateSymbol(lib, g.variantUnref, "g_variant_unref", ok);
        LateSymbol(lib, g.defaultForType, "g_app_info_get_default_for_type", ok);
        LateSymbol(lib, g.defaultForScheme, "g_app_info_get_default_for_uri_scheme", ok);
        LateSymbol(lib, g.categories, "g_desktop_app_info_get_categories", ok);
        LateSymbol(lib, g.desktopNew, "g_desktop_app_info_new", ok);
        LateSymbol(lib, g.specialDir, "g_get_user_special_dir", ok);
        LateSymbol(lib, g.homeDir, "g_get_home_dir", ok);
        LateSymbol(lib, g.ref, "g_object_ref", ok);
        // One missing name keeps `ok` false, though the lookups after it still run, so an unready
        // table can hold valid pointers beside null ones.
        g.ready = ok;
        return g;
    }();
    return gio;
}

}  // namespace varnholm
