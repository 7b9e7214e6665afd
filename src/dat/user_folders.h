#pragma once
// cartkit's own per-user folders: "cartkit" in the user's data folder (the
// save vault, the DATs) and in the user's configuration folder (the window's
// settings), found by the platform's rules (platform::user_data_folder):
// every part that keeps something for the user builds on these two. Here,
// in the lowest part that uses Qt, so that all of them reach it.

#include <QString>

// Empty when the user has no such folder at all (no home to be found).
QString cartkit_data_folder();
QString cartkit_config_folder();
