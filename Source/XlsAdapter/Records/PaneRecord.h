// PANE: the split or frozen panes of a sheet window, kept as loaded.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// Body: horizontal split, vertical split, top row, left column (u16 each), active pane (u8).
// Panes: 0 bottom right, 1 top right, 2 bottom left, 3 top left.
class TPaneRecord : public TClonable<TPaneRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0041;

  using TClonable::TClonable;

  std::int32_t ActivePaneForSelection() const;
  // Whether the split shows the pane: top left always, top right with a vertical split,
  // bottom left with a horizontal one, bottom right with both.
  bool IncludesPaneForSelection(std::int32_t pane) const;
};

}  // namespace vv
