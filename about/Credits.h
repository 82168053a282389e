#pragma once
// The About window's credits: title, authors, acknowledgements, citation, contacts and
// sales, one paragraph per line (Windows-1252 text).

inline constexpr int CreditsLineCount = 83;

extern const char *const CreditsLines[CreditsLineCount];
