#include "platform/ui/FontAliases.h"

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

// Distribution font packages carry no aliases for the Windows family names, so the program
// carries them. Only for this process: the user's desktop configuration is left alone.
constexpr char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>ＭＳ Ｐゴシック</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>MS PGothic</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>ＭＳ ゴシック</family><accept><family>IPAGothic</family></accept></alias>
  <alias binding="same"><family>MS Gothic</family><accept><family>IPAGothic</family></accept></alias>
  <alias binding="same"><family>ＭＳ ＵＩ Gothic</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>MS UI Gothic</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>メイリオ</family><accept><family>IPAPGothic</family></accept></alias>
  <alias binding="same"><family>Meiryo</family><accept><family>IPAPGothic</family></accept></alias>
</fontconfig>
)";

} // namespace

bool LoadFontAliases() {
    static const bool loaded = [] {
        if (!FcInit())
            return false;
        return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                              reinterpret_cast<const FcChar8*>(kRules),
                                              FcTrue) == FcTrue;
    }();
    return loaded;
}

} // namespace platform
