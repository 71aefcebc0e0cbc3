#include "app/setting_names.h"

#include <algorithm>

namespace {

// Read with a default of their own and so absent from the shipped file; a test keeps this list
// in step with the code's reads.
const char* const kBuiltInDefaults[] = {
    "ad_auto_close_seconds", "ad_fill", "ad_fill_script", "ad_load_seconds", "autopilot", "courses_dir",
    "firebase_status", "font_bold_path", "font_path", "fps", "quality", "store_web_details_url",
    "store_web_developer_url", "url_opener",
};

}  // namespace

std::vector<std::string> knownSettingNames(const std::vector<std::string>& iniKeys) {
    std::vector<std::string> names(iniKeys);
    names.insert(names.end(), std::begin(kBuiltInDefaults), std::end(kBuiltInDefaults));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
