#pragma once
// The disc folder a check or a print works on: its root, and CdRoot() pointed at it.

#include "DiscPath.h"

#include <filesystem>
#include <string>

#include <unistd.h>

// CdRoot() points at the disc for as long as a check runs.
class DiscRootOverride
{
public:
    explicit DiscRootOverride(const std::string &root) { OverrideExecutablePathForTesting(root + "quorrin-cd"); }
    ~DiscRootOverride() { OverrideExecutablePathForTesting({}); }
    DiscRootOverride(const DiscRootOverride &) = delete;
    DiscRootOverride &operator=(const DiscRootOverride &) = delete;
};

// The disc folder as an absolute path ending in '/', or "" when it is not a readable folder.
inline std::string DiscRoot(const std::string &discFolder)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(std::filesystem::path(discFolder.empty() ? "." : discFolder), error);
    if (error || !std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), R_OK | X_OK) != 0)
        return {};
    std::string root = folder.string();
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

