#pragma once
// The prompt shown while the job runs and the player is out of the taxi:
// walking off too far or Backspace quits the job.
void outOfTaxiFrame();
