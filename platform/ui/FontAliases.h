#pragma once

namespace platform {

// Adds the program's own font aliases to this process's font configuration: the Windows
// Japanese UI families ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", ...) resolve to the IPA fonts the
// program installs, so settings written on Windows keep working. Call before the first font
// is used. Returns false when the rules could not be loaded.
bool LoadFontAliases();

} // namespace platform
