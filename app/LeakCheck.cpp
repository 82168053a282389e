#include "LeakCheck.h"

#ifdef QCD_LEAK_CHECK

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

void KeepLibrariesLoadedForLeakCheck()
{
    std::vector<std::string> loaded;
    ::dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *names) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string> *>(names)->emplace_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    // Opening a loaded library again with RTLD_NODELETE keeps it until the process ends;
    // the handle is never closed.
    for (const std::string &name : loaded)
        ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

#else

void KeepLibrariesLoadedForLeakCheck() {}

#endif
