#pragma once

namespace mossleaf {

// The order of a note list query within pinned and within unpinned notes; pinned notes always
// come first. Callers that leave it out use updatedDescending. titleAscending ignores the case of
// A to Z only; other characters compare by code point.
enum class NoteSortOrder { updatedDescending, createdDescending, titleAscending };

} // namespace mossleaf
