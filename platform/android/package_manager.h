#pragma once
// Stand-in for the Android package manager. The installed apps are listed in
// "<persistent-data>/installed-packages.txt": one package id per line, blank lines and lines
// starting with '#' ignored, surrounding blanks trimmed. No file means nothing is installed.
#include <string>
#include <vector>

namespace platform {

class PackageManager {
public:
    // True when `packageId` is installed. Never throws: a list that cannot be read logs a
    // warning and counts as nothing installed.
    static bool getPackageInfo(const std::string& packageId, int flags);
    static std::vector<std::string> installedPackages();
    static std::string installedPackagesFilePath();
};

}  // namespace platform
