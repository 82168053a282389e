/*
 * Estimates reading time as one seek plus transfer.
 */
#include "DriveCost.h"

#include <algorithm>

double FileReadSeconds(std::uintmax_t bytes)
{
    return kDriveSeekSeconds + double(bytes) / kDriveBytesPerSecond;
}

std::uintmax_t FolderEntryBytes(std::string_view name)
{
    const std::uintmax_t length = name.size();
    // The pad evens 33 + length: 8 bytes give 33 + 8 + 1 + 90 + 8 = 140.
    const std::uintmax_t rockRidge = 33 + length + (length % 2 == 0 ? 1 : 0) + 90 + length;
    const std::uintmax_t joliet = 33 + 2 * length + 1;
    return std::max(rockRidge, joliet);
}

double FolderReadSeconds(std::uintmax_t bytes)
{
    return kDriveSeekSeconds + double(bytes) / kDriveBytesPerSecond;
}
