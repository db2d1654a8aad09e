// Which parts of a format a partial format change applies.
#pragma once

#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/Formats/VvFormat.h"

namespace vv {

struct TVvApplyFormat {
  TVvApplyFont Font = TVvApplyFont::Create();
  TVvApplyBorders Borders = TVvApplyBorders::Create();
  bool FillPattern = false;
  bool Format = false;
  bool HAlignment = false, VAlignment = false, Rotation = false, WrapText = false, ShrinkToFit = false,
       Indent = false, ReadingOrder = false;
  bool Locked = false, Hidden = false;
  bool ParentStyle = false;

  // Every part on or off.
  void SetAllMembers(bool value);
  bool IsEmpty() const;
  // The applying parts of source copied into target.
  void Apply(TVvFormat& target, const TVvFormat& source) const;
};

}  // namespace vv
