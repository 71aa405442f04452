// A fresh folder under the system's temporary folder (TMPDIR), for tests
// that need real files; removed with everything in it when it goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

struct TempFolder {
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "brushlume-model-XXXXXX").string();
        std::vector<char> chars(name.begin(), name.end());
        chars.push_back('\0');
        if (mkdtemp(chars.data())) path = chars.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;  // empty when the folder could not be made
};
