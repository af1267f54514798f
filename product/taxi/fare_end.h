#pragma once
// The ends of a fare: paid at the destination or lost, and waiting
// passengers given up. The only places where money is paid and the day's
// totals grow.
void finishFare(bool paid);
void recordDayTotals();
// Lets every listed ped go and removes both markers; the fare is left as it is.
void releasePassengers();
