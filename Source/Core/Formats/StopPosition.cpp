/*
 * Sets a gradient stop's position, refusing values outside 0 to 1, and NaN, with core message 5.
 */
#include "Source/Core/Formats/StopPosition.h"

#include "Source/Core/VvMessages.h"

namespace vv {

void TStopPosition::SetPosition(double position) {
  if (!(position >= 0 && position <= 1)) TVvMessages::ThrowException(5, u"Position", position, 0, 1);
  position_ = position;
}

}  // namespace vv
