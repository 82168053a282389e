#pragma once
// The test process's own use of memory and of files, for checks that reading a disc or
// long use stays bounded.

// True when built with AddressSanitizer, whose shadow memory and quarantine make
// resident-memory figures meaningless.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Resident memory now (VmRSS), in KiB; -1 when it cannot be read.
long ResidentKb();

// The most resident memory the process has had since it started or since the last
// ResetPeakResident() (VmHWM), in KiB; -1 when it cannot be read.
long PeakResidentKb();

// Starts the peak over from the resident memory now, so PeakResidentKb() measures one
// stretch of work alone; false where the system does not allow it (the peak then counts
// from the start of the process).
bool ResetPeakResident();

// Hands memory the allocator holds free back to the system, so resident-memory figures
// count what is in use.
void TrimFreeMemory();

// Bytes the process has read so far through read() and its kind (rchar of /proc/self/io);
// -1 when it cannot be read.
long long BytesReadSoFar();
