#pragma once

namespace pel::search {

// The kind (DT_DIR, DT_REG, DT_LNK, ... of <dirent.h>) of the entry `name` of
// the open folder `folder`. `listed` is the kind that the folder's listing gave
// (d_type): it is taken as it is, and only where the listing did not know
// (DT_UNKNOWN, as some file systems answer) is the entry itself asked, without
// following a link. DT_UNKNOWN when the entry cannot be asked or is of another
// kind than a folder, a regular file or a link.
unsigned char folderEntryKind(int folder, const char* name, unsigned char listed);

} // namespace pel::search
