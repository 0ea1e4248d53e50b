/*
 * Describes GIO as a table of typed function pointers and gives access to the one shared,
 * read-only copy. Code that uses GIO calls OpenGio, checks `ready`, and then calls through the
 * members instead of the library's own names.
 */
#pragma once
// GIO, opened the first time it is needed (the applications read seconds
// after start-up, GNOME's settings on a GNOME session), never when the
// launcher starts; never closed, as GObject's types cannot be unloaded.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace varnholm {

// decltype takes each type from the GIO headers without referring to the function itself, so a
// signature is checked when compiling while nothing has to be linked.
struct Gio {
    decltype(&g_app_info_get_all) getAll = nullptr;
    decltype(&g_app_info_get_display_name) displayName = nullptr;
    decltype(&g_app_info_get_executable) executable = nullptr;
    decltype(&g_app_info_get_icon) icon = nullptr;
    decltype(&g_app_info_should_show) shouldShow = nullptr;
    decltype(&g_desktop_app_info_get_type) desktopType = nullptr;
    decltype(&g_desktop_app_info_get_filename) filename = nullptr;
    decltype(&g_type_check_instance_is_a) isA = nullptr;
    decltype(&g_icon_to_string) iconToString = nullptr;
    decltype(&g_key_file_new) keyFileNew = nullptr;
    decltype(&g_key_file_load_from_file) keyFileLoad = nullptr;
    decltype(&g_key_file_get_locale_string) localeString = nullptr;
    decltype(&g_key_file_free) keyFileFree = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_settings_schema_source_get_default) sourceDefault = nullptr;
    // g_settings_new ends the process when a schema is not installed, so a schema has to be looked
    // up here before `settingsNew` or `settingsWithPath` is used.
    decltype(&g_settings_schema_source_lookup) lookup = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_new) settingsNew = nullptr;
    decltype(&g_settings_new_with_path) settingsWithPath = nullptr;
    // The array and its strings belong to the caller and go to `strfreev`.
    decltype(&g_settings_get_strv) getStrv = nullptr;
    decltype(&g_settings_set_strv) setStrv = nullptr;
    decltype(&g_settings_get_string) getString = nullptr;
    decltype(&g_settings_set_string) setString = nullptr;
    decltype(&g_settings_reset) reset = nullptr;
    // Settings are written in the background; this waits until they are out, which matters before
    // a process exits.
    decltype(&g_settings_sync) sync = nullptr;
    decltype(&g_strfreev) strfreev = nullptr;
    decltype(&g_settings_schema_list_keys) listKeys = nullptr;
    decltype(&g_settings_get_value) getValue = nullptr;
    decltype(&g_variant_is_of_type) isOfType = nullptr;
    // Unlike `getStrv`, only the array is the caller's, to be released with `free`; the strings
    // stay the variant's.
    decltype(&g_variant_get_strv) variantStrv = nullptr;
    decltype(&g_variant_get_string) variantString = nullptr;
    decltype(&g_variant_unref) variantUnref = nullptr;
    decltype(&g_app_info_get_default_for_type) defaultForType = nullptr;
    decltype(&g_app_info_get_default_for_uri_scheme) defaultForScheme = nullptr;
    decltype(&g_desktop_app_info_get_categories) categories = nullptr;
    decltype(&g_desktop_app_info_new) desktopNew = nullptr;
    decltype(&g_get_user_special_dir) specialDir = nullptr;
    decltype(&g_get_home_dir) homeDir = nullptr;
    decltype(&g_object_ref) ref = nullptr;
    bool ready = false;  // false when the library or one of its functions is missing
};

const Gio& OpenGio();

}  // namespace varnholm
