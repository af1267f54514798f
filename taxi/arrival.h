#pragma once
// The ends of things: a fare paid or lost, waiting passengers given up, the
// job quit. The only places where money is paid and the day totals grow.
void finishFare(bool paid);
void recordDayTotals();
void releasePassengers();
void quitJob();
