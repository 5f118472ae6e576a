#include "lang/text_forms.h"

namespace lang {

namespace {

constexpr const char* kStore = "src/racedb/translation_store.cpp";
constexpr const char* kModuleDialogs = "src/display/editors/*_parameters_dialog.cpp";
constexpr const char* kModuleDialogBase = "src/display/editors/module_parameters_dialog.cpp";

constexpr TTextForm kTextForms[] = {
    // callee, files, home, arity, section, its argument, name, numbered, French, store
    {"GetCommonMessage", "*", kStore, 2, 2, "Common", -1, 0, true, 1, true},
    {"GetMessageText", "*", kStore, 3, 3, nullptr, 0, 1, false, 2, true},
    {"GetText", "*", kStore, 3, 3, nullptr, 0, 1, false, 2, true},
    // Column titles numbered after their column.
    {"Numbered", "src/display/grid/grid_titles.cpp", "src/display/grid/grid_titles.cpp", 3, 3,
     "Common", -1, 0, true, 1, false},
    // Captions of the competitor fields by profile.
    {"Common", "src/event/field_profiles.cpp", "src/event/field_profiles.cpp", 2, 3, "Common", -1,
     0, true, 1, false},
    {"Ski", "src/event/field_profiles.cpp", "src/event/field_profiles.cpp", 2, 3, "CommonSki", -1,
     0, false, 1, false},
    // A caption written whole: {kind, number, name, French, suffix, number, French}.
    {"{", "src/event/field_profiles.cpp", "src/event/field_profiles.cpp", 7, 7, "Common", -1, 1,
     true, 3, false},
    {"{", "src/event/field_profiles.cpp", "src/event/field_profiles.cpp", 7, 7, "Common", -1, 5,
     true, 6, false},
    // The labels among the text data sources: {code, message, French, colon}.
    {"{", "src/display/modules/text_sources.cpp", "src/display/modules/text_sources.cpp", 4, 4,
     "Common", -1, 1, true, 2, false},
    // The dialogs' OK and Cancel buttons.
    {"MakeButton", "src/dialogs/kv_dialog.cpp", "src/dialogs/kv_dialog.cpp", 5, 5, "Common", -1, 2,
     true, 3, false},
    // The message box's headings: {message, French, colour, glyph}.
    {"{", "src/dialogs/kv_dialog_msg.cpp", "src/dialogs/kv_dialog_msg.cpp", 4, 4, "Common", -1, 0,
     true, 1, false},
    // The module dialogs' texts, in the section of the dialog.
    {"Text", kModuleDialogs, kModuleDialogBase, 2, 2, kDialogSection, -1, 0, false, 1, false},
    {"AddGroup", kModuleDialogs, kModuleDialogBase, 7, 7, kDialogSection, -1, 1, false, 2, false},
    {"AddLabel", kModuleDialogs, kModuleDialogBase, 5, 5, kDialogSection, -1, 1, false, 2, false},
    {"AddCheckBox", kModuleDialogs, kModuleDialogBase, 6, 6, kDialogSection, -1, 1, false, 2,
     false},
};

constexpr TTextSectionSource kSectionSources[] = {
    {"TDialogModuleParameters", kModuleDialogs, 3, 2},
};

} // namespace

std::span<const TTextForm> TextForms() { return kTextForms; }

std::span<const TTextSectionSource> TextSectionSources() { return kSectionSources; }

} // namespace lang
