// The once-a-day notices of a session: the Stay Put method and the pop-up method.
#pragma once

namespace qm::session {

// Shows the "Stay Put Method Information" dialog unless it was shown today; stores the date.
void StayPutNotice();

}  // namespace qm::session
