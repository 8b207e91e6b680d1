// File names between the file system and the toolkit. The file system holds names as bytes,
// by Linux custom in UTF-8; the toolkit shows and takes text in the PC character set (code
// page 437), one byte a character. This is the one place where a name crosses between them.
#pragma once

#include <string>
#include <string_view>

namespace scrivex {

// The byte shown for a character of a name that the PC character set lacks (a small square).
inline constexpr char kNameStandIn = '\xFE';

// A name or path from the disk, for showing: UTF-8 decoded into the PC set. ASCII stays as
// it is; a character the set lacks shows as kNameStandIn; a byte that starts no valid UTF-8
// character keeps its byte, shown as that byte's PC character. Showing is not reversible for
// every name: a name chosen from a list reaches its file through the list's own bytes.
std::string nameForShowing(std::string_view diskName);

// A name or path as typed in the PC set, for the disk: every character above ASCII encoded
// as UTF-8, ASCII as it is. nameForShowing(nameForDisk(t)) == t for every text whose bytes
// are not stand-ins.
std::string nameForDisk(std::string_view shown);

}  // namespace scrivex
