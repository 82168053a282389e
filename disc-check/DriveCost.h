#pragma once
// What reading a disc costs on the drive it is meant for: a 24x CD drive, which moves
// about 3.6 MB a second and takes about 0.1 s for each seek. The checker notes the
// photographs and folders that the gallery would wait long for (docs/DISC-FORMAT.md gives
// the figures).

#include <cstdint>
#include <string_view>

inline constexpr double kDriveBytesPerSecond = 3.6e6;
inline constexpr double kDriveSeekSeconds = 0.1;
// A photograph that takes longer than this to read is noted.
inline constexpr double kSlowPhotoSeconds = 2.0;
// A folder whose first reading takes longer than this is noted.
inline constexpr double kSlowFolderSeconds = 1.0;

// Seconds to read a file of `bytes` from the drive: one seek, then the transfer.
double FileReadSeconds(std::uintmax_t bytes);

// The bytes one entry named `name` takes in its folder's records on the image: its ISO
// 9660 record (33 bytes, the name, padding to an even size) with its Rock Ridge fields
// (about 90 bytes and the name again), and its Joliet record (33 bytes and the name in
// UTF-16) in the second tree, which the system reads when it shows that tree instead.
// The larger of the two trees counts.
std::uintmax_t FolderEntryBytes(std::string_view name);

// Seconds for the first reading of a folder whose records take `bytes`.
double FolderReadSeconds(std::uintmax_t bytes);
