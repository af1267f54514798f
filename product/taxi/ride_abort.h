#pragma once
// Ending a fare unpaid when the taxi or a passenger is lost.
void checkRideAbort();
